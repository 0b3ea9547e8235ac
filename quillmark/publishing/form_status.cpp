/*
 * Builds the progress window and connects it to the shared Publishing state. Its Cancel button
 * ends nothing itself: it raises a flag that the running job has to look at. Unloading the window,
 * by whatever route, gives the main menus back.
 */
#include "quillmark/publishing/form_status.h"

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formStatus::formStatus(forms::Host& host, Publishing& state) : Form(host, "formStatus"), state_(state) {
    setCaption("Status");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedSingle);
    setClientSize(4395, 1860);
    frameStatus.move(0, 0, 4395, 1860);
    labelDoWhat.move(120, 120, 4035, 375);
    labelDoWhat.setAlignment(forms::Alignment::Center);
    labelDoWhat.setCaption("Processing What Label");
    forms::Font big;
    big.size = 12;
    big.bold = true;
    labelDoWhat.setFont(big);
    labelProcessQuestion.move(120, 600, 4035, 285);
    labelProcessQuestion.setAlignment(forms::Alignment::Center);
    forms::Font middle;
    middle.size = 9.75;
    middle.bold = true;
    labelProcessQuestion.setFont(middle);
    buttonCancelPrint.move(1560, 1020, 1215, 375);
    buttonCancelPrint.setCaption("&Cancel");
    buttonCancelPrint.setCancel(true);   // Escape presses it
    forms::Font small;
    small.size = 8.25;
    small.bold = true;
    buttonCancelPrint.setFont(small);

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    // The handler's argument is ignored, so this window does not object to being unloaded.
    onUnload = [this](bool&) { Form_Unload(); };
    buttonCancelPrint.onClick = [this] { buttonCancelPrint_Click(); };
}

void formStatus::Form_Load() { core::placeOverMainWindow(*this, state_.designer.owner); }

void formStatus::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void formStatus::Form_Unload() {
    // The program pointer may be null, in which case there are no menus to enable.
    if (state_.program) state_.program->enableMainMenus();
}

// Only sets the flag; the window stays until the job notices it, which requires the job to process
// events between items.
void formStatus::buttonCancelPrint_Click() { state_.cancelRequested = -1; }

}  // namespace quillmark
