/*
 * Builds the shared state object of the interviewing program and takes it apart again. The
 * constructor ties the forms to this object, then registers the answer types and the printout once
 * the members exist. The destructor destroys the forms in a fixed order, the main window last.
 */
#include "interview/interview.h"

#include "interview/answer_printout_hook.h"
#include "interview/choice_answers.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/answer_types.h"
#include "interview/form_need_more.h"
#include "interview/printout/form_print_answers.h"

namespace vantrel {

Interview::Interview(forms::Host& h)
    : host(h),
      session(h, core::Program::Vantrel),
      formMain(*this),
      formConfirm(*this),
      formRespID(*this),
      formThankyou(*this),
      formComments(*this),
      formNeedMore(*this),
      formPrintAnswers([this] {
          // Evaluated when the factory runs, so the question count and owner are those of that
          // moment, not of start-up.
          PrintSetupOptions options = PrintSetupOptions::interviewing(questionCount());
          options.owner = formMain.ifLoaded();
          return std::make_unique<vantrel::formPrintAnswers>(host, printSettings, options);
      }),
      formOpenfile(h, openFileChoice, dialogOwner) {
    dialogOwner.program = core::Program::Vantrel;
    dialogOwner.mainWindow = [this]() -> forms::Form* { return formMain.ifLoaded(); };
    registerChoiceAnswers(*this);
    registerAnswerTypes(*this);
    connectAnswerPrintout(*this);
}

Interview::~Interview() {
    // The dialogs refer to the main window: they go first.
    formPrintAnswers.destroy();
    formNeedMore.destroy();
    formOpenfile.destroy();
    formComments.destroy();
    formThankyou.destroy();
    formRespID.destroy();
    formConfirm.destroy();
    formMain.destroy();
    host.collectUnloaded();
}

// The visibility of Finish serves as the flag, which startSurvey sets. ifLoaded is used so that
// asking does not load the main window; without one the answer is false.
bool Interview::interviewUnderWay() {
    const vantrel::formMain* main = formMain.ifLoaded();
    return main && main->buttonFinishSurvey.visible();
}

}  // namespace vantrel
