#pragma once
// Ranking answers: each click on an unranked answer gives it the lowest rank not yet given, a
// click on a ranked answer takes its rank away. The kept text holds two characters per answer,
// the rank left-aligned, two blanks while unranked.
#include <string>

#include "interview/interview.h"

namespace vantrel {

// Registers layout, restore and the answer clicks of ranking questions.
void registerRankingAnswers(Interview& state);
// Lays out the loaded ranking question.
void showRanking(Interview& state);
// Shows the kept ranks again.
void restoreRanking(Interview& state);
// Click of answer i of the shown ranking question (its button or its text).
void rankingClick(Interview& state, int index);

}  // namespace vantrel
