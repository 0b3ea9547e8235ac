#pragma once
// The look of the question text: its size (0 default, 1 small, 2 large, 3 DOS compatibility) and
// its alignment (0 left, 1 right, 2 centred: which of the three question boxes is shown). The
// Edit menu items of the main window call the set procedures, which also store the choice in the
// survey header; opening a survey applies the stored look without writing.
#include <cstdint>

#include "quillmark/editor/question_editor.h"

namespace quillmark {

// Sets the font of the three question boxes. False (nothing changed) when no DOS font exists.
bool applyQuestionTextSize(QuestionEditor& editor, int16_t mode);
// Shows the question box of the alignment with the text of the box shown before.
void applyQuestionTextAlignment(QuestionEditor& editor, int16_t alignment);

// The menu items: apply, then store the setting in the header (under the header lock). A DOS
// choice without any DOS font shows "No DOS equivalent fonts found." and stores nothing.
void setQuestionTextSize(QuestionEditor& editor, int16_t mode);
void setQuestionTextAlignment(QuestionEditor& editor, int16_t alignment);

// Which items are checked when the submenu opens: the stored size and alignment, -1 for a value
// outside the menu.
struct QuestionTextChecks {
    int16_t size = -1;
    int16_t alignment = -1;
};
QuestionTextChecks questionTextChecks(const Designer& d);

}  // namespace quillmark
