/*
 * Joins the rating, ranking, numeric, open and dual-scale answers to the interview in two separate
 * steps. The first lets each type's module enter its procedures in the state, from where the
 * display engine runs them by question type. The second passes events of the main window's
 * controls on to the window's handler methods.
 */
#include "interview/answer_types.h"

#include "interview/dual_scale_answers.h"
#include "interview/form_main.h"
#include "interview/numeric_answers.h"
#include "interview/open_answers.h"
#include "interview/ranking_answers.h"
#include "interview/rating_answers.h"

namespace vantrel {

void registerAnswerTypes(Interview& s) {
    registerRatingAnswers(s);
    registerRankingAnswers(s);
    registerNumericAnswers(s);
    registerOpenAnswers(s);
    registerDualScaleAnswers(s);
}

void connectAnswerEvents(formMain& m) {
    // The lambdas hold the window by reference, so it must stay at its address while they can run.
    // Key handlers get the key by reference, so a change they make reaches the event's caller.
    m.textBoxFieldQTY.onChange = [&m](int i) { m.textBoxFieldQTY_Change(i); };
    m.textBoxFieldQTY.onKeyPress = [&m](int i, int& k) { m.textBoxFieldQTY_KeyPress(i, k); };
    m.textBoxVerbatim.onChange = [&m] { m.textBoxVerbatim_Change(); };
    m.textBoxVerbatim.onKeyPress = [&m](int& k) { m.textBoxVerbatim_KeyPress(k); };
    m.textBoxQuestion.onChange = [&m](int i) { m.textBoxQuestion_Change(i); };
    m.textBoxQuestion.onClick = [&m](int i) { m.textBoxQuestion_Click(i); };
    m.textBoxAnswerOther2.onChange = [&m] { m.textBoxAnswerOther2_Change(); };
    m.textBoxAnswerOther2.onKeyPress = [&m](int& k) { m.textBoxAnswerOther2_KeyPress(k); };
    m.buttonRate.onClick = [&m](int i) { m.buttonRate_Click(i); };
    m.scrollBarAnswerOption.onChange = [&m] { m.scrollBarAnswerOption_Change(); };
    m.scrollBarAnswerOption.onKeyDown = [&m](int& k, int) { m.scrollBarAnswerOption_KeyDown(k); };
    m.buttonViewImageTop.onClick = [&m] { m.buttonViewImageTop_Click(); };
    m.buttonViewImageBot.onClick = [&m] { m.buttonViewImageBot_Click(); };
    m.buttonCloseImage.onClick = [&m] { m.buttonCloseImage_Click(); };
}

}  // namespace vantrel
