#pragma once
// The base of every control: identity (name, index, id), owner form and container, geometry in
// twips relative to the container, visibility, enabling, font and colours, focus, and the user
// input entry points shared by every kind. The kinds themselves live in controls.h,
// list_controls.h, file_controls.h, picture_controls.h, timer.h and menu.h.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/basic/basic_error.h"
#include "platform/forms/color.h"
#include "platform/forms/event.h"
#include "platform/forms/font.h"
#include "platform/forms/notification.h"

namespace forms {

class Form;
class Frame;
class Host;

enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class ControlBorder { None = 0, FixedSingle = 1 };

enum class ControlKind {
    Label, TextBox, CommandButton, CheckBox, OptionButton, ComboBox, ListBox, HScrollBar,
    VScrollBar, Frame, Image, PictureBox, Timer, Menu, DriveListBox, DirListBox, FileListBox,
    Chart,
};
const char* kindName(ControlKind kind);

// Events every control that takes the focus and keys offers.
struct KeyEvents {
    Event<int&, int> onKeyDown;   // (keyCode, shiftMask); keyCode := 0 ends the key
    Event<int&> onKeyPress;       // (keyAscii); keyAscii := 0 refuses the character
    Event<> onGotFocus;
    Event<> onLostFocus;
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // ---- identity ----
    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }                 // -1 outside a control array
    int id() const { return id_; }                       // stable within the form, creation order
    Form& form() const { return form_; }
    Host& host() const;
    Frame* container() const { return container_; }      // nullptr: the form itself
    void setContainer(Frame* frame);                      // design time
    std::string displayName() const;                      // "button(3)", "textBoxName"

    // ---- geometry (twips, relative to the container) ----
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    virtual void setWidth(double v);
    virtual void setHeight(double v);
    void move(double left, double top);
    void move(double left, double top, double width, double height);

    // ---- state ----
    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isShowing() const;     // visible, and every container visible
    bool isUsable() const;      // showing and enabled along the whole container chain
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool on) { tabStop_ = on; }
    std::string tag;            // free use by the program

    // ---- font and colours ----
    const Font& font() const { return font_; }
    void setFont(const Font& f);                 // name checked against the screen fonts (380)
    void setFontName(std::string_view name);     // not a screen font → BasicError 380
    void setFontSize(double size);               // stored as realised (0.75 pt steps); ≤ 0 → 380
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    const std::string& fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);

    // ---- focus ----
    bool takesFocus() const;          // the kind can hold the focus at all
    bool canTakeFocus() const;        // now: usable, tab-able kind, form shown
    bool setFocus();                  // false (and nothing else) when it cannot take it
    bool hasFocus() const;

    // ---- user input (hosts and tests call these; hidden, disabled or blocked → false) ----
    virtual bool click();
    virtual bool doubleClick();
    bool pressKey(int keyCode, int shiftMask = 0);
    bool typeText(std::string_view text);     // one key stroke per byte; "\r" or "\n" = Enter
    bool acceptsInput() const;                // what the host's rules let through now

    // Raise the common key and focus events; kinds without them ignore the call.
    virtual void raiseKeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void raiseKeyPress(int& /*keyAscii*/) {}
    virtual void raiseGotFocus() {}
    virtual void raiseLostFocus() {}
    // The control's own reaction to a key that got through KeyDown and KeyPress (keyAscii is
    // -1 for keys that type nothing).
    virtual void keyAction(int /*keyCode*/, int /*shift*/, int /*keyAscii*/) {}
    // Caption with an "&x" access key, "" when the kind has none.
    virtual std::string mnemonicCaption() const { return {}; }
    // Alt + the access key: click, select, or pass the focus on.
    virtual void mnemonicAction();

protected:
    Control(Form& form, Frame* container, ControlKind kind, std::string name);

    void notify(What what);
    // The control's size or place changed (before the host hears of it).
    virtual void geometryChanged() {}
    bool eventsLive() const;          // events run: the form is loaded and out of design
    bool designing() const;
    void checkFontName(std::string_view name) const;

    // Runs a handler with the bookkeeping every event needs: the recursion guard of this control,
    // the host's activity count (unloaded forms are destroyed only when no handler runs).
    class Dispatch {
    public:
        explicit Dispatch(Control& c);
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
    private:
        Control& c_;
    };

    static constexpr int MaxEventDepth = 32;

private:
    template <class T> friend class ControlArray;
    friend class Form;

    Form& form_;
    Frame* container_;
    ControlKind kind_;
    std::string name_;
    int index_ = -1;
    int id_ = 0;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = true;
    Font font_;
    Color foreColor_ = colors::ButtonText;
    Color backColor_ = colors::ButtonFace;
    int depth_ = 0;
};

// A control kind with its event slots `Ev` (which control arrays carry as well).
template <class Ev>
class ControlWith : public Control, public Ev {
public:
    using Events = Ev;

    void raiseKeyDown(int& keyCode, int shift) override {
        if constexpr (std::is_base_of_v<KeyEvents, Ev>) raise(&Ev::onKeyDown, keyCode, shift);
    }
    void raiseKeyPress(int& keyAscii) override {
        if constexpr (std::is_base_of_v<KeyEvents, Ev>) raise(&Ev::onKeyPress, keyAscii);
    }
    void raiseGotFocus() override {
        if constexpr (std::is_base_of_v<KeyEvents, Ev>) raise(&Ev::onGotFocus);
    }
    void raiseLostFocus() override {
        if constexpr (std::is_base_of_v<KeyEvents, Ev>) raise(&Ev::onLostFocus);
    }

protected:
    using Control::Control;

    // Raise one event: the control's own handler, else its array's handler with the index.
    template <class C, class... A, class... B>
    void raise(Event<A...> C::*slot, B&&... args) {
        static_assert(std::is_base_of_v<C, Ev>);
        if (!eventsLive()) return;
        const Event<A...>& own = static_cast<Ev&>(*this).*slot;
        const Event<A...>* handler = nullptr;
        if (own)
            handler = &own;
        else if (arrayEvents_ && (arrayEvents_->*slot))
            handler = &(arrayEvents_->*slot);
        if (!handler) return;
        Dispatch d(*this);
        handler->invoke(index(), std::forward<B>(args)...);
    }

private:
    template <class T> friend class ControlArray;
    Ev* arrayEvents_ = nullptr;
};

// A control array: elements of one kind sharing one name and one set of handlers, which receive
// the element's index. The index set is fixed at design and may be sparse ({1, 2, 3, 5, 6}).
//   ControlArray<CommandButton> button{*this, "button", 1, 24};
//   button.onClick = [this](int i) { button_Click(i); };
//   button(3).setCaption("&Yes");
template <class T>
class ControlArray : public T::Events {
public:
    template <class Parent>
    ControlArray(Parent& parent, const std::string& name, int first, int last) {
        for (int i = first; i <= last; ++i) add(parent, name, i);
    }
    template <class Parent>
    ControlArray(Parent& parent, const std::string& name, std::initializer_list<int> indices) {
        for (int i : indices) add(parent, name, i);
    }

    // Missing index → BasicError 340 (control array element does not exist).
    T& operator()(int index) const { return at(index); }
    T& operator[](int index) const { return at(index); }
    T& at(int index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            throw basic::BasicError(340, "Control array element '" + std::to_string(index) +
                                             "' doesn't exist");
        return *it->second;
    }
    bool contains(int index) const { return elements_.count(index) != 0; }
    int lbound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int ubound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    std::size_t count() const { return elements_.size(); }
    std::vector<int> indices() const {
        std::vector<int> v;
        for (auto& [i, e] : elements_) v.push_back(i);
        return v;
    }

    class iterator {
    public:
        using Base = typename std::map<int, std::unique_ptr<T>>::const_iterator;
        explicit iterator(Base b) : b_(b) {}
        T& operator*() const { return *b_->second; }
        T* operator->() const { return b_->second.get(); }
        iterator& operator++() { ++b_; return *this; }
        bool operator==(const iterator& o) const { return b_ == o.b_; }
        bool operator!=(const iterator& o) const { return b_ != o.b_; }
    private:
        Base b_;
    };
    iterator begin() const { return iterator(elements_.begin()); }
    iterator end() const { return iterator(elements_.end()); }

private:
    template <class Parent>
    void add(Parent& parent, const std::string& name, int index) {
        auto e = std::make_unique<T>(parent, name);
        e->index_ = index;
        e->arrayEvents_ = static_cast<typename T::Events*>(this);
        elements_[index] = std::move(e);
    }
    std::map<int, std::unique_ptr<T>> elements_;
};

// Error numbers the controls raise.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPropertyArrayIndex = 381;
inline constexpr int TextReadOnly = 383;
inline constexpr int FormAlreadyShown = 400;
inline constexpr int InvalidPicture = 481;
inline constexpr int ControlArrayElementMissing = 340;
}  // namespace err

}  // namespace forms
