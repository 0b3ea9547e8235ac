// The keyword analysis window through the headless host as a user drives it: editing the keyword
// list and its limits, the sorted view, building a list from the comments, saving and loading a
// keyword file, and starting an analysis with what the window hands over.
#include "tabulon/analysis/anal_open.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analysis_test_support.h"
#include "platform/files/files.h"
#include "testing/temp_folder.h"
#include "tabulon/analysis/keyword_chart_windows.h"

namespace {

using analysis_testing::OpenSurvey;
using survey_testing::FixtureAnswerValue;
using survey_testing::FixtureQuestion;
using survey_testing::FixtureRespondent;
using survey_testing::SurveyBuilder;
using tabulon::AnalOpen;
using Words = std::vector<std::string>;

// Each respondent has a comment and an answer to question 2, which is the same text with "open "
// in front; question 3 stays unanswered. A word list built from question 2 therefore begins with
// "open", and one built from the comments lacks that word, so a test can tell which source was
// read.
SurveyBuilder verbatimSurvey() {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    b.addQuestion(FixtureQuestion::openEnded("Wishes", "Wishes?", 100));
    // The texts repeat words in another case ("Price" and "price", "right." and "Right") and end
    // in different punctuation, so the expected word lists also show which spelling is kept and
    // what is stripped.
    for (std::string c : {"Price is right.", "price too HIGH!", "Right place"}) {
        FixtureRespondent r;
        FixtureAnswerValue t;
        t.text = "open " + c;
        r.answers = {{2, t}};
        r.comment = c;
        b.addRespondent(r);
    }
    return b;
}

// Puts survey, state and hooks in place in the constructor, before a test first asks for the form
// through w(). In these tests source 2 works on the comments and source 3 on chosen questions.
struct Window {
    explicit Window(int16_t source, Words lastKeywords = {}) : o(verbatimSurvey()) {
        o.survey.analysisSource = source;
        o.survey.surveyHeader.respondentCount = 3;
        // Seven entries give places 1 to 6, because chosen questions are read back from index 1.
        // This is the limit of six that the selection test runs into.
        o.state.selectedQuestions.assign(7, 0);
        o.setKeywords(std::move(lastKeywords));
        o.state.analysisKind = tabulon::KindFrequency;
        windows.hooks.surveyPath = [this] { return o.dir.file("Poll.sdb"); };
        // The analysis itself is only counted, not run, so the state stays as the window handed it
        // over and can be checked after the click.
        windows.hooks.runAnalysis = [this] { ++runs; };
        windows.hooks.showQuestion = [this](int16_t q) { shownQuestions.push_back(q); };
    }
    AnalOpen& w() { return windows.AnalOpen.get(); }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on. A successful
    // click is no proof that a keyword was added, since clicking with an empty box also returns
    // true and merely brings up a message.
    void add(const std::string& k) {
        w().textBoxAddKeyword.setText(k);
        ASSERT_TRUE(w().buttonAddKeyword.click());
    }
    Words shown(int index) {
        Words out;
        for (int i = 0; i < w().listBoxKeywords(index).listCount(); ++i) out.push_back(w().listBoxKeywords(index).list(i));
        return out;
    }
    void show() {
        w().show();
    }

    // The survey and the four option variables must be declared before the windows object, because
    // members are initialised in declaration order and windows is built from them. They also
    // outlive it, as destruction runs in reverse.
    OpenSurvey o;
    int16_t sortKeywords = 0, origin = 1, printStyle = 0, destination = 5;
    tabulon::KeywordChartWindows windows{o.host, o.state, sortKeywords, origin, printStyle, destination};
    int runs = 0;
    std::vector<int16_t> shownQuestions;
};

TEST(KeywordWindow, EditingTheListWithItsMessages) {
    Window t(2);
    t.show();
    // The message has to be announced before the click that raises it. Here the New Keyword box is
    // still empty, so nothing joins the list.
    t.o.host.expectMsgBox("Adding a Keyword", "Type keyword in the box labeled New Keyword", forms::MsgResult::OK);
    EXPECT_TRUE(t.w().buttonAddKeyword.click());
    t.add(" Price ");
    t.add("good, bad");
    t.add("price");
    EXPECT_EQ(t.w().keywordList(), (Words{" Price ", "good, bad", "price"})) << "kept unchanged, twice allowed";
    EXPECT_EQ(t.w().textBoxAddKeyword.text(), "");
    EXPECT_EQ(t.w().listBoxKeywords(0).listIndex(), 2) << "the last row is highlighted";

    t.o.host.expectMsgBox("Modify a Keyword", "Select a Keyword to Modify", forms::MsgResult::OK);
    // The last add left row 2 highlighted, so the highlight must be removed first or the click
    // would modify "price" instead of asking for a selection.
    t.w().listBoxKeywords(0).setListIndex(-1);
    t.w().buttonModifyKeyword.click();
    t.w().listBoxKeywords(0).chooseItem(1);
    EXPECT_EQ(t.w().textBoxAddKeyword.text(), "good, bad") << "a click copies the keyword into the box";
    // Changing the text leaves row 1 highlighted, and that row is the one Modify overwrites:
    // "good, bad" becomes "fair" in the same place.
    t.w().textBoxAddKeyword.setText("fair");
    t.w().buttonModifyKeyword.click();
    EXPECT_EQ(t.w().keywordList(), (Words{" Price ", "fair", "price"}));

    t.w().listBoxKeywords(0).chooseItem(0);
    t.w().buttonDeleteKeyword.click();
    EXPECT_EQ(t.w().keywordList(), (Words{"fair", "price"}));
    // A deletion leaves no row highlighted, so a second click on Delete asks for a selection
    // instead of removing the next keyword.
    t.o.host.expectMsgBox("Deleting a Keyword", "Select a Keyword to Delete", forms::MsgResult::OK);
    t.w().buttonDeleteKeyword.click();
    t.w().buttonClearKeywords.click();
    EXPECT_TRUE(t.w().keywordList().empty());
    EXPECT_TRUE(t.shown(0).empty());
    EXPECT_TRUE(t.shown(1).empty());
}

TEST(KeywordWindow, AddStopsAt999AndDeleteEnablesIt) {
    Window t(2);
    t.show();
    Words many;
    // The list is filled to 998 in one step, one below the limit, so that the single add through
    // the button is what reaches 999.
    for (int i = 1; i <= 998; ++i) many.push_back("k" + std::to_string(i));
    t.w().setKeywordList(many);
    EXPECT_TRUE(t.w().buttonAddKeyword.enabled());
    t.add("last");
    EXPECT_FALSE(t.w().buttonAddKeyword.enabled()) << "the 999th keyword";
    t.w().buttonClearKeywords.click();
    EXPECT_FALSE(t.w().buttonAddKeyword.enabled()) << "Clear leaves it as it was";
    // The list is empty here, so Delete has nothing to remove and shows its message, yet the click
    // still enables Add again.
    t.o.host.expectMsgBox("Deleting a Keyword", "Select a Keyword to Delete", forms::MsgResult::OK);
    t.w().buttonDeleteKeyword.click();
    EXPECT_TRUE(t.w().buttonAddKeyword.enabled());
}

TEST(KeywordWindow, OpensWithAddDisabledFrom64LastKeywords) {
    // The limit at opening differs from the 999 met while editing: 63 keywords from the last
    // analysis leave Add enabled, 64 disable it, though the 64 are loaded in full.
    for (auto [count, enabled] : std::vector<std::pair<int, bool>>{{63, true}, {64, false}}) {
        Words last;
        for (int i = 0; i < count; ++i) last.push_back("w" + std::to_string(i));
        Window t(2, last);
        EXPECT_EQ(t.w().keywordList().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(t.w().buttonAddKeyword.enabled(), enabled) << count;
    }
}

TEST(KeywordWindow, SortedViewAndTheOrderHandedToTheAnalysis) {
    Window t(2);
    t.show();
    for (const char* k : {"pear", "Apple", "10", "9", "banana"}) t.add(k);
    EXPECT_TRUE(t.w().listBoxKeywords(0).visible());
    EXPECT_FALSE(t.w().listBoxKeywords(1).visible());
    t.w().checkBoxSortKeywords.click();
    EXPECT_EQ(t.sortKeywords, 1);
    EXPECT_TRUE(t.w().listBoxKeywords(1).visible());
    EXPECT_FALSE(t.w().listBoxKeywords(0).visible());
    // Keywords are compared as text and not as numbers: "10" stands before "9" because '1' sorts
    // before '9'. The unsorted list keeps the order of entry beside it.
    EXPECT_EQ(t.shown(1), (Words{"10", "9", "Apple", "banana", "pear"}));
    EXPECT_EQ(t.shown(0), (Words{"pear", "Apple", "10", "9", "banana"}));
    // Deleting the highlighted row of the sorted view deletes that keyword.
    t.w().listBoxKeywords(1).chooseItem(2);
    // Row 2 of the sorted view is "Apple", which is row 1 in the order of entry. Applying the row
    // number directly to the keyword list would delete "10" instead.
    t.w().buttonDeleteKeyword.click();
    EXPECT_EQ(t.w().keywordList(), (Words{"pear", "10", "9", "banana"}));

    t.w().buttonDoAnalysis(0).click();
    EXPECT_EQ(t.runs, 1);
    const auto& a = t.o.state;
    EXPECT_EQ(a.analysisActive, 1);
    EXPECT_EQ(a.analysisOutput, 0);
    EXPECT_EQ(a.keywordCount, 4);
    // Keywords are stored from entry 1, so entry 0 is skipped. They follow the view in use when
    // the analysis starts, here the sorted one, and not the order of entry.
    EXPECT_EQ(Words(a.keywords.begin() + 1, a.keywords.end()), (Words{"10", "9", "banana", "pear"}));
    EXPECT_EQ(a.selectedCount, 1);
    EXPECT_EQ(a.selectedQuestions[1], 1) << "the comments count as one question";
    EXPECT_EQ(a.rowQuestionIndex, 1);
    EXPECT_EQ(a.columnQuestionIndex, 0);
    // The width equals the length of "banana", the longest of the four keywords.
    EXPECT_EQ(a.rowLabelWidths[1], 6);
}

TEST(KeywordWindow, AnalysisRefusalsKeepTheLastKeywords) {
    Window t(3, {"old"});
    t.show();
    t.w().buttonClearKeywords.click();
    struct Case { int output; std::string text; std::string title; };
    // Neither a question nor a keyword is present at this click, and the question message is the
    // one expected, so questions are checked before keywords.
    t.o.host.expectMsgBox("Question Information Message", "No Questions have been selected", forms::MsgResult::OK);
    t.w().buttonDoAnalysis(0).click();
    // The row's leading number is what counts later: "2 - Remarks" ends up as question 2 in
    // selectedQuestions.
    t.w().listBoxQuestionsAvailable.addItem("2 - Remarks");
    t.w().listBoxQuestionsAvailable.setListIndex(0);
    t.w().buttonSelectQuestion.click();
    t.w().listBoxQuestionsAvailable.doubleClickItem(0);
    EXPECT_EQ(t.w().listBoxQuestionsSelected.listCount(), 2) << "the same question may be chosen twice";
    t.o.host.expectMsgBox("Keyword Information Message", "No Keywords have been selected", forms::MsgResult::OK);
    t.w().buttonDoAnalysis(2).click();
    t.add("price");
    t.o.host.expectMsgBox("Keyword Information Message",
                          "Graph requires a minimum of 2 Keywords.\r\nNote: Same Keyword may be used twice.",
                          forms::MsgResult::OK);
    t.w().buttonDoAnalysis(1).click();
    EXPECT_EQ(t.runs, 0);
    // The window's own list now holds "price", while the state still has "old" from before. A
    // refused start must not copy the list into the state.
    EXPECT_EQ(t.o.state.keywordCount, 1);
    EXPECT_EQ(t.o.state.keywords[1], "old");
    // The graph counts entries and not different words, so a second "price" meets the minimum of
    // two.
    t.add("price");
    t.w().buttonDoAnalysis(1).click();
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.o.state.analysisOutput, 1);
    EXPECT_EQ(t.o.state.selectedCount, 2);
    EXPECT_EQ(t.o.state.selectedQuestions[1], 2);
    EXPECT_EQ(t.o.state.selectedQuestions[2], 2);
}

TEST(KeywordWindow, ChosenQuestionsStopAtTheAnalysisPlaces) {
    Window t(3);
    t.show();
    t.w().listBoxQuestionsAvailable.addItem("2 - Remarks");
    t.w().listBoxQuestionsAvailable.setListIndex(0);
    // The highlight stays on the row after each click, so the same question fills places 1 to 6.
    // The seventh click brings the message and leaves the count at six.
    for (int i = 0; i < 6; ++i) t.w().buttonSelectQuestion.click();
    t.o.host.expectMsgBox("Question Information Message", "No more questions can be selected.", forms::MsgResult::OK);
    t.w().buttonSelectQuestion.click();
    EXPECT_EQ(t.w().listBoxQuestionsSelected.listCount(), 6);
}

TEST(KeywordWindow, CommentSourceBuildsWithoutQuestions) {
    Window t(2, {"old"});
    t.show();
    EXPECT_FALSE(t.w().buttonSelectQuestion.enabled());
    EXPECT_FALSE(t.w().buttonShowQuestion.enabled());
    EXPECT_FALSE(t.w().buttonClearQSelected.enabled());
    // The controls are back to normal once the click returns, so their state during the build can
    // only be seen from the host's event turns. Each turn overwrites the flag, which makes the
    // last one decide.
    bool disabledDuringBuild = false;
    t.o.host.onDoEvents = [&](int) {
        disabledDuringBuild = !t.w().buttonBuildKeywords.enabled() && !t.w().frameAnalysisOptions.enabled() &&
                              t.w().guageBuild.visible() && t.w().buttonCancelBuild.visible();
    };
    t.w().buttonBuildKeywords.click();
    EXPECT_TRUE(disabledDuringBuild);
    // The result replaces "old". From "Price is right." come three words; "price too HIGH!" adds
    // too and HIGH, as price is known already in another case; "Right place" adds only place. The
    // first spelling met is kept.
    EXPECT_EQ(t.w().keywordList(), (Words{"Price", "is", "right", "too", "HIGH", "place"}));
    EXPECT_FALSE(t.w().guageBuild.visible());
    EXPECT_TRUE(t.w().buttonBuildKeywords.enabled());
    EXPECT_EQ(t.w().guageBuild.text(), "100%");
}

TEST(KeywordWindow, BuildOnTheFirstChosenQuestionAndCancel) {
    Window t(3);
    t.show();
    t.o.host.expectMsgBox("Question Information Message", "No Questions have been selected", forms::MsgResult::OK);
    t.w().buttonBuildKeywords.click();
    t.w().listBoxQuestionsAvailable.addItem("2 - Remarks");
    t.w().listBoxQuestionsAvailable.addItem("3 - Wishes");
    t.w().listBoxQuestionsAvailable.chooseItem(0);
    t.w().buttonSelectQuestion.click();
    t.w().listBoxQuestionsAvailable.chooseItem(1);
    t.w().buttonSelectQuestion.click();
    t.o.host.allowMsgBox("Multiple Questions Selected", "Keywords are built on only\r\nthe first question selected!",
                         forms::MsgResult::OK);
    t.w().buttonBuildKeywords.click();
    // "open" leads the list, which shows that the answers to question 2 were read and not the
    // comments.
    EXPECT_EQ(t.w().keywordList(), (Words{"open", "Price", "is", "right", "too", "HIGH", "place"}));
    // Cancel Build half-way leaves the list as it was.
    int turns = 0;
    t.o.host.onDoEvents = [&](int) {
        // The click comes from within the second event turn, while the build is still running. The
        // equality test makes sure that it is sent once only.
        if (++turns == 2) t.w().buttonCancelBuild.click();
    };
    t.w().buttonClearKeywords.click();
    t.add("mine");
    t.w().buttonBuildKeywords.click();
    // The words found so far are dropped, so the list may be replaced only when a build has run to
    // its end.
    EXPECT_EQ(t.w().keywordList(), (Words{"mine"}));
    EXPECT_TRUE(t.w().buttonAddKeyword.enabled());
    // Show the highlighted question.
    t.w().buttonShowQuestion.click();
    // Question 3 is the row last highlighted in the list of available questions, whatever has been
    // chosen since.
    EXPECT_EQ(t.shownQuestions, (std::vector<int16_t>{3}));
}

std::string slurp(const std::string& path) {
    // Binary mode keeps the carriage returns, so the comparison covers the line ends as they are
    // stored.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(KeywordWindow, SaveAndGetAKeywordFile) {
    Window t(2);
    // The option must be set before show() first creates the window, so that it opens in the
    // sorted view and saves in that order.
    t.sortKeywords = 1;
    t.show();
    t.o.host.expectMsgBox("Keyword Information Message", "No Keywords present in Keyword Box", forms::MsgResult::OK);
    t.w().buttonSaveKeywords.click();
    t.add("pear");
    t.add("Apple");
    // This click only opens the name step. The file is written by OK, and an empty name keeps the
    // step open.
    t.w().buttonSaveKeywords.click();
    EXPECT_TRUE(t.w().buttonOkSaveFile.visible());
    const std::string path = t.o.dir.file("Poll.Key");
    EXPECT_EQ(t.w().textBoxFileName.text(), path);
    t.w().textBoxFileName.setText("");
    t.o.host.expectMsgBox("Keyword Information Message", "Enter a Keyword File Name.", forms::MsgResult::OK);
    t.w().buttonOkSaveFile.click();
    EXPECT_TRUE(t.w().buttonOkSaveFile.visible());
    t.w().textBoxFileName.setText(path);
    t.w().buttonOkSaveFile.click();
    EXPECT_FALSE(t.w().buttonOkSaveFile.visible());
    EXPECT_EQ(slurp(path), "Orvaliscope Keyword File\r\nApple\r\npear\r\n") << "in the order shown";

    t.w().buttonClearKeywords.click();
    t.windows.hooks.chooseKeywordFile = [&] { return std::optional<std::string>(path); };
    t.w().buttonGetKeywords.click();
    // The file's first line is its heading and must not come back as a keyword.
    EXPECT_EQ(t.w().keywordList(), (Words{"Apple", "pear"}));
}

// Save proposes the survey's name with ".Key" under a name no list shows as a survey ("Sales.2024.Key"
// for "Sales.2024.sdb", not "Sales.Key4.sdb"); where even that is the survey itself (a survey named
// without ".sdb") it proposes none, only the survey's folder. OK on the folder alone writes nothing
// and asks for a name; the step stays open for it.
TEST(KeywordWindow, SaveProposesANameNoListShowsAsASurvey) {
    struct Case {
        const char* survey;
        const char* proposed;   // after the folder and its "/"
    };
    // The first case turns the inner ".sdb" into "_sdb", since the proposed name must not read as
    // a survey's. Other dots in the name stay, as in "v1.2.final.Key".
    const Case cases[] = {{"Poll.sdb.sdb", "Poll_sdb.Key"},
                          {"Sales.2024.sdb", "Sales.2024.Key"},
                          {"Customer.Satisfaction.sdb", "Customer.Satisfaction.Key"},
                          {"v1.2.final.sdb", "v1.2.final.Key"},
                          {"Poll.KEY.sdb", "Poll.KEY.Key"},
                          {"Poll.sdb", "Poll.Key"},
                          {"Poll.Key", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.survey);
        Window t(2);
        // This replaces the path set by the constructor and must happen before the window is first
        // created.
        t.windows.hooks.surveyPath = [&] { return t.o.dir.file(c.survey); };
        t.show();
        t.add("pear");
        t.w().buttonSaveKeywords.click();
        const std::string shown = t.w().textBoxFileName.text();
        EXPECT_EQ(shown, t.o.dir.path() + "/" + c.proposed);
        if (*c.proposed) {
            EXPECT_FALSE(files::isDefinitionName(files::namePart(shown)));
            continue;
        }
        // The folder's names are taken before the click and compared afterwards, so a file written
        // under any name would show up.
        const auto before = survey_testing::namesIn(t.o.dir.path());
        t.o.host.expectMsgBox("Keyword Information Message",
                              shown + " is a folder, not a file. Please type a name for the file. Nothing was written.",
                              forms::MsgResult::OK);
        t.w().buttonOkSaveFile.click();
        // Checking inside the loop ties a missing message to the survey named by the trace, not to
        // a later case.
        t.o.host.verifyExpectations();
        EXPECT_TRUE(t.w().buttonOkSaveFile.visible()) << "the name step stays for a name";
        EXPECT_EQ(survey_testing::namesIn(t.o.dir.path()), before);
    }
}

}  // namespace
