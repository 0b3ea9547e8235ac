/*
 * Lets the user choose a chart's destination and print style. Clicking an option writes it
 * straight to the program-wide settings, while OK and Cancel only record the answer and hide the
 * dialog. Cancel therefore does not take back an option already clicked. Loading works the other
 * way round and selects the buttons that match the stored settings.
 */
#include "tabulon/analysis/print_graph.h"

#include "core/file_error.h"

namespace tabulon {

namespace {
constexpr double DesignWidth = 3225;
constexpr double DesignHeight = 3090;
}  // namespace

PrintGraph::PrintGraph(forms::Host& host, AnalysisWindows& windows)
    : forms::Form(host, "PrintGraph"),
      frameGraphOptions(*this, "frameGraphOptions"),
      radioButtonGraphOption(frameGraphOptions, "radioButtonGraphOption", 0, 3),
      framePrintOptions(*this, "framePrintOptions"),
      radioButtonDestination(framePrintOptions, "radioButtonDestination", {4, 5}),
      buttonPrintGraphOk(*this, "buttonPrintGraphOk"),
      buttonPrintGraphCancel(*this, "buttonPrintGraphCancel"),
      w_(windows) {
    setCaption("Graph Print Options");
    core::useHelpPage(*this, core::Program::Tabulon);
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(DesignWidth, DesignHeight);

    frameGraphOptions.setCaption("Graph Options");
    frameGraphOptions.move(120, 60, 2985, 1530);
    const char* styles[] = {"Black And White No Border", "Color No Border", "Black And White With Border",
                            "Color With Border"};
    for (int i = 0; i <= 3; ++i) {
        radioButtonGraphOption(i).setCaption(styles[i]);
        // The last button starts at 270 + 300 * 3 = 1170 and ends at 1425, inside the frame's
        // height of 1530.
        radioButtonGraphOption(i).move(150, 270 + 300 * i, 2700, 255);
    }
    framePrintOptions.setCaption("Print Options");
    framePrintOptions.move(120, 1680, 2985, 810);
    radioButtonDestination(5).setCaption("Send to Printer");
    radioButtonDestination(5).move(150, 240, 2700, 255);
    // Set before the click handlers are attached below, so this preselection does not overwrite
    // the stored destination.
    radioButtonDestination(5).setValue(true);
    radioButtonDestination(4).setCaption("Send to Clip Board");
    radioButtonDestination(4).move(150, 510, 2700, 255);
    buttonPrintGraphOk.setCaption("&OK");
    buttonPrintGraphOk.setDefault(true);
    buttonPrintGraphOk.move(120, 2595, 1410, 405);
    buttonPrintGraphCancel.setCaption("&Cancel");
    buttonPrintGraphCancel.setCancel(true);   // Escape presses it
    buttonPrintGraphCancel.move(1695, 2595, 1410, 405);

    onLoad = [this] { Form_Load(); };
    radioButtonDestination.onClick = [this](int i) { radioButtonDestination_Click(i); };
    radioButtonGraphOption.onClick = [this](int i) { radioButtonGraphOption_Click(i); };
    buttonPrintGraphOk.onClick = [this] { buttonPrintGraphOk_Click(); };
    buttonPrintGraphCancel.onClick = [this] { buttonPrintGraphCancel_Click(); };
}

void PrintGraph::Form_Load() {
    if (w_.graphOwner) {
        centerOver(*w_.graphOwner);
    } else {
        core::placeOverMainWindow(*this, w_.owner);
    }
    // Comes after the placement, since centring over a window near the edge can put part of the
    // dialog off the screen.
    moveOntoScreen();
    const int16_t destination = w_.program.graphDestination;
    // A stored value that has no button, such as 0, leaves the selection as it is; without the
    // test a button that does not exist would be addressed.
    if (radioButtonDestination.contains(destination)) radioButtonDestination(destination).setValue(true);
    // The style shown at first is the one in force.
    const int16_t style = w_.program.graphPrintStyle;
    if (radioButtonGraphOption.contains(style)) radioButtonGraphOption(style).setValue(true);
}

void PrintGraph::radioButtonDestination_Click(int index) { w_.program.graphDestination = static_cast<int16_t>(index); }

void PrintGraph::radioButtonGraphOption_Click(int index) { w_.program.graphPrintStyle = static_cast<int16_t>(index); }

void PrintGraph::buttonPrintGraphOk_Click() {
    // Stored before hide(), so that the answer is in place when the modal showing ends. Accepted
    // is -1 and cancelled is 0.
    w_.state.printDialogAccepted = -1;
    hide();
}

void PrintGraph::buttonPrintGraphCancel_Click() {
    w_.state.printDialogAccepted = 0;
    hide();
}

}  // namespace tabulon
