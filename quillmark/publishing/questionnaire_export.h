#pragma once
// The questionnaire text export ("Export &Questions"): the open survey's questions written as a
// text file, one line per question with TAB-separated elements, or one line per element with an
// empty line after each question, optionally with the skip definitions as bracketed notes.
#include <string>

#include "core/survey_session.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

// The menu command: proposes "<survey>.txt", shows formExportQues, writes on OK, and shows the
// dialog again when the file-error dialog asked for another name.
void menuExportQuestions_Click(Publishing& p);

// Writes designer.workPath with the choices of the last dialog. False when nothing was written
// (overwrite declined, the file-error dialog cancelled, a refused name or a failed write).
bool exportQuestionsText(Publishing& p);

// The text of one question as one Print writes it (without the Print's own line end): the
// question line and its elements in the chosen layout. The treated answer texts replace the
// question's answer labels.
std::string questionExportText(Publishing& p, int question, core::CurrentQuestion& q);

}  // namespace quillmark
