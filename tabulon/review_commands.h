#pragma once
// Edit > Respondent's Answers (the Answers window) and the question review window in show-only
// mode for the analysis windows' Show Question commands; the Answers window's export and print of
// the one respondent it shows.
#include <cstdint>

#include "tabulon/session.h"

namespace tabulon {

// Opens the question review window at `question` without a respondent (modal). The analysis
// windows' Show Question commands call it.
void showQuestionReview(Session& s, int16_t question);

// Export Answers of the Answers window: the export options dialog for reviewRespondent alone.
void exportReviewedRespondent(Session& s);
// Print Answers of the Answers window: "Print One Respondent", then the respondent in memory.
void printReviewedRespondent(Session& s);

// Sets the Edit > Respondent's Answers hook and the Answers window's export and print hooks.
void connectReviewCommands(Session& s);

}  // namespace tabulon
