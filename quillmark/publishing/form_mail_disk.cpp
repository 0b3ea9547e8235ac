/*
 * Lays out the diskette window as sentences assembled from labels measured at run time, with a
 * scroll bar for picking the respondent limit. The constructor fills in sample figures and
 * attaches the handlers last. A finished change of the bar stores the limit in the Publishing
 * state, while a drag in progress only updates the large figure. OK hides the window instead of
 * unloading it, so its controls keep their values.
 */
#include "quillmark/publishing/form_mail_disk.h"

#include <algorithm>

#include "core/dialogs/form_openfile.h"
#include "core/file_error.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

formMailDisk::formMailDisk(forms::Host& host, Publishing& state) : Form(host, "formMailDisk"), state_(state) {
    setCaption("Mail Diskette");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7560, 5340);
    forms::Font bold;
    bold.bold = true;
    // Has to precede the layout below, because textWidth measures in the font set here.
    setFont(bold);
    // Each line is a run of texts and figures; each piece is as wide as its text in the
    // window's font (figures as wide as their widest value), and the next follows it.
    struct Piece {
        forms::Label& label;
        const char* caption;
        const char* widest;   // the widest text the label will hold
    };
    double widestLine = 0;
    // Places one sentence from left position 120; each label gets its measured width plus 90, and
    // the next starts where it ends. A piece measured at 1000 runs from 120 to 1210.
    const auto line = [this, &widestLine](double top, std::initializer_list<Piece> pieces) {
        double left = 120;
        for (const Piece& p : pieces) {
            const double width = textWidth(p.widest) + 90;
            p.label.move(left, top, width, 255);
            p.label.setCaption(p.caption);
            left += width;
        }
        // Remembers the right edge of the longest sentence. The final window width is this edge
        // plus 120 but at least 7440, so an edge at 7900 gives 8020.
        widestLine = std::max(widestLine, left);
    };
    line(120, {{labelText1, "The new mail diskette has", "The new mail diskette has"},
               {labelFreeBytes, "0000000", "0000000000"},
               {labelText2, "bytes of free space available for respondents", "bytes of free space available for respondents"}});
    line(380, {{labelText3, "to save their answers. Based on the question types in this survey, it is estimated that",
                "to save their answers. Based on the question types in this survey, it is estimated that"}});
    line(640, {{labelText4, "each respondent's completed survey will require", "each respondent's completed survey will require"},
               {labelRequireBytes, "00", "000000"},
               {labelText5, "bytes on average.", "bytes on average."}});
    line(1000, {{labelText6, "The maximum number of respondents should be set to:",
                 "The maximum number of respondents should be set to:"},
                {labelMaxRespond, "000", "00000000"},
                {labelText7, "or less.", "or less."}});
    line(1360, {{labelText8, "This is only an estimate, and may vary greatly depending on the number of unlimited",
                 "This is only an estimate, and may vary greatly depending on the number of unlimited"}});
    line(1620, {{labelText9, "Open Ended questions contained in the survey. This survey contains",
                 "Open Ended questions contained in the survey. This survey contains"},
                {labelOEcount, "000", "00000"},
                {labelText10, "of this type.", "of this type."}});
    scrollMaxRespondents.move(2400, 2100, 375, 2200);
    // The range is given in reverse, 100 as minimum and 1 as maximum, so the larger number belongs
    // to the bar's minimum end.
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
    // Enter takes the limit shown from the scroll bar, where the focus starts, as OK does.
    Command1.setDefault(true);
    // Wide enough for its longest line in the font it is drawn with.
    setClientSize(std::max(7440.0, widestLine + 120), 4935);

    // Attached after the bar received its range and value, so this setup does not reach
    // mailRespondentLimit through the change handler.
    onLoad = [this] { Form_Load(); };
    scrollMaxRespondents.onChange = [this] { scrollMaxRespondents_Change(); };
    scrollMaxRespondents.onScroll = [this] { scrollMaxRespondents_Scroll(); };
    Command1.onClick = [this] { Command1_Click(); };
}

void formMailDisk::Form_Load() { core::placeOverMainWindow(*this, state_.designer.owner); }

void formMailDisk::scrollMaxRespondents_Change() {
    // The limit is a 16-bit field, so a range given to the bar must stay within 32767.
    state_.mailRespondentLimit = static_cast<int16_t>(scrollMaxRespondents.value());
    labelMaxOnDiskette.setCaption(std::to_string(scrollMaxRespondents.value()));
}

// Shows the figure during a drag without storing it; the state follows in
// scrollMaxRespondents_Change.
void formMailDisk::scrollMaxRespondents_Scroll() {
    labelMaxOnDiskette.setCaption(std::to_string(scrollMaxRespondents.value()));
}

void formMailDisk::Command1_Click() {
    hide();
    // Lets pending window events run, so the hiding can take effect before the caller goes on.
    host().doEvents();
}

}  // namespace quillmark
