#pragma once
// Closing a survey (the main window goes back to the no-survey state) and resetting it (every
// stored response deleted, questions and settings kept).
#include "tabulon/session.h"

namespace tabulon {

// Closes the analysis windows (keyword, set-up, preview, output chooser, chart), the survey's files
// and a merge source's, empties the tables and puts the main window into the no-survey state.
// Writes nothing.
void closeSurvey(Session& session);

// After two confirmations deletes every stored response: under the lock on record 1 the response
// file and the text store are deleted and made anew (empty, and with only its header text), and
// the header's respondent count becomes 0. Refused, with nothing changed, while another program
// has either file open. Once both confirmations are given the analysis windows close.
void resetSurvey(Session& session);

}  // namespace tabulon
