/*
 * Lays out the return address dialog and records how it was closed. The constructor places the
 * controls and connects the events, loading positions the form, and the first painting sets carets
 * and focus. OK and Cancel only set addressAccepted and hide the form; the typed lines stay in the
 * boxes and are not copied to the Designer here.
 */
#include "quillmark/store/form_address.h"

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "quillmark/store/designer.h"

namespace quillmark {

formAddress::formAddress(forms::Host& host, Designer& state) : Form(host, "formAddress"), state_(state) {
    setCaption("Company Address Information");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(6600, 3600);
    frameAddress.move(120, 120, 6240, 2415);
    frameAddress.setCaption("Optional Return Address or Message for Printed Surveys");
    labelName.move(120, 360, 1575, 255);
    labelName.setCaption("Company Name");
    textboxName.move(1800, 315, 4215, 315);
    labelAddress.move(120, 840, 1575, 255);
    labelAddress.setCaption("Company Address:");
    textboxAdd1.move(1800, 795, 4215, 315);
    textboxAdd2.move(1800, 1230, 4215, 315);
    textboxAdd3.move(1800, 1665, 4215, 315);
    for (forms::TextBox* box : {&textboxName, &textboxAdd1, &textboxAdd2, &textboxAdd3}) box->setMaxLength(40);
    buttonOK.move(1560, 2700, 1215, 375);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);   // Enter in any of the four boxes stores them
    buttonCancel.move(3720, 2700, 1215, 375);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it

    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

void formAddress::Form_Load() { core::placeOverMainWindow(*this, state_.owner); }

void formAddress::Form_Paint() {
    // Painting can happen again whenever the window is redrawn. Without this guard the focus would
    // jump back to the name box while another one is being typed in.
    if (painted_) return;
    painted_ = true;
    // The caret goes behind text already present, so typing adds to it; an empty box gets position
    // 0.
    for (forms::TextBox* box : {&textboxName, &textboxAdd1, &textboxAdd2, &textboxAdd3})
        box->setSelStart(static_cast<int>(box->text().size()));
    textboxName.setFocus();
}

void formAddress::buttonOK_Click() {
    state_.addressAccepted = -1;
    hide();
}

void formAddress::buttonCancel_Click() {
    state_.addressAccepted = 0;
    hide();
}

}  // namespace quillmark
