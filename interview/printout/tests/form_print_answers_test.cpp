/*
 * Checks the print setup dialog against a recording printer and a test host. The dialog is built
 * at the first dialog() call from the settings and options of that moment, so a test changes them
 * before that call. While it is used, the dialog writes margins, range and fonts straight into the
 * shared settings, where the tests read them back along with the controls and the printer. OK is
 * what sets printDialogAccepted to -1; Cancel and the close box leave 0. After close(), the next
 * dialog() builds a new form from what the settings kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "interview/printout/form_print_answers.h"
#include "platform/basic/basic.h"
#include "platform/forms/form_ref.h"
#include "platform/print/recording_printer.h"
#include "platform/testing/test_host.h"

namespace {

using vantrel::formPrintAnswers;
using vantrel::PrintSettings;
using vantrel::PrintSetupOptions;

// Owns everything the dialog works with. The form reference is declared last and is therefore
// destroyed first, while the host, settings and options that the form uses still exist.
class PrintDialogTest : public ::testing::Test {
protected:
    print::RecordingPrinter& printer() { return host.recordingPrinter(); }

    formPrintAnswers& dialog() { return *ref; }

    // Unloads the dialog (as its caller does) so that the next reference creates a fresh one.
    void close() { ref.unload(); }

    // Filters the line items from what can still be seen on the preview. Margin lines are drawn
    // inverted, so drawing one again at the same place removes it.
    std::vector<forms::DrawItem> visibleLines() {
        std::vector<forms::DrawItem> lines;
        for (const auto& d : dialog().pictureBoxPaper.visibleDrawing())
            if (d.kind == forms::DrawItem::Kind::Line) lines.push_back(d);
        return lines;
    }

    forms::TestHost host;
    PrintSettings settings;
    // A survey of 25 questions; the number returns below as the default and upper limit of the
    // range.
    PrintSetupOptions options = PrintSetupOptions::interviewing(25);
    // The lambda runs at the first reference, not here, so options changed in a test body still
    // reach the form.
    forms::FormRef<formPrintAnswers> ref{[this] { return std::make_unique<formPrintAnswers>(host, settings, options); }};
};

TEST_F(PrintDialogTest, LetterPaperOnFirstUse) {
    formPrintAnswers& f = dialog();
    EXPECT_EQ(f.caption(), "Print Options");

    // The preview: 850 x 1100 units, centred in the margins frame above its buttons.
    EXPECT_DOUBLE_EQ(f.pictureBoxPaper.width(), 850);
    EXPECT_DOUBLE_EQ(f.pictureBoxPaper.height(), 1100);
    EXPECT_DOUBLE_EQ(f.pictureBoxPaper.left(), (3120 - 850) / 2.0);
    EXPECT_DOUBLE_EQ(f.pictureBoxPaper.top(), (3165 - 505 - 1100) / 2.0);

    struct Bar {
        const char* name;
        const forms::ScrollBar& bar;
        int min, max, value;
    };
    // The printer's border of 300 twips is 20.8 units, which gives 21 at the top and left, 1100 -
    // 21 = 1079 at the bottom and 850 - 21 = 829 at the right. Bottom and right values are
    // positions from the top left corner, not widths of margins.
    const Bar bars[] = {
        {"top", f.scrollBarTop, 21, 361, 100},
        {"bottom", f.scrollBarBottom, 739, 1079, 1050},
        {"left", f.scrollBarLeft, 21, 281, 75},
        {"right", f.scrollBarRight, 569, 829, 775},
    };
    for (const Bar& b : bars) {
        EXPECT_EQ(b.bar.min(), b.min) << b.name;
        EXPECT_EQ(b.bar.max(), b.max) << b.name;
        EXPECT_EQ(b.bar.value(), b.value) << b.name;
        EXPECT_EQ(b.bar.smallChange(), 10) << b.name;
        EXPECT_EQ(b.bar.largeChange(), 10) << b.name;
    }
    EXPECT_EQ(settings.marginTop, 100);
    EXPECT_EQ(settings.marginLeft, 75);
    EXPECT_EQ(settings.marginBottomEdge, 1050);
    EXPECT_EQ(settings.marginRightEdge, 775);
    EXPECT_EQ(f.labelMarginTop.caption(), " 1\"");
    EXPECT_EQ(f.labelMarginLeft.caption(), " .75\"");
    // Bottom and right labels show the distance to the far edge: (1100 - 1050) / 100 = .5 inch and
    // (850 - 775) / 100 = .75 inch. The number has a leading blank and no zero before the point.
    EXPECT_EQ(f.labelMarginBottom.caption(), " .5\"");
    EXPECT_EQ(f.labelMarginRight.caption(), " .75\"");

    // Range boxes in the plain number form, their values stored.
    EXPECT_EQ(f.textBoxPrntstart.text(), " 1");
    EXPECT_EQ(f.textBoxPrntstop.text(), " 25");
    EXPECT_EQ(settings.fromQuestion, 1);
    EXPECT_EQ(settings.toQuestion, 25);
    EXPECT_EQ(f.checkBoxAddress.value(), forms::CheckBox::Checked);
    EXPECT_EQ(f.checkBoxSwapText.value(), forms::CheckBox::Unchecked);

    // Fonts sorted, "Arial" chosen and set on the printer; sizes 6 to 24, the sixth preselected.
    std::vector<std::string> sorted = print::RecordingPrinter::defaultFonts();
    // Sorted without regard to case; a plain string sort would put lower-case names after all the
    // others.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return basic::compareNoCase(a, b) < 0;
    });
    EXPECT_EQ(f.comboBoxFontName.items(), sorted);
    EXPECT_EQ(f.comboBoxFontName.text(), "Arial");
    EXPECT_EQ(printer().fontName(), "Arial");
    EXPECT_EQ(settings.printSymbolFont, "Monotype Sorts");
    ASSERT_EQ(f.comboBoxFontSize.listCount(), 19);
    EXPECT_EQ(f.comboBoxFontSize.list(0), " 6");
    EXPECT_EQ(f.comboBoxFontSize.list(18), " 24");
    // The list starts at 6 point, so index 5 is 11 point.
    EXPECT_EQ(f.comboBoxFontSize.listIndex(), 5);
    EXPECT_EQ(printer().fontSize(), 11);
    EXPECT_EQ(f.pictureBoxSample.fontSize(), 11.25);   // the screen's 0.75 pt steps
    // 11 point: line height 264; Int(13680 / 264.5) = 51.
    EXPECT_EQ(settings.linesPerPage, 51);
    EXPECT_EQ(settings.printDialogAccepted, 0);
}

// Nothing is visible until the first paint draws each margin line once. From then on every line
// must be drawn an even number of times at its old place and an odd number at its new one.
TEST_F(PrintDialogTest, FirstPaintDrawsTheFourMarginLines) {
    formPrintAnswers& f = dialog();
    // Creation leaves the preview blank: each bar's two inverted lines coincide.
    EXPECT_TRUE(visibleLines().empty());
    EXPECT_TRUE(f.firstPaint());

    f.paint();
    EXPECT_FALSE(f.firstPaint());
    const std::vector<forms::DrawItem> lines = visibleLines();
    ASSERT_EQ(lines.size(), 4u);
    auto has = [&](double x1, double y1, double x2, double y2) {
        return std::any_of(lines.begin(), lines.end(), [&](const forms::DrawItem& d) {
            return d.x1 == x1 && d.y1 == y1 && d.x2 == x2 && d.y2 == y2 && d.mode == forms::DrawMode::Invert;
        });
    };
    EXPECT_TRUE(has(0, 100, 850, 100));
    EXPECT_TRUE(has(75, 0, 75, 1100));
    // The bottom and right lines stand 3 units inside the value of their bars, 1047 for 1050 and
    // 772 for 775; the top and left lines stand at the value itself.
    EXPECT_TRUE(has(0, 1047, 850, 1047));
    EXPECT_TRUE(has(772, 0, 772, 1100));

    // Later paints only reset the pointer.
    host.setPointer(forms::Pointer::Hourglass);
    // Drawing the lines again here would invert them away, so a later paint must leave them alone.
    f.paint();
    EXPECT_EQ(visibleLines().size(), 4u);
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
}

TEST_F(PrintDialogTest, MovingABarMovesItsLineLabelAndPrintableSize) {
    formPrintAnswers& f = dialog();
    // The first paint has to come before the bars move, since each move removes the line at the
    // old position and draws the new one.
    f.paint();
    f.scrollBarTop.setValue(150);
    EXPECT_EQ(settings.marginTop, 150);
    EXPECT_EQ(f.labelMarginTop.caption(), " 1.5\"");
    // 15840 x 900 / 1100 = 12960 twips; the height follows the distance between the top and bottom
    // edges.
    EXPECT_FLOAT_EQ(settings.printableHeight, 15840.0f * (1050 - 150) / 1100);
    const auto lines = visibleLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& d) { return d.y1 == 150 && d.y2 == 150; }));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const auto& d) { return d.y1 == 100 && d.y2 == 100; }));

    f.scrollBarRight.setValue(700);
    EXPECT_EQ(settings.marginRightEdge, 700);
    EXPECT_EQ(f.labelMarginRight.caption(), " 1.5\"");
    // 12240 x 625 / 850 = 9000 twips. The label shows 850 - 700 = 150 units, or 1.5 inches.
    EXPECT_FLOAT_EQ(settings.printableWidth, 12240.0f * (700 - 75) / 850);
    f.scrollBarBottom.setValue(1000);
    EXPECT_EQ(f.labelMarginBottom.caption(), " 1\"");
    f.scrollBarLeft.setValue(100);
    EXPECT_EQ(f.labelMarginLeft.caption(), " 1\"");
    EXPECT_EQ(visibleLines().size(), 4u);
}

TEST_F(PrintDialogTest, OkLeavesEdgesLinesAndOptions) {
    formPrintAnswers& f = dialog();
    f.checkBoxAddress.setValue(forms::CheckBox::Unchecked);
    f.checkBoxSwapText.setValue(forms::CheckBox::Checked);
    // Index 4 is 10 point with 240 twips to a line. The count of 51 from the opening is then out
    // of date, and OK must replace it with 56.
    f.comboBoxFontSize.setListIndex(4);   // 10 point
    f.buttonOK.setValue(true);
    EXPECT_EQ(settings.printDialogAccepted, -1);
    EXPECT_EQ(settings.includeReturnAddress, 0);
    EXPECT_EQ(settings.keywordForText, 1);
    EXPECT_EQ(settings.linesPerPage, 56);   // measured again with the font now chosen
    // The stored margins are measured from the printable area, at 14.4 twips a unit: top (100 -
    // 21) x 14.4 = 1137.6, left (75 - 21) x 14.4 = 777.6, right (829 - 775) x 14.4 = 777.6, bottom
    // (1079 - 1050) x 14.4 = 417.6.
    EXPECT_NEAR(settings.printTop, 1137.6, 1e-9);
    EXPECT_NEAR(settings.printLeft, 777.6, 1e-9);
    EXPECT_NEAR(settings.printRight, 777.6, 1e-9);
    EXPECT_NEAR(settings.printBottom, 417.6, 1e-9);
    // OK hides the form without unloading it, so its controls can still be read here.
    EXPECT_FALSE(f.visible());
}

// Margins and font are stored as soon as they change, not at OK, so Cancel cannot undo them. What
// it withdraws is the acceptance, including one left from an earlier showing.
TEST_F(PrintDialogTest, CancelKeepsMarginsAndFontButDoesNotAccept) {
    settings.printDialogAccepted = -1;   // an earlier showing was accepted
    {
        formPrintAnswers& f = dialog();
        f.scrollBarTop.setValue(200);
        f.comboBoxFontName.setListIndex(f.comboBoxFontName.findExact("Courier"));
        printer().print("left over");   // an open document is ended by Cancel
        f.buttonCancel.setValue(true);
    }
    close();
    EXPECT_EQ(settings.printDialogAccepted, 0);
    EXPECT_EQ(printer().endedDocuments(), 1);
    EXPECT_FALSE(printer().documentOpen());
    EXPECT_EQ(printer().fontName(), "Courier");
    EXPECT_EQ(settings.printFontName, "Courier");

    // The next showing starts from the margins and font last set.
    formPrintAnswers& again = dialog();
    // The first showing has already applied the default margins; a later one must keep the 200 and
    // not go back to 100.
    EXPECT_EQ(again.scrollBarTop.value(), 200);
    EXPECT_EQ(again.labelMarginTop.caption(), " 2\"");
    EXPECT_EQ(again.comboBoxFontName.text(), "Courier");
}

// The close box unloads the form, unlike OK and Cancel, and passes through neither button; the old
// -1 must still be gone afterwards.
TEST_F(PrintDialogTest, ClosingWithTheCloseBoxIsNotAcceptance) {
    settings.printDialogAccepted = -1;
    host.onModal<formPrintAnswers>([](formPrintAnswers& f) { f.closeBox(); });
    dialog().showModal();
    EXPECT_FALSE(ref.isLoaded());
    EXPECT_EQ(settings.printDialogAccepted, 0);
}

// Works the controls the way a user does. One click on the arrow moves the top bar by its small
// change of 10, from 100 to 110.
TEST_F(PrintDialogTest, UserGoesThroughTheModalDialog) {
    host.onModal<formPrintAnswers>([](formPrintAnswers& f) {
        EXPECT_TRUE(f.scrollBarTop.arrow(+1));
        EXPECT_TRUE(f.textBoxPrntstart.replaceText("3"));
        EXPECT_TRUE(f.textBoxPrntstop.replaceText("7"));
        EXPECT_TRUE(f.comboBoxFontName.chooseItem(f.comboBoxFontName.findExact("Times New Roman")));
        EXPECT_TRUE(f.buttonOK.click());
    });
    dialog().setCaption("Print Answers");
    dialog().showModal();
    // The caption set before the showing is still there, so this is the same form: OK left it
    // loaded, and a new one would say "Print Options".
    EXPECT_EQ(dialog().caption(), "Print Answers");
    close();
    EXPECT_EQ(settings.printDialogAccepted, -1);
    EXPECT_EQ(settings.marginTop, 110);
    EXPECT_EQ(settings.fromQuestion, 3);
    EXPECT_EQ(settings.toQuestion, 7);
    EXPECT_EQ(settings.printFontName, "Times New Roman");
    EXPECT_EQ(printer().fontName(), "Times New Roman");
}

TEST_F(PrintDialogTest, SecondShowingBringsOldMarginsIntoTheNewPrintersRange) {
    // Without this, the opening would replace the margins below with the first-use defaults.
    settings.resetPrintMargins = false;
    settings.marginTop = 10;          // below the printer's border
    settings.marginLeft = 75;
    settings.marginBottomEdge = 0;    // not set
    settings.marginRightEdge = 840;   // beyond the printer's border
    formPrintAnswers& f = dialog();
    EXPECT_EQ(f.scrollBarTop.value(), 21);
    // An unset bottom edge becomes the lowest printable position, 1079, and not the nearest bar
    // limit, which would be 739.
    EXPECT_EQ(f.scrollBarBottom.value(), 1079);
    EXPECT_EQ(f.scrollBarRight.value(), 829);
    EXPECT_EQ(settings.marginTop, 21);
    EXPECT_EQ(settings.marginBottomEdge, 1079);
    EXPECT_EQ(settings.marginRightEdge, 829);
    // Every label is written although some bars were set to the value they already had.
    EXPECT_EQ(f.labelMarginTop.caption(), vantrel::marginTopLabel(settings, printer()));
    EXPECT_EQ(f.labelMarginBottom.caption(), vantrel::marginBottomLabel(settings, printer()));
    EXPECT_EQ(f.labelMarginRight.caption(), vantrel::marginRightLabel(settings, printer()));
}

TEST_F(PrintDialogTest, AWiderBorderThanTheBarsAllowStaysInsideTheBars) {
    // 5000 twips are about 347 units, so the limits of a bar may come out in reverse order. The
    // checks below therefore take the smaller and larger of min and max.
    printer().setBand(5000);   // more than a third of the sheet is unprintable
    formPrintAnswers& f = dialog();
    EXPECT_GE(f.scrollBarTop.value(), std::min(f.scrollBarTop.min(), f.scrollBarTop.max()));
    EXPECT_LE(f.scrollBarTop.value(), std::max(f.scrollBarTop.min(), f.scrollBarTop.max()));
    EXPECT_EQ(settings.marginTop, f.scrollBarTop.value());
    EXPECT_EQ(settings.marginRightEdge, f.scrollBarRight.value());
}

// Monotype Sorts is preferred to Wingdings wherever the two stand in the printer's list. With
// neither present the setting becomes empty, so the "stale" name must not survive.
TEST_F(PrintDialogTest, SymbolFontPreference) {
    struct Case {
        std::vector<std::string> fonts;
        std::string symbol;
    };
    const Case cases[] = {
        {{"Arial", "Wingdings", "Monotype Sorts"}, "Monotype Sorts"},
        {{"Monotype Sorts", "Arial", "Wingdings"}, "Monotype Sorts"},
        {{"Arial", "Wingdings"}, "Wingdings"},
        {{"Arial", "Courier"}, ""},
    };
    for (const Case& c : cases) {
        printer().setFonts(c.fonts);
        settings.printSymbolFont = "stale";
        dialog();
        EXPECT_EQ(settings.printSymbolFont, c.symbol);
        // Without unloading, the next dialog() would return this form, built from the previous
        // font list.
        close();
    }
}

// The fallback is the first name after sorting, Courier, not the printer's first, Times New Roman.
// It is also stored, so settings and printer name the same font.
TEST_F(PrintDialogTest, MissingFontChoosesTheFirstOfTheSortedList) {
    printer().setFonts({"Times New Roman", "Courier", "Fixedsys"});
    settings.printFontName = "Arial";
    formPrintAnswers& f = dialog();
    EXPECT_EQ(f.comboBoxFontName.listIndex(), 0);
    EXPECT_EQ(settings.printFontName, "Courier");
    EXPECT_EQ(printer().fontName(), "Courier");
}

TEST_F(PrintDialogTest, SizeListsFromTheReadBack) {
    // Every size of this font reads back as one of three: fewer than six, the first preselected.
    printer().setFonts({"Arial", "Fixedsys"});
    // Sizes 6 to 11 read back as 9, 12 to 17 as 12 and the rest as 18, so equal read-backs must
    // give one entry. Size 24 is refused and adds nothing.
    for (int n = 6; n <= 24; ++n) printer().setReadBack(static_cast<float>(n), n < 12 ? 9.0f : n < 18 ? 12.0f : 18.0f, "Fixedsys");
    printer().refuseSize(24, "Fixedsys");
    settings.printFontName = "Fixedsys";
    formPrintAnswers& f = dialog();
    EXPECT_EQ(f.comboBoxFontSize.items(), (std::vector<std::string>{" 9", " 12", " 18"}));
    EXPECT_EQ(f.comboBoxFontSize.listIndex(), 0);
    EXPECT_EQ(printer().fontSize(), 9);
    close();

    // Two read-backs that round to the same whole number give two equal entries.
    printer().setReadBack(7, 6.75f, "Arial");
    printer().setReadBack(8, 7.25f, "Arial");
    settings.printFontName = "Arial";
    formPrintAnswers& g = dialog();
    ASSERT_GE(g.comboBoxFontSize.listCount(), 3);
    EXPECT_EQ(g.comboBoxFontSize.list(0), " 6");
    EXPECT_EQ(g.comboBoxFontSize.list(1), " 7");
    EXPECT_EQ(g.comboBoxFontSize.list(2), " 7");
}

// An empty size list has no selection, so choosing such a font must leave the index at -1.
TEST_F(PrintDialogTest, AFontRefusingEverySizeLeavesTheSizeListEmpty) {
    printer().refuseAllSizes("Courier");
    formPrintAnswers& f = dialog();
    f.comboBoxFontName.setListIndex(f.comboBoxFontName.findExact("Courier"));
    EXPECT_EQ(f.comboBoxFontSize.listCount(), 0);
    EXPECT_EQ(f.comboBoxFontSize.listIndex(), -1);
}

// The printer's choice of font does not depend on the screen. If the screen lacks the font, the
// sample falls back to MS Sans Serif with a notice, and the printer still gets the chosen one.
TEST_F(PrintDialogTest, SampleOfAFontTheScreenCannotShow) {
    host.setScreenFonts({"MS Sans Serif", "Arial"});
    formPrintAnswers& f = dialog();
    f.comboBoxFontName.setListIndex(f.comboBoxFontName.findExact("Arial"));
    ASSERT_FALSE(f.pictureBoxSample.drawing().empty());
    EXPECT_EQ(f.pictureBoxSample.drawing().back().text, "Arial");
    EXPECT_EQ(f.pictureBoxSample.fontName(), "Arial");

    f.comboBoxFontName.setListIndex(f.comboBoxFontName.findExact("Terminal"));
    EXPECT_EQ(printer().fontName(), "Terminal");
    EXPECT_EQ(f.pictureBoxSample.fontName(), "MS Sans Serif");
    bool notAvailable = false;
    // The notice may be any of the recorded items, so all of them are searched.
    for (const auto& d : f.pictureBoxSample.drawing()) notAvailable = notAvailable || d.text == "Text Sample Not Available";
    EXPECT_TRUE(notAvailable);
}

// A number above the survey's 25 questions is replaced, by 25 in the stop box and by 1 in the
// start box. Low or unreadable input stays on screen as typed and is stored as a number held to 16
// bits.
TEST_F(PrintDialogTest, RangeBoxesStayWithinTheSurvey) {
    formPrintAnswers& f = dialog();
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
        int32_t stored;
    };
    // The cases run in order on one dialog. The start values are entered while the stop is -32768
    // and are kept all the same, so the two boxes are not checked against each other.
    const Case cases[] = {
        {"stop", "99", " 25", 25},
        {"stop", "12", "12", 12},
        {"stop", "70000", " 25", 25},      // too large for 16 bits: never wrapped to 4464
        {"stop", "32768", " 25", 25},
        {"stop", "-70000", "-70000", -32768},
        {"start", "30", "1", 1},
        {"start", "0", "0", 0},            // stored as it is
        {"start", "abc", "abc", 0},
        {"start", "4.5", "4.5", 4},
        {"stop", "65546", " 25", 25},      // would wrap to 10, a question of the survey
        {"start", "-40000", "-40000", -32768},
    };
    for (const Case& c : cases) {
        const bool start = std::string(c.box) == "start";
        forms::TextBox& box = start ? f.textBoxPrntstart : f.textBoxPrntstop;
        box.setText(c.typed);
        EXPECT_EQ(box.text(), c.shown) << c.box << " " << c.typed;
        EXPECT_EQ(start ? settings.fromQuestion : settings.toQuestion, c.stored) << c.box << " " << c.typed;
    }
}

// 35000 is beyond 16 bits but inside this survey, so it must be stored unchanged. 5000000000 is
// too large even for 32 bits and becomes the last question.
TEST_F(PrintDialogTest, ThirtyTwoBitRangeOfTheAnalysisVariant) {
    options.rangeBits = 32;
    options.questionCount = 40000;
    formPrintAnswers& f = dialog();
    f.textBoxPrntstop.setText("35000");
    EXPECT_EQ(settings.toQuestion, 35000);
    f.textBoxPrntstop.setText("5000000000");
    EXPECT_EQ(settings.toQuestion, 40000);
}

// F1 must lead to the same help topic from a button and from a text box; the topic is named after
// the program set in the options.
TEST_F(PrintDialogTest, HelpKeyOfTheProgram) {
    options.program = core::Program::Tabulon;
    host.onModal<formPrintAnswers>([](formPrintAnswers& f) {
        EXPECT_TRUE(f.buttonOK.setFocus());
        f.buttonOK.pressKey(forms::key::F1);
        EXPECT_TRUE(f.textBoxPrntstop.setFocus());
        f.textBoxPrntstop.pressKey(forms::key::F1);
        f.buttonCancel.click();
    });
    dialog().showModal();
    const std::vector<forms::HelpCall> expected = {{"SURVEY.HLP", "Tabulon"}, {"SURVEY.HLP", "Tabulon"}};
    EXPECT_EQ(host.helpCalls(), expected);
}

// When the stored font name is missing, the remembered position decides. Positions count from 0 in
// the sorted list, so 2 is Fixedsys; 9 is past the end and gives the first font.
TEST_F(PrintDialogTest, RememberedFontPosition) {
    options.rememberFontIndex = true;
    options.storeFontSize = true;
    printer().setFonts({"Arial", "Courier", "Fixedsys"});
    settings.printFontName = "Missing";
    settings.printFontIndex = 2;
    {
        formPrintAnswers& f = dialog();
        EXPECT_EQ(f.comboBoxFontName.text(), "Fixedsys");   // the remembered position
        EXPECT_EQ(settings.printFontSize, 11);
    }
    close();
    // Set again because the first showing stored the name of the font it found, which would now be
    // matched before the position is tried.
    settings.printFontName = "Missing";
    settings.printFontIndex = 9;   // beyond this printer's list
    EXPECT_EQ(dialog().comboBoxFontName.text(), "Arial");
}

TEST_F(PrintDialogTest, DisabledRangeOfTheAnalysisVariant) {
    options.rangeEnabled = false;
    formPrintAnswers& f = dialog();
    EXPECT_FALSE(f.textBoxPrntstart.enabled());
    EXPECT_FALSE(f.textBoxPrntstop.enabled());
    EXPECT_EQ(f.textBoxPrntstart.backColor(), forms::colors::Black);
}

// With no font to select, building the dialog and pressing OK must still work, and OK still counts
// as acceptance.
TEST_F(PrintDialogTest, PrinterWithoutFonts) {
    printer().setFonts({});
    formPrintAnswers& f = dialog();
    EXPECT_EQ(f.comboBoxFontName.listCount(), 0);
    EXPECT_EQ(f.comboBoxFontSize.listCount(), 0);
    f.buttonOK.setValue(true);
    EXPECT_EQ(settings.printDialogAccepted, -1);
}

TEST_F(PrintDialogTest, CentredOverItsOwner) {
    forms::Form owner(host, "owner");
    owner.move(1000, 500, 9000, 6000);
    options.owner = &owner;
    formPrintAnswers& f = dialog();
    // The form is 7530 twips wide with its frame, so half of the remaining 1470 puts its left edge
    // at 1735. Its height of 3570 puts the top at 500 + 1215 = 1715.
    EXPECT_DOUBLE_EQ(f.left(), 1000 + (9000 - (7410 + 120)) / 2.0);   // designed client area and frame
    EXPECT_DOUBLE_EQ(f.top(), 500 + (6000 - (3165 + 405)) / 2.0);
}

}  // namespace
