#pragma once
// The review of single respondents: the window `Answers` (step through the stored respondents,
// date, time and comment, Void, Validate, and hand the shown respondent to the question review,
// the export and the printout) and the question review window `Questions` (one question at a time,
// show-only for the analysis windows, or with a stored respondent's answers to review and edit).
// Both work on the program's current respondent (core::WorkingAnswers): a changed respondent is
// written back only by core::saveEditedRespondent, which asks first.
//
//   ReviewState review{survey, owner, progress, editArmed};
//   review.windows.exportRespondent = ...;    // the export dialog for reviewRespondent alone
//   review.windows.printRespondent = ...;     // the print dialog, then the printout
//   openAnswersWindow(review);                 // Edit > Respondent's Answers
//   showQuestionReview(review, 7);             // a Show Question command
#include <cstdint>
#include <functional>
#include <string>

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/status.h"
#include "core/read_status.h"
#include "core/survey_session.h"
#include "platform/forms/forms.h"

namespace tabulon {

class Answers;
class Questions;

struct ReviewWindows {
    // Export Answers: the export options dialog preset to the respondent under review, then the
    // export (the stored record, not unsaved changes).
    std::function<void()> exportRespondent;
    // Print Answers: the print-setup dialog "Print One Respondent", then the printout of the
    // respondent held in memory (changes not yet saved included).
    std::function<void()> printRespondent;
};

// A font as the review window probed it.
struct ReviewFont {
    std::string name = "MS Sans Serif";
    bool bold = true;
    double size = 8.25;
};

struct ReviewState {
    ReviewState(core::SurveySession& survey, core::DialogOwner& owner, core::ProgressLink& progress,
                int16_t& editArmed);
    ~ReviewState();
    ReviewState(const ReviewState&) = delete;
    ReviewState& operator=(const ReviewState&) = delete;

    core::SurveySession& survey;
    core::DialogOwner& owner;
    core::ProgressLink& progress;
    ReviewWindows windows;

    int16_t reviewMode = 0;          // -1 review (a respondent's answers), 0 show-only
    int32_t currentQuestion = 1;     // the question the review window shows
    int16_t& editArmed;              // -1 once control changes count as edits
    int16_t fillingControls = 0;     // -1 while code fills controls: handlers do nothing
    double answerButtonFontSize = 8; // as realised: lettered buttons, unchosen rating buttons
    double rateButtonFontSize = 14;  // a chosen rating button
    std::string symbolFontName = "MS Sans Serif";   // the font of the answer marks
    ReviewFont fixedFont;            // the verbatim box's fixed font
    ReviewFont normalFont;

    forms::FormRef<tabulon::Answers> Answers;
    forms::FormRef<tabulon::Questions> Questions;

    // Reads respondent `respondent` into the working answers (loadedRespondent, the record and its
    // texts); editArmed is cleared. Read failures leave the answers empty and never write.
    core::ReadStatus loadRespondent(int32_t respondent);
    // Tells the user that respondent `respondent` could not be read (or its texts were damaged).
    void reportUnreadable(int32_t respondent, core::ReadStatus status);
    // The highest respondent the scroll bars reach (the 16-bit range of a scroll bar).
    int32_t reachableRespondents() const;
};

// Edit > Respondent's Answers: the survey menus go away, `Answers` opens beside the main window
// (3630 twips high with its comment box when the survey collects comments, else 1940).
void openAnswersWindow(ReviewState& review);

// The question review window in show-only mode at `question`: no respondent, answers unmarked,
// modal; unloaded when the user closes it.
void showQuestionReview(ReviewState& review, int16_t question);

// Whether the loaded respondent's answers are out of range for their questions (the check of
// Validate Answers).
bool respondentFailsValidation(const core::SurveySession& survey);

}  // namespace tabulon
