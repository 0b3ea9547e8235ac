#include "interview/form_main.h"

#include <string>

#include "core/file_error.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "interview/answer_types.h"
#include "interview/choice_answers.h"
#include "interview/display_engine.h"
#include "interview/dual_scale_answers.h"
#include "interview/finish_interview.h"
#include "interview/form_comments.h"
#include "interview/form_confirm.h"
#include "interview/form_resp_id.h"
#include "interview/idle_timeout.h"
#include "interview/navigation.h"
#include "interview/question_pictures.h"
#include "interview/survey_opening.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"

namespace vantrel {

namespace {

namespace key = forms::key;

// Letters A.. choose answers 1.. up to the most answers a question shows.
constexpr int LastAnswerLetter = key::A + core::AnswerControlCount - 1;

// A design-time font: a name the screen does not offer keeps the control's default font.
template <class C>
void designFont(C& c, const char* name, double size, bool bold) {
    forms::tryFont([&] { c.setFontName(name); });
    c.setFontSize(size);
    c.setFontBold(bold);
}

void designButton(forms::CommandButton& b, const char* caption, double left, double top, double width,
                  double height) {
    b.setCaption(caption);
    b.move(left, top, width, height);
    designFont(b, "MS Sans Serif", 8.25, true);
}

}  // namespace

formMain::formMain(Interview& s) : forms::Form(s.host, "formMain"), state(s) {
    setCaption(ProgramCaption);
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::FixedSingle);
    setClientSize(11910, 8100);
    forms::tryFont([&] { setFontName("Arial"); });
    setFontSize(11.25);
    layoutStartScreen();
    layoutQuestionScreen();
    layoutTotalsBar();
    layoutControlBar();
    connectEvents();
    connectKeys();
    subscribe([this](const forms::Notification& n) {
        if (n.what != forms::What::Focus || !n.control || n.control == focusNow) return;
        focusBefore = focusNow;
        focusNow = n.control;
    });
    connectAnswerEvents(*this);
}

// The start screen: the start picture's frames and the survey selection buttons.
void formMain::layoutStartScreen() {
    frameStart.move(0, -90, 11940, 8310);
    frameStart.setBorderStyle(forms::ControlBorder::None);
    frameReturn.move(0, 7575, 11940, 735);
    frameReturn.setBorderStyle(forms::ControlBorder::None);
    // Near the top of its bar: the start frame begins 90 above the window, and the button ends
    // just above the window's bottom edge.
    designButton(buttonCloseImage, "Return to Survey", 2970, 30, 1740, 570);
    buttonCloseImage.setVisible(false);

    frameSelect.move(0, 7500, 11955, 630);
    designButton(buttonSelectSurvey, "S&elect Survey", 60, 135, 2355, 450);
    designButton(buttonStartSurvey, "&Start Survey", 2430, 135, 2355, 450);
    buttonStartSurvey.setEnabled(false);
    designButton(buttonHelpSurvey, "&Help", 7170, 135, 2355, 450);
    designButton(buttonExitSurvey, "E&xit", 9540, 135, 2355, 450);
}

// The question screen: the question boxes (one per alignment) and the answer controls.
void formMain::layoutQuestionScreen() {
    frameQuestion.move(0, -30, 11955, 7200);
    frameQuestion.setVisible(false);
    const forms::Alignment alignments[3] = {forms::Alignment::Left, forms::Alignment::Right,
                                            forms::Alignment::Center};
    for (int i = 0; i <= 2; ++i) {
        forms::TextBox& t = textBoxQuestion(i);
        t.move(30, 120, 11880, 2205);
        t.setMultiLine(true);
        t.setScrollBars(forms::ScrollBars::Vertical);
        t.setAlignment(alignments[i]);
        designFont(t, "MS Sans Serif", 9.75, true);
        t.setVisible(i == 0);
    }
    frameAnswers.move(0, 2355, 11955, 4845);
    frameAnswers.setVisible(false);
    frameAnswers.setBorderStyle(forms::ControlBorder::None);
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        forms::CommandButton& b = button(i);
        b.setCaption(core::answerLetter(i));
        b.move(930, 120 + 390.0 * (i - 1), 390, 390);
        b.setVisible(false);
        forms::Label& l = textBoxAnswer(i);
        l.move(1350, 120 + 390.0 * (i - 1), 5520, 390);
        designFont(l, "Arial", 9, false);
        l.setBackColor(forms::colors::WindowBackground);
        l.setForeColor(forms::colors::WindowText);
        l.setVisible(false);
        forms::TextBox& f = textBoxFieldQTY(i);
        f.setAlignment(forms::Alignment::Right);
        f.move(930, 120 + 390.0 * (i - 1), 405, 360);
        f.setVisible(false);
    }
    listBoxAnswers.setMultiSelect(forms::MultiSelect::Simple);
    listBoxAnswers.setVisible(false);
    comboBoxAnswers.setStyle(forms::ComboStyle::DropDownList);
    // One line high; the layout of a long single-choice list places it and sets its width.
    comboBoxAnswers.move(292.5, 480, 11370, 360);
    comboBoxAnswers.setVisible(false);
    // The Other boxes lie over the text of their answer when shown; the layouts place them, and
    // they keep the height of one answer row.
    for (forms::TextBox* other : {&textBoxAnswerOther1, &textBoxAnswerOther2}) {
        other->move(1350, 120, 5520, 390);
        designFont(*other, "Arial", 12, true);
        other->setVisible(false);
    }
    textBox2ScalesLeft.setVisible(false);
    textBox2ScalesRight.setVisible(false);
    // The scale's end labels and the dual scale's headings are boxes disabled only so that they
    // take no focus or typing: locked too, they show their texts in their fore colour, as texts
    // the respondent reads.
    for (forms::TextBox* shown : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter, &textBox2ScalesLeft,
                                  &textBox2ScalesRight})
        shown->setLocked(true);

    for (forms::Frame* f : {&frameNumeric, &frameScroll, &frameExtremeLeft, &frameExtremeRight,
                            &frameExtremeCenter, &frameVerbatim})
        f->setVisible(false);
    for (int i = 1; i <= AnswerButtonCount; ++i) buttonRate(i).setCaption(std::to_string(i));
    // The answer and rating buttons are Tab stops that Space presses (as do their letters and
    // digits and the mouse); Enter, with the focus on one of them, is Next Question's: the key a
    // respondent presses to go on never chooses, ranks or clears an answer.
    for (int i = 1; i <= AnswerButtonCount; ++i) {
        button(i).setTakesEnter(false);
        buttonRate(i).setTakesEnter(false);
    }
    textBoxVerbatim.setMultiLine(true);
}

// The totals bar of numeric fields and the answer information line.
void formMain::layoutTotalsBar() {
    // In the answer line's band between the question area and the control bar: it stands in the
    // place of the answer line, which hides while it shows.
    frameSumTotal.move(0, 7170, 11955, 210);
    struct SumLabel {
        forms::Label* label;
        const char* caption;
        double left, width;
        bool centred;
    };
    const SumLabel sums[] = {
        {&labelMustEqual, "Total Must = ", 45, 1545, true},   {&labelMustEqualValue, "0", 1590, 2970, false},
        {&labelTotal, "Total Entered", 4560, 1545, true},     {&labelTotalValue, "0", 6105, 2475, false},
        {&labelBalance, "Amount Remaining", 8580, 1815, true}, {&labelBalanceValue, "0", 10395, 1500, false},
    };
    for (const SumLabel& s : sums) {
        s.label->setCaption(s.caption);
        s.label->move(s.left, 0, s.width, 210);
        if (s.centred) s.label->setAlignment(forms::Alignment::Center);
        s.label->setForeColor(forms::rgb(0, 0, 255));
        s.label->setBackColor(forms::colors::WindowBackground);
        designFont(*s.label, "MS Sans Serif", 8.25, true);
    }
    labelAnswerInfo.move(0, 7185, 11955, 195);
    labelAnswerInfo.setAlignment(forms::Alignment::Center);
}

// The control bar: Previous, Next, Comments, Finish, the picture buttons and the question status.
void formMain::layoutControlBar() {
    frameControl.move(0, 7380, 11955, 735);
    designButton(buttonPreviousQuestion, "<<-- Previous Question", 30, 135, 2475, 450);
    buttonPreviousQuestion.setEnabled(false);
    designButton(buttonNextQuestion, "Next Question -->>", 4380, 135, 2475, 450);
    buttonNextQuestion.setEnabled(false);
    buttonNextQuestion.setDefault(true);
    designButton(buttonEnterComments, "Enter Comments", 6915, 135, 2355, 450);
    buttonEnterComments.setVisible(false);
    designButton(buttonFinishSurvey, "Finish/Exit Survey", 9375, 135, 2475, 450);
    buttonFinishSurvey.setVisible(false);
    // Between Previous and Next: the View Image pair on the upper row, the answered state and
    // the question counter side by side on the lower row, so that none covers another.
    designButton(buttonViewImageTop, "&View", 2595, 120, 870, 270);
    buttonViewImageTop.setVisible(false);
    designButton(buttonViewImageBot, "Image", 3465, 120, 885, 270);
    buttonViewImageBot.setVisible(false);
    labelQuestionAnswered.setCaption("Not Answered");
    // From Previous to the counter: "Please Answer" keeps to its one line.
    labelQuestionAnswered.move(2505, 420, 1200, 255);
    labelQuestionAnswered.setAlignment(forms::Alignment::Center);
    labelQuestionAnswered.setForeColor(WarningRed);
    labelQuestionAnswered.setBackColor(forms::colors::White);
    // A point smaller than the window's 9.75, so that it fits beside the counter.
    designFont(labelQuestionAnswered, "MS Sans Serif", 8.25, true);
    labelQuestionAnswered.setVisible(false);
    // The counter takes three-digit numbers ("108 of 120") beside "Please Answer".
    // It ends where Next begins.
    LabelBack.move(3705, 420, 675, 255);
    LabelBack.setBackColor(forms::colors::Black);
    labelQstatus1.setCaption("0");
    labelQstatus1.move(3705, 450, 270, 195);
    labelQstatus2.setCaption("of");
    labelQstatus2.move(3975, 450, 135, 195);
    labelQstatus3.setCaption("0");
    labelQstatus3.move(4110, 450, 270, 195);
    for (forms::Label* l : {&labelQstatus1, &labelQstatus2, &labelQstatus3}) {
        l->setForeColor(forms::rgb(0, 255, 0));
        l->setBackColor(forms::colors::Black);
        l->setAlignment(forms::Alignment::Center);
        designFont(*l, "MS Sans Serif", 7.5, false);
    }
}

// The window's and its controls' events.
void formMain::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    buttonSelectSurvey.onClick = [this] { buttonSelectSurvey_Click(); };
    buttonStartSurvey.onClick = [this] { buttonStartSurvey_Click(); };
    buttonHelpSurvey.onClick = [this] { buttonHelpSurvey_Click(); };
    buttonExitSurvey.onClick = [this] { buttonExitSurvey_Click(); };
    buttonNextQuestion.onClick = [this] { buttonNextQuestion_Click(); };
    buttonPreviousQuestion.onClick = [this] { buttonPreviousQuestion_Click(); };
    buttonFinishSurvey.onClick = [this] { buttonFinishSurvey_Click(); };
    buttonEnterComments.onClick = [this] { buttonEnterComments_Click(); };
    imageGlobal.onClick = [this] { imageGlobal_Click(); };
    button.onClick = [this](int i) { button_Click(i); };
    textBoxAnswer.onClick = [this](int i) { textBoxAnswer_Click(i); };
    comboBoxAnswers.onClick = [this] { comboBoxAnswers_Click(); };
    listBoxAnswers.onClick = [this] { listBoxAnswers_Click(); };
    textBoxAnswerOther1.onChange = [this] { textBoxAnswerOther1_Change(); };
    textBoxAnswerOther1.onKeyPress = [this](int& k) { textBoxAnswerOther1_KeyPress(k); };
    timerTimeOut.onTimer = [this] { timerTimeOut_Timer(); };
}

// Every button and box passes its keys to the window's key rule.
void formMain::connectKeys() {
    auto passKey = [this](int& keyCode, int shift) { routeKey(keyCode, false, shift); };
    for (forms::CommandButton* b : {&buttonSelectSurvey, &buttonStartSurvey, &buttonHelpSurvey, &buttonExitSurvey,
                                    &buttonPreviousQuestion, &buttonNextQuestion, &buttonFinishSurvey,
                                    &buttonEnterComments, &buttonViewImageTop, &buttonViewImageBot, &buttonCloseImage})
        b->onKeyDown = passKey;
    button.onKeyDown = [this](int, int& keyCode, int shift) { routeKey(keyCode, false, shift); };
    buttonRate.onKeyDown = [this](int, int& keyCode, int shift) { routeKey(keyCode, false, shift); };
    textBoxFieldQTY.onKeyDown = [this](int, int& keyCode, int shift) { routeKey(keyCode, false, shift); };
    textBoxQuestion.onKeyDown = [this](int, int& keyCode, int shift) { routeKey(keyCode, false, shift); };
    textBoxVerbatim.onKeyDown = passKey;
    comboBoxAnswers.onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, true, shift); };
    listBoxAnswers.onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, true, shift); };
    textBoxAnswerOther1.onKeyDown = [this](int& keyCode, int) { otherBoxKeyDown(keyCode); };
    textBoxAnswerOther2.onKeyDown = [this](int& keyCode, int) { otherBoxKeyDown(keyCode); };
    onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, false, shift); };
}

// ---- start-up and leaving --------------------------------------------------------------------

void formMain::Form_Load() {
    timerTimeOut.setTimerEnabled(false);
    timerTimeOut.setInterval(0);
    showProgramPicture();
    state.fillingControls = true;
    scrollBarAnswerOption.setMax(SliderMinimum + 3);
    scrollBarAnswerOption.setMin(SliderMinimum);
    scrollBarAnswerOption.setSmallChange(1);
    scrollBarAnswerOption.setLargeChange(4);
    state.fillingControls = false;
    state.resetPrintMargins = true;
    state.printFontName = "Arial";
    state.textSample = "ABCDEFGHI abcdefghi0";

    state.answerButtonFontSize = 8;
    button(1).setFontSize(state.answerButtonFontSize);
    state.answerButtonFontSize = button(1).fontSize();
    state.rateButtonFontSize = 14;
    buttonRate(1).setFontSize(state.rateButtonFontSize);
    state.rateButtonFontSize = buttonRate(1).fontSize();

    probeVerbatimFont();

    setTop(0);
    setLeft((host().screenWidth() - width()) / 2);
    frameStart.move(0, -90);

    state.formConfirm.unload();
    state.formRespID.unload();
    state.formOpenfile.unload();

    if (state.commandLine.empty()) return;
    // The window is on the screen before the survey opens, so that the messages of the open and
    // the access-code prompt stand over it rather than alone.
    show();
    buttonSelectSurvey.setEnabled(false);
    state.fileChosen = true;
    state.chosenFolder.clear();
    state.chosenFileName = state.commandLine;
    openSurveyForInterview(state);
    if (state.sdbOpen && !state.surveyPictureShown && !state.programPictureShown) buttonStartSurvey_Click();
}

void formMain::Form_Unload(bool& cancel) {
    if (state.saving) {   // the response is being stored: the window stays until it is written
        cancel = true;
        return;
    }
    if (buttonFinishSurvey.visible()) {
        finishInterview(state);
        if (state.endChoice == endReturn) {
            cancel = true;
            return;
        }
    }
    if (state.sdbOpen) {
        state.keepSurveyOpen = false;
        endSession(state);
    }
    state.programEnded = true;
    if (state.hooks.endProgram) state.hooks.endProgram();
}

void formMain::buttonExitSurvey_Click() {
    if (state.saving) return;
    if (buttonFinishSurvey.visible()) {
        finishInterview(state);
        if (state.endChoice == endReturn) return;
    }
    state.session.files.close();
    state.sdbOpen = false;
    state.programEnded = true;
    if (state.hooks.endProgram) state.hooks.endProgram();
}

void formMain::buttonHelpSurvey_Click() { core::showHelp(host(), HelpKey); }

void formMain::buttonSelectSurvey_Click() {
    if (buttonFinishSurvey.visible()) {
        finishInterview(state);
        if (state.endChoice == endReturn) return;
    }
    if (state.sdbOpen) {
        state.keepSurveyOpen = false;
        endSession(state);
    }
    selectSurvey(state);
}

void formMain::buttonStartSurvey_Click() { startSurvey(state); }
void formMain::buttonNextQuestion_Click() { nextQuestion(state); }
void formMain::buttonPreviousQuestion_Click() { previousQuestion(state); }
void formMain::buttonFinishSurvey_Click() { finishInterview(state); }

void formMain::buttonEnterComments_Click() {
    resetIdleCount(state);
    forms::Control* answerControl = answerControlInUse(*this);
    const uint32_t generation = state.interviewGeneration;
    state.formComments->showModal();
    // Back on the question where the respondent was (unless the interview started over meanwhile).
    if (state.interviewGeneration == generation && buttonFinishSurvey.visible())
        focusBackOnQuestion(state, answerControl);
}

void formMain::imageGlobal_Click() {
    if (state.surveyPictureShown && !buttonFinishSurvey.visible()) buttonStartSurvey_Click();
}

// ---- answers ---------------------------------------------------------------------------------

void formMain::button_Click(int index) { answerButtonClick(state, index); }

void formMain::textBoxAnswer_Click(int index) {
    const int q = state.shownQuestion;
    if (q < 1 || q >= static_cast<int>(state.session.tables.questionTypes.size())) return;
    switch (state.session.tables.questionTypes[static_cast<std::size_t>(q)]) {
    case core::singleChoice:
    case core::multipleChoice:
    case core::ranking:
    case core::dualScale: button_Click(index); break;
    case core::multiField: {
        forms::TextBox& box = textBoxFieldQTY(index);
        box.setSelStart(static_cast<int>(box.text().size()));
        box.setFocus();
        break;
    }
    default: break;
    }
}

void formMain::comboBoxAnswers_Click() { answerComboClick(state); }
void formMain::listBoxAnswers_Click() { answerListClick(state); }

void formMain::textBoxAnswerOther1_Change() {
    if (state.fillingControls) return;
    const std::string& text = textBoxAnswerOther1.text();
    // Byte 255 ends a segment of the stored texts: a typed or pasted one becomes "?".
    if (text.find(core::SegmentEnd) != std::string::npos) {
        textBoxAnswerOther1.setText(core::withoutSegmentMarks(text));
        return;
    }
    const int q = state.shownQuestion;
    if (q < 1 || q > state.questionCount()) return;
    const auto type = state.session.tables.questionTypes[static_cast<std::size_t>(q)];
    if (type == core::singleChoice || type == core::multipleChoice)
        state.answers().verbatimTexts[static_cast<std::size_t>(q)] = text;
    else if (type == core::dualScale)
        storeDualScaleOther(state, 1, text);
}

void formMain::textBoxAnswerOther1_KeyPress(int& keyAscii) {
    if (keyAscii == core::SegmentEndCode) {
        keyAscii = 0;
        host().beep();
    }
}

void formMain::timerTimeOut_Timer() {
    idleTimerTick(state);
}

// ---- keys ------------------------------------------------------------------------------------

void formMain::routeKey(int& keyCode, bool consume, int shift) {
    // With Ctrl or Alt a letter or digit is a shortcut (Ctrl+A, C, V and X edit a box), never
    // an answer.
    const bool shortcut = (shift & (forms::shift::Ctrl | forms::shift::Alt)) != 0 &&
                          ((keyCode >= key::A && keyCode <= key::Z) || (keyCode >= key::Digit0 && keyCode <= key::Digit9));
    if (!shortcut) handleAnswerKey(keyCode);
    if (consume) keyCode = 0;
}

void formMain::otherBoxKeyDown(int& keyCode) {
    if (keyCode == key::F7 || keyCode == key::PageUp || keyCode == key::F8 || keyCode == key::PageDown ||
        keyCode == key::Enter)
        handleAnswerKey(keyCode);
}

void formMain::handleAnswerKey(int keyCode) {
    if (!buttonFinishSurvey.visible()) return;
    if (keyCode == key::F7 || keyCode == key::PageUp) {
        buttonPreviousQuestion_Click();
        return;
    }
    if (keyCode == key::F8 || keyCode == key::PageDown) {
        buttonNextQuestion_Click();
        return;
    }
    // The picture covers the question: an answer the respondent cannot see is never changed.
    if (pictureViewShown(state)) return;
    const int q = state.shownQuestion;
    if (q < 1 || q > state.questionCount()) return;
    const int type = state.session.tables.questionTypes[static_cast<std::size_t>(q)];
    int k = 0;
    if (keyCode >= key::A && keyCode <= LastAnswerLetter) {
        k = keyCode - key::A + 1;
    } else if (keyCode >= key::Digit1 && keyCode <= key::Digit9) {
        k = keyCode - key::Digit0;
    } else if (keyCode == key::Digit0 && type == core::ratingScale) {
        k = 10;
    } else if (keyCode == key::Digit0 && type == core::scrollBar) {
        k = 0;
    } else {
        return;
    }
    if (k > state.question().questionRecord.answerCount) return;
    switch (type) {
    case core::singleChoice:
    case core::multipleChoice:
    case core::dualScale:
        if (k >= 1) button_Click(k);
        break;
    default:
        if (state.answerTypes[static_cast<std::size_t>(type)].numberKey)
            state.answerTypes[static_cast<std::size_t>(type)].numberKey(k);
        break;
    }
}

// ---- screens and pictures --------------------------------------------------------------------

void formMain::showStartScreen() {
    if (state.sdbOpen && state.questionCount() <= 0) return;
    buttonFinishSurvey.setVisible(false);
    buttonStartSurvey.setEnabled(state.sdbOpen);
    frameStart.setVisible(true);
    frameSelect.setVisible(true);
    buttonSelectSurvey.setVisible(true);
    buttonExitSurvey.setVisible(true);
    if (!state.sdbOpen) labelQuestionAnswered.setVisible(false);
    // With a survey open the keyboard waits on Start Survey (after the opening, after Thank You,
    // after Start Over): an interviewer's Enter begins the next interview, and never goes to
    // Select Survey, which would close the survey first.
    if (buttonStartSurvey.enabled()) buttonStartSurvey.setFocus();
}

void formMain::placePicture() {
    double top = (frameStart.height() - 690 - imageGlobal.height()) / 2 + 30;
    if (top < 0) top = 0;
    imageGlobal.setTop(top);
    imageGlobal.setLeft((frameStart.width() - imageGlobal.width() - 0.5) / 2);
}

void formMain::showProgramPicture() {
    host().doEvents();
    host().setPointer(forms::Pointer::Hourglass);
    std::string folder = state.programFolder;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string path = folder + "/Vantrel.bmp";
    bool shown = false;
    if (files::exists(path)) {
        shown = basic::tryOptional([&] { imageGlobal.loadPicture(files::resolveCase(path)); });
    }
    state.programPictureShown = shown;
    if (shown) placePicture();
    imageGlobal.setVisible(shown);
    host().setPointer(forms::Pointer::Default);
}

void formMain::displaySurveyPicture() {
    const std::string path = core::siblingPath(state.sdbPath, ".BMP");
    // A start picture under a survey's name (this one's or any listed as a survey) is no picture:
    // it is neither read nor shown.
    if (core::fileBesideTheSurveyProblem(state.sdbPath, path, "start picture").empty() && files::exists(path)) {
        const bool shown = basic::tryOptional([&] {
            imageGlobal.loadPicture(files::resolveCase(path));
            placePicture();
            imageGlobal.setVisible(true);
            state.surveyPictureShown = true;
        });
        if (shown) return;
    }
    imageGlobal.setVisible(state.programPictureShown);
}

// ---- fonts -----------------------------------------------------------------------------------

void formMain::probeVerbatimFont() {
    const FontSet fallbacks[3] = {{"Fixedsys", false, 9}, {"Courier", true, 10}, {"MS Sans Serif", true, 8}};
    int level = 0;
    FontSet& fixed = state.fixedFont;
    fixed = fallbacks[0];
    const int steps = 6;
    for (int step = 0; step < steps;) {
        try {
            switch (step) {
            case 0: setFontName(fixed.name); break;
            case 1: setFontBold(fixed.bold); break;
            case 2: textBoxVerbatim.setFontName(fixed.name); break;
            case 3: textBoxVerbatim.setFontBold(fixed.bold); break;
            case 4: textBoxVerbatim.setFontSize(fixed.size); break;
            case 5:
                fixed.name = textBoxVerbatim.fontName();
                fixed.bold = textBoxVerbatim.fontBold();
                fixed.size = textBoxVerbatim.fontSize();
                break;
            }
            ++step;
        } catch (const basic::BasicError&) {
            if (level < 2) {
                fixed = fallbacks[++level];
            } else {
                ++step;   // the last fallback is taken without a further test
            }
        }
    }
    forms::tryFont([&] {
        setFontName("MS Sans Serif");
        textBoxVerbatim.setFontName("MS Sans Serif");
    });
    setFontBold(true);
    textBoxVerbatim.setFontBold(true);
    textBoxVerbatim.setFontSize(8);
    state.normalFont = {textBoxVerbatim.fontName(), textBoxVerbatim.fontBold(), textBoxVerbatim.fontSize()};
}

void formMain::applyVerbatimFont(int16_t fixedSet) {
    const FontSet& f = fixedSet != 0 ? state.fixedFont : state.normalFont;
    forms::tryFont([&] {
        setFontName(f.name);
        textBoxVerbatim.setFontName(f.name);
    });
    setFontBold(f.bold);
    textBoxVerbatim.setFontBold(f.bold);
    textBoxVerbatim.setFontSize(f.size);
}

void formMain::setQuestionFont() {
    auto setAll = [this](const char* name, double size, bool bold) {
        for (int i = 0; i <= 2; ++i) {
            forms::TextBox& t = textBoxQuestion(i);
            t.setFontName(name);   // may be refused
            t.setFontSize(size);
            t.setFontBold(bold);
        }
    };
    auto setNormal = [&](double size) { forms::tryFont([&] { setAll("MS Sans Serif", size, true); }); };
    switch (state.options().textSizeMode) {
    case 1: setNormal(8.25); return;
    case 2: setNormal(12); return;
    case 3:
        for (const char* name : {"Terminal", "Fixedsys", "Courier"})
            if (forms::tryFont([&] { setAll(name, 9, false); })) return;
        host().msgBox("No DOS equivalent fonts found.", forms::MsgButtons::OK, forms::MsgIcon::None,
                      "Cannot set to DOS Mode!");
        return;
    default: setNormal(9.75); return;
    }
}

}  // namespace vantrel
