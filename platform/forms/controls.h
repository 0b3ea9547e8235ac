#pragma once
// The plain control kinds: Label, TextBox, CommandButton, CheckBox, OptionButton, Frame and the
// scroll bars. Setting a property in code raises the same event as the user's input, only when
// the value really changes, synchronously inside the setter.
#include <string>
#include <string_view>

#include "platform/forms/control.h"

namespace forms {


// ---------------------------------------------------------------------------------------------
struct LabelEvents {
    Event<> onClick;
    Event<> onDblClick;
    Event<> onChange;     // Caption changed (by code)
};

class Label : public ControlWith<LabelEvents> {
public:
    Label(Form& form, std::string name);
    Label(Frame& frame, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);                  // Change when it differs
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    ControlBorder borderStyle() const { return border_; }
    void setBorderStyle(ControlBorder b);
    bool backStyleTransparent() const { return transparent_; }
    void setBackStyleTransparent(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    bool click() override;
    bool doubleClick() override;
    std::string mnemonicCaption() const override { return caption_; }

private:
    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    ControlBorder border_ = ControlBorder::None;
    bool transparent_ = false;
    bool wordWrap_ = false;
};

// ---------------------------------------------------------------------------------------------
enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

struct TextBoxEvents : KeyEvents {
    Event<> onChange;
    Event<> onClick;
    Event<> onDblClick;
};

// Text is Windows-1252; line breaks of a multi-line box are CR LF.
class TextBox : public ControlWith<TextBoxEvents> {
public:
    TextBox(Form& form, std::string name);
    TextBox(Frame& frame, std::string name);

    const std::string& text() const { return text_; }
    void setText(std::string_view text);          // Change when it differs; caret to the start
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    std::string selText() const;
    void setSelStart(int start);                  // clamped; selection length 0
    void setSelLength(int length);                // clamped to the text
    void setSelText(std::string_view text);       // replaces the selection; Change when it differs
    void selectAll();
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);                     // 0 = none; limits typing and paste, not code
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);                   // design
    ScrollBars scrollBars() const { return scrollBars_; }
    void setScrollBars(ScrollBars s);             // design
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    ControlBorder borderStyle() const { return border_; }
    void setBorderStyle(ControlBorder b);
    char passwordChar() const { return passwordChar_; }
    void setPasswordChar(char c);                 // '\0' = none
    bool locked() const { return locked_; }
    void setLocked(bool on);                      // user cannot edit

    // ---- user input ----
    bool click() override;
    bool doubleClick() override;
    bool paste(std::string_view text);            // context-menu paste: no KeyPress, MaxLength kept
    bool replaceText(std::string_view text);      // the user selects all and types `text` at once

    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    void userInsert(std::string_view text);
    void storeText(std::string text, int caret);

    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    int maxLength_ = 0;
    bool multiLine_ = false;
    ScrollBars scrollBars_ = ScrollBars::None;
    Alignment alignment_ = Alignment::Left;
    ControlBorder border_ = ControlBorder::FixedSingle;
    char passwordChar_ = '\0';
    bool locked_ = false;
};

// ---------------------------------------------------------------------------------------------
struct CommandButtonEvents : KeyEvents {
    Event<> onClick;
};

class CommandButton : public ControlWith<CommandButtonEvents> {
public:
    CommandButton(Form& form, std::string name);
    CommandButton(Frame& frame, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    bool isDefault() const { return default_; }
    void setDefault(bool on);        // the form's one default button (others lose it)
    bool isCancel() const { return cancel_; }
    void setCancel(bool on);         // the form's one cancel button, which Escape presses
    // Enter on the focused button presses it. A button that does not take Enter (an answer
    // button, pressed by Space, its letter or the mouse) leaves Enter to the form's default
    // button, as every other control does.
    bool takesEnter() const { return takesEnter_; }
    void setTakesEnter(bool on) { takesEnter_ = on; }
    // Value := True clicks the button (as the user would); Value := False only releases a
    // pressed look and raises nothing.
    void setValue(bool on);

    bool click() override;
    std::string mnemonicCaption() const override { return caption_; }
    void mnemonicAction() override;
    void keyAction(int keyCode, int shift, int keyAscii) override;

    void press();                    // raise Click (model internal: user click, Enter, access key)

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
    bool takesEnter_ = true;
};

// ---------------------------------------------------------------------------------------------
struct CheckBoxEvents : KeyEvents {
    Event<> onClick;
};

class CheckBox : public ControlWith<CheckBoxEvents> {
public:
    static constexpr int Unchecked = 0, Checked = 1, Grayed = 2;
    CheckBox(Form& form, std::string name);
    CheckBox(Frame& frame, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    int value() const { return value_; }
    void setValue(int v);            // 0, 1, 2 (else 380); Click when it changes

    bool click() override;           // toggles: checked → unchecked, otherwise → checked
    std::string mnemonicCaption() const override { return caption_; }
    void mnemonicAction() override;
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    std::string caption_;
    int value_ = 0;
};

// ---------------------------------------------------------------------------------------------
struct OptionButtonEvents : KeyEvents {
    Event<> onClick;
    Event<> onDblClick;
};

// Option buttons in one container (frame or form) form a group, whatever arrays they belong to.
class OptionButton : public ControlWith<OptionButtonEvents> {
public:
    OptionButton(Form& form, std::string name);
    OptionButton(Frame& frame, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    bool value() const { return value_; }
    // True clears the siblings (silently) and raises Click when it was off; False raises nothing.
    void setValue(bool on);

    bool click() override;
    std::string mnemonicCaption() const override { return caption_; }
    void mnemonicAction() override;
    void keyAction(int keyCode, int shift, int keyAscii) override;

private:
    std::string caption_;
    bool value_ = false;
};

// ---------------------------------------------------------------------------------------------
struct FrameEvents {
    Event<> onClick;
};

// A container: children's coordinates are relative to it; hiding or disabling it does so for
// its children.
class Frame : public ControlWith<FrameEvents> {
public:
    Frame(Form& form, std::string name);
    Frame(Frame& frame, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    ControlBorder borderStyle() const { return border_; }
    void setBorderStyle(ControlBorder b);

    bool click() override;
    std::string mnemonicCaption() const override { return caption_; }

private:
    std::string caption_;
    ControlBorder border_ = ControlBorder::FixedSingle;
};

// ---------------------------------------------------------------------------------------------
struct ScrollBarEvents : KeyEvents {
    Event<> onChange;
    Event<> onScroll;
};

// Values are 16-bit. Min > Max is allowed and inverts the bar: "toward Max" then counts down.
class ScrollBar : public ControlWith<ScrollBarEvents> {
public:
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return value_; }
    int smallChange() const { return small_; }
    int largeChange() const { return large_; }
    void setMin(int v);            // 16-bit (else 380); a clamped Value raises Change
    void setMax(int v);
    void setValue(int v);          // outside Min..Max → 380; Change when it differs
    void setSmallChange(int v);    // 1..32767 (else 380)
    void setLargeChange(int v);
    bool horizontal() const { return kind() == ControlKind::HScrollBar; }

    // ---- user input ----
    bool arrow(int direction);     // -1 toward Min, +1 toward Max (by SmallChange)
    bool page(int direction);      // by LargeChange
    bool dragThumb(int value);     // Scroll while dragging
    bool releaseThumb();           // Change when the value moved since the drag began
    bool scrollTo(int value);      // drag and release

    void keyAction(int keyCode, int shift, int keyAscii) override;

protected:
    ScrollBar(Form& form, Frame* frame, ControlKind kind, std::string name);

private:
    void step(int delta);
    int clampValue(int v) const;
    int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    bool dragging_ = false;
    int dragStart_ = 0;
};

class HScrollBar : public ScrollBar {
public:
    HScrollBar(Form& form, std::string name);
    HScrollBar(Frame& frame, std::string name);
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar(Form& form, std::string name);
    VScrollBar(Frame& frame, std::string name);
};

}  // namespace forms
