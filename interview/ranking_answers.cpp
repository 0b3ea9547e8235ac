/*
 * Plugs ranking questions into the answer type table and keeps the button captions and the kept
 * text in step. Layout blanks the captions and colours, and restore then fills them in from the
 * text, so layout has to run first. A click reads the ranks from the captions, changes one of them
 * and writes it back to the text, from which a later restore draws.
 */
#include "interview/ranking_answers.h"

#include <algorithm>

#include "core/formats/survey_definition.h"
#include "interview/choice_answers.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

constexpr const char* RankFont = "MS Sans Serif";

int shownRanking(Interview& s) {
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return 0;
    return s.question().questionRecord.questionType == core::ranking ? q : 0;
}

int rankedCount(Interview& s) { return std::clamp<int>(s.question().questionRecord.answerCount, 0, AnswerButtonCount); }

// The kept text of the shown question, two characters per answer.
std::string& keptRanks(Interview& s, int q, int n) {
    // A reference into the stored answers, so a click's writes reach them directly. The length is
    // brought to two characters per answer (10 for 5 answers) so that the positions used by click
    // and restore exist.
    std::string& t = s.answers().verbatimTexts[static_cast<std::size_t>(q)];
    if (t.size() != static_cast<std::size_t>(2 * n)) t = basic::fixedField(t, static_cast<std::size_t>(2 * n));
    return t;
}

void setRankedLook(formMain& m, int i, bool ranked) {
    forms::Label& text = m.textBoxAnswer(i);
    text.setBackColor(ranked ? forms::colors::ActiveTitleBar : forms::colors::ButtonFace);
    text.setForeColor(ranked ? forms::colors::ActiveTitleBarText : forms::colors::ButtonText);
}

}  // namespace

void registerRankingAnswers(Interview& s) {
    AnswerType& t = s.answerTypes[core::ranking];
    t.layout = [&s] { showRanking(s); };
    t.restore = [&s] { restoreRanking(s); };
    t.buttonClick = [&s](int i) { rankingClick(s, i); };
    t.focus = [&s] { return s.formMain->button(1).setFocus(); };
}

void showRanking(Interview& s) {
    if (shownRanking(s) == 0) return;
    formMain& m = *s.formMain;
    const int n = rankedCount(s);
    m.labelAnswerInfo.setCaption("Rank an item by clicking on the answer or button in front of the answer.");
    for (int i = 1; i <= n; ++i) setRankedLook(m, i, false);
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        forms::CommandButton& b = m.button(i);
        b.setCaption("");
        b.setFontBold(true);
        forms::tryFont([&] { b.setFontName(RankFont); });
    }
    placeAnswerButtons(m, n);
    m.frameAnswers.setVisible(true);
}

void restoreRanking(Interview& s) {
    const int q = shownRanking(s);
    if (q == 0) return;
    formMain& m = *s.formMain;
    const int n = rankedCount(s);
    std::string& kept = s.answers().verbatimTexts[static_cast<std::size_t>(q)];
    if (kept.empty()) {
        kept = basic::space(2L * n);
        return;
    }
    const std::string& t = keptRanks(s, q, n);
    for (int i = 1; i <= n; ++i) {
        // Trimming turns the two blanks of an unranked answer into an empty caption, which is what
        // rankingClick takes as unranked.
        const std::string caption = basic::rtrim(basic::mid(t, 2L * (i - 1) + 1, 2));
        m.button(i).setCaption(caption);
        if (!basic::trim(caption).empty()) setRankedLook(m, i, true);
    }
}

void rankingClick(Interview& s, int i) {
    const int q = shownRanking(s);
    const int n = rankedCount(s);
    if (q == 0 || i < 1 || i > n) return;
    formMain& m = *s.formMain;
    forms::CommandButton& b = m.button(i);
    if (!b.caption().empty()) {
        b.setCaption("");
        setRankedLook(m, i, false);
    } else {
        // Tries 1, 2, 3 and so on against the captions: with 1 and 3 given, this click gets 2. The
        // clicked button has no rank, so at most n - 1 are taken and the search finds one within
        // n.
        int rank = 1;
        for (; rank <= n; ++rank) {
            bool given = false;
            for (int k = 1; k <= n && !given; ++k) {
                const std::string& c = m.button(k).caption();
                given = !c.empty() && basic::val(c) == rank;
            }
            if (!given) break;
        }
        b.setCaption(std::to_string(rank));
        setRankedLook(m, i, true);
    }
    std::string& t = keptRanks(s, q, n);
    // An empty caption overwrites nothing, so blanks clear the place first; without them a rank
    // taken away would stay in the text. Answer 3 has characters 5 and 6.
    basic::midAssign(t, 2L * (i - 1) + 1, "  ", 2);
    basic::midAssign(t, 2L * (i - 1) + 1, b.caption(), 2);
    m.labelQuestionAnswered.setVisible(basic::trim(t).empty());
}

}  // namespace vantrel
