/*
 * Keeps a timer's interval and the host tick at which it next falls due. A new interval or a
 * restart counts from the present tick and tells the host of a loaded form. When the host delivers
 * a tick, fire() books the next one before it runs the handler.
 */
#include "platform/forms/timer.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace forms {

Timer::Timer(Form& form, std::string name)
    : ControlWith(form, nullptr, ControlKind::Timer, std::move(name)) {}
Timer::Timer(Frame& frame, std::string name)
    : ControlWith(frame.form(), &frame, ControlKind::Timer, std::move(name)) {}

void Timer::setInterval(int ms) {
    if (ms < 0 || ms > 65535) throw basic::BasicError(err::InvalidPropertyValue, "Invalid property value");
    interval_ = ms;
    notify(What::Timer);
    restart();
}

bool Timer::running() const { return enabled() && interval_ > 0 && form().isLoaded(); }

void Timer::restart() {
    due_ = (enabled() && interval_ > 0 && form().isLoaded()) ? host().tickMs() + interval_ : -1;
    if (form().isLoaded()) host().timersChanged();
}

void Timer::fire() {
    if (!running()) return;
    // Counts from now, not from the missed tick, so a 60000 ms timer delivered after 120000 ms
    // ticks once.
    due_ = host().tickMs() + interval_;   // the next full interval, also when the handler stops it
    raise(&Events::onTimer);
}

}  // namespace forms
