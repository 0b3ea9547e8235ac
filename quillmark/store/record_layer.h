#pragma once
// The record layer of the design program: reads the header or one question of the open survey
// definition into the Designer's buffers (splitting the text block into question text, answer
// texts, scale labels and skip targets), packs the buffers back into the text block, and writes
// the header or a question record. Single reads and writes retry 20 times silently, then ask
// "Shall I try to access it again?".
#include <cstdint>
#include <functional>
#include <string>

#include "core/read_status.h"
#include "quillmark/store/designer.h"

namespace quillmark {

inline constexpr const char* LockedKeyword = "<<< Record Locked >>>";

// Reads record 1 (n = 0) into surveyHeader, or question n into questionRecord and its buffers
// (and keyword-list entry n-1, defaultCountByType, answerKind). Answers Read, or GaveUp when the
// user said No after the retries: a header read then leaves surveyHeader as it stood; a question
// read leaves the blank placeholder question "<<< Record Locked >>>", which must never be written
// back in place of the stored question.
core::ReadStatus getSurveyRecord(Designer& d, int32_t n);

// Writes surveyHeader as record 1 (n = 0) or questionRecord as record n + 1, without packing.
// False when the user gave the write up (nothing was written).
bool putSurveyRecord(Designer& d, int32_t n);

// A skip target in its 3-character field ("5  ", "-1 "); empty when it does not fit.
std::string skipFieldText(int target);

struct PackResult {
    enum Status { Packed, TooLong, TargetTooLarge } status = Packed;
    std::size_t length = 0;        // the characters the block needs
    int slot = -1;                 // TargetTooLarge: the skip target's index (0 = the question)
    std::string message;           // what to tell the user when refused
};
// Rebuilds questionRecord.textBlock from questionText, skipTargets, answerLabels and the label
// slots of types 3, 4 and 8. A block longer than 1980 characters or a skip target that does not
// fit its field is refused: the text block is left unchanged and the result says why.
PackResult packQuestionText(Designer& d);
// The length the packed text block would have, before any padding.
std::size_t packedQuestionLength(const Designer& d);

// The largest answer count the buffers hold for a question type: the scale labels of types 3 and
// 4 and the headings of type 8 take the slots after the answers. getSurveyRecord refuses a record
// with more answers.
int answerCountLimit(int16_t questionType);

// Unpacks a question record into the buffers (no file access). False when its type or answer
// count lies outside the limits of the buffers (the buffers are then left empty).
bool unpackQuestion(Designer& d, const core::QuestionRecord& record);

// Changes fields of the header the way every header update must: lock record 1, read the header
// again, change only the command's fields, write, unlock. surveyHeader is the written header.
bool updateHeaderFields(Designer& d, const std::function<void(core::SurveyHeader&)>& change);

}  // namespace quillmark
