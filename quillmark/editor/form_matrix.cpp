#include "quillmark/editor/form_matrix.h"

#include <algorithm>

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

formMatrix::formMatrix(forms::Host& host, QuestionEditor& editor) : Form(host, "formMatrix"), editor_(editor) {
    setCaption("Group Questions into Matrix");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    labelGridInfo.setWordWrap(true);
    labelGridInfo.setCaption(
        "Use the list box to select questions that are to be grouped together to form a grid or matrix presentation "
        "of the questions. This feature is only applicable for the HTML Survey option at this time.");
    Label1.setWordWrap(true);
    Label1.setCaption(
        "A new matrix is started by a question of the type \"Informational Text Instructions\", which can also carry "
        "a header text for the matrix and begins a new screen in multi-screen HTML surveys.");
    listBoxGridQuestions.setMultiSelect(forms::MultiSelect::Simple);
    buttonOK.setCaption("&OK");
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it
    buttonClearAll.setCaption("Clear All Groupings");
    buttonRestore.setCaption("Restore Last Saved");
    // The two notes across the top, the question list below them, the commands at its right.
    labelGridInfo.move(120, 120, 6960, 735);
    Label1.move(120, 915, 6960, 735);
    listBoxGridQuestions.move(120, 1770, 4680, 3930);
    buttonOK.move(4980, 1770, 2100, 375);
    buttonOK.setDefault(true);
    buttonCancel.move(4980, 2265, 2100, 375);
    buttonClearAll.move(4980, 4830, 2100, 375);
    buttonRestore.move(4980, 5325, 2100, 375);
    setClientSize(7200, 5820);

    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
    buttonClearAll.onClick = [this] { buttonClearAll_Click(); };
    buttonRestore.onClick = [this] { buttonRestore_Click(); };
}

Designer& formMatrix::d() { return editor_.designer; }

void formMatrix::Form_Load() {
    loadMatrixSelections();
    core::placeOverMainWindow(*this, d().owner);
}

void formMatrix::loadMatrixSelections() { buildList(true); }

void formMatrix::buildList(bool withSelections) {
    listBoxGridQuestions.clear();
    Designer& s = d();
    if (getSurveyRecord(s, 0) != core::ReadStatus::Read) return;
    for (int32_t q = 1; q <= s.surveyHeader.questionCount; ++q) {
        const bool read = getSurveyRecord(s, q) == core::ReadStatus::Read;
        const std::size_t at = static_cast<std::size_t>(q - 1);
        listBoxGridQuestions.addItem(std::to_string(q) + " - " + (at < s.keywordList.size() ? s.keywordList[at] : ""));
        if (withSelections && read && s.questionRecord().matrixFlag != 0)
            listBoxGridQuestions.setSelected(listBoxGridQuestions.listCount() - 1, true);
    }
}

void formMatrix::buttonOK_Click() {
    Designer& s = d();
    if (getSurveyRecord(s, 0) == core::ReadStatus::Read) {
        // Another copy may have added or removed questions since the list was built: only the
        // questions the list shows are written.
        const int32_t count = std::min<int32_t>(s.surveyHeader.questionCount, listBoxGridQuestions.listCount());
        for (int32_t q = 1; q <= count; ++q) {
            if (!lockQuestionRecord(s, q)) continue;
            // A record that could not be read is left as it is.
            if (getSurveyRecord(s, q) == core::ReadStatus::Read) {
                s.questionRecord().matrixFlag = listBoxGridQuestions.selected(q - 1) ? -1 : 0;
                putSurveyRecord(s, q);
            }
            unlockQuestionRecord(s, q);
        }
    }
    unload();
}

void formMatrix::buttonCancel_Click() { unload(); }

void formMatrix::buttonClearAll_Click() { buildList(false); }

void formMatrix::buttonRestore_Click() { loadMatrixSelections(); }

}  // namespace quillmark
