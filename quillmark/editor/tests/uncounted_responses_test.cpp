// A response file may hold bytes beyond the respondents its survey counts (a reset whose delete
// of the file was given up, a store cut off): every program treats them as nothing. A change of
// the survey's layout in the design program writes exactly the counted responses in the new
// layout, so that afterwards the design, interviewing and analysis programs all open the survey
// without a word and see the counted respondents.
#include <filesystem>
#include <functional>

#include "core/survey_change.h"
#include "editor_test_support.h"
#include "interview/form_main.h"
#include "interview/interview.h"
#include "quillmark/editor/question_commit.h"
#include "quillmark/store/question_merge.h"
#include "quillmark/store/question_selection.h"
#include "tabulon/form_main.h"
#include "tabulon/session.h"

namespace {

using survey_testing::readFileBytes;

// The survey as a user left it: `counted` respondents in the header, `records` whole records of
// its three questions in the response file, then `cutBytes` of a record cut off.
struct Leftover {
    const char* name;
    int counted;
    int records;
    int cutBytes;
};

// One layout change: `prepare` brings the designer to the point of confirming, `confirm` does it;
// `questions` is the question count afterwards and `from` the old question of new question 1.
struct LayoutChange {
    const char* name;
    std::function<void(quillmark::QuestionEditor&)> prepare;
    std::function<void(quillmark::QuestionEditor&)> confirm;
    int questions;
    int from;
};

using editor_test::editorAction;

// The survey at `path` opened in the design program with its editor shown.
void openInEditor(quillmark::Designer& d, quillmark::QuestionEditor& e, const std::string& path) {
    d.setView(e);
    e.formQuestionEditor->show();
    d.sdbPath = path;
    quillmark::openSurveyForEditing(d);
}

std::vector<LayoutChange> layoutChanges(const std::string& sourcePath) {
    auto confirmEditor = [](quillmark::QuestionEditor& e) { e.formQuestionEditor->buttonActionOK.click(); };
    auto editor = [](int16_t action, int question) {
        return [action, question](quillmark::QuestionEditor& e) { editorAction(e, action, question); };
    };
    return {
        {"reorder",
         [](quillmark::QuestionEditor& e) {
             quillmark::menuReOrderQuestions_Click(e.designer);
             e.designer.keywordSelections = {"3 - Q3", "1 - Q1", "2 - Q2"};
         },
         [](quillmark::QuestionEditor& e) { quillmark::buttonDoListboxYes_Click(e.designer); }, 3, 3},
        {"merge",
         [sourcePath](quillmark::QuestionEditor& e) {
             quillmark::reopenSurveyFile(e.designer, files::Share::Exclusive);
             e.designer.mergeSourcePath = sourcePath;
         },
         [](quillmark::QuestionEditor& e) { quillmark::mergeSurveyFile(e.designer); }, 4, 1},
        {"add", editor(quillmark::actionAdd, 2), confirmEditor, 4, 1},
        {"insert", editor(quillmark::actionInsert, 1), confirmEditor, 4, 0},
        {"duplicate", editor(quillmark::actionDuplicate, 2), confirmEditor, 4, 1},
        {"delete", editor(quillmark::actionDelete, 1), confirmEditor, 2, 2},
    };
}

struct UncountedResponsesTest : ::testing::Test {
    survey_testing::TempFolder dir;
    std::string path, source;

    // Three single-choice questions; respondent r answers question q with 100 r + q.
    void writeSurvey(const Leftover& c) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        survey_testing::SurveyBuilder b;
        for (int q = 1; q <= 3; ++q)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice(
                "Q" + std::to_string(q), "Question " + std::to_string(q), {{"Yes", 0}, {"No", 0}}));
        for (int r = 1; r <= c.records; ++r) {
            survey_testing::FixtureRespondent resp;
            for (int q = 1; q <= 3; ++q) resp.rawValues[q] = 100 * r + q;
            b.addRespondent(resp);
        }
        b.header().respondentCount = c.counted;
        path = b.write(dir.path(), "Poll");
        const std::string rdb = core::siblingPath(path, ".rdb");
        survey_testing::writeFileBytes(rdb, readFileBytes(rdb) + std::string(static_cast<std::size_t>(c.cutBytes), 'x'));
        survey_testing::SurveyBuilder s;
        s.addQuestion(survey_testing::FixtureQuestion::singleChoice("S1", "Source", {{"A", 0}, {"B", 0}}));
        std::filesystem::create_directories(dir.path() + "/source");
        source = s.write(dir.path() + "/source", "Source");
    }

    // The change as a user makes it in the design program. Boxes are answered Yes / OK; the
    // titles of those shown from the confirmation on are answered.
    std::vector<std::string> change(const LayoutChange& l) {
        forms::TestHost h;
        h.setVerifyOnDestruction(false);
        std::vector<std::string> titles;
        bool confirming = false;
        h.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (confirming) titles.push_back(box.title);
            return box.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::Yes : forms::MsgResult::OK;
        });
        quillmark::Designer d{h};
        quillmark::QuestionEditor e{d};
        openInEditor(d, e, path);
        e.formQuestionEditor->enableSurveyControls();
        l.prepare(e);
        confirming = true;
        l.confirm(e);
        if (d.sdbOpen) quillmark::menuCloseSurvey_Click(d);
        return titles;
    }
};

TEST_F(UncountedResponsesTest, ALayoutChangeKeepsOnlyTheCountedResponsesAndEveryProgramOpensTheSurvey) {
    const Leftover leftovers[] = {
        {"none counted, three old records", 0, 3, 0},
        {"none counted, three old records and a cut-off one", 0, 3, 17},
        {"two counted, three records and a cut-off one", 2, 3, 17},
    };
    for (const Leftover& c : leftovers) {
        for (const LayoutChange& l : layoutChanges(dir.path() + "/source/Source.sdb")) {
            SCOPED_TRACE(std::string(c.name) + ", " + l.name);
            writeSurvey(c);
            const std::string rdbPath = core::siblingPath(path, ".rdb");
            const std::string before = readFileBytes(rdbPath);

            for (const std::string& title : change(l))
                EXPECT_EQ(title, "Quillmark") << "the change was not made, or the survey reopened with a warning";
            const auto stored = survey_testing::readSurvey(path);
            ASSERT_EQ(stored.header.questionCount, l.questions);
            EXPECT_EQ(stored.header.respondentCount, c.counted);

            // Exactly the counted records, in the new layout, with their answers moved.
            const std::string rdb = readFileBytes(rdbPath);
            const bool exact = rdb.size() == static_cast<std::size_t>(c.counted) * (26u + 8u * static_cast<unsigned>(l.questions));
            EXPECT_TRUE(exact) << rdb.size() << " bytes";
            for (int r = 1; exact && r <= c.counted; ++r) {
                const auto was = survey_testing::decodeResponse(before, 3, r);
                const auto now = survey_testing::decodeResponse(rdb, l.questions, r);
                EXPECT_EQ(now.stamp, was.stamp) << "respondent " << r;
                EXPECT_EQ(now.values[1], l.from ? 100 * r + l.from : 0) << "respondent " << r;
            }

            // The design program: the survey opens without a warning.
            {
                forms::TestHost h;
                h.setVerifyOnDestruction(true);
                quillmark::Designer d{h};
                quillmark::QuestionEditor e{d};
                openInEditor(d, e, path);
                EXPECT_EQ(d.sdbOpen, -1);
                EXPECT_EQ(d.surveyHeader.respondentCount, c.counted);
                EXPECT_TRUE(h.msgBoxes().empty());
                quillmark::menuCloseSurvey_Click(d);
            }
            // The analysis program: opened from its command line, it counts the respondents.
            {
                forms::TestHost h;
                h.setVerifyOnDestruction(true);
                tabulon::Session s{h};
                s.programFolder = dir.path() + "/program";
                std::filesystem::create_directories(s.programFolder);
                s.commandLine = path;
                tabulon::start(s);
                EXPECT_TRUE(s.sdbOpen());
                EXPECT_TRUE(s.rdbOpen());
                EXPECT_EQ(s.formMain->labelRespondentCount.caption(), std::to_string(c.counted) + " Respondents");
                EXPECT_TRUE(h.msgBoxes().empty());
            }
            // The interviewing program: opened from its command line, it starts the interview.
            {
                forms::TestHost h;
                h.setVerifyOnDestruction(true);
                vantrel::Interview s{h};
                s.programFolder = dir.path() + "/program";
                s.commandLine = path;
                s.formMain->show();
                EXPECT_TRUE(s.sdbOpen);
                EXPECT_EQ(s.header().respondentCount, c.counted);
                EXPECT_TRUE(h.msgBoxes().empty());
            }
            EXPECT_EQ(readFileBytes(rdbPath), rdb);
        }
    }
}

}  // namespace
