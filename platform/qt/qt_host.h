#pragma once
// The host of real windows: every loaded form is a Qt window whose widgets mirror its controls at
// their twip positions (twips × logical dpi / 1440 pixels). Property changes of the model update
// the widgets with their signals blocked; user input goes through the model's input entry points,
// so the same events run as under the headless host. A modal show runs a nested QEventLoop; timers
// run on one QTimer that wakes at the earliest due model timer.
//
//   QApplication app(argc, argv);
//   forms::QtHost host;
//   vantrel::Interview state{host};
//   state.formMain->show();
//   return host.run();          // until no form is shown any more
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/host.h"

class QWidget;
class QWindow;
class QFont;
class QColor;

namespace print { class QtPrinter; }
namespace qtui { class FormWindow; class HostBridge; }

namespace forms {

class QtHost : public Host {
public:
    struct Options {
        bool printToPdf = false;   // print into PDF files even when a system printer exists
    };
    QtHost();
    explicit QtHost(Options options);
    ~QtHost() override;

    // The main loop: runs until no loaded form is shown, or until quit(). Returns 0.
    int run();
    // Ends run() (at once when it runs, else the next run() returns at once): the program ends.
    void quit();
    // Closes every window without touching its form (end of the program, before the program's
    // state object and its forms go).
    void closeWindows();

    // The window of a loaded form and the widget of a control (nullptr when there is none).
    qtui::FormWindow* windowOf(const Form& form) const;
    QWidget* widgetOf(const Control& control) const;

    // The screen font of a model font (family from the alias table, size in points).
    QFont qfont(const Font& font) const;
    QColor qcolor(Color c) const;
    // Pixels of a twip measure on this screen.
    double pixelsPerTwip() const { return 1.0 / twipsPerPixel(); }

    // ---- Host ----
    MsgResult msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title,
                     MsgDefault defaultButton = MsgDefault::First) override;
    void setPointer(Pointer p) override;
    Pointer pointer() const override { return pointer_; }
    void beep() override;
    DateTime now() override;
    long long tickMs() override;
    void sleepMs(int ms) override;
    void doEvents() override;
    double screenWidth() const override;
    double screenHeight() const override;
    std::vector<std::string> screenFonts() const override;
    print::Printer& printer() override;
    void showHelp(const std::string& helpFile, const std::string& key) override;
    void closeHelp() override;
    bool startProgram(const std::string& path, const std::vector<std::string>& args) override;
    void clipboardClear() override;
    void clipboardSetText(const std::string& text) override;
    std::string clipboardText() const override;
    void clipboardSetImage(const std::string& png, const std::string& svg) override;
    std::optional<std::string> saveFileDialog(const FileDialogOptions& options) override;
    std::optional<std::string> openFileDialog(const FileDialogOptions& options) override;
    std::optional<Color> colorDialog(Color current) override;
    bool printerDialog() override;
    double textWidth(const Font& font, std::string_view text) const override;
    double textHeight(const Font& font) const override;
    double twipsPerPixel() const override;
    Color resolveColor(Color c) const override;

    void runModalLoop(Form& form) override;
    void formLoaded(Form& form) override;
    void formShown(Form& form) override;
    void formHidden(Form& form) override;
    void formUnloading(Form& form) override;
    void timersChanged() override;

    // ---- adapter internals (the windows call these) ----
    void windowGone(Form& form);       // the form unloaded: its window is being destroyed
    void afterInput();                 // after a user action: collect unloaded forms, timers
    // Around the program's handling of one user action or timer tick: while it runs, a moment
    // without a shown form (a window hidden while the next one is prepared) does not end run().
    void beginInput() { ++inputDepth_; }
    void endInput();
    void checkMainLoop();              // quits run() once no form is shown and no input is handled
    QWidget* activeWindowWidget() const;
    // Activation order of the forms as the windows see it, and the window that owns a form shown
    // now: the window of the innermost user action that shows, else the most recently active
    // other form whose top-level window shows (nullptr when there is none).
    void windowActivated(Form& form);
    // Around one user action in the window of `form`: the window a command opens belongs to it.
    void enterFormInput(Form* form) { inputForms_.push_back(form); }
    void leaveFormInput() { if (!inputForms_.empty()) inputForms_.pop_back(); }
    QWidget* ownerWindowFor(const Form& form) const { return openerWindow(&form); }
    // Makes the window of `form` belong to its owner window (none when no other window shows).
    void adoptByOwner(Form& form);
    qtui::FormWindow* ensureWindowOf(Form& form) { return ensureWindow(form); }

private:
    friend class qtui::HostBridge;
    print::QtPrinter& qtPrinter() const;
    void fireTimers();
    qtui::FormWindow* ensureWindow(Form& form);
    // The window that opens a window now (of `opened`, when a form's): as ownerWindowFor.
    QWidget* openerWindow(const Form* opened) const;
    // The windows that belonged to the window of `gone` (hidden or closed) belong to the window
    // active before it: a window owned by one no longer shown has no place on the desktop.
    void handOnOwnedWindows(const Form& gone, const QWindow* goneHandle);
    // What F1 does in a message box or a common dialog opened now: shows the help page of the
    // form it was opened from (nothing when no loaded form has a page).
    std::function<void()> helpOfOpener();

    Options options_;
    std::unique_ptr<qtui::HostBridge> bridge_;
    mutable std::unique_ptr<print::QtPrinter> printer_;
    std::vector<std::pair<Form*, qtui::FormWindow*>> windows_;
    std::vector<Form*> activated_;   // most recently active last
    std::vector<Form*> inputForms_;  // forms whose user action runs, innermost last (null: gone)
    Pointer pointer_ = Pointer::Default;
    bool overrideCursor_ = false;
    int mainLoopDepth_ = 0;
    int inputDepth_ = 0;
    bool quitRequested_ = false;
};

}  // namespace forms
