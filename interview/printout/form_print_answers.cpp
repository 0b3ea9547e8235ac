/*
 * Runs the print options dialog, which edits the caller's PrintSettings in place while the user
 * works: the margins on a small picture of the sheet, the font and size, and the range of
 * questions. Loading takes the margin limits from the printer, settles the margins against them,
 * then fills the bars, boxes and lists. After that the handlers write straight into the settings,
 * and the margin handlers also move a line on the picture by inverting pixels. OK and Cancel hide
 * the dialog and leave their answer in printDialogAccepted, which the caller reads once the modal
 * call has returned.
 */
#include "interview/printout/form_print_answers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/file_error.h"
#include "platform/basic/basic.h"
#include "platform/basic/harmless_errors.h"
#include "platform/print/printer.h"

namespace vantrel {

namespace {

// Rounds to a whole number, halves to the even neighbour, and clamps to the 16-bit range before
// the cast, so the cast cannot overflow: 2.5 gives 2 and 40000 gives 32767.
int16_t toBarValue(double v) {
    return static_cast<int16_t>(std::clamp(basic::roundHalfEven(v), -32768.0, 32767.0));
}

}  // namespace

// Sets only the question count and the program; the other options keep their defaults. The count
// fills the "to" box and is the highest number either range box accepts.
PrintSetupOptions PrintSetupOptions::interviewing(int32_t questionCount) {
    PrintSetupOptions o;
    o.questionCount = questionCount;
    o.program = core::Program::Vantrel;
    return o;
}

// Each control is given its frame as parent, so the frames must be declared ahead of their
// controls in the class: members are constructed in declaration order, whatever the order of this
// list.
formPrintAnswers::formPrintAnswers(forms::Host& host, PrintSettings& settings, PrintSetupOptions options)
    : forms::Form(host, "formPrintAnswers"),
      frameMargins(*this, "frameMargins"),
      pictureBoxPaper(frameMargins, "pictureBoxPaper"),
      scrollBarTop(frameMargins, "scrollBarTop"),
      scrollBarBottom(frameMargins, "scrollBarBottom"),
      scrollBarLeft(frameMargins, "scrollBarLeft"),
      scrollBarRight(frameMargins, "scrollBarRight"),
      labelMarginTop(frameMargins, "labelMarginTop"),
      labelMarginLeft(frameMargins, "labelMarginLeft"),
      labelMarginRight(frameMargins, "labelMarginRight"),
      labelMarginBottom(frameMargins, "labelMarginBottom"),
      buttonOK(frameMargins, "buttonOK"),
      buttonCancel(frameMargins, "buttonCancel"),
      frameOptions(*this, "frameOptions"),
      pictureBoxSample(frameOptions, "pictureBoxSample"),
      comboBoxFontName(frameOptions, "comboBoxFontName"),
      comboBoxFontSize(frameOptions, "comboBoxFontSize"),
      checkBoxAddress(frameOptions, "checkBoxAddress"),
      checkBoxSwapText(frameOptions, "checkBoxSwapText"),
      labelPrintRange(frameOptions, "labelPrintRange"),
      textBoxPrntstart(frameOptions, "textBoxPrntstart"),
      labelTo(frameOptions, "labelTo"),
      textBoxPrntstop(frameOptions, "textBoxPrntstop"),
      settings_(settings),
      options_(std::move(options)) {
    core::useHelpPage(*this, options_.program);   // F1 at the page of the program it runs in
    setCaption("Print Options");
    setBorderStyle(forms::BorderStyle::FixedDialog);
    setClientSize(7410, 3165);
    layoutMarginsFrame();
    layoutOptionsFrame();
    // Connected last, so that nothing the layout sets can reach a handler before the dialog is
    // complete.
    connectEvents();
}

// The paper with its four margin scroll bars and labels, OK and Cancel.
void formPrintAnswers::layoutMarginsFrame() {
    frameMargins.move(0, 0, 3120, 3165);
    pictureBoxPaper.setBackColor(forms::colors::WindowBackground);
    pictureBoxPaper.setBorderStyle(forms::ControlBorder::None);
    pictureBoxPaper.setAutoRedraw(true);
    pictureBoxPaper.setTabStop(false);   // a picture to look at: the dialog opens on a control the user works
    // Lines invert the pixels under them, so drawing the same line a second time removes it. The
    // margin lines are moved this way without clearing the paper.
    pictureBoxPaper.setDrawMode(forms::DrawMode::Invert);
    scrollBarTop.move(1410, 165, 300, 435);
    scrollBarBottom.move(1410, 2055, 300, 435);
    scrollBarLeft.move(150, 1035, 435, 300);
    scrollBarRight.move(2520, 1035, 435, 300);
    for (forms::ScrollBar* bar : {static_cast<forms::ScrollBar*>(&scrollBarTop),
                                  static_cast<forms::ScrollBar*>(&scrollBarBottom),
                                  static_cast<forms::ScrollBar*>(&scrollBarLeft),
                                  static_cast<forms::ScrollBar*>(&scrollBarRight)}) {
        // Bar values are twips of the preview, each a hundredth of an inch on the sheet, so both
        // steps move a margin by a tenth of an inch.
        bar->setSmallChange(10);
        bar->setLargeChange(10);
    }
    labelMarginTop.move(1815, 255, 615, 255);
    labelMarginLeft.move(75, 1395, 615, 255);
    labelMarginRight.move(2430, 1395, 615, 255);
    labelMarginBottom.move(1815, 2145, 615, 255);
    for (forms::Label* label : {&labelMarginTop, &labelMarginLeft, &labelMarginRight, &labelMarginBottom}) {
        label->setBackColor(forms::colors::WindowBackground);
        label->setBorderStyle(forms::ControlBorder::FixedSingle);
        label->setAlignment(forms::Alignment::Center);
    }
    buttonOK.setCaption("&OK");
    buttonOK.move(75, 2625, 1275, 465);
    buttonOK.setDefault(true);
    buttonCancel.setCaption("&Cancel");
    buttonCancel.setCancel(true);   // Escape presses it
    buttonCancel.move(1770, 2625, 1275, 465);
}

// The font sample and choices, the two options and the question range.
void formPrintAnswers::layoutOptionsFrame() {
    frameOptions.setCaption("Sample Text of Font Selected");
    frameOptions.move(3225, 0, 4185, 3165);
    pictureBoxSample.move(75, 225, 4035, 690);
    pictureBoxSample.setAutoRedraw(true);
    pictureBoxSample.setTabStop(false);
    comboBoxFontName.setStyle(forms::ComboStyle::DropDownList);
    // Because the list sorts itself, a position in it need not be the printer's own number for the
    // font. printFontIndex holds positions in this list.
    comboBoxFontName.setSorted(true);
    comboBoxFontName.move(75, 930, 3165, 315);
    comboBoxFontSize.setStyle(forms::ComboStyle::DropDownList);
    comboBoxFontSize.move(3285, 930, 825, 315);
    checkBoxAddress.setCaption(options_.addressCaption);
    checkBoxAddress.move(120, 1350, 4000, 255);
    checkBoxAddress.setValue(options_.addressChecked ? forms::CheckBox::Checked : forms::CheckBox::Unchecked);
    checkBoxSwapText.setCaption(options_.swapTextCaption);
    checkBoxSwapText.move(120, 1605, 4000, 255);
    labelPrintRange.setCaption("Print Out Question Numbers");
    labelPrintRange.move(90, 2820, 2500, 255);
    textBoxPrntstart.move(2640, 2760, 570, 285);
    labelTo.setCaption("to");
    labelTo.move(3225, 2790, 255, 255);
    textBoxPrntstop.move(3540, 2760, 570, 285);
}

// The window's and its controls' events.
void formPrintAnswers::connectEvents() {
    onLoad = [this] { Form_Load(); };
    onPaint = [this] { Form_Paint(); };
    scrollBarTop.onChange = [this] { scrollBarTop_Change(); };
    scrollBarBottom.onChange = [this] { scrollBarBottom_Change(); };
    scrollBarLeft.onChange = [this] { scrollBarLeft_Change(); };
    scrollBarRight.onChange = [this] { scrollBarRight_Change(); };
    comboBoxFontName.onClick = [this] { comboBoxFontName_Click(); };
    comboBoxFontSize.onClick = [this] { comboBoxFontSize_Click(); };
    textBoxPrntstart.onChange = [this] { textBoxPrntstart_Change(); };
    textBoxPrntstop.onChange = [this] { textBoxPrntstop_Change(); };
    buttonOK.onClick = [this] { buttonOK_Click(); };
    buttonCancel.onClick = [this] { buttonCancel_Click(); };
}

formPrintAnswers::~formPrintAnswers() = default;

// A printer given in the options takes precedence over the host's. It is looked up at each call
// and not kept by the dialog.
print::Printer& formPrintAnswers::printer() const {
    return options_.printer ? *options_.printer : host().printer();
}

// Runs one step against the printer and swallows a BasicError from it. The rest of that step is
// skipped, but the caller goes on after it, so the code that follows must cope with a step done
// only in part. Other exceptions pass through.
template <class F>
void formPrintAnswers::guardedPrinterStep(F&& step) {
    try {
        step();
    } catch (const basic::BasicError&) {
        // A printer that cannot be reached (or refuses what it listed) is reported once; the
        // dialog stays usable and Cancel still leaves it.
        if (printerErrorShown_) return;
        // Set before the box is shown, so that a further printer failure while the box is open
        // does not open a second one.
        printerErrorShown_ = true;
        host().msgBox(core::fileErrorMessage(basic::err::PrinterError, options_.program).value_or("Printer Error"),
                      forms::MsgButtons::OK, forms::MsgIcon::None, "Error Message");
    }
}

// ---------------------------------------------------------------------------------------------
void formPrintAnswers::Form_Load() {
    // Closing the dialog any other way than with OK means: do not print.
    settings_.printDialogAccepted = 0;
    // Tells Form_Paint that the margin lines have yet to be drawn.
    firstPaint_ = true;
    print::Printer& p = printer();

    // The preview: one of its twips stands for one hundredth of an inch of the sheet.
    const PreviewSize preview = previewSize(p);
    // Centres the paper across the frame, and vertically in the height left after previewReserve.
    // In the frame 3120 wide, a preview 850 wide starts at (3120 - 850) / 2 = 1135.
    pictureBoxPaper.move((frameMargins.width() - preview.width) / 2,
                         (frameMargins.height() - options_.previewReserve - preview.height) / 2, preview.width,
                         preview.height);

    // The order of these steps matters: the limits come first, the margins are then settled
    // against them, and the bars take over both.
    if (options_.marginsToATenth)
        computeMarginLimitsToATenth(settings_, p);
    else
        computeMarginLimits(settings_, p);
    applyFirstUseMargins(settings_, p);
    clampMargins(settings_, p);
    setMarginBars(preview);
    // setMarginBars has rounded the margins to whole bar values, so the printable size and the
    // labels must be worked out after it.
    computePrintableSize(settings_, p);
    writeMarginLabels();

    // The range settings are not assigned here; the change handlers of the two boxes store them.
    textBoxPrntstart.setText(basic::strLong(1));
    textBoxPrntstop.setText(basic::strLong(options_.questionCount));

    fillFontList();
    // When the measuring throws, the assignment is skipped and linesPerPage keeps its former
    // value.
    guardedPrinterStep([&] { settings_.linesPerPage = computeLinesPerPage(settings_, p); });

    // The disabled boxes keep the numbers just filled in, from 1 to the question count, and the
    // user cannot change them.
    if (!options_.rangeEnabled) {
        for (forms::TextBox* box : {&textBoxPrntstart, &textBoxPrntstop}) {
            box->setBackColor(forms::colors::Black);
            box->setEnabled(false);
        }
    }

    if (options_.owner)
        centerOver(*options_.owner);
    else
        centerOnScreen();
}

// The bars' ranges are set while their change handling is off; then each value is set,
// rounded and within the bar's range, and the margin takes the same value first so that the
// old and the new line of the change handling coincide and the preview stays blank.
void formPrintAnswers::setMarginBars(const PreviewSize& preview) {
    const int topMin = toBarValue(settings_.minMarginTop);
    // The top margin may reach about a third of the sheet, taken down to a multiple of ten plus
    // one: a preview 1100 high gives 1100 / 3 / 10 = 36.67, floored to 36, so 361. The left margin
    // gets its limit from the width in the same way.
    const int topMax = toBarValue(basic::intFloor(preview.height / 3 / 10) * 10 + 1);
    const int leftMin = toBarValue(settings_.minMarginLeft);
    const int leftMax = toBarValue(basic::intFloor(preview.width / 3 / 10) * 10 + 1);
    const int bottomMax = toBarValue(settings_.maxBottomEdge);
    const int rightMax = toBarValue(settings_.maxRightEdge);
    const auto setBar = [this](forms::ScrollBar& bar, int lo, int hi, double& margin) {
        fillingControls_ = true;
        bar.setMin(lo);
        bar.setMax(hi);
        fillingControls_ = false;
        // std::clamp requires its lower bound not to exceed the upper one. Ordering the two first
        // keeps the call valid even where lo comes out above hi.
        const int value = std::clamp<int>(toBarValue(margin), std::min(lo, hi), std::max(lo, hi));
        // Change handling is on again by now. The handler inverts the line at the margin, reads
        // the bar and inverts the line there; with both values equal the two cancel out, and the
        // first paint finds an empty paper.
        margin = value;
        bar.setValue(value);
    };
    setBar(scrollBarTop, topMin, topMax, settings_.marginTop);
    // The bottom and right bars get the same travel as the top and left ones, measured back from
    // their greatest value. With a top range of 25 to 361 and a bottomMax of 1075, the bottom bar
    // runs from 1075 - 336 = 739 to 1075.
    setBar(scrollBarBottom, bottomMax - (topMax - topMin), bottomMax, settings_.marginBottomEdge);
    setBar(scrollBarLeft, leftMin, leftMax, settings_.marginLeft);
    setBar(scrollBarRight, rightMax - (leftMax - leftMin), rightMax, settings_.marginRightEdge);
}

// Fonts: the printer's list, with the chosen (or remembered) font selected; the symbol font for
// the answer marks.
void formPrintAnswers::fillFontList() {
    print::Printer& p = printer();
    comboBoxFontName.clear();
    // Emptied first, so that a printer with neither symbol font, or one that fails while its fonts
    // are being listed, does not leave the name found on another printer.
    settings_.printSymbolFont.clear();
    guardedPrinterStep([&] {
        bool monotype = false, wingdings = false;
        const int count = p.fontCount();
        for (int i = 0; i < count; ++i) {
            const std::string name = p.fonts(i);
            comboBoxFontName.addItem(name);
            monotype = monotype || name == "Monotype Sorts";
            wingdings = wingdings || name == "Wingdings";
        }
        // Decided after the whole list has been read, so Monotype Sorts wins even where Wingdings
        // is listed before it.
        if (monotype)
            settings_.printSymbolFont = "Monotype Sorts";
        else if (wingdings)
            settings_.printSymbolFont = "Wingdings";
    });
    const int fonts = comboBoxFontName.listCount();
    if (fonts > 0) {
        // The comparison is exact, and -1 stands for a font this printer does not list.
        int match = -1;
        for (int i = 0; i < fonts; ++i)
            if (comboBoxFontName.list(i) == settings_.printFontName) match = i;
        int select = match < 0 ? 0 : match;
        // A match by name replaces the remembered position. Without a match, a remembered 7
        // selects entry 7 in a list of 20 fonts but entry 0 in a list of 5.
        if (options_.rememberFontIndex) {
            if (match >= 0) settings_.printFontIndex = match;
            // A remembered position beyond this printer's list falls back to the first font.
            select = settings_.printFontIndex >= 1 && settings_.printFontIndex < fonts ? settings_.printFontIndex : 0;
        }
        comboBoxFontName.setListIndex(select);
    }
}

// Takes back the hourglass that showPrintSetupAndPrint sets before showing the dialog. The margin
// lines are drawn on the first paint only: inverting them again on a later one would erase them.
void formPrintAnswers::Form_Paint() {
    host().setPointer(forms::Pointer::Default);
    if (!firstPaint_) return;
    invertHorizontal(settings_.marginTop);
    invertVertical(settings_.marginLeft);
    // The bottom and right lines stand 3 twips inside their edges. Their change handlers must use
    // the same offset, or they would miss the old line and leave it on the paper.
    invertHorizontal(settings_.marginBottomEdge - 3);
    invertVertical(settings_.marginRightEdge - 3);
    writeMarginLabels();
    firstPaint_ = false;
}

// Draws a line across the full width of the paper, or removes the one already at y. Callers must
// therefore pass exactly the y the line was drawn with.
void formPrintAnswers::invertHorizontal(double y) {
    pictureBoxPaper.setDrawMode(forms::DrawMode::Invert);
    pictureBoxPaper.line(0, y, pictureBoxPaper.width(), y);
}

// The upright counterpart of invertHorizontal. A pixel where two lines cross is inverted twice and
// looks like the background, yet either line can be removed first, since the order of inversions
// makes no difference.
void formPrintAnswers::invertVertical(double x) {
    pictureBoxPaper.setDrawMode(forms::DrawMode::Invert);
    pictureBoxPaper.line(x, 0, x, pictureBoxPaper.height());
}

void formPrintAnswers::writeMarginLabels() {
    const print::Printer& p = printer();
    labelMarginTop.setCaption(marginTopLabel(settings_, p));
    labelMarginLeft.setCaption(marginLeftLabel(settings_, p));
    labelMarginBottom.setCaption(marginBottomLabel(settings_, p));
    labelMarginRight.setCaption(marginRightLabel(settings_, p));
}

// ---- margin bars ---------------------------------------------------------------------------
void formPrintAnswers::scrollBarTop_Change() {
    if (fillingControls_) return;
    // The setting is the only record of where the old line stands, so that line is removed before
    // marginTop changes. Going from 50 to 60 inverts the line at 50 back and then draws one at 60.
    // The other three bars work the same way.
    invertHorizontal(settings_.marginTop);
    settings_.marginTop = scrollBarTop.value();
    invertHorizontal(settings_.marginTop);
    labelMarginTop.setCaption(marginTopLabel(settings_, printer()));
    computePrintableSize(settings_, printer());
}

void formPrintAnswers::scrollBarBottom_Change() {
    if (fillingControls_) return;
    // The offset of 3 is the one Form_Paint drew this line with.
    invertHorizontal(settings_.marginBottomEdge - 3);
    settings_.marginBottomEdge = scrollBarBottom.value();
    invertHorizontal(settings_.marginBottomEdge - 3);
    labelMarginBottom.setCaption(marginBottomLabel(settings_, printer()));
    computePrintableSize(settings_, printer());
}

void formPrintAnswers::scrollBarLeft_Change() {
    if (fillingControls_) return;
    invertVertical(settings_.marginLeft);
    settings_.marginLeft = scrollBarLeft.value();
    invertVertical(settings_.marginLeft);
    labelMarginLeft.setCaption(marginLeftLabel(settings_, printer()));
    computePrintableSize(settings_, printer());
}

void formPrintAnswers::scrollBarRight_Change() {
    if (fillingControls_) return;
    // As with the bottom line, the offset must match the one in Form_Paint.
    invertVertical(settings_.marginRightEdge - 3);
    settings_.marginRightEdge = scrollBarRight.value();
    invertVertical(settings_.marginRightEdge - 3);
    labelMarginRight.setCaption(marginRightLabel(settings_, printer()));
    computePrintableSize(settings_, printer());
}

// ---- font and size -------------------------------------------------------------------------
void formPrintAnswers::showSample(const std::string& fontName) {
    // The font is set before anything is drawn, so a font that is refused goes straight to the
    // substitute text in a standard font.
    try {
        pictureBoxSample.setFontName(fontName);
        pictureBoxSample.cls();
        pictureBoxSample.setFontItalic(false);
        pictureBoxSample.setFontBold(false);
        pictureBoxSample.print(fontName);
        // Reached only when the whole sample has been drawn. comboBoxFontSize_Click reads the flag
        // to decide which text to repeat in the new size.
        sampleAvailable_ = true;
    } catch (const basic::BasicError&) {
        sampleAvailable_ = false;
        // A font the screen cannot show.
        pictureBoxSample.setFontName("MS Sans Serif");
        pictureBoxSample.cls();
        pictureBoxSample.setFontItalic(false);
        pictureBoxSample.setFontBold(false);
        pictureBoxSample.print("Text Sample Not Available");
    }
}

void formPrintAnswers::comboBoxFontName_Click() {
    print::Printer& p = printer();
    const std::string chosen = comboBoxFontName.text();
    if (options_.resetBoldItalicOnFontChange) {
        p.setFontItalic(false);
        p.setFontBold(false);
    }
    // Stored before the printer is asked to take the font. If the printer refuses the name as an
    // invalid property value at printing time, printRespondent goes on with the printer's own font
    // and stores that name instead.
    settings_.printFontName = chosen;
    if (options_.rememberFontIndex) settings_.printFontIndex = comboBoxFontName.listIndex();
    guardedPrinterStep([&] { p.setFontName(chosen); });
    showSample(chosen);

    // The sizes are asked of the printer, so the list is rebuilt only after the printer has been
    // given the new font.
    comboBoxFontSize.clear();
    guardedPrinterStep([&] {
        for (int size : print::sizeList(p, 6, 24)) comboBoxFontSize.addItem(basic::strLong(size));
    });
    const int sizes = comboBoxFontSize.listCount();
    // Index 5 is the sixth entry and exists only in a list of at least six; a shorter list selects
    // its first. In a list of 6, 7, 8, 9, 10, 11 and 12 this picks 11.
    if (sizes > 0) comboBoxFontSize.setListIndex(sizes > 5 ? 5 : 0);
}

void formPrintAnswers::comboBoxFontSize_Click() {
    const double size = basic::val(comboBoxFontSize.text());
    guardedPrinterStep([&] { printer().setFontSize(static_cast<float>(size)); });
    // The printer has been given the size either way. The stored copy matters to the analysis
    // program's printout, which sets a size above 0 again at the head of every page.
    if (options_.storeFontSize) settings_.printFontSize = static_cast<float>(size);
    // A size the sample refuses leaves it at its size; the printer has the chosen one.
    basic::tryOptional([&] { pictureBoxSample.setFontSize(size); });
    pictureBoxSample.cls();
    // A font the screen cannot show keeps saying so in the new size.
    pictureBoxSample.print(sampleAvailable_ ? comboBoxFontName.text() : "Text Sample Not Available");
}

// ---- question range ------------------------------------------------------------------------
void formPrintAnswers::textBoxPrntstart_Change() {
    // The reading has three outcomes: the number fits the range's width in bits, it is too large,
    // or neither, which means too small. In the last case the box is left as typed.
    const RangeNumber r = readRangeNumber(textBoxPrntstart.text(), options_.rangeBits);
    if (!r.fits && !r.tooLarge) {
        // Below what the range can hold: the smallest number it can.
        settings_.fromQuestion = options_.rangeBits <= 16 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
        return;
    }
    if (r.fits) settings_.fromQuestion = r.value;
    // Both a number too large to hold and one above the question count put the box back to 1. With
    // 40 questions, 12 stays and 50 does not. There is no check for numbers below 1, for which
    // printRespondent prints nothing.
    if (!r.fits || r.value > options_.questionCount) textBoxPrntstart.setText("1");
}

void formPrintAnswers::textBoxPrntstop_Change() {
    const RangeNumber r = readRangeNumber(textBoxPrntstop.text(), options_.rangeBits);
    if (!r.fits && !r.tooLarge) {
        settings_.toQuestion = options_.rangeBits <= 16 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
        return;
    }
    if (r.fits) settings_.toQuestion = r.value;
    if (!r.fits || r.value > options_.questionCount) {
        textBoxPrntstop.setText(basic::strLong(options_.questionCount));
        // Keeps the end of the range from lying above the last question: with 40 questions, a
        // typed 50 is stored first, the box is put back to 40, and the setting is held to 40 here.
        settings_.toQuestion = std::min<int32_t>(settings_.toQuestion, options_.questionCount);
    }
}

// ---- OK, Cancel, help ----------------------------------------------------------------------
void formPrintAnswers::buttonOK_Click() {
    // The margins can change until OK is pressed, so the edges are worked out from them at this
    // point.
    guardedPrinterStep([&] { computePrintEdges(settings_, printer()); });
    // The value -1 is what showPrintSetupAndPrint and printRespondentAnswers test for; with
    // anything else they print nothing.
    settings_.printDialogAccepted = -1;
    // Without this option the two settings keep what the program put there, whatever the boxes
    // show. In the printout, includeReturnAddress at 1 prints the address on page 1, and a
    // keywordForText other than 0 prints the keyword in place of the question text.
    if (options_.readOptionBoxes) {
        settings_.includeReturnAddress = static_cast<int16_t>(checkBoxAddress.value());
        settings_.keywordForText = static_cast<int16_t>(checkBoxSwapText.value());
    }
    // Hides the dialog and does not unload it: that is left to showPrintSetupAndPrint, after its
    // modal call has returned.
    hide();
}

// Only the acceptance is withdrawn. Margins, font and range were written to the settings as the
// user changed them, and they stay that way.
void formPrintAnswers::buttonCancel_Click() {
    settings_.printDialogAccepted = 0;
    // Guarded, so that a printer that cannot be reached does not keep the dialog from closing.
    guardedPrinterStep([&] { printer().endDoc(); });
    hide();
}

}  // namespace vantrel
