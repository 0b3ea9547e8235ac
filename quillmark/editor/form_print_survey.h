#pragma once
// The design program's print-setup dialog and the File menu's two printing commands: Printer
// Setup and Print Survey Form, which shows the dialog and prints the blank questionnaire.
#include <cstdint>

#include "interview/printout/form_print_answers.h"
#include "platform/forms/form_ref.h"
#include "quillmark/editor/questionnaire_printout.h"

namespace print { class Printer; }

namespace quillmark {

struct QuestionEditor;

// The shared print-setup dialog with the design program's two option boxes: the return address
// and no question numbers. Both store their value the moment they are clicked.
class formPrintSurvey : public vantrel::formPrintAnswers {
public:
    formPrintSurvey(forms::Host& host, QuestionnairePrintSettings& settings, Designer& designer,
                    const forms::Form* owner = nullptr, print::Printer* printer = nullptr);

    forms::CheckBox& checkboxNoQNums;   // the shared dialog's second option box

    void checkBoxAddress_Click();
    void checkboxNoQNums_Click();

    static vantrel::PrintSetupOptions surveyOptions(int32_t questionCount, const forms::Form* owner,
                                                    print::Printer* printer);

private:
    QuestionnairePrintSettings& survey_;
    Designer& designer_;
};

// The printing commands of the design program and what they keep for the run.
struct QuestionnairePrint {
    explicit QuestionnairePrint(QuestionEditor& editor);

    QuestionEditor& editor;
    QuestionnairePrintSettings settings;
    PrintProgress* progress = nullptr;    // the progress window; none: no progress shown
    const forms::Form* owner = nullptr;   // the main window, to centre the dialog over
    print::Printer* printer = nullptr;    // nullptr: the host's printer
    // The running printout, so that the progress window's Cancel can reach it.
    QuestionnairePrintout* running = nullptr;
    QuestionnairePrintout::Outcome lastOutcome = QuestionnairePrintout::Outcome::NotAccepted;

    forms::FormRef<quillmark::formPrintSurvey> formPrintSurvey;

    print::Printer& activePrinter() const;
    // The progress window's Cancel.
    void requestCancel();
};

// File menu "Printer &Setup": the printer dialog (failures ignored); the next print set-up starts
// from the default margins.
void menuPrinterSelection_Click(QuestionnairePrint& job);
// File menu "&Print Survey Form": the print-setup dialog, then the printout, then the editor shows
// the question it showed before.
void menuPrintQuestions_Click(QuestionnairePrint& job);

}  // namespace quillmark
