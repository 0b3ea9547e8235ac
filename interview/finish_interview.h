#pragma once
// Finishing an interview: the End of Survey Options window, building the response record from the
// interview's answers, checking it, storing it under the lock on record 1 of the survey
// definition, the print offer, and the return to the start screen for the next respondent.
#include "interview/interview.h"

namespace vantrel {

// Finish. Callers read state.endChoice afterwards: endReturn means the respondent went back to
// the survey and the callers stay where they are.
void finishInterview(Interview& state);
// Fills the record buffers (session.answers.responseRecord) from the interview's answers.
void buildResponseRecord(Interview& state);
// True when every value of the record buffers lies in its range; otherwise shows the corruption
// message for the first one and returns false.
bool checkAnswersIntact(Interview& state);
// Stores the response: texts appended to the text store, the response record written and the
// respondent count raised, all under the lock on record 1 (1000 tries with a short pause). Sets
// state.responseSaved.
void saveResponse(Interview& state);
// Fills and shows the thank-you window.
void showThankYou(Interview& state);

}  // namespace vantrel
