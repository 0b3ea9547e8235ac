// An analysis whose survey goes away while it runs: a Close Survey or a Reset chosen in the event
// pass that follows the counting (the progress window is gone and the menus are back) leaves no
// output window behind, for the preview and the chart alike; the survey, once opened again,
// analyses as before.
#include "core/dialogs/status.h"
#include "tabulon/analysis/analysis.h"
#include "tabulon/analysis/disp_anal.h"
#include "tabulon/analysis/disp_freq.h"
#include "tabulon/analysis/graph_win.h"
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

}  // namespace
}  // namespace tabulon_testing
