#pragma once
// Question pictures: a bitmap beside the survey files named after the survey and the question's
// number, shown over the whole window with a Return to Survey button under it.
#include "interview/interview.h"

namespace vantrel {

// Shows the picture of question q when its file exists and can be read; otherwise nothing
// changes on the screen.
void showQuestionPicture(Interview& state, int question);
// Whether a question's picture covers the question screen now.
bool pictureViewShown(Interview& state);
// Ends the picture view, whatever way the question is taken up again (Return to Survey, a move to
// another question, Finish, Start Over): the picture goes and the control bar comes back, with
// View Image for the current question when it has a picture.
void leavePictureView(Interview& state);
// View Image is offered exactly when the current question has a picture.
void showViewImageButtons(Interview& state);

}  // namespace vantrel
