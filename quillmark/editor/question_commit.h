#pragma once
// Writing a confirmed editor action into the survey: the question record in place (Modify, Clear),
// appended (Add, Duplicate), or the survey rebuilt in its new order (Insert, Delete), with the
// stored responses remapped to the new question numbers. Both work files are complete before
// either file is replaced; a failure leaves the survey as it was and tells the user.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "quillmark/editor/question_editor.h"

namespace quillmark {

// Closes the survey definition file and opens it again with `share`. False when that open failed
// (the file is then closed).
bool reopenSurveyFile(Designer& d, files::Share share);

// Releases the record lock of a question under Modify or Clear (nothing when none is held).
void unlockEditedRecord(QuestionEditor& editor);

// The new order of the questions after an action: entry i (1-based) is the old number of the
// question that takes number i, 0 for the new question. Entry 0 is unused.
std::vector<int16_t> questionOrderAfter(int16_t action, int32_t actionQuestion, int32_t questionCount);

// Renames the question pictures of `sdbPath` along a new question order (entry i = the old
// number of new question i); the picture of a question left out is deleted. Answers what could
// not be done, empty when all went well.
std::string movePictures(const std::string& sdbPath, const std::vector<int16_t>& order, int32_t oldCount);

// Applies the pending action with the editor's question record (already stored and packed).
// Closes the survey and opens it again shared, which ends every hold and lock. Answers the
// question to show afterwards.
int32_t commitQuestionAction(QuestionEditor& editor);

}  // namespace quillmark
