#include "interview/answer_printout_hook.h"

namespace vantrel {

// Built without the answer printout: the print offer's hooks stay empty.
void connectAnswerPrintout(Interview&) {}

}  // namespace vantrel
