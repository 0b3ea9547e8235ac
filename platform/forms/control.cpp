/*
 * Implements the behaviour shared by all control kinds. Setters store a value and then notify the
 * form, but do neither when the value is unchanged. Position and size changes all funnel through
 * the four-argument move, and font name and size changes through setFont. Keyboard input must
 * first pass the host's acceptsInput and then obtain the focus before the form delivers it. A
 * control is registered with its form from construction to destruction, so the form must outlive
 * it.
 */
#include "platform/forms/control.h"

#include <stdexcept>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/timer.h"

namespace forms {

const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return "Label";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::HScrollBar: return "HScrollBar";
    case ControlKind::VScrollBar: return "VScrollBar";
    case ControlKind::Frame: return "Frame";
    case ControlKind::Image: return "Image";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::Timer: return "Timer";
    case ControlKind::Menu: return "Menu";
    case ControlKind::DriveListBox: return "DriveListBox";
    case ControlKind::DirListBox: return "DirListBox";
    case ControlKind::FileListBox: return "FileListBox";
    case ControlKind::Chart: return "Chart";
    }
    return "Control";
}

// Runs before the derived class is built, so registerControl gets an object on which virtual calls
// still reach Control's own versions. Kinds that show text entry or lists start with window
// colours; the rest keep the button colours from the field initialisers.
Control::Control(Form& form, Frame* container, ControlKind kind, std::string name)
    : form_(form), container_(container), kind_(kind), name_(std::move(name)) {
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox:
    case ControlKind::DriveListBox:
        backColor_ = colors::WindowBackground;
        foreColor_ = colors::WindowText;
        break;
    default:
        break;
    }
    // takesFocus reads kind_, which the initialiser list has already set.
    if (!takesFocus()) tabStop_ = false;
    form_.registerControl(*this);
}

// The derived part is already gone here, so the form may use only the base part while
// unregistering.
Control::~Control() { form_.unregisterControl(*this); }

Host& Control::host() const { return form_.host(); }

void Control::setContainer(Frame* frame) {
    if (frame == container_) return;
    container_ = frame;
    notify(What::Container);
}

std::string Control::displayName() const {
    // Index 0 is a real array element; only negative values mean no array.
    return index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_;
}

void Control::setLeft(double v) { move(v, top_, width_, height_); }
void Control::setTop(double v) { move(left_, v, width_, height_); }
void Control::setWidth(double v) { move(left_, top_, v, height_); }
void Control::setHeight(double v) { move(left_, top_, width_, v); }
void Control::move(double left, double top) { move(left, top, width_, height_); }
// Checks come before any assignment, so a negative size throws with the old geometry intact. It
// does not go through the virtual setWidth and setHeight, so their overrides are not run by a
// direct move.
void Control::move(double left, double top, double width, double height) {
    if (width < 0 || height < 0)
        throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Derived state is updated first, so a chart already has its new size when the form is
    // notified.
    geometryChanged();
    notify(What::Geometry);
}

void Control::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    notify(What::Visible);
    // Hiding can strand the focus, so the form is told once the new state is in place.
    if (!on) form_.controlLostUsability(*this);
}

void Control::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    notify(What::Enabled);
    if (kind_ == ControlKind::Timer) {
        // The cast relies on kind_ being Timer only for Timer objects. A timer restarts on both
        // enabling and disabling, and never holds the focus, so the form needs no further call.
        static_cast<Timer&>(*this).restart();
        return;
    }
    if (!on) form_.controlLostUsability(*this);
}

bool Control::isShowing() const {
    // Starts at the control itself and climbs to the form, where container_ is null. The form's
    // own visibility is not considered; canTakeFocus tests that separately.
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

bool Control::isUsable() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_) return false;
    return true;
}

// ---- font and colours ----
void Control::checkFontName(std::string_view name) const {
    if (!host().fontAvailable(name))
        throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
}

void Control::setFont(const Font& f) {
    if (f.size <= 0) throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    // At design time a font the host lacks is accepted; at run time it is refused.
    if (!designing()) checkFontName(f.name);
    Font n = f;
    // Rounding comes before the comparison, so a request that rounds to the current size causes no
    // notification.
    n.size = realisedFontSize(f.size);
    if (n == font_) return;
    font_ = n;
    notify(What::Font);
}

void Control::setFontName(std::string_view name) {
    // Works on a copy, so a refused name leaves font_ unchanged.
    Font f = font_;
    f.name = std::string(name);
    setFont(f);
}

void Control::setFontSize(double size) {
    Font f = font_;
    f.size = size;
    setFont(f);
}

void Control::setFontBold(bool on) {
    if (font_.bold == on) return;
    font_.bold = on;
    notify(What::Font);
}

void Control::setFontItalic(bool on) {
    if (font_.italic == on) return;
    font_.italic = on;
    notify(What::Font);
}

void Control::setFontUnderline(bool on) {
    if (font_.underline == on) return;
    font_.underline = on;
    notify(What::Font);
}

void Control::setForeColor(Color c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    notify(What::ForeColor);
}

void Control::setBackColor(Color c) {
    if (c == backColor_) return;
    backColor_ = c;
    notify(What::BackColor);
}

// ---- focus ----
bool Control::takesFocus() const {
    switch (kind_) {
    case ControlKind::TextBox:
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
    case ControlKind::PictureBox:
    case ControlKind::DriveListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox:
        return true;
    default:
        return false;
    }
}

// Combines the kind, the container chain and the form's state; a control in a disabled frame fails
// even if it is enabled itself.
bool Control::canTakeFocus() const {
    return takesFocus() && isUsable() && form_.isLoaded() && form_.visible() && form_.enabled();
}

bool Control::setFocus() {
    if (!canTakeFocus()) return false;
    return form_.setFocusTo(this);
}

bool Control::hasFocus() const { return form_.activeControl() == this; }

// ---- input ----
bool Control::acceptsInput() const { return host().acceptsInput(form_, this); }

bool Control::click() { return false; }
bool Control::doubleClick() { return false; }

bool Control::pressKey(int keyCode, int shiftMask) {
    // Tested before the focus is touched, so refused input cannot move it.
    if (!acceptsInput()) return false;
    // A control that cannot get the focus, such as a label, receives no keys.
    if (!hasFocus() && !setFocus()) return false;
    return form_.deliverKey(this, keyCode, shiftMask, keyAsciiFor(keyCode, shiftMask));
}

bool Control::typeText(std::string_view text) {
    if (!acceptsInput()) return false;
    if (!hasFocus() && !setFocus()) return false;
    return form_.typeText(text);
}

void Control::mnemonicAction() {
    if (takesFocus())
        setFocus();
    else
        form_.focusNext(this);
}

// ---- internals ----
void Control::notify(What what) { form_.notify(this, what); }
bool Control::designing() const { return form_.isDesigning(); }
// Handlers stay silent during loading and design; ControlWith::raise checks this before looking
// for one.
bool Control::eventsLive() const { return form_.isLoaded() && !form_.isDesigning(); }

Control::Dispatch::Dispatch(Control& c) : c_(c) {
    // Depth is counted per control: 32 nested handlers may run and the 33rd throws. The throw
    // comes before the increment and enterActivity, since a failed constructor gets no destructor
    // call to undo them.
    if (c.depth_ >= MaxEventDepth)
        throw std::logic_error("event recursion deeper than " + std::to_string(MaxEventDepth) +
                               " in " + c.form_.name() + "." + c.displayName());
    ++c.depth_;
    c.host().enterActivity();
}

// Runs also when a handler throws, keeping both counts balanced.
Control::Dispatch::~Dispatch() {
    --c_.depth_;
    c_.host().leaveActivity();
}

}  // namespace forms
