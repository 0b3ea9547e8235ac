/*
 * Builds and drives the dialog that gathers the settings of an HTML survey page and hands them to
 * the shared Publishing state. The constructor lays out the controls and connects the events;
 * Form_Load fills in defaults, then lets loadHTMLDefinitions put the stored settings over them.
 * The controls hold the working values: the eight colours live in the preview labels and the
 * border width in a label's caption, and OK reads them back from there. OK marks the export
 * accepted before it saves the settings, so a declined or refused save does not withdraw the
 * export.
 */
#include "quillmark/publishing/form_export_html.h"

#include "core/dialogs/form_openfile.h"
#include "core/dialogs/typed_file_name.h"
#include "core/file_error.h"
#include "core/files_beside_the_survey.h"
#include "core/formats/survey_definition.h"
#include "core/survey_names.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/files/files.h"
#include "quillmark/publishing/publishing.h"

namespace quillmark {

namespace {

// Splits a colour in web order, 0xRRGGBB, into its three parts for forms::rgb, so the scheme table
// can be written as on a web page. web(0xCC9933) calls rgb(204, 153, 51).
constexpr forms::Color web(unsigned rgbHex) {
    return forms::rgb(static_cast<int>((rgbHex >> 16) & 255), static_cast<int>((rgbHex >> 8) & 255),
                      static_cast<int>(rgbHex & 255));
}

// Shown in the form action box until stored settings or the user replace it. OK takes the box's
// text as it stands.
constexpr const char* SampleAction = "http://www.yourserver.example/cgi-bin/frellweb.pl?this-survey-file.pos";
constexpr const char* SamplePicture = "/Path_To_GIF_File/Filename.GIF";

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is also the order of the items in comboBoxHTMLcolors, whose list index
// picks the entry here, and entry 0 is the one Form_Load shows. The size is part of the type: with
// fewer than 25 entries the rest would have a null name, which Form_Load would pass to addItem.
const std::array<ColorScheme, 25>& colorSchemes() {
    // page background, page text, link, visited link, question background, question text,
    // answer background, answer text
    static const std::array<ColorScheme, 25> schemes = {{
        {"Default Color Scheme", {web(0xFFFFFF), web(0x000000), web(0x999900), web(0x999999), web(0xCCCCCC), web(0xFFFFFF), web(0xFFFFCC), web(0x000000)}},
        {"Black on White Scheme", {web(0xFFFFFF), web(0x000000), web(0x009999), web(0x990099), web(0xFFFFFF), web(0x000000), web(0xFFFFFF), web(0x000000)}},
        {"Charcoal Color Scheme", {web(0xEFEFEF), web(0x000000), web(0xCCCCCC), web(0x666666), web(0x333333), web(0xFFFFFF), web(0x999999), web(0x000000)}},
        {"Silver/Gold Scheme (Light)", {web(0xFFFFFF), web(0xCC9933), web(0xCCCC00), web(0x333333), web(0xFFFFFF), web(0xCC9933), web(0xFFFFFF), web(0x999999)}},
        {"Silver/Gold Scheme (Dark)", {web(0xFFFFFF), web(0xCC9933), web(0xCCCC00), web(0x333333), web(0xCC9933), web(0xFFFFFF), web(0xFFFFFF), web(0x999999)}},
        {"Silver/Gold Scheme (Heavy)", {web(0xFFFFFF), web(0xCC9933), web(0x996666), web(0x333333), web(0xCC9933), web(0xFFFFFF), web(0xCCCCCC), web(0x666666)}},
        {"Cherry Red Scheme (Light)", {web(0xFFFFFF), web(0xFF6666), web(0xFF9933), web(0xCC0033), web(0xFF3366), web(0xFFFFFF), web(0xFFFFFF), web(0xCC0033)}},
        {"Cherry Red Scheme (Dark)", {web(0xFFFFFF), web(0xCC0033), web(0xFFCC66), web(0xFF3366), web(0xCC0033), web(0xFFFFFF), web(0xFFFFFF), web(0xFF3366)}},
        {"Cherry Red Scheme (Heavy)", {web(0xFFFFFF), web(0xCC0033), web(0xFFCC66), web(0xFF9933), web(0xCC0033), web(0xFFFFFF), web(0xFF3366), web(0xFFFFFF)}},
        {"Forest Green Scheme (Light)", {web(0xFFFFFF), web(0x009933), web(0xFF9933), web(0x006633), web(0x009933), web(0xFFFFFF), web(0xFFFFFF), web(0x006633)}},
        {"Forest Green Scheme (Dark)", {web(0xFFFFFF), web(0x006633), web(0xFFCC66), web(0x009933), web(0x006633), web(0xFFFFFF), web(0xFFFFFF), web(0x009933)}},
        {"Forest Green Scheme (Heavy)", {web(0xFFFFFF), web(0x006633), web(0xFFCC66), web(0xFF9933), web(0x006633), web(0xFFFFFF), web(0x009933), web(0xFFFFFF)}},
        {"Ice  Blue  Scheme (Light)", {web(0xFFFFFF), web(0x3366CC), web(0xFF9933), web(0x003399), web(0x3366CC), web(0xFFFFFF), web(0xFFFFFF), web(0x003399)}},
        {"Ice  Blue  Scheme (Dark)", {web(0xFFFFFF), web(0x003399), web(0xFF9933), web(0x3366CC), web(0x003399), web(0xFFFFFF), web(0xFFFFFF), web(0x3366CC)}},
        {"Ice  Blue  Scheme (Heavy)", {web(0xFFFFFF), web(0x003399), web(0xFFCC66), web(0xFF9933), web(0x003399), web(0xFFFFFF), web(0x3366CC), web(0xFFFFFF)}},
        {"Mister Mustard Scheme (Light)", {web(0xFFFFFF), web(0xFFCC00), web(0xFF9933), web(0x00CC66), web(0xFFCC00), web(0xFFFFFF), web(0xFFFFFF), web(0xFFCC00)}},
        {"Mister Mustard Scheme (Dark)", {web(0xFFFFFF), web(0xFFCC00), web(0xFF9933), web(0x00CC66), web(0xCC9933), web(0xFFFFFF), web(0xFFFFFF), web(0xFFCC00)}},
        {"Mister Mustard Scheme (Heavy)", {web(0xFFFFFF), web(0xCC9933), web(0xFF9933), web(0x00CC66), web(0xCC9933), web(0xFFFFFF), web(0xFFCC00), web(0xFFFFFF)}},
        {"Purple Passion Scheme (Light)", {web(0xFFFFFF), web(0x9999CC), web(0xFFCC33), web(0x333399), web(0x9999CC), web(0xFFFFFF), web(0xFFFFFF), web(0x333399)}},
        {"Purple Passion Scheme (Dark)", {web(0xFFFFFF), web(0x666699), web(0xFFCC33), web(0x9999CC), web(0x666699), web(0xFFFFFF), web(0xFFFFFF), web(0x9999CC)}},
        {"Purple Passion Scheme (Heavy)", {web(0xFFFFFF), web(0x666699), web(0x99FF33), web(0x66CC33), web(0x666699), web(0xFFFFFF), web(0x9999CC), web(0xFFFFFF)}},
        {"Strawberry Cheesecake", {web(0xFFFFFF), web(0xFF99CC), web(0x9933FF), web(0x660099), web(0xFF99CC), web(0x990033), web(0xFFFFCC), web(0x990033)}},
        {"Lemon Lime Scheme", {web(0xFFFFFF), web(0x33CC99), web(0x9933FF), web(0x660099), web(0x66FFCC), web(0x006633), web(0xFFFFCC), web(0x006633)}},
        {"Blueberry Scheme", {web(0xFFFFFF), web(0x00CCFF), web(0x9933FF), web(0x660099), web(0x00CCFF), web(0x000099), web(0xFFFFCC), web(0x000099)}},
        {"Spruce Color Scheme", {web(0xFFFFFF), web(0x99CC99), web(0x9933FF), web(0x660099), web(0x669966), web(0xFFFFFF), web(0x99CC99), web(0xFFFFFF)}},
    }};
    return schemes;
}

// The events are connected last, so the texts and values set by the layout steps run no handler.
// Were they connected earlier, putting SamplePicture into the two picture boxes would tick their
// "Include" boxes through the change handlers. The Publishing object is kept by reference and must
// outlive the dialog.
formExportHTML::formExportHTML(forms::Host& host, Publishing& state) : Form(host, "formExportHTML"), state_(state) {
    setCaption("Generate HTML Survey Form");
    core::useHelpPage(*this, core::Program::Quillmark);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    // The two frames fill this area with margins of 60: across, 60 + 7410 + 60 = 7530; down, the
    // first frame ends at 5385, the second starts at 5445 and ends at 6405, 60 above the lower
    // edge.
    setClientSize(7530, 6465);
    layoutPageSettings();
    layoutFormatsAndColors();
    layoutOptions();
    layoutFileName();
    connectEvents();
}

// The form action, the title and the two pictures of the page.
void formExportHTML::layoutPageSettings() {
    frameExportHTML.move(60, 0, 7410, 5385);
    frameExportHTML.setCaption("Form Action=cgi script/program to run");
    textBoxFormAction.move(120, 240, 7170, 315);
    textBoxFormAction.setText(SampleAction);

    // Places one frame with its check box and text box. Both sit inside the frame, so their
    // positions are the same in each row and only the frame's top differs. A row is 660 high: the
    // one at 600 ends at 1260, 30 above the next at 1290.
    auto pictureRow = [](forms::Frame& frame, double top, forms::CheckBox& check, forms::TextBox& box) {
        frame.move(120, top, 7170, 660);
        check.move(120, 60, 6930, 255);
        box.move(120, 330, 6930, 285);
    };
    pictureRow(frameTitle, 600, checkBoxSurveyTitle, textBoxSurveyTitle);
    checkBoxSurveyTitle.setCaption("Include -->  Survey Title at top of survey form.");
    checkBoxSurveyTitle.setValue(1);
    pictureRow(frameTopImage, 1290, checkBoxTopImage, textBoxTopImage);
    checkBoxTopImage.setCaption("Include -->  Graphic Image at top of survey form (GIF/JPEG)");
    textBoxTopImage.setText(SamplePicture);
    pictureRow(frameBackImage, 1980, checkBoxBackImage, textBoxBackImage);
    checkBoxBackImage.setCaption("Include --> Graphic Image as survey form background (GIF/JPEG)");
    textBoxBackImage.setText(SamplePicture);
}

// The answer formats and the colour preview.
void formExportHTML::layoutFormatsAndColors() {
    // Places a caption and its list in one row, the caption 45 lower than the list (2895 for the
    // list at 2850). The drop-down style lets the user pick listed items but not type, so the list
    // index is enough to record the choice.
    auto listRow = [](forms::Label& label, const char* caption, forms::ComboBox& list, double top) {
        label.move(120, top + 45, 1275, 255);
        label.setCaption(caption);
        list.move(1440, top, 1995, 315);
        list.setStyle(forms::ComboStyle::DropDownList);
    };
    listRow(labelFormatSingle, "Single Choice", htmlFormatSingle, 2850);
    listRow(labelFormatMultiple, "Multiple Choice", htmlFormatMultiple, 3330);
    listRow(labelFormatDual, "Dual Scale", htmlFormatDual, 3810);

    comboBoxHTMLcolors.move(3600, 2730, 3690, 315);
    comboBoxHTMLcolors.setStyle(forms::ComboStyle::DropDownList);
    // The page background of the preview, from 3090 down to 4560. The captions and strips are not
    // its children but labels of the same frame placed over it, so their positions count from the
    // frame; the lowest one ends at 4545, still inside.
    labelBackgroundColor.move(3600, 3090, 3690, 1470);
    labelBackgroundColor.setBorderStyle(forms::ControlBorder::FixedSingle);
    // Takes top before left, the reverse of Label::move. The transparent back lets the colour of
    // the label underneath show through; an opaque caption would cover the background the user is
    // judging the text against.
    auto caption = [](forms::Label& l, const char* text, double top, double left, double width) {
        l.move(left, top, width, 225);
        l.setCaption(text);
        l.setAlignment(forms::Alignment::Center);
        l.setBackStyleTransparent(true);
    };
    caption(labelPageTextColor, "Page Text Color", 3135, 3660, 3570);
    // The strip reaches from 3405 to 3735 and its caption from 3458 to 3683, so a rim of the strip
    // stays uncovered. A click on the caption picks the text colour, a click on the rim the
    // background. The answer strip below works the same way.
    labelColorBKQuestion.move(3780, 3405, 3330, 330);
    labelColorBKQuestion.setBorderStyle(forms::ControlBorder::FixedSingle);
    caption(labelColorFGQuestion, "Question Text Color", 3458, 3840, 3210);
    labelColorBKAnswer.move(3780, 3795, 3330, 330);
    labelColorBKAnswer.setBorderStyle(forms::ControlBorder::FixedSingle);
    caption(labelColorFGAnswer, "Answer Text Color", 3848, 3840, 3210);
    caption(labelColorNewLink, "Color of Links not yet Visited", 4140, 3660, 3570);
    caption(labelColorOldLink, "Color of Links already Visited", 4320, 3660, 3570);
}

// The border width and the page options.
void formExportHTML::layoutOptions() {
    scrollBarBorder.move(120, 4665, 255, 615);
    // The minimum lies at the top of a vertical bar, so a minimum of 5 and a maximum of 0 make the
    // upper arrow raise the border width. The width runs from 0 to 5, and the value is set after
    // both limits.
    scrollBarBorder.setMin(5);
    scrollBarBorder.setMax(0);
    scrollBarBorder.setValue(0);
    labelBorderWidth.move(435, 4710, 420, 525);
    labelBorderWidth.setBorderStyle(forms::ControlBorder::FixedSingle);
    labelBorderWidth.setAlignment(forms::Alignment::Center);
    forms::Font big;
    big.size = 18;
    labelBorderWidth.setFont(big);
    // Has to match the bar's starting value by hand, because scrollBarBorder_Change is not
    // connected yet. This caption, not the bar, is what OK and the settings file take as the
    // width.
    labelBorderWidth.setCaption("0");
    labelBorder.move(945, 4680, 1755, 585);
    labelBorder.setWordWrap(true);
    labelBorder.setCaption("Border width around the Questions and Answers.");
    checkboxNoQNums.move(2820, 4710, 2115, 255);
    checkboxNoQNums.setCaption("Suppress Question #s");
    checkboxNoQNums.setValue(1);
    checkBoxPrintAddress.move(2820, 5010, 2115, 255);
    checkBoxPrintAddress.setCaption("Include Address Info");
    checkboxPreExpire.move(5040, 4710, 2250, 255);
    checkboxPreExpire.setCaption("Set form to PreExpired");
    checkboxNoCache.move(5040, 5010, 2250, 255);
    checkboxNoCache.setCaption("Set form to No Cache");
}

// The export file name with OK and Cancel.
void formExportHTML::layoutFileName() {
    frameHTMLdone.move(60, 5445, 7410, 960);
    frameHTMLdone.setCaption("Export File Name");
    textboxFilename.move(120, 300, 4620, 315);
    buttonExportOk.move(4875, 270, 1155, 375);
    buttonExportOk.setCaption("&OK");
    // Enter presses it.
    buttonExportOk.setDefault(true);
    buttonExportCancel.move(6135, 270, 1155, 375);
    buttonExportCancel.setCaption("&Cancel");
    buttonExportCancel.setCancel(true);   // Escape presses it
}

// The dialog's events.
void formExportHTML::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    comboBoxHTMLcolors.onClick = [this] { comboBoxHTMLcolors_Click(); };
    // The flag tells which colour of the label is edited: true for the back colour of the three
    // surfaces (page, question, answer), false for the text colour of the five captions.
    labelBackgroundColor.onClick = [this] { previewLabel_Click(labelBackgroundColor, true); };
    labelPageTextColor.onClick = [this] { previewLabel_Click(labelPageTextColor, false); };
    labelColorBKQuestion.onClick = [this] { previewLabel_Click(labelColorBKQuestion, true); };
    labelColorFGQuestion.onClick = [this] { previewLabel_Click(labelColorFGQuestion, false); };
    labelColorBKAnswer.onClick = [this] { previewLabel_Click(labelColorBKAnswer, true); };
    labelColorFGAnswer.onClick = [this] { previewLabel_Click(labelColorFGAnswer, false); };
    labelColorNewLink.onClick = [this] { previewLabel_Click(labelColorNewLink, false); };
    labelColorOldLink.onClick = [this] { previewLabel_Click(labelColorOldLink, false); };
    scrollBarBorder.onChange = [this] { scrollBarBorder_Change(); };
    textBoxTopImage.onChange = [this] { textBoxTopImage_Change(); };
    textBoxBackImage.onChange = [this] { textBoxBackImage_Change(); };
    buttonExportOk.onClick = [this] { buttonExportOk_Click(); };
    buttonExportCancel.onClick = [this] { buttonExportCancel_Click(); };
}

// Sets up the defaults first and reads the stored settings near the end. The order matters: the
// lists need their items before a stored index can be selected, and loadHTMLDefinitions starts
// from what the controls show.
void formExportHTML::Form_Load() {
    // Cleared at once, so a dialog closed by any way other than OK leaves the export unaccepted.
    state_.exportAccepted = 0;
    const std::string& workPath = state_.designer.workPath;
    textboxFilename.setText(workPath);
    // Puts the cursor behind the last character, so that typing goes on from the working path.
    // Stored settings, when they load, replace this text with their own file name.
    textboxFilename.setSelStart(static_cast<int>(workPath.size()));
    // Shows the first scheme directly, so the preview is right whether or not selecting item 0
    // below raises a click.
    setPreviewColours(colorSchemes()[0].colours);
    comboBoxHTMLcolors.clear();
    for (const auto& scheme : colorSchemes()) comboBoxHTMLcolors.addItem(scheme.name);
    comboBoxHTMLcolors.setListIndex(0);
    htmlFormatSingle.clear();
    // The position of an item is the value that goes into Publishing and the settings: 0 for radio
    // buttons, 1 for the drop-down list, 2 for the question's own setting. Reordering the items
    // would change the meaning of settings already saved. The dual-scale list has no third item,
    // so only 0 and 1 are valid there.
    for (const char* item : {"Use Radio Buttons", "Use DropDown List", "Use Question Setting"}) htmlFormatSingle.addItem(item);
    htmlFormatMultiple.clear();
    for (const char* item : {"Use Check Boxes", "Use Listbox Object", "Use Question Setting"}) htmlFormatMultiple.addItem(item);
    htmlFormatDual.clear();
    for (const char* item : {"Use Radio Buttons", "Use DropDown List"}) htmlFormatDual.addItem(item);
    htmlFormatSingle.setListIndex(2);
    htmlFormatMultiple.setListIndex(2);
    htmlFormatDual.setListIndex(0);
    // The survey's own title is only the starting value; a title from the settings file takes its
    // place.
    textBoxSurveyTitle.setText(basic::trim(state_.designer.surveyHeader.surveyTitle));
    loadHTMLDefinitions();
    // Done after the load, because the action text and its length may have changed there.
    textBoxFormAction.setSelStart(static_cast<int>(textBoxFormAction.text().size()));
    core::placeOverMainWindow(*this, state_.designer.owner);
}

// A pointer shape still set when the dialog paints, such as an hourglass, goes back to the
// default.
void formExportHTML::Form_Paint() { host().setPointer(forms::Pointer::Default); }

// Returns the order of the scheme table: page background, page text, link, visited link, question
// background and text, answer background and text. Surfaces give their back colour, captions their
// text colour. setPreviewColours must keep the same order, and buttonExportOk_Click relies on it:
// 0 to 3 go into the body attributes, 4 to 7 into the question and answer colours.
std::array<forms::Color, 8> formExportHTML::previewColours() const {
    return {labelBackgroundColor.backColor(), labelPageTextColor.foreColor(), labelColorNewLink.foreColor(),
            labelColorOldLink.foreColor(),    labelColorBKQuestion.backColor(), labelColorFGQuestion.foreColor(),
            labelColorBKAnswer.backColor(),   labelColorFGAnswer.foreColor()};
}

// The counterpart of previewColours: index by index it writes to the same label and the same side
// of it, so colours read there and set here come back unchanged.
void formExportHTML::setPreviewColours(const std::array<forms::Color, 8>& c) {
    labelBackgroundColor.setBackColor(c[0]);
    labelPageTextColor.setForeColor(c[1]);
    labelColorNewLink.setForeColor(c[2]);
    labelColorOldLink.setForeColor(c[3]);
    labelColorBKQuestion.setBackColor(c[4]);
    labelColorFGQuestion.setForeColor(c[5]);
    labelColorBKAnswer.setBackColor(c[6]);
    labelColorFGAnswer.setForeColor(c[7]);
}

// Replaces all eight preview colours, including those picked one by one. An index of -1 means that
// nothing is selected; it is turned away before the cast, which would make a huge array index of
// it.
void formExportHTML::comboBoxHTMLcolors_Click() {
    const int index = comboBoxHTMLcolors.listIndex();
    if (index < 0 || index >= static_cast<int>(colorSchemes().size())) return;
    setPreviewColours(colorSchemes()[static_cast<std::size_t>(index)].colours);
}

// Opens the colour dialog on the label's present colour. When the dialog returns no choice,
// value_or gives back that same colour and the label stays as it was.
void formExportHTML::previewLabel_Click(forms::Label& label, bool background) {
    const forms::Color current = background ? label.backColor() : label.foreColor();
    const forms::Color chosen = host().colorDialog(current).value_or(current);
    if (background)
        label.setBackColor(chosen);
    else
        label.setForeColor(chosen);
}

// Processing the waiting events before and after lets the number repaint while the bar is being
// moved. The value is read after the first round, so a move handled there is already counted.
void formExportHTML::scrollBarBorder_Change() {
    host().doEvents();
    labelBorderWidth.setCaption(std::to_string(scrollBarBorder.value()));
    host().doEvents();
}

// Any change of the path ticks the "Include" box, even one that empties the text, and so does a
// path set by the program. Code that restores both must set the text first and the check box
// second.
void formExportHTML::textBoxTopImage_Change() { checkBoxTopImage.setValue(1); }

void formExportHTML::textBoxBackImage_Change() { checkBoxBackImage.setValue(1); }

// Copies the controls into Publishing, then saves the settings while the controls still exist,
// then closes the dialog.
void formExportHTML::buttonExportOk_Click() {
    // Without a usable file name the dialog stays open with the cursor in the name box, and
    // nothing in Publishing has been changed yet.
    if (!core::fileNameTyped(host(), textboxFilename.text(), caption())) {
        textboxFilename.setFocus();
        return;
    }
    Publishing& p = state_;
    p.suppressQuestionNumbers = static_cast<int16_t>(checkboxNoQNums.value());
    p.includeReturnAddress = static_cast<int16_t>(checkBoxPrintAddress.value());
    p.htmlPreExpire = static_cast<int16_t>(checkboxPreExpire.value());
    p.htmlNoCache = static_cast<int16_t>(checkboxNoCache.value());
    // The two choices are passed on only when a program object is attached; otherwise they stay in
    // Publishing alone.
    if (p.program) p.program->shareNumberingAndAddress(p.suppressQuestionNumbers, p.includeReturnAddress);
    p.designer.workPath = textboxFilename.text();
    p.htmlFormAction = textBoxFormAction.text();
    // The flag is -1 for yes and 0 for no, the Basic way of writing true and false.
    p.exportAccepted = -1;
    // An empty string tells the export that the title is not wanted; both pictures are handled
    // alike. The typed text is not lost, since controlsAsDefinitions stores it together with the
    // state of its check box.
    p.htmlPageTitle = checkBoxSurveyTitle.value() != 0 ? textBoxSurveyTitle.text() : std::string();
    p.htmlTopImage = checkBoxTopImage.value() != 0 ? textBoxTopImage.text() : std::string();
    p.htmlBorderWidth = labelBorderWidth.caption();
    p.htmlBackgroundImage = checkBoxBackImage.value() != 0 ? textBoxBackImage.text() : std::string();
    const auto c = previewColours();
    // Adds the quotes and the number sign that the body attributes need, so black text becomes
    // text="#000000". The four question and answer colours further down are stored as webColor
    // returns them, without either.
    auto attribute = [](forms::Color colour) { return "\"#" + webColor(colour) + "\""; };
    p.htmlBodyAttributes = "bgcolor=" + attribute(c[0]) + " text=" + attribute(c[1]) + " link=" + attribute(c[2]) +
                           " vlink=" + attribute(c[3]);
    p.htmlQuestionBackColor = webColor(c[4]);
    p.htmlQuestionTextColor = webColor(c[5]);
    p.htmlAnswerBackColor = webColor(c[6]);
    p.htmlAnswerTextColor = webColor(c[7]);
    // The list positions are stored as they are, with the meaning given by the order in which
    // Form_Load adds the items.
    p.htmlSingleFormat = static_cast<int16_t>(htmlFormatSingle.listIndex());
    p.htmlMultipleFormat = static_cast<int16_t>(htmlFormatMultiple.listIndex());
    p.htmlDualFormat = static_cast<int16_t>(htmlFormatDual.listIndex());
    saveHTMLDefinitions();
    unload();
}

// Leaves the other fields of Publishing as they were and writes no settings file.
void formExportHTML::buttonExportCancel_Click() {
    state_.exportAccepted = 0;
    unload();
}

// Takes the raw state of the dialog: title and picture paths are included even when their boxes
// are not ticked, next to the tick itself, so the next opening can show both. Besides the save,
// loadHTMLDefinitions uses it as the base for the lines it reads.
HtmlDefinitions formExportHTML::controlsAsDefinitions() const {
    HtmlDefinitions d;
    d.formAction = textBoxFormAction.text();
    d.titleWanted = checkBoxSurveyTitle.value();
    d.title = textBoxSurveyTitle.text();
    d.topImageWanted = checkBoxTopImage.value();
    d.topImage = textBoxTopImage.text();
    d.backImageWanted = checkBoxBackImage.value();
    d.backImage = textBoxBackImage.text();
    d.colours = previewColours();
    d.suppressQuestionNumbers = checkboxNoQNums.value();
    d.includeAddress = checkBoxPrintAddress.value();
    d.preExpire = checkboxPreExpire.value();
    d.noCache = checkboxNoCache.value();
    d.singleFormat = htmlFormatSingle.listIndex();
    d.multipleFormat = htmlFormatMultiple.listIndex();
    d.dualFormat = htmlFormatDual.listIndex();
    d.fileName = textboxFilename.text();
    d.borderWidth = basic::trim(labelBorderWidth.caption());
    return d;
}

// Writes each field back to the control that controlsAsDefinitions takes it from; a new setting
// has to be added to both. The order counts for the two pictures only, as the title box has no
// change handler.
void formExportHTML::showDefinitions(const HtmlDefinitions& d) {
    textBoxFormAction.setText(d.formAction);
    textBoxSurveyTitle.setText(d.title);
    checkBoxSurveyTitle.setValue(d.titleWanted);
    // A path set here ticks its box; the stored state then decides.
    textBoxTopImage.setText(d.topImage);
    textBoxBackImage.setText(d.backImage);
    checkBoxTopImage.setValue(d.topImageWanted);
    checkBoxBackImage.setValue(d.backImageWanted);
    // Only the colours are restored. The scheme list keeps its selection, so the scheme it names
    // need not be the one in the preview.
    setPreviewColours(d.colours);
    checkboxNoQNums.setValue(d.suppressQuestionNumbers);
    checkBoxPrintAddress.setValue(d.includeAddress);
    checkboxPreExpire.setValue(d.preExpire);
    checkboxNoCache.setValue(d.noCache);
    htmlFormatSingle.setListIndex(d.singleFormat);
    htmlFormatMultiple.setListIndex(d.multipleFormat);
    htmlFormatDual.setListIndex(d.dualFormat);
    textboxFilename.setText(d.fileName);
    // The caption carries the stored width, and the bar gets the same number so that its next step
    // starts from there.
    labelBorderWidth.setCaption(d.borderWidth);
    scrollBarBorder.setValue(std::stoi(d.borderWidth));
}

namespace {

// A settings file as every build writes it: its first line is the header.
const core::EarlierFileKind HtmlSettingsKind{
    std::string(HtmlDefinitionsHeader).size(), [](const std::string& start, long long) {
        // Ignores letter case, as the header check in loadHTMLDefinitions does, so a file taken
        // over here also passes there. The second argument plays no part in the test.
        return basic::equalsNoCase(start, HtmlDefinitionsHeader);
    }};

}  // namespace

// Needs definitionsPath to be set; the load and the save both do so before they ask.
std::string formExportHTML::definitionsProblem() const {
    return core::fileBesideTheSurveyProblem(state_.designer.sdbPath, definitionsPath, "HTML settings file");
}

// Changes the controls only at the very end, once the whole file has been read and its lines
// interpreted. Every earlier exit leaves the defaults of Form_Load in place and gives the pointer
// its normal shape back.
void formExportHTML::loadHTMLDefinitions() {
    forms::Host& h = host();
    h.setPointer(forms::Pointer::Hourglass);
    definitionsPath = core::pathBesideTheSurvey(state_.designer.sdbPath, ".idf");
    // Under a survey's name lie no settings: the file is not read, and the dialog keeps its
    // defaults (saving them is refused, saveHTMLDefinitions).
    if (!definitionsProblem().empty()) {
        h.setPointer(forms::Pointer::Default);
        return;
    }
    // Settings an earlier build saved under the survey-path rule's name ("Sales.idf4.sdb") are
    // taken over under the new name; where the folder refuses that, they are read where they are.
    const std::string readPath = core::takeOverEarlierFile(state_.designer.sdbPath, ".idf", HtmlSettingsKind);
    // The three steps that can meet a locked file, the lookup, the opening and the first read, run
    // through this object. A false result from run means the step was given up, and the load ends
    // through giveUp.
    core::RetryScope retry(h, 50, core::Program::Quillmark);
    // Declared before the lambda and the try block, so that giveUp and the catch block can both
    // close it.
    files::TextFile file;
    auto giveUp = [&] {
        // Permission denied, or a share conflict: another program holds the file locked.
        const int error = retry.lastError().number();
        if (error == 70 || error == 75)
            h.msgBox(readPath, forms::MsgButtons::OK, forms::MsgIcon::None, "File Locked - Using Defaults");
        file.close();
        h.setPointer(forms::Pointer::Default);
    };
    try {
        std::string listed;
        if (!retry.run([&] { listed = files::dir(readPath); })) return giveUp();
        // A survey without a settings file is an ordinary case: the defaults stay and no message
        // appears.
        if (listed.empty()) {
            h.setPointer(forms::Pointer::Default);
            return;
        }
        if (!retry.run([&] { file.open(files::resolveCase(readPath), files::TextFile::Mode::Input); }))
            return giveUp();
        std::string header;
        if (!retry.run([&] { header = file.lineInput(); })) return giveUp();
        // Up to 24 lines after the header are read, and 23 are enough: a file with 22 is refused,
        // one with 23 is taken, and anything behind the 24th is ignored.
        std::vector<std::string> lines;
        try {
            while (!file.eof() && lines.size() < 24) lines.push_back(file.lineInput());
        } catch (const basic::BasicError&) {
            // What could be read stands; the line count decides below.
        }
        file.close();
        // A foreign file, or one cut short before the output file's line (an interrupted save),
        // is not taken: the dialog keeps its defaults rather than a mix of old and new settings.
        if (!basic::equalsNoCase(header, HtmlDefinitionsHeader) || lines.size() < 23) {
            h.setPointer(forms::Pointer::Default);
            h.msgBox(readPath, forms::MsgButtons::OK, forms::MsgIcon::None, "Not an Internet Definition File!");
            return;
        }
        // Starts from what the controls show now, so a field that the lines do not fill keeps its
        // present value when showDefinitions writes everything back.
        HtmlDefinitions d = controlsAsDefinitions();
        readDefinitionLines(lines, d);
        showDefinitions(d);
    } catch (const basic::BasicError&) {
        // An error the file-error dialog has no message for: the controls keep what they show.
        file.close();
    }
    h.setPointer(forms::Pointer::Default);
}

// Stores the controls as the survey's settings file. Each way out reports at most a message and
// returns normally, so buttonExportOk_Click goes on to close the dialog and the export stays
// accepted.
void formExportHTML::saveHTMLDefinitions() {
    forms::Host& h = host();
    h.setPointer(forms::Pointer::Hourglass);
    // Normally set when the dialog loaded; worked out here when the save runs without a load
    // before it.
    if (definitionsPath.empty()) definitionsPath = core::pathBesideTheSurvey(state_.designer.sdbPath, ".idf");
    // The settings file is written and replaced by this program: never under a survey's name.
    if (const std::string problem = definitionsProblem(); !problem.empty()) {
        h.setPointer(forms::Pointer::Default);
        h.msgBox(problem + "\r\nThe HTML settings were not saved.", forms::MsgButtons::OK, forms::MsgIcon::Exclamation,
                 "Save HTML Definition Parameters");
        return;
    }
    try {
        // Only an existing file leads to the question; a first save is written without asking.
        // "No" is the preselected answer and keeps the old file.
        if (!files::dir(definitionsPath).empty()) {
            // The normal pointer comes back before the question, so the return after "No" has
            // nothing left to restore; the hourglass is set again only after "Yes".
            h.setPointer(forms::Pointer::Default);
            const auto answer = h.msgBox("Save the current HTML Form Settings?", forms::MsgButtons::YesNo,
                                         forms::MsgIcon::None, "Save HTML Definition Parameters",
                                         forms::MsgDefault::Second);
            if (answer != forms::MsgResult::Yes) return;
            h.setPointer(forms::Pointer::Hourglass);
        }
    } catch (const basic::BasicError&) {
        h.setPointer(forms::Pointer::Default);
        return;
    }
    // The new settings are written beside the old file and take its place only when complete, so
    // a failed save never leaves the survey without its earlier settings. The temporary name is
    // short, so that a survey of the longest name a folder takes still saves its settings.
    const std::string target = files::resolveCase(definitionsPath);
    const std::string temporary = files::temporaryPathBeside(target, "new", files::TemporaryName::Findable);
    try {
        files::TextFile file;
        file.open(temporary, files::TextFile::Mode::Output);
        file.print(definitionsText(controlsAsDefinitions()));
        // Closed before the exchange, so the text is completely written and the file no longer
        // held open when it takes the old one's place.
        file.close();
        files::replaceFile(temporary, target);
    } catch (const basic::BasicError& e) {
        // Removes what a failed save left behind. The file is looked for first, because the
        // opening itself may have failed and created none.
        basic::tidyUp([&] { if (files::exists(temporary)) files::kill(temporary); });
        h.setPointer(forms::Pointer::Default);
        // Uses the message for a known error number when there is one, otherwise the general text
        // for unexpected errors; both are followed by the note that nothing was saved.
        const auto known = core::fileErrorMessage(e.number(), core::Program::Quillmark);
        h.msgBox((known ? *known : core::unexpectedFileErrorMessage(e)) + "\r\nThe HTML settings were not saved.",
                 forms::MsgButtons::OK, forms::MsgIcon::Exclamation, "Save HTML Definition Parameters");
    }
    h.setPointer(forms::Pointer::Default);
}

}  // namespace quillmark
