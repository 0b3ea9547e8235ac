#include "interview/finish_interview.h"

#include <cmath>

#include "core/file_error.h"
#include "core/formats/response_file.h"
#include "core/respondent_store.h"
#include "interview/display_engine.h"
#include "interview/form_confirm.h"
#include "interview/form_main.h"
#include "interview/form_thankyou.h"
#include "interview/idle_timeout.h"
#include "interview/navigation.h"
#include "interview/question_pictures.h"
#include "interview/survey_opening.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

constexpr int SaveTries = 1000;
constexpr int SavePauseMs = 2;
constexpr int LongTextAnswerCount = 115;

const char* const CorruptedMessage =
    "Your survey answers have been corrupted\r\n"
    "and will NOT be saved to the survey file.\r\n"
    "Please inform your survey administrator!";

// Marks a save under way for as long as it runs, whatever way it ends.
class SavingScope {
public:
    explicit SavingScope(Interview& s) : s_(s), busy_(s.host) { s_.saving = true; }
    ~SavingScope() { s_.saving = false; }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    Interview& s_;
    forms::Host::BusyScope busy_;   // input dropped, timers held; only painting runs
};

// The print offer after a stored response. False when the interview was started over meanwhile.
bool offerPrintout(Interview& s, uint32_t generation) {
    forms::Host& host = s.host;
    if (s.options().allowPrintAnswers != 1) return true;
    if (host.msgBox("Print a copy of your answers?", forms::MsgButtons::YesNo, forms::MsgIcon::None,
                    "Print Answers") != forms::MsgResult::Yes)
        return true;
    if (s.questionCount() < 1) {
        host.msgBox("There are No Questions to Print", forms::MsgButtons::OK, forms::MsgIcon::None,
                    "Print Question Information Message");
        return true;
    }
    for (;;) {
        host.setPointer(forms::Pointer::Hourglass);
        s.printDialogAccepted = false;   // a dialog closed by its close box prints nothing
        if (s.hooks.showPrintSetup) s.printDialogAccepted = s.hooks.showPrintSetup();
        if (s.interviewGeneration != generation) return false;
        if (s.printDialogAccepted && s.hooks.printRespondentAnswers) s.hooks.printRespondentAnswers();
        host.setPointer(forms::Pointer::Default);
        if (!s.printDialogAccepted) return true;
        if (host.msgBox("Are you satisfied with the print out?", forms::MsgButtons::YesNo, forms::MsgIcon::None,
                        "Print Answers") == forms::MsgResult::Yes)
            return true;
    }
}

}  // namespace

void finishInterview(Interview& s) {
    if (s.saving) return;
    formMain& m = *s.formMain;
    resetIdleCount(s);
    leavePictureView(s);
    if (!shownQuestionMayBeLeft(s)) return;

    const uint32_t generation = s.interviewGeneration;
    forms::Control* answerControl = answerControlInUse(m);
    s.endChoice = endReturn;   // a window closed without a choice returns to the survey
    s.formConfirm->showModal();
    s.formConfirm.unload();
    if (s.interviewGeneration != generation) {   // started over while the window was open
        s.endChoice = endReturn;
        return;
    }
    resetIdleCount(s);
    s.host.doEvents();
    if (s.interviewGeneration != generation) {
        s.endChoice = endReturn;
        return;
    }
    if (s.endChoice == endReturn) {
        // Back to the question: never on Finish, where the next Enter would end again.
        focusBackOnQuestion(s, answerControl);
        return;
    }

    m.buttonViewImageTop.setVisible(false);
    m.buttonViewImageBot.setVisible(false);
    m.buttonEnterComments.setVisible(false);
    m.imageGlobal.setVisible(false);
    if (s.surveyPictureShown)
        m.displaySurveyPicture();
    else if (s.programPictureShown)
        m.showProgramPicture();

    bool thank = false;   // a stored response is thanked for
    if (s.endChoice == endSave) {
        buildResponseRecord(s);
        if (checkAnswersIntact(s)) {
            saveResponse(s);
            s.host.setPointer(forms::Pointer::Default);
            resetIdleCount(s);
            if (!s.responseSaved) {
                // The interview goes on: give back what Finish took off the screen.
                m.buttonEnterComments.setVisible(s.options().commentsEnabled == 1);
                showViewImageButtons(s);
                focusBackOnQuestion(s, answerControl);
                s.endChoice = endReturn;
                return;
            }
            if (!offerPrintout(s, generation)) return;
            thank = true;
        }
    }

    formMain& main = *s.formMain;
    main.buttonNextQuestion.setEnabled(false);
    main.buttonPreviousQuestion.setEnabled(false);
    // Help the respondent opened goes with the interview, as at Start Over: the next person at
    // the station starts without it.
    s.host.closeHelp();
    s.keepSurveyOpen = true;
    endSession(s);
    if (thank) {
        // Shown over the start screen: the next person at the station never sees the last
        // respondent's question and answer behind it.
        const uint32_t shownAfter = s.interviewGeneration;
        showThankYou(s);
        if (s.interviewGeneration != shownAfter) return;   // started over meanwhile
    }
    s.idleMinutes = 0;
    if (s.surveyPictureShown) {
        stopNeedMoreTimer(s);
        main.timerTimeOut.setTimerEnabled(false);
        main.timerTimeOut.setInterval(0);
    } else {
        restartTimeOut(s);
    }
}

void buildResponseRecord(Interview& s) {
    const int n = s.questionCount();
    core::WorkingAnswers& w = s.answers();
    core::ResponseRecord& rec = w.responseRecord;
    const core::QuestionTables& t = s.session.tables;
    rec.resize(n);
    core::writeStamp(rec.stamp, s.host.now());
    s.builtCommentLength = 0;
    if (s.session.files.tdbOpen()) {
        for (int q = 1; q <= n; ++q) {
            const auto i = static_cast<std::size_t>(q);
            std::string& text = w.verbatimTexts[i];
            switch (t.questionTypes[i]) {
            case core::ranking:
            case core::multiField: rec.answerTextRefs[i] = static_cast<int32_t>(text.size()); break;
            case core::openEnded:
                text = basic::rtrim(text);
                rec.answerTextRefs[i] = static_cast<int32_t>(text.size());
                break;
            case core::dualScale:
                if (text.size() >= 3) rec.answerTextRefs[i] = static_cast<int32_t>(text.size());
                break;
            default: break;
            }
        }
        if (s.options().commentsEnabled == 1) {
            s.builtCommentLength = static_cast<int32_t>(w.respondentComment.size());
            rec.commentLength = static_cast<int16_t>(s.builtCommentLength <= 32767 ? s.builtCommentLength : 0);
        }
    }
    for (int q = 1; q <= n; ++q) {
        const auto i = static_cast<std::size_t>(q);
        switch (t.questionTypes[i]) {
        case core::singleChoice:
        case core::multipleChoice:
        case core::ratingScale:
        case core::dualScale: rec.answerValues[i] = w.chosenAnswers[i]; break;
        case core::scrollBar:
            if (w.chosenAnswers[i] != 0)
                rec.answerValues[i] = core::sliderStepOfPosition(w.chosenAnswers[i]);
            break;
        default: break;
        }
    }
}

bool checkAnswersIntact(Interview& s) {
    auto corrupted = [&](const std::string& title) {
        s.host.msgBox(CorruptedMessage, forms::MsgButtons::OK, forms::MsgIcon::Critical, title);
        return false;
    };
    if (s.builtCommentLength < 0 || s.builtCommentLength > 32767) return corrupted("Comments Corrupted");
    const core::ResponseRecord& rec = s.answers().responseRecord;
    const core::QuestionTables& t = s.session.tables;
    for (int q = 1; q <= s.questionCount(); ++q) {
        const auto i = static_cast<std::size_t>(q);
        const long n = t.answerCounts[i];
        const long value = rec.answerValues[i];
        const long ref = rec.answerTextRefs[i];
        bool sound = true;
        switch (t.questionTypes[i]) {
        case core::infoText:
        case core::singleChoice:
        case core::ratingScale:
        case core::scrollBar: sound = value >= 0 && value <= n; break;
        case core::multipleChoice:
            sound = static_cast<long>(s.answers().choiceLists[i].size()) <= 3 * n + 3;
            break;
        case core::ranking:
        case core::multiField: sound = ref == 0 || ref == n * t.fieldLengths[i]; break;
        case core::openEnded:
            if (n <= LongTextAnswerCount - 1)
                sound = ref >= 0 && ref <= n;
            else if (n == LongTextAnswerCount)
                sound = ref >= 0 && ref <= 32767;
            break;
        default: break;
        }
        if (!sound) return corrupted("Answer for question " + basic::strLong(q) + " Corrupted");
    }
    return true;
}

void saveResponse(Interview& s) {
    s.host.setPointer(forms::Pointer::Hourglass);
    s.responseSaved = false;
    SavingScope saving(s);
    core::RetryScope retry(s.host, SaveTries, core::Program::Vantrel);
    retry.setPauseMs(SavePauseMs);
    retry.setPumpEvents(true);
    retry.setHourglassAfterRetry(true);
    const core::StoreOutcome outcome = core::saveInterviewResponse(s.session, retry);
    // Once the header is written the response is stored, also when releasing the lock failed.
    s.responseSaved = outcome.stored;
}

void showThankYou(Interview& s) {
    formThankyou& f = *s.formThankyou;
    f.fillFromHeader();
    f.showModal();
    s.formThankyou.unload();
}

}  // namespace vantrel
