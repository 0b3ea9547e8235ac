#include "quillmark/store/survey_opening.h"

#include <algorithm>
#include <filesystem>

#include "core/dialogs/form_openfile.h"
#include "platform/basic/basic.h"
#include "quillmark/store/question_merge.h"
#include "quillmark/store/question_selection.h"
#include "quillmark/store/record_layer.h"
#include "store_test_support.h"
#include "testing/temp_folder.h"
#include "testing/spelt_family.h"
#include "testing/odd_files.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::readFileBytes;

// Records what the store shows, in order.
struct RecordingView : HeadlessDesignerView {
    using HeadlessDesignerView::HeadlessDesignerView;
    std::vector<std::string> calls;
    EditorLists lists;
    int focused = 0;

    void showSurveyOpened() override { calls.push_back("opened"); }
    void showSurveyClosed() override { calls.push_back("closed"); }
    void fillEditorLists(const EditorLists& l) override {
        lists = l;
        calls.push_back("lists");
    }
    void applyTextSize(int16_t m) override { calls.push_back("size " + std::to_string(m)); }
    void applyTextAlignment(int16_t a) override { calls.push_back("align " + std::to_string(a)); }
    void showCurrentQuestion() override { calls.push_back("question " + std::to_string(designer_.currentQuestion)); }
    void unloadOptionsDialog() override { calls.push_back("unload options"); }
    void focusQuestionScroll() override { ++focused; }
};

struct SurveyOpeningTest : StoreFixture {
    RecordingView view{designer};
    std::vector<std::string>& calls = view.calls;
    EditorLists& lists = view.lists;

    SurveyOpeningTest() { designer.setView(view); }
    void open(const std::string& path) {
        designer.sdbPath = path;
        openSurveyForEditing(designer);
    }
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    const std::string convertText =
        "This Orvaliscope file needs to be\r\nconverted to the new 99 format!\r\n\r\nWould you like to convert it now?";
    const std::string openText =
        "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nWould you like to open it now?";
};

TEST_F(SurveyOpeningTest, OpensASurveyAndReadsEveryKeyword) {
    const auto path = threeQuestionSurvey(1);
    const auto before = readFileBytes(path);
    open(path);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(designer.mainCaption, "Survey file name> " + path);
    EXPECT_EQ(designer.keywordList, (std::vector<std::string>{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(designer.currentQuestion, 1);
    EXPECT_TRUE(designer.files.tdb.isOpen());
    EXPECT_TRUE(has("opened"));
    EXPECT_TRUE(has("size 0"));
    EXPECT_TRUE(has("align 0"));
    EXPECT_EQ(calls.back(), "question 1");
    EXPECT_EQ(readFileBytes(path), before);   // nothing written when the settings are sound
    EXPECT_EQ(host.startedPrograms().size(), 0u);
}

TEST_F(SurveyOpeningTest, EditorListsHoldTheirEntries) {
    open(threeQuestionSurvey(0));
    EXPECT_EQ(lists.ratingTypes.size(), 9u);
    EXPECT_EQ(lists.ratingTypes[8], "Dual Scale - Comparative Input");
    EXPECT_EQ(lists.numbering[2], "Label Buttons 0 center -to+");
    ASSERT_EQ(lists.possibleAnswers.size(), 115u);
    EXPECT_EQ(lists.possibleAnswers[0], "Choose from 1 possible answer");
    EXPECT_EQ(lists.possibleAnswers[114], "Choose from 115 possible answers");
    ASSERT_EQ(lists.possibleLength.size(), 115u);
    EXPECT_EQ(lists.possibleLength[113], "Up to 114 characters maximum");
    EXPECT_EQ(lists.possibleLength[114], "Up To 30,000 characters max.");
    ASSERT_EQ(lists.possible2Scales.size(), 10u);
    EXPECT_EQ(lists.possible2Scales[9], "10 possible answers each column");
    EXPECT_EQ(lists.possibleIsNone, (std::vector<std::string>{"No Possible Answers"}));
}

TEST_F(SurveyOpeningTest, FormatCheck) {
    struct Case {
        int16_t mark;
        float version;
        bool opens;
    };
    for (const Case c : {Case{5354, 9.0f, true}, Case{5354, 10.0f, true}, Case{5354, 9.5f, false},
                         Case{1029, 9.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.mark) + " " + std::to_string(c.version));
        survey_testing::SurveyBuilder b;
        b.header().fileMark = c.mark;
        b.header().formatVersion = c.version;
        const auto path = b.write(dir.path(), "F" + std::to_string(c.mark) + std::to_string(int(c.version * 10)));
        const auto before = readFileBytes(path);
        if (!c.opens) host.expectMsgBox("Convert File to New Orvaliscope Format?", convertText, forms::MsgResult::No);
        open(path);
        EXPECT_EQ(designer.sdbOpen, c.opens ? -1 : 0);
        EXPECT_EQ(designer.files.sdb.isOpen(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(readFileBytes(path), before);
        }
        menuCloseSurvey_Click(designer);
    }
}

TEST_F(SurveyOpeningTest, ConversionStartsTheConverterAndAsksToOpenAgain) {
    survey_testing::SurveyBuilder b;
    b.header().fileMark = 1029;
    const auto path = b.write(dir.path(), "Old survey");
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convertText, forms::MsgResult::Yes);
    host.expectMsgBox("Open File with Orvaliscope 99 Format?", openText, forms::MsgResult::Yes);
    open(path);
    EXPECT_EQ(designer.reopenRequested, -1);
    EXPECT_EQ(designer.sdbOpen, 0);
    ASSERT_EQ(host.startedPrograms().size(), 1u);
    // The path with its blank reaches the converter as one argument.
    EXPECT_EQ(host.startedPrograms()[0], (forms::ProgramStart{"/opt/quillmark/zentconv", {path}}));
}

TEST_F(SurveyOpeningTest, ConverterThatCannotStartIsReportedAndNotAskedAbout) {
    survey_testing::SurveyBuilder b;
    b.header().fileMark = 1029;
    const auto path = b.write(dir.path(), "Old");
    host.setStartProgramResult(false);
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convertText, forms::MsgResult::Yes);
    host.expectMsgBox("File Conversion Error",
                      "The converter /opt/quillmark/zentconv could not be started.\r\nThe file " + path +
                          " was not converted.",
                      forms::MsgResult::OK);
    open(path);
    EXPECT_EQ(designer.reopenRequested, 0);
}

TEST_F(SurveyOpeningTest, MissingOrShortFileIsRefusedAndNeverCreated) {
    const auto missing = dir.file("Nothing.sdb");
    host.expectMsgBox("Open File Error", missing + " file not found.\r\nCan not open the survey!", forms::MsgResult::OK);
    open(missing);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_FALSE(fileExists(missing));
    EXPECT_FALSE(fileExists(dir.file("Nothing.tdb")));

    const auto shortFile = dir.file("Short.sdb");
    survey_testing::writeFileBytes(shortFile, std::string(100, 'x'));
    host.expectMsgBox("Open File Error", shortFile + " is not a survey file:\r\nit is shorter than one record.",
                      forms::MsgResult::OK);
    open(shortFile);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_EQ(readFileBytes(shortFile), std::string(100, 'x'));
    EXPECT_FALSE(fileExists(dir.file("Short.tdb")));
}

// A folder, a named pipe, a socket or a device in the place of one of the survey's files is
// refused as a file that cannot be read (OK only, no Retry), and nothing on disk changes: a
// text store taken for missing would be created for a survey without questions.
TEST_F(SurveyOpeningTest, ANameThatIsNotAPlainFileInASurveyFilesPlaceIsRefusedWithNothingChanged) {
    for (const int respondents : {0, 2}) {
        SCOPED_TRACE(std::to_string(respondents) + " respondents");
        survey_testing::SurveyBuilder b;
        if (respondents > 0)
            b.addQuestion(survey_testing::FixtureQuestion::singleChoice("Q1", "Question 1", {{"Yes", 0}}));
        for (int r = 1; r <= respondents; ++r) b.addRespondent({});
        const auto changed = survey_testing::changedByOpeningWithOddFiles(
            dir.folder(std::to_string(respondents)), [&](const std::string& place) { return b.write(place, "Poll"); },
            [&](const std::string& path, const std::string& odd, const std::string& label) {
                SCOPED_TRACE(label);
                host.expectMsgBox("Error Message", "File type access error.\r\n" + odd, forms::MsgResult::OK);
                open(path);
                host.verifyExpectations();
                EXPECT_EQ(designer.sdbOpen, 0);
                EXPECT_FALSE(designer.files.sdb.isOpen() || designer.files.tdb.isOpen());
            });
        EXPECT_EQ(changed, std::vector<std::string>{});
    }
}

// A definition cut short (its header counts more questions than the file holds) is refused as
// the other programs refuse it: nothing is shown, written or created.
TEST_F(SurveyOpeningTest, TruncatedDefinitionIsRefused) {
    const std::string path = threeQuestionSurvey(0);
    const std::string cut = readFileBytes(path).substr(0, 3 * 2048);   // header and two of the three questions
    survey_testing::writeFileBytes(path, cut);
    host.expectMsgBox("Open File Error",
                      "The survey file " + path + " cannot be opened:\r\nThe survey file is shorter than its 3 "
                      "questions need.",
                      forms::MsgResult::OK);
    open(path);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_FALSE(designer.files.sdb.isOpen());
    EXPECT_FALSE(has("opened"));
    EXPECT_TRUE(designer.keywordList.empty());
    EXPECT_EQ(readFileBytes(path), cut);
}

TEST_F(SurveyOpeningTest, SurveyWithoutQuestionsGetsANewTextStore) {
    survey_testing::SurveyBuilder b;
    const auto path = b.write(dir.path(), "Empty", false);
    open(path);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(readFileBytes(dir.file("Empty.tdb")), survey_testing::textStoreHeader());
    EXPECT_TRUE(designer.keywordList.empty());
    EXPECT_FALSE(has("question 1"));
}

// A survey with respondents whose text store is missing is refused: their texts are gone. One
// without respondents has nothing in a store, so it gets a new one (before, it was refused too, and
// a survey moved alone to another folder would not open here until another program had opened it).
TEST_F(SurveyOpeningTest, SurveyWithQuestionsButNoTextStoreIsRefusedOnlyWithRespondents) {
    {
        const auto path = threeQuestionSurvey(2);
        std::filesystem::remove(dir.file("Poll.tdb"));
        host.expectMsgBox("Open File Error",
                          dir.file("Poll.tdb") + " file not found.\r\nCan not open the survey without this file!",
                          forms::MsgResult::OK);
        open(path);
        EXPECT_EQ(designer.sdbOpen, 0);
        EXPECT_FALSE(designer.files.sdb.isOpen());
        EXPECT_TRUE(has("closed"));
        EXPECT_FALSE(fileExists(dir.file("Poll.tdb")));
    }
    const auto path = threeQuestionSurvey(0, "Fresh");
    std::filesystem::remove(dir.file("Fresh.tdb"));
    open(path);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(readFileBytes(dir.file("Fresh.tdb")), survey_testing::textStoreHeader());
}

TEST_F(SurveyOpeningTest, HeaderLockHeldElsewhereIsRetriedThenReported) {
    const auto path = threeQuestionSurvey(0);
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    other.lockRecord(1);
    host.expectMsgBox("Error Message", "Access To File Denied!", forms::MsgResult::Cancel);
    open(path);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_FALSE(designer.files.sdb.isOpen());
    EXPECT_GE(host.sleptMs(), 49 * 10);   // the silent tries waited between them
}

TEST_F(SurveyOpeningTest, DisplaySettingsOutOfRangeAreStoredAsZeroUnderTheLock) {
    survey_testing::SurveyBuilder b;
    b.header().options.textSizeMode = 7;
    b.header().options.textAlignment = 2;
    b.addQuestion(survey_testing::FixtureQuestion::info("K", "x"));
    for (int r = 0; r < 4; ++r) b.addRespondent({});
    const auto path = b.write(dir.path());
    open(path);
    const auto header = survey_testing::readSurvey(path).header;
    EXPECT_EQ(header.options[5], 0);
    EXPECT_EQ(header.options[6], 2);
    EXPECT_EQ(header.respondentCount, 4);
    EXPECT_TRUE(has("size 0"));
    EXPECT_TRUE(has("align 2"));
}

TEST_F(SurveyOpeningTest, ResponseFileOfTheWrongSizeIsReported) {
    const auto path = threeQuestionSurvey(2);
    auto rdb = readFileBytes(dir.file("Poll.rdb"));
    survey_testing::writeFileBytes(dir.file("Poll.rdb"), rdb + "xyz");
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title == "Response File Warning") return forms::MsgResult::OK;
        return std::nullopt;
    });
    open(path);
    EXPECT_EQ(designer.sdbOpen, -1);   // the user is told; the survey still opens
    ASSERT_EQ(host.msgBoxes().size(), 1u);
    EXPECT_NE(host.msgBoxes()[0].text.find("does not match"), std::string::npos);
}

// Surveys whose names differ only in case are two surveys, also when named with a dot ("Sales.2024"
// makes "Sales.sdb4"): opening one checks and uses its own response file and text store, never the
// other's; a survey whose files are spelt in mixed case is opened with its own files, whatever
// their case, also beside a copy of its definition kept under another name (a backup is no survey).
TEST_F(SurveyOpeningTest, EachSurveyOpensWithItsOwnFilesWhateverTheCase) {
    struct Case {
        std::string opened;
        std::vector<std::string> family, other;   // definition, responses, texts as on disk
    };
    std::vector<Case> cases = {
        {"fruit.sdb", {"fruit.sdb", "", "fruit.tdb"}, {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}},
        {"fruit.sdb", {"fruit.sdb", "", "fruit.tdb"}, {"Fruit.sdb", "FRUIT.rdb", "FRUIT.tdb"}},
        {"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {}},
        {"SALES.sdb4", {"SALES.sdb4", "", "SALES.tdb4"}, {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}},
        {"Sales.sdb4", {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}, {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}},
        {"Sales.SDB4", {"Sales.SDB4", "sales.rdb4", "sales.tdb4"}, {}},
    };
    for (const std::string& copy : survey_testing::pollDefinitionCopies())
        cases.push_back({"Poll.SDB", {"Poll.SDB", "poll.rdb", "poll.tdb"}, {copy}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened + " beside " + (c.other.empty() ? "nothing" : c.other[0]));
        for (const std::string& name : survey_testing::namesIn(dir.path())) std::filesystem::remove(dir.file(name));
        survey_testing::writeSpelt(threeQuestions(2), dir.path(), c.family);
        if (c.family[1].empty()) {   // a survey without respondents
            std::string sdb = readFileBytes(dir.file(c.family[0]));
            sdb.replace(8, 4, std::string(4, '\0'));
            survey_testing::writeFileBytes(dir.file(c.family[0]), sdb);
        }
        if (!c.other.empty()) {
            // A survey of one question: its responses are no whole records of a three-question survey.
            survey_testing::SurveyBuilder b;
            b.addQuestion(survey_testing::FixtureQuestion::info("K", "x"));
            for (int r = 0; r < 3; ++r) b.addRespondent({});
            survey_testing::writeSpelt(b, dir.path(), c.other);
        }
        std::vector<std::string> everything;
        for (const auto* names : {&c.family, &c.other})
            for (const std::string& name : *names)
                if (!name.empty()) everything.push_back(name);
        std::vector<std::string> bytes;
        for (const std::string& name : everything) bytes.push_back(readFileBytes(dir.file(name)));
        const std::size_t shown = host.msgBoxes().size();
        open(dir.file(c.opened));
        EXPECT_EQ(designer.sdbOpen, -1);
        EXPECT_EQ(designer.surveyHeader.respondentCount, c.family[1].empty() ? 0 : 2);
        EXPECT_EQ(host.msgBoxes().size(), shown) << host.msgBoxes().back().text;
        menuCloseSurvey_Click(designer);
        EXPECT_EQ(survey_testing::namesIn(dir.path()), survey_testing::sorted(everything));
        for (std::size_t i = 0; i < everything.size(); ++i)
            EXPECT_EQ(readFileBytes(dir.file(everything[i])), bytes[i]) << everything[i];
    }
}

TEST_F(SurveyOpeningTest, ClosingPutsEverythingBack) {
    const auto path = threeQuestionSurvey(0);
    open(path);
    designer.keywordSelections = {"1 - Q1"};
    designer.editing = -1;
    menuCloseSurvey_Click(designer);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_FALSE(designer.files.sdb.isOpen());
    EXPECT_FALSE(designer.files.tdb.isOpen());
    EXPECT_TRUE(designer.keywordList.empty());
    EXPECT_TRUE(designer.keywordSelections.empty());
    EXPECT_EQ(designer.editing, 0);
    EXPECT_EQ(designer.mainCaption, "Quillmark Enterprise Edition");
    EXPECT_TRUE(has("closed"));
    EXPECT_TRUE(has("unload options"));
    // Nothing of the survey is held: another program may now open it exclusively.
    files::RecordFile exclusive;
    EXPECT_NO_THROW(exclusive.open(path, 2048, files::Share::Exclusive));
}

TEST_F(SurveyOpeningTest, LockedQuestionDuringTheKeywordLoadLeavesAPlaceholderEntry) {
    const auto path = threeQuestionSurvey(0);
    files::RecordFile other;
    other.open(path, 2048, files::Share::Shared);
    other.lockRecord(3);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    open(path);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(designer.keywordList, (std::vector<std::string>{"Q1", LockedKeyword, "Q3"}));
}

// Chooses a file in the open dialog: the folder typed first, then the name from its list.
void chooseInOpenDialog(forms::TestHost& host, const std::string& folder, const std::string& name) {
    host.onModal<core::formOpenfile>([folder, name](core::formOpenfile& f) {
        EXPECT_EQ(f.caption(), "Select a Survey to Open");
        EXPECT_EQ(f.FileListBox.pattern(), "*.sdb");
        f.TextBox.setText(folder + "/*.sdb");
        f.DlgButton.at(0).click();
        f.TextBox.setText(name);
        f.DlgButton.at(0).click();
    });
}

// Every dialog that lists surveys shows every survey of the folder, also one named with a dot
// ("Sales.2024" makes "Sales.sdb4"); the survey opened from there is the one picked, never its twin
// in another case. The merge lists from beside the survey that is open.
TEST_F(SurveyOpeningTest, EverySurveyListShowsSurveysNamedWithADot) {
    struct Case {
        const char* caption;
        void (*menu)(Designer&);
        bool opens;   // OK opens the survey picked (else the test cancels the dialog)
    };
    const Case cases[] = {
        {"Select a Survey to Open", menuOpenSurvey_Click, true},
        {"Merge a Survey", menuMergeSurvey_Click, false},
    };
    const std::string list = dir.path() + "/list";
    std::filesystem::create_directories(list);
    const std::vector<std::string> shown = survey_testing::writeSurveyListFolder(threeQuestions(0), list);
    std::filesystem::remove(list + "/Sales.rdb4");   // no responses: the open asks nothing
    std::filesystem::remove(list + "/Poll.rdb");
    const std::string target = threeQuestionSurvey(0, "Target");
    for (const Case& c : cases) {
        for (const std::string picked : {"Sales.sdb4", "SALES.sdb4"}) {
            SCOPED_TRACE(std::string(c.caption) + ", " + picked);
            if (!c.opens) {
                designer.sdbPath = target;
                openSurveyForEditing(designer);
                ASSERT_EQ(designer.sdbOpen, -1);
            }
            std::string caption;
            survey_testing::SurveyListPick pick;
            host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
                caption = f.caption();
                pick = survey_testing::listAndPick(f, list + "/*.sdb", picked, c.opens ? 0 : 1);
            });
            c.menu(designer);
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(pick.listed, shown);
            EXPECT_EQ(pick.nameBox, picked);
            ASSERT_EQ(designer.sdbOpen, -1);
            EXPECT_EQ(designer.sdbPath, c.opens ? list + "/" + picked : target);
            menuCloseSurvey_Click(designer);
            host.verifyExpectations();
        }
    }
}

TEST_F(SurveyOpeningTest, OpenSurveyMenuOpensTheChosenFile) {
    const auto path = threeQuestionSurvey(0);
    const int& focused = view.focused;
    chooseInOpenDialog(host, dir.path(), "Poll.sdb");
    menuOpenSurvey_Click(designer);
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(designer.sdbPath, path);
    EXPECT_EQ(designer.openFile.fileChosen, 0);
    EXPECT_FALSE(designer.formOpenfile.isLoaded());
    EXPECT_EQ(focused, 1);
}

TEST_F(SurveyOpeningTest, OpenSurveyMenuOffersTheConversionAgainUntilTheUserStops) {
    survey_testing::SurveyBuilder b;
    b.header().fileMark = 1029;
    const auto path = b.write(dir.path(), "Old");
    chooseInOpenDialog(host, dir.path(), "Old.sdb");
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convertText, forms::MsgResult::Yes);
    host.expectMsgBox("Open File with Orvaliscope 99 Format?", openText, forms::MsgResult::Yes);
    // The converter has not finished: the same file is offered again.
    host.expectMsgBox("Convert File to New Orvaliscope Format?", convertText, forms::MsgResult::No);
    menuOpenSurvey_Click(designer);
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_EQ(designer.reopenRequested, 0);
    EXPECT_EQ(host.startedPrograms().size(), 1u);
}

// The survey's folder or file taken away from outside while the survey is open: a command that
// must hold the survey alone shows the file-error dialog, and after its Cancel says what is not
// there, naming it, and closes the survey. Nobody has the survey open, so nobody is said to.
TEST_F(SurveyOpeningTest, AHoldOnASurveyThatIsGoneSaysWhatIsNotThereAndClosesTheSurvey) {
    struct Command {
        const char* name;
        void (*click)(Designer&);
        const char* title;
        const char* what;
    };
    const Command commands[] = {
        {"merge", menuMergeSurvey_Click, "Question Merge Error", "Can not perform Merge now!"},
        {"reorder", menuReOrderQuestions_Click, "Question ReOrder Error", "Can not Reorder at this time!"},
    };
    struct Loss {
        const char* name;
        std::function<void(const std::string& folder)> takeAway;
        const char* fileError;       // what the file-error dialog says of the failing open, if shown
        const char* notThere;        // the first line of the message after Cancel
        bool namesFolder;            // the message names the folder (else the survey file)
        bool bareName = false;       // the survey opened by its name alone, from its own folder
    };
    const Loss losses[] = {
        {"folder removed", [](const std::string& f) { std::filesystem::remove_all(f); }, "Path does not exist!",
         "The survey's folder is not there any more:", true},
        {"folder renamed", [](const std::string& f) { std::filesystem::rename(f, f + "-old"); },
         "Path does not exist!", "The survey's folder is not there any more:", true},
        // Nothing to try again: no file-error dialog, and no empty survey file made in its place.
        {"survey file removed", [](const std::string& f) { std::filesystem::remove(f + "/Poll.sdb"); }, nullptr,
         "The survey file is not there any more:", false},
        // Named without its folder ("quillmark Poll.sdb" started in it): the folder is named by the
        // path it had, never by the survey's name.
        {"folder removed under a survey named alone", [](const std::string& f) { std::filesystem::remove_all(f); },
         "Path does not exist!", "The survey's folder is not there any more:", true, true},
    };
    const std::filesystem::path startedIn = std::filesystem::current_path();
    for (const Command& c : commands) {
        for (const Loss& loss : losses) {
            SCOPED_TRACE(std::string(c.name) + ", " + loss.name);
            std::filesystem::remove_all(dir.file("F"));
            std::filesystem::remove_all(dir.file("F-old"));
            const std::string folder = dir.folder("F");
            const std::string path = threeQuestions(1).write(folder, "Poll");
            if (loss.bareName) {
                std::filesystem::current_path(folder);
                open("Poll.sdb");
            } else {
                open(path);
            }
            ASSERT_EQ(designer.sdbOpen, -1);
            loss.takeAway(folder);
            calls.clear();
            if (loss.fileError) host.expectMsgBox("Error Message", loss.fileError, forms::MsgResult::Cancel);
            host.expectMsgBox(c.title,
                              std::string(loss.notThere) + "\r\n" + (loss.namesFolder ? folder : path) + "\r\n" +
                                  c.what + "\r\nThe survey was closed.",
                              forms::MsgResult::OK);
            c.click(designer);
            host.verifyExpectations();
            EXPECT_EQ(designer.sdbOpen, 0);
            EXPECT_FALSE(designer.files.sdb.isOpen());
            EXPECT_FALSE(designer.files.tdb.isOpen());
            EXPECT_TRUE(has("closed"));
            EXPECT_FALSE(designer.formOpenfile.isLoaded());
            EXPECT_FALSE(fileExists(path));
            std::filesystem::current_path(startedIn);
        }
    }
}

// A survey whose folder is back by the time the user answers the file-error dialog's Retry is
// held as usual: the merge goes on to its file dialog, while no other program can open the survey.
TEST_F(SurveyOpeningTest, AHoldOnASurveyWhoseFolderIsBackAfterRetryGoesOn) {
    const std::string folder = dir.folder("F");
    const std::string path = threeQuestions(1).write(folder, "Poll");
    open(path);
    ASSERT_EQ(designer.sdbOpen, -1);
    std::filesystem::rename(folder, folder + "-away");
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        EXPECT_EQ(box.title + " | " + box.text, "Error Message | Path does not exist!");
        std::filesystem::rename(folder + "-away", folder);
        return forms::MsgResult::Retry;
    });
    bool held = false;
    host.onModal<core::formOpenfile>([&](core::formOpenfile& f) {
        files::RecordFile other;
        try {
            other.open(path, 2048, files::Share::Shared);
        } catch (const basic::BasicError&) {
            held = true;
        }
        f.DlgButton.at(1).click();
    });
    menuMergeSurvey_Click(designer);
    EXPECT_TRUE(held);
    ASSERT_EQ(host.msgBoxes().size(), 1u);
    EXPECT_EQ(designer.sdbOpen, -1);
    files::RecordFile other;
    EXPECT_NO_THROW(other.open(path, 2048, files::Share::Shared));
}

}  // namespace
