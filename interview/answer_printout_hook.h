#pragma once
// Connects the print offer of Finish to the answer printout and its print-setup dialog, when the
// program is built with them.
#include "interview/interview.h"

namespace vantrel {

// Sets state.hooks.showPrintSetup (the dialog "Print Answers", then the printout when accepted).
void connectAnswerPrintout(Interview& state);

}  // namespace vantrel
