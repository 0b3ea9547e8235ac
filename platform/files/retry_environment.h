#pragma once
// What the retry contract needs from the program's host: a pause between silent tries, the mouse
// pointer, and a way to let pending events run. forms::Host implements it; tests may fake it.
namespace files {

class RetryEnvironment {
public:
    virtual ~RetryEnvironment() = default;
    virtual void sleepMs(int ms) = 0;            // plain pause, no events (virtual under the test host)
    virtual void pointerDefault() = 0;           // the default arrow
    virtual void pointerHourglass() = 0;
    virtual void doEvents() = 0;                 // run pending input, paints and due ticks
};

}  // namespace files
