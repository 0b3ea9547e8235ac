// Print > Respondents: the print-setup dialog, then every stored respondent as a document of its
// own while the progress window shows where the printout is; Cancel, a printer error and the
// guards.
#include <algorithm>

#include "core/dialogs/status.h"
#include "interview/printout/form_print_answers.h"
#include "tabulon/print_respondents.h"
#include "tabulon_test_support.h"

namespace tabulon_testing {
namespace {

using forms::MsgResult;

class PrintRespondentsTest : public TabulonTest {
protected:
    tabulon::formMain& openSmall(int respondents) {
        path = writeSurvey(smallSurvey(respondents));
        return startWith(path);
    }
    void acceptDialog() {
        host.onModal<vantrel::formPrintAnswers>([this](vantrel::formPrintAnswers& f) {
            dialogCaption = f.caption();
            f.buttonOK.click();
        });
    }
    print::RecordingPrinter& printer() { return host.recordingPrinter(); }
    // Every line of every page of document d.
    std::string documentText(int d) {
        std::string text;
        for (int page = 1; page <= printer().documents()[static_cast<std::size_t>(d)].pages; ++page)
            for (const std::string& line : printer().pageLines(page, d)) text += line + "\n";
        return text;
    }
    bool surveyMenusShown(tabulon::formMain& m) {
        return m.menuPrint.visible() && m.menuAnalysis.visible() && m.menuFile.enabled() && m.menuHelp.enabled();
    }
    std::string path;
    std::string dialogCaption;
};

TEST_F(PrintRespondentsTest, EveryRespondentIsADocumentOfItsOwn) {
    auto& m = openSmall(3);
    acceptDialog();
    std::vector<std::string> topLines;
    bool menusHiddenWhilePrinting = true;
    session->Status->labelProcessingTopCat.onChange = [&] {
        topLines.push_back(session->Status->labelProcessingTopCat.caption());
        menusHiddenWhilePrinting = menusHiddenWhilePrinting && !m.menuPrint.visible() && host.isBusy();
    };
    ASSERT_TRUE(m.menuPrintRespondents.choose());

    EXPECT_EQ(dialogCaption, "Print Respondents");
    EXPECT_EQ(session->analysis.printDialogAccepted, -1);
    EXPECT_EQ(topLines, (std::vector<std::string>{"Respondent : 1", "Respondent : 2", "Respondent : 3"}));
    EXPECT_TRUE(menusHiddenWhilePrinting);
    ASSERT_EQ(printer().documents().size(), 3u);
    EXPECT_EQ(printer().endedDocuments(), 3);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        // Named after the survey and the respondent, so that no printout replaces another.
        EXPECT_EQ(printer().documents()[static_cast<std::size_t>(r - 1)].name, "Poll respondent " + std::to_string(r));
        const std::string text = documentText(r - 1);
        // Each starts again at page 1 with the title; the respondent's own texts, nobody else's.
        EXPECT_EQ(printer().pageLines(1, r - 1).front().find("Customer Poll") != std::string::npos, true) << text;
        EXPECT_NE(text.find("Page  1"), std::string::npos) << text;
        EXPECT_EQ(text.find("Page  2"), std::string::npos) << text;
        // The respondent's own choice is marked: odd respondents chose Blue, even ones Red.
        EXPECT_NE(text.find(r % 2 == 1 ? "l Blue" : "l Red"), std::string::npos) << text;
        EXPECT_NE(text.find("[Remark " + std::to_string(r) + "]"), std::string::npos) << text;
        EXPECT_NE(text.find("Comment " + std::to_string(r)), std::string::npos) << text;
        for (int other = 1; other <= 3; ++other) {
            if (other == r) continue;
            EXPECT_EQ(text.find("Remark " + std::to_string(other)), std::string::npos) << text;
        }
    }
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(surveyMenusShown(m));
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

TEST_F(PrintRespondentsTest, CancelledDialogPrintsNothing) {
    auto& m = openSmall(2);
    host.onModal<vantrel::formPrintAnswers>([](vantrel::formPrintAnswers& f) { f.buttonCancel.click(); });
    ASSERT_TRUE(m.menuPrintRespondents.choose());
    EXPECT_EQ(session->analysis.printDialogAccepted, 0);
    EXPECT_TRUE(printer().documents().empty());
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_TRUE(surveyMenusShown(m));
}

// Cancel pressed while question 1 of respondent 2 is printed (it is seen before question 2):
// what was printed of respondent 2 goes out as its document, respondent 3 is never printed.
TEST_F(PrintRespondentsTest, CancelStopsAfterTheCurrentRespondent) {
    auto& m = openSmall(3);
    acceptDialog();
    core::Status& status = *session->Status;
    status.labelProcessingSubCat.onChange = [&] {
        if (status.labelProcessingTopCat.caption() == "Respondent : 2" &&
            status.labelProcessingSubCat.caption() == "Question : 1")
            host.post([this] { ASSERT_TRUE(session->Status->buttonCancelPrint.click()); });
    };
    ASSERT_TRUE(m.menuPrintRespondents.choose());

    EXPECT_EQ(session->progress.cancelRequested, -1);
    ASSERT_EQ(printer().documents().size(), 2u);
    EXPECT_EQ(printer().endedDocuments(), 2);
    EXPECT_NE(documentText(0).find("Comment 1"), std::string::npos);
    const std::string second = documentText(1);
    EXPECT_NE(second.find("Which colour?"), std::string::npos) << second;
    EXPECT_EQ(second.find("Remark 2"), std::string::npos) << second;
    EXPECT_EQ(second.find("Comment 2"), std::string::npos) << second;
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(surveyMenusShown(m));
}

// A printer error in the middle of respondent 2: that document is discarded, the error is shown
// with OK only, and the printout ends with the progress window gone and the menus back.
TEST_F(PrintRespondentsTest, PrinterErrorEndsThePrintout) {
    auto& m = openSmall(3);
    acceptDialog();
    bool statusGoneAtTheBox = false;
    host.setWhileMsgBoxOpen([&](const forms::MsgBoxRecord&) { statusGoneAtTheBox = !session->Status.isLoaded(); });
    host.expectMsgBox("Error Message", "Printer Error!", MsgResult::OK);
    session->Status->labelProcessingTopCat.onChange = [&] {
        if (session->Status->labelProcessingTopCat.caption() == "Respondent : 2") printer().failAtCall(5, 1000);
    };
    ASSERT_TRUE(m.menuPrintRespondents.choose());

    EXPECT_EQ(host.msgBoxes().back().buttons, forms::MsgButtons::OK);
    EXPECT_FALSE(statusGoneAtTheBox);   // the box comes first, then the window closes
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_EQ(printer().abortedDocuments(), 1);
    EXPECT_FALSE(session->Status.isLoaded());
    EXPECT_FALSE(host.isBusy());
    EXPECT_TRUE(surveyMenusShown(m));
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
    printer().clearFailures();
}

// The guards: no questions, and a survey without stored responses, end with their message and
// show no dialog (an unexpected dialog fails the test).
TEST_F(PrintRespondentsTest, GuardsWithoutQuestionsOrResponses) {
    struct Case {
        const char* name;
        bool questions;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"no questions", false, "Print Question Information Message", "There are No Questions to Print"},
        {"no responses", true, "Print Answers Message", "There are no responses to print. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyBuilder b = c.questions ? smallSurvey(0) : SurveyBuilder();
        auto& m = startWith(writeSurvey(b, c.name));
        host.expectMsgBox(c.title, c.text, MsgResult::OK);
        ASSERT_TRUE(m.menuPrintRespondents.choose());
        EXPECT_TRUE(printer().documents().empty());
        EXPECT_FALSE(session->Status.isLoaded());
    }
}

}  // namespace
}  // namespace tabulon_testing
