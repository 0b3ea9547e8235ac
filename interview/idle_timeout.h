#pragma once
// The idle time-out of an unattended station: the main window's timer counts the whole minutes
// that pass without a reset; at the survey's duration "Continue With Survey?" asks, and Start
// Over (or no answer within 15 seconds) abandons the interview and begins a new one.
#include "interview/interview.h"

namespace vantrel {

// A tick of the main window's idle timer (every 60000 ms while it runs).
void idleTimerTick(Interview& state);
// Stops the prompt's own timer (when the prompt is loaded).
void stopNeedMoreTimer(Interview& state);
// Abandons the interview under way and, with a survey open, starts a new one.
void startOver(Interview& state);

}  // namespace vantrel
