// The analysis program's printed reports as a user reaches them: the frequency report through
// PrintResults (top-two box and its rows), the tables through PrintTables (font, size, lines,
// widths), a reprint from the output chooser, the verbatim reports from the Print menu through
// PrintVerbatim, the chart's print options, and the text import's bad-record report.
#include <algorithm>

#include "core/dialogs/status.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/print_graph.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/print_tables.h"
#include "tabulon/analysis/print_verbatim.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;
using survey_testing::FixtureAnswerValue;
using Lines = std::vector<std::string>;

// 1 single "Gender" (Male, Female), 2 single "Agree" (Yes, No), 3 ranking "Order", 4 rating
// "Service" (3 points), 5 open-ended "Remarks". Comments are collected.
SurveyBuilder printSurvey(int respondents = 4) {
    // Order is left unanswered by all of them, so the tests that print question 3 look at its
    // dialog and headings, not at answers.
    SurveyBuilder b;
    b.header().title = "Print survey";
    b.addQuestion(FixtureQuestion::singleChoice("Gender", "Gender?", {{"Male"}, {"Female"}}));
    b.addQuestion(FixtureQuestion::singleChoice("Agree", "Agree?", {{"Yes"}, {"No"}}));
    b.addQuestion(FixtureQuestion::ranking("Order", "Rank.", {"Tea", "Coffee", "Juice"}));
    b.addQuestion(FixtureQuestion::rating("Service", "Rate.", {{"1"}, {"2"}, {"3"}}, "Poor", "Good", "Fair"));
    b.addQuestion(FixtureQuestion::openEnded("Remarks", "Remarks?", 100));
    const auto choice = [](int c) { FixtureAnswerValue v; v.choice = c; return v; };
    const auto text = [](std::string t) { FixtureAnswerValue v; v.text = std::move(t); return v; };
    // All four respondents are built whatever count is asked for. The fourth stays blank: no
    // answers and no comment. That leaves three answers to questions 1 and 2 and two to question
    // 4, the counts the reports below are checked against.
    const std::vector<FixtureRespondent> all = [&] {
        std::vector<FixtureRespondent> rs(4);
        rs[0].answers = {{1, choice(1)}, {2, choice(1)}, {4, choice(3)}, {5, text("Great beans")}};
        rs[0].comment = "Lovely";
        rs[1].answers = {{1, choice(2)}, {2, choice(1)}, {4, choice(1)}, {5, text("Slow service")}};
        rs[1].comment = "Too slow";
        rs[2].answers = {{1, choice(1)}, {2, choice(2)}, {5, text("Nice music")}};
        return rs;
    }();
    // The index is unchecked, so respondents must lie between 0 and 4; a larger count would read
    // past the end of the vector. With 0 the survey has its questions but nobody who answered.
    for (int r = 0; r < respondents; ++r) b.addRespondent(all[static_cast<std::size_t>(r)]);
    return b;
}

// Drives the program through its menus and windows. Dialog handlers are registered before the
// click or menu choice that opens the dialog, because the dialog runs inside that call. An ASSERT
// in a handler leaves only the handler, so the test body goes on after it.
class AnalysisPrintTest : public TabulonTest {
protected:
    // Writes the survey to disk and starts the program on it. Each test of this class calls it
    // first, before it touches the session, the printer or a window.
    tabulon::formMain& open(const SurveyBuilder& b = printSurvey()) {
        path = writeSurvey(b);
        tabulon::formMain& m = startWith(path);
        // Takes the place of the session's menu hook to count the calls with 0, each taken as the
        // start of a piece of work. It still passes every call on to the main window, so the menus
        // behave as usual. It is set after the start, so that nothing the start does is counted.
        session->progress.setMainMenus = [this](int16_t show) {
            if (show == 0) ++workStarts;
            if (auto* f = session->formMain.ifLoaded()) f->setMainMenus(show);
        };
        return m;
    }
    tabulon::AnalysisWindows& w() { return session->analysisWindows; }
    // Dereferences without a check: the set-up window must be loaded, so an analysis menu item has
    // to be chosen first.
    tabulon::Analysis& analysis() { return *w().Analysis.ifLoaded(); }
    print::RecordingPrinter& printer() { return host.recordingPrinter(); }
    // Compares the whole text of an item, so a trailing space in the expected text counts. The
    // items are held in a local so that begin and end belong to the same container.
    bool printed(const std::string& text) {
        const auto items = printer().items();
        return std::any_of(items.begin(), items.end(), [&](const print::PrintedItem& i) { return i.text == text; });
    }
    // Takes the question number of the survey, counted from 1: pick(2) chooses "Agree".
    void pick(int q) { pickQuestion(analysis(), q); }

    std::string path;
    int workStarts = 0;
};

// ---- frequency report ------------------------------------------------------------------------

TEST_F(AnalysisPrintTest, FrequencyReportThroughPrintResultsWithTheTopTwoLine) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    // The checks sit inside the handler, so a dialog that never opened would pass unnoticed
    // without this flag.
    bool seen = false;
    host.onModal<tabulon::PrintResults>([&](tabulon::PrintResults& d) {
        seen = true;
        EXPECT_EQ(d.caption(), "Print Frequency");
        // The first frequency print of a run: the box off and every row on the first two.
        EXPECT_TRUE(d.checkBoxTopTwo.visible());
        EXPECT_EQ(d.checkBoxTopTwo.value(), 0);
        EXPECT_EQ(d.scaleHeight(), 3165);   // the panel lies below the window's edge
        for (auto* row : {&d.radioButtonSingle, &d.radioButtonRating, &d.radioButtonScroll, &d.radioButtonDualSC})
            EXPECT_TRUE((*row)(1).value());
        // The range starts as the whole survey, questions 1 to 5. The leading spaces are part of
        // the text here, while the preset range of a reprint has none.
        EXPECT_EQ(d.textBoxPrntstart.text(), " 1");
        EXPECT_EQ(d.textBoxPrntstop.text(), " 5");
        EXPECT_TRUE(d.textBoxPrntstart.enabled());
        // The recording printer's letters are wide: at 11 points the question column would be
        // too narrow for the default margins.
        ASSERT_TRUE(d.comboBoxFontSize.chooseItem(4));
        EXPECT_EQ(d.comboBoxFontSize.text(), " 10");
        ASSERT_TRUE(d.checkBoxTopTwo.click());
        // Ticking the box grows the window by 2010, from 3165 to 5175, which uncovers the panel
        // with the rows.
        EXPECT_EQ(d.scaleHeight(), 5175);
        // Only the rating row moves to its second choice, the last two points. The single-choice
        // row stays on the first two, so the two kinds of question are counted differently in the
        // same report.
        ASSERT_TRUE(d.radioButtonRating(2).click());
        ASSERT_TRUE(d.buttonOK.click());
    });
    // Button 2 prints and button 0 previews. The dialog, the counting and the printing are all
    // over when the click returns.
    ASSERT_TRUE(analysis().buttonDoAnalysis(2).click());
    ASSERT_TRUE(seen);
    EXPECT_FALSE(w().PrintResults.isLoaded());
    // The session keeps a ticked box as -1, while the check box itself shows 1, as the reprint
    // test below sees.
    EXPECT_EQ(session->analysis.includeTopTwo, -1);
    EXPECT_EQ(session->analysis.topTwoRating, 2);
    EXPECT_EQ(workStarts, 2);   // the pass, then the report
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_TRUE(printed("Gender?"));
    // Gender holds 1, 2 and 1: 4 / 3 = 1.33, and its first two choices are its only ones, so 3 of
    // 3 give 100%. Agree, with 1, 1 and 2, yields the same line.
    EXPECT_TRUE(printed("[Ave = 01.33] [Sat. = 100.00%] "));
    // Service: 1 x 1 + 3 x 1 over 2; the last two points (2 and 3) hold one of the two.
    EXPECT_TRUE(printed("[Ave = 02.00] [Sat. = 50.00%] "));
    EXPECT_TRUE(printed("1 Poor"));
    // After printing the user is back in the set-up window.
    EXPECT_FALSE(w().DispAnal.isLoaded());
    EXPECT_TRUE(analysis().visible());
    EXPECT_FALSE(session->Status.isLoaded());
}

TEST_F(AnalysisPrintTest, AReprintFromTheOutputChooserKeepsTheSettingsAndPresetsTheRange) {
    tabulon::formMain& m = open();
    // Written straight into the session in place of an earlier print, so the dialog must open with
    // these values instead of its first-time ones.
    session->analysis.includeTopTwo = -1;
    session->analysis.topTwoSingle = 2;
    ASSERT_TRUE(m.menuAnalysisBanner.choose());
    pick(2);   // one question: printed as a frequency
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    // Dismissing the preview is what brings up the output chooser, from which the reprint starts.
    ASSERT_TRUE(w().DispFreq->buttonDismiss.click());
    ASSERT_TRUE(w().DispAnal.isLoaded());
    host.onModal<tabulon::PrintResults>([&](tabulon::PrintResults& d) {
        EXPECT_EQ(d.checkBoxTopTwo.value(), 1);
        EXPECT_EQ(d.scaleHeight(), 5175);
        EXPECT_TRUE(d.radioButtonSingle(2).value());
        // The range comes from the picked question, not from the survey's 1 to 5. This is why only
        // "Agree?" is printed further down.
        EXPECT_EQ(d.textBoxPrntstart.text(), "2");
        EXPECT_EQ(d.textBoxPrntstop.text(), "2");
        ASSERT_TRUE(d.comboBoxFontSize.chooseItem(4));
        ASSERT_TRUE(d.buttonOK.click());
    });
    ASSERT_TRUE(w().DispAnal->buttonDoAnalysis(2).click());
    // One start came from the preview's pass and one from the report.
    EXPECT_EQ(workStarts, 2);   // no second pass: the report only
    EXPECT_TRUE(printed("Agree?"));
    EXPECT_FALSE(printed("Gender?"));
    EXPECT_FALSE(w().DispAnal.isLoaded());
    EXPECT_TRUE(analysis().visible());

    // Cancel prints nothing and counts nothing.
    printer().clearTranscript();
    host.onModal<tabulon::PrintResults>([](tabulon::PrintResults& d) { ASSERT_TRUE(d.buttonCancel.click()); });
    // This time the print starts from the set-up window. The dialog comes before the pass, so
    // after Cancel the count of starts is still 2.
    ASSERT_TRUE(analysis().buttonDoAnalysis(2).click());
    EXPECT_EQ(workStarts, 2);
    EXPECT_TRUE(printer().items().empty());
    EXPECT_TRUE(analysis().visible());
}

TEST_F(AnalysisPrintTest, KeywordReportsLockTheRangeBoxes) {
    open();
    // Set by hand, and the dialog is called directly below, so no keyword window is needed to
    // reach the locked state.
    session->analysisSource = 2;
    host.onModal<tabulon::PrintResults>([](tabulon::PrintResults& d) {
        EXPECT_FALSE(d.textBoxPrntstart.enabled());
        EXPECT_FALSE(d.textBoxPrntstop.enabled());
        EXPECT_EQ(d.textBoxPrntstart.backColor(), forms::colors::Black);
        ASSERT_TRUE(d.buttonCancel.click());
    });
    // Cancel is reported to the caller as false.
    EXPECT_FALSE(w().showFrequencyPrintDialog({"Print Frequency"}));
    EXPECT_EQ(session->printSettings.includeReturnAddress, 1);
}

// ---- tables ----------------------------------------------------------------------------------

TEST_F(AnalysisPrintTest, TablesThroughPrintTablesWithFontSizeLinesAndWidths) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisBanner.choose());
    // Two picked questions lead to the tables dialog; a single one under the same menu item is
    // printed as a frequency and gets PrintResults instead.
    pick(1);
    pick(2);
    host.onModal<tabulon::PrintTables>([&](tabulon::PrintTables& d) {
        EXPECT_EQ(d.caption(), "Print Analysis");
        EXPECT_EQ(d.comboBoxFontName.text(), "Arial");
        // Sizes 4 to 18: the eighth, 11 points, is chosen.
        EXPECT_EQ(d.comboBoxFontSize.listCount(), 15);
        EXPECT_EQ(d.comboBoxFontSize.text(), "11");
        // 11640 / 1440 is 8.0833 inches, cut to two decimals.
        EXPECT_EQ(d.labelPaperWidthAvailabe.caption(), "8.08");   // 11640 twips
        EXPECT_FALSE(d.labelPaperWidthRequired.caption().empty());
        // 15240 / (264 + 0.5) lines fit; the list offers ten fewer up to that.
        EXPECT_EQ(d.comboBoxLinesPerPage.listCount(), 11);
        // 15240 / 264.5 is 57.6, cut to 57. The list then runs from 47 to 57, which makes the 11
        // entries, with the largest chosen.
        EXPECT_EQ(d.comboBoxLinesPerPage.text(), "57");
        EXPECT_EQ(d.comboBoxLinesPerPage.list(0), "47");
        // The dialog has stored its line count already, before anything is chosen or accepted.
        EXPECT_EQ(session->printSettings.linesPerPage, 57);
        // A smaller size raises the list; fewer lines can be chosen.
        ASSERT_TRUE(d.comboBoxFontSize.chooseItem(2));   // 6 points
        // At 11 points the line height is 264, or 24 for each point. At 6 points it is 144, and
        // 15240 / 144.5 is 105.5, cut to 105. The list now starts at 95, which is the entry chosen
        // next.
        EXPECT_EQ(d.comboBoxLinesPerPage.text(), "105");
        ASSERT_TRUE(d.comboBoxLinesPerPage.chooseItem(0));
        EXPECT_EQ(session->printSettings.linesPerPage, 95);
        // The box starts ticked, so one click turns the return address off.
        ASSERT_TRUE(d.checkBoxPrintAddress.click());
        ASSERT_TRUE(d.buttonPrintOk.click());
    });
    ASSERT_TRUE(analysis().buttonDoAnalysis(2).click());
    EXPECT_EQ(session->printSettings.includeReturnAddress, 0);
    EXPECT_EQ(session->printFontSize, 6.0f);
    EXPECT_EQ(printer().endedDocuments(), 1);
    // Respondents 1 to 3 answered both questions; the blank fourth is no match.
    EXPECT_TRUE(printed("3 Matches of Q# 1 crossed by Q# 2"));
    EXPECT_TRUE(analysis().visible());
}

TEST_F(AnalysisPrintTest, ACrossTablePreviewedThenPrintedFromTheOutputChooser) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisCrossTabs.choose());
    // The order of picking matters: the third question picked, number 4, becomes the layer of the
    // cross table.
    for (int q : {1, 2, 4}) pick(q);
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    ASSERT_TRUE(w().DispFreq->buttonDismiss.click());
    bool tablesDialog = false;
    host.onModal<tabulon::PrintTables>([&](tabulon::PrintTables& d) {
        tablesDialog = true;
        EXPECT_FALSE(d.labelPaperWidthRequired.caption().empty());   // laid out as a cross table
        ASSERT_TRUE(d.buttonPrintOk.click());
    });
    ASSERT_TRUE(w().DispAnal->buttonDoAnalysis(2).click());
    EXPECT_TRUE(tablesDialog);
    // Printing the table starts no work of its own, unlike the frequency reprint above, where the
    // report adds a second start.
    EXPECT_EQ(workStarts, 1);   // the counts of the preview
    // This is the place in the order of picking, not the question number, which is 4.
    EXPECT_EQ(session->analysis.layerQuestionIndex, 3);
    // Only respondents 1 and 2 answered all three questions; the third left out question 4.
    EXPECT_TRUE(printed("2 Respondents Answered Question # 1 and 2 and 4"));
    EXPECT_TRUE(analysis().visible());
}

TEST_F(AnalysisPrintTest, PrintTablesTakesTheFirstFontWithoutArialAndCancelPrintsNothing) {
    tabulon::formMain& m = open();
    // The fonts must be in place before the dialog opens and fills its list. Arial is missing and
    // the first name given is not the first in the alphabet, so the choice shows which order is
    // used.
    printer().setFonts({"Zeta Sans", "Courier", "Times New Roman"});
    ASSERT_TRUE(m.menuAnalysisRanking.choose());
    pick(3);
    host.onModal<tabulon::PrintTables>([&](tabulon::PrintTables& d) {
        EXPECT_EQ(d.comboBoxFontName.list(0), "Courier");   // the list keeps itself sorted
        EXPECT_EQ(d.comboBoxFontName.text(), "Courier");
        ASSERT_TRUE(d.buttonPrintCancel.click());
    });
    ASSERT_TRUE(analysis().buttonDoAnalysis(2).click());
    EXPECT_EQ(session->analysis.printDialogAccepted, 0);
    // The dialog is asked before any counting, so Cancel leaves no work started.
    EXPECT_EQ(workStarts, 0);
    EXPECT_TRUE(printer().items().empty());
    // The font chosen while the list was filled stays in the session even though the dialog was
    // cancelled.
    EXPECT_EQ(session->printFontName, "Courier");
}

TEST(PrintTablesWidths, InchesAreCutToTwoDecimals) {
    // Rounding would give 8.00 here and show more width than there is. The next two cases show
    // that zeros at the end are dropped: 9.5 instead of 9.50, and 8 without a decimal point.
    EXPECT_EQ(tabulon::inchesText(7.999 * 1440), "7.99");
    EXPECT_EQ(tabulon::inchesText(9.5 * 1440), "9.5");
    EXPECT_EQ(tabulon::inchesText(8 * 1440), "8");
}

// ---- verbatim reports ------------------------------------------------------------------------

TEST_F(AnalysisPrintTest, OpenEndedTextsGroupedThroughPrintVerbatim) {
    tabulon::formMain& m = open();
    host.onModal<tabulon::PrintVerbatim>([&](tabulon::PrintVerbatim& d) {
        EXPECT_EQ(d.caption(), "Print Open Ended Responses");
        // The ranking question is offered beside the open-ended one. List positions count from 0,
        // so item 1 is question 5.
        EXPECT_EQ(d.listBoxQuestionsAvailable.items(), (Lines{"3 - Order", "5 - Remarks"}));
        EXPECT_EQ(d.listBoxQuestionsAvailable.listIndex(), 0);
        // Grouping offers the questions whose answer is an answer number.
        EXPECT_EQ(d.comboBoxGrouping.items(),
                  (Lines{"0 - No Grouping by Response", "1 - Gender", "2 - Agree", "4 - Service"}));
        EXPECT_TRUE(d.listBoxQuestionsSelected.visible());
        ASSERT_TRUE(d.listBoxQuestionsAvailable.chooseItem(1));
        ASSERT_TRUE(d.buttonSelectQuestion.click());
        // A double click adds a question just as the button does, and a question already selected
        // stays in the list and can be added again.
        ASSERT_TRUE(d.listBoxQuestionsAvailable.doubleClickItem(1));   // the same one again
        // Item 0 stands for no grouping, so item 1 is Gender.
        ASSERT_TRUE(d.comboBoxGrouping.chooseItem(1));
        ASSERT_TRUE(d.buttonOK.click());
    });
    ASSERT_TRUE(m.menuPrintOpenEnd.choose());
    EXPECT_FALSE(w().PrintVerbatim.isLoaded());
    EXPECT_EQ(session->analysis.selectedCount, 2);
    EXPECT_EQ(printer().endedDocuments(), 1);
    // Only headings and answers are kept from the printout, in printing order, so page titles and
    // other items do not disturb the comparison.
    const auto items = printer().items();
    std::vector<std::string> texts;
    for (const auto& i : items)
        if (i.text.rfind("Verbatim for", 0) == 0 || i.text.rfind("Responses for", 0) == 0 ||
            i.text == "Great beans" || i.text == "Slow service" || i.text == "Nice music")
            texts.push_back(i.text);
    // Groups follow the order of the choices, and inside a group the respondents keep their stored
    // order: 1 and 3 under Male, then 2 under Female. The blank fourth respondent adds no line.
    const Lines once = {"Responses for Open Ended question # 5 - Remarks", "Verbatim for > 1 - Gender > Male",
                        "Great beans", "Nice music", "Verbatim for > 1 - Gender > Female", "Slow service"};
    Lines twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(texts, twice);   // selected twice, printed twice
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

TEST_F(AnalysisPrintTest, MoreQuestionsSelectedThanTheSurveyHasAreAllPrinted) {
    tabulon::formMain& m = open();
    host.onModal<tabulon::PrintVerbatim>([&](tabulon::PrintVerbatim& d) {
        // Eight picks alternate between the two offered questions, more than the survey's five. A
        // selection sized by the number of questions would be too short for them.
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(d.listBoxQuestionsAvailable.doubleClickItem(i % 2));
        ASSERT_TRUE(d.buttonOK.click());
    });
    ASSERT_TRUE(m.menuPrintOpenEnd.choose());
    EXPECT_EQ(session->analysis.selectedCount, 8);
    int headings = 0;
    // Adds 1 for each text that starts with the heading; rfind from position 0 can match only at
    // the start. Order counts four times although nobody answered it.
    for (const auto& i : printer().items()) headings += i.text.rfind("Responses for Open Ended question # ", 0) == 0;
    EXPECT_EQ(headings, 8);
    EXPECT_EQ(printer().documents().back().pages, 8);   // each question on pages of its own
}

TEST_F(AnalysisPrintTest, CommentsThroughTheShortPrintVerbatim) {
    tabulon::formMain& m = open();
    host.onModal<tabulon::PrintVerbatim>([&](tabulon::PrintVerbatim& d) {
        EXPECT_EQ(d.caption(), "Print Comments Responses");
        EXPECT_TRUE(d.comboBoxGrouping.visible());
        // The question lists lie below the window's edge.
        EXPECT_LE(d.frameGrouping.top() + d.frameGrouping.height(), d.scaleHeight());
        // The window is cut short above the question lists, which comments do not need, while the
        // grouping frame checked before still fits inside.
        EXPECT_GT(d.frameQuestionsAvailable.top(), d.scaleHeight());
        ASSERT_TRUE(d.buttonOK.click());
    });
    ASSERT_TRUE(m.menuPrintComments.choose());
    // Letter paper with a 300-twip band: the smallest top margin is half the band in hundredths
    // of an inch, cut to a tenth, and the first line stands one inch down the sheet.
    EXPECT_FLOAT_EQ(session->printSettings.minMarginTop, 20.8f);
    // A hundredth of an inch is 14.4 twips, so the expected top is 1440 - 299.52 = 1140.48. The
    // small tolerance allows for float rounding.
    EXPECT_NEAR(session->printSettings.printTop, 1440 - 14.4 * 20.8, 0.01);
    EXPECT_TRUE(printed("Lovely"));
    EXPECT_TRUE(printed("Too slow"));
    EXPECT_FALSE(printed("Great beans"));
}

TEST_F(AnalysisPrintTest, PrintMenuGuardsWithoutRespondents) {
    // With nobody stored, both menu items can still be chosen but stop at a message, before their
    // dialog opens. The empty list of modal windows at the end confirms it.
    tabulon::formMain& m = open(printSurvey(0));
    host.expectMsgBox("Print Comment Information Message", "There are No Comments to Print", MsgResult::OK);
    ASSERT_TRUE(m.menuPrintComments.choose());
    host.expectMsgBox("Print Response Information Message", "There are No Responses to Print", MsgResult::OK);
    ASSERT_TRUE(m.menuPrintOpenEnd.choose());
    EXPECT_EQ(host.modalShows().size(), 0u);
}

TEST_F(AnalysisPrintTest, ShowQuestionInPrintVerbatim) {
    tabulon::formMain& m = open();
    std::vector<int16_t> shown;
    // Replaces the window that would show the question with a recorder. What arrives is the
    // question number, 5, and not the list position, 1.
    session->showQuestion = [&](int16_t q) { shown.push_back(q); };
    host.onModal<tabulon::PrintVerbatim>([&](tabulon::PrintVerbatim& d) {
        ASSERT_TRUE(d.listBoxQuestionsAvailable.chooseItem(1));
        ASSERT_TRUE(d.buttonShowQuestion.click());
        ASSERT_TRUE(d.buttonCancel.click());
    });
    ASSERT_TRUE(m.menuPrintOpenEnd.choose());
    EXPECT_EQ(shown, (std::vector<int16_t>{5}));
    EXPECT_TRUE(printer().items().empty());
}

// ---- answered questionnaires ------------------------------------------------------------------

TEST_F(AnalysisPrintTest, RespondentPrintoutOptionsKeepTheRangeInsideTheSurvey) {
    tabulon::formMain& m = open();
    host.onModal<vantrel::formPrintAnswers>([&](vantrel::formPrintAnswers& d) {
        EXPECT_EQ(d.caption(), "Print Respondents");
        // The two ends correct a number that is too large differently: the end of the range falls
        // to the last question, the start goes back to 1. Both are stored while typing.
        ASSERT_TRUE(d.textBoxPrntstop.replaceText("25"));   // past the last question: the last
        EXPECT_EQ(session->printSettings.toQuestion, 5);
        ASSERT_TRUE(d.textBoxPrntstart.replaceText("25"));  // past the last: back to the first
        EXPECT_EQ(d.textBoxPrntstart.text(), "1");
        EXPECT_EQ(session->printSettings.fromQuestion, 1);
        ASSERT_TRUE(d.textBoxPrntstart.replaceText("3"));
        ASSERT_TRUE(d.textBoxPrntstop.replaceText("2"));    // not compared with each other
        ASSERT_TRUE(d.checkBoxAddress.click());
        ASSERT_TRUE(d.checkBoxSwapText.click());
        ASSERT_TRUE(d.buttonCancel.click());
    });
    ASSERT_TRUE(m.menuPrintRespondents.choose());
    // The range typed in the cancelled dialog is kept, even with its start after its end.
    EXPECT_EQ(session->analysis.fromQuestion, 3);
    EXPECT_EQ(session->analysis.toQuestion, 2);
    EXPECT_TRUE(printer().items().empty());

    host.onModal<vantrel::formPrintAnswers>([&](vantrel::formPrintAnswers& d) {
        ASSERT_TRUE(d.checkBoxAddress.click());
        ASSERT_TRUE(d.checkBoxSwapText.click());
        ASSERT_TRUE(d.buttonOK.click());
    });
    // Answers whatever message the printing brings up with OK, so the test rests only on the
    // settings stored by the dialog.
    host.setMsgBoxScript([](const forms::MsgBoxRecord&) { return MsgResult::OK; });
    ASSERT_TRUE(m.menuPrintRespondents.choose());
    // Stored as 1 and 0, not as true and false.
    EXPECT_EQ(session->printSettings.includeReturnAddress, 0);
    EXPECT_EQ(session->printSettings.keywordForText, 1);
}

// ---- chart print options -----------------------------------------------------------------------

TEST_F(AnalysisPrintTest, ChartPrintOptionsAreKeptForTheNextTime) {
    open();
    host.onModal<tabulon::PrintGraph>([&](tabulon::PrintGraph& d) {
        EXPECT_EQ(d.caption(), "Graph Print Options");
        // Destination 5 and option 0 are the choices of a first opening; both are changed below to
        // tell kept values from these.
        EXPECT_TRUE(d.radioButtonDestination(5).value());
        EXPECT_TRUE(d.radioButtonGraphOption(0).value());
        ASSERT_TRUE(d.radioButtonDestination(4).click());
        ASSERT_TRUE(d.radioButtonGraphOption(3).click());
        ASSERT_TRUE(d.buttonPrintGraphOk.click());
    });
    EXPECT_TRUE(w().showPrintGraph(nullptr));
    EXPECT_EQ(session->graphDestination, 4);
    EXPECT_EQ(session->graphPrintStyle, 3);
    // The window stays loaded after OK, unlike PrintResults, which is gone once its print is done.
    EXPECT_TRUE(w().PrintGraph.isLoaded());

    host.onModal<tabulon::PrintGraph>([&](tabulon::PrintGraph& d) {
        EXPECT_TRUE(d.radioButtonDestination(4).value());
        EXPECT_TRUE(d.radioButtonGraphOption(3).value());
        ASSERT_TRUE(d.radioButtonGraphOption(1).click());
        ASSERT_TRUE(d.buttonPrintGraphCancel.click());
    });
    EXPECT_FALSE(w().showPrintGraph(nullptr));
    EXPECT_EQ(session->graphPrintStyle, 1);   // a click counts also when cancelled
}

// ---- the text import's bad-record report ---------------------------------------------------------

TEST_F(AnalysisPrintTest, TheBadRecordReportHasAWindowOfItsOwnAndLeadsNowhere) {
    tabulon::formMain& m = open();
    ASSERT_TRUE(m.menuAnalysisFrequency.choose());
    // A preview must be open first: it uses the same window class as the report, so a mix-up of
    // the two would show in its text.
    ASSERT_TRUE(analysis().buttonDoAnalysis(0).click());
    const std::string preview = w().DispFreq->textBoxReportAnalysis.text();
    bool seen = false;
    // The handler is registered by form name and gets the base class; the cast throws if another
    // kind of window opens.
    host.onModal("DispFreq", [&](forms::Form& f) {
        auto& report = dynamic_cast<tabulon::DispFreq&>(f);
        seen = true;
        EXPECT_EQ(report.caption(), "ASCII Import - Bad Record Report");
        EXPECT_EQ(report.textBoxReportAnalysis.text(), "Found 3 answers at record number 2\r\n");
        ASSERT_TRUE(report.buttonDismiss.click());
    });
    // Called through the session's data windows, the way the import reaches the report. It returns
    // after the handler has dismissed the window.
    session->data.windows.showBadRecordReport("ASCII Import - Bad Record Report", "Found 3 answers at record number 2\r\n");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(w().BadRecordReport.isLoaded());
    // The analysis preview is untouched and closing the report opened nothing.
    EXPECT_EQ(w().DispFreq->textBoxReportAnalysis.text(), preview);
    // Dismissing an analysis preview opens the output chooser, so its absence shows that the
    // report does not follow that path.
    EXPECT_FALSE(w().DispAnal.isLoaded());
    // An import while an analysis is in force leaves its kind alone.
    session->data.windows.endAnalysis();
    EXPECT_EQ(session->analysis.analysisKind, tabulon::KindFrequency);
}

}  // namespace
}  // namespace tabulon_testing
