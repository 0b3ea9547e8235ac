/*
 * Asks for the survey's access code in a masked text box and hides itself on OK. It does not judge
 * the code: accessCodeGiven shows it modally, then reads textBoxRespondentID and compares. Hiding
 * rather than unloading keeps the typed text readable for that.
 */
#include "interview/form_resp_id.h"

#include <algorithm>

#include "core/file_error.h"

namespace vantrel {

formRespID::formRespID(Interview& s) : forms::Form(s.host, "formRespID"), state(s) {
    setCaption("Survey Access Authentication");
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(4500, 1905);
    frameRespID.move(120, 0, 4245, 1440);
    labelRespondentID.setCaption("Enter the Survey Access Code");
    labelRespondentID.setAlignment(forms::Alignment::Center);
    labelRespondentID.move(120, 210, 4005, 255);
    textBoxRespondentID.move(720, 510, 2805, 300);
    textBoxRespondentID.setPasswordChar('*');     // the code is not shown on a kiosk screen
    textBoxRespondentID.setMaxLength(MaxCodeLength);
    buttonOk.setCaption("&OK");
    buttonOk.move(720, 900, 2805, 420);
    buttonOk.setDefault(true);

    onLoad = [this] { Form_Load(); };
    buttonOk.onClick = [this] { buttonOk_Click(); };
    textBoxRespondentID.onKeyPress = [this](int& k) { textBoxRespondentID_KeyPress(k); };
}

void formRespID::Form_Load() {
    // Sits above the middle, its centre at 1/2.5 of the screen height: on a screen 10000 high, a
    // window 2000 high gets 4000 - 1000 = 3000.
    setTop(std::max(0.0, host().screenHeight() / 2.5 - height() / 2));
    setLeft((host().screenWidth() - width()) / 2);
}

void formRespID::buttonOk_Click() { hide(); }

void formRespID::textBoxRespondentID_KeyPress(int& keyAscii) {
    // Backspace and Ctrl+X pass in a full box because they only shorten the text.
    if (keyAscii != forms::ascii::Backspace && keyAscii != forms::ascii::CtrlX && static_cast<int>(textBoxRespondentID.text().size()) >= MaxCodeLength) {
        keyAscii = 0;
        host().beep();
    }
}

}  // namespace vantrel
