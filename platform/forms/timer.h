#pragma once
// The timer control: Interval in milliseconds, Enabled. Interval 0 = stopped. Any new Interval,
// or disabling and enabling again, starts a full new interval. Ticks are delivered by the host at
// its loop points (main loop, modal loops, DoEvents, or the test host's advance) and are held
// while a message box is open or the busy state is set.
#include <string>

#include "platform/forms/control.h"

namespace forms {

struct TimerEvents {
    Event<> onTimer;
};

class Timer : public ControlWith<TimerEvents> {
public:
    Timer(Form& form, std::string name);
    Timer(Frame& frame, std::string name);

    int interval() const { return interval_; }
    void setInterval(int ms);          // 0..65535 (else 380); restarts
    bool timerEnabled() const { return enabled(); }
    void setTimerEnabled(bool on) { setEnabled(on); }
    bool running() const;              // enabled, interval > 0, form loaded
    long long due() const { return due_; }   // host tick of the next tick; −1 when stopped

    void restart();                    // a full new interval from now (model internal)
    void fire();                       // the host delivers a tick (model internal)

private:
    friend class Control;
    int interval_ = 0;
    long long due_ = -1;
};

}  // namespace forms
