/*
 * Stands in for the user, the clock and the desktop while forms run under test. A test first
 * queues what is to happen: answers to message boxes and dialogs, handlers for modal forms, posted
 * actions. The forms' calls then consume these and are recorded for later checks. Anything
 * unscripted becomes a test failure with a harmless answer, so the run continues instead of
 * hanging. Time is virtual: one millisecond counter drives the timers and the calendar clock, and
 * moves only when this code moves it.
 */
#include "platform/testing/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// A box text as a failure message shows it: CR and LF visible.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

const char* buttonsName(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OK/Cancel";
    case MsgButtons::YesNo: return "Yes/No";
    case MsgButtons::RetryCancel: return "Retry/Cancel";
    }
    return "?";
}

// Guards scripted answers: one that matches no button of the box could never come from a user.
bool offers(MsgButtons b, MsgResult r) {
    switch (b) {
    case MsgButtons::OK: return r == MsgResult::OK;
    case MsgButtons::OKCancel: return r == MsgResult::OK || r == MsgResult::Cancel;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::RetryCancel: return r == MsgResult::Retry || r == MsgResult::Cancel;
    }
    return false;
}

// The answer that does least harm when a test did not expect the box.
MsgResult safeDefault(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end: January and February belong
    // to the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. The adjustment for negative years makes the division
    // round down instead of toward zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 × month + 2) / 5 gives the days before a month counted from March = 0. For 2000-02-29
    // the month is 11, so 337 + 29 - 1 = 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. 2000-02-29 has era 4 and day 146096
    // within it: 584388 + 146096 - 719468 = 11016.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would come to 400, a year too
    // many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year: January and February go back to the following calendar year.
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

// The clock needs a starting date before any form asks for it; a default DateTime supplies it.
TestHost::TestHost() : fonts_(defaultScreenFonts()) { setNow(DateTime{}); }

TestHost::~TestHost() {
    // Verification comes first, while everything scripted is still in place; the retired forms are
    // destroyed after it.
    if (verifyOnDestruction_) verifyExpectations();
    destroyRetired();
}

std::vector<std::string> TestHost::defaultScreenFonts() {
    return {"Arial", "Courier", "Courier New", "Fixedsys", "Monotype Sorts", "MS Sans Serif",
            "MS Serif", "Terminal", "Times New Roman", "Wingdings"};
}

// ---- message boxes ----
void TestHost::expectMsgBox(std::string title, std::string text, MsgResult answer) {
    expectations_.push_back({std::move(title), std::move(text), answer, false});
}

void TestHost::expectMsgBoxEnter(std::string title, std::string text) {
    // The OK here is only a filler: with the last flag set, msgBox takes the answer from the box's
    // default button instead.
    expectations_.push_back({std::move(title), std::move(text), MsgResult::OK, false, false, true});
}

void TestHost::allowMsgBox(std::string title, std::string text, MsgResult answer) {
    // An allowed box may appear any number of times or not at all, so it never counts as pending
    // and is not reported as missing.
    expectations_.push_back({std::move(title), std::move(text), answer, true});
}

std::size_t TestHost::pendingMsgBoxExpectations() const {
    return static_cast<std::size_t>(std::count_if(expectations_.begin(), expectations_.end(),
                                                  [](const Expectation& e) { return !e.always && !e.used; }));
}

MsgResult TestHost::msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                           MsgDefault defaultButton) {
    MessageBoxOpen open(*this);   // ticks wait until the box is closed
    MsgBoxRecord rec{title, text, buttons, icon, MsgResult::OK, true, defaultButton};
    // Runs while the box counts as open and before an answer is chosen, so a test can look at the
    // state behind the box.
    if (whileBox_) whileBox_(rec);
    std::optional<MsgResult> answer;
    // The script function is asked first; an empty result passes the box on to the expectations.
    if (msgScript_) answer = msgScript_(rec);
    if (!answer) {
        // One-time expectations are used up in the order they were added, so two equal boxes can
        // be given different answers. Title and text must match exactly.
        for (Expectation& e : expectations_)
            if (!e.always && !e.used && e.title == title && e.text == text) {
                e.used = true;
                answer = e.enter ? rec.enterAnswer() : e.answer;
                break;
            }
    }
    // Standing permissions come last, so a one-time expectation for the same box takes precedence
    // over them.
    if (!answer) {
        for (Expectation& e : expectations_)
            if (e.always && e.title == title && e.text == text) {
                answer = e.answer;
                break;
            }
    }
    if (!answer) {
        ADD_FAILURE() << "Unexpected message box (" << buttonsName(buttons) << ")\n  title: \""
                      << shown(title) << "\"\n  text:  \"" << shown(text) << "\"";
        rec.expected = false;
        answer = safeDefault(buttons);
    } else if (!offers(buttons, *answer)) {
        ADD_FAILURE() << "Scripted answer " << static_cast<int>(*answer) << " is not a button of the "
                      << buttonsName(buttons) << " box \"" << shown(text) << "\"";
        answer = safeDefault(buttons);
    }
    rec.result = *answer;
    // Recorded only now, with the final answer; boxes opened from within whileBox_ therefore stand
    // earlier in the list.
    boxes_.push_back(rec);
    return *answer;
}

void TestHost::verifyExpectations() {
    for (Expectation& e : expectations_)
        if (!e.always && !e.used) {
            ADD_FAILURE() << "Expected message box never shown\n  title: \"" << shown(e.title)
                          << "\"\n  text:  \"" << shown(e.text) << "\"";
            // Marked as used after reporting, so that a test's own call and the later one from the
            // destructor do not report it twice.
            e.used = true;
        }
    for (ModalHandler& h : handlers_)
        if (!h.always && !h.used) {
            ADD_FAILURE() << "Scripted modal handler for " << h.description << " never ran";
            h.used = true;
        }
    if (!saveAnswers_.empty() || !openAnswers_.empty() || !colorAnswers_.empty() || !printerAnswers_.empty())
        ADD_FAILURE() << "Scripted common dialog answers left unused";
    // Emptied for the same reason: a second call finds nothing left to report.
    saveAnswers_.clear();
    openAnswers_.clear();
    colorAnswers_.clear();
    printerAnswers_.clear();
}

// ---- modal forms ----
void TestHost::onModal(std::string formName, std::function<void(Form&)> handler, bool always) {
    std::string description = "form \"" + formName + "\"";
    // The name is moved into the matcher, so the description has to be built from it beforehand.
    handlers_.push_back({[name = std::move(formName)](Form& f) { return f.name() == name; },
                         std::move(handler), always, false, std::move(description)});
}

bool TestHost::runModalHandler(Form& form) {
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        ModalHandler& h = handlers_[i];
        if (h.always || h.used || !h.matches(form)) continue;
        // Marked before running: if the handler shows another form of the same name, that one gets
        // the next handler instead of this one again.
        h.used = true;
        // Registering a handler can reallocate the vector, which would destroy the function while
        // it runs and leave h dangling; hence the copy.
        auto run = h.run;   // the handler may register further handlers
        run(form);
        return true;
    }
    // Handlers registered with always serve only when no unused one-time handler matches, whatever
    // the order of registration.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (!handlers_[i].always || !handlers_[i].matches(form)) continue;
        auto run = handlers_[i].run;
        run(form);
        return true;
    }
    return false;
}

// Plays the part of a modal event loop until the form is hidden or unloaded. Each round does one
// thing, in this order: a posted action, timers already due, a jump to the next timer. The form's
// state is tested again after each, so actions left over when it closes stay queued for whoever
// runs next.
void TestHost::runModalLoop(Form& form) {
    modalShows_.push_back(form.name());
    runModalHandler(form);
    long guard = 0;
    while (form.isLoaded() && form.visible()) {
        // Catches a form kept open by endless work, such as a timer that keeps firing.
        if (++guard > 100000) {
            ADD_FAILURE() << "Modal form \"" << form.name() << "\" never closed (loop limit)";
            form.hide();
            break;
        }
        if (!actions_.empty()) {
            auto action = std::move(actions_.front());
            // Removed before it runs, because the action may post others or open a further modal
            // loop on the same queue.
            actions_.pop_front();
            action();
            continue;
        }
        if (runDueTimers() > 0) continue;
        // With nothing else to do, time jumps straight to the next due timer: at 200 ms with a
        // timer due at 1000, the clock becomes 1000 and the next round fires it. A negative due
        // time means there is no timer.
        if (advanceWhenIdle_ && !ticksHeld()) {
            const long long next = nextTimerDue();
            if (next >= 0) {
                clockMs_ = std::max(clockMs_, next);
                continue;
            }
        }
        ADD_FAILURE() << "Modal form \"" << form.name() << "\" (caption \"" << form.caption()
                      << "\") was shown with nothing scripted to close it; the test host hides it";
        // Hiding the form lets the code that showed it return, so the test ends with a failure
        // rather than hanging.
        form.hide();
        break;
    }
}

// Paints at once, since no window system will ask for it; drawing code thus runs in tests as well.
void TestHost::formShown(Form& form) { form.paint(); }

// ---- queued actions ----
void TestHost::post(std::function<void()> action) { actions_.push_back(std::move(action)); }

void TestHost::runPending() {
    // Actions posted while running run too (they are pending input as well).
    int guard = 0;
    while (!actions_.empty() && ++guard < 100000) {
        auto action = std::move(actions_.front());
        actions_.pop_front();
        action();
    }
}

// Posted input goes before timers, and the test's hook sees the state after both. Unloaded forms
// are collected last, when the handlers called here have returned.
void TestHost::doEvents() {
    ++doEventsCalls_;
    runPending();
    runDueTimers();
    if (onDoEvents) onDoEvents(doEventsCalls_);
    collectUnloaded();
}

// ---- virtual time ----
void TestHost::advance(long long ms) {
    if (ms < 0) ms = 0;
    const long long target = clockMs_ + ms;
    int guard = 0;
    while (!ticksHeld() && ++guard < 1000000) {
        // Goes from one due time to the next instead of jumping to the target, so each timer sees
        // its own time: with timers due at 300 and 900, advance(1000) stops at 300 and 900 and
        // ends at 1000.
        const long long next = nextTimerDue();
        if (next < 0 || next > target) break;
        if (next > clockMs_) clockMs_ = next;
        // If no timer ran although one was due, the clock would stand still, so the loop ends
        // here.
        if (runDueTimers() == 0) break;
    }
    clockMs_ = target;
    collectUnloaded();
}

void TestHost::sleepMs(int ms) {
    if (ms <= 0) return;
    // Only the clock moves; no timer runs during a sleep. Those that fell due wait for the next
    // call that runs timers.
    clockMs_ += ms;
    sleptMs_ += ms;
}

void TestHost::setNow(const DateTime& t) {
    const long long secs = daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
                           t.hour * 3600LL + t.minute * 60LL + t.second;
    // Stores the base so that now() gives t at the present counter value. With the counter at 5000
    // ms the base is t less 5 seconds, and the timers' own time is untouched.
    baseSeconds_ = secs - clockMs_ / 1000;
}

DateTime TestHost::now() {
    const long long secs = baseSeconds_ + clockMs_ / 1000;
    long long days = secs / 86400;
    long long rest = secs % 86400;
    // Division rounds toward zero, so times before 1970 need a correction: -1 second becomes day
    // -1 with 86399 left, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

// ---- dialogs ----
void TestHost::expectSaveDialog(std::optional<std::string> result) { saveAnswers_.push_back(std::move(result)); }
void TestHost::expectOpenDialog(std::optional<std::string> result) { openAnswers_.push_back(std::move(result)); }
void TestHost::expectColorDialog(std::optional<Color> result) { colorAnswers_.push_back(result); }
void TestHost::expectPrinterDialog(bool chosen) { printerAnswers_.push_back(chosen); }

std::optional<std::string> TestHost::saveFileDialog(const FileDialogOptions& options) {
    // The options are recorded even for an unexpected dialog, so its title and settings can still
    // be examined.
    fileDialogs_.push_back(options);
    if (saveAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected save dialog \"" << options.title << "\"";
        return std::nullopt;
    }
    auto r = saveAnswers_.front();
    saveAnswers_.pop_front();
    return r;
}

std::optional<std::string> TestHost::openFileDialog(const FileDialogOptions& options) {
    fileDialogs_.push_back(options);
    if (openAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected open dialog \"" << options.title << "\"";
        return std::nullopt;
    }
    auto r = openAnswers_.front();
    openAnswers_.pop_front();
    return r;
}

std::optional<Color> TestHost::colorDialog(Color current) {
    // Unlike the file dialogs, this one leaves no record; only the queued answers are consumed.
    if (colorAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected colour dialog (current colour " << current << ")";
        return std::nullopt;
    }
    auto r = colorAnswers_.front();
    colorAnswers_.pop_front();
    return r;
}

bool TestHost::printerDialog() {
    if (printerAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected printer dialog";
        return false;
    }
    bool r = printerAnswers_.front();
    printerAnswers_.pop_front();
    return r;
}

// ---- configuration and records ----
void TestHost::setScreenSize(double widthTwips, double heightTwips) {
    screenW_ = widthTwips;
    screenH_ = heightTwips;
}

void TestHost::setScreenFonts(std::vector<std::string> fonts) { fonts_ = std::move(fonts); }

void TestHost::removeSymbolFonts() {
    fonts_.erase(std::remove_if(fonts_.begin(), fonts_.end(),
                                [](const std::string& f) {
                                    return f == SymbolFontWingdings || f == SymbolFontMonotypeSorts;
                                }),
                 fonts_.end());
}

void TestHost::setPointer(Pointer p) {
    // Keeps the current pointer and the whole sequence, so a test can check that a wait pointer
    // was set and later put back.
    pointer_ = p;
    pointers_.push_back(p);
}

void TestHost::showHelp(const std::string& helpFile, const std::string& key) { help_.push_back({helpFile, key}); }

bool TestHost::startProgram(const std::string& path, const std::vector<std::string>& args) {
    // Nothing is started: the call is recorded and the result chosen by the test is returned.
    started_.push_back({path, args});
    return startResult_;
}

void TestHost::clipboardClear() {
    clipboard_.clear();
    clipboardImage_.clear();
    clipboardSvg_.clear();
    // Only explicit clears are counted; setting text or an image replaces the content without
    // raising the count.
    ++clipboardClears_;
}

void TestHost::clipboardSetText(const std::string& text) {
    // The clipboard holds either text or an image, so setting one removes the other.
    clipboard_ = text;
    clipboardImage_.clear();
    clipboardSvg_.clear();
}

void TestHost::clipboardSetImage(const std::string& png, const std::string& svg) {
    clipboard_.clear();
    clipboardImage_ = png;
    clipboardSvg_ = svg;
}

// The recording printer's metrics: byte count × round(size × 12) twips wide, round(size × 24)
// twips high.
double TestHost::textWidth(const Font& font, std::string_view text) const {
    // The size is rounded once per character, before multiplying: at 8.25 points each byte is 99
    // twips wide, so "abc" measures 297.
    return static_cast<double>(text.size()) * std::round(font.size * 12);
}

double TestHost::textHeight(const Font& font) const { return std::round(font.size * 24); }

// ---- input to the active form ----
bool TestHost::pressKey(int keyCode, int shiftMask) {
    // A modal form takes the input ahead of the active one. The result is false when there is no
    // form to receive it.
    Form* f = modalForm() ? modalForm() : activeForm();
    return f && f->pressKey(keyCode, shiftMask);
}

bool TestHost::typeText(std::string_view text) {
    Form* f = modalForm() ? modalForm() : activeForm();
    return f && f->typeText(text);
}

}  // namespace forms
