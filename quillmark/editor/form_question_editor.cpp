#include "quillmark/editor/form_question_editor.h"

#include <algorithm>
#include <cmath>

#include "core/display_rules/rating_scale.h"
#include "core/file_error.h"
#include "core/formats/text_helpers.h"
#include "platform/basic/basic.h"
#include "quillmark/editor/form_search.h"
#include "quillmark/editor/question_commit.h"
#include "quillmark/editor/question_editor.h"
#include "quillmark/store/survey_opening.h"

namespace quillmark {

namespace {

constexpr int MaxTypedAnswers = 115;

// The types whose last answer (of each column) may take the respondent's own text.
bool hasOtherAnswer(int type) {
    return type == core::singleChoice || type == core::multipleChoice || type == core::dualScale;
}
constexpr const char* ChooseFromList = "Select an item from this list";
constexpr const char* KeywordPrompt = "Enter Keyword Here";

// The numeric value of a box; text that is no number (or beyond the Double range) counts 0.
double boxValue(const forms::TextBox& box) {
    try {
        return basic::val(box.text());
    } catch (const basic::BasicError&) {
        return 0;
    }
}

// A length typed into a box as a whole number (halves to even), kept within 0..32767.
int16_t boxWhole(const forms::TextBox& box) {
    const double v = basic::roundHalfEven(boxValue(box));
    if (!(v > 0)) return v < 0 && v >= -32768 ? static_cast<int16_t>(v) : 0;
    return static_cast<int16_t>(std::min(v, 32767.0));
}

std::string numberText(double v) { return basic::trim(basic::generalDouble(v)); }

}  // namespace

formQuestionEditor::formQuestionEditor(forms::Host& host, QuestionEditor& editor)
    : Form(host, "formQuestionEditor"), editor_(editor) {
    setCaption("Question Editor");
    core::useHelpPage(*this, core::Program::Quillmark);
    // The type, count and display boxes are fixed lists: typing chooses an entry, never edits one.
    for (forms::ComboBox* c : {&comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                               &comboBoxPossible2Scales, &comboBoxPossibleIsNone, &comboBoxDisplayAnswers,
                               &comboBoxNumeric})
        c->setStyle(forms::ComboStyle::DropDownList);
    textBoxKeyword.setMaxLength(32);
    for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setMultiLine(true);
    textBoxQuestion(0).setAlignment(forms::Alignment::Left);
    textBoxQuestion(1).setAlignment(forms::Alignment::Right);
    textBoxQuestion(2).setAlignment(forms::Alignment::Center);
    textBoxQuestion(1).setVisible(false);   // one box at a time: the survey's alignment
    textBoxQuestion(2).setVisible(false);
    textBoxAnswers.setMultiLine(true);
    // Up to 115 answers are typed here: the bar reaches those below the area.
    textBoxAnswers.setScrollBars(forms::ScrollBars::Vertical);
    labelAnswerHint.setCaption("Enter one answer per line in the text area above ^");
    textBoxExtremeLeft.setMaxLength(100);
    textBoxExtremeRight.setMaxLength(100);
    textBoxExtremeCenter.setMaxLength(100);
    textBox2ScalesLeft.setMaxLength(100);
    textBox2ScalesRight.setMaxLength(100);
    checkBoxOther.setCaption("Last Answer Allows Verbatim Text (i.e. Other)");
    textBoxOtherLength.setMaxLength(4);
    labelOther.setCaption("Length of Verbatim Answer in Characters");
    radioButtonQTYType(0).setCaption("Both");
    radioButtonQTYType(1).setCaption("Alpha Only");
    radioButtonQTYType(2).setCaption("Numeric Only");
    labelQtyTotal.setCaption("Must=");
    labelQtyMin.setCaption("Min");
    labelQtyMax.setCaption("Max");
    buttonApplyOptions.setCaption("Apply");
    buttonCommandToggle.setCaption("Types");
    for (auto* l : {&labelQtyTotal, &labelQtyMin, &labelQtyMax}) l->setVisible(false);
    for (auto* t : {&textBoxQtyTotal, &textBoxQtyMin, &textBoxQtyMax}) t->setVisible(false);
    buttonAddQuestion.setCaption("Add Question");
    buttonInsertQuestion.setCaption("Insert Question");
    buttonDuplicateQuestion.setCaption("Duplicate Question");
    buttonModifyQuestion.setCaption("Modify Question");
    buttonClearQuestion.setCaption("Clear Question");
    buttonDeleteQuestion.setCaption("Delete Question");
    buttonActionOK.setCaption("Yes");
    buttonActionCancel.setCaption("No");
    frameProcess.setVisible(false);
    frameAnswerInput.setVisible(false);
    scrollBarQuestion.setMin(1);
    scrollBarQuestion.setMax(1);
    frameQuestion.move(120, 600, 11910, 6500);
    frameAnswers.move(60, 1500, 11790, 4900);
    listBoxAnswers.setMultiSelect(forms::MultiSelect::Simple);
    comboBoxAnswers.setStyle(forms::ComboStyle::DropDownList);
    comboBoxAnswers.move(0, 480, 11370, 315);   // one line high, like the editor's other lists
    frameNumeric.move(270, 2200, 11370, 600);
    frameScroll.move(270, 2200, 11370, 600);
    scrollBarAnswerOption.setMin(core::SliderMinimum);
    scrollBarAnswerOption.setMax(core::SliderMinimum);
    for (int i = 1; i <= 24; ++i) {
        button(i).move(930, 120, 375, 375);
        textBoxAnswer(i).move(1335, 120, 9500, 375);
        textBoxFieldQTY(i).move(0, 120, 900, 375);
        buttonRate(i).move(0, 120, 375, 375);
    }
    textBoxAnswerOther1.setVisible(false);
    textBoxAnswerOther2.setVisible(false);
    connectEvents();
    connectKeys();
}

// The editor's events.
void formQuestionEditor::connectEvents() {
    onLoad = [this] { Form_Load(); };
    buttonAddQuestion.onClick = [this] { buttonAddQuestion_Click(); };
    buttonInsertQuestion.onClick = [this] { buttonInsertQuestion_Click(); };
    buttonDuplicateQuestion.onClick = [this] { buttonDuplicateQuestion_Click(); };
    buttonModifyQuestion.onClick = [this] { buttonModifyQuestion_Click(); };
    buttonClearQuestion.onClick = [this] { buttonClearQuestion_Click(); };
    buttonDeleteQuestion.onClick = [this] { buttonDeleteQuestion_Click(); };
    buttonActionOK.onClick = [this] { buttonActionOK_Click(); };
    buttonActionCancel.onClick = [this] { buttonActionCancel_Click(); };
    comboBoxRatingType.onClick = [this] { comboBoxRatingType_Click(); };
    comboBoxPossibleAnswers.onClick = [this] { comboBoxPossibleAnswers_Click(); };
    comboBoxPossibleLength.onClick = [this] { comboBoxPossibleLength_Click(); };
    comboBoxPossible2Scales.onClick = [this] { comboBoxPossible2Scales_Click(); };
    comboBoxPossibleIsNone.onClick = [this] { comboBoxPossibleIsNone_Click(); };
    comboBoxDisplayAnswers.onClick = [this] { comboBoxDisplayAnswers_Click(); };
    comboBoxNumeric.onClick = [this] { comboBoxNumeric_Click(); };
    comboBoxKeyword.onClick = [this] { comboBoxKeyword_Click(); };
    checkBoxOther.onClick = [this] { checkBoxOther_Click(); };
    textBoxOtherLength.onChange = [this] { textBoxOtherLength_Change(); };
    buttonApplyOptions.onClick = [this] { buttonApplyOptions_Click(); };
    buttonCommandToggle.onClick = [this] { buttonCommandToggle_Click(); };
    radioButtonQTYType.onClick = [this](int index) { radioButtonQTYType_Click(index); };
    textBoxFieldSize.onChange = [this] { textBoxFieldSize_Change(); };
    textBoxQtyMax.onChange = [this] { textBoxQtyMax_Change(); };
    textBoxQtyMin.onChange = [this] { textBoxQtyMin_Change(); };
    scrollBarQuestion.onChange = [this] { scrollBarQuestion_Change(); };
    scrollBarQuestion.onScroll = [this] { scrollBarQuestion_Scroll(); };
    scrollBarQuestion.onKeyDown = [this](int& keyCode, int shift) { scrollBarQuestion_KeyDown(keyCode, shift); };
    button.onClick = [this](int index) { button_Click(index); };
    button.onKeyDown = [this](int, int& keyCode, int) { navigateQuestionsByKey(keyCode); };
    scrollBarAnswerOption.onKeyDown = [this](int& keyCode, int) { navigateQuestionsByKey(keyCode); };
    textBoxFieldQTY.onClick = [this](int index) {
        auto& box = textBoxAnswer(index);
        if (box.enabled() && box.visible()) {
            box.setFocus();
            box.setSelStart(static_cast<int>(box.text().size()));
        }
    };
    textBoxAnswer.onKeyPress = [this](int index, int& keyAscii) { textBoxAnswer_KeyPress(index, keyAscii); };
    textBoxQuestion.onKeyPress = [this](int index, int& keyAscii) { textBoxQuestion_KeyPress(index, keyAscii); };
    for (auto* t : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter})
        t->onKeyPress = [this](int& keyAscii) { textBoxExtreme_KeyPress(keyAscii); };
    for (auto* t : {&textBoxKeyword, &textBox2ScalesLeft, &textBox2ScalesRight, &textBoxAnswers, &textBoxOtherLength,
                    &textBoxFieldSize, &textBoxQtyTotal, &textBoxQtyMin, &textBoxQtyMax})
        t->onKeyPress = [this](int& keyAscii) { textBoxPlain_KeyPress(keyAscii); };
}

// The page keys move between questions from the controls that allow it (F1 is the window's).
void formQuestionEditor::connectKeys() {
    auto questionKeys = [this](int& keyCode, int) { navigateQuestionsByKey(keyCode); };
    for (auto* b : {&buttonAddQuestion, &buttonInsertQuestion, &buttonDuplicateQuestion, &buttonModifyQuestion,
                    &buttonClearQuestion, &buttonDeleteQuestion, &buttonApplyOptions, &buttonCommandToggle})
        b->onKeyDown = questionKeys;
    buttonRate.onKeyDown = [this](int, int& keyCode, int) { navigateQuestionsByKey(keyCode); };
    for (auto* c : {&comboBoxKeyword, &comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                    &comboBoxPossible2Scales})
        c->onKeyDown = questionKeys;
    textBoxAnswer.onKeyDown = [this](int, int& keyCode, int) { navigateQuestionsByKey(keyCode); };
}

Designer& formQuestionEditor::d() { return editor_.designer; }

void formQuestionEditor::Form_Load() {
    probeVerbatimAndSymbolFonts();
    fillEditorLists();
    setDefaultAnswerCounts();
    enableOtherOption(false);
    enableFieldOptions(false);
    d().editing = 0;
    showConfirmPanel();
    enableSurveyControls();
}

void formQuestionEditor::fillEditorLists() {
    const EditorLists lists = editorListEntries();
    auto fill = [](forms::ComboBox& combo, const std::vector<std::string>& entries) {
        combo.clear();
        for (const auto& e : entries) combo.addItem(e);
    };
    fill(comboBoxRatingType, lists.ratingTypes);
    fill(comboBoxDisplayAnswers, lists.displayAnswers);
    fill(comboBoxNumeric, lists.numbering);
    fill(comboBoxPossibleAnswers, lists.possibleAnswers);
    fill(comboBoxPossibleLength, lists.possibleLength);
    fill(comboBoxPossible2Scales, lists.possible2Scales);
    fill(comboBoxPossibleIsNone, lists.possibleIsNone);
}

double formQuestionEditor::widthForEntries(const forms::ComboBox& list) const {
    constexpr double DropDownButton = 600;   // the button, the frame and the margins beside the text
    double widest = 0;
    for (const std::string& entry : list.items()) widest = std::max(widest, host().textWidth(list.font(), entry));
    return widest + DropDownButton;
}

void formQuestionEditor::fillKeywordList() {
    const auto& list = d().keywordList;
    bool same = comboBoxKeyword.listCount() == static_cast<int>(list.size());
    for (int i = 0; same && i < comboBoxKeyword.listCount(); ++i)
        same = comboBoxKeyword.list(i) == list[static_cast<std::size_t>(i)];
    if (same) return;
    comboBoxKeyword.clear();
    for (const auto& k : list) comboBoxKeyword.addItem(k);
}

void formQuestionEditor::setDefaultAnswerCounts() { d().defaultCountByType = {0, 1, 1, 7, 7, 5, 5, 50, 10}; }

// ---------------------------------------------------------------------------------------------
// Showing a question

void formQuestionEditor::applyPendingAction() {
    if (d().applyNow == -1) {
        d().applyNow = 0;
        commitPendingAction();
        return;
    }
    showCurrentQuestion();
}

void formQuestionEditor::showCurrentQuestion() {
    Designer& s = d();
    editor_.pendingAction = actionNone;
    lastReadGaveUp = false;
    if (s.sdbOpen == -1 && s.surveyHeader.questionCount > 0) {
        showing_ = true;
        const int32_t count = s.surveyHeader.questionCount;
        s.currentQuestion = std::clamp<int32_t>(s.currentQuestion, 1, count);
        lastReadGaveUp = getSurveyRecord(s, s.currentQuestion) != core::ReadStatus::Read;
        s.questionFrameShown = -1;
        hideEditorAnswerControls();
        labelQNumberShow.setCaption(std::to_string(s.currentQuestion));
        const core::QuestionRecord& r = s.questionRecord();
        for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setText(basic::rtrim(s.questionText()));
        textBoxKeyword.setText(basic::rtrim(r.keyword));

        listBoxAnswers.clear();
        comboBoxAnswers.clear();
        comboBoxAnswers.addItem(ChooseFromList);
        const int n = r.answerCount;
        const auto& labels = s.answerLabels();
        for (int i = 1; i <= n && i < core::AnswerTableSize; ++i) {
            listBoxAnswers.addItem(labels[static_cast<std::size_t>(i)]);
            comboBoxAnswers.addItem(labels[static_cast<std::size_t>(i)]);
        }
        for (int i = 1; i <= 24; ++i)
            textBoxAnswer(i).setText(i <= n ? labels[static_cast<std::size_t>(i)] : std::string());
        comboBoxAnswers.setListIndex(0);
        auto label = [&](int k) {
            const int at = n + k;
            return at < core::AnswerTableSize ? labels[static_cast<std::size_t>(at)] : std::string();
        };
        textBoxExtremeLeft.setText(label(1));
        textBoxExtremeRight.setText(label(2));
        textBoxExtremeCenter.setText(label(3));
        textBox2ScalesLeft.setText(label(1));
        textBox2ScalesRight.setText(label(2));

        editor_.suppressChange = -1;
        textBoxQtyTotal.setText(numberText(r.mustEqualTotal));
        textBoxQtyMax.setText(numberText(r.maxValue));
        textBoxQtyMin.setText(numberText(r.minValue));
        textBoxFieldSize.setText(std::to_string(r.fieldLength));
        textBoxOtherLength.setText(r.fieldLength == 0 ? std::string() : std::to_string(r.fieldLength));
        // The tick says whether this question has an Other answer, also when the length shown
        // did not change from the question viewed before.
        checkBoxOther.setValue(hasOtherAnswer(r.questionType) && r.fieldLength > 0 ? 1 : 0);
        editor_.suppressChange = 0;

        const int16_t fieldType = s.questionRecord().fieldType;
        if (fieldType >= 0 && fieldType <= 2) radioButtonQTYType(fieldType).setValue(true);
        fillKeywordList();
        if (s.currentQuestion - 1 < comboBoxKeyword.listCount()) comboBoxKeyword.setListIndex(s.currentQuestion - 1);
        scrollBarQuestion.setMax(std::max<int32_t>(1, std::min<int32_t>(count, 32767)));
        if (s.currentQuestion <= 32767) scrollBarQuestion.setValue(s.currentQuestion);

        const int16_t style = s.questionRecord().displayStyle;
        if (style >= 0 && style < comboBoxDisplayAnswers.listCount()) comboBoxDisplayAnswers.setListIndex(style);
        if (style >= 0 && style < comboBoxNumeric.listCount()) comboBoxNumeric.setListIndex(style);
        s.questionRecord().displayStyle = style;

        editor_.fillingControls = -1;
        comboBoxRatingType.setListIndex(s.questionRecord().questionType);
        editor_.fillingControls = 0;
        comboBoxRatingType_Click();
        showing_ = false;
    }
    s.editorReady = -1;
    enableEditButtons();
}

// ---------------------------------------------------------------------------------------------
// Type and count combos

void formQuestionEditor::comboBoxRatingType_Click() {
    const int type = comboBoxRatingType.listIndex();
    if (type < core::infoText || type > core::dualScale) return;
    core::QuestionRecord& r = d().questionRecord();
    r.questionType = static_cast<int16_t>(type);
    d().answerKind() = core::answerKindOf(static_cast<int16_t>(type));
    const bool typedAnswers =
        (type == core::singleChoice || type == core::multipleChoice) && editor_.pendingAction != actionNone;
    comboBoxPossibleIsNone.setVisible(type == core::infoText);
    comboBoxPossibleLength.setVisible(type == core::openEnded);
    comboBoxPossible2Scales.setVisible(type == core::dualScale);
    comboBoxPossibleAnswers.setVisible(type >= core::singleChoice && type <= core::multiField && !typedAnswers);
    comboBoxDisplayAnswers.setVisible(typedAnswers);
    comboBoxNumeric.setVisible(type == core::ratingScale);
    if (editor_.pendingAction != actionNone && editor_.pendingAction != actionDelete) {
        // The typing area of the answers belongs to single and multiple choice.
        frameAnswerInput.setVisible(type == core::singleChoice || type == core::multipleChoice);
        if (type == core::singleChoice || type == core::multipleChoice) frameAnswers.setVisible(false);
    }
    r.answerCount = d().defaultCountByType[static_cast<std::size_t>(type)];
    setCountComboFor(static_cast<int16_t>(type));
}

void formQuestionEditor::setCountComboFor(int16_t type) {
    const int n = d().questionRecord().answerCount;
    switch (core::answerKindOf(type)) {
        case 0:
            comboBoxPossibleIsNone.setListIndex(0);
            comboBoxPossibleIsNone_Click();
            break;
        case 1:
        case 2:
            comboBoxPossibleAnswers.setListIndex(std::clamp(n - 1, 0, comboBoxPossibleAnswers.listCount() - 1));
            comboBoxPossibleAnswers_Click();
            break;
        case 3:
            comboBoxPossibleLength.setListIndex(std::clamp(n - 1, 0, comboBoxPossibleLength.listCount() - 1));
            comboBoxPossibleLength_Click();
            break;
        default:
            comboBoxPossible2Scales.setListIndex(std::clamp(n / 2 - 1, 0, comboBoxPossible2Scales.listCount() - 1));
            comboBoxPossible2Scales_Click();
            break;
    }
}

void formQuestionEditor::comboBoxPossibleAnswers_Click() {
    core::QuestionRecord& r = d().questionRecord();
    const int type = r.questionType;
    if (type == core::infoText || type == core::openEnded || type == core::dualScale) return;
    int entry = comboBoxPossibleAnswers.listIndex();
    if (entry < 0) return;
    if (type >= core::ratingScale && type <= core::multiField && entry > 23) {
        comboBoxPossibleAnswers.setListIndex(23);
        entry = 23;
    }
    r.answerCount = static_cast<int16_t>(entry + 1);
    d().defaultCountByType[static_cast<std::size_t>(type)] = r.answerCount;
    layoutAnswerBoxes();
    focusQuestionScroll();
}

void formQuestionEditor::comboBoxPossibleLength_Click() {
    core::QuestionRecord& r = d().questionRecord();
    if (r.questionType != core::openEnded || comboBoxPossibleLength.listIndex() < 0) return;
    r.answerCount = static_cast<int16_t>(comboBoxPossibleLength.listIndex() + 1);
    d().defaultCountByType[core::openEnded] = r.answerCount;
    layoutAnswerBoxes();
    focusQuestionScroll();
}

void formQuestionEditor::comboBoxPossible2Scales_Click() {
    core::QuestionRecord& r = d().questionRecord();
    if (r.questionType != core::dualScale || comboBoxPossible2Scales.listIndex() < 0) return;
    r.answerCount = static_cast<int16_t>(2 * comboBoxPossible2Scales.listIndex() + 2);
    d().defaultCountByType[core::dualScale] = r.answerCount;
    layoutAnswerBoxes();
    focusQuestionScroll();
}

void formQuestionEditor::comboBoxPossibleIsNone_Click() {
    if (d().questionRecord().questionType != core::infoText) return;
    comboBoxPossibleIsNone.setListIndex(0);
    hideEditorAnswerControls();
    focusQuestionScroll();
}

void formQuestionEditor::comboBoxDisplayAnswers_Click() {
    if (comboBoxDisplayAnswers.listIndex() >= 0)
        d().questionRecord().displayStyle = static_cast<int16_t>(comboBoxDisplayAnswers.listIndex());
}

void formQuestionEditor::comboBoxNumeric_Click() {
    if (comboBoxNumeric.listIndex() < 0) return;
    d().questionRecord().displayStyle = static_cast<int16_t>(comboBoxNumeric.listIndex());
    if (d().questionRecord().questionType == core::ratingScale) layoutAnswerBoxes();
}

void formQuestionEditor::comboBoxKeyword_Click() {
    if (showing_ || comboBoxKeyword.listIndex() < 0) return;
    d().currentQuestion = comboBoxKeyword.listIndex() + 1;
    if (d().currentQuestion <= scrollBarQuestion.max()) scrollBarQuestion.setValue(d().currentQuestion);
}

void formQuestionEditor::scrollBarQuestion_Change() {
    if (showing_ || editor_.pendingAction != actionNone) return;
    if (d().sdbOpen != -1) return;
    d().currentQuestion = scrollBarQuestion.value();
    labelQNumberShow.setCaption(std::to_string(d().currentQuestion));
    d().applyNow = 0;
    applyPendingAction();
}

void formQuestionEditor::scrollBarQuestion_Scroll() {
    if (d().sdbOpen != -1) return;
    d().currentQuestion = scrollBarQuestion.value();
    labelQNumberShow.setCaption(std::to_string(d().currentQuestion));
}

void formQuestionEditor::scrollBarQuestion_KeyDown(int& keyCode, int) {
    navigateQuestionsByKey(keyCode);
    // The scroll bar must not page by itself as well.
    if (keyCode == forms::key::PageUp || keyCode == forms::key::PageDown) keyCode = 0;
}

// ---------------------------------------------------------------------------------------------
// Other answer and multi-field options

void formQuestionEditor::checkBoxOther_Click() {
    if (showing_) return;   // the tick follows the question being shown, the length box with it
    if (checkBoxOther.value() == 1) {
        if (!(boxValue(textBoxOtherLength) > 0)) textBoxOtherLength.setText("100");
    } else {
        textBoxOtherLength.setText("");
    }
}

void formQuestionEditor::textBoxOtherLength_Change() {
    core::QuestionRecord& r = d().questionRecord();
    if (r.answerCount <= 0) return;
    const int16_t length = boxWhole(textBoxOtherLength);
    // Only choice and dual-scale questions have an Other answer: the field length of a ranking or
    // multi-field question is no Other's length, and ticks nothing.
    const bool other = hasOtherAnswer(r.questionType);
    const int last = std::min<int>(r.answerCount, 24);
    const int firstColumnLast = r.answerCount / 2;
    auto mark = [&](forms::Color back, forms::Color fore) {
        if (r.answerCount <= 24) {
            textBoxAnswer(last).setBackColor(back);
            textBoxAnswer(last).setForeColor(fore);
        }
        if (r.questionType == core::dualScale && firstColumnLast >= 1 && firstColumnLast <= 24) {
            textBoxAnswer(firstColumnLast).setBackColor(back);
            textBoxAnswer(firstColumnLast).setForeColor(fore);
        }
    };
    if (length <= 0) {
        checkBoxOther.setValue(0);
        if (r.questionType != core::multiField && r.questionType != core::ranking) r.fieldLength = 0;
        textBoxOtherLength.setText("");
        mark(forms::colors::WindowBackground, forms::colors::WindowText);
    } else {
        checkBoxOther.setValue(other ? 1 : 0);
        if (other) mark(forms::colors::ActiveTitleBar, forms::colors::ActiveTitleBarText);
        if (r.questionType != core::multiField && r.questionType != core::ranking) r.fieldLength = length;
    }
}

void formQuestionEditor::buttonApplyOptions_Click() {
    core::QuestionRecord& r = d().questionRecord();
    r.fieldLength = boxWhole(textBoxFieldSize);
    if (r.fieldLength <= 0) {
        r.fieldLength = 3;
        textBoxFieldSize.setText("3");
        textBoxQtyTotal.setText("100");
    }
    r.mustEqualTotal = boxValue(textBoxQtyTotal);
    layoutAnswerBoxes();
}

void formQuestionEditor::buttonCommandToggle_Click() {
    const bool showLimits = buttonCommandToggle.caption() == "Types";
    buttonCommandToggle.setCaption(showLimits ? "Limits" : "Types");
    for (int k = 0; k <= 2; ++k) radioButtonQTYType(k).setVisible(!showLimits);
    for (auto* l : {&labelQtyTotal, &labelQtyMin, &labelQtyMax}) l->setVisible(showLimits);
    for (auto* t : {&textBoxQtyTotal, &textBoxQtyMin, &textBoxQtyMax}) t->setVisible(showLimits);
}

void formQuestionEditor::radioButtonQTYType_Click(int index) {
    if (!radioButtonQTYType(index).value()) return;
    d().questionRecord().fieldType = static_cast<int16_t>(index);
    const bool numeric = index == 2;
    const bool on = numeric && buttonApplyOptions.enabled();
    for (auto* t : {&textBoxQtyTotal, &textBoxQtyMin, &textBoxQtyMax}) t->setEnabled(on);
    editor_.suppressChange = -1;
    textBoxQtyTotal.setText(numeric ? numberText(d().questionRecord().mustEqualTotal) : std::string("If Numeric"));
    editor_.suppressChange = 0;
}

void formQuestionEditor::textBoxFieldSize_Change() {
    if (boxValue(textBoxFieldSize) > 100) textBoxFieldSize.setText("");
}

void formQuestionEditor::textBoxQtyMax_Change() {
    if (editor_.suppressChange == -1) return;
    if (boxValue(textBoxQtyMin) > boxValue(textBoxQtyMax)) {
        editor_.suppressChange = -1;
        textBoxQtyMax.setText(textBoxQtyMin.text());
        editor_.suppressChange = 0;
        host().msgBox("Maximum value must be greater than Minimum value.", forms::MsgButtons::OK,
                      forms::MsgIcon::Information, "Invalid Maximum Value");
    }
}

void formQuestionEditor::textBoxQtyMin_Change() {
    if (editor_.suppressChange == -1) return;
    if (boxValue(textBoxQtyMin) < 0) {
        editor_.suppressChange = -1;
        textBoxQtyMin.setText("0");
        editor_.suppressChange = 0;
        host().msgBox("Minimum value can not be negative.", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Invalid Minimum Value");
    }
    if (boxValue(textBoxQtyMax) < boxValue(textBoxQtyMin))
        host().msgBox("Minimum value greater than Maximum value", forms::MsgButtons::OK, forms::MsgIcon::Information,
                      "Minimum Value - Warning");
}

void formQuestionEditor::enableOtherOption(bool on) {
    checkBoxOther.setEnabled(on);
    labelOther.setEnabled(on);
    textBoxOtherLength.setEnabled(on);
}

void formQuestionEditor::enableFieldOptions(bool on) {
    if (on) {
        const bool locked = editor_.pendingAction == actionModify && d().surveyHeader.respondentCount > 0;
        textBoxFieldSize.setEnabled(!locked);
        if (locked) {
            comboBoxPossibleAnswers.setEnabled(false);
            comboBoxPossible2Scales.setEnabled(false);
        }
        for (int k = 0; k <= 2; ++k) radioButtonQTYType(k).setEnabled(true);
        buttonApplyOptions.setEnabled(true);
        const int16_t fieldType = d().questionRecord().fieldType;
        if (fieldType >= 0 && fieldType <= 2) {
            radioButtonQTYType(fieldType).setValue(false);
            radioButtonQTYType(fieldType).setValue(true);
        }
    } else {
        textBoxFieldSize.setEnabled(false);
        for (auto* t : {&textBoxQtyTotal, &textBoxQtyMin, &textBoxQtyMax}) t->setEnabled(false);
        for (int k = 0; k <= 2; ++k) radioButtonQTYType(k).setEnabled(false);
        buttonApplyOptions.setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Typing limits and keys

void formQuestionEditor::textBoxAnswer_KeyPress(int index, int& keyAscii) {
    const bool full = textBoxAnswer(index).text().size() >= 120 && keyAscii != forms::ascii::Backspace &&
                      keyAscii != forms::ascii::CtrlX;
    if (keyAscii == forms::ascii::Enter || keyAscii == core::SegmentEndCode || full) {
        keyAscii = 0;
        host().beep();
    }
}

void formQuestionEditor::textBoxQuestion_KeyPress(int index, int& keyAscii) {
    const bool full = textBoxQuestion(index).text().size() >= 1000 && keyAscii != forms::ascii::Backspace &&
                      keyAscii != forms::ascii::CtrlX;
    if (keyAscii == core::SegmentEndCode || full) {
        keyAscii = 0;
        host().beep();
    }
}

void formQuestionEditor::textBoxExtreme_KeyPress(int& keyAscii) {
    if (keyAscii == forms::ascii::Enter) keyAscii = 0;
    textBoxPlain_KeyPress(keyAscii);
}

void formQuestionEditor::textBoxPlain_KeyPress(int& keyAscii) {
    if (keyAscii == core::SegmentEndCode) {
        keyAscii = 0;
        host().beep();
    }
}

void formQuestionEditor::focusQuestionScroll() {
    if (scrollBarQuestion.visible() && scrollBarQuestion.enabled()) {
        scrollBarQuestion.setFocus();
        return;
    }
    // A new, empty survey has no question to move to: the keyboard starts on Add Question.
    if (d().surveyHeader.questionCount <= 0 && editor_.pendingAction == actionNone) buttonAddQuestion.setFocus();
}

// ---------------------------------------------------------------------------------------------
// Clearing, defaults and storing

void formQuestionEditor::clearQuestionEditor() {
    for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setText("");
    for (auto* t : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter, &textBox2ScalesLeft,
                    &textBox2ScalesRight, &textBoxKeyword})
        t->setText("");
    for (int i = 1; i <= 24; ++i) textBoxAnswer(i).setText("");
    textBoxOtherLength.setText("0");
    listBoxAnswers.clear();
    comboBoxAnswers.clear();
    d().answerLabels()[1].clear();
}

void formQuestionEditor::resetQuestionDefaults() {
    editor_.fillingControls = -1;
    core::QuestionRecord& r = d().questionRecord();
    r.questionType = core::singleChoice;
    // A new question stands outside every matrix: only the matrix editor groups questions (the
    // buffers may still hold the grouping of the question viewed last).
    r.matrixFlag = 0;
    d().answerKind() = 1;
    comboBoxRatingType.setListIndex(1);
    r.displayStyle = 0;
    // The display combos show the new question's style.
    comboBoxDisplayAnswers.setListIndex(0);
    comboBoxNumeric.setListIndex(0);
    r.displayStyle = 0;
    r.mustEqualTotal = 100;
    r.fieldLength = 0;
    r.maxValue = 100;
    r.minValue = 0;
    editor_.suppressChange = -1;
    textBoxQtyMax.setText("100");
    textBoxQtyMin.setText("0");
    textBoxFieldSize.setText("0");
    editor_.suppressChange = 0;
    const int n = std::max<int>(r.answerCount, 1);
    comboBoxPossibleAnswers.setListIndex(std::min(n - 1, comboBoxPossibleAnswers.listCount() - 1));
    comboBoxPossibleLength.setListIndex(std::min(n - 1, comboBoxPossibleLength.listCount() - 1));
    const double half = basic::roundHalfEven(n / 2.0 - 1);
    comboBoxPossible2Scales.setListIndex(n / 2.0 > 10 ? comboBoxPossible2Scales.listCount() - 1
                                                      : std::max(0, static_cast<int>(half)));
    editor_.fillingControls = 0;
    comboBoxRatingType_Click();
}

PackResult formQuestionEditor::storeQuestionFromEditor() {
    Designer& s = d();
    core::QuestionRecord& r = s.questionRecord();
    // Byte 255 ends the segments of the stored texts; the keyword list is read the same way.
    r.keyword = basic::fixedField(core::withoutSegmentMarks(textBoxKeyword.text()), 32);
    r.mustEqualTotal = boxValue(textBoxQtyTotal);
    r.maxValue = boxValue(textBoxQtyMax);
    r.minValue = boxValue(textBoxQtyMin);
    const int type = r.questionType;
    r.fieldLength = 0;
    if (type == core::singleChoice || type == core::multipleChoice || type == core::dualScale)
        r.fieldLength = std::max<int16_t>(0, boxWhole(textBoxOtherLength));
    if (type == core::ranking) r.fieldLength = 2;
    if (type == core::multiField) r.fieldLength = std::max<int16_t>(0, boxWhole(textBoxFieldSize));
    s.questionText() = textBoxQuestion(editor_.questionBoxIndex).text();

    auto& labels = s.answerLabels();
    const int n = r.answerCount;
    auto emptyFrom = [&](int first) {
        for (int i = std::max(first, 1); i < core::AnswerTableSize; ++i) labels[static_cast<std::size_t>(i)].clear();
    };
    auto put = [&](int at, const std::string& text) {
        if (at >= 1 && at < core::AnswerTableSize) labels[static_cast<std::size_t>(at)] = text;
    };
    switch (type) {
        case core::infoText:
        case core::openEnded: emptyFrom(1); break;
        case core::ratingScale:
        case core::scrollBar:
            for (int i = 1; i <= n; ++i)
                put(i, type == core::ratingScale ? core::rateButtonCaption(r.displayStyle, n, i) : std::to_string(i));
            put(n + 1, textBoxExtremeLeft.text());
            put(n + 2, textBoxExtremeRight.text());
            put(n + 3, textBoxExtremeCenter.text());
            emptyFrom(n + 4);
            break;
        case core::ranking:
        case core::multiField:
            for (int i = 1; i <= n; ++i) put(i, i <= 24 ? textBoxAnswer(i).text() : std::string());
            emptyFrom(n + 1);
            break;
        case core::dualScale:
            for (int i = 1; i <= n; ++i) put(i, i <= 24 ? textBoxAnswer(i).text() : std::string());
            put(n + 1, textBox2ScalesLeft.text());
            put(n + 2, textBox2ScalesRight.text());
            emptyFrom(n + 3);
            break;
        default: break;   // 1 and 2: the typed lines, split at Yes
    }
    return packQuestionText(s);
}

// ---------------------------------------------------------------------------------------------
// Buttons and panels

void formQuestionEditor::showConfirmPanel() {
    Designer& s = d();
    const int16_t action = editor_.pendingAction;
    if (s.editing != -1) {
        frameProcess.setVisible(false);
        frameAction.setVisible(true);
        for (auto* c : {&comboBoxRatingType, &comboBoxPossibleAnswers, &comboBoxPossibleLength,
                        &comboBoxPossible2Scales, &comboBoxPossibleIsNone, &comboBoxDisplayAnswers})
            c->setEnabled(false);
        for (auto* t : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter, &textBox2ScalesLeft,
                        &textBox2ScalesRight, &textBoxKeyword, &textBoxAnswers})
            t->setEnabled(false);
        for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setEnabled(false);
        for (int i = 1; i <= 24; ++i) textBoxAnswer(i).setEnabled(false);
        return;
    }
    static const char* const captions[] = {"",
                                           "Add this question?",
                                           "Insert this question?",
                                           "Duplicate this question?",
                                           "Modify this question?",
                                           "Clear this question?",
                                           "Delete this question?"};
    if (action >= 1 && action <= 6) labelConfirmAction.setCaption(captions[action]);
    if (action == actionAdd || action == actionDuplicate)
        labelQNumberShow.setCaption(std::to_string(s.surveyHeader.questionCount + 1));
    frameProcess.setVisible(true);
    frameAction.setVisible(false);
    const bool answered = s.surveyHeader.respondentCount > 0;
    const bool inPlace = action == actionModify || action == actionClear;
    comboBoxRatingType.setEnabled(!(answered && inPlace));
    for (auto* c : {&comboBoxPossibleAnswers, &comboBoxPossibleLength, &comboBoxPossible2Scales,
                    &comboBoxPossibleIsNone, &comboBoxDisplayAnswers})
        c->setEnabled(true);
    if (inPlace && answered && s.questionRecord().questionType == core::ranking) comboBoxPossibleAnswers.setEnabled(false);
    if (action == actionModify && answered) {
        // The stored answer numbers of types 3 to 6 and 8 must keep their meaning.
        const int type = s.questionRecord().questionType;
        if (type >= core::ratingScale && type <= core::multiField) comboBoxPossibleAnswers.setEnabled(false);
        if (type == core::dualScale) comboBoxPossible2Scales.setEnabled(false);
    }
    if (action != actionClear && action != actionDelete) {
        for (auto* t : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter, &textBox2ScalesLeft,
                        &textBox2ScalesRight, &textBoxKeyword, &textBoxAnswers})
            t->setEnabled(true);
        textBoxQuestion(editor_.questionBoxIndex).setEnabled(true);
        for (int i = 1; i <= 24; ++i) textBoxAnswer(i).setEnabled(true);
    }
    if (action == actionAdd || action == actionInsert) {
        setDefaultAnswerCounts();
        resetQuestionDefaults();
        s.questionRecord().answerCount = s.defaultCountByType[static_cast<std::size_t>(s.questionRecord().questionType)];
    }
}

void formQuestionEditor::enableEditButtons() {
    Designer& s = d();
    const bool ready = s.editorReady == -1;
    const bool some = s.sdbOpen == -1 && s.surveyHeader.questionCount > 0;
    const bool complete = s.keywordListIncomplete != -1;
    // While the reorder or clone list is open its order is being built from the survey as it
    // stands: no command may change the survey until the list is closed.
    const bool edits = ready && !s.selectionShown;
    buttonAddQuestion.setEnabled(edits && s.sdbOpen == -1 && complete);
    findEnabled = ready && some;
    comboBoxKeyword.setVisible(ready && some);
    textBoxKeyword.setVisible(!(ready && some));
    for (auto* b : {&buttonModifyQuestion, &buttonDeleteQuestion, &buttonClearQuestion}) b->setEnabled(edits && some);
    buttonInsertQuestion.setEnabled(edits && some && complete);
    buttonDuplicateQuestion.setEnabled(edits && some && complete);
    scrollBarQuestion.setEnabled(ready && some);
    if (editor_.formSearch.isLoaded()) editor_.formSearch->buttonFind.setEnabled(findEnabled);
}

void formQuestionEditor::enableSurveyControls() {
    Designer& s = d();
    const bool open = s.sdbOpen == -1;
    const bool some = open && s.surveyHeader.questionCount > 0;
    const bool complete = s.keywordListIncomplete != -1;
    const bool edits = !s.selectionShown;   // the open reorder or clone list keeps the six off
    buttonAddQuestion.setEnabled(edits && open && complete);
    buttonInsertQuestion.setEnabled(edits && some && complete);
    buttonDuplicateQuestion.setEnabled(edits && some && complete);
    for (auto* b : {&buttonModifyQuestion, &buttonClearQuestion, &buttonDeleteQuestion}) b->setEnabled(edits && some);
    findEnabled = some;
    if (editor_.formSearch.isLoaded()) editor_.formSearch->buttonFind.setEnabled(findEnabled);
    scrollBarQuestion.setEnabled(some);
    if (open && !some) {
        // No keyword to list yet: the keyword box stands in the list's place.
        comboBoxKeyword.setVisible(false);
        textBoxKeyword.setVisible(true);
    }
    if (!open) {
        for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setEnabled(false);
        for (auto* t : {&textBoxKeyword, &textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter,
                        &textBox2ScalesLeft, &textBox2ScalesRight})
            t->setEnabled(false);
    }
}

void formQuestionEditor::beginQuestionEdit() {
    Designer& s = d();
    s.editing = -1;
    const int type = s.questionRecord().questionType;
    if (type == core::singleChoice || type == core::multipleChoice) {
        frameAnswerInput.setVisible(true);
        frameAnswers.setVisible(false);
    }
    showConfirmPanel();
    // A new question has become a single-choice question: its answers are typed.
    const int typeNow = s.questionRecord().questionType;
    if (typeNow == core::singleChoice || typeNow == core::multipleChoice) {
        frameAnswerInput.setVisible(true);
        frameAnswers.setVisible(false);
    }
    enableFieldOptions(true);
    enableOtherOption(true);
    const int16_t action = editor_.pendingAction;
    if (action == actionDuplicate || action == actionModify) {
        const int16_t style = s.questionRecord().displayStyle;
        const int16_t nowType = s.questionRecord().questionType;
        if (nowType == core::singleChoice || nowType == core::multipleChoice) {
            comboBoxPossibleAnswers.setVisible(false);
            comboBoxDisplayAnswers.setVisible(true);
            comboBoxDisplayAnswers.setListIndex(style >= 0 && style < comboBoxDisplayAnswers.listCount() ? style : 0);
        }
        if (nowType == core::ratingScale) {
            comboBoxNumeric.setVisible(true);
            if (style >= 0 && style < comboBoxNumeric.listCount()) comboBoxNumeric.setListIndex(style);
        }
    }
    s.editorReady = 0;
    enableEditButtons();
}

void formQuestionEditor::typedAnswersFromBuffer() {
    const core::QuestionRecord& r = d().questionRecord();
    std::string typed;
    if (r.questionType == core::singleChoice || r.questionType == core::multipleChoice)
        for (int i = 1; i <= r.answerCount && i < core::AnswerTableSize; ++i)
            typed += d().answerLabels()[static_cast<std::size_t>(i)] + "\r\n";
    textBoxAnswers.setText(typed);
}

// ---------------------------------------------------------------------------------------------
// Starting an action

void formQuestionEditor::buttonAddQuestion_Click() { startStructuralAction(actionAdd); }
void formQuestionEditor::buttonInsertQuestion_Click() { startStructuralAction(actionInsert); }
void formQuestionEditor::buttonDuplicateQuestion_Click() { startStructuralAction(actionDuplicate); }
void formQuestionEditor::buttonDeleteQuestion_Click() { startStructuralAction(actionDelete); }
void formQuestionEditor::buttonModifyQuestion_Click() { startRecordAction(actionModify); }
void formQuestionEditor::buttonClearQuestion_Click() { startRecordAction(actionClear); }

bool formQuestionEditor::takeExclusiveHold(int16_t action) {
    std::string what, title;
    switch (action) {
        case actionAdd: what = "Can not Add Question now!"; title = "Add Question Error"; break;
        case actionInsert: what = "Can not Insert Question now!"; title = "Insert Question Error"; break;
        case actionDuplicate: what = "Can not Duplicate Question!"; title = "Duplicate Question Error"; break;
        default: what = "Can not Delete Question now!"; title = "Delete Question Error"; break;
    }
    if (!holdSurveyExclusively(d(), what, title)) return false;
    editor_.exclusiveHold = true;
    return true;
}

void formQuestionEditor::releaseExclusiveHold() {
    if (!editor_.exclusiveHold) return;
    editor_.exclusiveHold = false;
    reopenSurveyFile(d(), files::Share::Shared);
}

void formQuestionEditor::startStructuralAction(int16_t action) {
    Designer& s = d();
    if (s.sdbOpen != -1 || s.editing == -1) return;
    forgetPendingAction();
    if (getSurveyRecord(s, 0) != core::ReadStatus::Read) return;
    if (action == actionDelete && s.surveyHeader.respondentCount > 0)
        host().msgBox("This Survey has been answered by\r\n" + std::to_string(s.surveyHeader.respondentCount) +
                          " respondents. The answers for\r\nthis question will be lost if deleted!",
                      forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Warning - This Survey Contains Answers!");
    // Every structural change holds the survey file alone from here to Yes or No, so that no
    // respondent is stored and no question changed meanwhile; the header is read again under it.
    if (!takeExclusiveHold(action)) return;
    if (getSurveyRecord(s, 0) != core::ReadStatus::Read) {
        releaseExclusiveHold();
        return;
    }
    const int32_t count = s.surveyHeader.questionCount;
    if (action == actionDuplicate || action == actionDelete || action == actionInsert) {
        if (count <= 0) {
            releaseExclusiveHold();
            return;
        }
        // The question is read again: it is the template, the one to delete or the insert point.
        s.applyNow = 0;
        showCurrentQuestion();
        if (lastReadGaveUp && action != actionInsert) {
            releaseExclusiveHold();
            return;
        }
    }
    switch (action) {
        case actionAdd:
        case actionInsert:
            for (auto& l : s.answerLabels()) l.clear();
            s.skipTargets().fill(0);
            clearQuestionEditor();
            editor_.pendingAction = action;
            editor_.actionQuestion = action == actionAdd ? count + 1 : s.currentQuestion;
            textBoxAnswers.setText("");
            beginQuestionEdit();
            textBoxQuestion(editor_.questionBoxIndex).setFocus();
            break;
        case actionDuplicate:
            editor_.pendingAction = action;
            editor_.actionQuestion = count + 1;
            typedAnswersFromBuffer();
            beginQuestionEdit();
            textBoxKeyword.setText("");
            textBoxQuestion(editor_.questionBoxIndex).setFocus();
            textBoxQuestion(editor_.questionBoxIndex).setSelStart(
                static_cast<int>(textBoxQuestion(editor_.questionBoxIndex).text().size()));
            break;
        default:
            editor_.pendingAction = actionDelete;
            editor_.actionQuestion = s.currentQuestion;
            typedAnswersFromBuffer();
            beginQuestionEdit();
            break;
    }
}

bool formQuestionEditor::startRecordAction(int16_t action) {
    Designer& s = d();
    if (s.sdbOpen != -1 || s.editing == -1) return false;
    forgetPendingAction();
    if (getSurveyRecord(s, 0) != core::ReadStatus::Read) return false;
    if (s.surveyHeader.questionCount <= 0) return false;
    s.currentQuestion = scrollBarQuestion.value();
    // The record stays locked from here until it has been written (Yes) or the edit dropped (No);
    // it is read again under the lock, so the edit starts from what the file holds now.
    try {
        s.files.sdb.lockRecord(s.currentQuestion + 1);
    } catch (const basic::BasicError&) {
        // Another program edits this question (or stores into it): the action ends silently,
        // and the question stays as shown.
        return false;
    }
    editor_.recordLocked = true;
    editor_.lockedQuestion = s.currentQuestion;
    s.applyNow = 0;
    showCurrentQuestion();
    if (lastReadGaveUp) {
        unlockEditedRecord(editor_);
        return false;
    }
    editor_.pendingAction = action;
    editor_.actionQuestion = s.currentQuestion;
    if (action == actionModify) {
        typedAnswersFromBuffer();
        beginQuestionEdit();
        auto& box = textBoxQuestion(editor_.questionBoxIndex);
        box.setFocus();
        box.setSelStart(static_cast<int>(box.text().size()));
    } else {
        clearQuestionEditor();
        textBoxAnswers.setText("");
        beginQuestionEdit();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Yes and No

void formQuestionEditor::buttonActionOK_Click() {
    Designer& s = d();
    if (s.editing != -1) return;
    const int16_t action = editor_.pendingAction;
    core::QuestionRecord& r = s.questionRecord();
    if (r.questionType == core::multiField && action != actionDelete) buttonApplyOptions_Click();
    if (action < actionModify) {
        const std::string keyword = textBoxKeyword.text();
        if (keyword.empty() || keyword == KeywordPrompt) {
            textBoxKeyword.setText(KeywordPrompt);
            host().msgBox("Enter Keyword or Keyphrase for\r\nquestion in the top-left text box.", forms::MsgButtons::OK,
                          forms::MsgIcon::Information, "Question Keyword Required");
            textBoxKeyword.setFocus();
            textBoxKeyword.selectAll();
            return;
        }
    }
    const bool typed =
        (r.questionType == core::singleChoice || r.questionType == core::multipleChoice) && action != actionDelete;
    std::vector<std::string> answers;
    if (typed) {
        answers = splitTypedAnswers(textBoxAnswers.text());
        for (std::size_t i = 0; i < answers.size(); ++i) s.answerLabels()[i + 1] = answers[i];
        r.answerCount = static_cast<int16_t>(std::max<std::size_t>(answers.size(), 1));
    }
    if (action != actionDelete) {
        // A question whose texts do not fit its record is refused before anything is written.
        const PackResult packed = storeQuestionFromEditor();
        if (packed.status != PackResult::Packed) {
            editor_.lastMessage = packed.message;
            host().msgBox(packed.message, forms::MsgButtons::OK, forms::MsgIcon::Exclamation,
                          packed.status == PackResult::TooLong ? "Question Too Long" : "Skip Target Too Large");
            return;
        }
    }
    s.editing = 0;
    showConfirmPanel();
    enableFieldOptions(false);
    enableOtherOption(false);
    if (typed) {
        listBoxAnswers.clear();
        comboBoxAnswers.clear();
        comboBoxAnswers.addItem(ChooseFromList);
        for (int i = 1; i <= r.answerCount; ++i) {
            const std::string shown = basic::ltrim(s.answerLabels()[static_cast<std::size_t>(i)]);
            listBoxAnswers.addItem(shown);
            comboBoxAnswers.addItem(shown);
        }
        listBoxAnswers.setListIndex(-1);
        comboBoxAnswers.setListIndex(0);
        frameAnswerInput.setVisible(false);
        frameAnswers.setVisible(true);
    }
    s.applyNow = -1;
    applyPendingAction();
    focusQuestionScroll();
}

void formQuestionEditor::buttonActionCancel_Click() {
    Designer& s = d();
    if (s.editing != -1) return;
    s.editing = 0;
    showConfirmPanel();
    enableFieldOptions(false);
    enableOtherOption(false);
    unlockEditedRecord(editor_);
    releaseExclusiveHold();
    s.applyNow = 0;
    applyPendingAction();
    focusQuestionScroll();
    frameAnswerInput.setVisible(false);
    if (s.surveyHeader.questionCount <= 0) {
        labelQNumberShow.setCaption("0");
        frameAnswers.setVisible(false);
        hideEditorAnswerControls();
    }
}

void formQuestionEditor::forgetPendingAction() {
    // Closing the survey ended any hold and lock with the file; what is left is only the record.
    editor_.pendingAction = actionNone;
    editor_.exclusiveHold = false;
    editor_.recordLocked = false;
}

void formQuestionEditor::surveyClosed() {
    forgetPendingAction();
    d().editing = 0;
    showConfirmPanel();
    enableFieldOptions(false);
    enableOtherOption(false);
    frameAnswerInput.setVisible(false);
    labelQNumberShow.setCaption("0");
    d().editorReady = 0;
    enableEditButtons();
}

void formQuestionEditor::commitPendingAction() {
    Designer& s = d();
    const int32_t shownAfter = commitQuestionAction(editor_);
    editor_.exclusiveHold = false;
    editor_.pendingAction = actionNone;
    if (s.sdbOpen == -1 && s.surveyHeader.questionCount > 0) {
        s.currentQuestion = shownAfter >= 1 && shownAfter <= s.surveyHeader.questionCount ? shownAfter : 1;
        s.applyNow = 0;
        showCurrentQuestion();
    } else {
        labelQNumberShow.setCaption("0");
        hideEditorAnswerControls();
    }
    s.editorReady = -1;
    enableEditButtons();
    enableSurveyControls();
}

}  // namespace quillmark
