#include "interview/open_answers.h"

#include "core/formats/survey_definition.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

constexpr int LongTextLength = 115;
// The long text has no length of its own, but a stored text is counted in 16 bits: a longer one
// would get the whole response refused as corrupted when it is saved.
constexpr int LongTextMostCharacters = 32767;

int shownOpenQuestion(Interview& s) {
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return 0;
    return s.question().questionRecord.questionType == core::openEnded ? q : 0;
}

// Gives the window (only) the name and boldness of a font set: the window measures the text.
void setWindowFont(formMain& m, const FontSet& f) {
    forms::tryFont([&] { m.setFontName(f.name); });
    m.setFontBold(f.bold);
}

}  // namespace

void registerOpenAnswers(Interview& s) {
    AnswerType& t = s.answerTypes[core::openEnded];
    t.layout = [&s] { showOpenEnded(s); };
    t.restore = [&s] { restoreOpenEnded(s); };
    t.focus = [&s] {
        forms::TextBox& box = s.formMain->textBoxVerbatim;
        if (!box.isShowing()) return false;
        box.setSelStart(static_cast<int>(box.text().size()));
        return box.setFocus();
    };
}

void showOpenEnded(Interview& s) {
    if (shownOpenQuestion(s) == 0) return;
    formMain& m = *s.formMain;
    const int a = s.question().questionRecord.answerCount;
    m.labelAnswerInfo.setCaption("Type your answer in the textbox above.");
    forms::TextBox& box = m.textBoxVerbatim;
    double width = 0, height = 0;
    if (a < LongTextLength) {
        m.applyVerbatimFont(1);
        const double c = m.textWidth(s.textSample) / 20;
        if (a <= 78) {
            width = c * a + 90;
            height = 285;
        } else {
            width = c * (a / 2.0) + 165;
            height = 540;
        }
        box.setMaxLength(a > 0 ? a : 1);
    } else {
        m.applyVerbatimFont(0);
        width = m.frameQuestion.width() - 105;
        height = 1465;
        box.setMaxLength(LongTextMostCharacters);
    }
    box.move(45, 135, width, height);
    const double frameWidth = width + 105;
    m.frameVerbatim.move((m.frameQuestion.width() - frameWidth) / 2, 2340, frameWidth, height + 180);
    setWindowFont(m, s.normalFont);
    m.frameVerbatim.setVisible(true);
}

void restoreOpenEnded(Interview& s) {
    const int q = shownOpenQuestion(s);
    if (q == 0) return;
    formMain& m = *s.formMain;
    std::string& kept = s.answers().verbatimTexts[static_cast<std::size_t>(q)];
    try {
        m.textBoxVerbatim.setText(kept);
        // The Change handler stores the same text back; an unchanged text raises none.
        m.labelQuestionAnswered.setVisible(basic::trim(kept).empty());
    } catch (const basic::BasicError&) {
        // A text the box cannot take is dropped: the question starts empty.
        kept.clear();
        s.answers().chosenAnswers[static_cast<std::size_t>(q)] = 0;
        m.textBoxVerbatim.setText("");
    }
}

// ---- event handlers --------------------------------------------------------------------------

void formMain::textBoxVerbatim_Change() {
    if (state.fillingControls || !textBoxVerbatim.visible() || !frameVerbatim.visible()) return;
    const int q = shownOpenQuestion(state);
    if (q == 0) return;
    // Byte 255 ends the segments of stored texts: a pasted one becomes "?".
    if (textBoxVerbatim.text().find(core::SegmentEnd) != std::string::npos) {
        textBoxVerbatim.setText(core::withoutSegmentMarks(textBoxVerbatim.text()));
        return;
    }
    std::string& kept = state.answers().verbatimTexts[static_cast<std::size_t>(q)];
    kept = textBoxVerbatim.text();
    labelQuestionAnswered.setVisible(basic::trim(kept).empty());
}

void formMain::textBoxVerbatim_KeyPress(int& keyAscii) {
    if (keyAscii == core::SegmentEndCode) {
        keyAscii = 0;
        host().beep();
    }
}

void formMain::textBoxQuestion_Change(int index) {
    // Only the question on the screen is guarded; the program itself empties the boxes when an
    // interview ends.
    if (state.fillingControls || !state.questionFrameShown) return;
    const std::string text = basic::rtrim(state.question().questionText);
    if (textBoxQuestion(index).text() != text) textBoxQuestion(index).setText(text);
}

void formMain::textBoxQuestion_Click(int) { buttonNextQuestion.setFocus(); }

}  // namespace vantrel
