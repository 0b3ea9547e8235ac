/*
 * Lays out the dialog's controls and fills in the caller's texts. The click handlers stay unset
 * here, so a dialog built on it attaches its own.
 */
#include "core/dialogs/file_name_dialog.h"

#include "core/file_error.h"

namespace core {

FileNameDialog::FileNameDialog(forms::Host& host, const char* formName, const FileNameDialogTexts& texts,
                               Program helpProgram)
    : Form(host, formName) {
    useHelpPage(*this, helpProgram);
    setCaption(texts.caption);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(5940, 2115);
    frameOptions.move(60, 0, 5700, 1635);
    // Two wrapped lines at most have room: the label ends at 240 + 480 = 720, just above the name
    // box at 740, so a longer explanation needs the rows below moved.
    labelTitle.move(120, 240, 5460, 480);
    labelTitle.setWordWrap(true);
    labelTitle.setCaption(texts.explanation);
    labelFilename.move(120, 780, 1800, 255);
    labelFilename.setCaption(texts.nameLabel);
    textboxFilename.move(1980, 740, 3600, 315);
    buttonOK.move(1560, 1160, 1215, 375);
    buttonOK.setCaption("&OK");
    buttonOK.setDefault(true);
    buttonCancel.move(3000, 1160, 1215, 375);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it

    onPaint = [this] { Form_Paint(); };
}

void FileNameDialog::Form_Paint() { host().pointerDefault(); }

}  // namespace core
