#pragma once
// A temporary survey folder, a designer with its question editor on a scripted host, and small
// surveys written byte by byte by the fixture builder.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/designer.h"
#include "quillmark/store/survey_opening.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace editor_test {

using TempDir = survey_testing::TempFolder;

// Host first, then the designer and the editor, so that they go first.
struct EditorFixture : ::testing::Test {
    forms::TestHost host;
    quillmark::Designer designer{host};
    quillmark::QuestionEditor editor{designer};
    TempDir dir;
    std::string path;

    EditorFixture() { designer.setView(editor); }
    ~EditorFixture() override { files::clearInjectedFailures(); }

    quillmark::formQuestionEditor& form() { return editor.formQuestionEditor.get(); }

    void open(const std::string& sdbPath) {
        path = sdbPath;
        form().show();
        designer.sdbPath = sdbPath;
        quillmark::openSurveyForEditing(designer);
        ASSERT_EQ(designer.sdbOpen, -1);
        form().enableSurveyControls();   // as the main window does after every open
    }

    // Insert and Delete, once committed, report the survey's new order.
    void expectReordered() { host.expectMsgBox("Quillmark", path + " Successfully ReOrdered!", forms::MsgResult::OK); }

    void showQuestion(int q) { ASSERT_TRUE(form().scrollBarQuestion.scrollTo(q)); }

    survey_testing::StoredSurvey stored() const { return survey_testing::readSurvey(path); }

    // Three single-choice questions Q1..Q3; answer "Yes" of question q skips to q + 1. Each
    // respondent r holds value 100 r + q and text reference 1000 r + q for question q.
    std::string threeQuestions(int respondents, int16_t skipPatterns = 1, const std::string& folder = {}) {
        survey_testing::SurveyBuilder b;
        b.header().options.skipPatternsEnabled = skipPatterns;
        for (int q = 1; q <= 3; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", q + 1}, {"No", 0}}));
        for (int r = 1; r <= respondents; ++r) {
            survey_testing::FixtureRespondent resp;
            for (int q = 1; q <= 3; ++q) {
                resp.rawValues[q] = 100 * r + q;
                resp.rawTextRefs[q] = 1000 * r + q;
            }
            b.addRespondent(resp);
        }
        return b.write(folder.empty() ? dir.path() : folder, "Poll");
    }
};

inline std::vector<std::string> keywordsOf(const survey_testing::StoredSurvey& s) {
    std::vector<std::string> out;
    for (std::size_t q = 1; q < s.questions.size(); ++q) {
        std::string k = s.questions[q].keyword;
        while (!k.empty() && k.back() == ' ') k.pop_back();
        out.push_back(k);
    }
    return out;
}

// Starts Add, Insert, Duplicate or Delete (`action`) at `question` with the editor's buttons and
// fills in what the action asks for (a keyword, and answers for a new question); the caller
// confirms or cancels it.
inline void editorAction(quillmark::QuestionEditor& e, int16_t action, int question) {
    auto& f = e.formQuestionEditor.get();
    f.scrollBarQuestion.scrollTo(question);
    forms::CommandButton& button = action == quillmark::actionAdd        ? f.buttonAddQuestion
                                   : action == quillmark::actionInsert   ? f.buttonInsertQuestion
                                   : action == quillmark::actionDuplicate ? f.buttonDuplicateQuestion
                                                                          : f.buttonDeleteQuestion;
    button.click();
    if (action != quillmark::actionDelete) f.textBoxKeyword.replaceText("New");
    if (action == quillmark::actionAdd || action == quillmark::actionInsert) f.textBoxAnswers.replaceText("Yes\r\nNo");
}

}  // namespace editor_test
