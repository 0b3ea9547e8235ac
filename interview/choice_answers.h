#pragma once
// Single-choice and check-all-that-apply answers: lettered or marked buttons in one or two
// columns, the drop-down and the multi-select list for long lists, the Other box, the selection
// rules of the answer buttons (also for dual-scale questions) and auto-advance.
#include "interview/interview.h"

namespace vantrel {

// Registers the layout and restore procedures of types 1 and 2 with the display engine.
void registerChoiceAnswers(Interview& state);
// Lays out the loaded single- or multiple-choice question.
void showChoices(Interview& state);
// Puts back the kept answer of the shown choice question (engine's restore step).
void restoreChoices(Interview& state);

// Click of button(index), by the shown question's type.
void answerButtonClick(Interview& state, int index);
// Click of the drop-down (single choice in list mode).
void answerComboClick(Interview& state);
// Click of the multi-select list (multiple choice in list mode).
void answerListClick(Interview& state);

// Places answer buttons 1..n with their texts beside them, in one column up to 12 answers and in
// two halves beyond, shows them and hides the others.
void placeAnswerButtons(formMain& m, int n);

// The chosen and the plain look of one answer button and its text.
void setChosenLook(Interview& state, int index, bool chosen, char mark);

}  // namespace vantrel
