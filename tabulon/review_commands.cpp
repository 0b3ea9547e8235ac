/*
 * Runs the Answers window's export and print through the session's general commands, narrowed to
 * one respondent.
 */
#include "tabulon/review_commands.h"

#include "tabulon/data_commands.h"
#include "tabulon/print_respondents.h"

namespace tabulon {

// The ReviewState argument picks another overload, so this does not call itself.
void showQuestionReview(Session& s, int16_t question) { tabulon::showQuestionReview(s.review, question); }

void exportReviewedRespondent(Session& s) {
    const int32_t respondent = s.answers.reviewRespondent;
    // First and last are the same number: respondent 7 gives the range 7 to 7.
    exportSurveyData(s, respondent, respondent);
}

void printReviewedRespondent(Session& s) {
    s.printCurrentOnly = -1;
    s.host.setPointer(forms::Pointer::Hourglass);
    // The print dialog keeps its question range usable only for fixed-choice answers.
    s.analysisSource = 1;
    if (showPrintSurvey(s, "Print One Respondent")) printRespondentAnswers(s);
    s.host.setPointer(forms::Pointer::Default);
}

void connectReviewCommands(Session& s) {
    // The hooks capture the session by reference, which holds because they are stored inside it.
    s.review.windows.exportRespondent = [&s] { exportReviewedRespondent(s); };
    s.review.windows.printRespondent = [&s] { printReviewedRespondent(s); };
}

}  // namespace tabulon
