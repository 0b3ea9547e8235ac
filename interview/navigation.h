#pragma once
// Starting an interview (with the access code), and moving between its questions with the answer
// checks: the required answer and the checks a question type runs before it is left.
#include "interview/interview.h"

namespace vantrel {

// Start Survey: empties the previous respondent's answers, asks for the access code when the
// survey has one, switches to the question screen and shows question 1.
void startSurvey(Interview& state);
// Next: checks the question shown, moves on (applying the skip pattern) and runs Finish past the
// last question.
void nextQuestion(Interview& state);
// Previous: moves back one question number (never by skip pattern).
void previousQuestion(Interview& state);
// Runs the check of the shown question's type before the question is left (numeric fields);
// false keeps it on the screen.
bool shownQuestionMayBeLeft(Interview& state);

}  // namespace vantrel
