#pragma once
// Closing a survey (the main window goes back to the no-survey state) and resetting it (every
// stored response deleted, questions and settings kept).
#include "tabulon/session.h"

namespace tabulon {

// Closes the analysis windows (keyword, set-up, preview, output chooser, chart), the survey's files
// and a merge source's, empties the tables and puts the main window into the no-survey state.
// Writes nothing.
void closeSurvey(Session& session);

// After two confirmations deletes every stored response. The response file and the text store
// are held exclusively first (another program that has one open refuses the reset at once), the
// new text store is written under its work name, then record 1 is locked; under that lock the
// header's respondent count becomes 0 first: that write is the reset, and before it nothing is
// changed (a refusal or a give-up leaves the survey as it was and says it cannot be reset). Then
// the response file is emptied in place and the new text store takes the old one's place. What a
// step the user gave up leaves lies beyond the count: the message names the files that still hold
// old answers, and the next open of the survey finishes emptying them while no respondent has
// been stored since. The files are opened again after the lock is let go. Once both
// confirmations are given the analysis windows close.
void resetSurvey(Session& session);

}  // namespace tabulon
