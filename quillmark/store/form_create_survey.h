#pragma once
// The file-name dialog of New Survey (and of the clone command): "Survey Creation".
#include "platform/forms/forms.h"

namespace quillmark {

struct Designer;

class formCreateSurvey : public forms::Form {
public:
    formCreateSurvey(forms::Host& host, Designer& state);

    forms::Frame frameFilename{*this, "frameFilename"};
    forms::Label labelFilename{frameFilename, "labelFilename"};
    forms::TextBox textBoxFilename{frameFilename, "textBoxFilename"};
    forms::Label labelQuestionCount{frameFilename, "labelQuestionCount"};
    forms::CommandButton buttonOK{*this, "buttonOK"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};

    void Form_Load();
    void Form_Paint();
    void buttonOK_Click();
    void buttonCancel_Click();

private:
    Designer& state_;
};

}  // namespace quillmark
