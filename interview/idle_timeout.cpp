#include "interview/idle_timeout.h"

#include "interview/display_engine.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_need_more.h"
#include "interview/form_resp_id.h"
#include "interview/form_thankyou.h"
#include "interview/navigation.h"
#include "interview/printout/form_print_answers.h"
#include "interview/survey_opening.h"

namespace vantrel {

void stopNeedMoreTimer(Interview& s) {
    if (formNeedMore* f = s.formNeedMore.ifLoaded()) {
        f->timerNeedMore.setTimerEnabled(false);
        f->timerNeedMore.setInterval(0);
    }
}

void idleTimerTick(Interview& s) {
    if (s.saving) return;   // a response is being stored: nothing may end the interview now
    if (s.idleMinutes + 1 < s.options().timerDuration) {
        ++s.idleMinutes;
        restartTimeOut(s);
        return;
    }
    {
        formNeedMore& prompt = *s.formNeedMore;
        prompt.timerNeedMore.setTimerEnabled(false);
        prompt.timerNeedMore.setInterval(formNeedMore::AnswerWaitMs);
        prompt.timerNeedMore.setTimerEnabled(true);
    }
    s.host.beep();
    s.formNeedMore->showModal();
    // Whatever closed the prompt, its own wait is over.
    stopNeedMoreTimer(s);
    if (s.wantsMoreTime) {
        restartTimeOut(s);
        return;
    }
    startOver(s);
}

void startOver(Interview& s) {
    if (formMain* m = s.formMain.ifLoaded()) {
        m->timerTimeOut.setTimerEnabled(false);
        m->timerTimeOut.setInterval(0);
    }
    s.formRespID.unload();
    s.host.doEvents();
    s.formConfirm.unload();
    s.host.doEvents();
    s.formOpenfile.unload();
    s.host.doEvents();
    s.formComments.unload();
    s.host.doEvents();
    s.formPrintAnswers.unload();
    s.host.doEvents();
    s.formThankyou.unload();
    s.host.doEvents();
    // Help opened during the interview (F1 in any of its windows) goes with it: the next
    // respondent starts on the first question, not on the last one's help page.
    s.host.closeHelp();
    s.host.doEvents();
    s.keepSurveyOpen = true;
    endSession(s);
    formMain& m = *s.formMain;
    if (m.buttonStartSurvey.enabled()) m.buttonStartSurvey_Click();
}

}  // namespace vantrel
