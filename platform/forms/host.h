#pragma once
// What lies outside a form: message boxes, modal loops, events, timers, the pointer, the clock,
// screen, fonts, printer, clipboard and started programs. TestHost (headless, scripted) and QtHost
// (real windows) implement it; program logic sees only this interface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/retry_environment.h"
#include "platform/forms/color.h"
#include "platform/forms/font.h"

namespace print { class Printer; }

namespace forms {

class Form;
class Control;
class Timer;
enum class BorderStyle;

enum class MsgButtons { OK, OKCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgResult { OK = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };
// The button of a message box that Enter presses: the first (OK, Yes, Retry) or the second
// (Cancel, No). A question whose first answer discards, deletes, resets or replaces data gives
// the second, so that a user who presses Enter to go on loses nothing.
enum class MsgDefault { First, Second };
// The answer of the button that takes Enter (the one button of an OK box).
MsgResult defaultAnswer(MsgButtons buttons, MsgDefault defaultButton);
enum class Pointer { Default, Arrow, Hourglass };

struct DateTime {            // local time of the host's clock
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// What a save or open dialog is set up with.
struct FileDialogOptions {
    std::string title;
    std::string fileName;        // preset name (the open dialog uses it as a pattern list)
    std::string filter;          // "*.sdb"
    std::string initialFolder;
};

// Where a save or open dialog opens, and the name a save dialog offers: the options' folder (a
// folder part of a preset save name is taken from that folder, or is the folder itself when the
// options give none; "" is the current folder), moved up to the nearest folder that is there when
// it has gone (files::listingFolder); the name is the preset save name without its folder.
struct FileDialogStart {
    std::string folder;
    std::string fileName;
};
FileDialogStart saveDialogStart(const FileDialogOptions& options);
FileDialogStart openDialogStart(const FileDialogOptions& options);   // fileName stays ""

// Frame sizes (twips) that make a form's inner size: ScaleWidth = Width − 2 border,
// ScaleHeight = Height − caption − menu bar − 2 border. Every host uses the classic frame: a
// 4-pixel border, a 19-pixel caption and a 19-pixel menu bar at 96 dpi, so a form's designed
// client size gives the same outer Width and Height everywhere, whatever frame the desktop draws.
struct FrameMetrics {
    double border = 60;
    double caption = 285;
    double menuBar = 285;
};

class Host : public files::RetryEnvironment {
public:
    Host();
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- message boxes (texts and titles are Windows-1252; lines separated by CR LF) ----
    virtual MsgResult msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title, MsgDefault defaultButton = MsgDefault::First) = 0;

    // ---- the pointer, beep ----
    virtual void setPointer(Pointer p) = 0;
    virtual Pointer pointer() const = 0;
    virtual void beep() = 0;

    // ---- time ----
    virtual DateTime now() = 0;
    virtual long long tickMs() = 0;             // monotonic milliseconds

    // ---- RetryEnvironment ----
    void pointerDefault() override { setPointer(Pointer::Default); }
    void pointerHourglass() override { setPointer(Pointer::Hourglass); }
    // sleepMs and doEvents stay abstract.

    // ---- screen (twips) ----
    virtual double screenWidth() const = 0;
    virtual double screenHeight() const = 0;

    // ---- fonts: installed screen fonts (the two symbol fonts may be among them) ----
    virtual std::vector<std::string> screenFonts() const = 0;

    // ---- printer ----
    virtual print::Printer& printer() = 0;

    // ---- help, programs, clipboard ----
    virtual void showHelp(const std::string& helpFile, const std::string& key) = 0;
    // Closes the help window if one shows, so that a station starting afresh leaves none of it
    // for the next user.
    virtual void closeHelp() {}
    virtual bool startProgram(const std::string& path, const std::vector<std::string>& args) = 0;
    virtual void clipboardClear() = 0;
    virtual void clipboardSetText(const std::string& text) = 0;
    virtual std::string clipboardText() const = 0;      // Ctrl+V in a text box
    // Puts a picture on the clipboard: a raster image (PNG bytes) that other programs paste,
    // and, when not empty, the same picture as SVG for programs that take vector drawings.
    virtual void clipboardSetImage(const std::string& png, const std::string& svg) = 0;

    // ---- common dialogs (nothing = Cancel) ----
    virtual std::optional<std::string> saveFileDialog(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> openFileDialog(const FileDialogOptions& options) = 0;
    virtual std::optional<Color> colorDialog(Color current) = 0;
    // The printer dialog: true when a printer was chosen (it becomes the default printer).
    virtual bool printerDialog() = 0;

    // ---- text metrics and frames (twips) ----
    virtual double textWidth(const Font& font, std::string_view text) const = 0;
    virtual double textHeight(const Font& font) const = 0;
    virtual double twipsPerPixel() const { return 15; }
    FrameMetrics frameMetrics(BorderStyle style) const;   // the classic frame, the same in every host
    // A font name the screen offers (ignoring case).
    bool fontAvailable(std::string_view name) const;
    // Resolves a system colour to the host's palette (literal colours unchanged).
    virtual Color resolveColor(Color c) const { return classicColor(c); }

    // =========================================================================================
    // Forms. The model (Form, controls) calls the non-virtual bookkeeping below, which is the
    // same in every host; the virtual hooks are where a host shows windows and runs loops.

    // ---- hooks ----
    // Runs a nested loop until `form` is hidden or unloaded (form.visible() false or
    // form.isLoaded() false). The form object stays valid during the loop.
    virtual void runModalLoop(Form& form) = 0;
    virtual void formLoaded(Form&) {}       // created and Load ran
    virtual void formShown(Form&) {}        // became visible (after Resize, Activate, focus)
    virtual void formHidden(Form&) {}
    virtual void formUnloading(Form&) {}    // about to end (after its Unload handler agreed)
    virtual void timersChanged() {}          // a timer started or stopped: reschedule wake-ups

    // ---- loaded forms ----
    const std::vector<Form*>& loadedForms() const { return forms_; }   // creation order = z-order
    Form* activeForm() const { return active_; }
    Form* modalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
    int modalDepth() const { return static_cast<int>(modal_.size()); }
    // Unloads every form (end of program), newest first; Unload handlers may not cancel it.
    void unloadAll();

    // ---- busy state: user input to every form is dropped except `allowed` (a progress
    // window's Cancel; its form's close box then acts as that Cancel); paints run; timers held.
    void beginBusy(const Control* allowed = nullptr);
    void endBusy();
    bool isBusy() const { return busy_ > 0; }
    const Control* busyAllowed() const { return busyAllowed_; }
    class BusyScope {
    public:
        explicit BusyScope(Host& h, const Control* allowed = nullptr) : h_(h) { h_.beginBusy(allowed); }
        ~BusyScope() { h_.endBusy(); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    private:
        Host& h_;
    };

    // Whether user input to `form` (and `control`, when given) gets through now: the form is
    // loaded, shown and enabled, it is the modal form when one is shown, the control is showing
    // and enabled, and the busy state lets it pass.
    bool acceptsInput(const Form& form, const Control* control) const;

    // ---- timers ----
    bool ticksHeld() const { return busy_ > 0 || messageBoxes_ > 0; }
    long long nextTimerDue() const;         // tick of the earliest running timer, −1 = none
    // Fires every due timer once (unless ticks are held). Returns the number fired.
    int runDueTimers();

    // ---- activity: unloaded forms are destroyed only when no handler or loop runs ----
    void enterActivity() { ++activity_; }
    void leaveActivity() { --activity_; }
    int activity() const { return activity_; }
    void collectUnloaded();                 // destroys retired forms when activity is 0
    std::size_t retiredCount() const { return retired_.size(); }

    // ---- model internals ----
    void registerForm(Form& f);             // loaded
    void unregisterForm(Form& f);           // unloaded or destroyed
    void retire(std::unique_ptr<Form> f);   // an unloaded form, kept until collectUnloaded
    void activate(Form& f);                 // raises Activate when it changes
    void formGone(Form& f);                 // hidden or unloaded: activation moves on
    void pushModal(Form& f);
    void popModal(Form& f);

protected:
    // Hosts hold ticks while a message box is open (they deliver them at the next loop point).
    class MessageBoxOpen {
    public:
        explicit MessageBoxOpen(Host& h) : h_(h) { ++h_.messageBoxes_; }
        ~MessageBoxOpen() { --h_.messageBoxes_; }
        MessageBoxOpen(const MessageBoxOpen&) = delete;
        MessageBoxOpen& operator=(const MessageBoxOpen&) = delete;
    private:
        Host& h_;
    };
    // Destroys retired forms regardless of activity; hosts call it from their destructor.
    void destroyRetired();

private:
    std::vector<Form*> forms_;
    std::vector<Form*> activation_;         // most recently activated last
    std::vector<Form*> modal_;
    std::vector<std::unique_ptr<Form>> retired_;
    Form* active_ = nullptr;
    int busy_ = 0;
    const Control* busyAllowed_ = nullptr;
    std::vector<const Control*> busyStack_;
    int messageBoxes_ = 0;
    int activity_ = 0;
};

}  // namespace forms
