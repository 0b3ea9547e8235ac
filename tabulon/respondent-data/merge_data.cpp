/*
 * Shows a survey's title, its counts and its file path, and asks whether to merge it. The answer
 * goes into the shared merge state as mergeConfirmed: -1 for OK, 0 for Cancel or the close box.
 * Both buttons only hide the form, and the unload handler relies on that to tell an answered form
 * from one closed while showing.
 */
#include "tabulon/respondent-data/merge_data.h"

#include "core/file_error.h"

namespace tabulon {

MergeData::MergeData(forms::Host& host, MergeSourceState& merge, core::DialogOwner& owner)
    : forms::Form(host, "MergeData"),
      frameTitle(*this, "frameTitle"),
      labelSurveyTitle(frameTitle, "labelSurveyTitle"),
      labelRespondents(*this, "labelRespondents"),
      labelRespondentCount(*this, "labelRespondentCount"),
      labelQuestions(*this, "labelQuestions"),
      labelQuestionCount(*this, "labelQuestionCount"),
      frameFilename(*this, "frameFilename"),
      labelFilename(frameFilename, "labelFilename"),
      buttonMergeOk(*this, "buttonMergeOk"),
      buttonMergeCancel(*this, "buttonMergeCancel"),
      merge_(merge),
      owner_(owner) {
    setCaption("Merge Survey Data");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7095, 3270);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);

    // Labels inside a frame are placed relative to it: 120 + 6615 leaves 120 of the frame's 6855
    // on the right.
    frameTitle.move(120, 60, 6855, 735);
    forms::Font titleFont;
    titleFont.size = 9.75;
    titleFont.bold = true;
    labelSurveyTitle.setFont(titleFont);
    labelSurveyTitle.setAlignment(forms::Alignment::Center);
    labelSurveyTitle.move(120, 255, 6615, 315);

    labelRespondents.setCaption("Number of Respondents");
    labelRespondents.move(600, 1020, 2895, 255);
    labelRespondentCount.setCaption("0");
    labelRespondentCount.move(3600, 1020, 2895, 255);
    labelQuestions.setCaption("Number of Questions");
    labelQuestions.move(600, 1380, 2895, 255);
    labelQuestionCount.setCaption("0");
    labelQuestionCount.move(3600, 1380, 2895, 255);

    // Two lines for the source's path: a deep folder wraps instead of being cut.
    frameFilename.move(120, 1740, 6855, 795);
    labelFilename.setAlignment(forms::Alignment::Center);
    labelFilename.move(120, 150, 6615, 555);

    buttonMergeOk.setCaption("&OK Merge");
    // The buttons sit centred: 1560 is left of OK, and 7095 - (3840 + 1695) = 1560 is right of
    // Cancel.
    buttonMergeOk.move(1560, 2640, 1695, 435);
    buttonMergeCancel.setCaption("&Cancel");
    buttonMergeCancel.setCancel(true);   // Escape presses it
    buttonMergeCancel.move(3840, 2640, 1695, 435);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    buttonMergeOk.onClick = [this] { buttonMergeOk_Click(); };
    buttonMergeCancel.onClick = [this] { buttonMergeCancel_Click(); };
}

void MergeData::Form_Load() {
    core::placeOverMainWindow(*this, owner_);
    // The shift down can push the form past the screen's edge, so moveOntoScreen has to come last.
    setTop(top() + 250);
    moveOntoScreen();
}

void MergeData::Form_Paint() { host().setPointer(forms::Pointer::Default); }

// Without the visible test, unloading the form hidden by OK would turn its -1 back into 0.
void MergeData::Form_Unload(bool& /*cancel*/) {
    // Closed by its close box while shown: the merge is declined.
    if (visible()) merge_.mergeConfirmed = 0;
}

void MergeData::buttonMergeOk_Click() {
    // Stored before hiding, so the answer is already there when the form disappears.
    merge_.mergeConfirmed = -1;
    hide();
}

void MergeData::buttonMergeCancel_Click() {
    merge_.mergeConfirmed = 0;
    hide();
}

}  // namespace tabulon
