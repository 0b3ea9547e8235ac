#pragma once
// Opening a survey for analysis: the survey definition with its format check and the offer to
// convert an old file, the per-question tables, the response file and the text store with their
// missing-file cases, and the main window's switch into the survey-open state.
#include "tabulon/session.h"

namespace tabulon {

// Opens the survey at chosenFolder + chosenFileName (only while no survey is open). Sets
// reopenRequested when the user had an old file converted and wants it opened now.
void openSurveyForAnalysis(Session& session);

// The open as the commands run it: let pending events run, open; again while reopenRequested is
// set afterwards.
void runSurveyOpen(Session& session);

}  // namespace tabulon
