/*
 * Builds the borderless closing window and fills it from the survey's header. The constructor sets
 * the fixed texts, fonts and positions; the organisation's name and address appear only after
 * fillFromHeader, which needs the header of an open survey. OK unloads the window instead of
 * hiding it.
 */
#include "interview/form_thankyou.h"

#include <algorithm>

#include "core/file_error.h"
#include "platform/basic/basic.h"

namespace vantrel {

namespace {
void labelFont(forms::Control& c, double size) {
    forms::tryFont([&] { c.setFontName("MS Sans Serif"); });
    c.setFontSize(size);
    c.setFontBold(true);
}
}  // namespace

formThankyou::formThankyou(Interview& s) : forms::Form(s.host, "formThankyou"), state(s) {
    setCaption("Thank You");
    core::useHelpPage(*this, core::Program::Vantrel);
    setBorderStyle(forms::BorderStyle::None);
    setClientSize(5775, 2280);
    forms::tryFont([&] { setFontName("MS Sans Serif"); });
    setFontSize(8.25);
    setFontBold(true);
    // The frame fills the client area exactly, so the two sizes must change together.
    frameThankYou.move(0, 0, 5775, 2280);
    labelThankYou.setCaption("Thank you for answering our survey!");
    labelThankYou.move(75, 180, 5610, 375);
    labelFont(labelThankYou, 13.5);
    labelCompany.move(75, 615, 5610, 270);
    labelFont(labelCompany, 9.75);
    labelAddress1.move(75, 900, 5610, 225);
    labelAddress2.move(75, 1140, 5610, 225);
    labelAddress3.move(75, 1380, 5610, 225);
    for (forms::Label* l : {&labelThankYou, &labelCompany, &labelAddress1, &labelAddress2, &labelAddress3})
        l->setAlignment(forms::Alignment::Center);
    for (forms::Label* l : {&labelAddress1, &labelAddress2, &labelAddress3}) labelFont(*l, 8.25);
    buttonOK.setCaption("&OK");
    buttonOK.move(1545, 1665, 2685, 495);
    buttonOK.setDefault(true);
    buttonOK.setCancel(true);   // the one way out: Escape presses it too
    labelFont(buttonOK, 9.75);

    onLoad = [this] { Form_Load(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
}

void formThankyou::Form_Load() {
    // A window taller than the screen would get a negative top; 0 keeps its upper edge in view.
    setTop(std::max(0.0, (host().screenHeight() - height()) / 2));
    setLeft((host().screenWidth() - width()) / 2);
}

void formThankyou::buttonOK_Click() { unload(); }

void formThankyou::fillFromHeader() {
    const auto& lines = state.header().addressLines;
    labelCompany.setCaption(basic::trim(lines[0]));
    labelAddress1.setCaption(basic::trim(lines[1]));
    labelAddress2.setCaption(basic::trim(lines[2]));
    labelAddress3.setCaption(basic::trim(lines[3]));
}

}  // namespace vantrel
