/*
 * Declares the question export window, whose controls are members built together with the form and
 * whose results go to the Publishing object.
 */
#pragma once
// The dialog of the questionnaire text export: "Export Survey Questions" (layout, skip notes,
// file name).
#include "platform/forms/forms.h"

namespace quillmark {

struct Publishing;

class formExportQues : public forms::Form {
public:
    formExportQues(forms::Host& host, Publishing& state);

    // Must stay declared before the controls inside it, because members are built in this order
    // and those take the frame as parent.
    forms::Frame frameExportOptions{*this, "frameExportOptions"};
    forms::ControlArray<forms::OptionButton> radioButtonLineOption{frameExportOptions, "radioButtonLineOption", 0, 1};
    forms::CheckBox checkBoxIncludeSkip{frameExportOptions, "checkBoxIncludeSkip"};
    forms::Label labelFilename{frameExportOptions, "labelFilename"};
    forms::TextBox textboxFilename{frameExportOptions, "textboxFilename"};
    forms::CommandButton buttonExportOk{*this, "buttonExportOk"};
    forms::CommandButton buttonExportCancel{*this, "buttonExportCancel"};

    void Form_Load();
    void Form_Paint();
    void radioButtonLineOption_Click(int index);
    void checkBoxIncludeSkip_Click();
    void buttonExportOk_Click();
    void buttonExportCancel_Click();

private:
    // Held by reference, so the Publishing object has to outlive the window.
    Publishing& state_;
};

}  // namespace quillmark
