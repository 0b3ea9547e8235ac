#pragma once
// The question display engine: puts one question of the open survey on the interview screen.
// On each move it applies the skip pattern of the question being left, loads the next question,
// decides whether it already counts as answered, writes its texts, has its type lay out the answer
// controls, puts back the answer given earlier in this interview and sets the default button and
// the focus.
#include "interview/interview.h"

namespace vantrel {

// Shows question currentQuestion after the caller moved it by one (moveDirection 1 or -1). A
// skip target beyond the last question leaves the screen as it was and currentQuestion above
// questionCount. A question that cannot be read is reported; the screen and currentQuestion stay
// on the question shown before.
void showQuestion(Interview& state);
// Hides every answer control (and shows or hides the question frame by questionFrameShown).
void hideAnswerControls(Interview& state);
// Empties the question texts, the end labels and the comment at the end of an interview.
void clearQuestionTexts(Interview& state);
// Whether the shown question counts as unanswered by the kept answer (the Not Answered rule).
bool questionUnanswered(Interview& state, int question);

// The focus on a question screen. Every screen opens with it on its first answer control (the
// first answer button, the list, the slider, the first field, the written answer box), or on
// Next Question where there is none, whatever way led to it: Enter then goes on, and typing
// answers. Never on Previous Question or Finish, where Enter would go back or end.
void focusFirstAnswer(Interview& state);
// A control of the shown question's answers (not the question text, not the control bar).
bool isAnswerControl(const formMain& window, const forms::Control* control);
// The answer control the respondent was in: the one that has the focus, or the one that had it
// just before a button of the window took it (a click on Finish, Enter Comments, View Image);
// nullptr when the focus was elsewhere.
forms::Control* answerControlInUse(formMain& window);
// The question comes back from a window over it (End of Survey Options, the comments, the
// picture): the focus goes back to the answer control the respondent was in, else to the first.
void focusBackOnQuestion(Interview& state, forms::Control* answerControl);

// Restarts the idle timer for a full new minute (when the survey has a time-out and no interview
// is being started).
void restartTimeOut(Interview& state);
// The idle count starts again: idleMinutes 0 and the timer restarted.
void resetIdleCount(Interview& state);

}  // namespace vantrel
