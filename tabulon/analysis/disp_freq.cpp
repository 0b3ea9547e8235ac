#include "tabulon/analysis/disp_freq.h"

#include <algorithm>

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "tabulon/analysis/report_preview.h"

namespace tabulon {

namespace {

constexpr double DesignWidth = 11880;
constexpr double DesignHeight = 7770;
constexpr double BoxTop = 900;
constexpr double SmallestWidth = 4500;    // outer sizes the window is kept at least at
constexpr double SmallestHeight = 3675;
constexpr double ButtonEdgeGap = 60;      // between a button and the window's right edge

}  // namespace

double previewButtonLeft(double boxWidth, double buttonWidth) {
    const double left = basic::roundHalfEven(boxWidth / 2 - (buttonWidth + 240) / 2) + 3030;
    // In a window narrower than about 7000 twips that rule would put the buttons past its right
    // edge, out of reach: there they stop at the edge.
    return std::max(0.0, std::min(left, boxWidth - buttonWidth - ButtonEdgeGap));
}

DispFreq::DispFreq(forms::Host& host, AnalysisWindows& windows, bool importReport)
    : forms::Form(host, "DispFreq"),
      textBoxReportAnalysis(*this, "textBoxReportAnalysis"),
      buttonDismiss(*this, "buttonDismiss"),
      buttonMoreData(*this, "buttonMoreData"),
      menuEdit(*this, "menuEdit"),
      menuCopyText(menuEdit, "menuCopyText"),
      menuCopyAll(menuEdit, "menuCopyAll"),
      w_(windows),
      importReport_(importReport) {
    setBorderStyle(forms::BorderStyle::Sizable);
    core::useHelpPage(*this, core::Program::Tabulon);
    menuEdit.setCaption("&Copy");
    menuCopyText.setCaption("&Copy Selected Text");
    menuCopyText.setEnabled(false);
    menuCopyAll.setCaption("&Select All and Copy");
    setClientSize(DesignWidth, DesignHeight);

    textBoxReportAnalysis.setMultiLine(true);
    textBoxReportAnalysis.setScrollBars(forms::ScrollBars::Both);
    forms::Font courier;
    courier.name = "Courier";
    courier.size = 9.75;
    textBoxReportAnalysis.setFont(courier);
    textBoxReportAnalysis.move(0, BoxTop, DesignWidth, DesignHeight - BoxTop);

    forms::Font bold;
    bold.bold = true;
    buttonDismiss.setFont(bold);
    buttonDismiss.setCaption("C&lose");
    buttonDismiss.setCancel(true);   // Escape presses it
    buttonDismiss.move(0, 45, 1215, 375);
    buttonMoreData.setFont(bold);
    buttonMoreData.setCaption("&More...");
    buttonMoreData.move(0, 450, 1215, 375);
    buttonMoreData.setVisible(false);

    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onUnload = [this](bool& cancel) { Form_Unload(cancel); };
    buttonDismiss.onClick = [this] { buttonDismiss_Click(); };
    buttonMoreData.onClick = [this] { buttonMoreData_Click(); };
    menuEdit.onClick = [this] { menuEdit_Click(); };
    menuCopyText.onClick = [this] { menuCopyText_Click(); };
    menuCopyAll.onClick = [this] { menuCopyAll_Click(); };
}

void DispFreq::placeButtons() {
    const double left = previewButtonLeft(textBoxReportAnalysis.width(), buttonDismiss.width());
    buttonDismiss.move(left, 45);
    buttonMoreData.move(left, 450);
}

void DispFreq::Form_Load() {
    if (!importReport_) host().doEvents();
    placeButtons();
    if (forms::Form* main = w_.owner.mainWindow ? w_.owner.mainWindow() : nullptr)
        move(main->left() + (main->width() - width()) / 2, main->top());
    else
        centerOnScreen();
    moveOntoScreen();
}

void DispFreq::showReport() {
    show();
    // The set-up window goes only once this window stands in for it: the program always shows
    // a window.
    if (forms::Form* setup = w_.setupWindow()) setup->hide();
    host().doEvents();
}

void DispFreq::Form_Resize() {
    if (windowState() == forms::WindowState::Minimized) return;
    if (height() < SmallestHeight) setHeight(SmallestHeight);
    if (scaleHeight() - BoxTop > 1) textBoxReportAnalysis.setHeight(scaleHeight() - BoxTop);
    if (width() < SmallestWidth) setWidth(SmallestWidth);
    textBoxReportAnalysis.setWidth(scaleWidth());
    placeButtons();
}

void DispFreq::buttonDismiss_Click() { unload(); }

void DispFreq::Form_Unload(bool& /*cancel*/) {
    if (importReport_ || w_.state.analysisKind == 0) return;
    AnalysisWindows& w = w_;
    w.host.doEvents();
    if (forms::Form* setup = w.setupWindow()) setup->hide();
    w.host.doEvents();
    showOutputChooser(w);
}

void DispFreq::buttonMoreData_Click() {
    textBoxReportAnalysis.setText("");
    host().doEvents();
    if (w_.state.outputs.previewAnalysisReport) w_.state.outputs.previewAnalysisReport();
}

void DispFreq::menuEdit_Click() { menuCopyText.setEnabled(textBoxReportAnalysis.selLength() > 0); }

void DispFreq::menuCopyText_Click() {
    try {
        host().clipboardClear();
        host().clipboardSetText(textBoxReportAnalysis.selText());
    } catch (...) {
        // The clipboard may be taken by another program: nothing is copied and nothing said.
    }
}

void DispFreq::menuCopyAll_Click() {
    try {
        textBoxReportAnalysis.setSelStart(0);
        textBoxReportAnalysis.setSelLength(static_cast<int>(textBoxReportAnalysis.text().size()));
        host().clipboardClear();
        host().clipboardSetText(textBoxReportAnalysis.selText());
    } catch (...) {
        // The clipboard may be taken by another program: nothing is copied and nothing said.
    }
}

}  // namespace tabulon
