#pragma once
// The export options dialog "Export Survey Data": which respondents and questions go out, how the
// columns are titled, which kinds of answers, answers as texts, multiple lines, and the file name.
// It only checks and stores the choices in the program's export settings (Session::data); the
// export itself runs after the dialog has closed, when exportAccepted is -1.
//
//   s.data.workPath = ...;  s.ExportData->textBoxPrntstop.setText("12");  ...
//   s.ExportData->showModal();          // OK / Cancel unload it
//   if (s.data.exportAccepted == -1) exportResponses(s.data);
#include "platform/forms/forms.h"

namespace tabulon {

struct Session;

class ExportData : public forms::Form {
public:
    ExportData(forms::Host& host, Session& session);

    forms::Frame frameColumnOptions;
    forms::ControlArray<forms::OptionButton> radioButtonColumns{frameColumnOptions, "radioButtonColumns", 0, 2};
    forms::Frame frameExportOptions;
    forms::CheckBox checkBoxFixedChoice;
    forms::CheckBox checkBoxAsText;
    forms::CheckBox checkBoxOpenEnded;
    forms::CheckBox checkBoxMultipleLines;
    forms::Frame frameRangeRespondents;
    forms::Label labelFromRespondent;
    forms::TextBox textBoxPrntstart;
    forms::Label labelToRespondent;
    forms::TextBox textBoxPrntstop;
    forms::Frame frameRangeQuestions;
    forms::Label labelFromQuestion;
    forms::TextBox textBoxQuestionStart;
    forms::Label labelToQuestion;
    forms::TextBox textBoxQuestionStop;
    forms::Frame frameExport;
    forms::TextBox textboxFilename;
    forms::CommandButton buttonExportOk;
    forms::CommandButton buttonExportCancel;

    // ---- events ----
    void Form_Load();
    void Form_Paint();
    void radioButtonColumns_Click(int index);
    void checkBoxFixedChoice_Click();
    void checkBoxAsText_Click();
    void checkBoxOpenEnded_Click();
    void checkBoxMultipleLines_Click();
    void buttonExportOk_Click();
    void buttonExportCancel_Click();

private:
    Session& session_;

    // The steps of building the window.
    void layoutOptionFrames();
    void layoutRangeFrames();
    void layoutFileAndButtons();
    void connectEvents();
};

// The whole number a range box stands for when its number lies in 1..maximum; otherwise the box
// is set to `resetText` and that is read instead. Halves round to the even number.
int32_t rangeBoxValue(forms::TextBox& box, int32_t maximum, const std::string& resetText);

}  // namespace tabulon
