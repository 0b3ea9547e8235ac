#include "interview/answer_printout_hook.h"

#include <memory>

#include "interview/form_main.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/print_settings.h"

namespace vantrel {

void connectAnswerPrintout(Interview& state) {
    // The margins, font and range chosen in the dialog stay for the next respondent of this run.
    auto settings = std::make_shared<PrintSettings>();
    state.hooks.showPrintSetup = [&state, settings] {
        const forms::Form* owner = state.formMain.ifLoaded();
        return showPrintSetupAndPrint(state.session, *settings, "Print Answers", owner);
    };
    state.hooks.printRespondentAnswers = nullptr;   // the dialog's acceptance already printed
}

}  // namespace vantrel
