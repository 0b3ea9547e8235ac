// The answer area of the question editor: each question type laid out the way a respondent meets
// it, and the designer's trial clicks on the answer buttons.
#include <algorithm>
#include <cmath>

#include "core/display_rules/rating_scale.h"
#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/forms/font.h"
#include "quillmark/editor/form_question_editor.h"
#include "quillmark/editor/question_editor.h"

namespace quillmark {

namespace {

constexpr double RowStep = 390;
constexpr double ListWidth = 11370;

bool letterLabels(const Designer& d) { return d.surveyHeader.surveyOptions.useLetterLabels == 1; }

}  // namespace

void formQuestionEditor::hideEditorAnswerControls() {
    frameQuestion.setVisible(d().questionFrameShown == -1);
    listBoxAnswers.setVisible(false);
    comboBoxAnswers.setVisible(false);
    for (auto* f : {&frameExtremeLeft, &frameExtremeRight, &frameExtremeCenter, &frameNumeric, &frameScroll,
                    &frameAnswers, &frameAnswerInput, &frameVerbatim, &frameQuantityOptions, &frameAllowOther})
        f->setVisible(false);
    textBox2ScalesLeft.setVisible(false);
    textBox2ScalesRight.setVisible(false);
    comboBoxNumeric.setVisible(false);
    textBoxAnswerOther1.setVisible(false);
    textBoxAnswerOther2.setVisible(false);
    for (int i = 1; i <= 24; ++i) {
        button(i).setVisible(false);
        textBoxFieldQTY(i).setVisible(false);
        // Each layout marks its own Other answers: none stays marked from the question before.
        colourAnswerBox(i, false);
    }
}

void formQuestionEditor::layoutAnswerBoxes() {
    switch (d().questionRecord().questionType) {
        case core::singleChoice: case core::multipleChoice: showEditorChoices(); break;
        case core::ratingScale: case core::scrollBar: showEditorRatingScale(); break;
        case core::ranking: showRanking(); break;
        case core::multiField: showMultiField(); break;
        case core::openEnded: showEditorOpenEnded(); break;
        case core::dualScale: showEditorDualScale(); break;
        default:
            if (editor_.fillingControls != -1) hideEditorAnswerControls();
            break;
    }
}

// Buttons and answer boxes 1..count in one column (up to 12) or two, from `firstTop`.
void formQuestionEditor::placeAnswerRows(int count, double firstTop, bool alwaysTwoColumns) {
    count = std::min(count, 24);
    const double w = button(1).width();
    // The rows keep inside the answer area, which is narrower than the interviewing window.
    const double areaWidth = frameAnswers.width();
    if (count <= 12 && !alwaysTwoColumns) {
        const double textWidth = std::max(0.0, std::min(9500.0, areaWidth - (w + 960) - 120));
        for (int i = 1; i <= count; ++i) {
            const double top = firstTop + RowStep * (i - 1);
            button(i).move(930, top);
            textBoxAnswer(i).move(w + 960, top, textWidth, textBoxAnswer(i).height());
        }
        return;
    }
    const int h = (count + 1) / 2;
    // At its designed width the area keeps the designed columns; a narrower one is split in two.
    const bool designed = areaWidth >= 11790;
    const double half = designed ? 5940 : areaWidth / 2;
    const double textWidth = designed ? 5490 : std::max(0.0, half - w - 15 - 90);
    for (int i = 1; i <= count; ++i) {
        const bool left = i <= h;
        const double buttonLeft = left ? 30 : half + 30;
        const double top = firstTop + RowStep * (left ? i - 1 : i - h - 1);
        button(i).move(buttonLeft, top);
        textBoxAnswer(i).move(buttonLeft + w + 15, top, textWidth, textBoxAnswer(i).height());
    }
}

void formQuestionEditor::placeAnswerLists() {
    // Centred, and within an answer area narrower than the designed one.
    const double width = std::min(ListWidth, frameAnswers.width() - 240);
    const double left = (frameAnswers.width() - width) / 2;
    comboBoxAnswers.move(left, 480, width, comboBoxAnswers.height());
    listBoxAnswers.move(left, 135, width, listBoxAnswers.height());
}

void formQuestionEditor::setAnswerButtonCaptions(const char* mark) {
    const bool letters = letterLabels(d());
    const bool noSymbols = symbolFontName_ == "MS Sans Serif";
    for (int i = 1; i <= 24; ++i) {
        auto& b = button(i);
        forms::tryFont([&] { b.setFontName(letters ? "MS Sans Serif" : symbolFontName_); });
        if (letters) b.setCaption(core::answerLetter(i));
        else b.setCaption(noSymbols ? "" : mark);
    }
}

void formQuestionEditor::colourAnswerBox(int index, bool other) {
    if (index < 1 || index > 24) return;
    textBoxAnswer(index).setBackColor(other ? forms::colors::ActiveTitleBar : forms::colors::WindowBackground);
    textBoxAnswer(index).setForeColor(other ? forms::colors::ActiveTitleBarText : forms::colors::WindowText);
}

void formQuestionEditor::showEditorChoices() {
    if (editor_.fillingControls == -1) return;
    Designer& s = d();
    s.questionFrameShown = -1;
    hideEditorAnswerControls();
    const core::QuestionRecord& r = s.questionRecord();
    const int n = r.answerCount;
    frameAllowOther.setVisible(true);
    if (editor_.pendingAction != actionNone) {
        comboBoxDisplayAnswers.setListIndex(r.displayStyle >= 0 && r.displayStyle < comboBoxDisplayAnswers.listCount()
                                                ? r.displayStyle
                                                : 0);
        frameAnswerInput.setVisible(true);
        return;
    }
    if (n > 24 || r.displayStyle != 0) {
        for (int i = 1; i <= 24; ++i) {
            button(i).setVisible(false);
            textBoxAnswer(i).setVisible(false);
        }
        if (r.questionType == core::singleChoice) {
            comboBoxAnswers.setVisible(true);
        } else {
            int rows = std::min(n, 18);
            if (r.fieldLength > 0) rows = std::min(rows, 16);
            listBoxAnswers.move(listBoxAnswers.left(), 135, listBoxAnswers.width(), 270.0 * rows + 30);
            listBoxAnswers.setVisible(true);
        }
        placeAnswerLists();
        frameAnswers.setVisible(true);
        return;
    }
    setAnswerButtonCaptions(r.questionType == core::singleChoice ? "m" : "q");
    textBoxAnswerOther1.setText("Other");
    for (int i = 1; i <= n; ++i) colourAnswerBox(i, false);
    if (r.fieldLength != 0) {
        colourAnswerBox(n, true);
        textBoxAnswerOther1.setMaxLength(r.fieldLength);
    }
    placeAnswerRows(n, 120, false);
    if (n >= 1)
        textBoxAnswerOther1.move(textBoxAnswer(n).left(), textBoxAnswer(n).top(), textBoxAnswer(n).width(),
                                 textBoxAnswerOther1.height());
    for (int i = 1; i <= 24; ++i) {
        button(i).setValue(false);
        button(i).setVisible(i <= n);
        textBoxAnswer(i).setVisible(i <= n);
    }
    frameAnswers.setVisible(true);
}

void formQuestionEditor::showEditorRatingScale() {
    if (editor_.fillingControls == -1) return;
    Designer& s = d();
    s.questionFrameShown = -1;
    hideEditorAnswerControls();
    core::QuestionRecord& r = s.questionRecord();
    frameExtremeLeft.setVisible(true);
    frameExtremeRight.setVisible(true);
    frameExtremeCenter.setVisible(true);
    if (r.questionType == core::ratingScale) {
        if (r.answerCount > 24) r.answerCount = 24;
        const int n = r.answerCount;
        for (int i = 1; i <= 24; ++i) {
            buttonRate(i).setVisible(false);
            buttonRate(i).setValue(false);
        }
        const double w = buttonRate(1).width();
        const double gap = n > 0 ? (frameNumeric.width() - n * w) / (n + 1) : 0;
        for (int i = 1; i <= n; ++i) {
            buttonRate(i).move((i - 1) * w + i * gap, buttonRate(i).top());
            buttonRate(i).setCaption(core::rateButtonCaption(r.displayStyle, n, i));
            buttonRate(i).setVisible(true);
        }
        frameNumeric.setVisible(true);
        if (editor_.pendingAction != actionNone) {
            comboBoxNumeric.setVisible(true);
            if (r.displayStyle >= 0 && r.displayStyle < comboBoxNumeric.listCount())
                comboBoxNumeric.setListIndex(r.displayStyle);
        }
    } else {
        const int n = std::max<int>(r.answerCount, 0);
        scrollBarAnswerOption.setMax(std::min(core::sliderPositionOfStep(n), 32767));
        scrollBarAnswerOption.setValue(std::min(core::SliderMinimum + 2 * n, 32767));
        frameScroll.setVisible(true);
    }
}

void formQuestionEditor::applyVerbatimFont(bool fixed) {
    forms::tryFont([&] {
        textBoxVerbatim.setFontName(fixed ? fixedFontName_ : normalFontName_);
        textBoxVerbatim.setFontBold(fixed ? fixedFontBold_ : normalFontBold_);
        textBoxVerbatim.setFontSize(fixed ? fixedFontSize_ : normalFontSize_);
    });
}

void formQuestionEditor::showEditorOpenEnded() {
    if (editor_.fillingControls == -1) return;
    Designer& s = d();
    s.questionFrameShown = -1;
    hideEditorAnswerControls();
    const int n = s.questionRecord().answerCount;
    const bool longText = n >= 115;
    applyVerbatimFont(!longText);
    const double c = host().textWidth(textBoxVerbatim.font(), textSample) / 20;
    double width, height;
    if (n <= 78) {
        width = c * n + 90;
        height = 285;
    } else if (!longText) {
        width = c * n / 2 + 165;
        height = 540;
    } else {
        width = frameQuestion.width() - 105;
        height = 1465;
    }
    textBoxVerbatim.setMultiLine(n > 78);
    textBoxVerbatim.setMaxLength(longText ? 0 : std::max(n, 0));
    textBoxVerbatim.move(60, 120, width, height);
    frameVerbatim.move((frameQuestion.width() - (width + 105)) / 2, frameVerbatim.top(), width + 105, height + 180);
    textBoxVerbatim.setText("");
    frameVerbatim.setVisible(true);
}

void formQuestionEditor::showEditorDualScale() {
    if (editor_.fillingControls == -1) return;
    Designer& s = d();
    s.questionFrameShown = -1;
    hideEditorAnswerControls();
    const core::QuestionRecord& r = s.questionRecord();
    const int n = std::min<int>(r.answerCount, 24);
    const int h = (n + 1) / 2;
    textBox2ScalesLeft.setVisible(true);
    textBox2ScalesRight.setVisible(true);
    frameAllowOther.setVisible(true);
    setAnswerButtonCaptions("m");
    textBoxAnswerOther1.setText("Other 1");
    textBoxAnswerOther2.setText("Other 2");
    for (int i = 1; i <= n; ++i) colourAnswerBox(i, false);
    if (r.fieldLength != 0) {
        colourAnswerBox(h, true);
        colourAnswerBox(n, true);
        textBoxAnswerOther1.setMaxLength(r.fieldLength);
        textBoxAnswerOther2.setMaxLength(r.fieldLength);
    }
    placeAnswerRows(n, 900, true);
    if (h >= 1) {
        textBoxAnswerOther1.move(textBoxAnswer(h).left(), textBoxAnswer(h).top(), textBoxAnswer(h).width(),
                                 textBoxAnswerOther1.height());
        textBoxAnswerOther2.move(textBoxAnswer(n).left(), textBoxAnswer(n).top(), textBoxAnswer(n).width(),
                                 textBoxAnswerOther2.height());
    }
    for (int i = 1; i <= 24; ++i) {
        button(i).setValue(false);
        button(i).setVisible(i <= n);
        textBoxAnswer(i).setVisible(i <= n);
    }
    frameAnswers.setVisible(true);
}

void formQuestionEditor::showRanking() {
    if (editor_.fillingControls == -1) return;
    d().questionFrameShown = -1;
    hideEditorAnswerControls();
    const int n = std::min<int>(d().questionRecord().answerCount, 24);
    for (int i = 1; i <= 24; ++i) {
        button(i).setCaption("");
        button(i).setValue(false);
        button(i).setVisible(i <= n);
        textBoxAnswer(i).setVisible(i <= n);
    }
    placeAnswerRows(n, 120, false);
    frameAnswers.setVisible(true);
}

void formQuestionEditor::showMultiField() {
    if (editor_.fillingControls == -1) return;
    d().questionFrameShown = -1;
    hideEditorAnswerControls();
    const int n = std::min<int>(d().questionRecord().answerCount, 24);
    placeAnswerRows(n, 120, false);
    for (int i = 1; i <= 24; ++i) {
        textBoxAnswer(i).setVisible(i <= n);
        textBoxFieldQTY(i).setVisible(i <= n);
        if (i > n) continue;
        auto& box = textBoxFieldQTY(i);
        box.move(button(i).left(), button(i).top());
        // The label starts right of its field box, so that neither hides the other.
        auto& label = textBoxAnswer(i);
        const double right = label.left() + label.width();
        const double left = box.left() + box.width() + 60;
        if (left > label.left()) label.move(left, label.top(), std::max(0.0, right - left), label.height());
    }
    frameQuantityOptions.setVisible(true);
    frameAnswers.setVisible(true);
}

void formQuestionEditor::button_Click(int k) {
    Designer& s = d();
    const core::QuestionRecord& r = s.questionRecord();
    const int t = r.questionType;
    const int n = r.answerCount;
    auto focusAnswer = [&](int i) {
        auto& box = textBoxAnswer(i);
        box.setFocus();
        box.setSelStart(static_cast<int>(box.text().size()));
    };
    auto toggle = [](forms::TextBox& box) { box.setVisible(!box.visible()); };
    if (t == 1 || t == 2) {
        if (!letterLabels(s)) {
            if (t == 1) {
                for (int i = 1; i <= 24; ++i)
                    if (i != k) button(i).setCaption("m");
                const std::string c = button(k).caption();
                if (c == "m") button(k).setCaption("l");
                else if (c == "l") button(k).setCaption("m");
                if (k != n && textBoxAnswerOther1.visible() && n >= 1 && n <= 24 && button(n).caption() == "m")
                    textBoxAnswerOther1.setVisible(false);
            } else {
                const std::string c = button(k).caption();
                if (c == "q") button(k).setCaption("n");
                else if (c == "n") button(k).setCaption("q");
            }
        }
        auto& box = textBoxAnswer(k);
        if (box.enabled() && box.visible()) focusAnswer(k);
        else if (box.visible() && k == n && checkBoxOther.value() == 1) toggle(textBoxAnswerOther1);
        return;
    }
    if (t == 5) {
        auto& box = textBoxAnswer(k);
        if (box.enabled() && box.visible()) focusAnswer(k);
        if (!button(k).caption().empty() && basic::val(button(k).caption()) != 0) {
            button(k).setCaption("");
            return;
        }
        int rank = 1;
        for (;; ++rank) {
            bool shown = false;
            for (int i = 1; i <= std::min(n, 24) && !shown; ++i) shown = basic::val(button(i).caption()) == rank;
            if (!shown || rank > n) break;
        }
        button(k).setCaption(std::to_string(rank));
        return;
    }
    if (t == 8) {
        auto& box = textBoxAnswer(k);
        if (box.enabled()) {
            if (box.visible()) focusAnswer(k);
            return;
        }
        if (!box.visible() || checkBoxOther.value() != 1) return;
        const int h = (n + 1) / 2;
        if (k == h) toggle(textBoxAnswerOther1);
        else if (k == n) toggle(textBoxAnswerOther2);
    }
}

void formQuestionEditor::probeVerbatimAndSymbolFonts() {
    struct Look {
        const char* name;
        bool bold;
        double size;
    };
    for (const Look& look : {Look{"Fixedsys", false, 9}, Look{"Courier", true, 10}, Look{"MS Sans Serif", true, 8}}) {
        const bool taken = forms::tryFont([&] {
            textBoxVerbatim.setFontName(look.name);
            textBoxVerbatim.setFontBold(look.bold);
            textBoxVerbatim.setFontSize(look.size);
            fixedFontName_ = textBoxVerbatim.font().name;
            fixedFontBold_ = textBoxVerbatim.font().bold;
            fixedFontSize_ = textBoxVerbatim.font().size;
        });
        if (taken) break;
    }
    forms::tryFont([&] {
        textBoxVerbatim.setFontName("MS Sans Serif");
        textBoxVerbatim.setFontBold(true);
        textBoxVerbatim.setFontSize(8);
    });
    normalFontName_ = textBoxVerbatim.font().name;
    normalFontBold_ = textBoxVerbatim.font().bold;
    normalFontSize_ = textBoxVerbatim.font().size;
    symbolFontName_ = "MS Sans Serif";
    for (const char* symbols : {"Wingdings", "Monotype Sorts"}) {
        if (forms::tryFont([&] { button(1).setFontName(symbols); })) {
            symbolFontName_ = symbols;
            break;
        }
    }
    forms::tryFont([&] { button(1).setFontName("MS Sans Serif"); });
}

void formQuestionEditor::navigateQuestionsByKey(int keyCode) {
    if (d().sdbOpen != -1 || editor_.pendingAction != actionNone) return;
    auto& bar = scrollBarQuestion;
    if ((keyCode == forms::key::PageUp || keyCode == forms::key::F7) && bar.value() > bar.min())
        bar.setValue(bar.value() - 1);
    if ((keyCode == forms::key::PageDown || keyCode == forms::key::F8) && bar.value() < bar.max())
        bar.setValue(bar.value() + 1);
}

}  // namespace quillmark
