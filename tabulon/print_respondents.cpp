#include "tabulon/print_respondents.h"

#include "core/dialogs/status.h"
#include "core/respondent_records.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/form_print_answers.h"
#include "platform/basic/basic.h"
#include "platform/forms/host.h"
#include "platform/print/printer.h"
#include "tabulon/form_main.h"

namespace tabulon {

std::unique_ptr<vantrel::formPrintAnswers> createPrintSurvey(Session& s) {
    vantrel::PrintSetupOptions o;
    o.questionCount = s.surveyHeader.questionCount;
    o.program = core::Program::Tabulon;
    o.addressCaption = "Print Return Address on Library Listing";
    o.swapTextCaption = "Substitute the Keyword for Question Text";
    o.addressChecked = true;
    o.rangeBits = 32;
    o.rangeEnabled = s.analysisSource == 1;
    o.rememberFontIndex = true;
    o.storeFontSize = true;
    o.owner = s.formMain.ifLoaded();
    // The dialog starts with the return address included.
    s.printSettings.includeReturnAddress = 1;
    return std::make_unique<vantrel::formPrintAnswers>(s.host, s.printSettings, o);
}

bool showPrintSurvey(Session& s, const std::string& caption) {
    vantrel::PrintSettings& p = s.printSettings;
    // The program-wide print fields are the ones the other print windows and the printer
    // selection change; the dialog starts from them.
    p.resetPrintMargins = s.resetPrintMargins != 0;
    p.printFontName = s.printFontName;
    p.printFontIndex = s.printFontIndex;
    p.printFontSize = s.printFontSize;

    s.PrintSurvey->setCaption(caption);
    s.PrintSurvey->showModal();
    s.PrintSurvey.unload();

    s.resetPrintMargins = p.resetPrintMargins ? -1 : 0;
    s.printFontName = p.printFontName;
    s.printFontIndex = static_cast<int16_t>(p.printFontIndex);
    s.printFontSize = p.printFontSize;
    s.analysis.fromQuestion = p.fromQuestion;
    s.analysis.toQuestion = p.toQuestion;
    s.analysis.printDialogAccepted = p.printDialogAccepted;
    return s.analysis.printDialogAccepted == -1;
}

namespace {

std::string numberText(int32_t n) { return basic::trim(basic::strLong(n)); }

// Prints the respondents; the progress window, when shown, is left for the caller to unload.
void printLoop(Session& s, vantrel::AnswerPrintout& printout, print::Printer& printer, bool everyRespondent) {
    core::WorkingAnswers& w = s.answers;
    w.noMoreRespondents = 0;
    if (everyRespondent) w.currentRespondent = 0;
    do {
        s.host.doEvents();
        if (s.progress.cancelRequested == -1) return;
        if (everyRespondent) {
            const core::ReadStatus read = core::readNextRespondent(s);
            if (read == core::ReadStatus::Finished) break;
            // A respondent whose record cannot be read has no answers to print; one whose texts
            // are damaged prints what could be read.
            if (read == core::ReadStatus::Failed) continue;
        }
        if (core::Status* status = s.Status.ifLoaded())
            status->labelProcessingTopCat.setCaption("Respondent : " + numberText(w.currentRespondent));
        else
            s.host.setPointer(forms::Pointer::Hourglass);

        printout.beginDocument();
        switch (printout.printRespondent()) {
        case vantrel::AnswerPrintout::Outcome::Printed:
            // Each respondent is a document of its own, starting again at page 1.
            printout.endDocument();
            break;
        case vantrel::AnswerPrintout::Outcome::Stopped:
            // Cancel: what was printed of this respondent goes out; nobody else is printed.
            printout.endDocument();
            return;
        case vantrel::AnswerPrintout::Outcome::GaveUp:
            // A question could not be read and the user gave up: this document is not finished.
            printer.abortDoc();
            return;
        }
    } while (everyRespondent && w.noMoreRespondents == 0);
}

}  // namespace

void printRespondentAnswers(Session& s, print::Printer& printer) {
    if (s.analysis.printDialogAccepted != -1) return;
    const bool everyRespondent = s.printCurrentOnly == 0;
    s.printSettings.printDialogAccepted = s.analysis.printDialogAccepted;
    vantrel::AnswerPrintout printout(s, s.printSettings, printer);
    printout.beforeQuestion = [&s](int32_t question) {
        if (core::Status* status = s.Status.ifLoaded())
            status->labelProcessingSubCat.setCaption("Question : " + numberText(question));
        return s.progress.cancelRequested != -1;
    };

    if (everyRespondent) {
        core::Status& status = *s.Status;
        status.setCaption("Question Report Status");
        status.labelProcessingStatus.setCaption("Formatting Question");
        status.frameStatus.setVisible(true);
        status.buttonCancelPrint.setVisible(true);
        status.labelProcessingTopCat.setVisible(true);
        status.labelProcessingSubCat.setVisible(true);
        status.labelProcessingQuestion.setVisible(false);
        // Clears cancelRequested, takes the menus away and holds every other command until the
        // window is unloaded below, when the printing has really ended.
        status.beginWork();
    } else {
        s.progress.cancelRequested = 0;
    }

    // Every respondent is one printout for the user: where the documents become files, one
    // message says where they went once the printing has ended.
    if (everyRespondent) printer.beginBatch();
    try {
        printLoop(s, printout, printer, everyRespondent);
    } catch (const basic::BasicError& e) {
        // The document being printed is discarded and the error shown with OK; the printout ends.
        printout.reportFailure(e);
    } catch (...) {
        if (everyRespondent) printer.endBatch();
        throw;
    }
    s.answers.noMoreRespondents = 0;
    s.Status.unload();
    s.host.setPointer(forms::Pointer::Default);
    if (everyRespondent) printer.endBatch();
}

void printRespondentAnswers(Session& s) { printRespondentAnswers(s, s.host.printer()); }

void printAllRespondents(Session& s) {
    s.printCurrentOnly = 0;
    s.host.setPointer(forms::Pointer::Hourglass);
    s.analysisSource = 1;   // answer labels are unpacked while printing
    // Respondents stored meanwhile by other stations (the menu has just read the count) are
    // printed too.
    s.lastRespondent() = s.surveyHeader.respondentCount;
    if (showPrintSurvey(s, "Print Respondents")) printRespondentAnswers(s);
    s.host.setPointer(forms::Pointer::Default);
}

}  // namespace tabulon
