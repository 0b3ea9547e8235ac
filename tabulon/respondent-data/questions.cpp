/*
 * Builds and runs the window in which the answers of a survey's respondents are gone through
 * question by question. The constructor lays out the controls, then connects their events and
 * keys; from then on the handlers work on the shared review state, review_, which holds the
 * current question, the survey tables and the loaded respondent. Moving to another question goes
 * through the question list: the buttons and keys change currentQuestion and select its entry, and
 * the list's click handler shows it. Moving to another respondent saves edited answers first, then
 * loads and shows. The handlers stand back while fillingControls is set, so that filling a control
 * is not taken for a user's choice.
 */
#include "tabulon/respondent-data/questions.h"

#include <algorithm>

#include "core/display_rules/rating_scale.h"
#include "core/file_error.h"
#include "core/respondent_store.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

// Upper bound of the control arrays that run from 1, and so the number of answers with a button of
// their own. It goes with the letters A to X, 'A' + 23 being 'X': a change here also needs the
// letter range in handleReviewKey changed.
constexpr int AnswerButtons = 24;

// Key routing of the window's controls.
enum Routing { EveryKey = 0, DiscardAll = 1, DiscardPaging = 2, NavigationOnly = 3, HelpOnly = 4 };

forms::Font sansSerif(double size, bool bold) {
    forms::Font f;
    f.name = "MS Sans Serif";
    f.size = size;
    f.bold = bold;
    return f;
}

}  // namespace

// Each control is constructed with the frame that holds it, or with the window itself. C++ builds
// members in the order the class declares them, not in the order of this list, so a frame has to
// be declared before the controls inside it.
Questions::Questions(forms::Host& host, ReviewState& review)
    : forms::Form(host, "Questions"),
      buttonClose(*this, "buttonClose"),
      buttonPrevQuestion(*this, "buttonPrevQuestion"),
      buttonNextQuestion(*this, "buttonNextQuestion"),
      comboBoxQuestion(*this, "comboBoxQuestion"),
      frameRespondent(*this, "frameRespondent"),
      labelCurrentRespondent(frameRespondent, "labelCurrentRespondent"),
      scrollBarRespondent(frameRespondent, "scrollBarRespondent"),
      frameQuestion(*this, "frameQuestion"),
      textBoxQuestion(frameQuestion, "textBoxQuestion", 0, 2),
      frameExtremeLeft(frameQuestion, "frameExtremeLeft"),
      textBoxExtremeLeft(frameExtremeLeft, "textBoxExtremeLeft"),
      frameExtremeRight(frameQuestion, "frameExtremeRight"),
      textBoxExtremeRight(frameExtremeRight, "textBoxExtremeRight"),
      frameExtremeCenter(frameQuestion, "frameExtremeCenter"),
      textBoxExtremeCenter(frameExtremeCenter, "textBoxExtremeCenter"),
      frameNumeric(frameQuestion, "frameNumeric"),
      buttonRate(frameNumeric, "buttonRate", 1, AnswerButtons),
      frameScroll(frameQuestion, "frameScroll"),
      scrollBarAnswerOption(frameScroll, "scrollBarAnswerOption"),
      frameVerbatim(frameQuestion, "frameVerbatim"),
      textBoxVerbatim(frameVerbatim, "textBoxVerbatim"),
      frameAnswers(frameQuestion, "frameAnswers"),
      button(frameAnswers, "button", 1, AnswerButtons),
      textBoxAnswer(frameAnswers, "textBoxAnswer", 1, AnswerButtons),
      listBoxAnswers(frameAnswers, "listBoxAnswers"),
      comboBoxAnswers(frameAnswers, "comboBoxAnswers"),
      textBoxAnswerOther1(frameAnswers, "textBoxAnswerOther1"),
      textBoxAnswerOther2(frameAnswers, "textBoxAnswerOther2"),
      textBox2ScalesLeft(frameAnswers, "textBox2ScalesLeft"),
      textBox2ScalesRight(frameAnswers, "textBox2ScalesRight"),
      textBoxFieldQTY(frameAnswers, "textBoxFieldQTY", 1, AnswerButtons),
      labelAnswerInfo(*this, "labelAnswerInfo"),
      frameSumTotal(*this, "frameSumTotal"),
      labelMustEqual(frameSumTotal, "labelMustEqual"),
      labelMustEqualValue(frameSumTotal, "labelMustEqualValue"),
      labelTotal(frameSumTotal, "labelTotal"),
      labelTotalValue(frameSumTotal, "labelTotalValue"),
      labelBalance(frameSumTotal, "labelBalance"),
      labelBalanceValue(frameSumTotal, "labelBalanceValue"),
      review_(review) {
    setCaption("Survey Question Review");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(9540, 6465);
    setFont(sansSerif(8.25, true));
    layoutCommandBar();
    layoutQuestionFrame();
    layoutScaleFrames();
    layoutAnswerFrame();
    layoutTotalsBar();
    // Connected only after the layout: the layout sets texts and values itself ("Other 1", the
    // scroll bars' start values), and with the handlers in place those could be taken for changes
    // of the respondent's answers.
    connectEvents();
    connectKeys();
    guardReadOnlyBoxes();
}

// The command buttons, the question chooser and the respondent frame under them.
void Questions::layoutCommandBar() {
    buttonClose.setCaption("&Close");
    buttonClose.setCancel(true);   // Escape presses it
    buttonClose.move(0, 5535, 1680, 315);
    buttonPrevQuestion.setCaption("&Previous Question");
    buttonPrevQuestion.move(1710, 5535, 2010, 315);
    buttonNextQuestion.setCaption("&Next Question");
    buttonNextQuestion.move(3765, 5535, 1845, 315);
    comboBoxQuestion.setStyle(forms::ComboStyle::DropDownList);
    comboBoxQuestion.move(5625, 5535, 3885, 315);

    frameRespondent.setCaption("");
    frameRespondent.move(0, 5865, 9540, 660);
    labelCurrentRespondent.setCaption("Respondent 1");
    labelCurrentRespondent.setAlignment(forms::Alignment::Center);
    labelCurrentRespondent.setBorderStyle(forms::ControlBorder::FixedSingle);
    labelCurrentRespondent.move(5655, 90, 3840, 255);
    scrollBarRespondent.setMin(1);
    // Minimum and maximum are both 1 at the start, so the bar cannot leave respondent 1 until a
    // larger maximum is set.
    scrollBarRespondent.setMax(1);
    scrollBarRespondent.setValue(1);
    scrollBarRespondent.setLargeChange(10);
    scrollBarRespondent.move(5655, 375, 3840, 240);
}

// The question boxes (one per alignment) and the scale's end labels.
void Questions::layoutQuestionFrame() {
    frameQuestion.setCaption("");
    frameQuestion.move(0, 0, 9540, 5240);
    // The index is the link to the survey's textAlignment option: Form_Load shows box 1 for right,
    // box 2 for centre and box 0 for everything else. Reordering this array would show questions
    // with the wrong alignment.
    const forms::Alignment alignments[3] = {forms::Alignment::Left, forms::Alignment::Right, forms::Alignment::Center};
    for (int i = 0; i <= 2; ++i) {
        forms::TextBox& box = textBoxQuestion(i);
        box.setMultiLine(true);
        box.setScrollBars(forms::ScrollBars::Vertical);
        box.setFont(sansSerif(9.75, true));
        box.setAlignment(alignments[i]);
        box.move(15, 135, 9510, 1515);   // ends above the answers and the scale labels
        box.setVisible(i == 0);
    }

    struct EndLabel {
        forms::Frame* frame;
        forms::TextBox* text;
        forms::Alignment alignment;
        double left, top;
    };
    // The end labels stand apart: left and right side by side under the question, the centre one
    // below them, all above the rating buttons and the slider.
    for (const EndLabel& e : {EndLabel{&frameExtremeLeft, &textBoxExtremeLeft, forms::Alignment::Left, 45, 1765},
                              EndLabel{&frameExtremeRight, &textBoxExtremeRight, forms::Alignment::Right, 4920, 1765},
                              EndLabel{&frameExtremeCenter, &textBoxExtremeCenter, forms::Alignment::Center, 2490,
                                       2232}}) {
        e.frame->setCaption("");
        // The places fit closely. The left label ends at 45 + 4570 = 4615, before the right one at
        // 4920; both end at 1765 + 465 = 2230, just above the centre one at 2232, which itself
        // ends at 2697, above the rating buttons and the slider at 2700.
        e.frame->move(e.left, e.top, 4570, 465);
        e.frame->setVisible(false);
        e.text->setMultiLine(true);
        e.text->setEnabled(false);
        e.text->setLocked(true);   // a text to read: shown in its fore colour, not dimmed
        e.text->setBorderStyle(forms::ControlBorder::None);
        e.text->setBackColor(forms::colors::ButtonFace);
        e.text->setFont(sansSerif(9.75, false));
        e.text->setAlignment(e.alignment);
        e.text->move(60, 105, 4450, 345);
    }
}

// The rating buttons, the slider and the verbatim box.
void Questions::layoutScaleFrames() {
    frameNumeric.setCaption("");
    frameNumeric.move(75, 2700, 9390, 660);
    frameNumeric.setVisible(false);
    for (int i = 1; i <= AnswerButtons; ++i) {
        forms::CommandButton& b = buttonRate(i);
        b.setCaption(std::to_string(i));
        b.setFont(sansSerif(8.25, true));
        b.move(0, 105, 390, 510);
        b.setTakesEnter(false);   // as the answer buttons below
    }

    frameScroll.setCaption("");
    frameScroll.move(150, 2700, 9255, 615);
    frameScroll.setVisible(false);
    scrollBarAnswerOption.setMin(core::SliderMinimum);
    // handleReviewKey compares against this maximum: a step whose position lies beyond it is
    // ignored, not moved to the end.
    scrollBarAnswerOption.setMax(1499);
    scrollBarAnswerOption.setValue(core::SliderMinimum);
    scrollBarAnswerOption.move(120, 180, 9015, 285);

    frameVerbatim.setCaption("");
    frameVerbatim.move(2685, 2220, 480, 480);
    frameVerbatim.setVisible(false);
    textBoxVerbatim.setMultiLine(true);
    textBoxVerbatim.move(45, 135, 390, 285);
}

// The answer list: buttons, answer texts, numeric fields, lists, the other boxes and the two scale
// headings.
void Questions::layoutAnswerFrame() {
    frameAnswers.setCaption("");
    // Ends 10 twips above the bottom of the question area that holds it, so its lower edge shows.
    frameAnswers.move(0, 1660, 9540, 3570);
    frameAnswers.setVisible(false);
    for (int i = 1; i <= AnswerButtons; ++i) {
        forms::CommandButton& b = button(i);
        // Button 1 becomes "A", button 2 "B" and button 24 "X". handleReviewKey turns the letter
        // back into the number in the same way, so caption and key have to stay in step.
        b.setCaption(std::string(1, static_cast<char>('A' + i - 1)));
        b.setFont(sansSerif(8.25, true));
        // Rows start 285 twips apart while a button is 300 high, so neighbouring buttons share
        // their 15 twips of border. Button 1 starts at 120, button 3 at 120 + 570 = 690.
        b.move(45, 120 + 285.0 * (i - 1), 375, 300);
        // Tab stops that Space presses (as do their letters and the mouse); Enter on one of them
        // is Next Question's, as in the interview, and changes no answer.
        b.setTakesEnter(false);
        // Despite the array's name these are labels, so an answer text is only shown and cannot be
        // typed over.
        forms::Label& label = textBoxAnswer(i);
        label.setFont(sansSerif(8.25, true));
        label.setBackColor(forms::colors::WindowBackground);
        label.setForeColor(forms::colors::WindowText);
        label.move(450, 120 + 285.0 * (i - 1), 4305, 285);
        forms::TextBox& field = textBoxFieldQTY(i);
        field.setBorderStyle(forms::ControlBorder::None);
        field.setAlignment(forms::Alignment::Right);
        field.move(45, 120 + 285.0 * (i - 1), 600, 285);
        // A field starts at the same point as its row's button and, being 600 wide, reaches over
        // the start of the answer text at 450. It therefore stays hidden until a question needs
        // numeric fields in place of buttons.
        field.setVisible(false);
    }
    listBoxAnswers.setMultiSelect(forms::MultiSelect::Simple);
    listBoxAnswers.setBackColor(forms::colors::ButtonFace);
    listBoxAnswers.move(825, 120, 7740, 225);
    listBoxAnswers.setVisible(false);
    comboBoxAnswers.setStyle(forms::ComboStyle::DropDownList);
    comboBoxAnswers.move(825, 480, 7740, 315);
    comboBoxAnswers.setVisible(false);
    textBoxAnswerOther1.setText("Other 1");
    textBoxAnswerOther1.move(450, 120, 4305, 285);
    textBoxAnswerOther1.setVisible(false);
    textBoxAnswerOther2.setText("Other 2");
    textBoxAnswerOther2.move(5190, 120, 4305, 285);
    textBoxAnswerOther2.setVisible(false);
    for (forms::TextBox* heading : {&textBox2ScalesLeft, &textBox2ScalesRight}) {
        heading->setMultiLine(true);
        heading->setEnabled(false);
        heading->setLocked(true);   // a text to read: shown in its fore colour, not dimmed
        heading->setAlignment(forms::Alignment::Center);
        heading->setMaxLength(62);
        heading->setFont(sansSerif(9.75, true));
        heading->setVisible(false);
    }
    textBox2ScalesLeft.move(45, 150, 4695, 360);
    textBox2ScalesRight.move(4785, 150, 4695, 360);
}

// The totals bar of numeric fields and the answer information line.
void Questions::layoutTotalsBar() {
    frameSumTotal.setCaption("");
    // In the place of the answer information line, which it replaces while it shows.
    frameSumTotal.move(0, 5250, 9540, 270);
    frameSumTotal.setVisible(false);
    labelMustEqual.setCaption("Total Must = ");
    labelMustEqual.setAlignment(forms::Alignment::Right);
    labelMustEqual.move(120, 45, 1500, 195);
    labelTotal.setCaption("Total Entered");
    labelTotal.setAlignment(forms::Alignment::Right);
    labelTotal.move(3180, 45, 1500, 195);
    labelBalance.setCaption("Amount Remaining");
    labelBalance.setAlignment(forms::Alignment::Right);
    labelBalance.move(6240, 45, 1800, 195);
    labelMustEqualValue.move(1680, 45, 1380, 195);
    labelTotalValue.move(4740, 45, 1380, 195);
    labelBalanceValue.move(8100, 45, 1320, 195);
    for (forms::Label* value : {&labelMustEqualValue, &labelTotalValue, &labelBalanceValue}) {
        value->setForeColor(forms::colors::Blue);
        value->setBackColor(forms::colors::WindowBackground);
    }

    labelAnswerInfo.setAlignment(forms::Alignment::Center);
    labelAnswerInfo.setFont(sansSerif(8.25, false));
    // Ends at 5280 + 225 = 5505, above the command buttons at 5535 and within the strip from 5250
    // to 5520 that the totals bar takes when it shows.
    labelAnswerInfo.move(0, 5280, 9540, 225);
}

// The window's and its controls' events.
void Questions::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onPaint = [this] { Form_Paint(); };
    onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, EveryKey, shift); };
    buttonClose.onClick = [this] { buttonClose_Click(); };
    buttonNextQuestion.onClick = [this] { buttonNextQuestion_Click(); };
    buttonPrevQuestion.onClick = [this] { buttonPrevQuestion_Click(); };
    comboBoxQuestion.onClick = [this] { comboBoxQuestion_Click(); };
    scrollBarRespondent.onChange = [this] { scrollBarRespondent_Change(); };
    // The arrays run from 1, so the index a handler gets is already the answer's number and needs
    // no shift.
    button.onClick = [this](int i) { button_Click(i); };
    buttonRate.onClick = [this](int i) { buttonRate_Click(i); };
    comboBoxAnswers.onClick = [this] { comboBoxAnswers_Click(); };
    listBoxAnswers.onClick = [this] { listBoxAnswers_Click(); };
    scrollBarAnswerOption.onChange = [this] { scrollBarAnswerOption_Change(); };
    textBoxAnswerOther1.onChange = [this] { textBoxAnswerOther1_Change(); };
    textBoxAnswerOther2.onChange = [this] { textBoxAnswerOther2_Change(); };
    textBoxFieldQTY.onChange = [this](int i) { textBoxFieldQTY_Change(i); };
    textBoxFieldQTY.onKeyPress = [this](int i, int& keyAscii) { textBoxFieldQTY_KeyPress(i, keyAscii); };
    textBoxVerbatim.onChange = [this] { textBoxVerbatim_Change(); };
}

// Every control passes its keys to the window's key rule, each with its routing.
void Questions::connectKeys() {
    auto every = [this](int& keyCode, int shift) { routeKey(keyCode, EveryKey, shift); };
    // Control arrays pass their element's index first. The key rule does not depend on which
    // element had the focus, so the index is dropped.
    auto everyIndexed = [this](int, int& keyCode, int shift) { routeKey(keyCode, EveryKey, shift); };
    buttonClose.onKeyDown = every;
    buttonPrevQuestion.onKeyDown = every;
    buttonNextQuestion.onKeyDown = every;
    scrollBarRespondent.onKeyDown = every;
    textBoxVerbatim.onKeyDown = every;
    button.onKeyDown = everyIndexed;
    buttonRate.onKeyDown = everyIndexed;
    textBoxFieldQTY.onKeyDown = everyIndexed;
    // The lists would also act on a letter or an arrow themselves and change the selection. The
    // key is therefore used up after the window's rule has seen it.
    comboBoxAnswers.onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, DiscardAll, shift); };
    listBoxAnswers.onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, DiscardAll, shift); };
    // Only the paging keys are taken from the slider, since they change the question here and
    // would move the slider as well. The arrow keys still reach it.
    scrollBarAnswerOption.onKeyDown = [this](int& keyCode, int shift) { routeKey(keyCode, DiscardPaging, shift); };
    // Letters and digits are text in these two boxes, not answer keys, so only the navigation keys
    // are passed on.
    textBoxAnswerOther1.onKeyDown = [this](int& keyCode, int) { routeKey(keyCode, NavigationOnly); };
    textBoxAnswerOther2.onKeyDown = [this](int& keyCode, int) { routeKey(keyCode, NavigationOnly); };
    // routeKey does nothing for this routing and leaves the key code as it is, so the open
    // question list keeps its own keys, the paging keys included.
    comboBoxQuestion.onKeyDown = [this](int& keyCode, int) { routeKey(keyCode, HelpOnly); };
}

// Guards of the read-only boxes.
void Questions::guardReadOnlyBoxes() {
    // The handlers below capture this by value: they run long after this local has gone, and a
    // captured reference to it would dangle.
    auto toNextQuestion = [this] { buttonNextQuestion.setFocus(); };
    for (forms::TextBox* box : {&textBoxExtremeLeft, &textBoxExtremeRight, &textBoxExtremeCenter}) {
        box->onClick = [this, toNextQuestion] {
            if (review_.reviewMode) toNextQuestion();
        };
        box->onGotFocus = [this, toNextQuestion] {
            if (review_.reviewMode) toNextQuestion();
        };
        box->onKeyPress = [this](int& keyAscii) {
            // The character is passed by reference, and setting it to 0 discards it before it
            // reaches the box. The key-down handler is a separate event and does not stop typing.
            if (review_.reviewMode) keyAscii = 0;
        };
        box->onKeyDown = [this](int& keyCode, int) { routeKey(keyCode, HelpOnly); };
    }
    // The question boxes hand the focus on to Next Question whenever they get it: as Tab stops
    // they would send every Tab from the last control back to Next, and Tab would never reach
    // the answers. A click still reaches them.
    for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setTabStop(false);
    // Unlike the end labels, these boxes also need editArmed to be set before they give the focus
    // away; without it a click leaves the focus in the question text.
    textBoxQuestion.onClick = [this, toNextQuestion](int) {
        if (review_.reviewMode && review_.editArmed) toNextQuestion();
    };
    textBoxQuestion.onGotFocus = [this, toNextQuestion](int) {
        if (review_.reviewMode && review_.editArmed) toNextQuestion();
    };
    textBoxQuestion.onKeyPress = [this](int, int& keyAscii) {
        if (review_.reviewMode) keyAscii = 0;
    };
    textBoxQuestion.onKeyDown = [this](int, int& keyCode, int) { routeKey(keyCode, HelpOnly); };
    // The question text cannot be changed: any change puts it back.
    textBoxQuestion.onChange = [this](int i) {
        // The text is taken from the survey's current question at the moment of the change,
        // without its trailing blanks, and so does not depend on what the box held before.
        textBoxQuestion(i).setText(basic::rtrim(review_.survey.question.questionText));
    };
}

// The stored count is limited to the indexes of the answer table, so that a loop up to it cannot
// run outside: a count of -3 gives 0, and one above the table gives its last index.
int Questions::answerCount() const { return std::clamp<int>(record().answerCount, 0, core::AnswerTableSize - 1); }

// ---- opening ------------------------------------------------------------------------------------

void Questions::probeVerbatimAndSymbolFonts() {
    // The fixed font of the verbatim box, the first one the screen has.
    const ReviewFont fixedFonts[3] = {{"Fixedsys", false, 9}, {"Courier", true, 10}, {"MS Sans Serif", true, 8}};
    // The fonts are tried on the verbatim box itself, in order of preference. The first one taken
    // is recorded as read back from the control, which may differ from what was asked. If none is
    // taken, fixedFont keeps the value it had.
    for (const ReviewFont& f : fixedFonts) {
        const bool taken = forms::tryFont([&] {
            textBoxVerbatim.setFontName(f.name);
            textBoxVerbatim.setFontBold(f.bold);
            textBoxVerbatim.setFontSize(f.size);
        });
        if (taken) {
            review_.fixedFont = {textBoxVerbatim.fontName(), textBoxVerbatim.fontBold(), textBoxVerbatim.fontSize()};
            break;
        }
    }
    // Must follow the search for the fixed font, as both use the same box: this also leaves the
    // box in its normal font.
    forms::tryFont([&] { textBoxVerbatim.setFont(sansSerif(8, true)); });
    review_.normalFont = {textBoxVerbatim.fontName(), textBoxVerbatim.fontBold(), textBoxVerbatim.fontSize()};
    // Set before the search, so that a screen with neither symbol font still has a usable name
    // here.
    review_.symbolFontName = "MS Sans Serif";
    for (const char* name : {"Wingdings", "Monotype Sorts"}) {
        if (forms::tryFont([&] { button(1).setFontName(name); })) {
            review_.symbolFontName = name;
            break;
        }
    }
    // Button 1 only served for the trial and gets its text font back; otherwise its letter would
    // show as a symbol.
    forms::tryFont([&] { button(1).setFontName("MS Sans Serif"); });
}

// Fills the question list, measures the fonts, selects the current question and, in review mode,
// loads the respondent and shows the question with the answers. The list has to be filled before
// an entry can be selected.
void Questions::Form_Load() {
    core::SurveySession& s = review_.survey;
    const int n = s.tables.questionCount();
    // Labels are numbered from 1 and list entries from 0: question q is entry q - 1. The rest of
    // the window converts by the same rule.
    for (int q = 1; q <= n; ++q) comboBoxQuestion.addItem(s.tables.questionLabels[static_cast<std::size_t>(q)]);

    button(1).setFontSize(8);
    // Read back instead of assumed, because a control may settle on a size near the one asked for.
    review_.answerButtonFontSize = button(1).fontSize();
    buttonRate(1).setFontSize(14);
    review_.rateButtonFontSize = buttonRate(1).fontSize();
    // The size of 14 was only set to learn what the control makes of it; the button returns to the
    // ordinary size.
    buttonRate(1).setFontSize(review_.answerButtonFontSize);
    probeVerbatimAndSymbolFonts();

    // A survey without questions selects nothing. The test also protects the clamp, whose result
    // is undefined when its upper bound, here 0, lies below its lower bound of 1.
    if (n >= 1) {
        review_.currentQuestion = std::clamp<int32_t>(review_.currentQuestion, 1, n);
        comboBoxQuestion.setListIndex(review_.currentQuestion - 1);
    }
    const int16_t alignment = s.surveyHeader.surveyOptions.textAlignment;
    const int shown = alignment == 1 ? 1 : alignment == 2 ? 2 : 0;
    for (int i = 0; i <= 2; ++i) textBoxQuestion(i).setVisible(i == shown);

    // Selecting the list entry above may already have shown the question, but before this
    // respondent was loaded. Load and display therefore follow here in this order, as when the
    // respondent's scroll bar moves.
    if (review_.reviewMode) {
        labelCurrentRespondent.setCaption("Respondent " + std::to_string(s.answers.reviewRespondent));
        loadReviewRespondent();
        showReviewQuestion();
    }

    // At the top of the screen, centred across it.
    double top = 10;
    // For a window 9540 wide on a screen 15360 wide this gives 7680 - 4770 = 2910. The tests below
    // pull the window back where it would cross an edge.
    double left = host().screenWidth() / 2 - width() / 2;
    if (top < 0) top = 0;
    if (top + height() > host().screenHeight()) top = host().screenHeight() - height();
    if (left < 0) left = 0;
    if (left + width() > host().screenWidth()) left = host().screenWidth() - width();
    move(left, top);
}

// Sets the font of the question text by the survey's text size option. All three boxes get it,
// whichever alignment is shown. It runs at each paint, so it has to be repeatable without side
// effects.
void Questions::setQuestionFont() {
    auto setAll = [this](const char* name, double size, bool bold) {
        for (int i = 0; i <= 2; ++i) {
            forms::TextBox& box = textBoxQuestion(i);
            box.setFontName(name);
            box.setFontSize(size);
            box.setFontBold(bold);
        }
    };
    auto setNormal = [&](double size) { forms::tryFont([&] { setAll("MS Sans Serif", size, true); }); };
    switch (review_.survey.surveyHeader.surveyOptions.textSizeMode) {
    case 1: setNormal(8.25); return;
    case 2: setNormal(12); return;
    case 3:
        // A font that cannot be set makes tryFont answer false and the next name is tried; the
        // first success ends the method, and the message below appears only when all three have
        // failed.
        for (const char* name : {"Terminal", "Fixedsys", "Courier"})
            if (forms::tryFont([&] { setAll(name, 9, false); })) return;
        if (!fontMessageShown_) {
            // Set before the message opens: the box can make the window paint again while it is
            // up, and each paint comes back here. Without the flag the message would appear again
            // and again.
            fontMessageShown_ = true;
            host().msgBox("No DOS equivalent fonts found.", forms::MsgButtons::OK, forms::MsgIcon::None,
                          "Cannot set to DOS Mode!");
        }
        return;
    default: setNormal(9.75); return;
    }
}

// The window shows: the question shown while it was hidden gets its focus now, before the window
// would give it to its first control (Close, which Enter would then press). Where that question's
// control cannot take it, Next Question does, so that Enter goes on.
void Questions::Form_Activate() {
    // The flag works once per request. When the user merely returns from another window it is
    // clear, and the focus stays where it was.
    if (!focusOnShow_) return;
    focusOnShow_ = false;
    if (!placeFocus()) buttonNextQuestion.setFocus();
}

// Runs whenever the window is drawn: the pointer goes back to its normal shape once there is
// something to see, and the question font is applied again.
void Questions::Form_Paint() {
    host().setPointer(forms::Pointer::Default);
    setQuestionFont();
}

// ---- navigation -----------------------------------------------------------------------------------

void Questions::buttonClose_Click() { hide(); }

// Only moves the number and the list selection; the display follows from comboBoxQuestion_Click.
// From question 3 it goes to 4 and selects entry 3. On the last of 5 questions, 5 + 1 exceeds 5,
// so it beeps and changes nothing.
void Questions::buttonNextQuestion_Click() {
    if (review_.currentQuestion + 1 > review_.survey.tables.questionCount()) {
        host().beep();
        return;
    }
    ++review_.currentQuestion;
    comboBoxQuestion.setListIndex(review_.currentQuestion - 1);
}

// The counterpart of Next Question. On question 1 the target would be 0, so it beeps and stays;
// there is no wrap to the last question.
void Questions::buttonPrevQuestion_Click() {
    if (review_.currentQuestion - 1 < 1) {
        host().beep();
        return;
    }
    --review_.currentQuestion;
    comboBoxQuestion.setListIndex(review_.currentQuestion - 1);
}

void Questions::comboBoxQuestion_Click() {
    // The display itself keeps the list on the shown question: that selection shows nothing again.
    if (review_.fillingControls || comboBoxQuestion.listIndex() < 0) return;
    // After Next or Previous this assigns the number already set; when the user picks from the
    // list it is the step that changes the question.
    review_.currentQuestion = comboBoxQuestion.listIndex() + 1;
    showReviewQuestion();
}

void Questions::scrollBarRespondent_Change() {
    if (review_.fillingControls) return;
    core::SurveySession& s = review_.survey;
    // Has to come before reviewRespondent changes and before the load: at this point the number
    // and the working answers still belong to the respondent that was edited, and loading would
    // replace those answers.
    if (s.answers.respondentModified) core::saveEditedRespondent(s);
    s.answers.reviewRespondent = scrollBarRespondent.value();
    labelCurrentRespondent.setCaption("Respondent " + std::to_string(scrollBarRespondent.value()));
    loadReviewRespondent();
    showReviewQuestion();
}

void Questions::loadReviewRespondent() {
    const int32_t respondent = review_.survey.answers.reviewRespondent;
    const core::ReadStatus status = review_.loadRespondent(respondent);
    // Called whatever the status is, a successful read included, so telling a failure from a
    // success is left to reportUnreadable.
    review_.reportUnreadable(respondent, status);
}

// ---- keys -------------------------------------------------------------------------------------------

void Questions::routeKey(int& keyCode, int routing, int shift) {
    // With Ctrl or Alt a letter or digit is a shortcut (Ctrl+A, C, V and X edit a box), never
    // an answer.
    const int k = (shift & (forms::shift::Ctrl | forms::shift::Alt)) != 0 &&
                          ((keyCode >= forms::key::A && keyCode <= forms::key::Z) ||
                           (keyCode >= forms::key::Digit0 && keyCode <= forms::key::Digit9))
                      ? 0
                      : keyCode;
    // The answer logic sees k, while keyCode stays the key the control receives. With Ctrl+A in a
    // text box k is 0, which handleReviewKey takes for no answer, and the box still gets its
    // shortcut.
    switch (routing) {
    case EveryKey: handleReviewKey(k); break;
    case DiscardAll:
        handleReviewKey(k);
        // Clears the code whatever the key was, even one that k has masked to 0, so a Ctrl
        // shortcut does not reach the list either.
        keyCode = 0;
        break;
    case DiscardPaging:
        handleReviewKey(k);
        if (k == forms::key::PageUp || k == forms::key::PageDown) keyCode = 0;
        break;
    case NavigationOnly:
        if (k == forms::key::F7 || k == forms::key::PageUp || k == forms::key::F8 || k == forms::key::PageDown ||
            k == forms::key::Enter)
            handleReviewKey(k);
        break;
    default: break;
    }
}

// Carries out a key: navigation first, for every question type, then an answer by number. Answers
// go through the same handlers as the mouse, so both ways have the same effect.
void Questions::handleReviewKey(int k) {
    if (k == forms::key::F7 || k == forms::key::PageUp) {
        buttonPrevQuestion_Click();
        return;
    }
    if (k == forms::key::F8 || k == forms::key::PageDown) {
        buttonNextQuestion_Click();
        return;
    }
    const int16_t type = record().questionType;
    // -1 stands for "no answer key", because 0 is a real step on a slider question.
    int value = -1;
    // A letter's key code is that of its capital, with or without Shift: A gives 1, C gives 3 and
    // X gives 24.
    if (k >= 'A' && k <= 'X') value = k - 'A' + 1;
    if (k >= '1' && k <= '9') value = k - 48;
    // On a rating scale 0 stands for 10, which has no digit of its own; on a slider it is step 0;
    // for other types it is no answer.
    if (k == '0') value = type == core::scrollBar ? 0 : type == core::ratingScale ? 10 : -1;
    // Keys beyond the question's answers are ignored: with 4 answers E gives 5 and does nothing,
    // and on a scale of 5 the key 0 gives 10 and does nothing.
    if (value == -1 || value > record().answerCount) return;
    switch (type) {
    case core::singleChoice:
    case core::multipleChoice:
    case core::dualScale:
        // contains guards the array access: the answer count comes from the record and does not
        // prove that a button with this number exists.
        if (value >= 1 && button.contains(value)) button_Click(value);
        break;
    case core::ratingScale:
        if (value >= 1 && buttonRate.contains(value)) buttonRate_Click(value);
        break;
    case core::scrollBar: {
        // The step is converted to a slider position first. Setting the value then leaves the
        // storing of the answer to the slider's change handler, as when the slider is dragged.
        const int target = core::sliderPositionOfStep(value);
        if (target <= scrollBarAnswerOption.max()) scrollBarAnswerOption.setValue(target);
        break;
    }
    default: break;
    }
}

}  // namespace tabulon
