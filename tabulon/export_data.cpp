/*
 * Builds the export options window and turns the user's choices into settings for the export that
 * follows. The constructor lays out the controls with their defaults; Form_Load writes the
 * matching defaults into Session::data, so a default changed in one place has to be changed in the
 * other. The title style, the text option and the line option are stored at each click, whereas
 * the ranges, the file name and the content mode are read when OK is pressed. The result is
 * exportAccepted, which stays 0 unless OK finds something to export and accepts the file name.
 */
#include "tabulon/export_data.h"

#include <cmath>
#include <string>

#include "core/dialogs/typed_file_name.h"
#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "tabulon/session.h"

namespace tabulon {

// Controls inside a frame take that frame as their parent, so the frames have to be declared
// before them in the class: C++ initializes members in declaration order, not in the order of this
// list. The events are connected last, so the default values set during layout do not run the
// click handlers.
ExportData::ExportData(forms::Host& host, Session& session)
    : forms::Form(host, "ExportData"),
      frameColumnOptions(*this, "frameColumnOptions"),
      frameExportOptions(*this, "frameExportOptions"),
      checkBoxFixedChoice(frameExportOptions, "checkBoxFixedChoice"),
      checkBoxAsText(frameExportOptions, "checkBoxAsText"),
      checkBoxOpenEnded(frameExportOptions, "checkBoxOpenEnded"),
      checkBoxMultipleLines(frameExportOptions, "checkBoxMultipleLines"),
      frameRangeRespondents(*this, "frameRangeRespondents"),
      labelFromRespondent(frameRangeRespondents, "labelFromRespondent"),
      textBoxPrntstart(frameRangeRespondents, "textBoxPrntstart"),
      labelToRespondent(frameRangeRespondents, "labelToRespondent"),
      textBoxPrntstop(frameRangeRespondents, "textBoxPrntstop"),
      frameRangeQuestions(*this, "frameRangeQuestions"),
      labelFromQuestion(frameRangeQuestions, "labelFromQuestion"),
      textBoxQuestionStart(frameRangeQuestions, "textBoxQuestionStart"),
      labelToQuestion(frameRangeQuestions, "labelToQuestion"),
      textBoxQuestionStop(frameRangeQuestions, "textBoxQuestionStop"),
      frameExport(*this, "frameExport"),
      textboxFilename(frameExport, "textboxFilename"),
      buttonExportOk(*this, "buttonExportOk"),
      buttonExportCancel(*this, "buttonExportCancel"),
      session_(session) {
    setCaption("Export Survey Data");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7650, 3555);
    layoutOptionFrames();
    layoutRangeFrames();
    layoutFileAndButtons();
    connectEvents();
}

// The column title choice and the export options.
void ExportData::layoutOptionFrames() {
    frameColumnOptions.setCaption("Column Title Options");
    frameColumnOptions.move(120, 60, 3600, 1215);
    // The position in this array is the value stored as exportTitleStyle: 0 for the full question
    // text, 1 for numbers with keywords, 2 for numbers only. Reordering the captions would change
    // what each button means to the export. The rows start at 240, 540 and 840 inside the frame.
    const char* columnCaptions[] = {"Full Question Text as Column Title", "Q+A Numbers with Keyword Text",
                                    "Question and Answer Numbers only"};
    for (int i = 0; i <= 2; ++i) {
        radioButtonColumns(i).setCaption(columnCaptions[i]);
        radioButtonColumns(i).move(120, 240 + 300 * i, 3360, 255);
    }
    // Has to agree with exportTitleStyle = 1 in Form_Load, because no click handler is connected
    // yet to store it.
    radioButtonColumns(1).setValue(true);

    frameExportOptions.setCaption("Export Options");
    frameExportOptions.move(3840, 60, 3660, 1215);
    checkBoxFixedChoice.setCaption("Include Fixed Choice Response Types");
    checkBoxFixedChoice.move(120, 240, 3420, 225);
    checkBoxFixedChoice.setValue(1);
    // The indent of 360 against 120 shows that this option belongs to the box above it, which also
    // enables and disables it. Multiple lines and the open ended box are paired in the same way.
    checkBoxAsText.setCaption("Answer as text (not numeric order)");
    checkBoxAsText.move(360, 465, 3180, 225);
    checkBoxAsText.setValue(0);
    checkBoxOpenEnded.setCaption("Include Open Ended and Verbatim Types");
    checkBoxOpenEnded.move(120, 690, 3420, 225);
    checkBoxOpenEnded.setValue(1);
    checkBoxMultipleLines.setCaption("Use multiple lines for responses");
    checkBoxMultipleLines.move(360, 915, 3180, 225);
    checkBoxMultipleLines.setValue(0);
}

// The respondent and question ranges.
void ExportData::layoutRangeFrames() {
    frameRangeRespondents.setCaption("Export Respondent Range");
    frameRangeRespondents.move(120, 1335, 3600, 615);
    labelFromRespondent.setCaption("From");
    labelFromRespondent.move(120, 270, 480, 255);
    textBoxPrntstart.move(660, 240, 1080, 285);
    textBoxPrntstart.setText("1");
    labelToRespondent.setCaption("To");
    labelToRespondent.move(1860, 270, 360, 255);
    // No text is set here, unlike the From box. The caller fills in the last number, and a box
    // left empty is reset to it by OK.
    textBoxPrntstop.move(2280, 240, 1080, 285);

    frameRangeQuestions.setCaption("Export Question Range");
    frameRangeQuestions.move(3840, 1335, 3660, 615);
    labelFromQuestion.setCaption("From");
    labelFromQuestion.move(120, 270, 480, 255);
    textBoxQuestionStart.move(660, 240, 1080, 285);
    textBoxQuestionStart.setText("1");
    labelToQuestion.setCaption("To");
    labelToQuestion.move(1860, 270, 360, 255);
    textBoxQuestionStop.move(2280, 240, 1080, 285);
    for (forms::TextBox* box : {&textBoxPrntstart, &textBoxPrntstop, &textBoxQuestionStart, &textBoxQuestionStop})
        box->setAlignment(forms::Alignment::Center);
}

// The export file name, OK and Cancel.
void ExportData::layoutFileAndButtons() {
    frameExport.setCaption("Export File Name");
    frameExport.move(120, 2010, 7380, 615);
    textboxFilename.move(120, 240, 7140, 285);

    buttonExportOk.setCaption("&OK");
    buttonExportOk.move(2160, 2700, 1335, 375);
    buttonExportOk.setDefault(true);
    buttonExportCancel.setCaption("&Cancel");
    buttonExportCancel.setCancel(true);   // Escape presses it
    buttonExportCancel.move(4140, 2700, 1335, 375);
}

// The window's and its controls' events.
void ExportData::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    radioButtonColumns.onClick = [this](int index) { radioButtonColumns_Click(index); };
    checkBoxFixedChoice.onClick = [this] { checkBoxFixedChoice_Click(); };
    checkBoxAsText.onClick = [this] { checkBoxAsText_Click(); };
    checkBoxOpenEnded.onClick = [this] { checkBoxOpenEnded_Click(); };
    checkBoxMultipleLines.onClick = [this] { checkBoxMultipleLines_Click(); };
    buttonExportOk.onClick = [this] { buttonExportOk_Click(); };
    buttonExportCancel.onClick = [this] { buttonExportCancel_Click(); };
}

// Puts the settings back to the defaults the controls show, so that choices from an earlier export
// do not carry over. exportAccepted starts at 0, which means a window closed without OK counts as
// cancelled.
void ExportData::Form_Load() {
    RespondentDataState& d = session_.data;
    textboxFilename.setText(d.workPath);
    // Places the cursor behind the last character of the proposed path.
    textboxFilename.setSelStart(static_cast<int>(d.workPath.size()));
    d.exportAccepted = 0;
    d.exportAsText = 0;
    d.exportSingleLine = -1;
    d.exportContentMode = 2;
    d.exportTitleStyle = 1;
    core::placeOverMainWindow(*this, session_.owner);
}

// exportSurveyData switches to the hourglass before it shows the window; the first paint gives the
// user the normal pointer back.
void ExportData::Form_Paint() { host().setPointer(forms::Pointer::Default); }

void ExportData::radioButtonColumns_Click(int index) { session_.data.exportTitleStyle = static_cast<int16_t>(index); }

// Only the enabled state changes. exportAsText keeps its last value, even while its box is
// disabled.
void ExportData::checkBoxFixedChoice_Click() { checkBoxAsText.setEnabled(checkBoxFixedChoice.value() == 1); }

void ExportData::checkBoxAsText_Click() { session_.data.exportAsText = checkBoxAsText.value() == 1 ? -1 : 0; }

void ExportData::checkBoxOpenEnded_Click() { checkBoxMultipleLines.setEnabled(checkBoxOpenEnded.value() == 1); }

// Multiple lines and the fixed choice options exclude each other on screen, so ticking this
// disables both of them. The stored flag has the opposite sense of the box: ticked gives
// exportSingleLine 0, unticked gives -1.
void ExportData::checkBoxMultipleLines_Click() {
    const bool multiple = checkBoxMultipleLines.value() == 1;
    checkBoxFixedChoice.setEnabled(!multiple);
    checkBoxAsText.setEnabled(!multiple);
    session_.data.exportSingleLine = multiple ? 0 : -1;
}

// With a maximum of 10, "2.5" gives 2 and "3.5" gives 4, while "0.5" and "11" are out of range and
// reset the box. The range is tested before rounding, and since both limits are whole numbers,
// rounding cannot leave it.
int32_t rangeBoxValue(forms::TextBox& box, int32_t maximum, const std::string& resetText) {
    auto number = [](const std::string& text) {
        try {
            return basic::val(text);
        } catch (const basic::BasicError&) {
            return 0.0;   // beyond any range: reset like any other bad number
        }
    };
    double v = number(box.text());
    // Written as a negated test so that a value that is not a number fails it too.
    if (!(v >= 1 && v <= maximum)) {
        box.setText(resetText);
        // The reset text is read without a second range test, so the caller has to pass a number
        // it is willing to get back.
        v = number(resetText);
    }
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

// Stores the ranges and the file name first, then decides whether the export may run. A range box
// with a bad number is corrected silently and does not keep the window open; only a rejected file
// name does that.
void ExportData::buttonExportOk_Click() {
    RespondentDataState& d = session_.data;
    const int32_t lastRespondent = session_.lastRespondent();
    const int32_t questionCount = session_.surveyHeader.questionCount;
    d.exportFromRespondent = rangeBoxValue(textBoxPrntstart, lastRespondent, "1");
    d.exportToRespondent = rangeBoxValue(textBoxPrntstop, lastRespondent, std::to_string(lastRespondent));
    d.fromQuestion = rangeBoxValue(textBoxQuestionStart, questionCount, "1");
    d.toQuestion = rangeBoxValue(textBoxQuestionStop, questionCount, std::to_string(questionCount));
    d.workPath = textboxFilename.text();
    // Provisional: the two checks below can still take it back.
    d.exportAccepted = -1;
    const bool fixed = checkBoxFixedChoice.value() == 1;
    const bool open = checkBoxOpenEnded.value() == 1;
    // Content mode 2 exports both kinds of answers, 0 only the fixed choice ones and 1 only the
    // open ended and verbatim ones.
    if (fixed && open) d.exportContentMode = 2;
    else if (fixed) d.exportContentMode = 0;
    else if (open) d.exportContentMode = 1;
    else d.exportAccepted = 0;   // nothing to export: the dialog just closes
    // The name is tested only when there is something to export. If it is rejected, the window
    // stays open with the cursor in the name box, and the other choices remain as the user made
    // them.
    if (d.exportAccepted != 0 && !core::fileNameTyped(host(), d.workPath, caption())) {
        d.exportAccepted = 0;
        textboxFilename.setFocus();
        return;
    }
    unload();
}

// Ranges and names typed into the boxes are dropped, because only OK copies them into the
// settings.
void ExportData::buttonExportCancel_Click() {
    session_.data.exportAccepted = 0;
    unload();
}

}  // namespace tabulon
