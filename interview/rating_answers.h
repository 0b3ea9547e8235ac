#pragma once
// Rating scale and slider answers: a row of up to 24 evenly spaced numbered buttons, or a slider
// whose position stands for one of n steps, each with up to three end-point labels above it.
#include "core/display_rules/rating_scale.h"
#include "interview/interview.h"

namespace vantrel {

// The captions and slider steps shared with the design program's preview.
using core::rateButtonCaption;
using core::sliderPositionOfStep;
using core::sliderStepOfPosition;

// Registers layout, restore, focus and the number keys of rating and slider questions.
void registerRatingAnswers(Interview& state);
// Lays out the loaded rating scale or slider question.
void showRatingScale(Interview& state);
// Captions the rating buttons 1..n by the display style.
void captionRateButtons(Interview& state);
// Shows the kept rating or slider position again.
void restoreRatingScale(Interview& state);

}  // namespace vantrel
