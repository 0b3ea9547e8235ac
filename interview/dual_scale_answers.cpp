#include "interview/dual_scale_answers.h"

#include <algorithm>

#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "interview/choice_answers.h"
#include "interview/form_main.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {

constexpr const char* LetterFont = "MS Sans Serif";
const std::string EmptyOthers(2, core::SegmentEnd);

bool usesMarks(const Interview& s) { return s.symbolFontName != LetterFont; }

int shownDualScale(Interview& s) {
    const int q = s.shownQuestion;
    if (q < 1 || q > s.questionCount()) return 0;
    return s.question().questionRecord.questionType == core::dualScale ? q : 0;
}

// The text before the first byte 255, and the text between the first and the second.
std::string leftOther(const std::string& t) { return t.substr(0, t.find(core::SegmentEnd)); }
std::string rightOther(const std::string& t) {
    const std::size_t first = t.find(core::SegmentEnd);
    if (first == std::string::npos) return {};
    const std::size_t second = t.find(core::SegmentEnd, first + 1);
    return t.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

std::string withDualScaleOther(const std::string& kept, int column, const std::string& text) {
    const std::string t = kept.empty() ? EmptyOthers : kept;
    if (column == 1) return text + core::SegmentEnd + rightOther(t) + core::SegmentEnd;
    return leftOther(t) + core::SegmentEnd + text + core::SegmentEnd;
}

void storeDualScaleOther(Interview& s, int column, const std::string& text) {
    const int q = shownDualScale(s);
    if (q == 0) return;
    std::string& kept = s.answers().verbatimTexts[static_cast<std::size_t>(q)];
    kept = withDualScaleOther(kept, column, text);
}

void registerDualScaleAnswers(Interview& s) {
    AnswerType& t = s.answerTypes[core::dualScale];
    t.layout = [&s] { showDualScale(s); };
    t.restore = [&s] { restoreDualScale(s); };
    t.focus = [&s] { return s.formMain->button(1).setFocus(); };   // the left column's first answer
}

void showDualScale(Interview& s) {
    if (shownDualScale(s) == 0) return;
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = std::min<int>(r.answerCount, AnswerButtonCount);
    const int h = (n + 1) / 2;
    m.labelAnswerInfo.setCaption(
        "Select only two Answers, one from each column by clicking on the button, the answer, or by typing the "
        "letter on the button.");
    for (int i = 1; i <= n; ++i) {
        m.textBoxAnswer(i).setBackColor(forms::colors::ButtonFace);
        m.textBoxAnswer(i).setForeColor(forms::colors::ButtonText);
        forms::tryFont([&] { m.button(i).setFontName(s.symbolFontName); });
    }
    for (int i = 1; i <= AnswerButtonCount; ++i)
        m.button(i).setCaption(usesMarks(s) ? std::string("m") : core::answerLetter(i));
    const int otherLength = std::max<int>(r.fieldLength, 0);
    m.textBoxAnswerOther1.setMaxLength(otherLength);
    m.textBoxAnswerOther2.setMaxLength(otherLength);
    for (int i = 1; i <= n; ++i) {
        forms::CommandButton& b = m.button(i);
        if (i <= h)
            b.move(30, 900 + 390.0 * (i - 1));
        else
            b.move(5985, 900 + 390.0 * (i - h - 1));
        forms::Label& text = m.textBoxAnswer(i);
        text.move(b.left() + b.width() + 15, b.top(), 5490, text.height());
    }
    if (n >= 1) {
        const forms::Label& leftText = m.textBoxAnswer(h);
        m.textBoxAnswerOther1.move(leftText.left(), leftText.top());
        m.textBoxAnswerOther1.setWidth(leftText.width());
        const forms::Label& rightText = m.textBoxAnswer(n);
        m.textBoxAnswerOther2.move(rightText.left(), rightText.top());
        m.textBoxAnswerOther2.setWidth(rightText.width());
    }
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        m.button(i).setValue(false);
        m.button(i).setVisible(i <= n);
        m.textBoxAnswer(i).setVisible(i <= n);
    }
    for (forms::TextBox* heading : {&m.textBox2ScalesLeft, &m.textBox2ScalesRight}) {
        heading->setEnabled(false);
        heading->setAlignment(forms::Alignment::Center);
        heading->setMaxLength(62);
    }
    m.textBox2ScalesLeft.move(45, 135, 5925, 360);
    m.textBox2ScalesRight.move(5985, 120, 5925, 390);
    m.textBox2ScalesLeft.setVisible(true);
    m.textBox2ScalesRight.setVisible(true);
    m.frameAnswers.setVisible(true);
}

void restoreDualScale(Interview& s) {
    const int q = shownDualScale(s);
    if (q == 0) return;
    formMain& m = *s.formMain;
    const core::QuestionRecord& r = s.question().questionRecord;
    const int n = std::min<int>(r.answerCount, AnswerButtonCount);
    const int h = (n + 1) / 2;
    const auto v = static_cast<uint32_t>(s.answers().chosenAnswers[static_cast<std::size_t>(q)]);
    const int right = static_cast<int>(v & 0xFFFFu);
    const int left = static_cast<int>(v >> 16);
    std::string& t = s.answers().verbatimTexts[static_cast<std::size_t>(q)];
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        setChosenLook(s, i, false, 'm');
        if (i == right || i == left) setChosenLook(s, i, true, 'l');
        if ((i == h || i == n) && r.fieldLength > 0 && n >= 1) {
            m.textBoxAnswerOther1.setMaxLength(r.fieldLength);
            m.textBoxAnswerOther2.setMaxLength(r.fieldLength);
            if (t.empty()) t = EmptyOthers;
            if (i == h) {
                m.textBoxAnswerOther1.setText(leftOther(t));
                m.textBoxAnswerOther1.setVisible(m.button(h).fontBold());
            }
            if (i == n) {
                m.textBoxAnswerOther2.setText(rightOther(t));
                m.textBoxAnswerOther2.setVisible(m.button(n).fontBold());
            }
        }
    }
}

// ---- event handlers --------------------------------------------------------------------------

void formMain::textBoxAnswerOther2_Change() {
    if (state.fillingControls) return;
    const std::string& text = textBoxAnswerOther2.text();
    // Byte 255 separates the two Other texts: a pasted one becomes "?".
    if (text.find(core::SegmentEnd) != std::string::npos) {
        textBoxAnswerOther2.setText(core::withoutSegmentMarks(text));
        return;
    }
    storeDualScaleOther(state, 2, text);
}

void formMain::textBoxAnswerOther2_KeyPress(int& keyAscii) {
    if (keyAscii == core::SegmentEndCode) {
        keyAscii = 0;
        host().beep();
    }
}

}  // namespace vantrel
