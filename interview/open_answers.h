#pragma once
// Open-ended answers: one box for a free text, sized by the allowed length (one line, two lines,
// or a long text across the question area), and the question text boxes, which the respondent
// may scroll and select but not change.
#include "interview/interview.h"

namespace vantrel {

// Registers layout, restore and focus of open-ended questions.
void registerOpenAnswers(Interview& state);
// Sizes and places the answer box for the loaded open-ended question.
void showOpenEnded(Interview& state);
// Puts the kept text back into the answer box.
void restoreOpenEnded(Interview& state);

}  // namespace vantrel
