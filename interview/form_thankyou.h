#pragma once
// The borderless window that thanks the respondent and names the organisation running the survey
// (the address lines of the survey's header).
#include "interview/interview.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vantrel {

class formThankyou : public forms::Form {
public:
    explicit formThankyou(Interview& state);

    Interview& state;
    forms::Frame frameThankYou{*this, "frameThankYou"};
    forms::Label labelThankYou{frameThankYou, "labelThankYou"};
    forms::Label labelCompany{frameThankYou, "labelCompany"};
    forms::Label labelAddress1{frameThankYou, "labelAddress1"};
    forms::Label labelAddress2{frameThankYou, "labelAddress2"};
    forms::Label labelAddress3{frameThankYou, "labelAddress3"};
    forms::CommandButton buttonOK{frameThankYou, "buttonOK"};

    void Form_Load();
    void buttonOK_Click();
    // Fills the labels from the open survey's address lines.
    void fillFromHeader();
};

}  // namespace vantrel
