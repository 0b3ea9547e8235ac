#pragma once
// Rating scale and slider answers: a row of up to 24 evenly spaced numbered buttons, or a slider
// whose position stands for one of n steps, each with up to three end-point labels above it.
#include <string>

#include "interview/interview.h"

namespace vantrel {

// Slider positions and steps (core/survey_session.h).
using core::sliderPositionOfStep;
using core::sliderStepOfPosition;

// The caption of rating button i of n by the question's display style (0 to 5).
std::string rateButtonCaption(int displayStyle, int n, int i);

// Registers layout, restore, focus and the number keys of rating and slider questions.
void registerRatingAnswers(Interview& state);
// Lays out the loaded rating scale or slider question.
void showRatingScale(Interview& state);
// Captions the rating buttons 1..n by the display style.
void captionRateButtons(Interview& state);
// Shows the kept rating or slider position again.
void restoreRatingScale(Interview& state);

}  // namespace vantrel
