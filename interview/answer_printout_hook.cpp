#include "interview/answer_printout_hook.h"

#include "interview/form_main.h"
#include "interview/printout/answer_printout.h"
#include "interview/printout/form_print_answers.h"

namespace vantrel {

void connectAnswerPrintout(Interview& state) {
    state.hooks.showPrintSetup = [&state] {
        // Start Over may end this interview while the dialog is open; what it leaves is then not
        // printed.
        const uint32_t generation = state.interviewGeneration;
        return showPrintSetupAndPrint(state.session, state.printSettings, state.formPrintAnswers, "Print Answers",
                                      [&state, generation] { return state.interviewGeneration == generation; });
    };
    state.hooks.printRespondentAnswers = nullptr;   // the dialog's acceptance already printed
}

}  // namespace vantrel
