/*
 * Implements the plain form controls as state plus two outlets: notify() tells of a changed
 * aspect, raise() runs the program's event handler. Setters compare, store, notify and then raise
 * where the control has an event for it, so a handler already sees the new state. User input comes
 * in through methods such as click(), paste() or keyAction(), which mostly end in the same setters
 * or in a private helper (storeText, press, step). Where focus is moved first, acceptsInput() is
 * usually asked again before the event is raised. Option, default and cancel buttons also reach
 * through form() to keep other controls consistent.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/pasted_text.h"

namespace forms {

namespace {
// Shared exit for rejected property values. The setters call it before storing anything, so a
// refused value leaves the control unchanged.
[[noreturn]] void invalidValue() {
    throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
}
}  // namespace

// ---- Label --------------------------------------------------------------------------------
Label::Label(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Label, std::move(name)) {}
// A control placed in a frame takes its form from that frame and passes the frame on as its
// container; the Form overload passes nullptr instead. The same pair of constructors recurs for
// the kinds below.
Label::Label(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::Label, std::move(name)) {}

// Unlike the captions of the other kinds here, a label's caption raises Change as well as the
// notification. Setting an equal text does neither.
void Label::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
    raise(&Events::onChange);
}

void Label::setAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    notify(What::Appearance);
}

void Label::setBorderStyle(ControlBorder b) {
    if (b == border_) return;
    border_ = b;
    notify(What::Appearance);
}

void Label::setBackStyleTransparent(bool on) {
    if (on == transparent_) return;
    transparent_ = on;
    notify(What::Appearance);
}

void Label::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    notify(What::Appearance);
}

bool Label::click() {
    if (!acceptsInput()) return false;
    raise(&Events::onClick);
    return true;
}

// A double click raises Click first and then DblClick. The Click handler may disable or hide the
// label, so acceptsInput() is asked again before DblClick; the result stays true because the input
// was taken either way.
bool Label::doubleClick() {
    if (!acceptsInput()) return false;
    raise(&Events::onClick);
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

// ---- TextBox ------------------------------------------------------------------------------
TextBox::TextBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::TextBox, std::move(name)) {}
TextBox::TextBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::TextBox, std::move(name)) {}

// The common end of every text edit. It keeps the rule the rest of the class relies on: selStart_
// and selStart_ + selLength_ lie within the text. Text, caret and selection are all set before
// anything is announced, because a Change handler may read or edit the box again. An edit that
// yields the same text reports only the selection and raises no Change.
void TextBox::storeText(std::string text, int caret) {
    const bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = std::clamp(caret, 0, static_cast<int>(text_.size()));
    selLength_ = 0;
    if (changed) {
        notify(What::Text);
        raise(&Events::onChange);
    } else {
        notify(What::Selection);
    }
}

// An equal text returns early and so leaves caret and selection where they are; only a different
// text sends the caret to 0.
void TextBox::setText(std::string_view text) {
    if (text == text_) return;
    storeText(std::string(text), 0);
}

std::string TextBox::selText() const {
    return text_.substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void TextBox::setSelStart(int start) {
    selStart_ = std::clamp(start, 0, static_cast<int>(text_.size()));
    selLength_ = 0;
    notify(What::Selection);
}

// Negative lengths are refused, while too long ones are cut at the end of the text: with 10
// characters and selStart_ 7, a length of 5 becomes 3. Set selStart first, since setSelStart()
// resets the length to 0.
void TextBox::setSelLength(int length) {
    if (length < 0) invalidValue();
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
    notify(What::Selection);
}

void TextBox::selectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    notify(What::Selection);
}

// Edits from code, so neither MaxLength nor Locked is consulted. The caret ends behind the
// inserted text: in "abcdef" with start 2 and length 3, inserting "X" gives "abXf" and caret 3.
void TextBox::setSelText(std::string_view text) {
    std::string t = text_;
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), text);
    storeText(std::move(t), selStart_ + static_cast<int>(text.size()));
}

// Text already in the box is not shortened; the limit is read only when the user inserts
// something.
void TextBox::setMaxLength(int n) {
    if (n < 0) invalidValue();
    maxLength_ = n;
    notify(What::Appearance);
}

void TextBox::setMultiLine(bool on) {
    multiLine_ = on;
    notify(What::Appearance);
}

void TextBox::setScrollBars(ScrollBars s) {
    scrollBars_ = s;
    notify(What::Appearance);
}

void TextBox::setAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    notify(What::Appearance);
}

void TextBox::setBorderStyle(ControlBorder b) {
    if (b == border_) return;
    border_ = b;
    notify(What::Appearance);
}

void TextBox::setPasswordChar(char c) {
    if (c == passwordChar_) return;
    passwordChar_ = c;
    notify(What::Appearance);
}

void TextBox::setLocked(bool on) {
    if (on == locked_) return;
    locked_ = on;
    notify(What::Appearance);
}

// Typing or pasting: replaces the selection, within MaxLength; a single-line box takes a pasted
// text only up to its first line break.
void TextBox::userInsert(std::string_view text) {
    // Locked is checked here for typing and pasting alike. The deleting branches of keyAction()
    // that call storeText() directly must check it themselves.
    if (locked_) return;
    std::string piece(multiLine_ ? text : firstLine(text));
    if (maxLength_ > 0) {
        // The selected characters are about to be replaced, so they count as free room: MaxLength
        // 10, 8 characters and 3 of them selected leave 10 - (8 - 3) = 5. A longer piece is cut to
        // fit rather than refused.
        const int room = maxLength_ - (static_cast<int>(text_.size()) - selLength_);
        if (room <= 0) return;
        if (static_cast<int>(piece.size()) > room) piece.resize(static_cast<std::size_t>(room));
    }
    // Nothing to insert and nothing selected means no edit. With a selection, an empty piece goes
    // on and replaces it with nothing.
    if (piece.empty() && selLength_ == 0) return;
    std::string t = text_;
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), piece);
    storeText(std::move(t), selStart_ + static_cast<int>(piece.size()));
}

// Focus moves before Click is raised. If the box no longer accepts input after that, Click is
// dropped, yet the result is still true because the click was accepted at the start.
bool TextBox::click() {
    if (!acceptsInput()) return false;
    setFocus();
    if (acceptsInput()) raise(&Events::onClick);
    return true;
}

// Goes through click(), so focus and Click come first, and a Click handler that makes the box
// unusable also suppresses DblClick.
bool TextBox::doubleClick() {
    if (!click()) return false;
    if (acceptsInput()) raise(&Events::onDblClick);
    return true;
}

bool TextBox::paste(std::string_view text) {
    if (!acceptsInput()) return false;
    setFocus();
    userInsert(text);
    return true;
}

// Selecting everything first makes the typed text take the place of the old one. The result is
// that of typeText(), not simply true.
bool TextBox::replaceText(std::string_view text) {
    if (!acceptsInput()) return false;
    setFocus();
    selectAll();
    return typeText(text);
}

// A negative keyAscii means the key is handled by its key code (Delete and caret movement); from 0
// up it is handled as a character or control character, and keyCode is ignored. The caret keys
// need no bounds checks, since setSelStart() clamps: Left at position 0 stays at 0.
void TextBox::keyAction(int keyCode, int shift, int keyAscii) {
    const int len = static_cast<int>(text_.size());
    if (keyAscii < 0) {
        switch (keyCode) {
        case key::Delete:
            if (locked_) return;
            if (selLength_ > 0) {
                userInsert("");
            } else if (selStart_ < len) {
                std::string t = text_;
                // In a multi-line box a CR LF pair goes as one break, so no lone LF remains:
                // Delete at caret 2 of "ab\r\ncd" gives "abcd". The test selStart_ < len above
                // guarantees at least one character to erase.
                int n = (multiLine_ && t.compare(static_cast<std::size_t>(selStart_), 2, "\r\n") == 0) ? 2 : 1;
                t.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(n));
                storeText(std::move(t), selStart_);
            }
            return;
        case key::Left: setSelStart(selStart_ - 1); return;
        case key::Right: setSelStart(selStart_ + selLength_ + 1); return;
        case key::Home: setSelStart(0); return;
        case key::End: setSelStart(len); return;
        default: return;
        }
    }
    (void)shift;
    switch (keyAscii) {
    case ascii::Backspace:
        if (locked_) return;
        if (selLength_ > 0) {
            userInsert("");
        } else if (selStart_ > 0) {
            std::string t = text_;
            // Looks back two characters for a CR LF pair, which needs selStart_ >= 2. In "ab\r\n"
            // with caret 4, n is 2, leaving "ab" with the caret at 2.
            int n = (selStart_ >= 2 && t.compare(static_cast<std::size_t>(selStart_ - 2), 2, "\r\n") == 0) ? 2 : 1;
            t.erase(static_cast<std::size_t>(selStart_ - n), static_cast<std::size_t>(n));
            storeText(std::move(t), selStart_ - n);
        }
        return;
    case ascii::Enter:
        // A single-line box inserts nothing for Enter.
        if (multiLine_) userInsert("\r\n");
        return;
    case ascii::CtrlA: selectAll(); return;
    // Uses the same path as typing, so Locked, MaxLength and the first-line rule apply to
    // clipboard text too.
    case ascii::CtrlV: userInsert(host().clipboardText()); return;
    case ascii::CtrlC:
        // With a password character set nothing is copied, which keeps the masked text off the
        // clipboard. Cut below has the same condition.
        if (selLength_ > 0 && passwordChar_ == '\0') host().clipboardSetText(selText());
        return;
    case ascii::CtrlX:
        if (selLength_ > 0 && passwordChar_ == '\0' && !locked_) {
            // The copy must come before userInsert(), because replacing the selection resets it
            // and selText() would then be empty.
            host().clipboardSetText(selText());
            userInsert("");
        }
        return;
    default:
        // Code 9, the tab, is let through and inserted as a character.
        if (keyAscii < 32 && keyAscii != 9) return;   // other control characters type nothing
        userInsert(std::string(1, static_cast<char>(keyAscii)));
        return;
    }
}

// ---- CommandButton ------------------------------------------------------------------------
CommandButton::CommandButton(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::CommandButton, std::move(name)) {}
CommandButton::CommandButton(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::CommandButton, std::move(name)) {}

void CommandButton::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
}

// Keeps the button's flag and the form's pointer in step. The old default button is switched off
// through its own setter, so it clears the form's pointer and announces its change; then this
// button registers itself. In the off branch the pointer is cleared only if it still names this
// button, so another button's registration survives.
void CommandButton::setDefault(bool on) {
    if (on == default_) return;
    if (on) {
        if (CommandButton* old = form().defaultButton(); old && old != this) old->setDefault(false);
        default_ = true;
        form().setDefaultButton(this);
    } else {
        default_ = false;
        if (form().defaultButton() == this) form().setDefaultButton(nullptr);
    }
    notify(What::Default);
}

void CommandButton::setCancel(bool on) {
    if (on == cancel_) return;
    if (on) {
        // The old button's flag is cleared directly; the form's pointer needs no clearing in
        // between, since setCancelButton(this) overwrites it just below.
        if (CommandButton* old = form().cancelButton(); old && old != this) old->cancel_ = false;
        cancel_ = true;
        form().setCancelButton(this);
    } else {
        cancel_ = false;
        if (form().cancelButton() == this) form().setCancelButton(nullptr);
    }
}

// Goes straight to press(): no focus change and no acceptsInput() check, unlike click().
void CommandButton::setValue(bool on) {
    if (on) press();
}

void CommandButton::press() { raise(&Events::onClick); }

bool CommandButton::click() {
    if (!acceptsInput()) return false;
    setFocus();
    if (acceptsInput()) press();
    return true;
}

void CommandButton::mnemonicAction() {
    setFocus();
    if (acceptsInput()) press();
}

// Only Space is handled here; other keys do nothing in this method.
void CommandButton::keyAction(int, int, int keyAscii) {
    if (keyAscii == ' ') press();
}

// ---- CheckBox -----------------------------------------------------------------------------
CheckBox::CheckBox(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::CheckBox, std::move(name)) {}
CheckBox::CheckBox(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::CheckBox, std::move(name)) {}

void CheckBox::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
}

// Click follows any real change, whether from code or from the user, so a Click handler that sets
// the value again re-enters this method. The early return for an equal value ends such a chain
// once the value settles.
void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) invalidValue();
    if (v == value_) return;
    value_ = v;
    notify(What::Value);
    raise(&Events::onClick);
}

bool CheckBox::click() {
    if (!acceptsInput()) return false;
    setFocus();
    // Grayed counts as not checked: successive clicks starting at 2 give 1, 0, 1.
    if (acceptsInput()) setValue(value_ == Checked ? Unchecked : Checked);
    return true;
}

void CheckBox::mnemonicAction() { click(); }

void CheckBox::keyAction(int, int, int keyAscii) {
    if (keyAscii == ' ') setValue(value_ == Checked ? Unchecked : Checked);
}

// ---- OptionButton -------------------------------------------------------------------------
OptionButton::OptionButton(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::OptionButton, std::move(name)) {}
OptionButton::OptionButton(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::OptionButton, std::move(name)) {}

void OptionButton::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
}

// Switching on makes this the only selected button of its container. value_ is set before the
// loop, so a repeated setValue(true) returns at the top and raises no second Click. Switching off
// touches no sibling, so a group can be left with none selected.
void OptionButton::setValue(bool on) {
    if (on == value_) return;
    value_ = on;
    notify(What::Value);
    if (!on) return;
    for (Control* c : form().controls()) {
        // The kind test must precede the static_cast below. Comparing containers keeps groups
        // apart: buttons in two frames, or in a frame and directly on the form, do not clear each
        // other.
        if (c == this || c->kind() != ControlKind::OptionButton || c->container() != container()) continue;
        auto* o = static_cast<OptionButton*>(c);
        if (o->value_) {
            o->value_ = false;
            o->notify(What::Value);
        }
    }
    // Raised last, so that the handler finds the siblings already cleared.
    raise(&Events::onClick);
}

bool OptionButton::click() {
    if (!acceptsInput()) return false;
    setFocus();
    if (acceptsInput()) setValue(true);
    return true;
}

void OptionButton::mnemonicAction() { click(); }

void OptionButton::keyAction(int keyCode, int, int keyAscii) {
    if (keyAscii == ' ') {
        setValue(true);
        return;
    }
    // Relies on Left, Up, Right and Down having adjacent key codes, with Left lowest and Down
    // highest.
    if (keyCode < key::Left || keyCode > key::Down) return;
    // Arrows move to the next usable button of the group and select it.
    std::vector<OptionButton*> group;
    // The group follows the order of form().controls(), so that order decides where an arrow
    // leads.
    for (Control* c : form().controls())
        if (c->kind() == ControlKind::OptionButton && c->container() == container()) group.push_back(static_cast<OptionButton*>(c));
    auto it = std::find(group.begin(), group.end(), this);
    if (it == group.end()) return;
    const int n = static_cast<int>(group.size());
    const int step = (keyCode == key::Left || keyCode == key::Up) ? -1 : 1;
    int pos = static_cast<int>(it - group.begin());
    for (int k = 1; k < n; ++k) {
        // Wraps around at both ends. The added n is needed because % keeps the sign in C++: pos 0,
        // step -1, k 1 and n 3 give -1, then 2, the last button. k stops before n, so the search
        // never returns to this button; if no other can take focus, nothing changes.
        OptionButton* o = group[static_cast<std::size_t>(((pos + step * k) % n + n) % n)];
        if (o->canTakeFocus()) {
            o->setFocus();
            o->setValue(true);
            return;
        }
    }
}

// ---- Frame --------------------------------------------------------------------------------
Frame::Frame(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Frame, std::move(name)) {}
Frame::Frame(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::Frame, std::move(name)) {}

void Frame::setCaption(std::string_view text) {
    if (text == caption_) return;
    caption_ = std::string(text);
    notify(What::Caption);
}

void Frame::setBorderStyle(ControlBorder b) {
    if (b == border_) return;
    border_ = b;
    notify(What::Appearance);
}

// A frame raises Click without calling setFocus().
bool Frame::click() {
    if (!acceptsInput()) return false;
    raise(&Events::onClick);
    return true;
}

// ---- ScrollBar ----------------------------------------------------------------------------
ScrollBar::ScrollBar(Form& form, Frame* frame, ControlKind kind, std::string name)
    : ControlWith(form, frame, kind, std::move(name)) {}

HScrollBar::HScrollBar(Form& form, std::string name)
    : ScrollBar(form, nullptr, ControlKind::HScrollBar, std::move(name)) {}
HScrollBar::HScrollBar(Frame& frame, std::string name)
    : ScrollBar(frame.form(), &frame, ControlKind::HScrollBar, std::move(name)) {}
VScrollBar::VScrollBar(Form& form, std::string name)
    : ScrollBar(form, nullptr, ControlKind::VScrollBar, std::move(name)) {}
VScrollBar::VScrollBar(Frame& frame, std::string name)
    : ScrollBar(frame.form(), &frame, ControlKind::VScrollBar, std::move(name)) {}

// std::clamp needs its lower bound first, so the ends are sorted for an inverted bar: with Min 100
// and Max 0, 120 becomes 100.
int ScrollBar::clampValue(int v) const {
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

// The new range is announced before the value is adjusted to it. With Min 0, Max 100 and Value 0,
// setMin(5) notifies Range, moves Value to 5, notifies Value and raises Change. setMax() works the
// same way.
void ScrollBar::setMin(int v) {
    if (v < -32768 || v > 32767) invalidValue();
    if (v == min_) return;
    min_ = v;
    notify(What::Range);
    const int c = clampValue(value_);
    if (c != value_) {
        value_ = c;
        notify(What::Value);
        raise(&Events::onChange);
    }
}

void ScrollBar::setMax(int v) {
    if (v < -32768 || v > 32767) invalidValue();
    if (v == max_) return;
    max_ = v;
    notify(What::Range);
    const int c = clampValue(value_);
    if (c != value_) {
        value_ = c;
        notify(What::Value);
        raise(&Events::onChange);
    }
}

// Code gets an error for a value outside the range, whereas step() and dragThumb() clamp silently.
// When setting up a bar, set Min and Max before Value.
void ScrollBar::setValue(int v) {
    if (v != clampValue(v)) invalidValue();
    if (v == value_) return;
    value_ = v;
    notify(What::Value);
    raise(&Events::onChange);
}

void ScrollBar::setSmallChange(int v) {
    if (v < 1 || v > 32767) invalidValue();
    small_ = v;
    notify(What::Range);
}

void ScrollBar::setLargeChange(int v) {
    if (v < 1 || v > 32767) invalidValue();
    large_ = v;
    notify(What::Range);
}

void ScrollBar::step(int delta) {
    // delta counts toward Max; an inverted bar (Min > Max) counts down.
    const long target = static_cast<long>(value_) + (max_ >= min_ ? delta : -delta);
    // The first clamp only brings the sum into a range that surely fits an int; its limits lie
    // outside the 16-bit range, so they never alter the result of clampValue(). Value 32767 plus
    // 32767 is 65534, then 40000, then Max.
    const int v = clampValue(static_cast<int>(std::clamp(target, -40000L, 40000L)));
    if (v == value_) return;
    value_ = v;
    notify(What::Value);
    raise(&Events::onChange);
}

// Any direction that is not negative, 0 included, counts toward Max. On a bar with Min 100, Max 0
// and Value 50, arrow(1) with SmallChange 1 gives 49.
bool ScrollBar::arrow(int direction) {
    if (!acceptsInput()) return false;
    step(direction < 0 ? -small_ : small_);
    return true;
}

bool ScrollBar::page(int direction) {
    if (!acceptsInput()) return false;
    step(direction < 0 ? -large_ : large_);
    return true;
}

// The first call of a drag records the starting value; later calls keep it until releaseThumb().
// Moves raise Scroll, not Change: dragging from 10 to 25 to 40 gives two Scrolls, and the release
// then compares 40 with 10.
bool ScrollBar::dragThumb(int value) {
    if (!acceptsInput()) return false;
    if (!dragging_) {
        dragging_ = true;
        dragStart_ = value_;
    }
    const int v = clampValue(value);
    if (v != value_) {
        value_ = v;
        notify(What::Value);
        raise(&Events::onScroll);
    }
    return true;
}

// Does not ask acceptsInput(), so a drag already begun can still be ended after the bar is
// disabled. A thumb dragged away and back to its start raises no Change. dragging_ is cleared
// before the event, so the handler sees the drag as finished.
bool ScrollBar::releaseThumb() {
    if (!dragging_) return false;
    dragging_ = false;
    if (value_ != dragStart_ && eventsLive()) raise(&Events::onChange);
    return true;
}

bool ScrollBar::scrollTo(int value) {
    if (!dragThumb(value)) return false;
    return releaseThumb();
}

void ScrollBar::keyAction(int keyCode, int, int) {
    switch (keyCode) {
    case key::Left:
    case key::Up: step(-small_); break;
    case key::Right:
    case key::Down: step(small_); break;
    case key::PageUp: step(-large_); break;
    case key::PageDown: step(large_); break;
    case key::Home:
        // Min and Max are within the range by definition, so Home and End store them without
        // clamping; on an inverted bar Home still goes to Min, the larger number.
        if (value_ != min_) { value_ = min_; notify(What::Value); raise(&Events::onChange); }
        break;
    case key::End:
        if (value_ != max_) { value_ = max_; notify(What::Value); raise(&Events::onChange); }
        break;
    default: break;
    }
}

}  // namespace forms
