#pragma once
// Brings the answer types beyond single and multiple choice (rating scale, slider, ranking,
// numeric fields, open-ended, dual scale) and the question pictures into the program: registers
// their procedures with the display engine and connects the main window's controls they own to
// their event handlers.
#include "interview/interview.h"

namespace vantrel {

// Registers the answer types with the state (once, when it is created).
void registerAnswerTypes(Interview& state);
// Connects the answer controls, the picture buttons and the question boxes of the main window to
// their handlers (once, when the window is created).
void connectAnswerEvents(formMain& window);

}  // namespace vantrel
