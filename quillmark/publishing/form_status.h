#pragma once
// The progress window of long jobs: what the job makes, the item it is at, and Cancel. Callers
// set the captions, show it modeless, poll Publishing::cancelRequested between items and unload
// it; unloading enables the main window's menus again.
#include "platform/forms/forms.h"

namespace quillmark {

struct Publishing;

class formStatus : public forms::Form {
public:
    formStatus(forms::Host& host, Publishing& state);

    forms::Frame frameStatus{*this, "frameStatus"};
    forms::Label labelDoWhat{frameStatus, "labelDoWhat"};
    forms::Label labelProcessQuestion{frameStatus, "labelProcessQuestion"};
    forms::CommandButton buttonCancelPrint{frameStatus, "buttonCancelPrint"};

    void Form_Load();
    void Form_Paint();
    void Form_Unload();
    void buttonCancelPrint_Click();

private:
    Publishing& state_;
};

}  // namespace quillmark
