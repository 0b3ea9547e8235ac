/*
 * Extends the shared print-setup dialog with the frequency report's own choices. The base part is
 * configured by resultsOptions, and prepare then fills in the caption, range and top-two settings
 * for one particular report. The option rows write to the analysis state as they are clicked,
 * whereas the two check boxes are stored only on OK. The lower panel and the window's height
 * follow the top-two box.
 */
#include "tabulon/analysis/print_results.h"

#include "core/file_error.h"
#include "platform/basic/basic.h"

namespace tabulon {

namespace {

constexpr double DesignWidth = 7410;
// The panel starts at 3240 and is 1935 high, so it ends exactly at this height. Moving or
// enlarging it means changing this value too.
constexpr double DesignHeight = 5175;     // with the top-two panel
// Lies above the panel's top at 3240, so the short window cuts the panel off completely.
constexpr double ShortHeight = 3165;      // the two upper frames only

// Called for the base class's constructor argument, before any member of PrintResults exists. It
// therefore takes the shared windows object as a parameter and cannot use w_.
vantrel::PrintSetupOptions resultsOptions(AnalysisWindows& w) {
    vantrel::PrintSetupOptions o;
    o.questionCount = w.survey.surveyHeader.questionCount;
    o.program = core::Program::Tabulon;
    o.addressCaption = "Print Return Address on Library Listing";
    o.addressChecked = true;
    o.rangeBits = 32;
    // The question range can be set only for source 1; sources 2 and 3 analyse comments and
    // open-ended answers.
    o.rangeEnabled = w.survey.analysisSource == 1;
    o.storeFontSize = true;
    o.readOptionBoxes = false;
    // The hook may be unset, and calling an empty std::function would throw; the dialog then gets
    // no owner.
    o.owner = w.owner.mainWindow ? w.owner.mainWindow() : nullptr;
    o.printer = w.printer;
    return o;
}

}  // namespace

// Members are built in the order the class declares them, so each frame has to be declared before
// the labels, frames or buttons placed in it. The top-two box sits in a frame of the base class,
// which is complete by then.
PrintResults::PrintResults(forms::Host& host, AnalysisWindows& windows)
    : vantrel::formPrintAnswers(host, windows.printSettings, resultsOptions(windows)),
      checkBoxTopTwo(frameOptions, "checkBoxTopTwo"),
      frameTopTwoBox(*this, "frameTopTwoBox"),
      labelTopTwoTitle(frameTopTwoBox, "labelTopTwoTitle"),
      labelTopTwoSingle(frameTopTwoBox, "labelTopTwoSingle"),
      labelTopTwoRating(frameTopTwoBox, "labelTopTwoRating"),
      labelTopTwoScroll(frameTopTwoBox, "labelTopTwoScroll"),
      labelTopTwoDual(frameTopTwoBox, "labelTopTwoDual"),
      frameSingle(frameTopTwoBox, "frameSingle"),
      frameRating(frameTopTwoBox, "frameRating"),
      frameScroll(frameTopTwoBox, "frameScroll"),
      frameDual(frameTopTwoBox, "frameDual"),
      radioButtonSingle(frameSingle, "radioButtonSingle", 1, 2),
      radioButtonRating(frameRating, "radioButtonRating", 1, 2),
      radioButtonScroll(frameScroll, "radioButtonScroll", 1, 2),
      radioButtonDualSC(frameDual, "radioButtonDualSC", 1, 2),
      w_(windows) {
    setCaption("Print Options");
    setClientSize(DesignWidth, DesignHeight);

    checkBoxAddress.move(180, 1620, 3900, 255);
    checkBoxSwapText.setVisible(false);
    checkBoxTopTwo.setCaption("&Include Average and Top Two Choices");
    checkBoxTopTwo.move(180, 2070, 3900, 255);
    // No click handler is attached yet, so this does not resize the window. The ticked box matches
    // the full height set above, and the two must agree at the start.
    checkBoxTopTwo.setValue(forms::CheckBox::Checked);

    frameTopTwoBox.setCaption("");
    frameTopTwoBox.move(0, 3240, 7410, 1935);
    labelTopTwoTitle.setCaption("Select which answers the \"Top Two Box\" calculation is to be based on");
    labelTopTwoTitle.setAlignment(forms::Alignment::Center);
    labelTopTwoTitle.move(120, 120, 7155, 255);

    forms::Font rowFont;
    rowFont.size = 9.75;
    rowFont.bold = true;
    // The four arrays below run in parallel: index r picks the label, caption, frame and buttons
    // of one row, so their order must stay the same.
    forms::Label* rowLabels[] = {&labelTopTwoSingle, &labelTopTwoRating, &labelTopTwoScroll, &labelTopTwoDual};
    const char* rowCaptions[] = {"Select One of Multiple Answers", "Rating Choice    1  to  Interval",
                                 "Scroll  Bar    Relative  Feeling", "Dual Scale <---> Gap Analysis"};
    forms::Frame* rowFrames[] = {&frameSingle, &frameRating, &frameScroll, &frameDual};
    forms::ControlArray<forms::OptionButton>* rowButtons[] = {&radioButtonSingle, &radioButtonRating,
                                                             &radioButtonScroll, &radioButtonDualSC};
    // Each row a line of the bold font inside its border, a clear gap between the rows, and
    // room under the last one above the window's bottom edge.
    for (int r = 0; r < 4; ++r) {
        // Rows are 360 apart and 300 high, which leaves a gap of 60. The last one starts at 435 +
        // 360 * 3 = 1515 and ends at 1815, inside the panel's 1935.
        const double top = 435 + 360 * r;
        rowLabels[r]->setFont(rowFont);
        rowLabels[r]->setCaption(rowCaptions[r]);
        rowLabels[r]->setBorderStyle(forms::ControlBorder::FixedSingle);
        rowLabels[r]->setAlignment(forms::Alignment::Center);
        rowLabels[r]->move(120, top, 3480, 300);
        rowFrames[r]->setCaption("");
        rowFrames[r]->setBorderStyle(forms::ControlBorder::None);
        rowFrames[r]->move(3630, top, 3720, 300);
        (*rowButtons[r])(1).setCaption("First Two Choices");
        (*rowButtons[r])(1).move(30, 30, 1830, 255);
        (*rowButtons[r])(2).setCaption("Last Two Choices");
        (*rowButtons[r])(2).move(1890, 30, 1830, 255);
    }

    // The load and OK handlers assigned here stand in for those of the shared dialog, so Form_Load
    // and buttonOK_Click have to call the base versions themselves.
    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    checkBoxTopTwo.onClick = [this] { checkBoxTopTwo_Click(); };
    // The index, 1 or 2, is the stored setting. It is saved at the click, which is why
    // buttonOK_Click does not deal with the rows.
    radioButtonSingle.onClick = [this](int i) { w_.state.topTwoSingle = static_cast<int16_t>(i); };
    radioButtonRating.onClick = [this](int i) { w_.state.topTwoRating = static_cast<int16_t>(i); };
    radioButtonScroll.onClick = [this](int i) { w_.state.topTwoScroll = static_cast<int16_t>(i); };
    radioButtonDualSC.onClick = [this](int i) { w_.state.topTwoDual = static_cast<int16_t>(i); };
}

void PrintResults::Form_Load() {
    formPrintAnswers::Form_Load();
    // Set after the base's load so that this value stands whatever the base did. OK replaces it
    // with the state of the check box.
    w_.printSettings.includeReturnAddress = 1;
}

void PrintResults::prepare(const FrequencyPrintSetup& setup) {
    setCaption(setup.caption);
    // A positive number narrows the range to that one question: 7 gives from 7 to 7. Zero or less
    // leaves the range as it was.
    if (setup.rangeQuestion > 0) {
        textBoxPrntstart.setText(std::to_string(setup.rangeQuestion));
        textBoxPrntstop.setText(std::to_string(setup.rangeQuestion));
    }
    checkBoxTopTwo.setVisible(true);
    checkBoxTopTwo.setValue(setup.topTwoChecked ? forms::CheckBox::Checked : forms::CheckBox::Unchecked);
    const auto pick = [](forms::ControlArray<forms::OptionButton>& row, int16_t setting) {
        // A setting other than 1 or 2 has no button, and the row then keeps its present selection.
        if (row.contains(setting)) row(setting).setValue(true);
    };
    pick(radioButtonSingle, setup.topTwoSingle);
    pick(radioButtonRating, setup.topTwoRating);
    pick(radioButtonScroll, setup.topTwoScroll);
    pick(radioButtonDualSC, setup.topTwoDual);
}

void PrintResults::checkBoxTopTwo_Click() {
    // The panel below the two frames shows only while the box is ticked. Off, it is hidden as
    // well as cut off by the window's edge, so that the keyboard cannot move into it unseen.
    const bool ticked = checkBoxTopTwo.value() == forms::CheckBox::Checked;
    frameTopTwoBox.setVisible(ticked);
    // Only the height changes; the present width is passed back in.
    setClientSize(scaleWidth(), ticked ? DesignHeight : ShortHeight);
}

void PrintResults::buttonOK_Click() {
    // The base goes first, so the return-address value stored after it is the one that stands. It
    // only hides the dialog, so the boxes can still be read here.
    formPrintAnswers::buttonOK_Click();   // lines per page, the print edges, accepted, hidden
    w_.printSettings.includeReturnAddress = static_cast<int16_t>(checkBoxAddress.value());
    // Stored as -1 for on and 0 for off, unlike the return address, which takes the check box's
    // own value.
    w_.state.includeTopTwo = checkBoxTopTwo.value() == forms::CheckBox::Checked ? -1 : 0;
}

}  // namespace tabulon
