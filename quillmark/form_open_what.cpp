/*
 * Builds a fixed two-button dialog, centres it on load, and passes the clicked index out through
 * the shared DesignProgram, so the choice doesn't depend on the form staying loaded.
 */
#include "quillmark/form_open_what.h"

#include "core/file_error.h"
#include "quillmark/form_main.h"

namespace quillmark {

formOpenWhat::formOpenWhat(forms::Host& host, DesignProgram& program)
    : forms::Form(host, "formOpenWhat"), buttonOpenStart(*this, "buttonOpenStart", 1, 2), program_(program) {
    setCaption("Create and Open Options");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(4080, 1620);
    // The index doubles as the stored result: clicking this button yields 1, so renumbering
    // changes what openWhatChoice means.
    buttonOpenStart(1).setCaption("&Create a New Survey");
    buttonOpenStart(1).move(480, 300, 3135, 435);
    buttonOpenStart(2).setCaption("&Open Existing Survey");
    buttonOpenStart(2).move(480, 900, 3135, 435);

    onLoad = [this] { Form_Load(); };
    buttonOpenStart.onClick = [this](int index) { buttonOpenStart_Click(index); };
}

void formOpenWhat::Form_Load() {
    // Without a loaded main window there is nothing to centre over, so the screen is used.
    if (quillmark::formMain* main = program_.formMain.ifLoaded())
        centerOver(*main);
    else
        centerOnScreen();
}

void formOpenWhat::buttonOpenStart_Click(int index) {
    program_.openWhatChoice = static_cast<int16_t>(index);
    unload();
}

}  // namespace quillmark
