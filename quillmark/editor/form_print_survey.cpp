// The design program's print-setup dialog and the File menu's Printer Setup and Print Survey Form.
#include "quillmark/editor/form_print_survey.h"

#include "core/file_error.h"
#include "platform/basic/basic_error.h"
#include "platform/basic/harmless_errors.h"
#include "platform/print/printer.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/designer.h"

namespace quillmark {

namespace {


}  // namespace

vantrel::PrintSetupOptions formPrintSurvey::surveyOptions(int32_t questionCount, const forms::Form* owner,
                                                         print::Printer* printer) {
    vantrel::PrintSetupOptions o;
    o.questionCount = questionCount;
    o.program = core::Program::Quillmark;
    o.addressCaption = "Print Return Address on the Survey Form";
    o.swapTextCaption = "Suppress Question Numbers on the Survey";
    o.addressChecked = true;
    o.rangeBits = 16;
    o.readOptionBoxes = false;   // the boxes store their values when clicked
    o.owner = owner;
    o.printer = printer;
    return o;
}

formPrintSurvey::formPrintSurvey(forms::Host& host, QuestionnairePrintSettings& settings, Designer& designer,
                                 const forms::Form* owner, print::Printer* printer)
    : vantrel::formPrintAnswers(host, settings.paper,
                                surveyOptions(designer.surveyHeader.questionCount, owner, printer)),
      checkboxNoQNums(checkBoxSwapText),
      survey_(settings),
      designer_(designer) {
    setCaption("Print Options");
    checkBoxAddress.onClick = [this] { checkBoxAddress_Click(); };
    checkboxNoQNums.onClick = [this] { checkboxNoQNums_Click(); };
}

void formPrintSurvey::checkBoxAddress_Click() {
    survey_.paper.includeReturnAddress = static_cast<int16_t>(checkBoxAddress.value() == 0 ? 0 : 1);
}

void formPrintSurvey::checkboxNoQNums_Click() {
    survey_.suppressQuestionNumbers = static_cast<int16_t>(checkboxNoQNums.value() == 0 ? 0 : 1);
    if (survey_.suppressQuestionNumbers == 1 && designer_.surveyHeader.surveyOptions.skipPatternsEnabled != 0)
        host().msgBox("Skip Patterns are enabled for this survey.\r\nIf question numbers are suppressed, the\r\n"
                      "respondent will not know where to skip!",
                      forms::MsgButtons::OK, forms::MsgIcon::Information, "Skip Pattern Warning");
}

// ---------------------------------------------------------------------------------------------

QuestionnairePrint::QuestionnairePrint(QuestionEditor& editor)
    : editor(editor),
      formPrintSurvey([this] {
          return std::make_unique<quillmark::formPrintSurvey>(this->editor.designer.host, settings,
                                                              this->editor.designer, owner, printer);
      }) {}

print::Printer& QuestionnairePrint::activePrinter() const {
    return printer ? *printer : editor.designer.host.printer();
}

void QuestionnairePrint::requestCancel() {
    if (running) running->cancelRequested = true;
}

void menuPrinterSelection_Click(QuestionnairePrint& job) {
    // No printer installed, or the dialog failed: the margins are reset all the same.
    basic::tryOptional([&] { job.editor.designer.host.printerDialog(); });
    job.settings.paper.resetPrintMargins = true;
}

namespace {

// The editor shows again the question it showed before printing, read anew from the file.
void restoreEditor(QuestionnairePrint& job) {
    Designer& d = job.editor.designer;
    d.currentQuestion = job.editor.actionQuestion;
    d.applyNow = 0;
    if (job.editor.formQuestionEditor.isLoaded())
        job.editor.formQuestionEditor.get().applyPendingAction();
    else
        d.view().showCurrentQuestion();
}

}  // namespace

void menuPrintQuestions_Click(QuestionnairePrint& job) {
    Designer& d = job.editor.designer;
    forms::Host& host = d.host;
    job.lastOutcome = QuestionnairePrintout::Outcome::NotAccepted;
    if (d.surveyHeader.questionCount <= 0) {
        host.msgBox("No questions to print in this file!", forms::MsgButtons::OK, forms::MsgIcon::Information,
                    "Print Questions in File");
        return;
    }
    host.setPointer(forms::Pointer::Hourglass);
    try {
        formPrintSurvey& dialog = job.formPrintSurvey.get();
        dialog.checkboxNoQNums.setValue(job.settings.suppressQuestionNumbers != 0 ? 1 : 0);
        dialog.checkBoxAddress.setValue(job.settings.paper.includeReturnAddress == 1 ? 1 : 0);
        dialog.showModal();
    } catch (const basic::BasicError& error) {
        // A printer that cannot be asked for its page or fonts: nothing is printed.
        job.settings.paper.printDialogAccepted = 0;
        core::showFileError(host, error, core::Program::Quillmark);
    }
    if (job.formPrintSurvey.isLoaded()) job.formPrintSurvey.get().unload();
    host.setPointer(forms::Pointer::Default);
    if (job.settings.paper.printDialogAccepted != -1) return;

    job.editor.actionQuestion = job.editor.formQuestionEditor.isLoaded()
                                    ? job.editor.formQuestionEditor.get().scrollBarQuestion.value()
                                    : d.currentQuestion;
    QuestionnairePrintout printout(d, job.settings, job.activePrinter(), job.progress);
    job.running = &printout;
    job.lastOutcome = printout.printBlankQuestionnaire();
    job.running = nullptr;
    restoreEditor(job);
}

}  // namespace quillmark
