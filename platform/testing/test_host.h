#pragma once
// The headless, deterministic host for tests. Message boxes and common dialogs are answered from
// a script (an unexpected one fails the test, showing its text and title); a modal form runs a
// scripted handler; time is virtual (advance(ms) fires the timers that fall due); doEvents() and
// modal loops run queued user actions; beeps, pointer changes, help calls, started programs and
// the clipboard are recorded.
//
//   forms::TestHost host;
//   host.expectMsgBox("Vantrel", "Discard answers?", forms::MsgResult::Yes);
//   host.onModal<formConfirm>([&](formConfirm& f) { f.buttonYes.click(); });
//   state.formMain->buttonFinish.click();
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/print/recording_printer.h"

namespace forms {

struct MsgBoxRecord {
    std::string title;
    std::string text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    MsgResult result = MsgResult::OK;
    bool expected = true;
    MsgDefault defaultButton = MsgDefault::First;   // the button Enter presses
    MsgResult enterAnswer() const { return defaultAnswer(buttons, defaultButton); }
};

struct HelpCall {
    std::string file;
    std::string key;
    bool operator==(const HelpCall&) const = default;
};

struct ProgramStart {
    std::string path;
    std::vector<std::string> args;
    bool operator==(const ProgramStart&) const = default;
};

class TestHost : public Host {
public:
    TestHost();
    ~TestHost() override;

    // ---- message boxes ----
    // The next box with this title and text is answered `answer` (expectations are matched in
    // order of registration, the first unused equal one wins). An answer the box's buttons do not
    // offer fails the test.
    void expectMsgBox(std::string title, std::string text, MsgResult answer);
    // The next box with this title and text is answered as Enter answers it: by its default button.
    void expectMsgBoxEnter(std::string title, std::string text);
    // Every box with this title and text, any number of times (after the one-time expectations).
    void allowMsgBox(std::string title, std::string text, MsgResult answer);
    // A script for boxes: return an answer, or nothing to leave the box to the expectations.
    using MsgBoxScript = std::function<std::optional<MsgResult>(const MsgBoxRecord&)>;
    void setMsgBoxScript(MsgBoxScript script) { msgScript_ = std::move(script); }
    // Runs while a box is open (e.g. advance time: ticks are held until it closes).
    void setWhileMsgBoxOpen(std::function<void(const MsgBoxRecord&)> f) { whileBox_ = std::move(f); }
    const std::vector<MsgBoxRecord>& msgBoxes() const { return boxes_; }
    std::size_t pendingMsgBoxExpectations() const;
    // Fails the test for each expectation that never met its box (also done by the destructor
    // unless switched off).
    void verifyExpectations();
    void setVerifyOnDestruction(bool on) { verifyOnDestruction_ = on; }

    // ---- modal forms ----
    // Runs `handler` when a form of that name is shown modally (one-time, in order; a handler
    // registered with `always` serves every show). The handler clicks, types, hides or unloads;
    // when the form is still shown afterwards, queued actions and due timers run, then the test
    // fails unless idle advance is on (see setAdvanceWhenIdle).
    void onModal(std::string formName, std::function<void(Form&)> handler, bool always = false);
    template <class F>
    void onModal(std::function<void(F&)> handler, bool always = false) {
        handlers_.push_back({[](Form& f) { return dynamic_cast<F*>(&f) != nullptr; },
                             [h = std::move(handler)](Form& f) { h(dynamic_cast<F&>(f)); },
                             always, false, "a form of the scripted type"});
    }
    template <class F, class Fn>
        requires std::invocable<Fn&, F&>
    void onModal(Fn handler, bool always = false) {
        onModal<F>(std::function<void(F&)>(std::move(handler)), always);
    }
    // A modal loop with nothing left to do advances virtual time to the next timer instead of
    // failing (an idle user waiting for a time-out).
    void setAdvanceWhenIdle(bool on) { advanceWhenIdle_ = on; }
    // Names of the forms shown modally, in order.
    const std::vector<std::string>& modalShows() const { return modalShows_; }

    // ---- queued user actions: run at the next loop point (doEvents, modal loop, runPending) ----
    void post(std::function<void()> action);
    void runPending();
    std::size_t pendingActions() const { return actions_.size(); }
    // Called at the end of each doEvents with the number of doEvents calls so far: a test acts in
    // the event pass of its choice.
    std::function<void(int)> onDoEvents;

    // ---- virtual time ----
    // Moves the clock on by `ms`, firing every timer that falls due on the way at its due time
    // (held ticks fire at the next loop point once released).
    void advance(long long ms);
    void setNow(const DateTime& t);         // the date and time at the current tick
    long long virtualMs() const { return clockMs_; }

    // ---- common dialogs: one-time answers in order; nothing = Cancel ----
    void expectSaveDialog(std::optional<std::string> result);
    void expectOpenDialog(std::optional<std::string> result);
    void expectColorDialog(std::optional<Color> result);
    void expectPrinterDialog(bool chosen);
    const std::vector<FileDialogOptions>& fileDialogs() const { return fileDialogs_; }

    // ---- configuration ----
    void setScreenSize(double widthTwips, double heightTwips);
    void setScreenFonts(std::vector<std::string> fonts);
    void removeSymbolFonts();               // "Wingdings" and "Monotype Sorts"
    static std::vector<std::string> defaultScreenFonts();
    void setStartProgramResult(bool ok) { startResult_ = ok; }

    // ---- records ----
    int beeps() const { return beeps_; }
    const std::vector<Pointer>& pointerChanges() const { return pointers_; }
    const std::vector<HelpCall>& helpCalls() const { return help_; }
    const std::vector<ProgramStart>& startedPrograms() const { return started_; }
    const std::string& clipboard() const { return clipboard_; }
    int clipboardClears() const { return clipboardClears_; }
    const std::string& clipboardImage() const { return clipboardImage_; }      // PNG bytes
    const std::string& clipboardSvg() const { return clipboardSvg_; }
    int doEventsCalls() const { return doEventsCalls_; }
    long long sleptMs() const { return sleptMs_; }
    print::RecordingPrinter& recordingPrinter() { return printer_; }

    // ---- input to the active form ----
    bool pressKey(int keyCode, int shiftMask = 0);
    bool typeText(std::string_view text);

    // ---- Host ----
    MsgResult msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                     MsgDefault defaultButton = MsgDefault::First) override;
    void setPointer(Pointer p) override;
    Pointer pointer() const override { return pointer_; }
    void beep() override { ++beeps_; }
    DateTime now() override;
    long long tickMs() override { return clockMs_; }
    void sleepMs(int ms) override;
    void doEvents() override;
    double screenWidth() const override { return screenW_; }
    double screenHeight() const override { return screenH_; }
    std::vector<std::string> screenFonts() const override { return fonts_; }
    print::Printer& printer() override { return printer_; }
    void showHelp(const std::string& helpFile, const std::string& key) override;
    bool startProgram(const std::string& path, const std::vector<std::string>& args) override;
    void clipboardClear() override;
    void clipboardSetText(const std::string& text) override;
    std::string clipboardText() const override { return clipboard_; }
    void clipboardSetImage(const std::string& png, const std::string& svg) override;
    std::optional<std::string> saveFileDialog(const FileDialogOptions& options) override;
    std::optional<std::string> openFileDialog(const FileDialogOptions& options) override;
    std::optional<Color> colorDialog(Color current) override;
    bool printerDialog() override;
    double textWidth(const Font& font, std::string_view text) const override;
    double textHeight(const Font& font) const override;
    void runModalLoop(Form& form) override;
    void formShown(Form& form) override;

private:
    struct Expectation {
        std::string title, text;
        MsgResult answer;
        bool always;
        bool used = false;
        bool enter = false;   // answered by the box's default button
    };
    struct ModalHandler {
        std::function<bool(Form&)> matches;
        std::function<void(Form&)> run;
        bool always;
        bool used;
        std::string description;
    };
    bool runModalHandler(Form& form);

    std::vector<Expectation> expectations_;
    MsgBoxScript msgScript_;
    std::function<void(const MsgBoxRecord&)> whileBox_;
    std::vector<MsgBoxRecord> boxes_;
    bool verifyOnDestruction_ = true;

    std::vector<ModalHandler> handlers_;
    bool advanceWhenIdle_ = false;
    std::vector<std::string> modalShows_;

    std::deque<std::function<void()>> actions_;

    long long clockMs_ = 0;
    long long baseSeconds_ = 0;             // the date/time at tick 0, seconds since 1970
    std::deque<std::optional<std::string>> saveAnswers_, openAnswers_;
    std::deque<std::optional<Color>> colorAnswers_;
    std::deque<bool> printerAnswers_;
    std::vector<FileDialogOptions> fileDialogs_;

    double screenW_ = 15360, screenH_ = 11520;
    std::vector<std::string> fonts_;
    bool startResult_ = true;

    int beeps_ = 0;
    Pointer pointer_ = Pointer::Default;
    std::vector<Pointer> pointers_;
    std::vector<HelpCall> help_;
    std::vector<ProgramStart> started_;
    std::string clipboard_;
    int clipboardClears_ = 0;
    std::string clipboardImage_, clipboardSvg_;
    int doEventsCalls_ = 0;
    long long sleptMs_ = 0;
    print::RecordingPrinter printer_;
};

}  // namespace forms
