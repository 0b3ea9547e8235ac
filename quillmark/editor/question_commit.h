#pragma once
// Writing a confirmed editor action into the survey: the question record in place (Modify, Clear),
// or the survey rebuilt in its new order (Add, Insert, Duplicate, Delete), with the stored
// responses remapped to the new question numbers and the question pictures moved along, all
// committed together (core/survey_change.h); a failure leaves the survey as it was and tells
// the user.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "quillmark/editor/question_editor.h"

namespace quillmark {

// Releases the record lock of a question under Modify or Clear (nothing when none is held).
void unlockEditedRecord(QuestionEditor& editor);

// The new order of the questions after an action: entry i (1-based) is the old number of the
// question that takes number i, 0 for the new question. Entry 0 is unused.
std::vector<int16_t> questionOrderAfter(int16_t action, int32_t actionQuestion, int32_t questionCount);

// Applies the pending action with the editor's question record (already stored and packed).
// Closes the survey and opens it again shared, which ends every hold and lock. Answers the
// question to show afterwards.
int32_t commitQuestionAction(QuestionEditor& editor);

}  // namespace quillmark
