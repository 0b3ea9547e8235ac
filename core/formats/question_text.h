#pragma once
// A question record's text block unpacked: the question text, the answer labels with their skip
// targets, and the end labels or column headings of the scale types.
#include <array>
#include <cstdint>
#include <string>

#include "core/formats/survey_definition.h"

namespace core {

// The question last read and its unpacked text block.
struct CurrentQuestion {
    QuestionRecord questionRecord;
    std::string questionText;
    std::array<std::string, AnswerTableSize> answerLabels;   // 1..answerCount, then the labels
    std::array<int16_t, AnswerTableSize> skipTargets{};      // 0: when left unanswered
    int16_t answerKind = 0;        // 0 none, 1 answer list, 2 scale, 3 text, 4 dual scale
    int32_t currentQuestion = 0;   // set by selectQuestion
};

// Takes `record` as the current question and unpacks segment 0 of its text block; with `split`
// the answers and labels are unpacked too (without it the answer labels keep what they held). A
// segment that the block no longer holds (cut at its full length) reads as an empty text with no
// skip target. The record must have passed checkQuestionRecord.
void unpackQuestion(CurrentQuestion& question, QuestionRecord record, bool split);

}  // namespace core
