// Analysis > Verbatim > Comments and Open Ended in the analysis program: the keyword window as
// the menu opens it, a keyword chart started from it, and a keyword file chosen in the file-open
// dialog.
#include <gtest/gtest.h>

#include "tabulon/analysis/disp_anal.h"

#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon_test_support.h"

namespace {

using namespace tabulon_testing;

// Each test opens the keyword window through the main menu and then works its controls as a user
// would.
class KeywordCommandsTest : public TabulonTest {
protected:
    // Looks the window up on every call. Comments replaces an open window with a fresh one, so a
    // reference kept from before that command must not be used after it.
    tabulon::AnalOpen& keywords() { return session->keywordChart.AnalOpen.get(); }
};

TEST_F(KeywordCommandsTest, OpenEndedListsTheQuestionsWithOpenTexts) {
    // The small survey brings three questions, so PLAIN becomes question 4 and ORDER question 5.
    SurveyBuilder b = smallSurvey(3);
    b.addQuestion(FixtureQuestion::singleChoice("PLAIN", "No other?", {{"Yes", 0}, {"No", 0}}));
    b.addQuestion(FixtureQuestion::ranking("ORDER", "Rank.", {"A", "B"}));
    startWith(writeSurvey(b));
    ASSERT_TRUE(main().menuAnalysisOpenEnd.choose());
    ASSERT_TRUE(session->keywordChart.AnalOpen.isLoaded());
    tabulon::AnalOpen& w = keywords();
    EXPECT_TRUE(w.visible());
    EXPECT_TRUE(main().visible());
    EXPECT_EQ(w.caption(), "Analysis of Open Ended Responses");
    EXPECT_EQ(session->analysisSource, 3);
    EXPECT_EQ(session->analysisOrigin, 1);
    // Rows count from 0 while the captions carry the question numbers. PLAIN has no Other answer
    // and is left out, ORDER is listed although it is a ranking, so the last row, 2, is question
    // 5.
    ASSERT_EQ(w.listBoxQuestionsAvailable.listCount(), 3);
    EXPECT_EQ(w.listBoxQuestionsAvailable.list(0), "1 - COLOUR");
    EXPECT_EQ(w.listBoxQuestionsAvailable.list(1), "2 - REMARKS");
    EXPECT_EQ(w.listBoxQuestionsAvailable.list(2), "5 - ORDER");
    EXPECT_EQ(w.listBoxQuestionsAvailable.listIndex(), 0);
    EXPECT_TRUE(w.buttonSelectQuestion.enabled());
}

TEST_F(KeywordCommandsTest, AKeywordChartFromTheOpenTexts) {
    startWith(writeSurvey(smallSurvey(3)));
    ASSERT_TRUE(main().menuAnalysisOpenEnd.choose());
    tabulon::AnalOpen& w = keywords();
    // Row 1 is the second one, "2 - REMARKS". Choosing a row only marks it, the button then adds
    // the question to the analysis.
    w.listBoxQuestionsAvailable.chooseItem(1);
    w.buttonSelectQuestion.click();
    // Typed in the order "Remark", "2", but the chart below has them the other way round, because
    // the analysis sorts its keywords.
    for (const char* k : {"Remark", "2"}) {
        w.textBoxAddKeyword.setText(k);
        w.buttonAddKeyword.click();
    }
    ASSERT_TRUE(w.buttonDoAnalysis(1).click());
    ASSERT_TRUE(session->keywordChart.GraphWIN.isLoaded());
    // This reference ends with the window: after buttonClose below the chart is unloaded and g
    // must not be used again.
    tabulon::GraphWIN& g = *session->keywordChart.GraphWIN;
    EXPECT_TRUE(g.visible());
    EXPECT_FALSE(keywords().visible()) << "hidden while its output is shown";
    EXPECT_EQ(g.caption(), "Open Ended Frequency Analysis Graph");
    const chart::ChartModel& m = g.Graph.chart().model();
    EXPECT_EQ(m.title, "Customer Poll - REMARKS");
    EXPECT_EQ(m.label(1), "2") << "sorted for the analysis";
    EXPECT_EQ(m.label(2), "Remark");
    // The second index is the keyword, counted from 1 as in label(). Of the three remarks one
    // contains "2" and all three contain "Remark".
    EXPECT_EQ(m.value(1, 1), 1);
    EXPECT_EQ(m.value(1, 2), 3);
    // Closing the chart shows the output chooser; Finished there brings the keyword window back.
    g.buttonClose.click();
    EXPECT_FALSE(session->keywordChart.GraphWIN.isLoaded());
    ASSERT_TRUE(session->analysisWindows.DispAnal.isLoaded());
    EXPECT_TRUE(session->analysisWindows.DispAnal->visible());
    EXPECT_FALSE(keywords().visible());
    session->analysisWindows.DispAnal->buttonCancel.click();
    EXPECT_TRUE(keywords().visible());
}

TEST_F(KeywordCommandsTest, CommentsStartAFreshWindowWithTheLastKeywords) {
    startWith(writeSurvey(smallSurvey(2)));
    ASSERT_TRUE(main().menuAnalysisOpenEnd.choose());
    keywords().listBoxQuestionsAvailable.chooseItem(0);
    keywords().buttonSelectQuestion.click();
    // The keyword list counts from 1: slot 0 is an empty filler, so three entries go with a
    // keywordCount of 2.
    session->analysis.keywords = {"", "Comment", "Remark"};
    session->analysis.keywordCount = 2;
    ASSERT_TRUE(main().menuAnalysisComments.choose());
    tabulon::AnalOpen& w = keywords();
    EXPECT_EQ(w.caption(), "Analysis of Comment Responses");
    // The question selected in the earlier window is gone. Only the keywords, which live in the
    // session, are carried over.
    EXPECT_EQ(w.listBoxQuestionsSelected.listCount(), 0);
    EXPECT_EQ(w.listBoxQuestionsAvailable.listCount(), 0);
    EXPECT_FALSE(w.buttonSelectQuestion.enabled());
    EXPECT_EQ(w.keywordList(), (std::vector<std::string>{"Comment", "Remark"}));
    // Build replaces the list instead of adding to it: "Remark" occurs in no comment and
    // disappears, and "Comment", found in both comments, is listed once.
    w.buttonBuildKeywords.click();
    EXPECT_EQ(w.keywordList(), (std::vector<std::string>{"Comment", "1", "2"}));
}

// Open Ended reuses a window left open by Comments and sets it up for the open texts: the
// question buttons work, and Build finds the chosen question.
TEST_F(KeywordCommandsTest, OpenEndedAfterCommentsChoosesQuestions) {
    startWith(writeSurvey(smallSurvey(2)));
    ASSERT_TRUE(main().menuAnalysisComments.choose());
    EXPECT_FALSE(keywords().buttonSelectQuestion.enabled());
    ASSERT_TRUE(main().menuAnalysisOpenEnd.choose());
    // Taken after the second menu command, so that the checks see the window as Open Ended has set
    // it up.
    tabulon::AnalOpen& w = keywords();
    EXPECT_EQ(w.caption(), "Analysis of Open Ended Responses");
    EXPECT_EQ(session->analysisSource, 3);
    for (const forms::CommandButton* b : {&w.buttonSelectQuestion, &w.buttonShowQuestion, &w.buttonClearQSelected})
        EXPECT_TRUE(b->enabled()) << b->name();
    w.listBoxQuestionsAvailable.chooseItem(1);
    ASSERT_TRUE(w.buttonSelectQuestion.click());
    ASSERT_EQ(w.listBoxQuestionsSelected.listCount(), 1);
    w.buttonBuildKeywords.click();
    // "Remark" in place of "Comment" shows that the words come from the chosen question's texts
    // and no longer from the comments.
    EXPECT_EQ(w.keywordList(), (std::vector<std::string>{"Remark", "1", "2"}));
    // Comments again: a fresh window without the question choice.
    ASSERT_TRUE(main().menuAnalysisComments.choose());
    EXPECT_FALSE(keywords().buttonSelectQuestion.enabled());
    EXPECT_EQ(keywords().listBoxQuestionsSelected.listCount(), 0);
}

TEST_F(KeywordCommandsTest, GetKeywordsThroughTheFileOpenDialog) {
    startWith(writeSurvey(smallSurvey(1)));
    const std::string keyFile = folder.file("Words.Key");
    {
        // Binary mode keeps the CR LF line ends as written. The block closes the stream, so the
        // whole file is on disk before the dialog opens it. The first line is a heading and must
        // not turn up among the keywords.
        std::ofstream out(keyFile, std::ios::binary);
        out << "Orvaliscope Keyword File\r\nalpha\r\nbeta\r\n";
    }
    ASSERT_TRUE(main().menuAnalysisComments.choose());
    session->openFile.chosenFolder = folder.path() + "/";
    host.onModal<core::formOpenfile>([](core::formOpenfile& f) {
        EXPECT_EQ(f.caption(), "Select a Keyword File");
        EXPECT_EQ(f.TextBox.text(), "*.Key");
        f.TextBox.replaceText("Words.Key");
        f.DlgButton(0).click();
    });
    keywords().buttonGetKeywords.click();
    EXPECT_EQ(keywords().keywordList(), (std::vector<std::string>{"alpha", "beta"}));
    // The flag for a chosen file is 0 once the command has finished, so a later command does not
    // find this choice still set.
    EXPECT_EQ(session->openFile.fileChosen, 0);
}

}  // namespace
