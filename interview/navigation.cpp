/*
 * Starts an interview and moves it from question to question. startSurvey clears the answers, gets
 * past the access code, switches the main window to its question controls and then calls
 * nextQuestion from position 0. nextQuestion and previousQuestion set moveDirection and
 * currentQuestion before showQuestion runs, and ask shownQuestionMayBeLeft first, except while an
 * interview is starting. While s.saving is set, none of the three does anything.
 */
#include "interview/navigation.h"

#include "core/formats/survey_definition.h"
#include "interview/display_engine.h"
#include "interview/finish_interview.h"
#include "interview/form_comments.h"
#include "interview/form_main.h"
#include "interview/form_resp_id.h"
#include "interview/question_pictures.h"
#include "interview/survey_opening.h"

namespace vantrel {

namespace {

constexpr forms::Color Blue = forms::rgb(0, 0, 255);

// Asks for the access code until it is given or the respondent gives up. False: no interview.
bool accessCodeGiven(Interview& s) {
    const std::string stored = s.header().accessCode;
    // A code that decodes to nothing means the survey has none, so no window appears.
    if (core::decodeAccessCode(stored).empty()) return true;
    // startSurvey has just raised this counter. If another start runs while the window is modal, 5
    // becomes 6, say, and the loop ends without touching the newer session.
    const uint32_t generation = s.interviewGeneration;
    for (;;) {
        {
            formRespID& r = *s.formRespID;
            r.textBoxRespondentID.setText("");
            r.labelRespondentID.setCaption("Enter the Survey Access Code");
            r.setCaption("Survey Access Authentication");
            r.showModal();
        }
        // A time-out that started the interview over meanwhile owns the screen now.
        if (s.interviewGeneration != generation) return false;
        // Closed by its close box, the window is gone: a fresh one reads empty.
        const std::string typed = s.formRespID->textBoxRespondentID.text();
        if (core::accessCodeMatches(stored, typed)) {
            s.formRespID->textBoxRespondentID.setText("");
            s.formRespID.unload();
            return true;
        }
        if (s.host.msgBox("Incorrect Survey Access Code\r\nWould you like to try again?", forms::MsgButtons::YesNo,
                          forms::MsgIcon::None, "Survey Access Denied") == forms::MsgResult::Yes)
            continue;
        // startOver sets this flag to true before its own endSession call, so it has to be cleared
        // here before the session ends.
        s.keepSurveyOpen = false;
        endSession(s);
        s.formRespID.unload();
        return false;
    }
}

}  // namespace

// Also true when there is nothing to check: a number outside 1 to questionCount, an unknown type,
// or a type without a check. The type is tested before it is used as an index into answerTypes.
bool shownQuestionMayBeLeft(Interview& s) {
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return true;
    const int type = s.question().questionRecord.questionType;
    if (type < core::infoText || type > core::dualScale) return true;
    const AnswerType& t = s.answerTypes[static_cast<std::size_t>(type)];
    return !t.checkBeforeLeaving || t.checkBeforeLeaving();
}

// The order matters. The answers are emptied even when no survey is open, the generation is raised
// before accessCodeGiven takes its copy, and the screen changes only after the code is accepted.
void startSurvey(Interview& s) {
    if (s.saving) return;
    formMain& m = *s.formMain;
    s.shownQuestion = 1;
    s.startInProgress = false;
    if (s.options().timerEnabled == 1) m.buttonSelectSurvey.setEnabled(false);
    s.answers().reset(s.questionCount());
    s.answers().responseRecord.commentPosition = 0;
    s.answers().responseRecord.commentLength = 0;
    if (!s.sdbOpen) return;
    ++s.interviewGeneration;
    if (!accessCodeGiven(s)) return;

    // Fetched again because events ran while the code window was modal, and a reference taken
    // before it may no longer hold.
    formMain& main = *s.formMain;
    // Makes nextQuestion skip its leaving checks, as no question has been shown yet in this
    // interview.
    s.startInProgress = true;
    main.buttonNextQuestion.setEnabled(true);
    if (s.options().allowReview == 1) main.buttonPreviousQuestion.setEnabled(true);
    main.buttonStartSurvey.setEnabled(false);
    main.frameStart.setVisible(false);
    main.frameSelect.setVisible(false);
    main.buttonFinishSurvey.setVisible(true);
    main.buttonSelectSurvey.setVisible(false);
    main.buttonExitSurvey.setVisible(false);
    s.currentQuestion = 0;
    nextQuestion(s);
    s.startInProgress = false;
    clearComment(s);
    main.buttonEnterComments.setVisible(s.options().commentsEnabled == 1);
}

void nextQuestion(Interview& s) {
    if (s.saving) return;
    formMain& m = *s.formMain;
    leavePictureView(s);
    if (!s.startInProgress) {
        if (!shownQuestionMayBeLeft(s)) return;
        // A first skip target equal to the question's own number marks a required answer: on
        // question 7, a target of 7 holds the respondent there while labelQuestionAnswered is
        // still visible.
        const int16_t required = s.question().skipTargets[0];
        if (s.options().skipPatternsEnabled == 1 && m.labelQuestionAnswered.visible() &&
            required == s.currentQuestion) {
            m.labelQuestionAnswered.setForeColor(Blue);
            m.labelQuestionAnswered.setCaption("Please Answer");
            s.host.beep();
            return;
        }
    }
    s.moveDirection = 1;
    s.currentQuestion += 1;
    showQuestion(s);
    if (s.currentQuestion <= s.questionCount()) {
        showViewImageButtons(s);
        return;
    }
    // Past the last question, or sent beyond it by a skip target: the question still on the
    // screen stays the current one, so Return to Survey goes on where the respondent was.
    s.currentQuestion = s.shownQuestion;
    finishInterview(s);
}

void previousQuestion(Interview& s) {
    if (s.saving) return;
    formMain& m = *s.formMain;
    leavePictureView(s);
    // The button's enabled state is the permission to go back, which startSurvey grants when
    // allowReview is 1. Testing it here also stops calls that do not come from a click.
    if (!m.buttonPreviousQuestion.enabled()) return;
    if (!shownQuestionMayBeLeft(s)) return;
    if (s.currentQuestion <= 1) {
        s.host.beep();
        if (s.options().timerEnabled == 0) s.host.beep();
        return;
    }
    s.moveDirection = -1;
    s.currentQuestion -= 1;
    showQuestion(s);
    showViewImageButtons(s);
}

}  // namespace vantrel
