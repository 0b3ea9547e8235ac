#pragma once
// Dual scale answers: the answers in two columns under two headings, one choice per column, and
// an Other box for the last answer of each column. The kept value packs both choices (left in the
// high 16 bits, right in the low 16 bits); the kept text holds both Other texts, each ended by
// byte 255.
#include <string>

#include "interview/interview.h"

namespace vantrel {

// Registers layout and restore of dual scale questions.
void registerDualScaleAnswers(Interview& state);
// Lays out the two columns of the loaded dual scale question.
void showDualScale(Interview& state);
// Shows the kept choices and Other texts again.
void restoreDualScale(Interview& state);

// The kept text of a dual scale question with the Other text of `column` (1 left, 2 right)
// replaced by `text`.
std::string withDualScaleOther(const std::string& kept, int column, const std::string& text);
// Stores the Other text of `column` typed for the shown dual scale question.
void storeDualScaleOther(Interview& state, int column, const std::string& text);

}  // namespace vantrel
