#pragma once
// The analysis program's progress window. A long operation shows it without waiting, writes what
// it is doing into its labels, and polls `cancelRequested`, which the Cancel button sets.
//
//   auto& status = state.Status.get();                 // placed over the main window on creation
//   status.setCaption("Analysis Report Status");
//   status.labelProcessingStatus.setCaption("Processing Categories");
//   status.labelProcessingQuestion.setCaption("0%");
//   status.beginWork();                                // menus away, shown, busy until the end
//   for (...) {
//       state.host.doEvents();
//       if (state.progress.cancelRequested == -1) break;
//       state.Status->labelProcessingQuestion.setCaption(...);
//   }
//   state.Status.unload();                             // the work has ended: menus come back
//
// While the work runs (from beginWork to the caller's unload) the program takes no other input:
// no command can start inside the running one. Cancel (when shown) stays usable: it sets the flag
// and takes the window away at once; the close box acts as Cancel, and is refused when the Cancel
// button is hidden. The main window's menus come back when the caller unloads the window, that
// is when the work has really ended. Modal dialogs the work needs are shown before beginWork.
#include <cstdint>
#include <functional>

#include "core/dialogs/form_openfile.h"
#include "platform/forms/forms.h"

namespace core {

// The link between the progress window and the program: the flag long loops poll and the main
// window's menu service. Owned by the program's state object.
struct ProgressLink {
    int16_t cancelRequested = 0;                 // -1 when Cancel was pressed
    std::function<void(int16_t show)> setMainMenus;
};

class Status : public forms::Form {
public:
    Status(forms::Host& host, ProgressLink& link, DialogOwner& owner);
    ~Status() override;

    forms::Label labelProcessingStatus;
    forms::CommandButton buttonCancelPrint;
    forms::Frame frameStatus;
    forms::Label labelProcessingTopCat;
    forms::Label labelProcessingQuestion;
    forms::Label labelProcessingSubCat;

    // Starts the work the window reports: clears cancelRequested, takes the main window's menus
    // away, shows the window modeless and holds every other input until the window is unloaded.
    void beginWork();
    bool workRunning() const { return working_; }

    // ---- event handlers ----
    void Form_Load();
    void Form_Paint();
    void Form_Unload(bool& cancel);
    void buttonCancelPrint_Click();

private:
    void endWork();

    ProgressLink& link_;
    DialogOwner& owner_;
    bool working_ = false;
};

}  // namespace core
