/*
 * Drives the progress window through one cycle: beginWork makes the host busy and shows the
 * window, Cancel only raises the flag in the shared link, and the unload by the working code ends
 * the busy state and restores the menus. working_ keeps the host's beginBusy and endBusy calls
 * paired.
 */
#include "core/dialogs/status.h"

#include "core/file_error.h"

namespace core {

Status::Status(forms::Host& host, ProgressLink& link, DialogOwner& owner)
    : forms::Form(host, "Status"),
      labelProcessingStatus(*this, "labelProcessingStatus"),
      buttonCancelPrint(*this, "buttonCancelPrint"),
      frameStatus(*this, "frameStatus"),
      labelProcessingTopCat(frameStatus, "labelProcessingTopCat"),
      labelProcessingQuestion(frameStatus, "labelProcessingQuestion"),
      labelProcessingSubCat(frameStatus, "labelProcessingSubCat"),
      link_(link),
      owner_(owner) {
    setCaption("Status");
    useHelpPage(*this, owner.program);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(4920, 2700);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);

    forms::Font headline = bold;
    headline.size = 12;
    labelProcessingStatus.setFont(headline);
    labelProcessingStatus.setAlignment(forms::Alignment::Center);
    labelProcessingStatus.setCaption("Processing What Label");
    labelProcessingStatus.move(300, 165, 4305, 315);

    buttonCancelPrint.setFont(bold);
    buttonCancelPrint.setCaption("&Cancel");
    buttonCancelPrint.setCancel(true);   // Escape presses it
    buttonCancelPrint.move(1050, 660, 2775, 495);

    frameStatus.setCaption("");
    frameStatus.move(300, 1500, 4335, 915);

    for (forms::Label* label : {&labelProcessingTopCat, &labelProcessingQuestion, &labelProcessingSubCat}) {
        label->setFont(bold);
        label->setAlignment(forms::Alignment::Center);
        // The labels overlap (225 to 480, 345 to 645, 525 to 780), so an opaque background could
        // cover a neighbour's text.
        label->setBackStyleTransparent(true);
    }
    forms::Font question = bold;
    question.size = 9.75;
    labelProcessingQuestion.setFont(question);
    labelProcessingTopCat.move(120, 225, 4095, 255);
    labelProcessingQuestion.move(120, 345, 4095, 300);
    labelProcessingSubCat.move(120, 525, 4095, 255);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    buttonCancelPrint.onClick = [this] { buttonCancelPrint_Click(); };
}

Status::~Status() { endWork(); }

void Status::Form_Load() { placeOverMainWindow(*this, owner_); }

void Status::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void Status::beginWork() {
    // Cleared first, or a -1 left from an earlier run would stop the new loop at its first poll.
    link_.cancelRequested = 0;
    if (link_.setMainMenus) link_.setMainMenus(0);
    // A second call during the same work must not enter the busy state again, because endWork
    // leaves it only once.
    if (!working_) {
        working_ = true;
        // Only Cancel (when the work can be cancelled) takes input until the work ends; the host
        // routes this window's close box to it.
        host().beginBusy(buttonCancelPrint.visible() ? &buttonCancelPrint : nullptr);
    }
    show();
}

// Reached from both the unload and the destructor; whichever comes second finds working_ false and
// does nothing.
void Status::endWork() {
    if (!working_) return;
    working_ = false;
    host().endBusy();
}

void Status::buttonCancelPrint_Click() {
    link_.cancelRequested = -1;
    if (working_) {
        // The work stops at its next poll and unloads the window then; until that moment the
        // program stays busy and the menus stay away.
        hide();
        return;
    }
    // With no work running nobody polls the flag, so the window unloads itself.
    unload();
}

// Leaves the cancel argument untouched, so it never refuses the unload. The menus are switched on
// even if beginWork was never called.
void Status::Form_Unload(bool& /*cancel*/) {
    endWork();
    if (link_.setMainMenus) link_.setMainMenus(-1);
}

}  // namespace core
