#pragma once
// How rating scales and sliders are shown, the same in the interviewing program and in the design
// program's preview: the captions of the numbered rating buttons by display style, and the slider
// positions that stand for the steps of a scale.
#include <string>

namespace core {

// The slider's leftmost position; each step of a scale takes four positions from there.
inline constexpr int SliderMinimum = 1401;

// The slider position that stands for step k of a scale (step 0 is the left end).
int sliderPositionOfStep(int step);
// The step that slider position v stands for (1..n for 1401..1401 + 4n).
int sliderStepOfPosition(int position);

// The caption of rating button i of n by the question's display style (0 to 5).
std::string rateButtonCaption(int displayStyle, int n, int i);

}  // namespace core
