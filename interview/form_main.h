#pragma once
// The interviewing program's one window: the start screen (start frame with its picture, the
// Select bar) and the interview screen (question frame with its answer controls, the Control
// bar). Event handlers are members named after the control and the event; the procedures they
// run live in the interview's modules (display engine, opening, navigation, finishing).
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/picture_controls.h"
#include "platform/forms/timer.h"

namespace vantrel {

// The red of the warnings on the question screen ("Not Answered", a number past its limit): a
// darker red than pure red, which reads at only 4:1 on white.
inline constexpr forms::Color WarningRed = forms::rgb(204, 0, 0);

class formMain : public forms::Form {
public:
    explicit formMain(Interview& state);

    Interview& state;

    // ---- question screen ----
    forms::Frame frameQuestion{*this, "frameQuestion"};
    forms::ControlArray<forms::TextBox> textBoxQuestion{frameQuestion, "textBoxQuestion", 0, 2};
    forms::Frame frameAnswers{frameQuestion, "frameAnswers"};
    forms::ControlArray<forms::CommandButton> button{frameAnswers, "button", 1, 24};
    forms::ControlArray<forms::Label> textBoxAnswer{frameAnswers, "textBoxAnswer", 1, 24};
    forms::ControlArray<forms::TextBox> textBoxFieldQTY{frameAnswers, "textBoxFieldQTY", 1, 24};
    forms::ListBox listBoxAnswers{frameAnswers, "listBoxAnswers"};
    forms::ComboBox comboBoxAnswers{frameAnswers, "comboBoxAnswers"};
    forms::TextBox textBoxAnswerOther1{frameAnswers, "textBoxAnswerOther1"};
    forms::TextBox textBoxAnswerOther2{frameAnswers, "textBoxAnswerOther2"};
    forms::TextBox textBox2ScalesLeft{frameAnswers, "textBox2ScalesLeft"};
    forms::TextBox textBox2ScalesRight{frameAnswers, "textBox2ScalesRight"};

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

    // ---- hint line ----
    forms::Label labelAnswerInfo{*this, "labelAnswerInfo"};

    // ---- Control bar ----
    forms::Frame frameControl{*this, "frameControl"};
    forms::CommandButton buttonPreviousQuestion{frameControl, "buttonPreviousQuestion"};
    forms::CommandButton buttonNextQuestion{frameControl, "buttonNextQuestion"};
    forms::CommandButton buttonEnterComments{frameControl, "buttonEnterComments"};
    forms::CommandButton buttonFinishSurvey{frameControl, "buttonFinishSurvey"};
    forms::CommandButton buttonViewImageTop{frameControl, "buttonViewImageTop"};
    forms::CommandButton buttonViewImageBot{frameControl, "buttonViewImageBot"};
    forms::Label labelQuestionAnswered{frameControl, "labelQuestionAnswered"};
    forms::Label LabelBack{frameControl, "LabelBack"};
    forms::Label labelQstatus1{frameControl, "labelQstatus1"};
    forms::Label labelQstatus2{frameControl, "labelQstatus2"};
    forms::Label labelQstatus3{frameControl, "labelQstatus3"};

    // ---- totals bar of numeric fields ----
    // Declared after the hint line and the Control bar, which its labels reach into: while it is
    // shown it lies over both.
    forms::Frame frameSumTotal{*this, "frameSumTotal"};
    forms::Label labelMustEqual{frameSumTotal, "labelMustEqual"};
    forms::Label labelMustEqualValue{frameSumTotal, "labelMustEqualValue"};
    forms::Label labelTotal{frameSumTotal, "labelTotal"};
    forms::Label labelTotalValue{frameSumTotal, "labelTotalValue"};
    forms::Label labelBalance{frameSumTotal, "labelBalance"};
    forms::Label labelBalanceValue{frameSumTotal, "labelBalanceValue"};

    // ---- start screen ----
    // Declared after the question screen and the Control bar: controls made later lie above
    // earlier ones, and the start frame (with the pictures) covers the question screen and the
    // Control bar while it is shown, the Select bar lying over the start frame's lower band.
    forms::Frame frameStart{*this, "frameStart"};
    forms::Image imageGlobal{frameStart, "imageGlobal"};
    forms::Frame frameReturn{frameStart, "frameReturn"};
    forms::CommandButton buttonCloseImage{frameReturn, "buttonCloseImage"};
    // The answer control the respondent was in when the question's picture was shown: it has
    // the focus again when the question comes back (none: the first answer control has it). The
    // window follows the focus for it: the control that has it and the one that had it before.
    forms::Control* focusBeforePicture = nullptr;
    forms::Control* focusNow = nullptr;
    forms::Control* focusBefore = nullptr;

    forms::Frame frameSelect{*this, "frameSelect"};
    forms::CommandButton buttonSelectSurvey{frameSelect, "buttonSelectSurvey"};
    forms::CommandButton buttonStartSurvey{frameSelect, "buttonStartSurvey"};
    forms::CommandButton buttonHelpSurvey{frameSelect, "buttonHelpSurvey"};
    forms::CommandButton buttonExitSurvey{frameSelect, "buttonExitSurvey"};

    forms::Timer timerTimeOut{*this, "timerTimeOut"};

    // ---- event handlers ----
    void Form_Load();
    void Form_Unload(bool& cancel);
    void buttonSelectSurvey_Click();
    void buttonStartSurvey_Click();
    void buttonHelpSurvey_Click();
    void buttonExitSurvey_Click();
    void buttonNextQuestion_Click();
    void buttonPreviousQuestion_Click();
    void buttonFinishSurvey_Click();
    void buttonEnterComments_Click();
    void imageGlobal_Click();
    void button_Click(int index);
    void textBoxAnswer_Click(int index);
    void comboBoxAnswers_Click();
    void listBoxAnswers_Click();
    void textBoxAnswerOther1_Change();
    void textBoxAnswerOther1_KeyPress(int& keyAscii);
    void timerTimeOut_Timer();
    // Numeric fields, open-ended answers, question boxes, dual scale, rating scale, slider and
    // question pictures (answer_types.cpp connects them).
    void textBoxFieldQTY_Change(int index);
    void textBoxFieldQTY_KeyPress(int index, int& keyAscii);
    void textBoxVerbatim_Change();
    void textBoxVerbatim_KeyPress(int& keyAscii);
    void textBoxQuestion_Change(int index);
    void textBoxQuestion_Click(int index);
    void textBoxAnswerOther2_Change();
    void textBoxAnswerOther2_KeyPress(int& keyAscii);
    void buttonRate_Click(int index);
    void scrollBarAnswerOption_Change();
    void scrollBarAnswerOption_KeyDown(int& keyCode);
    void buttonViewImageTop_Click();
    void buttonViewImageBot_Click();
    void buttonCloseImage_Click();
    // The KeyDown rule of the window's buttons and boxes: F1 opens help, other keys go to
    // handleAnswerKey; `consume` ends the key afterwards (the list controls).
    void routeKey(int& keyCode, bool consume, int shift = 0);
    // The Other box passes on only the moving keys.
    void otherBoxKeyDown(int& keyCode);

    // ---- public procedures ----
    void showStartScreen();
    void showProgramPicture();
    void displaySurveyPicture();
    void probeVerbatimFont();
    void setQuestionFont();
    void applyVerbatimFont(int16_t fixed);
    void handleAnswerKey(int keyCode);

private:
    void placePicture();
    // The steps of building the window.
    void layoutStartScreen();
    void layoutQuestionScreen();
    void layoutTotalsBar();
    void layoutControlBar();
    void connectEvents();
    void connectKeys();
};

}  // namespace vantrel
