#include "quillmark/publishing/form_mail_disk.h"

#include "core/dialogs/form_openfile.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formMailDisk::formMailDisk(forms::Host& host, Publishing& state) : Form(host, "formMailDisk"), state_(state) {
    setCaption("Mail Diskette");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7560, 5340);
    forms::Font bold;
    bold.bold = true;
    setFont(bold);
    struct Placed {
        forms::Label& label;
        double left, top, width;
        const char* caption;
    };
    const Placed texts[] = {
        {labelText1, 120, 120, 2100, "The new mail diskette has"},
        {labelFreeBytes, 2260, 120, 900, "0000000"},
        {labelText2, 3200, 120, 4200, "bytes of free space available for respondents"},
        {labelText3, 120, 380, 7200, "to save their answers. Based on the question types in this survey, it is estimated that"},
        {labelText4, 120, 640, 3900, "each respondent's completed survey will require"},
        {labelRequireBytes, 4060, 640, 600, "00"},
        {labelText5, 4700, 640, 2200, "bytes on average."},
        {labelText6, 120, 1000, 4300, "The maximum number of respondents should be set to:"},
        {labelMaxRespond, 4460, 1000, 900, "000"},
        {labelText7, 5400, 1000, 900, "or less."},
        {labelText8, 120, 1360, 7200, "This is only an estimate, and may vary greatly depending on the number of unlimited"},
        {labelText9, 120, 1620, 5300, "Open Ended questions contained in the survey. This survey contains"},
        {labelOEcount, 5460, 1620, 500, "000"},
        {labelText10, 6000, 1620, 1300, "of this type."},
    };
    for (const auto& t : texts) {
        t.label.move(t.left, t.top, t.width, 255);
        t.label.setCaption(t.caption);
    }
    scrollMaxRespondents.move(2400, 2100, 375, 2200);
    scrollMaxRespondents.setMin(100);
    scrollMaxRespondents.setMax(1);
    scrollMaxRespondents.setValue(1);
    labelMaxOnDiskette.move(3000, 2900, 2000, 600);
    labelMaxOnDiskette.setBorderStyle(forms::ControlBorder::FixedSingle);
    labelMaxOnDiskette.setAlignment(forms::Alignment::Center);
    forms::Font large;
    large.size = 24;
    large.bold = true;
    labelMaxOnDiskette.setFont(large);
    labelMaxOnDiskette.setCaption("1");
    Command1.move(3120, 4440, 1215, 375);
    Command1.setCaption("&OK");

    onLoad = [this] { Form_Load(); };
    scrollMaxRespondents.onChange = [this] { scrollMaxRespondents_Change(); };
    scrollMaxRespondents.onScroll = [this] { scrollMaxRespondents_Scroll(); };
    Command1.onClick = [this] { Command1_Click(); };
}

void formMailDisk::Form_Load() { core::placeOverMainWindow(*this, state_.designer.owner); }

void formMailDisk::scrollMaxRespondents_Change() {
    state_.mailRespondentLimit = static_cast<int16_t>(scrollMaxRespondents.value());
    labelMaxOnDiskette.setCaption(std::to_string(scrollMaxRespondents.value()));
}

void formMailDisk::scrollMaxRespondents_Scroll() {
    labelMaxOnDiskette.setCaption(std::to_string(scrollMaxRespondents.value()));
}

void formMailDisk::Command1_Click() {
    hide();
    host().doEvents();
}

}  // namespace quillmark
