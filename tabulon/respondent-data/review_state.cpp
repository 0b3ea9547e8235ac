/*
 * Loads a stored respondent into the session's working answers, opens the two review windows, and
 * checks the loaded answers against the question tables. Both windows are built with a reference
 * to the same ReviewState, so they share the mode, the current question and the edit flag. The
 * validation looks only at the working answers in memory, so a respondent has to be loaded first,
 * and unsaved edits are checked too. Read problems travel as a ReadStatus, which reportUnreadable
 * turns into a message.
 */
#include "tabulon/respondent-data/review_state.h"

#include <algorithm>
#include <cmath>

#include "core/respondent_records.h"
#include "tabulon/respondent-data/answers.h"
#include "tabulon/respondent-data/questions.h"

namespace tabulon {

// The session, owner, progress link and edit flag are held by reference and must outlive this
// object. The window factories capture this, so the object must stay at one address; copying is
// deleted for that reason too.
ReviewState::ReviewState(core::SurveySession& s, core::DialogOwner& o, core::ProgressLink& p, int16_t& armed)
    : survey(s),
      owner(o),
      progress(p),
      editArmed(armed),
      Answers([this] { return std::make_unique<tabulon::Answers>(survey.host, *this); }),
      Questions([this] { return std::make_unique<tabulon::Questions>(survey.host, *this); }) {}

// The windows refer back to this state, so they are destroyed here, while its other members still
// exist.
ReviewState::~ReviewState() {
    Questions.destroy();
    Answers.destroy();
}

core::ReadStatus ReviewState::loadRespondent(int32_t respondent) {
    core::WorkingAnswers& w = survey.answers;
    w.loadedRespondent = respondent;
    // A response file that is not open counts as a failed read.
    core::ReadStatus status = core::ReadStatus::Failed;
    if (survey.files.rdb.isOpen()) status = core::readRespondentRecord(survey, survey.files.rdb, respondent);
    // Cleared whether or not the read succeeded, so that filling the controls for the new
    // respondent cannot count as edits.
    editArmed = 0;
    // The record comes first, then its texts. The result is that of the second step, so a readable
    // record with damaged texts is still reported.
    if (status == core::ReadStatus::Read) return core::loadRespondentAnswers(survey);
    // Nothing of the respondent shown before may stay behind.
    w.clearAnswers();
    return status;
}

void ReviewState::reportUnreadable(int32_t respondent, core::ReadStatus status) {
    // Callers can pass on any status; a complete read shows nothing.
    if (status == core::ReadStatus::Read) return;
    survey.host.msgBox("Response record " + std::to_string(respondent) + " could not be read completely:\r\n" +
                           survey.lastProblem,
                       forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Respondent Record Information");
}

int32_t ReviewState::reachableRespondents() const {
    return std::min<int32_t>(survey.answers.lastRespondent, 32767);
}

void openAnswersWindow(ReviewState& review) {
    core::SurveySession& s = review.survey;
    s.host.setPointer(forms::Pointer::Hourglass);
    // The callback is optional, and calling an empty std::function would throw.
    if (review.progress.setMainMenus) review.progress.setMainMenus(0);
    review.Answers.unload();
    const bool comments = s.surveyHeader.surveyOptions.commentsEnabled == 1;
    tabulon::Answers& window = review.Answers.get();
    window.setHeight(comments ? 3630 : 1940);
    window.textBoxCommentField.setEnabled(comments);
    window.show();
}

void showQuestionReview(ReviewState& review, int16_t question) {
    const int n = review.survey.tables.questionCount();
    // Also protects the clamp below, whose upper bound must not be less than 1. With 9 questions,
    // a request for 12 shows question 9.
    if (n < 1 || review.survey.surveyHeader.questionCount < 1) return;
    // Set before the window is created, because its handlers test the mode.
    review.reviewMode = 0;
    review.currentQuestion = std::clamp<int32_t>(question, 1, n);
    review.survey.host.setPointer(forms::Pointer::Hourglass);
    review.Questions.unload();
    review.Questions->setHeight(6315);
    review.Questions->frameRespondent.setVisible(false);
    // Returns only when the user has closed the window; the unloading and the normal pointer
    // follow from that.
    review.Questions->showModal();
    review.Questions.unload();
    review.survey.host.setPointer(forms::Pointer::Default);
}

bool respondentFailsValidation(const core::SurveySession& s) {
    const core::WorkingAnswers& w = s.answers;
    if (w.responseRecord.commentLength < 0) return true;
    // Questions count from 1, and the smaller count keeps the index valid in both the answers and
    // the tables.
    const int questions = std::min(w.questionCount(), s.tables.questionCount());
    for (int q = 1; q <= questions; ++q) {
        const auto i = static_cast<std::size_t>(q);
        // Wide integers keep products such as n * fl from overflowing on damaged values.
        const long long n = s.tables.answerCounts[i];
        // A local width: the survey's own table keeps the stored field length.
        long long fl = s.tables.fieldLengths[i];
        const long long v = w.chosenAnswers[i];
        const long long t = w.textRefs[i];
        const std::string& other = w.verbatimTexts[i];
        switch (s.tables.questionTypes[i]) {
        case core::infoText:
        case core::ratingScale:
        case core::scrollBar:
            if (v < 0 || v > n) return true;
            break;
        case core::singleChoice:
            if (v < 0 || v > n) return true;
            if (fl > 0 && static_cast<long long>(other.size()) > fl) return true;
            break;
        case core::multipleChoice:
            if (static_cast<long long>(w.choiceLists[i].size()) > 3 * n + 3) return true;
            if (fl > 0 && static_cast<long long>(other.size()) > fl) return true;
            break;
        case core::ranking:
            // Ranks are two characters wide when no field length is given, matching what
            // clickRanking writes: 5 answers need a length of 10, or 0 when nothing was stored.
            if (fl == 0) fl = 2;
            [[fallthrough]];
        case core::multiField:
            if (t != 0 && t != n * fl) return true;
            break;
        case core::openEnded:
            // For open-ended questions n sets the allowed text length instead of counting answers:
            // 80 allows 0 to 130.
            if (n < 115 && (t < 0 || t > n + 50)) return true;
            if (n == 115 && (t < 0 || t > 32767)) return true;
            break;
        case core::dualScale: {
            // The cast back to a signed value lets a damaged left half come out negative and fail
            // the range test.
            const long long high = static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFFF0000u);
            // 131079 has a high part of 131072; divided and rounded down, this gives left answer
            // 2, and the low half gives 7.
            const double first = std::floor(static_cast<double>(high) / 65535.0);
            const long long second = v & 0xFFFF;
            if (first < 0 || first > static_cast<double>(n) / 2 || second > n) return true;
            if (fl >= 1) {
                const std::size_t mark1 = other.find(core::SegmentEnd);
                // Without a mark the whole text is the first part. Each part is measured against
                // the field length separately.
                const std::string o1 = other.substr(0, mark1);
                std::string o2;
                if (mark1 != std::string::npos) {
                    const std::size_t mark2 = other.find(core::SegmentEnd, mark1 + 1);
                    o2 = other.substr(mark1 + 1, mark2 == std::string::npos ? std::string::npos : mark2 - mark1 - 1);
                }
                if (static_cast<long long>(o1.size()) > fl || static_cast<long long>(o2.size()) > fl) return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}

}  // namespace tabulon
