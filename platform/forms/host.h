#pragma once
// What lies outside a form: message boxes, modal loops, events, timers, the pointer, the clock,
// screen, fonts, printer, clipboard and started programs. TestHost (headless, scripted) and QtHost
// (real windows) implement it; program logic sees only this interface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/retry_environment.h"

namespace print { class Printer; }

namespace forms {

class Form;

enum class MsgButtons { OK, OKCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgResult { OK = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };
enum class Pointer { Default, Arrow, Hourglass };

struct DateTime {            // local time of the host's clock
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Host : public files::RetryEnvironment {
public:
    ~Host() override = default;

    // ---- message boxes (texts and titles are Windows-1252; lines separated by CR LF) ----
    virtual MsgResult msgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title) = 0;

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
    virtual bool startProgram(const std::string& path, const std::vector<std::string>& args) = 0;
    virtual void clipboardClear() = 0;
    virtual void clipboardSetText(const std::string& text) = 0;
};

}  // namespace forms
