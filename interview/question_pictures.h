#pragma once
// Question pictures: a bitmap beside the survey files named after the survey and the question's
// number, shown over the whole window with a Return to Survey button under it.
#include "interview/interview.h"

namespace vantrel {

// Shows the picture of question q when its file exists and can be read; otherwise nothing
// changes on the screen.
void showQuestionPicture(Interview& state, int question);

}  // namespace vantrel
