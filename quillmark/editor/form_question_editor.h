#pragma once
// The question editor: the controls that show one question of the open survey and edit it while
// an action (Add, Insert, Duplicate, Modify, Clear, Delete) is pending, the confirm panel, and the
// procedures that start, confirm, cancel and apply the action. The main window hosts this form.
#include <string>

#include "platform/forms/forms.h"
#include "quillmark/store/record_layer.h"

namespace quillmark {

struct QuestionEditor;
struct Designer;

class formQuestionEditor : public forms::Form {
public:
    formQuestionEditor(forms::Host& host, QuestionEditor& editor);

    // ---- question and navigation ----
    forms::Label labelQNumberShow{*this, "labelQNumberShow"};
    forms::VScrollBar scrollBarQuestion{*this, "scrollBarQuestion"};
    forms::ComboBox comboBoxKeyword{*this, "comboBoxKeyword"};
    forms::TextBox textBoxKeyword{*this, "textBoxKeyword"};
    forms::Frame frameQuestion{*this, "frameQuestion"};
    forms::ControlArray<forms::TextBox> textBoxQuestion{frameQuestion, "textBoxQuestion", 0, 2};

    // ---- type, counts and display ----
    forms::ComboBox comboBoxRatingType{*this, "comboBoxRatingType"};
    forms::ComboBox comboBoxPossibleAnswers{*this, "comboBoxPossibleAnswers"};
    forms::ComboBox comboBoxPossibleLength{*this, "comboBoxPossibleLength"};
    forms::ComboBox comboBoxPossible2Scales{*this, "comboBoxPossible2Scales"};
    forms::ComboBox comboBoxPossibleIsNone{*this, "comboBoxPossibleIsNone"};
    forms::ComboBox comboBoxDisplayAnswers{*this, "comboBoxDisplayAnswers"};
    forms::ComboBox comboBoxNumeric{*this, "comboBoxNumeric"};

    // ---- answers (the preview of the answer area) ----
    forms::Frame frameAnswerInput{frameQuestion, "frameAnswerInput"};
    forms::TextBox textBoxAnswers{frameAnswerInput, "textBoxAnswers"};
    forms::Label labelAnswerHint{frameAnswerInput, "labelAnswerHint"};
    forms::Frame frameAnswers{frameQuestion, "frameAnswers"};
    forms::ControlArray<forms::CommandButton> button{frameAnswers, "button", 1, 24};
    forms::ControlArray<forms::TextBox> textBoxAnswer{frameAnswers, "textBoxAnswer", 1, 24};
    forms::ControlArray<forms::TextBox> textBoxFieldQTY{frameAnswers, "textBoxFieldQTY", 1, 24};
    forms::ListBox listBoxAnswers{frameAnswers, "listBoxAnswers"};
    forms::ComboBox comboBoxAnswers{frameAnswers, "comboBoxAnswers"};
    forms::TextBox textBox2ScalesLeft{frameAnswers, "textBox2ScalesLeft"};
    forms::TextBox textBox2ScalesRight{frameAnswers, "textBox2ScalesRight"};
    forms::TextBox textBoxAnswerOther1{frameAnswers, "textBoxAnswerOther1"};
    forms::TextBox textBoxAnswerOther2{frameAnswers, "textBoxAnswerOther2"};
    forms::Frame frameNumeric{frameQuestion, "frameNumeric"};
    forms::ControlArray<forms::CommandButton> buttonRate{frameNumeric, "buttonRate", 1, 24};
    forms::Frame frameScroll{frameQuestion, "frameScroll"};
    forms::HScrollBar scrollBarAnswerOption{frameScroll, "scrollBarAnswerOption"};
    forms::Frame frameExtremeLeft{frameQuestion, "frameExtremeLeft"};
    forms::TextBox textBoxExtremeLeft{frameExtremeLeft, "textBoxExtremeLeft"};
    forms::Frame frameExtremeRight{frameQuestion, "frameExtremeRight"};
    forms::TextBox textBoxExtremeRight{frameExtremeRight, "textBoxExtremeRight"};
    forms::Frame frameExtremeCenter{frameQuestion, "frameExtremeCenter"};
    forms::TextBox textBoxExtremeCenter{frameExtremeCenter, "textBoxExtremeCenter"};
    forms::Frame frameVerbatim{frameQuestion, "frameVerbatim"};
    forms::TextBox textBoxVerbatim{frameVerbatim, "textBoxVerbatim"};

    // ---- the Other answer ----
    forms::Frame frameAllowOther{frameQuestion, "frameAllowOther"};
    forms::CheckBox checkBoxOther{frameAllowOther, "checkBoxOther"};
    forms::TextBox textBoxOtherLength{frameAllowOther, "textBoxOtherLength"};
    forms::Label labelOther{frameAllowOther, "labelOther"};

    // ---- multi-field options ----
    forms::Frame frameQuantityOptions{frameQuestion, "frameQuantityOptions"};
    forms::TextBox textBoxFieldSize{frameQuantityOptions, "textBoxFieldSize"};
    forms::ControlArray<forms::OptionButton> radioButtonQTYType{frameQuantityOptions, "radioButtonQTYType", 0, 2};
    forms::Label labelQtyTotal{frameQuantityOptions, "labelQtyTotal"};
    forms::TextBox textBoxQtyTotal{frameQuantityOptions, "textBoxQtyTotal"};
    forms::Label labelQtyMin{frameQuantityOptions, "labelQtyMin"};
    forms::TextBox textBoxQtyMin{frameQuantityOptions, "textBoxQtyMin"};
    forms::Label labelQtyMax{frameQuantityOptions, "labelQtyMax"};
    forms::TextBox textBoxQtyMax{frameQuantityOptions, "textBoxQtyMax"};
    forms::CommandButton buttonApplyOptions{frameQuantityOptions, "buttonApplyOptions"};
    forms::CommandButton buttonCommandToggle{frameQuantityOptions, "buttonCommandToggle"};

    // ---- actions and the confirm panel ----
    forms::Frame frameAction{*this, "frameAction"};
    forms::CommandButton buttonAddQuestion{frameAction, "buttonAddQuestion"};
    forms::CommandButton buttonInsertQuestion{frameAction, "buttonInsertQuestion"};
    forms::CommandButton buttonDuplicateQuestion{frameAction, "buttonDuplicateQuestion"};
    forms::CommandButton buttonModifyQuestion{frameAction, "buttonModifyQuestion"};
    forms::CommandButton buttonClearQuestion{frameAction, "buttonClearQuestion"};
    forms::CommandButton buttonDeleteQuestion{frameAction, "buttonDeleteQuestion"};
    forms::Frame frameProcess{*this, "frameProcess"};
    forms::Label labelConfirmAction{frameProcess, "labelConfirmAction"};
    forms::CommandButton buttonActionOK{frameProcess, "buttonActionOK"};
    forms::CommandButton buttonActionCancel{frameProcess, "buttonActionCancel"};
    // Find's button lives in the Find dialog; the editor only switches it.
    bool findEnabled = false;
    // The last read of the shown question was given up (the locked-record placeholder is shown).
    bool lastReadGaveUp = false;

    // ---- procedures (the main window and the other editor commands call them) ----
    void applyPendingAction();
    void beginQuestionEdit();
    void showConfirmPanel();
    void enableEditButtons();
    void enableSurveyControls();
    void focusQuestionScroll();
    void clearQuestionEditor();
    // Copies the editor into the question record and packs its text block; a block that does not
    // fit is refused (the result carries the message).
    PackResult storeQuestionFromEditor();
    void resetQuestionDefaults();
    void setDefaultAnswerCounts();
    void enableOtherOption(bool on);
    void enableFieldOptions(bool on);
    void hideEditorAnswerControls();
    // Lays out the answer area of the shown question's type.
    void layoutAnswerBoxes();
    void showEditorChoices();
    // The drop-down and the list of a choice question, centred in the answer area as wide as it
    // allows; again whenever the area changes its size.
    void placeAnswerLists();
    void showEditorRatingScale();
    void showEditorOpenEnded();
    void showEditorDualScale();
    void showRanking();
    void showMultiField();
    // Finds the fixed-pitch, normal and symbol fonts of the preview (once, at start-up).
    void probeVerbatimAndSymbolFonts();
    void navigateQuestionsByKey(int keyCode);
    // The width a drop-down list needs to show its longest entry whole, with its drop-down button.
    double widthForEntries(const forms::ComboBox& list) const;
    // Fills the editor lists (types, counts, display styles) and the keyword list.
    void fillEditorLists();
    void fillKeywordList();
    // The survey was closed (Close Survey, also while an action was pending): the action is gone.
    void surveyClosed();

    // ---- event handlers ----
    void Form_Load();
    void buttonAddQuestion_Click();
    void buttonInsertQuestion_Click();
    void buttonDuplicateQuestion_Click();
    void buttonModifyQuestion_Click();
    void buttonClearQuestion_Click();
    void buttonDeleteQuestion_Click();
    void buttonActionOK_Click();
    void buttonActionCancel_Click();
    void comboBoxRatingType_Click();
    void comboBoxPossibleAnswers_Click();
    void comboBoxPossibleLength_Click();
    void comboBoxPossible2Scales_Click();
    void comboBoxPossibleIsNone_Click();
    void comboBoxDisplayAnswers_Click();
    void comboBoxNumeric_Click();
    void comboBoxKeyword_Click();
    void checkBoxOther_Click();
    void textBoxOtherLength_Change();
    void buttonApplyOptions_Click();
    void buttonCommandToggle_Click();
    void radioButtonQTYType_Click(int index);
    void textBoxFieldSize_Change();
    void textBoxQtyMax_Change();
    void textBoxQtyMin_Change();
    void scrollBarQuestion_Change();
    void scrollBarQuestion_Scroll();
    void scrollBarQuestion_KeyDown(int& keyCode, int shift);
    void button_Click(int index);
    void textBoxAnswer_KeyPress(int index, int& keyAscii);
    void textBoxQuestion_KeyPress(int index, int& keyAscii);
    void textBoxExtreme_KeyPress(int& keyAscii);
    void textBoxPlain_KeyPress(int& keyAscii);

private:
    void connectEvents();
    void connectKeys();
    Designer& d();
    void startStructuralAction(int16_t action);
    bool takeExclusiveHold(int16_t action);
    void releaseExclusiveHold();
    bool startRecordAction(int16_t action);
    void typedAnswersFromBuffer();
    void commitPendingAction();
    void forgetPendingAction();
    void showCurrentQuestion();
    void setCountComboFor(int16_t type);
    void placeAnswerRows(int count, double firstTop, bool alwaysTwoColumns);
    void setAnswerButtonCaptions(const char* mark);
    void colourAnswerBox(int index, bool other);
    void applyVerbatimFont(bool fixed);

public:
    static constexpr const char* textSample = "ABCDEFGHI abcdefghi0";
    const std::string& symbolFontName() const { return symbolFontName_; }

private:
    QuestionEditor& editor_;
    bool showing_ = false;
    // The fonts of the preview, as the window system accepted them.
    std::string fixedFontName_ = "Fixedsys", normalFontName_ = "MS Sans Serif";
    std::string symbolFontName_ = "MS Sans Serif";
    bool fixedFontBold_ = false, normalFontBold_ = true;
    double fixedFontSize_ = 9, normalFontSize_ = 8;   // the shown question is being filled in: list and scroll events wait
};

}  // namespace quillmark
