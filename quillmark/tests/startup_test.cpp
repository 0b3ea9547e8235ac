// The design program's start: defaults, the start picture, the command line, the window size,
// the menu states without and with a survey, the start dialog, Survey Details, Help, Printer
// Setup, the menu commands of other windows, Exit and the close box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dialogs/form_openfile.h"
#include "platform/files/files.h"
#include "platform/testing/test_host.h"
#include "quillmark/design_program.h"
#include "quillmark/form_main.h"
#include "quillmark/form_open_what.h"
#include "quillmark/store/form_create_survey.h"
#include "testing/survey_builder.h"
#include "testing/temp_folder.h"

namespace {

using forms::MsgResult;
using quillmark::formMain;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

using TempDir = survey_testing::TempFolder;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 24-bit bitmap of w x h pixels.
std::string bitmap(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](int at, int v) {
        b[static_cast<std::size_t>(at)] = static_cast<char>(v & 0xFF);
        b[static_cast<std::size_t>(at + 1)] = static_cast<char>((v >> 8) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    put16(26, 1);
    put16(28, 24);
    put32(34, row * h);
    for (int i = 54; i < size; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>(0x80);
    return b;
}

// The design program that also notes, in order, the editor's start-up steps it takes.
struct StepRecordingProgram : quillmark::DesignProgram {
    using DesignProgram::DesignProgram;
    std::vector<std::string> steps;
    void probeVerbatimAndSymbolFonts() override {
        steps.push_back("fonts");
        DesignProgram::probeVerbatimAndSymbolFonts();
    }
    void setDefaultAnswerCounts() override {
        steps.push_back("counts");
        DesignProgram::setDefaultAnswerCounts();
    }
    void disableFieldOptions() override {
        steps.push_back("options");
        DesignProgram::disableFieldOptions();
    }
    void unloadOtherForms() override {
        steps.push_back("unload");
        DesignProgram::unloadOtherForms();
    }
    void showCurrentQuestion() override {
        steps.push_back("question");
        DesignProgram::showCurrentQuestion();
    }

    // While `ran` is set, the menu commands carried out by other windows are only noted there.
    std::vector<std::string>* ran = nullptr;
    template <class Run>
    void command(const std::string& name, Run run) {
        if (ran)
            ran->push_back(name);
        else
            run();
    }
    void editSurveyOptions() override { command("options", [this] { DesignProgram::editSurveyOptions(); }); }
    void changeAddress() override { command("address", [this] { DesignProgram::changeAddress(); }); }
    void searchQuestion() override { command("find", [this] { DesignProgram::searchQuestion(); }); }
    void editSkipPatterns() override { command("skip", [this] { DesignProgram::editSkipPatterns(); }); }
    void defineMatrix() override { command("matrix", [this] { DesignProgram::defineMatrix(); }); }
    void printQuestions() override { command("print", [this] { DesignProgram::printQuestions(); }); }
    void exportQuestions() override { command("export", [this] { DesignProgram::exportQuestions(); }); }
    void reorderQuestions() override { command("reorder", [this] { DesignProgram::reorderQuestions(); }); }
    void cloneToSurvey() override { command("clone", [this] { DesignProgram::cloneToSurvey(); }); }
    void mergeSurvey() override { command("merge", [this] { DesignProgram::mergeSurvey(); }); }
    void copyToNetwork() override { command("network", [this] { DesignProgram::copyToNetwork(); }); }
    void generateHTML() override { command("html", [this] { DesignProgram::generateHTML(); }); }
    void complexHTML() override { command("html multi", [this] { DesignProgram::complexHTML(); }); }
    void generateJAVA() override { command("java", [this] { DesignProgram::generateJAVA(); }); }
    void copyToDrive(int d) override {
        command("disk " + std::to_string(d), [this, d] { DesignProgram::copyToDrive(d); });
    }
    void copyToMailDisk(int d) override {
        command("mail " + std::to_string(d), [this, d] { DesignProgram::copyToMailDisk(d); });
    }
    void setTextSize(int16_t v) override {
        command("size " + std::to_string(v), [this, v] { DesignProgram::setTextSize(v); });
    }
    void setTextAlignment(int16_t v) override {
        command("align " + std::to_string(v), [this, v] { DesignProgram::setTextAlignment(v); });
    }
};

// Host first, program after it, so that the program goes first.
class QuillmarkStart : public ::testing::Test {
protected:
    forms::TestHost host;
    StepRecordingProgram program{host};
    TempDir dir;
    int endCalls = 0;

    QuillmarkStart() {
        host.setScreenSize(15360, 11520);
        program.programFolder = dir.path();
        program.endProgram = [this] { ++endCalls; };
    }

    formMain& start(const std::string& commandLine = {}) {
        program.commandLine = commandLine;
        formMain& m = program.formMain.get();
        m.show();
        return m;
    }

    std::string twoQuestionSurvey(const std::string& base = "Poll", bool textStore = true) {
        SurveyBuilder b;
        b.addQuestion(FixtureQuestion::singleChoice("AGE", "How old are you?", {{"Young", 0}, {"Old", 0}}));
        b.addQuestion(FixtureQuestion::openEnded("WHY", "Why?", 100));
        return b.write(dir.path(), base, textStore);
    }
};

std::vector<forms::Menu*> surveyMenus(formMain& m) {
    return {&m.menuEdit,  &m.menuQuestionText,  &m.menuAlignText,  &m.menuSearchQuestion, &m.menuReOrder,
            &m.menuMerge, &m.menuCreateTopBar, &m.menuDistribute, &m.menuInternet};
}

void expectNoSurveyState(formMain& m) {
    EXPECT_EQ(m.caption(), "Quillmark Enterprise Edition");
    EXPECT_EQ(m.labelQNumberShow.caption(), "0");
    EXPECT_EQ(m.labelQNumberTotal.caption(), "0");
    EXPECT_TRUE(m.frameStart.visible());
    EXPECT_FALSE(m.framePullDown.visible());
    // Only New Survey, Open Survey, Printer Setup, Exit and Help are usable.
    for (forms::Menu* usable : {&m.menuCreateSurvey, &m.menuOpenSurvey, &m.menuPrinterSelection,
                                &m.menuExitProgram, &m.menuHelpHelp})
        EXPECT_TRUE(usable->menuUsable()) << usable->name();
    for (forms::Menu* off : {&m.menuCloseSurvey, &m.menuSurveyDetails, &m.menuPrintQuestions,
                             &m.menuExportQuestions})
        EXPECT_FALSE(off->menuUsable()) << off->name();
    for (forms::Menu* menu : surveyMenus(m)) EXPECT_FALSE(menu->visible()) << menu->name();
    for (forms::Menu* item : {&m.menuSurveyOptions, &m.menuReOrderQuestions, &m.menuCloneToSurvey,
                              &m.menuMergeSurvey, &m.menuGenerateHTML, &m.menuNetwork})
        EXPECT_FALSE(item->menuUsable()) << item->name();
}

void expectSurveyOpenState(formMain& m, const std::string& path, int questions) {
    EXPECT_EQ(m.caption(), "Survey file name> " + path);
    EXPECT_EQ(m.labelQNumberTotal.caption(), std::to_string(questions));
    EXPECT_FALSE(m.frameStart.visible());
    EXPECT_TRUE(m.framePullDown.visible());
    EXPECT_FALSE(m.menuCreateSurvey.enabled());
    EXPECT_FALSE(m.menuOpenSurvey.enabled());
    for (forms::Menu* usable : {&m.menuCloseSurvey, &m.menuSurveyDetails, &m.menuPrintQuestions,
                                &m.menuExportQuestions, &m.menuPrinterSelection, &m.menuExitProgram,
                                &m.menuHelpHelp, &m.menuSurveyOptions, &m.menuChangeAddress,
                                &m.menuFontWinNormal, &m.menuAlignCenter, &m.menuSearchQuestion,
                                &m.menuSkipPatterns, &m.menuSetMatrix, &m.menuReOrderQuestions,
                                &m.menuCloneToSurvey, &m.menuMergeSurvey, &m.menuNetwork, &m.menuGenerateHTML,
                                &m.menuComplexHTML, &m.menuGenerateJAVA})
        EXPECT_TRUE(usable->menuUsable()) << usable->name();
    EXPECT_TRUE(m.menuDiskDrive(1).menuUsable());
    EXPECT_TRUE(m.menuMailDrive(0).menuUsable());
    if (questions > 0) {
        EXPECT_TRUE(m.scrollBarQuestion.enabled());
        EXPECT_EQ(m.scrollBarQuestion.min(), 1);
        EXPECT_EQ(m.scrollBarQuestion.max(), questions);
    } else {
        EXPECT_FALSE(m.scrollBarQuestion.enabled());
    }
}

TEST_F(QuillmarkStart, StartWithoutCommandLineSetsDefaultsAndShowsTheStartFrame) {
    program.fieldDelimiter = "x";
    program.printFontName = "Courier";
    program.includeReturnAddress = 0;
    program.suppressQuestionNumbers = 1;
    program.resetPrintMargins = 0;
    program.keywordListIncomplete = -1;
    program.editorReady = -1;
    program.tdbBanner.clear();
    formMain& m = start();

    expectNoSurveyState(m);
    EXPECT_EQ(program.sdbOpen, 0);
    EXPECT_EQ(program.fieldDelimiter, ",");
    EXPECT_EQ(program.delimiterReplacement, ";");
    EXPECT_EQ(program.textSample, "ABCDEFGHI abcdefghi0");
    EXPECT_EQ(program.resetPrintMargins, -1);
    EXPECT_EQ(program.printFontIndex, 0);
    EXPECT_EQ(program.printFontName, "Arial");
    EXPECT_EQ(program.includeReturnAddress, 1);
    EXPECT_EQ(program.suppressQuestionNumbers, 0);
    EXPECT_EQ(program.suppressChange, 0);
    EXPECT_EQ(program.keywordListIncomplete, 0);
    EXPECT_EQ(program.editorReady, 0);
    ASSERT_EQ(program.tdbBanner.size(), 160u);
    EXPECT_EQ(program.tdbBanner,
              "Orvaliscope Version 9.0 Format by Bellquistavernion\r\n"
              "WARNING - Do NOT edit this file! Adding or Deleting\r\n"
              "a single character will corrupt pointers to answers.\r\n");

    // Top of the screen, centred across it; the fixed size; no Maximize button (fixed border).
    EXPECT_EQ(m.top(), 0);
    EXPECT_EQ(m.left(), (15360 - 12000) / 2);
    EXPECT_EQ(m.width(), 12000);
    EXPECT_EQ(m.height(), 8580);
    EXPECT_EQ(m.borderStyle(), forms::BorderStyle::FixedSingle);
    EXPECT_EQ(m.labelWelcome.caption(), "Welcome to the Quillmark by Bellquistavernion");
    EXPECT_EQ(host.pointer(), forms::Pointer::Default);
    EXPECT_FALSE(program.formOpenfile.isLoaded());
    EXPECT_FALSE(program.formOpenWhat.isLoaded());
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(QuillmarkStart, StartUpRunsTheEditorStepsBeforeTheCommandLine) {
    start(twoQuestionSurvey());
    EXPECT_EQ(program.steps, (std::vector<std::string>{"fonts", "counts", "options", "unload", "question"}));
}

TEST_F(QuillmarkStart, CommandLineOpensTheSurveyBeforeTheWindowWaits) {
    const std::string sdb = twoQuestionSurvey();
    formMain& m = start(sdb);
    ASSERT_EQ(program.sdbOpen, -1);
    expectSurveyOpenState(m, sdb, 2);
    EXPECT_EQ(program.keywordList, (std::vector<std::string>{"AGE", "WHY"}));
    EXPECT_EQ(program.currentQuestion, 1);
    EXPECT_EQ(m.labelQNumberShow.caption(), "1");
    EXPECT_EQ(m.scrollBarQuestion.value(), 1);
    ASSERT_EQ(m.comboBoxKeyword.listCount(), 2);
    EXPECT_EQ(m.comboBoxKeyword.list(1), "WHY");
    EXPECT_EQ(m.comboBoxKeyword.text(), "AGE");
    EXPECT_EQ(m.comboBoxRatingType.listCount(), 9);
    EXPECT_EQ(m.comboBoxPossibleAnswers.listCount(), 115);
    EXPECT_EQ(m.comboBoxPossibleLength.list(114), "Up To 30,000 characters max.");
    EXPECT_EQ(m.comboBoxNumeric.top(), 4350);
    EXPECT_EQ(m.comboBoxNumeric.left(), 4575);
    EXPECT_FALSE(m.frameReadQuestionStatus.visible());
}

TEST_F(QuillmarkStart, CommandLineWithAnOldFormatRepeatsTheOpenAfterAConversion) {
    SurveyBuilder b;
    b.header().formatVersion = 9.5f;
    b.addQuestion(FixtureQuestion::info("INTRO", "Hello"));
    const std::string sdb = b.write(dir.path(), "Old");
    const std::string convert =
        "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?";
    const std::string reopen =
        "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nWould you like to open it now?";
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convert, MsgResult::Yes);
    host.expectMsgBox("Open File with Orvaliscope 99 Format?", reopen, MsgResult::Yes);
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convert, MsgResult::No);
    formMain& m = start(sdb);
    EXPECT_EQ(host.startedPrograms().size(), 1u);
    EXPECT_EQ(program.sdbOpen, 0);
    expectNoSurveyState(m);
}

TEST_F(QuillmarkStart, CommandLineNamingASurveyWithRespondentsWithoutTextStoreIsRefused) {
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("AGE", "How old are you?", {{"Young", 0}, {"Old", 0}}));
    b.addRespondent({});
    const std::string sdb = b.write(dir.path(), "NoTexts", false);
    const std::string tdb = dir.file("NoTexts.tdb");
    host.expectMsgBox("Open File Error", tdb + " file not found.\r\nCan not open the survey without this file!",
                      MsgResult::OK);
    formMain& m = start(sdb);
    EXPECT_EQ(program.sdbOpen, 0);
    expectNoSurveyState(m);
    EXPECT_TRUE(m.comboBoxKeyword.listCount() == 0);
}

TEST_F(QuillmarkStart, CommandLineNamingNoFileOpensNothingAndCreatesNothing) {
    const std::string missing = dir.file("Missing.sdb");
    host.expectMsgBox("Open File Error", missing + " file not found.\r\nCan not open the survey!", MsgResult::OK);
    formMain& m = start(missing);
    expectNoSurveyState(m);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(QuillmarkStart, EmptySurveyOpensWithTheScrollBarDisabled) {
    SurveyBuilder b;
    const std::string sdb = b.write(dir.path(), "Empty", false);
    formMain& m = start(sdb);
    ASSERT_EQ(program.sdbOpen, -1);
    expectSurveyOpenState(m, sdb, 0);
    EXPECT_EQ(readBytes(dir.file("Empty.tdb")), program.tdbBanner);
}

TEST_F(QuillmarkStart, CloseSurveyPutsTheWindowBackWithoutASurvey) {
    const std::string sdb = twoQuestionSurvey();
    formMain& m = start(sdb);
    ASSERT_EQ(program.sdbOpen, -1);
    m.frameKeywordSelections.setVisible(true);
    m.listBoxKeywordSelections.addItem("1 - AGE");
    ASSERT_TRUE(m.menuCloseSurvey.choose());
    EXPECT_EQ(program.sdbOpen, 0);
    EXPECT_FALSE(program.files.sdb.isOpen());
    EXPECT_FALSE(program.files.tdb.isOpen());
    expectNoSurveyState(m);
    EXPECT_EQ(m.comboBoxKeyword.listCount(), 0);
    EXPECT_EQ(m.comboBoxRatingType.listCount(), 0);
    EXPECT_FALSE(m.comboBoxRatingType.enabled());
    EXPECT_EQ(m.listBoxKeywordSelections.listCount(), 0);
    EXPECT_FALSE(m.frameKeywordSelections.visible());

    // And Open Survey from the menu brings it back.
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        EXPECT_EQ(f.caption(), "Select a Survey to Open");
        program.openFile.fileChosen = -1;
        program.openFile.chosenFolder = dir.path() + "/";
        program.openFile.chosenFileName = "Poll.sdb";
        f.hide();
    });
    ASSERT_TRUE(m.menuOpenSurvey.choose());
    EXPECT_EQ(program.sdbOpen, -1);
    expectSurveyOpenState(m, sdb, 2);
}

TEST_F(QuillmarkStart, StartPictureIsShownCentredOrLeftHiddenWhenMissingOrDamaged) {
    struct Case {
        const char* name;
        std::string bytes;   // empty: no file
        bool shown;
    };
    const std::vector<Case> cases = {
        {"missing", "", false},
        {"damaged", "BM this is not a bitmap at all", false},
        {"empty header", std::string(10, '\0'), false},
        {"sound", bitmap(40, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::TestHost h;
        h.setScreenSize(15360, 11520);
        TempDir folder;
        if (!c.bytes.empty()) writeBytes(folder.file("Quillmark.bmp"), c.bytes);
        quillmark::DesignProgram p(h);
        p.programFolder = folder.path();
        formMain& m = p.formMain.get();
        m.show();
        EXPECT_EQ(m.pictureGlobal.visible(), c.shown);
        EXPECT_EQ(p.programPictureShown, c.shown ? -1 : 0);
        EXPECT_TRUE(m.frameStart.visible());
        if (c.shown) {
            const double w = m.pictureGlobal.width(), ht = m.pictureGlobal.height();
            EXPECT_NEAR(m.pictureGlobal.left() + w / 2, m.frameStart.width() / 2, 1);
            EXPECT_NEAR(m.pictureGlobal.top() + ht / 2, m.frameStart.height() / 2, 1);
        }
        // The window stays usable: Exit still works.
        EXPECT_TRUE(m.menuExitProgram.choose());
    }
}

TEST_F(QuillmarkStart, SizeRuleKeepsTheWindowAt12000By8580) {
    formMain& m = start();
    EXPECT_FALSE(m.userResize(9000, 6000));   // no sizing border
    m.setWidth(9000);
    m.setHeight(5000);
    EXPECT_EQ(m.width(), 12000);
    EXPECT_EQ(m.height(), 8580);

    // Minimised the window is left alone; restored it gets its size back.
    ASSERT_TRUE(m.userSetWindowState(forms::WindowState::Minimized));
    m.setWidth(3000);
    EXPECT_EQ(m.width(), 3000);
    ASSERT_TRUE(m.userSetWindowState(forms::WindowState::Normal));
    EXPECT_EQ(m.width(), 12000);
    EXPECT_EQ(m.height(), 8580);
}

TEST_F(QuillmarkStart, StartPictureOffersNewOrOpen) {
    writeBytes(dir.file("Quillmark.bmp"), bitmap(40, 20));
    formMain& m = start();
    // The close box of the start dialog: nothing further.
    host.onModal<quillmark::formOpenWhat>([&](quillmark::formOpenWhat& f) {
        EXPECT_EQ(f.caption(), "Create and Open Options");
        EXPECT_EQ(f.buttonOpenStart(1).caption(), "&Create a New Survey");
        EXPECT_EQ(f.buttonOpenStart(2).caption(), "&Open Existing Survey");
        // Centred over the main window.
        EXPECT_NEAR(f.left() + f.width() / 2, m.left() + m.width() / 2, 1);
        f.closeBox();
    });
    ASSERT_TRUE(m.pictureGlobal.click());
    EXPECT_EQ(program.openWhatChoice, 0);
    EXPECT_EQ(host.modalShows(), (std::vector<std::string>{"formOpenWhat"}));

    // Open Existing Survey: the file-open dialog.
    host.onModal<quillmark::formOpenWhat>([&](quillmark::formOpenWhat& f) { f.buttonOpenStart(2).click(); });
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) { f.hide(); });
    ASSERT_TRUE(m.pictureGlobal.click());
    EXPECT_EQ(program.openWhatChoice, 2);
    EXPECT_EQ(host.modalShows().back(), "formOpenfile");

    // Create a New Survey: New Survey's file-name dialog.
    host.onModal<quillmark::formOpenWhat>([&](quillmark::formOpenWhat& f) { f.buttonOpenStart(1).click(); });
    host.onModal<quillmark::formCreateSurvey>([&](quillmark::formCreateSurvey& f) { f.closeBox(); });
    ASSERT_TRUE(m.pictureGlobal.click());
    EXPECT_EQ(program.openWhatChoice, 1);
    EXPECT_EQ(host.modalShows().back(), "formCreateSurvey");
    EXPECT_EQ(program.sdbOpen, 0);
}

TEST_F(QuillmarkStart, StartDialogF1OpensHelpAndOtherKeysDoNothing) {
    writeBytes(dir.file("Quillmark.bmp"), bitmap(40, 20));
    formMain& m = start();
    host.onModal<quillmark::formOpenWhat>([&](quillmark::formOpenWhat& f) {
        f.buttonOpenStart(1).setFocus();
        f.pressKey(forms::key::F1);
        f.pressKey('A');
        EXPECT_TRUE(f.visible());
        f.closeBox();
    });
    m.pictureGlobal.click();
    ASSERT_EQ(host.helpCalls().size(), 1u);
    EXPECT_EQ(host.helpCalls()[0].key, "Quillmark");
}

TEST_F(QuillmarkStart, SurveyDetailsReadsTheCountsHeldInTheFileNow) {
    const std::string sdb = twoQuestionSurvey();
    formMain& m = start(sdb);
    ASSERT_EQ(program.sdbOpen, -1);
    // Another copy stored 7 respondents since the open.
    {
        files::ByteFile f;
        f.open(sdb, files::Share::Shared);
        f.write(9, std::string("\x07\x00\x00\x00", 4));
    }
    host.expectMsgBox("Details about this survey", "7 Respondents\r\n2 Questions\r\n", MsgResult::OK);
    ASSERT_TRUE(m.menuSurveyDetails.choose());
    EXPECT_EQ(host.msgBoxes().back().icon, forms::MsgIcon::Information);
}

TEST_F(QuillmarkStart, HelpAndPrinterSetup) {
    formMain& m = start();
    ASSERT_TRUE(m.menuHelpHelp.choose());
    ASSERT_EQ(host.helpCalls().size(), 1u);
    EXPECT_EQ(host.helpCalls()[0].key, "Quillmark");

    // Chosen or cancelled, the next print set-up starts from its default margins.
    for (bool chosen : {true, false}) {
        program.resetPrintMargins = 0;
        host.expectPrinterDialog(chosen);
        ASSERT_TRUE(m.menuPrinterSelection.choose());
        EXPECT_EQ(program.resetPrintMargins, -1);
    }
}

TEST_F(QuillmarkStart, QuestionTextMenuChecksTheHeaderSettings) {
    const std::string sdb = twoQuestionSurvey();
    formMain& m = start(sdb);
    struct Case {
        int16_t size, align;
        forms::Menu* sizeItem;
        forms::Menu* alignItem;
    };
    const std::vector<Case> cases = {{0, 0, &m.menuFontWinNormal, &m.menuAlignLeft},
                                     {1, 1, &m.menuFontWinSmall, &m.menuAlignRight},
                                     {2, 2, &m.menuFontWinLarge, &m.menuAlignCenter},
                                     {3, 7, &m.menuFontDosMode, nullptr}};
    for (const Case& c : cases) {
        program.surveyHeader.surveyOptions.textSizeMode = c.size;
        program.surveyHeader.surveyOptions.textAlignment = c.align;
        ASSERT_TRUE(m.menuQuestionText.choose());
        for (forms::Menu* item : {&m.menuFontWinNormal, &m.menuFontWinSmall, &m.menuFontWinLarge, &m.menuFontDosMode})
            EXPECT_EQ(item->checked(), item == c.sizeItem) << item->name() << " size " << c.size;
        for (forms::Menu* item : {&m.menuAlignLeft, &m.menuAlignRight, &m.menuAlignCenter})
            EXPECT_EQ(item->checked(), item == c.alignItem) << item->name() << " align " << c.align;
    }
}

TEST_F(QuillmarkStart, MenuCommandsOfOtherWindowsRunOnlyWithASurvey) {
    std::vector<std::string> ran;
    program.ran = &ran;

    formMain& m = start();
    const std::vector<std::pair<forms::Menu*, std::string>> items = {
        {&m.menuSurveyOptions, "options"},   {&m.menuChangeAddress, "address"},
        {&m.menuSearchQuestion, "find"},     {&m.menuSkipPatterns, "skip"},
        {&m.menuSetMatrix, "matrix"},        {&m.menuPrintQuestions, "print"},
        {&m.menuExportQuestions, "export"},  {&m.menuReOrderQuestions, "reorder"},
        {&m.menuCloneToSurvey, "clone"},     {&m.menuMergeSurvey, "merge"},
        {&m.menuNetwork, "network"},         {&m.menuGenerateHTML, "html"},
        {&m.menuComplexHTML, "html multi"},  {&m.menuGenerateJAVA, "java"},
        {&m.menuDiskDrive(1), "disk 1"},     {&m.menuMailDrive(0), "mail 0"},
        {&m.menuFontWinLarge, "size 2"},     {&m.menuFontDosMode, "size 3"},
        {&m.menuAlignRight, "align 1"},      {&m.menuAlignCenter, "align 2"},
    };
    for (auto& [item, name] : items) EXPECT_FALSE(item->choose()) << name;
    EXPECT_TRUE(ran.empty());

    start(twoQuestionSurvey());
    program.formMain.unload();
    ran.clear();
    formMain& open = start(dir.file("Poll.sdb"));
    ASSERT_EQ(program.sdbOpen, -1);
    const std::vector<std::pair<forms::Menu*, std::string>> openItems = {
        {&open.menuSurveyOptions, "options"},  {&open.menuDiskDrive(1), "disk 1"},
        {&open.menuMailDrive(0), "mail 0"},    {&open.menuFontDosMode, "size 3"},
        {&open.menuAlignCenter, "align 2"},    {&open.menuGenerateJAVA, "java"}};
    for (auto& [item, name] : openItems) {
        ran.clear();
        EXPECT_TRUE(item->choose()) << name;
        EXPECT_EQ(ran, std::vector<std::string>{name});
    }
    expectSurveyOpenState(open, dir.file("Poll.sdb"), 2);
}

TEST_F(QuillmarkStart, ExitEndsTheProgramAndClosesTheFiles) {
    formMain& m = start(twoQuestionSurvey());
    ASSERT_EQ(program.sdbOpen, -1);
    ASSERT_TRUE(m.menuExitProgram.choose());
    EXPECT_TRUE(program.programEnded);
    EXPECT_EQ(endCalls, 1);
    EXPECT_FALSE(program.formMain.isLoaded());
    EXPECT_FALSE(program.files.sdb.isOpen());
    EXPECT_FALSE(program.files.tdb.isOpen());
    EXPECT_TRUE(host.msgBoxes().empty());
}

TEST_F(QuillmarkStart, CloseBoxClosesTheSurveyAndEndsTheProgram) {
    for (bool withSurvey : {false, true}) {
        SCOPED_TRACE(withSurvey ? "with a survey" : "without a survey");
        endCalls = 0;
        program.programEnded = false;
        formMain& m = start(withSurvey ? twoQuestionSurvey() : std::string());
        ASSERT_EQ(program.sdbOpen, withSurvey ? -1 : 0);
        ASSERT_TRUE(m.closeBox());
        EXPECT_TRUE(program.programEnded);
        EXPECT_EQ(endCalls, 1);
        EXPECT_FALSE(program.formMain.isLoaded());
        EXPECT_FALSE(program.files.sdb.isOpen());
        EXPECT_EQ(program.sdbOpen, 0);
    }
}

}  // namespace
