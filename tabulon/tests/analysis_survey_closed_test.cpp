// An analysis whose survey goes away while it runs: a Close Survey or a Reset chosen in the event
// pass that follows the counting (the progress window is gone and the menus are back) leaves no
// output window behind, for the preview and the chart alike; the survey, once opened again,
// analyses as before. The same for a close or reset in any other event pass on the way to an
// output, from the set-up window and from the keyword window.
#include "core/dialogs/event_pacer.h"
#include "core/dialogs/status.h"
#include "tabulon/analysis/anal_open.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
#include "tabulon/analysis/print_results.h"
#include "tabulon/analysis/report_preview.h"
#include "tabulon/form_main.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;

const char* const FirstResetQuestion =
    "Click on OK to delete all\r\nrespondents answers in\r\nthis Orvaliscope Survey.\r\n\r\nA r e     y o u    s u r e ?";
const char* const SecondResetQuestion = "Confirm deleting all respondents\r\nanswers by clicking OK button!";

enum class Interruption { CloseSurvey, ResetSurvey };
enum Output { Preview = 0, Chart = 1 };

class AnalysisSurveyClosedTest : public TabulonTest {
protected:
    // Opens the survey and arranges for `action` to run in the first event pass after a counting
    // pass has given the menus back.
    tabulon::formMain& open(std::function<void()> action) {
        path = writeSurvey(smallSurvey(3));
        tabulon::formMain& m = startWith(path);
        afterPass = std::move(action);
        session->progress.setMainMenus = [this](int16_t show) {
            if (auto* f = session->formMain.ifLoaded()) f->setMainMenus(show);
            if (show == 0) {
                counting = true;
            } else if (counting && afterPass) {
                counting = false;
                host.post(std::exchange(afterPass, nullptr));
            }
        };
        return m;
    }
    tabulon::AnalysisWindows& w() { return session->analysisWindows; }
    bool anyOutputWindow() {
        return w().DispFreq.isLoaded() || w().DispAnal.isLoaded() || session->keywordChart.GraphWIN.isLoaded();
    }

    std::string path;
    bool counting = false;
    std::function<void()> afterPass;
};

TEST_F(AnalysisSurveyClosedTest, ACloseOrResetAfterTheCountingLeavesNoOutputWindow) {
    struct Case {
        const char* name;
        Interruption interruption;
        Output output;
    };
    const Case cases[] = {
        {"close, preview", Interruption::CloseSurvey, Preview},
        {"close, chart", Interruption::CloseSurvey, Chart},
        {"reset, preview", Interruption::ResetSurvey, Preview},
        {"reset, chart", Interruption::ResetSurvey, Chart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool interrupted = false;
        tabulon::formMain& m = open([&] {
            interrupted = true;
            tabulon::formMain& main = session->formMain.get();
            if (c.interruption == Interruption::CloseSurvey) {
                main.menuCloseFile_Click();
            } else {
                host.expectMsgBox("Reset Survey", FirstResetQuestion, MsgResult::OK);
                host.expectMsgBox("Reset Survey", SecondResetQuestion, MsgResult::OK);
                main.menuResetSurvey_Click();
            }
        });
        ASSERT_TRUE(m.menuAnalysisFrequency.choose());
        ASSERT_TRUE(w().Analysis.isLoaded());
        ASSERT_TRUE(w().Analysis->buttonDoAnalysis(c.output).click());

        EXPECT_TRUE(interrupted);
        EXPECT_FALSE(anyOutputWindow());
        EXPECT_FALSE(w().Analysis.isLoaded());
        EXPECT_FALSE(session->Status.isLoaded());
        EXPECT_TRUE(host.msgBoxes().empty() || c.interruption == Interruption::ResetSurvey);
        EXPECT_TRUE(m.visible());
        if (c.interruption == Interruption::CloseSurvey) {
            EXPECT_FALSE(session->sdbOpen());
            EXPECT_EQ(m.caption(), "Tabulon Enterprise Edition");
        } else {
            EXPECT_TRUE(session->sdbOpen());
            EXPECT_EQ(m.labelRespondentCount.caption(), "0 Respondents");
        }

        // The survey as it now stands: analysed as before once opened again, or found empty.
        if (c.interruption == Interruption::ResetSurvey) {
            host.expectMsgBox("Response Information Message", "There are no Responses to display. ", MsgResult::OK);
            ASSERT_TRUE(m.menuAnalysisFrequency.choose());
            EXPECT_FALSE(w().Analysis.isLoaded());
        } else {
            openThroughMenu(folder.path(), "Poll.sdb");
            ASSERT_TRUE(session->sdbOpen());
            ASSERT_TRUE(m.menuAnalysisFrequency.choose());
            ASSERT_TRUE(w().Analysis->buttonDoAnalysis(Preview).click());
            ASSERT_TRUE(w().DispFreq.isLoaded());
            const auto lines = tabulon::reportLines(w().DispFreq->textBoxReportAnalysis.text());
            EXPECT_NE(std::find(lines.begin(), lines.end(), "3 Eligible Respondents"), lines.end())
                << w().DispFreq->textBoxReportAnalysis.text();
        }
        session.reset();
        std::filesystem::remove_all(folder.path() + "/Poll.sdb");
    }
}

// Every event pass from the click on an output button to the output shown, printed or built: a
// Close Survey or a Reset in that pass leaves no output behind (no preview, chart or output
// chooser, no printed document, no keyword list), from the set-up window's Frequency and from the
// keyword window of the open answers. The passes are those of the run without a close.
TEST_F(AnalysisSurveyClosedTest, ACloseOrResetInAnyEventPassDeliversNothing) {
    enum Window { SetUp, Keywords };
    enum Action { Build = -1 };   // else the output button's index
    struct Case {
        const char* name;
        Window window;
        int action;
    };
    const Case cases[] = {
        {"set-up window, preview", SetUp, Preview}, {"set-up window, chart", SetUp, Chart},
        {"set-up window, print", SetUp, 2},         {"keyword window, build", Keywords, Build},
        {"keyword window, preview", Keywords, Preview}, {"keyword window, chart", Keywords, Chart},
        {"keyword window, print", Keywords, 2},
    };
    // The print dialog answered with a type that fits the recording printer's wide letters.
    host.onModal<tabulon::PrintResults>(
        [](tabulon::PrintResults& d) {
            ASSERT_TRUE(d.comboBoxFontSize.chooseItem(4));
            ASSERT_TRUE(d.buttonOK.click());
        },
        true);
    const auto keywordWindow = [this]() -> tabulon::AnalOpen& { return session->keywordChart.AnalOpen.get(); };
    // Opens the survey and the case's window; runs the action with `interrupt` at the event pass
    // `at` after the click (0: none). Answers the number of event passes the action ran.
    const auto run = [&](const Case& c, int at, const std::function<void()>& interrupt) {
        session.reset();
        std::filesystem::remove_all(folder.path() + "/Poll.sdb");
        path = writeSurvey(smallSurvey(3));
        tabulon::formMain& m = startWith(path);
        if (c.window == SetUp) {
            EXPECT_TRUE(m.menuAnalysisFrequency.choose());
        } else {
            EXPECT_TRUE(m.menuAnalysisOpenEnd.choose());
            tabulon::AnalOpen& k = keywordWindow();
            EXPECT_TRUE(k.listBoxQuestionsAvailable.chooseItem(1));
            EXPECT_TRUE(k.buttonSelectQuestion.click());
            for (const char* word : {"Remark", "1"}) {
                k.textBoxAddKeyword.setText(word);
                EXPECT_TRUE(k.buttonAddKeyword.click());
            }
        }
        const int start = host.doEventsCalls();
        bool interrupted = false;
        host.onDoEvents = [&](int n) {
            host.advance(core::PacedEventIntervalMs);   // every paced loop visits the event loop
            if (n - start == at && !interrupted) {
                interrupted = true;
                interrupt();
            }
        };
        if (c.window == SetUp)
            w().Analysis->buttonDoAnalysis(c.action).click();
        else if (c.action == Build)
            keywordWindow().buttonBuildKeywords.click();
        else
            keywordWindow().buttonDoAnalysis(c.action).click();
        host.onDoEvents = nullptr;
        EXPECT_EQ(interrupted, at > 0);
        return host.doEventsCalls() - start;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int printed = host.recordingPrinter().endedDocuments();
        const int passes = run(c, 0, [] {});
        // Without a close the output is there.
        switch (c.action) {
            case Build: EXPECT_EQ(keywordWindow().keywordList().front(), "Remark"); break;
            case Preview: EXPECT_TRUE(w().DispFreq.isLoaded() && w().DispFreq->visible()); break;
            case Chart: EXPECT_TRUE(session->keywordChart.GraphWIN.isLoaded() && session->keywordChart.GraphWIN->visible()); break;
            default: EXPECT_EQ(host.recordingPrinter().endedDocuments(), printed + 1); break;
        }
        ASSERT_GT(passes, 0);
        for (const Interruption interruption : {Interruption::CloseSurvey, Interruption::ResetSurvey}) {
            for (int at = 1; at <= passes; ++at) {
                SCOPED_TRACE(std::string(interruption == Interruption::CloseSurvey ? "close" : "reset") +
                             " in event pass " + std::to_string(at) + " of " + std::to_string(passes));
                printed = host.recordingPrinter().endedDocuments();
                run(c, at, [&] {
                    tabulon::formMain& main = session->formMain.get();
                    if (interruption == Interruption::CloseSurvey) {
                        main.menuCloseFile_Click();
                    } else {
                        host.expectMsgBox("Reset Survey", FirstResetQuestion, MsgResult::OK);
                        host.expectMsgBox("Reset Survey", SecondResetQuestion, MsgResult::OK);
                        main.menuResetSurvey_Click();
                    }
                });
                EXPECT_FALSE(anyOutputWindow());
                EXPECT_FALSE(w().Analysis.isLoaded());
                EXPECT_FALSE(session->keywordChart.AnalOpen.isLoaded());
                EXPECT_EQ(host.recordingPrinter().endedDocuments(), printed) << "pages printed from a closed survey";
                EXPECT_TRUE(session->formMain->visible());
                EXPECT_EQ(session->sdbOpen(), interruption == Interruption::ResetSurvey);
            }
        }
    }
}

}  // namespace
}  // namespace tabulon_testing
