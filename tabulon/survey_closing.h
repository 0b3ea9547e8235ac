#pragma once
// Closing a survey (the main window goes back to the no-survey state) and resetting it (every
// stored response deleted, questions and settings kept).
#include "tabulon/session.h"

namespace tabulon {

// Closes the analysis windows (keyword, set-up, preview, output chooser, chart), the survey's files
// and a merge source's, empties the tables and puts the main window into the no-survey state.
// Writes nothing.
void closeSurvey(Session& session);

// After two confirmations deletes every stored response. Under the lock on record 1 the header's
// respondent count becomes 0 first: that write is the reset, and before it nothing is changed (a
// refusal while another program has the response file or the text store open, or a give-up,
// leaves the survey as it was and says it cannot be reset). Then the response file is deleted and
// made anew, empty, and the text store is replaced by one holding only its header text; what a
// step the user gave up leaves lies beyond the count and is said so. Once both confirmations are
// given the analysis windows close.
void resetSurvey(Session& session);

}  // namespace tabulon
