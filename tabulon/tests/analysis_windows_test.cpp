// The analysis windows as a user meets them: an Analysis menu command, the set-up window, the
// report preview with its counts and percents, the output chooser showing the same counts again,
// and the guards and messages on the way.
#include <algorithm>

#include "core/dialogs/status.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/report_preview.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;
using survey_testing::FixtureAnswerValue;
using Lines = std::vector<std::string>;

// Expected report lines are compared whole, so the gaps between columns count to the character.
// Building them with a number, as in blanks(17), keeps a width readable where a run of typed
// spaces could not be checked by eye.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Questions: 1 single "Gender" (Male, Female), 2 single "Agree" (Yes, No), 3 ranking "Order"
// (Tea, Coffee, Juice), 4 numeric fields "Split" (Work, Play; 0 to 19), 5 rating "Service"
// (3 points, Poor .. Good), 6 open-ended "Remarks".
// Respondents: 1 Male, Yes, Tea 1 Coffee 2, Work 5 Play 15, 3
//              2 Female, Yes, Coffee 1 Tea 2 Juice 3, Work 12, 1
//              3 Male, No
//              4 nothing
SurveyBuilder analysisSurvey() {
    // Questions are numbered from 1 in the order they are added, and the tests rely on those
    // numbers: "5-3" in an expected line is the third answer of Service, the fifth question added.
    // Inserting or moving a question here shifts the picks, the list entries and the expected
    // lines throughout the tests.
    SurveyBuilder b;
    b.header().title = "Analysis survey";
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::singleChoice("Agree", "Agree?", {{"Yes"}, {"No"}}));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank.", {"Tea", "Coffee", "Juice"}));
    // The bounds 0 to 19, both included, make 20 possible values. The interval tests build on
    // that: 20 is the group count proposed, 2 groups are 10 values wide and 4 groups are 5 wide.
    FixtureQuestion split = FixtureQuestion::multiField("Split", "Split.", {"Work", "Play"}, 6);
    split.minValue = 0;
    split.maxValue = 19;
    b.addQuestion(split);
    b.addQuestion(FixtureQuestion::rating("Service", "Rate.", {{"1"}, {"2"}, {"3"}}, "Poor", "Good", "Fair"));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));

    // Each helper fills only the one member that its kind of question reads and leaves the rest of
    // the answer value at its defaults.
    const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
    const auto ranks = [](std::vector<int> r) { FixtureAnswerValue v; v.ranks = std::move(r); return v; };
    const auto fields = [](std::vector<std::string> f) { FixtureAnswerValue v; v.fields = std::move(f); return v; };
    FixtureRespondent r1;
    // Answers are keyed by question number. In ranks the position is the item and the value its
    // rank, so {1, 2, 0} puts Tea first and Coffee second and leaves Juice unranked. That gap
    // gives Juice a single rank in the whole survey, against two for Tea.
    r1.answers = {{1, choice(1)}, {2, choice(1)}, {3, ranks({1, 2, 0})}, {4, fields({"5", "15"})}, {5, choice(3)}};
    b.addRespondent(r1);
    FixtureRespondent r2;
    // The second field, Play, stays blank. Work therefore has two values (5 and 12) and Play only
    // one (15), which lets the multi-field report show a different base for each field.
    r2.answers = {{1, choice(2)}, {2, choice(1)}, {3, ranks({2, 1, 3})}, {4, fields({"12", ""})}, {5, choice(1)}};
    b.addRespondent(r2);
    FixtureRespondent r3;
    // This respondent stops after question 2. Questions 1 and 2 together are thus answered by
    // three respondents, but 1, 2 and 5 together by two, so the banner and the cross table have
    // different totals.
    r3.answers = {{1, choice(1)}, {2, choice(2)}};
    b.addRespondent(r3);
    // A respondent without answers still counts as eligible. This keeps the two percent bases
    // apart: two Male answers are 66.67% of the 3 who answered and 50.00% of the 4 eligible.
    b.addRespondent(FixtureRespondent{});
    return b;
}

// Fixture for driving the analysis windows through their controls. open() writes a survey and
// starts the program on it, the short accessors fetch windows from the current session, and the
// preview helpers read the report back line by line. The passes counter tells a test whether an
// output was counted anew or drawn from counts already held.
class AnalysisWindowsTest : public TabulonTest {
protected:
    // Writes the survey, starts the program on it and then installs the menu hook, so menu changes
    // made during the start are not counted as passes. The returned main window belongs to the
    // session; the reference must not be used after session.reset().
    tabulon::formMain& open(const SurveyBuilder& b = analysisSurvey()) {
        path = writeSurvey(b);
        passes = 0;
        tabulon::formMain& m = startWith(path);
        // Each counting pass takes the menus away once.
        session->progress.setMainMenus = [this](int16_t show) {
            // A call with 0 marks the start of a pass; the later call that gives the menus back is
            // not counted, so one analysis adds exactly 1.
            if (show == 0) ++passes;
            // The click on Cancel is posted and not made here, so it runs from the event loop
            // while the pass is under way and not inside this callback.
            if (show == 0 && cancelThePass) host.post([this] { session->Status->buttonCancelPrint.click(); });
            // The hook takes the place of the session's own callback, so it has to hand the call
            // on, or the main window's menus would no longer follow the progress of the count. The
            // check covers a main window that is not loaded.
            if (auto* f = session->formMain.ifLoaded()) f->setMainMenus(show);
        };
        return m;
    }
    tabulon::AnalysisWindows& w() { return session->analysisWindows; }
    // Dereferences the result of ifLoaded(), so the set-up window has to be loaded when this is
    // called; the tests choose an analysis command first. A hidden window will do, as it stays
    // loaded while its output is open.
    tabulon::Analysis& analysis() { return *w().Analysis.ifLoaded(); }
    void pick(int q) { pickQuestion(analysis(), q); }
    Lines previewLines() { return tabulon::reportLines(w().DispFreq->textBoxReportAnalysis.text()); }
    // Looks for a complete line, not a part of one: leading blanks, column gaps and trailing text
    // must all match.
    bool hasLine(const std::string& line) {
        const Lines lines = previewLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Joins the report's lines into one text for failure messages, so that a missing line can be
    // compared with what the preview really showed.
    std::string previewText() {
        std::string all;
        for (const std::string& l : previewLines()) all += l + "\n";
        return all;
    }

    std::string path;
    int passes = 0;
    bool cancelThePass = false;
};

// ---- the road from the menu to the preview, for each kind ------------------------------------

TEST_F(AnalysisWindowsTest, EachKindFromItsMenuCommandToThePreviewCounts) {
    struct Case {
        const char* name;
        // The command is held as a pointer to member because each case starts a new session with
        // its own main window; a pointer to one window's menu would not outlive the first case.
        forms::Menu tabulon::formMain::*menu;
        std::vector<int> picks;
        std::string intervals;          // multi-field: typed into the first interval box
        std::string caption;
        Lines expectedLines;
    };
    // The figures follow from the four respondents. Banner: of the 2 Male respondents one said Yes
    // and one No, 50.00% each, while the only Female said Yes, 100.00%. Cross table: the one
    // respondent who is Male, said Yes and rated 3 fills the cell with 1 of 1. Ranking: Juice was
    // ranked once, in third place, so that is 100.00% and not 50.00% of the two who answered.
    // Multi-field: Work has 5 and 12, one in each interval; Play has only 15.
    const std::vector<Case> cases = {
        {"frequency", &tabulon::formMain::menuAnalysisFrequency, {}, "", "Frequency Analysis Results",
         {"4 Eligible Respondents", "3 Respondents Answered Question # 1", "    1-1     2  66.67% Male",
          "    1-2     1  33.33% Female", "    2-1     2  66.67% Yes", "    5-1     1  50.00% 1 Poor",
          "    5-3     1  50.00% 3 Good"}},
        {"banner", &tabulon::formMain::menuAnalysisBanner, {1, 2}, "", "Banner Analysis Results",
         {"3 Matches of Q# 1 crossed by Q# 2", blanks(17) + "2  66.67%" + blanks(8) + "1  33.33%",
          "    2-1 Yes" + blanks(6) + "1  50.00%" + blanks(8) + "1 100.00%",
          "    2-2 No" + blanks(7) + "1  50.00%" + blanks(8) + "0   0.00%"}},
        {"cross table", &tabulon::formMain::menuAnalysisCrossTabs, {1, 2, 5}, "", "Cross Table Analysis Results",
         {"2 Respondents Answered Question # 1 and 2 and 5", "        5-3     1 100.00%  3 Good",
          "        5-2     0   0.00%  2"}},
        {"ranking", &tabulon::formMain::menuAnalysisRanking, {3}, "", "Ranking Analysis Results",
         {"2 Respondents Answered Question # 3", "    3-1 Tea        1  50.00%     1  50.00%     0   0.00%",
          "    3-3 Juice      0   0.00%     0   0.00%     1 100.00%"}},
        {"multi-field", &tabulon::formMain::menuAnalysisQuantity, {4}, "2", "Multi-Field Analysis Results",
         {"2 Respondents Answered Question # 4", "Grouping Interval",
          " 0 to 9" + blanks(18) + "      1  50.00%  " + "      0   0.00%",
          " 10 to 19" + blanks(16) + "      1  50.00%  " + "      1 100.00%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabulon::formMain& m = open();
        ASSERT_TRUE((m.*c.menu).choose());
        ASSERT_TRUE(w().Analysis.isLoaded());
        EXPECT_TRUE(analysis().visible());
        EXPECT_FALSE(m.visible());   // the set-up window stands in for the main window
        for (int q : c.picks) pick(q);
        // Only the multi-field case types a group count. Two groups over the 20 values give
        // intervals of 10, which is where the expected rows "0 to 9" and "10 to 19" come from.
        if (!c.intervals.empty()) {
            EXPECT_EQ(analysis().textBoxQQInterval(1).text(), "20");   // proposed: 0 to 19 is 20 values
            ASSERT_TRUE(analysis().textBoxQQInterval(1).replaceText(c.intervals));
        }
        ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());

        ASSERT_TRUE(w().DispFreq.isLoaded());
        EXPECT_TRUE(w().DispFreq->visible());
        EXPECT_EQ(w().DispFreq->caption(), c.caption);
        EXPECT_FALSE(analysis().visible());   // hidden while its output is open
        EXPECT_FALSE(w().DispFreq->buttonMoreData.visible());
        // On failure both the line looked for and the whole preview are printed, since a mismatch
        // is often a matter of column widths.
        for (const std::string& line : c.expectedLines) EXPECT_TRUE(hasLine(line)) << line << "\n" << previewText();
        EXPECT_EQ(passes, 1);
        EXPECT_FALSE(session->Status.isLoaded());
        // Ends this case's session so that the next open() starts from a fresh one, with no
        // window, pick or count carried over.
        session.reset();
    }
}

// Follows one analysis through its windows: set-up, preview, output chooser, preview again,
// chooser, and back to set-up and the main window. The counts are kept between the two previews
// and only the divisor changes, which the pass counter confirms by staying at 1.
TEST_F(AnalysisWindowsTest, TheOutputChooserShowsTheSameCountsOnTheOtherBaseWithoutCountingAgain) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    EXPECT_TRUE(analysis().radioButtonPercent(1).value());   // answered respondents at program start
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    EXPECT_TRUE(hasLine("    1-1     2  66.67% Male"));

    // Dismissing the preview does not end the analysis: it leads to the output chooser, and the
    // set-up window stays hidden until the chooser is left.
    ASSERT_TRUE(w().DispFreq->buttonDismiss.click());
    EXPECT_FALSE(w().DispFreq.isLoaded());
    ASSERT_TRUE(w().DispAnal.isLoaded());
    tabulon::DispAnal& chooser = *w().DispAnal;
    EXPECT_TRUE(chooser.visible());
    EXPECT_EQ(chooser.caption(), "For This Analysis");
    EXPECT_FALSE(analysis().visible());
    EXPECT_TRUE(chooser.radioButtonPercent(1).value());

    // The other base: the same counts as shares of the eligible respondents.
    ASSERT_TRUE(chooser.radioButtonPercent(0).click());
    // The flag is a 16-bit number in which -1 means yes, so a comparison with 1 would fail here.
    EXPECT_EQ(session->analysis.percentOfEligible, -1);
    ASSERT_TRUE(chooser.buttonDoAnalysis(0).click());
    EXPECT_FALSE(w().DispAnal.isLoaded());
    ASSERT_TRUE(w().DispFreq.isLoaded());
    EXPECT_TRUE(hasLine("    1-1     2  50.00% Male")) << previewText();
    EXPECT_TRUE(hasLine("    1-2     1  25.00% Female")) << previewText();
    EXPECT_EQ(passes, 1);   // no second pass

    // Finished ends the analysis: empty tables, the set-up window back with its choices.
    ASSERT_TRUE(w().DispFreq->closeBox());
    ASSERT_TRUE(w().DispAnal.isLoaded());
    ASSERT_TRUE(w().DispAnal->buttonCancel.click());
    EXPECT_FALSE(w().DispAnal.isLoaded());
    // Cancel in the chooser is what releases the analysis: the active flag is cleared and both
    // dimensions of the count table shrink to an upper bound of 0. A further output then needs a
    // new pass.
    EXPECT_EQ(session->analysis.analysisActive, 0);
    EXPECT_EQ(session->analysis.crossCounts.upperBound(1), 0);
    EXPECT_EQ(session->analysis.crossCounts.upperBound(2), 0);
    EXPECT_TRUE(analysis().visible());
    // Button 3 is Frequency, the kind this analysis was started with, so the choice has survived
    // the round trip.
    EXPECT_TRUE(analysis().radioButtonAnalysis(3).value());
    EXPECT_FALSE(m.visible());

    // Close gives the main window back.
    ASSERT_TRUE(analysis().buttonClose.click());
    EXPECT_FALSE(w().Analysis.isLoaded());
    EXPECT_TRUE(m.visible());
}

// The kind that runs depends on how many questions were picked, not only on the menu command: one
// pick becomes a frequency, two a banner, and three stay a cross table.
TEST_F(AnalysisWindowsTest, StartRewritesTheKindByTheNumberOfQuestionsPicked) {
    struct Case {
        forms::Menu tabulon::formMain::*menu;
        std::vector<int> picks;
        int16_t kind;
        std::string caption;
        int16_t secondary, tertiary;
    };
    // The last two numbers are positions in the selection, not question numbers. For picks {1, 2,
    // 5} the third question is question 5, yet the expected index is 3; 0 means that the place is
    // unused.
    const std::vector<Case> cases = {
        {&tabulon::formMain::menuAnalysisBanner, {2}, tabulon::KindFrequency, "Frequency Analysis Results", 0, 0},
        {&tabulon::formMain::menuAnalysisCrossTabs, {1}, tabulon::KindFrequency, "Frequency Analysis Results", 0, 0},
        {&tabulon::formMain::menuAnalysisCrossTabs, {1, 2}, tabulon::KindBanner, "Banner Analysis Results", 2, 0},
        {&tabulon::formMain::menuAnalysisCrossTabs, {1, 2, 5}, tabulon::KindCrossTable, "Cross Table Analysis Results",
         2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + " from " + std::to_string(c.picks.size()) + " picks");
        tabulon::formMain& m = open();
        ASSERT_TRUE((m.*c.menu).choose());
        for (int q : c.picks) pick(q);
        ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
        EXPECT_EQ(session->analysis.analysisKind, c.kind);
        EXPECT_EQ(session->analysis.columnQuestionIndex, c.secondary);
        EXPECT_EQ(session->analysis.layerQuestionIndex, c.tertiary);
        EXPECT_EQ(w().DispFreq->caption(), c.caption);
        session.reset();
    }
}

TEST_F(AnalysisWindowsTest, PickingLimitsAndTheResetOfTheSelection) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisCrossTabs.choose());
    tabulon::Analysis& a = analysis();
    // A cross table takes three questions; the same one may come twice; a fourth is ignored.
    for (int q : {1, 1, 2, 5}) pick(q);
    // The picks 1, 1, 2, 5 fill three places with 1, 1 and 2. The repeated question takes a place
    // of its own, which leaves none for question 5.
    EXPECT_EQ(a.labelSelected(1).caption(), "1");
    EXPECT_EQ(a.labelSelected(2).caption(), "1");
    EXPECT_EQ(a.labelSelected(3).caption(), "2");
    EXPECT_EQ(session->pickedQuestionCount, 3);
    EXPECT_FALSE(a.labelSelected(4).visible());
    // The selection is indexed from 1, so index 3 is the third pick and holds question number 2.
    EXPECT_EQ(session->analysis.selectedQuestions[3], 2);

    // Clearing has to empty the labels, the stored numbers and the pick counter together. The
    // start that follows depends on it: with a leftover pick it would count instead of showing the
    // message.
    ASSERT_TRUE(a.buttonClearQSelected.click());
    EXPECT_EQ(a.labelSelected(1).caption(), "");
    EXPECT_EQ(session->analysis.selectedQuestions[1], 0);
    EXPECT_EQ(session->pickedQuestionCount, 0);

    // Nothing picked: the start says so and counts nothing.
    host.expectMsgBox("Selection Information",
                      "No valid question numbers have been selected.\r\nPlease try again or select Cancel to Quit.",
                      MsgResult::OK);
    ASSERT_TRUE(a.buttonDoAnalysis(0).click());
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(w().DispFreq.isLoaded());

    // Frequency lists every eligible question and offers no picking.
    ASSERT_TRUE(a.radioButtonAnalysis(3).click());
    EXPECT_FALSE(a.buttonSelectQuestion.enabled());
    EXPECT_TRUE(a.frameHierarchyFQ.visible());
    // Ranking, multi-field and open-ended questions (3, 4 and 6) are left out of the list. The
    // selection is filled without any picking, and its third place holds question 5.
    EXPECT_EQ(a.listBoxQuestionsSelected.items(), (Lines{"1 - Gender", "2 - Agree", "5 - Service"}));
    EXPECT_EQ(session->analysis.selectedCount, 3);
    EXPECT_EQ(session->analysis.selectedQuestions[3], 5);
}

TEST_F(AnalysisWindowsTest, MultiFieldIntervalCounts) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisQuantity.choose());
    tabulon::Analysis& a = analysis();
    EXPECT_EQ(a.listBoxQuestionsSelected.items(), (Lines{"4 - Split (Min = 0 to Max = 19)"}));
    EXPECT_EQ(a.frameHierarchyBC.caption(), "Question  Grouping");
    pick(4);
    EXPECT_EQ(a.textBoxQQInterval(1).text(), "20");
    // The message appears while the text is being replaced, so it has to be expected before the
    // typing. The box then holds the limit, 101, in place of 150.
    host.expectMsgBox("Invalid Grouping Value", "Maximum groups must be 101 or less.", MsgResult::OK);
    ASSERT_TRUE(a.textBoxQQInterval(1).replaceText("150"));
    EXPECT_EQ(a.textBoxQQInterval(1).text(), "101");

    // A count below 2, none, letters or a half give what the start makes of them.
    struct Case {
        std::string typed;
        int16_t groups;
        float width;
    };
    // The width is the 20 possible values divided by the groups: 20 / 2 = 10 and 20 / 4 = 5. Input
    // that gives no usable count falls back to 2 groups, and 2.5 gives 2 as well. The repeated 4
    // checks that a second start with the same entry gives the same result.
    for (const Case& c : {Case{"1", 2, 10.0f}, Case{"", 2, 10.0f}, Case{"abc", 2, 10.0f}, Case{"2.5", 2, 10.0f},
                          Case{"4", 4, 5.0f}, Case{"4", 4, 5.0f}}) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        if (c.typed.empty())
            a.textBoxQQInterval(1).setText("");
        else
            ASSERT_TRUE(a.textBoxQQInterval(1).replaceText(c.typed));
        ASSERT_TRUE(a.buttonDoAnalysis(0).click());
        EXPECT_EQ(session->analysis.intervalCounts[1], c.groups);
        EXPECT_FLOAT_EQ(session->analysis.intervalWidths[1], c.width);
        // Both windows must be left before the next round: Dismiss leads from the preview to the
        // chooser, and Cancel there brings back the set-up window whose box the next case types
        // into.
        ASSERT_TRUE(w().DispFreq->buttonDismiss.click());
        ASSERT_TRUE(w().DispAnal->buttonCancel.click());
    }
}

TEST_F(AnalysisWindowsTest, MenuAndListGuards) {
    // No respondents: every analysis command says so and opens nothing.
    SurveyBuilder empty = analysisSurvey();
    // Takes over the questions but no respondents. Every kind of question is present, so the
    // refusal can only come from the missing answers.
    SurveyBuilder noRespondents;
    for (const FixtureQuestion& q : empty.questions()) noRespondents.addQuestion(q);
    tabulon::formMain& m = open(noRespondents);
    for (forms::Menu* item : {&m.menuAnalysisFrequency, &m.menuAnalysisBanner, &m.menuAnalysisCrossTabs,
                              &m.menuAnalysisRanking, &m.menuAnalysisQuantity}) {
        host.expectMsgBox("Response Information Message", "There are no Responses to display. ", MsgResult::OK);
        ASSERT_TRUE(item->choose());
        EXPECT_FALSE(w().Analysis.isLoaded());
    }
    session.reset();

    // A survey of open-ended questions only: each kind has its own message and an empty list.
    SurveyBuilder open1;
    // Neither question suits any of the analysis kinds: one is open-ended and the other is a
    // multi-field question that takes letters, which cannot be grouped into number intervals.
    open1.addQuestion(FixtureQuestion::openEnded("Why", "Why?", 50));
    open1.addQuestion(FixtureQuestion::multiField("Name", "Name.", {"First"}, 10, 1));   // letters
    // One stored answer is enough to get past the check for missing respondents, so the messages
    // that follow concern the kind of question.
    FixtureRespondent r;
    r.answers[1].text = "Because";
    open1.addRespondent(r);
    tabulon::formMain& m2 = open(open1);
    // Unlike the survey without respondents, this one does open the set-up window after the
    // message, with an empty list; the loop below goes on to click the kinds in that same window.
    host.expectMsgBox("Response Information Message", "This survey contains no Frequency style questions!",
                      MsgResult::OK);
    ASSERT_TRUE(m2.menuAnalysisFrequency.choose());
    EXPECT_EQ(analysis().listBoxQuestionsSelected.listCount(), 0);
    struct Case {
        int kind;
        const char* message;
    };
    // The numbers are the indexes of the kind buttons. Frequency, button 3, is missing here
    // because the menu command above has already covered it.
    for (const Case& c : {Case{1, "This survey contains no Banner style questions!"},
                          Case{2, "This survey contains no Crosstab style questions!"},
                          Case{5, "This survey contains no Ranking style questions!"},
                          Case{6, "This survey contains no Multi-Field style questions!"}}) {
        host.expectMsgBox("Response Information Message", c.message, MsgResult::OK);
        ASSERT_TRUE(analysis().radioButtonAnalysis(c.kind).click());
        EXPECT_EQ(analysis().listBoxQuestionsSelected.listCount(), 0);
    }
}

TEST_F(AnalysisWindowsTest, StoredAnswersOutsideTheirQuestionAreLeftOutAndReported) {
    SurveyBuilder b = analysisSurvey();
    FixtureRespondent damaged;
    // The value is written raw, past the usual answer members, to store a choice that the question
    // does not have. The respondent raises the eligible count from 4 to 5, but the answered count
    // stays at 3, and so Male stays at 2 of 3, 66.67%.
    damaged.rawValues[1] = 7;   // Gender has two answers
    b.addRespondent(damaged);
    tabulon::formMain& m = open(b);
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    host.expectMsgBox("Analysis Information",
                      "Stored answers that lie outside their question's answers were counted as unanswered: 1",
                      MsgResult::OK);
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    EXPECT_TRUE(hasLine("5 Eligible Respondents"));
    EXPECT_TRUE(hasLine("3 Respondents Answered Question # 1"));
    EXPECT_TRUE(hasLine("    1-1     2  66.67% Male"));
}

TEST_F(AnalysisWindowsTest, ShowQuestionHandsTheChosenQuestionOver) {
    tabulon::formMain& m = open();
    std::vector<int16_t> shown;
    // Replaces the session's callback with a recorder. It must receive the question's own number,
    // 5, and not the list index 2 that was chosen.
    session->showQuestion = [&](int16_t q) { shown.push_back(q); };
    ASSERT_TRUE(m.menuAnalysisBanner.choose());
    ASSERT_TRUE(analysis().listBoxQuestionsSelected.chooseItem(2));
    ASSERT_TRUE(analysis().buttonShowQuestion.click());
    EXPECT_EQ(shown, (std::vector<int16_t>{5}));
}

// ---- the preview window ---------------------------------------------------------------------

TEST_F(AnalysisWindowsTest, PreviewCopyMenuAndSizeLimits) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    tabulon::DispFreq& p = *w().DispFreq;

    // Opening the Edit menu is what refreshes the state of Copy, so the menu is chosen once
    // without a selection and again after one is made.
    ASSERT_TRUE(p.menuEdit.choose());
    EXPECT_FALSE(p.menuCopyText.enabled());
    p.textBoxReportAnalysis.setSelStart(0);
    // 22 is the length of "4 Eligible Respondents", the first line of the report, so the copy must
    // contain that line without its line break.
    p.textBoxReportAnalysis.setSelLength(22);
    ASSERT_TRUE(p.menuEdit.choose());
    EXPECT_TRUE(p.menuCopyText.enabled());
    ASSERT_TRUE(p.menuCopyText.click());
    EXPECT_EQ(host.clipboard(), "4 Eligible Respondents");
    ASSERT_TRUE(p.menuCopyAll.choose());
    EXPECT_EQ(host.clipboard(), p.textBoxReportAnalysis.text());

    // Select All and Copy of an empty report still empties the clipboard.
    p.textBoxReportAnalysis.setText("");
    // The clipboard still holds the report from the copy before. Counting the clears shows that it
    // was emptied on purpose, even though there was no text to put in its place.
    const int clears = host.clipboardClears();
    ASSERT_TRUE(p.menuCopyAll.choose());
    EXPECT_EQ(host.clipboardClears(), clears + 1);
    EXPECT_EQ(host.clipboard(), "");

    // The window snaps back to its smallest size; the box fills the inner area below the buttons.
    ASSERT_TRUE(p.userResize(2000, 1500));
    EXPECT_EQ(p.width(), 4500);
    EXPECT_EQ(p.height(), 3675);
    EXPECT_EQ(p.textBoxReportAnalysis.width(), p.scaleWidth());
    EXPECT_EQ(p.textBoxReportAnalysis.height(), p.scaleHeight() - 900);
    EXPECT_EQ(p.buttonDismiss.left(), tabulon::previewButtonLeft(p.scaleWidth(), p.buttonDismiss.width()));
    EXPECT_EQ(p.buttonMoreData.left(), p.buttonDismiss.left());
    EXPECT_LE(p.buttonDismiss.left() + p.buttonDismiss.width(), p.scaleWidth());   // still within reach
    ASSERT_TRUE(p.userResize(9000, 6000));
    EXPECT_EQ(p.textBoxReportAnalysis.height(), p.scaleHeight() - 900);
    // Rounding the half up would give 5213 and move the button to 8243, so this value pins the
    // rounding to the even number.
    EXPECT_EQ(tabulon::previewButtonLeft(11880, 1215), 8242);   // 5940 - 727.5 rounds to the even 5212
}

TEST_F(AnalysisWindowsTest, AnOverLongReportShowsMoreUntilItsLastPart) {
    // 40 questions of 60 long answers: about three fillings of the preview.
    SurveyBuilder b;
    // 40 questions of 60 answers make 2400 answer lines, each with a text of 28 or 29 characters,
    // so the texts alone come to about 69,000 characters.
    for (int q = 1; q <= 40; ++q) {
        std::vector<survey_testing::FixtureAnswer> answers;
        for (int a = 1; a <= 60; ++a) answers.push_back({"Answer text number " + std::to_string(a) + std::string(8, 'x')});
        b.addQuestion(FixtureQuestion::singleChoice("Q" + std::to_string(q), "Question?", answers));
    }
    FixtureRespondent r;
    r.answers[1].choice = 1;
    b.addRespondent(r);
    tabulon::formMain& m = open(b);
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    host.allowMsgBox("Preview Information",
                     "Analysis report too large for preview screen.\r\nClick on More... to review next part of report.",
                     MsgResult::OK);
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    tabulon::DispFreq& p = *w().DispFreq;
    std::vector<std::string> parts{p.textBoxReportAnalysis.text()};
    // The limit of 10 parts ends the loop even if the More button never goes away; the check that
    // it is hidden then fails and the test does not hang.
    while (p.buttonMoreData.visible() && parts.size() < 10) {
        ASSERT_TRUE(p.buttonMoreData.click());
        parts.push_back(p.textBoxReportAnalysis.text());
    }
    ASSERT_GE(parts.size(), 3u);
    EXPECT_FALSE(p.buttonMoreData.visible());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_NE(parts[i], parts[i - 1]);   // each part replaces the one before it
        // A find from the back limited to position 0 is a test for "starts with": every part
        // repeats the heading of the report.
        EXPECT_EQ(parts[i].rfind("1 Eligible Respondents", 0), 0u);
    }
    // The last answer of the last question has to be in the final part, which shows that paging
    // reaches the end of the report. The single pass below shows that the parts come from one
    // count.
    EXPECT_NE(parts.back().find("  40-60 "), std::string::npos);
    EXPECT_EQ(passes, 1);
}

TEST_F(AnalysisWindowsTest, CancelDuringThePassLeavesTheUserInTheSetUpWindow) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    // Set after open() and before the click, so that the hook cancels this very pass. The pass
    // still counts as 1, since it had begun when the cancel arrived.
    cancelThePass = true;
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(w().DispFreq.isLoaded());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(analysis().visible());
}

}  // namespace
}  // namespace tabulon_testing
