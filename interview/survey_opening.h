#pragma once
// Selecting a survey, opening its three files and checking its header, the per-survey tables, and
// ending the work on a survey (closing its files, or closing and reopening them for the next
// respondent).
#include "interview/interview.h"

namespace vantrel {

// Lets the user choose a survey definition in the file-open dialog and opens it.
void selectSurvey(Interview& state);
// Opens the survey named by chosenFolder & chosenFileName when fileChosen is set. Afterwards
// sdbOpen tells whether it is open; on failure nothing stays open.
void openSurveyForInterview(Interview& state);
// Sets hasPicture(question): a picture file named after the question lies beside the survey.
void findQuestionPicture(Interview& state, int question);
// Ends the work on the survey: keepSurveyOpen true closes and reopens its files, anything else
// closes them. Then the start screen is shown and the question texts are emptied.
void endSession(Interview& state);

}  // namespace vantrel
