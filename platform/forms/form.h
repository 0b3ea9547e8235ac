#pragma once
// A form: a window of the program, derived from forms::Form, with its controls as members.
// Lifecycle: created and loaded on first reference through the program's FormRef (Load runs
// once), shown modeless or modal, hidden, unloaded (the Unload handler may cancel). Unloading
// ends the instance: the next reference creates a fresh form from design values.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/control.h"
#include "platform/forms/font.h"
#include "platform/forms/notification.h"

namespace forms {

class Host;
class CommandButton;
class Menu;
class FormSlot;

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Form {
public:
    Form(Host& host, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Host& host() const { return host_; }
    const std::string& name() const { return name_; }

    // ---- lifecycle (program code) ----
    // Runs Load once. The accessor (FormRef) calls it; a test that owns a form directly may too.
    void load();
    void show();            // modeless; returns at once
    // Modal: returns when the form is hidden or unloaded (also by a timer handler). A form already
    // shown modeless (or modal) → BasicError 400.
    void showModal();
    void hide();            // ends a modal show; the form stays loaded
    // Runs the Unload handler (which may cancel → false), then ends the instance. A form that is
    // not loaded: nothing, true.
    bool unload();
    // Ends the instance without asking its Unload handler (end of program).
    void endInstance();
    bool isLoaded() const { return loaded_; }
    // Its Unload handler runs: the form is on its way out (unless the handler cancels).
    bool isUnloading() const { return unloading_; }
    bool visible() const { return visible_; }
    bool isModal() const { return modal_; }
    bool isDesigning() const { return designing_; }
    bool firstPaintDone() const { return painted_; }

    // ---- properties ----
    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view text);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);         // Resize (loaded form) when it changes
    void setHeight(double v);
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    // Gives the form a client area of w by h twips (a window's designed size): the outer size
    // adds the frame, caption and menu bar. Call it after the border style and the menus are set.
    void setClientSize(double w, double h) {
        move(left(), top(), w + (width() - scaleWidth()), h + (height() - scaleHeight()));
    }
    double scaleWidth() const;       // inner size (twips): without border, caption, menu bar
    double scaleHeight() const;
    BorderStyle borderStyle() const { return border_; }
    void setBorderStyle(BorderStyle b);                  // design
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);                  // Resize when it changes
    bool controlBox() const { return controlBox_; }      // close box and system menu
    void setControlBox(bool on);
    // The maximise button of a sizable form (fixed-border forms never have one).
    bool maxButton() const { return maxButton_ && border_ == BorderStyle::Sizable; }
    void setMaxButton(bool on);                          // design
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    Color backColor() const { return backColor_; }
    void setBackColor(Color c);
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color c);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    void setFontName(std::string_view name);   // not a screen font → BasicError 380
    void setFontSize(double size);             // realised in 0.75 pt steps
    void setFontBold(bool on);
    double textWidth(std::string_view text) const;        // twips, the form's font
    double textHeight(std::string_view text = {}) const;

    // ---- child forms ----
    // A child form is shown inside its parent's client area, at its Left and Top within that
    // area, and moves with it; it keeps its own controls, focus, keys, default button and access
    // keys (an access key it has no control for goes on to the parent's menus). It takes input
    // only while its parent shows and is enabled. nullptr makes it a window of its own again.
    Form* parentForm() const { return parent_; }
    void setParentForm(Form* parent);

    // ---- placement ----
    void centerOver(const Form& owner);   // centred over the owner, then onto the screen
    void centerOnScreen();
    void moveOntoScreen();                // negative top → 0; bottom past the screen → up; then left

    // ---- controls and focus ----
    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name, int index = -1) const;
    Control* activeControl() const { return active_; }
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const { return cancel_; }
    std::vector<Menu*> menuBar() const;   // top-level menus

    // ---- help ----
    // The help page of the window: F1 shows it (the host's showHelp with this file and key)
    // whatever control holds the focus, also none; no KeyDown handler sees the key. Without a
    // page F1 is an ordinary key.
    void setHelpPage(std::string file, std::string key);
    const std::string& helpFile() const { return helpFile_; }
    const std::string& helpKey() const { return helpKey_; }

    // ---- events (handlers as std::function members) ----
    std::function<void()> onLoad;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onActivate;
    std::function<void()> onPaint;
    std::function<void()> onResize;
    std::function<void(int& keyCode, int shift)> onKeyDown;   // keys that reach the form itself
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void()> onClick;

    // ---- user input (hosts and tests) ----
    bool closeBox();                       // the close box: an Unload request
    bool pressKey(int keyCode, int shiftMask = 0);   // to the focused control, else the form
    bool typeText(std::string_view text);
    bool accessKey(char letter);           // Alt + letter
    bool userResize(double width, double height);
    bool userSetWindowState(WindowState s);
    bool click();                          // on the form's background
    void paint();                          // the host paints the form: Paint
    bool acceptsInput() const;

    // ---- observers (the Qt adapter) ----
    int subscribe(std::function<void(const Notification&)> observer);
    void unsubscribe(int token);

    // ---- model internals (controls, FormRef, host) ----
    void registerControl(Control& c);
    void unregisterControl(Control& c);
    void notify(Control* c, What what);
    bool setFocusTo(Control* c);           // moves the focus with LostFocus / GotFocus
    void focusFirst();
    void focusNext(Control* from, bool backwards = false);
    void controlLostUsability(Control& c);
    // KeyDown, KeyPress, then the control's own action. With `actionDue` the action is left to
    // the caller (a widget that edits by the platform's keys): *actionDue tells whether it is due.
    bool deliverKey(Control* target, int keyCode, int shiftMask, int keyAscii, bool* actionDue = nullptr);
    void attachSlot(FormSlot* slot) { slot_ = slot; }
    void detachSlot() { slot_ = nullptr; }
    void activated();                      // the host made this the active form
    void setDefaultButton(CommandButton* b);
    void setCancelButton(CommandButton* b) { cancel_ = b; }
    int eventDepth() const { return depth_; }

    // Runs a form event with the host's activity bookkeeping.
    template <class F, class... A>
    void raiseFormEvent(const F& handler, A&&... args) {
        if (!handler || !loaded_ || designing_) return;
        FormDispatch d(*this);
        handler(std::forward<A>(args)...);
    }

private:
    class FormDispatch {
    public:
        explicit FormDispatch(Form& f);
        ~FormDispatch();
        FormDispatch(const FormDispatch&) = delete;
        FormDispatch& operator=(const FormDispatch&) = delete;
    private:
        Form& f_;
    };
    void showCommon(bool modal);
    void sizeChanged();
    bool hasMenuBar() const;
    std::vector<Control*> tabOrder() const;

    Host& host_;
    std::string name_;
    std::vector<Control*> controls_;
    int nextId_ = 1;
    Control* active_ = nullptr;
    CommandButton* default_ = nullptr;
    CommandButton* cancel_ = nullptr;
    FormSlot* slot_ = nullptr;
    Form* parent_ = nullptr;
    std::vector<std::pair<int, std::function<void(const Notification&)>>> observers_;
    int nextToken_ = 1;

    std::string caption_;
    std::string helpFile_;
    std::string helpKey_;
    double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    BorderStyle border_ = BorderStyle::Sizable;
    WindowState state_ = WindowState::Normal;
    bool controlBox_ = true;
    bool maxButton_ = true;
    bool enabled_ = true;
    Color backColor_ = colors::ButtonFace;
    Color foreColor_ = colors::ButtonText;
    Font font_;

    bool designing_ = true;
    bool loaded_ = false;
    bool loadRun_ = false;
    bool unloading_ = false;
    bool visible_ = false;
    bool modal_ = false;
    bool shownOnce_ = false;
    bool painted_ = false;
    int depth_ = 0;
};

}  // namespace forms
