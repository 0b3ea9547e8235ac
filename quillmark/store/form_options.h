#pragma once
// The survey options dialog "Survey Options": title, access code, the eight switches and the
// kiosk timer's minutes. Used by the Options command, New Survey and the clone command.
#include "platform/forms/forms.h"

namespace quillmark {

struct Designer;
struct SurveyOptionValues;

class formOptions : public forms::Form {
public:
    formOptions(forms::Host& host, Designer& state);

    forms::Frame frameTitle{*this, "frameTitle"};
    forms::TextBox textBoxSurveyTitle{frameTitle, "textBoxSurveyTitle"};
    forms::Frame frameSkip{*this, "frameSkip"};
    forms::CheckBox checkBoxSkip{frameSkip, "checkBoxSkip"};
    forms::Frame frameAuto{*this, "frameAuto"};
    forms::CheckBox checkBoxAuto{frameAuto, "checkBoxAuto"};
    forms::Frame frameTimer{*this, "frameTimer"};
    forms::CheckBox checkBoxTimer{frameTimer, "checkBoxTimer"};
    forms::VScrollBar scrollBarDuration{frameTimer, "scrollBarDuration"};
    forms::Label labelDurationValue{frameTimer, "labelDurationValue"};
    forms::Label labelMinutes{frameTimer, "labelMinutes"};
    forms::Frame frameComments{*this, "frameComments"};
    forms::CheckBox checkBoxComments{frameComments, "checkBoxComments"};
    forms::Label labelComments{frameComments, "labelComments"};
    forms::CheckBox checkBoxUseABC{*this, "checkBoxUseABC"};
    forms::CheckBox checkBoxAllowPrint{*this, "checkBoxAllowPrint"};
    forms::CheckBox checkBoxAllowBackup{*this, "checkBoxAllowBackup"};
    forms::CheckBox checkBoxQuestionStatus{*this, "checkBoxQuestionStatus"};
    forms::Label labelAccess{*this, "labelAccess"};
    forms::Label labelAccessNote{*this, "labelAccessNote"};
    forms::TextBox textBoxSurveyAccess{*this, "textBoxSurveyAccess"};
    forms::CommandButton buttonOK{*this, "buttonOK"};
    forms::CommandButton buttonCancel{*this, "buttonCancel"};

    // Fills the controls from values (the fill rule: boxes ticked for 1 only, minutes 1 to 60
    // or else 2) and reads them back (a box that is not clear counts as 1).
    void fill(const SurveyOptionValues& values);
    SurveyOptionValues values() const;

    void Form_Load();
    void Form_Paint();
    void buttonOK_Click();
    void buttonCancel_Click();
    void scrollBarDuration_Change();

private:
    void connectEvents();

    Designer& state_;
    bool painted_ = false;
};

}  // namespace quillmark
