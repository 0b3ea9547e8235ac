/*
 * Runs a form's life from load through show to unload, and handles its geometry, look, focus and
 * keys. Controls are held as plain pointers in controls_, which the tab order, access keys, menus
 * and painting all walk. Property setters ignore an equal value, otherwise store it and then
 * notify, so observers read the new state. Handlers may hide, unload or disable the form while
 * they run, so loaded_, visible_ and acceptsInput are tested again after events. The host decides
 * whether input is accepted, and runs modal loops and activation.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/basic/basic.h"
#include "platform/forms/controls.h"
#include "platform/forms/form_ref.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/menu.h"
#include "platform/forms/picture_controls.h"
#include "platform/forms/timer.h"

namespace forms {

namespace {

// Deepest nesting of dispatches on one form; the next one throws, so handlers that keep triggering
// each other end in an error naming the form and do not exhaust the stack.
constexpr int MaxFormEventDepth = 64;

// A group of option buttons (those of one container) is one stop of the tab order: the focus
// enters it on its chosen option, so that Space there confirms what the group shows; with none
// chosen (or the chosen one unusable), on the group's first usable option in tab order.
bool groupStop(const Control* c, const std::vector<Control*>& order) {
    if (c->kind() != ControlKind::OptionButton) return true;
    const Control* first = nullptr;
    for (const Control* o : order) {
        // Unusable options are skipped before their value is read, so a chosen but disabled one
        // cannot claim the stop.
        if (o->kind() != ControlKind::OptionButton || o->container() != c->container() || !o->canTakeFocus()) continue;
        // With options A, B, C and B chosen, the answer is true for B alone, although A was
        // already noted as first.
        if (static_cast<const OptionButton*>(o)->value()) return o == c;
        if (!first) first = o;
    }
    return first == c;
}

// The access key of a caption ("&Open" → 'O'), 0 when there is none ("&&" is a literal &).
unsigned char mnemonicOf(const std::string& caption) {
    // The bound leaves out a final "&", which has no letter after it. In "A && &B" the pair is
    // skipped as a whole and 'B' is returned.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return basic::upperByte(static_cast<unsigned char>(caption[i + 1]));
    }
    return 0;
}

}  // namespace

Form::FormDispatch::FormDispatch(Form& f) : f_(f) {
    // Thrown before the count goes up: no destructor runs for a constructor that throws, so depth_
    // and the host's activity stay balanced.
    if (f.depth_ >= MaxFormEventDepth)
        throw std::logic_error("form event recursion deeper than " +
                               std::to_string(MaxFormEventDepth) + " in " + f.name_);
    ++f.depth_;
    f.host_.enterActivity();
}

Form::FormDispatch::~FormDispatch() {
    --f_.depth_;
    f_.host_.leaveActivity();
}

// The caption starts as the name. It copies name_ and not the parameter, which has been moved from
// by then, so name_ must be declared before caption_.
Form::Form(Host& host, std::string name) : host_(host), name_(std::move(name)), caption_(name_) {}

Form::~Form() {
    // Controls (members of the derived class) are gone already.
    host_.unregisterForm(*this);
}

// ---- lifecycle ----
void Form::load() {
    if (loadRun_) return;
    // Set before onLoad is raised, so a handler that calls load again does nothing. endInstance
    // leaves it set, so an unloaded instance does not load a second time.
    loadRun_ = true;
    // From here on setFont refuses a font the host does not offer; during design it accepts any
    // name.
    designing_ = false;
    loaded_ = true;
    host_.registerForm(*this);
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Timer) static_cast<Timer*>(c)->restart();
    raiseFormEvent(onLoad);
    // The onLoad handler may already have unloaded the form.
    if (loaded_) host_.formLoaded(*this);
}

void Form::showCommon(bool modal) {
    visible_ = true;
    modal_ = modal;
    notify(nullptr, What::Shown);
    // sizeChanged stays silent until the first show; this single onResize stands for all sizes set
    // before it.
    if (!shownOnce_) {
        shownOnce_ = true;
        raiseFormEvent(onResize);
    }
    // The same test follows each step below, because the resize, activation or focus handlers may
    // have hidden or unloaded the form.
    if (!loaded_ || !visible_) return;
    host_.activate(*this);
    if (!loaded_ || !visible_) return;
    // A form shown again keeps its focused control if that can still take the focus.
    if (!active_ || !active_->canTakeFocus()) focusFirst();
    if (!loaded_ || !visible_) return;
    host_.formShown(*this);
}

void Form::show() {
    if (!loaded_) return;
    if (visible_) {
        // A form already on screen is only activated: no Shown notification and no new choice of
        // focus.
        host_.activate(*this);
        return;
    }
    showCommon(false);
}

void Form::showModal() {
    if (!loaded_) return;
    // Raised before pushModal, so there is nothing to undo.
    if (visible_)
        throw basic::BasicError(err::FormAlreadyShown, "Form already displayed; can't show modally");
    host_.pushModal(*this);
    // Undoes the modal state on every way out, be it a normal return, a form hidden by a handler,
    // or an exception.
    struct Pop {
        Form& f;
        ~Pop() {
            f.host_.popModal(f);
            f.modal_ = false;
            // Comes last because an unloaded form is destroyed once no activity is left, and the
            // lines above still use it.
            f.host_.leaveActivity();
        }
    } pop{*this};
    host_.enterActivity();
    showCommon(true);
    // A handler run by showCommon may have closed the form already; waiting for it would then be
    // pointless.
    if (loaded_ && visible_) host_.runModalLoop(*this);
}

void Form::hide() {
    if (!visible_) return;
    // Cleared first, so observers see the form as hidden and a nested hide returns at once. The
    // form stays loaded and can be shown again.
    visible_ = false;
    notify(nullptr, What::Hidden);
    host_.formHidden(*this);
    host_.formGone(*this);
}

// Returns false only when the onUnload handler cancelled and the form is still loaded. A call made
// while unloading is under way returns true at once, so onUnload is not raised inside itself.
bool Form::unload() {
    if (!loaded_ || unloading_) return true;
    unloading_ = true;
    bool cancel = false;
    try {
        raiseFormEvent(onUnload, cancel);
    } catch (...) {
        // Without this reset, an exception from the handler would make every later unload return
        // without doing anything.
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    // If the handler brought about the end of the instance by another way, loaded_ is false and
    // the answer is true, even with cancel set.
    if (cancel || !loaded_) return !loaded_;
    endInstance();
    return true;
}

void Form::endInstance() {
    if (!loaded_) return;
    // The host hears this while the form still counts as loaded and, if shown, visible.
    host_.formUnloading(*this);
    // Kept because visible_ is cleared before the host must learn whether a window went away.
    const bool wasVisible = visible_;
    visible_ = false;
    loaded_ = false;
    notify(nullptr, What::Unloaded);
    if (wasVisible) host_.formGone(*this);
    host_.unregisterForm(*this);
    host_.timersChanged();
    if (slot_) {
        std::unique_ptr<Form> self = slot_->release(*this);
        // Cleared before retire takes over the ownership, so that no member is touched afterwards.
        slot_ = nullptr;
        if (self) host_.retire(std::move(self));   // destroyed once no handler runs any more
    }
}

// ---- properties ----
void Form::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(nullptr, What::Caption);
}

// The single setters go through move and so share its range check and its one notification per
// change.
void Form::setLeft(double v) { move(v, top_, width_, height_); }
void Form::setTop(double v) { move(left_, v, width_, height_); }
void Form::setWidth(double v) { move(left_, top_, v, height_); }
void Form::setHeight(double v) { move(left_, top_, width_, v); }
void Form::move(double left, double top) { move(left, top, width_, height_); }
void Form::move(double left, double top, double width, double height) {
    // Refused before anything is stored; zero is allowed.
    if (width < 0 || height < 0)
        throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Must be worked out before the members are overwritten. A mere change of position notifies
    // but raises no onResize.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(nullptr, What::Geometry);
    if (resized) sizeChanged();
}

void Form::sizeChanged() {
    if (shownOnce_) raiseFormEvent(onResize);
}

// Only a visible top-level menu makes a bar; menus with a parent do not count.
bool Form::hasMenuBar() const {
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Menu && !static_cast<Menu*>(c)->parentMenu() && c->visible())
            return true;
    return false;
}

double Form::scaleWidth() const {
    FrameMetrics m = host_.frameMetrics(border_);
    // The border is taken off both sides, and a form narrower than its borders has an inner width
    // of 0.
    return std::max(0.0, width_ - 2 * m.border);
}

double Form::scaleHeight() const {
    FrameMetrics m = host_.frameMetrics(border_);
    // With height 3000, border 30, caption 300 and a menu bar of 285, this leaves 3000 - 60 - 300
    // - 285 = 2355. Showing or hiding the last top-level menu therefore changes the inner height.
    double h = height_ - 2 * m.border - m.caption - (hasMenuBar() ? m.menuBar : 0);
    return std::max(0.0, h);
}

void Form::setParentForm(Form* parent) {
    // A form given as its own parent means no parent.
    if (parent == this) parent = nullptr;
    // Walks up from the new parent. If A is already the parent of B, making B the parent of A
    // would meet A here and is refused; a closed ring would make this walk endless.
    for (Form* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("a form cannot be shown inside its own child");
    if (parent == parent_) return;
    parent_ = parent;
    notify(nullptr, What::Container);
}

void Form::setMaxButton(bool on) {
    if (on == maxButton_) return;
    maxButton_ = on;
    notify(nullptr, What::Appearance);
}

void Form::setBorderStyle(BorderStyle b) {
    if (b == border_) return;
    border_ = b;
    notify(nullptr, What::Appearance);
}

void Form::setWindowState(WindowState s) {
    if (s == state_) return;
    state_ = s;
    notify(nullptr, What::WindowState);
    // A new state counts as a change of size, although width_ and height_ keep their values.
    sizeChanged();
}

void Form::setControlBox(bool on) {
    if (on == controlBox_) return;
    controlBox_ = on;
    notify(nullptr, What::Appearance);
}

void Form::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    notify(nullptr, What::Enabled);
}

void Form::setBackColor(Color c) {
    if (c == backColor_) return;
    backColor_ = c;
    notify(nullptr, What::BackColor);
}

void Form::setForeColor(Color c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    notify(nullptr, What::ForeColor);
}

void Form::setFont(const Font& f) {
    if (f.size <= 0) throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    if (!designing_ && !host_.fontAvailable(f.name))
        throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    Font n = f;
    // Rounded before the comparison, so asking for 8 when the font has 8.25 changes nothing and
    // notifies nobody.
    n.size = realisedFontSize(f.size);
    if (n == font_) return;
    font_ = n;
    notify(nullptr, What::Font);
}

// Works on a copy, as the size and bold setters do, so a refusal by setFont leaves font_
// untouched.
void Form::setFontName(std::string_view name) {
    Font f = font_;
    f.name = std::string(name);
    setFont(f);
}

void Form::setFontSize(double size) {
    Font f = font_;
    f.size = size;
    setFont(f);
}

void Form::setFontBold(bool on) {
    Font f = font_;
    f.bold = on;
    setFont(f);
}

double Form::textWidth(std::string_view text) const {
    // The widest line of the text.
    double widest = 0;
    std::size_t start = 0;
    while (true) {
        // Lines end at a carriage return, with or without a line feed after it; a line feed alone
        // does not end one. "ab\r\ncde" is measured as "ab" and "cde", and an empty text as one
        // empty line.
        std::size_t end = text.find('\r', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        widest = std::max(widest, host_.textWidth(font_, line));
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return widest;
}

double Form::textHeight(std::string_view text) const {
    // Starts at 1 because the last line has no carriage return: "a\r\nb" counts two lines, and an
    // empty text one.
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r') ++lines;
    return lines * host_.textHeight(font_);
}

// ---- placement ----
void Form::centerOver(const Form& owner) {
    // Puts the two centres together: an owner at 1000 and 6000 wide with a form 2000 wide gives
    // 1000 + 3000 - 1000 = 3000. The result may lie off the screen, which the next step corrects.
    move(owner.left() + owner.width() / 2 - width_ / 2, owner.top() + owner.height() / 2 - height_ / 2);
    moveOntoScreen();
}

void Form::centerOnScreen() {
    move((host_.screenWidth() - width_) / 2, (host_.screenHeight() - height_) / 2);
    moveOntoScreen();
}

void Form::moveOntoScreen() {
    double t = top_, l = left_;
    if (t < 0) t = 0;
    if (t + height_ > host_.screenHeight()) t = host_.screenHeight() - height_;
    if (l < 0) l = 0;
    if (l + width_ > host_.screenWidth()) l = host_.screenWidth() - width_;
    // move ignores equal values, so a form that already fits causes no second notification.
    move(l, t);
}

// ---- controls and focus ----
Control* Form::findControl(std::string_view name, int index) const {
    // The first control with this exact name and index is returned, or null when there is none.
    for (Control* c : controls_)
        if (c->name() == name && c->index() == index) return c;
    return nullptr;
}

CommandButton* Form::defaultButton() const { return default_; }

void Form::setDefaultButton(CommandButton* b) { default_ = b; }

void Form::setHelpPage(std::string file, std::string key) {
    helpFile_ = std::move(file);
    helpKey_ = std::move(key);
}

// Includes top-level menus that are hidden, unlike hasMenuBar.
std::vector<Menu*> Form::menuBar() const {
    std::vector<Menu*> v;
    for (Control* c : controls_)
        if (c->kind() == ControlKind::Menu && !static_cast<Menu*>(c)->parentMenu())
            v.push_back(static_cast<Menu*>(c));
    return v;
}

void Form::registerControl(Control& c) {
    // Ids rise in the order of registration, and tabOrder sorts by them, so the order in which
    // controls are created is the tab order. focusNext uses 0 for "no control", so ids must be
    // above 0.
    c.id_ = nextId_++;
    controls_.push_back(&c);
}

void Form::unregisterControl(Control& c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &c), controls_.end());
    // The form's own pointers to the control are dropped without any focus event or notification.
    if (active_ == &c) active_ = nullptr;
    if (default_ == &c) default_ = nullptr;
    if (cancel_ == &c) cancel_ = nullptr;
}

void Form::notify(Control* c, What what) {
    if (observers_.empty()) return;
    Notification n{*this, c, what};
    // An observer may subscribe or unsubscribe while it is called, which would upset a loop over
    // the list itself. An observer removed during the round is still called in that round.
    auto copy = observers_;
    for (auto& [token, fn] : copy)
        if (fn) fn(n);
}

int Form::subscribe(std::function<void(const Notification&)> observer) {
    // The token is the only handle for unsubscribe, as std::function objects cannot be compared
    // with each other.
    int token = nextToken_++;
    observers_.emplace_back(token, std::move(observer));
    return token;
}

void Form::unsubscribe(int token) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [token](const auto& o) { return o.first == token; }),
                     observers_.end());
}

bool Form::setFocusTo(Control* c) {
    if (c == active_) return true;
    Control* old = active_;
    // Changed before any event, so both focus handlers already see the new control as active. Null
    // takes the focus away from all controls.
    active_ = c;
    notify(c, What::Focus);
    if (old) old->raiseLostFocus();
    // The handler for the lost focus may have moved the focus on; c then gets no event for a focus
    // it no longer has.
    if (c && active_ == c) c->raiseGotFocus();
    return true;
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> v;
    // Controls that cannot take the focus just now stay in the list; callers test canTakeFocus
    // themselves.
    for (Control* c : controls_)
        if (c->takesFocus() && c->tabStop()) v.push_back(c);
    std::sort(v.begin(), v.end(), [](Control* a, Control* b) { return a->id() < b->id(); });
    return v;
}

void Form::focusFirst() {
    const std::vector<Control*> order = tabOrder();
    for (Control* c : order)
        if (c->canTakeFocus() && groupStop(c, order)) {
            setFocusTo(c);
            return;
        }
}

void Form::focusNext(Control* from, bool backwards) {
    std::vector<Control*> order = tabOrder();
    if (order.empty()) return;
    const int n = static_cast<int>(order.size());
    int start;   // position of the first candidate
    // With no starting control, 0 lies before all ids: forwards the search begins at the first
    // control, backwards it wraps to the last.
    const int fromId = from ? from->id() : 0;
    // Tab leaves a group of option buttons: its other options are no stops from inside it.
    auto stop = [&](const Control* c) {
        if (c == from || !c->canTakeFocus()) return false;
        if (from && from->kind() == ControlKind::OptionButton && c->kind() == ControlKind::OptionButton &&
            c->container() == from->container())
            return false;
        return groupStop(c, order);
    };
    if (!backwards) {
        // The start is found by comparing ids, not by looking for the control, because the one
        // with the focus may not be a tab stop and so be missing from the order.
        start = 0;
        while (start < n && order[start]->id() <= fromId) ++start;
        for (int k = 0; k < n; ++k) {
            // Wraps round: with n = 3 and start = 2 the positions tried are 2, 0, 1. A start equal
            // to n begins again at 0.
            Control* c = order[(start + k) % n];
            if (stop(c)) {
                setFocusTo(c);
                return;
            }
        }
    } else {
        start = n - 1;
        while (start >= 0 && order[start]->id() >= fromId) --start;
        if (start < 0) start = n - 1;
        for (int k = 0; k < n; ++k) {
            // In C++ the remainder of a negative number is not positive, hence the added n: with n
            // = 3, start = 0 and k = 1, -1 becomes 2.
            Control* c = order[((start - k) % n + n) % n];
            if (stop(c)) {
                setFocusTo(c);
                return;
            }
        }
    }
    // No other stop was found. A control that can no longer hold the focus gives it up; a usable
    // one keeps it.
    if (from && from == active_ && !from->canTakeFocus()) setFocusTo(nullptr);
}

void Form::controlLostUsability(Control& c) {
    if (!active_) return;
    bool affected = false;
    // The control concerned may be a container, so the focused control and everything around it is
    // compared.
    for (const Control* p = active_; p; p = p->container())
        if (p == &c) affected = true;
    if (!affected) return;
    // While designing or hidden, the focus is dropped without events; showCommon picks a new one
    // when the form is shown.
    if (designing_ || !visible_) {
        active_ = nullptr;
        return;
    }
    focusNext(active_);
}

// ---- user input ----
bool Form::acceptsInput() const { return host_.acceptsInput(*this, nullptr); }

bool Form::closeBox() {
    if (!loaded_ || !visible_) return false;
    if (host_.isBusy()) {
        // The close box of the busy work's window acts as its Cancel; everything else waits.
        const Control* allowed = host_.busyAllowed();
        if (allowed && &allowed->form() == this) return const_cast<Control*>(allowed)->click();
        return false;
    }
    // While another form is modal, this one cannot be closed by the user.
    if (Form* m = host_.modalForm(); m && m != this) return false;
    if (!controlBox_ || border_ == BorderStyle::None) return false;
    unload();
    // True says that the click was taken, even if the onUnload handler cancelled.
    return true;
}

bool Form::pressKey(int keyCode, int shiftMask) {
    // If the focused control is not usable, the key goes to the form's own key events.
    Control* target = active_ && active_->isUsable() ? active_ : nullptr;
    return deliverKey(target, keyCode, shiftMask, keyAsciiFor(keyCode, shiftMask));
}

bool Form::typeText(std::string_view text) {
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        // A carriage return with a line feed is one Enter, so "a\r\nb" makes three key strokes. A
        // line feed alone is sent as 13 too.
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        KeyStroke k = keyStrokeFor(ch);
        int ascii = (ch == '\n') ? 13 : ch;
        // A negative code means that the key produces no character, so no KeyPress follows.
        if (k.keyCode == key::Tab) ascii = -1;
        // Looked up for each character, because a handler or a Tab in the text may have moved the
        // focus.
        Control* target = active_ && active_->isUsable() ? active_ : nullptr;
        if (!deliverKey(target, k.keyCode, k.shiftMask, ascii)) return any;
        any = true;
    }
    return any;
}

// Tries the keys the form handles itself first (Tab, access keys, help, Enter, Escape), then
// raises KeyDown and KeyPress, and last runs the control's action. True means the key was taken,
// even if a handler swallowed it. A caller that passes actionDue gets the action reported there
// and must carry it out itself.
bool Form::deliverKey(Control* target, int keyCode, int shiftMask, int keyAscii, bool* actionDue) {
    if (actionDue) *actionDue = false;
    // A function and not a stored value, because the answer can change with each handler that
    // runs.
    auto open = [&] { return host_.acceptsInput(*this, target); };
    if (!open()) return false;
    // Shift alone still counts as plain, so Shift+Tab moves backwards.
    const bool plain = (shiftMask & (shift::Ctrl | shift::Alt)) == 0;
    if (keyCode == key::Tab && plain) {
        focusNext(target, (shiftMask & shift::Shift) != 0);
        return true;
    }
    // Settled here in any case: with no matching access key the answer is false and no key event
    // is raised.
    if ((shiftMask & shift::Alt) && ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')))
        return accessKey(static_cast<char>(keyCode));
    if (keyCode == key::F1 && !helpKey_.empty()) {
        host_.showHelp(helpFile_, helpKey_);
        return true;
    }
    if (keyCode == key::Enter && plain) {
        // A focused button takes Enter itself (unless it leaves Enter to the default button);
        // otherwise the default button, from any control (a multi-line box included); its key
        // events are not raised.
        if (target && target->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(target)->takesEnter()) {
            static_cast<CommandButton*>(target)->press();
            return true;
        }
        // If the default button is not usable, Enter goes on as an ordinary key.
        if (default_ && host_.acceptsInput(*this, default_)) {
            default_->press();
            return true;
        }
    }
    // Escape presses the form's cancel button from any control (as Enter the default button);
    // its key events are not raised. Without a usable cancel button Escape is an ordinary key.
    if (keyCode == key::Escape && plain && cancel_ && host_.acceptsInput(*this, cancel_)) {
        cancel_->press();
        return true;
    }
    if (keyCode != 0) {
        // A copy that the handler can change. Only 0 has an effect; the action below still uses
        // the original keyCode.
        int code = keyCode;
        if (target)
            target->raiseKeyDown(code, shiftMask);
        else
            raiseFormEvent(onKeyDown, code, shiftMask);
        if (code == 0) return true;       // consumed: no KeyPress, no action
        // The handler may have closed the form or disabled the target. The key was delivered all
        // the same, hence true.
        if (!open()) return true;
    }
    // The handler can change this copy, and the action gets the result: if it turns 97 into 65,
    // keyAction receives 65. The variable does not hide the namespace in ascii::CtrlA, since a
    // name before "::" is not looked up among variables.
    int ascii = keyAscii;
    // Ctrl+A and Ctrl+C only select and copy: like the caret keys they raise no KeyPress, so
    // that no typing filter (a numeric field, a full or read-only box) takes them away.
    const bool selectOrCopy = (shiftMask & (shift::Ctrl | shift::Alt)) == shift::Ctrl &&
                              (keyAscii == ascii::CtrlA || keyAscii == ascii::CtrlC);
    if (ascii >= 0 && !selectOrCopy) {
        if (target)
            target->raiseKeyPress(ascii);
        else
            raiseFormEvent(onKeyPress, ascii);
        if (ascii == 0) return true;      // refused
        if (!open()) return true;
    }
    if (actionDue)
        *actionDue = target != nullptr;
    else if (target)
        target->keyAction(keyCode, shiftMask, ascii);
    return true;
}

bool Form::accessKey(char letter) {
    const unsigned char want = basic::upperByte(static_cast<unsigned char>(letter));
    for (Control* c : std::vector<Control*>(controls_)) {
        // Menus come in the second loop, so a control wins over a menu with the same letter. That
        // loop covers top-level menus only.
        if (c->kind() == ControlKind::Menu) continue;
        if (mnemonicOf(c->mnemonicCaption()) != want) continue;
        // An unusable control is passed over, so a later one with the same letter can still
        // answer.
        if (!host_.acceptsInput(*this, c)) continue;
        c->mnemonicAction();
        return true;
    }
    for (Menu* m : menuBar()) {
        if (mnemonicOf(m->mnemonicCaption()) != want) continue;
        if (!host_.acceptsInput(*this, m)) continue;
        m->mnemonicAction();
        return true;
    }
    return false;
}

bool Form::userResize(double width, double height) {
    // Only the user is held to the border style; the program can resize any form through move.
    if (!acceptsInput() || border_ != BorderStyle::Sizable) return false;
    move(left_, top_, width, height);
    return true;
}

bool Form::userSetWindowState(WindowState s) {
    if (!acceptsInput()) return false;
    setWindowState(s);
    return true;
}

bool Form::click() {
    if (!acceptsInput()) return false;
    raiseFormEvent(onClick);
    return true;
}

void Form::paint() {
    if (!loaded_) return;
    painted_ = true;
    raiseFormEvent(onPaint);
    // The form is painted before its picture boxes. The loop runs over a copy, because a paint
    // handler may create controls, and tests loaded_ each time, because one may unload the form.
    for (Control* c : std::vector<Control*>(controls_))
        if (c->kind() == ControlKind::PictureBox && c->isShowing() && loaded_)
            static_cast<PictureBox*>(c)->paint();
}

void Form::activated() {
    notify(nullptr, What::Activated);
    raiseFormEvent(onActivate);
}

}  // namespace forms
