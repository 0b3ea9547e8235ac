// The HTML options dialog and its definitions file: defaults, schemes and single colours, what OK
// hands to the writer, the ".idf" written and read back, damaged or locked files refused with the
// defaults kept, and the two Internet commands from the dialog to the written page.
#include "quillmark/publishing/form_export_html.h"

#include "platform/basic/basic.h"
#include "platform/basic/basic_error.h"
#include "quillmark/publishing/form_status.h"
#include "quillmark/publishing/html_definitions.h"
#include "quillmark/publishing/html_survey_writer.h"
#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::fileExists;
using publishing_test::CountingProgram;
using publishing_test::PublishingFixture;
using survey_testing::FixtureQuestion;
using survey_testing::readFileBytes;
using survey_testing::SurveyBuilder;
using survey_testing::writeFileBytes;

// The title serves both the question before saving and the message after a failed save, so a test
// that meets both has to tell them apart by their buttons.
constexpr const char* SaveTitle = "Save HTML Definition Parameters";
constexpr const char* SaveText = "Save the current HTML Form Settings?";

// Splits at CR LF. A closing line end adds no empty line, but an empty line in the middle is kept:
// "a\r\n\r\n" gives "a" and "", while "a\r\nb" gives "a" and "b".
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        // The last line may lack its line end. substr has already cut the oversized length to the
        // text that is left, but npos plus 2 would wrap round to 1 and the loop would run again
        // from there.
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// A colour number holds red in its lowest byte, so the web form reverses the byte order. 13434879
// is hexadecimal CCFFFF, that is red FF, green FF and blue CC, and becomes "FFFFCC".
TEST(HtmlColours, WebFormIsRedGreenBlueInSixDigits) {
    const std::vector<std::pair<forms::Color, std::string>> cases = {
        {13434879, "FFFFCC"}, {255, "FF0000"}, {39321, "999900"}, {0, "000000"}, {forms::rgb(1, 2, 3), "010203"},
        {16777215, "FFFFFF"}};
    for (const auto& [colour, web] : cases) EXPECT_EQ(webColor(colour), web) << colour;
}

TEST(HtmlColours, SchemeTable) {
    const auto& schemes = colorSchemes();
    EXPECT_STREQ(schemes[0].name, "Default Color Scheme");
    EXPECT_STREQ(schemes[12].name, "Ice  Blue  Scheme (Light)");
    EXPECT_STREQ(schemes[24].name, "Spruce Color Scheme");
    // The order of the eight colours is page background, text, link, visited link, question
    // background, question text, answer background and answer text. The definitions file and the
    // writer's settings rely on the same order.
    const std::vector<std::string> defaults = {"FFFFFF", "000000", "999900", "999999", "CCCCCC", "FFFFFF", "FFFFCC", "000000"};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(webColor(schemes[0].colours[k]), defaults[k]) << k;
    const std::vector<std::string> strawberry = {"FFFFFF", "FF99CC", "9933FF", "660099", "FF99CC", "990033", "FFFFCC", "990033"};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(webColor(schemes[21].colours[k]), strawberry[k]) << k;
}

TEST(HtmlDefinitionsFile, LinesWrittenAndReadBack) {
    HtmlDefinitions d;
    // The comma here and the comma and quotes in the title below show that a line is read whole,
    // not split into fields or stripped of its quotes.
    d.formAction = "http://a.example/p.pl?x=1,2";
    d.titleWanted = 0;
    d.title = "  Leading blanks, a comma and a \"quote\"";
    d.topImageWanted = 2;
    d.topImage = "top.gif";
    d.backImage = "";
    // Different values throughout, so that two colours swapped in writing or reading would be
    // noticed.
    d.colours = {16777215, 0, 39321, 1, 2, 3, 4, 5};
    d.suppressQuestionNumbers = 0;
    d.includeAddress = 1;
    d.singleFormat = 1;
    d.dualFormat = 1;
    d.fileName = "/tmp/out.htm";
    d.borderWidth = "3";
    const auto lines = crlfLines(definitionsText(d));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Orvaliscope HTML Definitions");
    // Numbers are written with a leading blank, the place of the sign, and colours with a blank
    // behind them as well.
    EXPECT_EQ(lines[2], " 0");
    EXPECT_EQ(lines[4], " 2");
    EXPECT_EQ(lines[8], " 16777215 ");
    EXPECT_EQ(lines[9], " 0 ");
    EXPECT_EQ(lines[23], "/tmp/out.htm");
    EXPECT_EQ(lines[24], "3");

    HtmlDefinitions back;
    // The reader takes the lines after the header, so the header is left out here and its check
    // belongs to whoever opens the file.
    readDefinitionLines({lines.begin() + 1, lines.end()}, back);
    EXPECT_EQ(back, d);
}

TEST(HtmlDefinitionsFile, ValuesAControlRefusesAreSkipped) {
    HtmlDefinitions defaults;
    // 7 is neither a value in the cases below nor what unreadable text gives. A colour that is
    // still 7 was skipped, while a 0 was read.
    defaults.colours.fill(7);
    const std::vector<std::string> good = crlfLines(definitionsText(defaults));
    struct Case {
        int line;
        std::string text;
        std::function<void(const HtmlDefinitions&)> check;
    };
    // Line numbers count from 1 with the header included. A value outside a control's range leaves
    // the earlier one: 16777216 is one above the largest colour, so the 7 stays, and a width of 9
    // is past the limit of 5, so "0" stays.
    const std::vector<Case> cases = {
        {17, " 3", [](const HtmlDefinitions& d) { EXPECT_EQ(d.suppressQuestionNumbers, 1); }},
        {17, " 0", [](const HtmlDefinitions& d) { EXPECT_EQ(d.suppressQuestionNumbers, 0); }},
        {3, "-1", [](const HtmlDefinitions& d) { EXPECT_EQ(d.titleWanted, 1); }},
        {23, " 2", [](const HtmlDefinitions& d) { EXPECT_EQ(d.dualFormat, 0); }},
        {21, " 1.5", [](const HtmlDefinitions& d) { EXPECT_EQ(d.singleFormat, 2); }},   // half to even
        {9, " 16777216 ", [](const HtmlDefinitions& d) { EXPECT_EQ(d.colours[0], 7); }},
        {9, "  255 ", [](const HtmlDefinitions& d) { EXPECT_EQ(d.colours[0], 255); }},
        {9, "red", [](const HtmlDefinitions& d) { EXPECT_EQ(d.colours[0], 0); }},   // no number reads as 0
        {25, "9", [](const HtmlDefinitions& d) { EXPECT_EQ(d.borderWidth, "0"); }},
        {25, " 4 ", [](const HtmlDefinitions& d) { EXPECT_EQ(d.borderWidth, "4"); }},
    };
    for (const auto& c : cases) {
        auto lines = good;
        lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        // Each case starts from the defaults with one line changed, so a refused value shows as
        // the unchanged default.
        HtmlDefinitions d = defaults;
        readDefinitionLines({lines.begin() + 1, lines.end()}, d);
        SCOPED_TRACE("line " + std::to_string(c.line) + " '" + c.text + "'");
        c.check(d);
    }
    // A file of 24 lines: everything read, border width 0.
    HtmlDefinitions d = defaults;
    // Set to something other than 0 first, so that the "0" below can come just from the reader. A
    // missing last line resets the width, unlike a refused value, which keeps it.
    d.borderWidth = "5";
    readDefinitionLines({good.begin() + 1, good.end() - 1}, d);
    EXPECT_EQ(d.borderWidth, "0");
}

struct HtmlOptionsTest : PublishingFixture {
    std::string sdb, idf;
    CountingProgram program;
    // Refers to the program's own counter, so a test reads the current value and not a copy from
    // the start.
    const int& shared = program.shared;
    HtmlOptionsTest() {
        // A fixed answer makes the tests independent of the browsers installed on the machine.
        publishing.findBrowser = [] { return std::string("/usr/bin/test-browser"); };
        publishing.program = &program;
        SurveyBuilder b;
        // The blanks at both ends are deliberate: the dialog is expected to propose the title
        // without them.
        b.header().title = "  Lunch survey  ";
        b.addQuestion(FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 0}, {"Blue", 0}}));
        sdb = open(b);
        // The definitions file lies beside the survey under the same name. Both paths are derived
        // from what open returns, so the survey must be opened first.
        idf = core::siblingPath(sdb, ".idf");
        designer.workPath = core::siblingPath(sdb, ".htm");
    }
    // Shows the dialog, runs `act` on it and presses OK (or Cancel).
    void showDialog(const std::function<void(formExportHTML&)>& act, bool ok = true) {
        // The handler copies act and ok, so it does not depend on the parameters of this call, and
        // it must be in place before showModal, which returns once the button has been clicked.
        host.onModal<formExportHTML>([=](formExportHTML& f) {
            act(f);
            (ok ? f.buttonExportOk : f.buttonExportCancel).click();
        });
        publishing.formExportHTML->showModal();
        // Unloading makes the next showing load the dialog anew and read the definitions file
        // again, instead of finding the controls as this one left them.
        publishing.formExportHTML.unload();
    }
    // Gives what the dialog shows on opening, either the stored settings or the defaults. It
    // leaves with Cancel, so looking does not write the file or change the writer's settings.
    HtmlDefinitions shown() {
        HtmlDefinitions d;
        showDialog([&](formExportHTML& f) { d = f.controlsAsDefinitions(); }, false);
        return d;
    }
};

TEST_F(HtmlOptionsTest, DefaultsAndWhatOkHandsToTheWriter) {
    showDialog([&](formExportHTML& f) {
        EXPECT_EQ(f.textBoxFormAction.text(), "http://www.yourserver.example/cgi-bin/frellweb.pl?this-survey-file.pos");
        EXPECT_EQ(f.textBoxSurveyTitle.text(), "Lunch survey");
        EXPECT_EQ(f.checkBoxSurveyTitle.value(), 1);
        EXPECT_EQ(f.checkBoxTopImage.value(), 0);
        EXPECT_EQ(f.textBoxTopImage.text(), "/Path_To_GIF_File/Filename.GIF");
        EXPECT_EQ(f.comboBoxHTMLcolors.listCount(), 25);
        EXPECT_EQ(f.comboBoxHTMLcolors.listIndex(), 0);
        EXPECT_EQ(f.htmlFormatSingle.listIndex(), 2);
        EXPECT_EQ(f.htmlFormatMultiple.listIndex(), 2);
        EXPECT_EQ(f.htmlFormatDual.listIndex(), 0);
        EXPECT_EQ(f.checkboxNoQNums.value(), 1);
        EXPECT_EQ(f.labelBorderWidth.caption(), "0");
        EXPECT_EQ(f.textboxFilename.text(), designer.workPath);
        // The up arrow raises the width and stops at 5.
        for (int i = 0; i < 7; ++i) f.scrollBarBorder.arrow(-1);
        // Seven presses from 0 would give 7, but the bar stops at 5. The press in the other
        // direction below then lowers it to 4, the width checked in the writer's settings and in
        // the file.
        EXPECT_EQ(f.labelBorderWidth.caption(), "5");
        f.scrollBarBorder.arrow(1);
        // Typing a picture path ticks its box; the title box cleared gives no title.
        f.textBoxTopImage.setText("pics/top.gif");
        EXPECT_EQ(f.checkBoxTopImage.value(), 1);
        // The box decides whether the page gets a title, not whether the text is remembered. The
        // page title becomes empty while the file keeps the text with a 0 for the box.
        f.checkBoxSurveyTitle.setValue(0);
        f.checkBoxPrintAddress.setValue(1);
        f.checkboxNoCache.setValue(1);
        f.htmlFormatDual.setListIndex(1);
    });
    // -1 is the program's value for true: the dialog was left with OK.
    EXPECT_EQ(publishing.exportAccepted, -1);
    EXPECT_EQ(publishing.htmlBodyAttributes, "bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#999900\" vlink=\"#999999\"");
    EXPECT_EQ(publishing.htmlQuestionBackColor, "CCCCCC");
    EXPECT_EQ(publishing.htmlQuestionTextColor, "FFFFFF");
    EXPECT_EQ(publishing.htmlAnswerBackColor, "FFFFCC");
    EXPECT_EQ(publishing.htmlAnswerTextColor, "000000");
    EXPECT_EQ(publishing.htmlBorderWidth, "4");
    EXPECT_EQ(publishing.htmlPageTitle, "");
    EXPECT_EQ(publishing.htmlTopImage, "pics/top.gif");
    EXPECT_EQ(publishing.htmlBackgroundImage, "");
    EXPECT_EQ(publishing.suppressQuestionNumbers, 1);
    EXPECT_EQ(publishing.includeReturnAddress, 1);
    EXPECT_EQ(publishing.htmlNoCache, 1);
    EXPECT_EQ(publishing.htmlPreExpire, 0);
    EXPECT_EQ(publishing.htmlDualFormat, 1);
    EXPECT_EQ(publishing.htmlSingleFormat, 2);
    EXPECT_EQ(shared, 1) << "the printed questionnaire gets the numbering and address choices";
    // The first OK writes the definitions file without asking.
    const auto lines = crlfLines(readFileBytes(idf));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[3], "Lunch survey") << "the title is kept although it is not wanted";
    EXPECT_EQ(lines[2], " 0");
    EXPECT_EQ(lines[24], "4");
}

TEST_F(HtmlOptionsTest, SchemesSingleColoursAndTheStoredSettingsComeBack) {
    showDialog([&](formExportHTML& f) {
        // Choosing a scheme sets all eight colours at once. The single colours are picked
        // afterwards, because a later choice of scheme would overwrite them.
        f.comboBoxHTMLcolors.setListIndex(21);
        EXPECT_EQ(webColor(f.labelColorBKQuestion.backColor()), "FF99CC");
        EXPECT_EQ(webColor(f.labelColorOldLink.foreColor()), "660099");
        // The answer of the colour dialog is queued before the click that opens it.
        host.expectColorDialog(forms::rgb(255, 0, 0));
        f.labelColorFGAnswer.click();
        host.expectColorDialog(std::nullopt);   // cancelled: the colour stays
        f.labelBackgroundColor.click();
        f.textBoxFormAction.setText("http://mine.example/post?survey=Lunch&x=1");
        f.textboxFilename.setText(dir.path() + "/elsewhere.htm");
        f.htmlFormatSingle.setListIndex(1);
        f.scrollBarBorder.setValue(2);
    });
    // The picked red replaces the scheme's 990033 for the answer text, while the question text
    // below still has the scheme's value.
    EXPECT_EQ(publishing.htmlAnswerTextColor, "FF0000");
    EXPECT_EQ(publishing.htmlQuestionTextColor, "990033");
    const HtmlDefinitions stored = shown();
    EXPECT_EQ(webColor(stored.colours[7]), "FF0000");
    // The cancelled colour dialog was for this background, so it still has the scheme's white.
    EXPECT_EQ(webColor(stored.colours[0]), "FFFFFF");
    EXPECT_EQ(stored.formAction, "http://mine.example/post?survey=Lunch&x=1");
    EXPECT_EQ(stored.fileName, dir.path() + "/elsewhere.htm") << "the stored name replaces the proposed one";
    EXPECT_EQ(stored.singleFormat, 1);
    EXPECT_EQ(stored.borderWidth, "2");
    showDialog([&](formExportHTML& f) {
        EXPECT_EQ(f.comboBoxHTMLcolors.listIndex(), 0) << "the list shows its first entry";
        EXPECT_EQ(f.scrollBarBorder.value(), 2);
    }, false);

    // A later OK asks first; No keeps the file, yet the settings go to the writer.
    const std::string before = readFileBytes(idf);
    // The earlier OK has created the definitions file, so from now on an OK asks before it
    // replaces it.
    host.expectMsgBox(SaveTitle, SaveText, forms::MsgResult::No);
    showDialog([&](formExportHTML& f) { f.comboBoxHTMLcolors.setListIndex(2); });
    EXPECT_EQ(readFileBytes(idf), before);
    // The colour comes from the dialog's controls and not from the file, which after the No still
    // holds the earlier scheme.
    EXPECT_EQ(publishing.htmlQuestionBackColor, "333333");
    host.expectMsgBox(SaveTitle, SaveText, forms::MsgResult::Yes);
    showDialog([&](formExportHTML& f) { f.comboBoxHTMLcolors.setListIndex(2); });
    EXPECT_EQ(webColor(shown().colours[4]), "333333");
}

TEST_F(HtmlOptionsTest, CancelChangesNothing) {
    // A marker value: if Cancel handed over the controls, the typed text or the default would
    // replace it.
    publishing.htmlFormAction = "kept";
    showDialog([&](formExportHTML& f) { f.textBoxFormAction.setText("changed"); }, false);
    EXPECT_EQ(publishing.exportAccepted, 0);
    EXPECT_EQ(publishing.htmlFormAction, "kept");
    EXPECT_FALSE(fileExists(idf));
}

TEST_F(HtmlOptionsTest, DamagedOrForeignFilesAreRefusedWithTheDefaultsKept) {
    HtmlDefinitions mine;
    mine.formAction = "stored action";
    // 255 is pure red and differs from the default white background, so the colour check below
    // tells stored settings from defaults.
    mine.colours.fill(255);
    const auto good = crlfLines(definitionsText(mine));
    auto join = [](std::vector<std::string> lines) {
        std::string s;
        for (auto& l : lines) s += l + "\r\n";
        return s;
    };
    const std::string sample = "http://www.yourserver.example/cgi-bin/frellweb.pl?this-survey-file.pos";
    struct Case {
        std::string name, bytes;
        bool refused;
        std::string action;
    };
    std::vector<std::string> upper = good;
    // The header is compared without regard to letter case, so this file is accepted like the
    // original.
    upper[0] = "ORVALISCOPE HTML DEFINITIONS";
    std::vector<std::string> foreign = good;
    foreign[0] = "Some other file";
    // A file may lack just its last line, the border width, and still be read. One that stops
    // after 12 lines is refused as a whole, so no half-read settings reach the controls.
    const std::vector<Case> cases = {
        {"header in other letter case", join(upper), false, "stored action"},
        {"24 lines", join({good.begin(), good.end() - 1}), false, "stored action"},
        {"foreign header", join(foreign), true, sample},
        {"cut short by an interrupted save", join({good.begin(), good.begin() + 12}), true, sample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(idf, c.bytes);
        // The box is expected just for the refused cases; in the others its appearance would be a
        // failure.
        if (c.refused) host.expectMsgBox("Not an Internet Definition File!", idf, forms::MsgResult::OK);
        const HtmlDefinitions d = shown();
        EXPECT_EQ(d.formAction, c.action);
        EXPECT_EQ(webColor(d.colours[0]), c.refused ? "FFFFFF" : "FF0000");
        // Checked within the loop, so a message that did not come is reported under the case it
        // belongs to.
        host.verifyExpectations();
    }
}

TEST_F(HtmlOptionsTest, UnreadableFilesEndInTheFileErrorDialog) {
    // An empty file: the header cannot be read; after the silent tries the file-error dialog.
    writeFileBytes(idf, "");
    host.expectMsgBox("Error Message", "Input past end of file!", forms::MsgResult::Cancel);
    EXPECT_EQ(shown().colours, colorSchemes()[0].colours);

    // A locked file: Cancel says the defaults are used.
    const std::vector<std::pair<int, std::string>> locks = {
        {70, "Access To File Denied!"},
        {75, "Error Accessing a Orvaliscope File\r\nThe Path/File/Access is Read Only,\r\nor, the File is "
             "Temporarily Locked!"}};
    for (const auto& [error, message] : locks) {
        HtmlDefinitions stored;
        // The file itself is sound and holds another action, so finding the sample address below
        // proves that its content was not used.
        stored.formAction = "stored action";
        writeFileBytes(idf, definitionsText(stored));
        // The failure repeats 50 times, which outlasts the silent tries; with a few failures the
        // file would open after all and no dialog would come.
        files::injectFailure(2, error, 50);
        host.expectMsgBox("Error Message", message, forms::MsgResult::Cancel);
        host.expectMsgBox("File Locked - Using Defaults", idf, forms::MsgResult::OK);
        EXPECT_EQ(shown().formAction, "http://www.yourserver.example/cgi-bin/frellweb.pl?this-survey-file.pos");
        host.verifyExpectations();
        // Failures that were not used up would otherwise strike when the next round reads or
        // writes its file.
        files::clearInjectedFailures();
    }
}

TEST_F(HtmlOptionsTest, AFailedSaveKeepsTheOldSettingsAndSaysSo) {
    // The first save succeeds without a question and gives the later one something to lose.
    showDialog([&](formExportHTML& f) { f.textBoxFormAction.setText("first"); });
    const std::string before = readFileBytes(idf);
    host.expectMsgBox(SaveTitle, SaveText, forms::MsgResult::Yes);
    // Answers just the message that the save failed, known by its single OK button. The question
    // with the same title returns nothing here and is met by the expectation above.
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == SaveTitle && box.buttons == forms::MsgButtons::OK) return forms::MsgResult::OK;
        return std::nullopt;
    });
    showDialog([&](formExportHTML& f) {
        f.textBoxFormAction.setText("second");
        // Injected inside the dialog's handler, after the dialog has read the stored settings, so
        // that the single failure is left for the save that OK starts.
        files::injectFailure(3, 61, 1);   // writing the new settings fails: the disk is full
    });
    // The old file must be unchanged byte for byte. A save that emptied it before writing would
    // lose the earlier settings when the disk is full.
    EXPECT_EQ(readFileBytes(idf), before);
    EXPECT_EQ(publishing.htmlFormAction, "second") << "the page is still generated with the new settings";
    EXPECT_EQ(publishing.exportAccepted, -1);
    ASSERT_FALSE(host.msgBoxes().empty());
    EXPECT_NE(host.msgBoxes().back().text.find("The HTML settings were not saved."), std::string::npos);
    EXPECT_FALSE(fileExists(idf + ".new"));
}

// The settings of a survey whose name is up to the longest a folder takes are saved beside it
// (the length that counts is that of the name on disk, UTF-8), and no temporary file is left.
TEST_F(HtmlOptionsTest, SettingsOfASurveyOfTheLongestNameAreSaved) {
    int n = 0;
    for (bool wide : {false, true}) {
        // 255 bytes is the usual limit for one file name. Four more characters on a name of 251
        // bytes just fit, but on 252 they do not, so the lengths lie on both sides of that step.
        for (std::size_t bytes : {240u, 251u, 252u, 255u}) {
            SCOPED_TRACE(std::to_string(bytes) + (wide ? " bytes with two-byte letters" : " bytes"));
            // The four bytes taken off are the extension, which is as long for ".idf" as for
            // ".sdb".
            const std::size_t stem = bytes - 4;
            const std::string base =
                wide ? std::string(stem / 2, '\xE9') + std::string(stem % 2, 'a') : std::string(stem, 'a');
            // Guards the arithmetic above. For 251 bytes the stem has 247: 123 accented letters of
            // two bytes each in UTF-8 and one "a" for the odd byte.
            ASSERT_EQ(basic::toUtf8(base).size() + 4, bytes);
            // A folder for each case, so the search for leftovers below sees the files of one
            // save.
            const std::string folder = dir.folder("long" + std::to_string(++n));
            SurveyBuilder b;
            b.addQuestion(FixtureQuestion::singleChoice("C", "Colour?", {{"Red", 0}, {"Blue", 0}}));
            b.write(folder, basic::toUtf8(base));
            // The program holds the name in its one-byte code page while the disk has it in UTF-8.
            // Opening and saving must convert it, or the long names with accented letters would be
            // measured and stored wrongly.
            designer.sdbPath = folder + "/" + base + ".sdb";   // the name as the program holds it
            showDialog([&](formExportHTML& f) { f.textBoxFormAction.setText("long name"); });
            const std::string saved = folder + "/" + basic::toUtf8(base) + ".idf";
            ASSERT_TRUE(fileExists(saved)) << (host.msgBoxes().empty() ? "" : host.msgBoxes().back().text);
            EXPECT_NE(readFileBytes(saved).find("long name"), std::string::npos);
            // A temporary file would show by the leading dot in its name.
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_NE(entry.path().filename().string().front(), '.') << "a temporary file is left";
        }
    }
}

TEST_F(HtmlOptionsTest, TheTwoCommandsFromTheDialogToThePage) {
    struct Case {
        void (*command)(Publishing&);
        std::string caption;
        bool multi;
    };
    const std::vector<Case> cases = {{menuGenerateHTML_Click, "Generate Single Screen HTML Survey", false},
                                     {menuComplexHTML_Click, "Generate Multi-Screen HTML Survey", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Taken from the dialog while it is open and compared afterwards, since the command
        // unloads the dialog before it returns.
        std::string caption;
        host.onModal<formExportHTML>([&](formExportHTML& f) {
            caption = f.caption();
            f.comboBoxHTMLcolors.setListIndex(2);
            f.buttonExportOk.click();
        });
        // In the first round neither the definitions file nor the page exists, so neither question
        // comes. Both commands use the same two names, so the second round meets both.
        if (fileExists(idf)) host.expectMsgBox(SaveTitle, SaveText, forms::MsgResult::Yes);
        if (fileExists(designer.workPath))
            host.expectMsgBox("Create HTML File Information", "File Already Exists : Poll.htm Overwrite it?",
                              forms::MsgResult::Yes);
        host.expectMsgBox("Launch Internet Browser", "Would like to view the\r\nHTML survey file now?",
                          forms::MsgResult::No);
        c.command(publishing);
        EXPECT_EQ(caption, c.caption);
        const std::string html = readFileBytes(core::siblingPath(sdb, ".htm"));
        EXPECT_NE(html.find("<body bgcolor=\"#EFEFEF\" text=\"#000000\""), std::string::npos);
        EXPECT_NE(html.find("<center><b><font size=\"+3\">Lunch survey</font></b></center>"), std::string::npos);
        // The multi-screen page needs a script to change its screens; the single-screen page must
        // have none.
        EXPECT_EQ(html.find("<script") != std::string::npos, c.multi);
        // The command itself has to unload both windows, as the next command expects to load the
        // dialog afresh.
        EXPECT_FALSE(publishing.formExportHTML.isLoaded());
        EXPECT_FALSE(publishing.formStatus.isLoaded());
        host.verifyExpectations();
    }
    // A name that is one of the survey's own files: refused, and the dialog comes back.
    int shows = 0;
    host.onModal<formExportHTML>(
        [&](formExportHTML& f) {
            // The first showing names the survey file as the page to write and presses OK. The
            // second puts a harmless name back and cancels, which ends the command; without that
            // it would go on asking.
            f.textboxFilename.setText(++shows == 1 ? sdb : core::siblingPath(sdb, ".htm"));
            (shows == 1 ? f.buttonExportOk : f.buttonExportCancel).click();
        },
        true);
    // The settings question comes before the file name is refused, so it is answered here although
    // no page is written.
    host.expectMsgBox(SaveTitle, SaveText, forms::MsgResult::No);
    host.expectMsgBox("Create HTML File Information", OwnSurveyFileText, forms::MsgResult::OK);
    const std::string survey = readFileBytes(sdb);
    menuGenerateHTML_Click(publishing);
    EXPECT_EQ(shows, 2);
    // The refusal must come before anything is written: the survey has the same bytes as before
    // the command.
    EXPECT_EQ(readFileBytes(sdb), survey);
    // The request to show the dialog again must be cleared when the command ends, or it would
    // carry over into the next one.
    EXPECT_EQ(designer.reshowDialog, 0);
    host.verifyExpectations();

    // Cancel ends the command without a page.
    const std::string htm = core::siblingPath(sdb, ".htm");
    const std::string before = readFileBytes(htm);
    host.onModal<formExportHTML>([](formExportHTML& f) { f.buttonExportCancel.click(); });
    menuGenerateHTML_Click(publishing);
    // The page from the earlier round is still there unchanged, and no question about overwriting
    // was asked.
    EXPECT_EQ(readFileBytes(htm), before);
}

}  // namespace
