#include "quillmark/store/survey_creation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/basic/basic.h"

#include "core/formats/response_file.h"
#include "core/survey_change.h"
#include "platform/testing/error_of.h"
#include "testing/another_user.h"
#include "testing/child_processes.h"
#include "testing/paused_operation.h"
#include "testing/removed_current_folder.h"
#include "quillmark/store/form_create_survey.h"
#include "quillmark/store/survey_opening.h"
#include "store_test_support.h"
#include "testing/temp_folder.h"
#include "testing/spelt_family.h"
#include "testing/maker_answers.h"

namespace {

using namespace quillmark;
using quillmark_test::fileExists;
using quillmark_test::StoreFixture;
using survey_testing::longName;
using survey_testing::namesIn;
using survey_testing::readFileBytes;
using survey_testing::sorted;

struct SurveyCreationTest : StoreFixture {
    int optionsShown = 0;
    std::function<bool(SurveyOptionValues&)> options = [](SurveyOptionValues&) { return true; };

    // The survey options are answered by `options` instead of the dialog.
    struct ScriptedOptionsView : HeadlessDesignerView {
        SurveyCreationTest& test;
        explicit ScriptedOptionsView(SurveyCreationTest& t) : HeadlessDesignerView(t.designer), test(t) {}
        bool showOptionsDialog(SurveyOptionValues& v) override {
            ++test.optionsShown;
            return test.options(v);
        }
    } view{*this};

    SurveyCreationTest() { designer.setView(view); }

    // Types the name into the file-name dialog and confirms it; the dialog must then be done.
    void nameSurvey(const std::string& name) {
        host.onModal<formCreateSurvey>([name](formCreateSurvey& f) {
            f.textBoxFilename.setText(name);
            f.buttonOK.click();
        });
    }
    void expectCreated(const std::string& sdb) {
        host.expectMsgBox("Survey Created", sdb + " Successfully Created!", forms::MsgResult::OK);
    }
    static survey_testing::StoredHeader headerOf(const std::string& sdb) {
        return survey_testing::decodeHeader(readFileBytes(sdb).substr(0, 2048));
    }
    // The new survey "Poll" is made with no question, open, and alone in the folder with its text
    // store; it is closed again.
    // New Survey "Poll" by a user who answers as survey_testing::answerAsASurveyMaker does, with
    // the `k`-th file operation after the options failing once (57); the boxes shown.
    std::vector<forms::MsgBoxRecord> newPollFailingOnceAt(int k) {
        std::vector<forms::MsgBoxRecord> boxes;
        survey_testing::answerAsASurveyMaker(host, boxes);
        nameSurvey(dir.file("Poll"));
        options = [k](SurveyOptionValues&) {
            files::injectFailure(k, 57);
            return true;
        };
        menuCreateSurvey_Click(designer);
        files::clearInjectedFailures();
        return boxes;
    }
    void expectNewEmptyPollOpen() {
        EXPECT_EQ(designer.sdbOpen, -1);
        if (designer.sdbOpen) menuCloseSurvey_Click(designer);
        EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.sdb", "Poll.tdb"}));
        const std::string made = readFileBytes(dir.file("Poll.sdb"));
        EXPECT_EQ(made.size(), 2048u);
        if (made.size() == 2048u) {
            EXPECT_EQ(headerOf(dir.file("Poll.sdb")).questionCount, 0);
        }
    }
    // The bytes of each named file ("-" for a missing one).
    using Family = std::vector<std::string>;
    Family familyOf(const std::vector<std::string>& names) const {
        Family bytes;
        for (const std::string& name : names)
            bytes.push_back(fileExists(dir.file(name)) ? readFileBytes(dir.file(name)) : "-");
        return bytes;
    }
    // A survey with two respondents whose definition, response file and text store are spelt
    // as `family` says.
    void mixedCaseSurvey(const std::vector<std::string>& family) {
        survey_testing::writeSpelt(threeQuestions(2), dir.path(), family);
        oldFamily = familyOf(family);
    }
    // Opens the survey of `family` as every program does (which settles a creation cut off) and
    // tells which survey is there; anything else fails the test.
    struct Outcome {
        bool old = false, made = false;
    };
    Family oldFamily;
    Outcome nextOpen(const std::vector<std::string>& family) {
        Outcome seen;
        if (fileExists(dir.file(family[0]))) {
            files::RecordFile sdb;
            EXPECT_EQ(test_support::errorOf([&] { core::openSurveyDefinition(sdb, dir.file(family[0])); }), 0);
        }
        if (familyOf(family) == oldFamily) {
            seen.old = true;
            EXPECT_EQ(namesIn(dir.path()), sorted(family));
        } else {
            seen.made = true;
            EXPECT_EQ(namesIn(dir.path()), sorted({family[0], family[2]}));
            EXPECT_EQ(headerOf(dir.file(family[0])).questionCount, 0);
            EXPECT_EQ(headerOf(dir.file(family[0])).respondentCount, 0);
            EXPECT_EQ(readFileBytes(dir.file(family[2])), survey_testing::textStoreHeader());
        }
        return seen;
    }
    std::string partials() const {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().extension() == ".part" || e.path().filename().string().front() == '.')
                found += e.path().filename().string() + " ";
        return found;
    }
};

TEST_F(SurveyCreationTest, NewSurveyWritesHeaderAndTextStoreAndOpensIt) {
    const std::string sdb = dir.file("Sales.sdb");
    nameSurvey(dir.file("Sales"));
    expectCreated(sdb);
    menuCreateSurvey_Click(designer);

    // The header, byte for byte, as the fixture builder lays out these values.
    survey_testing::SurveyBuilder expected;
    auto& h = expected.header();
    h.title = "Orvaliscope for Windows and the WEB";
    h.questionCount = 0;
    h.respondentCount = 0;
    h.options = {};
    h.options.commentsEnabled = 0;
    h.options.skipPatternsEnabled = 0;
    h.options.useLetterLabels = 0;
    h.options.allowPrintAnswers = 1;
    h.options.allowReview = 1;
    h.options.showQuestionStatus = 1;
    h.options.timerDuration = 2;
    const std::string bytes = readFileBytes(sdb);
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(bytes, expected.headerBytes());
    EXPECT_EQ(bytes.substr(98, 10), std::string(10, ' '));
    EXPECT_EQ(bytes.substr(268), std::string(1780, ' '));
    EXPECT_EQ(readFileBytes(dir.file("Sales.tdb")), survey_testing::textStoreHeader());
    EXPECT_EQ(readFileBytes(dir.file("Sales.tdb")).size(), 160u);
    EXPECT_FALSE(fileExists(dir.file("Sales.rdb")));
    EXPECT_EQ(partials(), "");
    EXPECT_EQ(designer.sdbOpen, -1);
    EXPECT_EQ(designer.sdbPath, sdb);
    EXPECT_EQ(optionsShown, 1);
    EXPECT_FALSE(designer.formCreateSurvey.isLoaded());
}

TEST_F(SurveyCreationTest, ChosenOptionsAndAccessCodeAreStored) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"ab", core::swappedCopy("ab") + std::string(8, ' ')},
        {"   ", std::string(10, ' ')},
        {" Key ", core::swappedCopy("Key") + std::string(7, ' ')},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string name = dir.file("Code" + std::to_string(++n));
        options = [&](SurveyOptionValues& v) {
            v.accessCode = c.typed;
            v.title = "Staff poll   ";
            v.timerEnabled = 1;
            v.timerDuration = 15;
            v.allowReview = 0;
            return true;
        };
        nameSurvey(name);
        expectCreated(name + ".sdb");
        menuCreateSurvey_Click(designer);
        menuCloseSurvey_Click(designer);
        const auto header = survey_testing::decodeHeader(readFileBytes(name + ".sdb"));
        EXPECT_EQ(header.accessCodeField, c.stored);
        EXPECT_EQ(header.title, "Staff poll" + std::string(50, ' '));
        EXPECT_EQ(header.options[11], 1);    // timerEnabled
        EXPECT_EQ(header.options[12], 15);   // timerDuration
        EXPECT_EQ(header.options[9], 0);     // allowReview
    }
}

TEST_F(SurveyCreationTest, PathsFollowTheTypedName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sales", "Sales.sdb"},      {"Sales.dat", "Sales.sdb"},       {"Sales.2001", "Sales.sdb1"},
        {"", ".sdb"},                {"Sales.", "Sales.sdb"},          {"a.b/Sales", "a.b/Sales.sdb"},
        {"a.b/Sales.x", "a.b/Sales.sdb"},
    };
    for (const auto& [name, path] : cases) EXPECT_EQ(creationPath(name, ".sdb"), path) << name;
    setSurveyCreationPaths(designer, "dir/Sales.2001");
    EXPECT_EQ(designer.workPath, "dir/Sales.sdb1");
    EXPECT_EQ(designer.responsePath, "dir/Sales.rdb1");
    EXPECT_EQ(designer.tdbPath, "dir/Sales.tdb1");
}

TEST_F(SurveyCreationTest, DisplaySettingsComeFromTheSurveyLastOpened) {
    designer.surveyHeader.surveyOptions.textSizeMode = 2;
    designer.surveyHeader.surveyOptions.textAlignment = 2;
    nameSurvey(dir.file("Big"));
    expectCreated(dir.file("Big.sdb"));
    menuCreateSurvey_Click(designer);
    const auto header = survey_testing::decodeHeader(readFileBytes(dir.file("Big.sdb")));
    EXPECT_EQ(header.options[5], 2);
    EXPECT_EQ(header.options[6], 2);
}

// Yes to the question takes the old options; nothing of the old survey changes while the options
// are asked, and Cancel there leaves it byte for byte.
TEST_F(SurveyCreationTest, OverwriteTakesTheOldOptionsAndKeepsTheOldSurveyUntilTheNewIsWritten) {
    survey_testing::SurveyBuilder old;
    old.header().title = "Old title";
    old.header().accessCode = "Key";
    old.header().options.timerDuration = 99;
    old.header().options.commentsEnabled = 1;
    old.addQuestion(survey_testing::FixtureQuestion::info("K", "x"));
    old.addRespondent({});
    const std::string sdb = old.write(dir.path(), "Sales");
    const Family before = familyOf({"Sales.sdb", "Sales.rdb", "Sales.tdb"});
    host.expectMsgBox("File Information", "File Already Exists : Sales.sdb Overwrite it?", forms::MsgResult::Yes);
    nameSurvey(dir.file("Sales"));
    SurveyOptionValues seen;
    options = [&](SurveyOptionValues& v) {
        seen = v;
        EXPECT_EQ(familyOf({"Sales.sdb", "Sales.rdb", "Sales.tdb"}), before);
        return false;   // Cancel
    };
    menuCreateSurvey_Click(designer);
    EXPECT_EQ(seen.title, "Old title");
    EXPECT_EQ(seen.accessCode, "Key");
    EXPECT_EQ(seen.timerDuration, 2);
    EXPECT_EQ(seen.commentsEnabled, 1);
    EXPECT_EQ(namesIn(dir.path()), sorted({"Sales.rdb", "Sales.sdb", "Sales.tdb"}));
    EXPECT_EQ(familyOf({"Sales.sdb", "Sales.rdb", "Sales.tdb"}), before);
    EXPECT_EQ(designer.sdbOpen, 0);
}

// A survey whose name differs only in case, or whose files are spelt in mixed case, is the survey
// of that name: the question names the file there, Cancel keeps every file of it, and OK makes the
// survey again under its spelling, its response file gone and its text store new.
TEST_F(SurveyCreationTest, ASurveyNamedInAnotherCaseIsMadeAgain) {
    struct Case {
        std::string typed;
        std::vector<std::string> family;   // definition, responses, texts as on disk
    };
    const std::vector<Case> cases = {
        {"sales", {"SALES.sdb", "SALES.rdb", "SALES.tdb"}},
        {"Poll", {"Poll.SDB", "poll.rdb", "poll.tdb"}},
        {"POLL.sdb", {"Poll.SDB", "poll.rdb", "poll.tdb"}},
        {"sales.2024", {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}},
        {"Sales.2024", {"Sales.SDB4", "sales.rdb4", "sales.tdb4"}},
    };
    for (const Case& c : cases) {
        for (bool ok : {false, true}) {
            SCOPED_TRACE(c.typed + (ok ? " with OK" : " with Cancel"));
            mixedCaseSurvey(c.family);
            const Family before = familyOf(c.family);
            host.expectMsgBox("File Information", "File Already Exists : " + c.family[0] + " Overwrite it?",
                              forms::MsgResult::Yes);
            nameSurvey(dir.file(c.typed));
            if (ok) expectCreated(dir.file(c.family[0]));
            options = [ok](SurveyOptionValues&) { return ok; };
            menuCreateSurvey_Click(designer);
            if (!ok) {
                EXPECT_EQ(namesIn(dir.path()), sorted(c.family));
                EXPECT_EQ(familyOf(c.family), before);
            } else {
                EXPECT_EQ(designer.sdbPath, dir.file(c.family[0]));
                menuCloseSurvey_Click(designer);
                EXPECT_EQ(namesIn(dir.path()), sorted({c.family[0], c.family[2]}));
                EXPECT_EQ(headerOf(dir.file(c.family[0])).questionCount, 0);
                EXPECT_EQ(readFileBytes(dir.file(c.family[2])), survey_testing::textStoreHeader());
            }
            for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
        }
    }
}

// A copy of a survey's definition kept beside it under another name (a backup, an editor's copy)
// is no survey: New Survey of that name makes the survey again in its own files, its responses
// gone and its text store new, keeps the copy, and the new survey opens with or without the copy.
TEST_F(SurveyCreationTest, ACopyOfTheDefinitionBesideASurveyIsNoSurvey) {
    const Family family{"Poll.SDB", "poll.rdb", "poll.tdb"};
    for (const std::string& copy : survey_testing::pollDefinitionCopies()) {
        SCOPED_TRACE(copy);
        mixedCaseSurvey(family);
        survey_testing::writeFileBytes(dir.file(copy), oldFamily[0]);
        host.expectMsgBox("File Information", "File Already Exists : Poll.SDB Overwrite it?", forms::MsgResult::Yes);
        nameSurvey(dir.file("Poll"));
        expectCreated(dir.file("Poll.SDB"));
        menuCreateSurvey_Click(designer);
        host.verifyExpectations();
        EXPECT_EQ(designer.sdbPath, dir.file("Poll.SDB"));
        menuCloseSurvey_Click(designer);
        EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.SDB", "poll.tdb", copy}));
        EXPECT_EQ(headerOf(dir.file("Poll.SDB")).questionCount, 0);
        EXPECT_EQ(readFileBytes(dir.file("poll.tdb")), survey_testing::textStoreHeader());
        EXPECT_EQ(readFileBytes(dir.file(copy)), oldFamily[0]);
        for (const bool copyKept : {true, false}) {
            if (!copyKept) std::filesystem::remove(dir.file(copy));
            const std::size_t shown = host.msgBoxes().size();
            designer.sdbPath = dir.file("Poll.SDB");
            openSurveyForEditing(designer);
            EXPECT_EQ(designer.sdbOpen, -1) << (copyKept ? "beside the copy" : "alone");
            EXPECT_EQ(host.msgBoxes().size(), shown) << host.msgBoxes().back().text;
            menuCloseSurvey_Click(designer);
        }
        EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.SDB", "poll.tdb"}));
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

// Two surveys whose names differ only in case are two surveys, also when named with a dot: making
// one again replaces its own files and never the other's.
TEST_F(SurveyCreationTest, TwoSurveysThatDifferOnlyInCaseKeepTheirOwnFiles) {
    struct Case {
        std::string typed;
        Family made, other;   // definition, responses, texts
    };
    const std::vector<Case> cases = {
        {"fruit", {"fruit.sdb", "fruit.rdb", "fruit.tdb"}, {"Fruit.sdb", "Fruit.rdb", "Fruit.tdb"}},
        {"SALES.2024", {"SALES.sdb4", "SALES.rdb4", "SALES.tdb4"}, {"Sales.sdb4", "Sales.rdb4", "Sales.tdb4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        survey_testing::writeSpelt(threeQuestions(2), dir.path(), c.other);
        survey_testing::SurveyBuilder b;
        b.addQuestion(survey_testing::FixtureQuestion::info("K", "x"));
        survey_testing::writeSpelt(b, dir.path(), {c.made[0]});
        const Family other = familyOf(c.other);
        host.expectMsgBox("File Information", "File Already Exists : " + c.made[0] + " Overwrite it?",
                          forms::MsgResult::Yes);
        nameSurvey(dir.file(c.typed));
        expectCreated(dir.file(c.made[0]));
        menuCreateSurvey_Click(designer);
        menuCloseSurvey_Click(designer);
        host.verifyExpectations();
        EXPECT_EQ(familyOf(c.other), other);
        EXPECT_EQ(namesIn(dir.path()), sorted({c.other[0], c.other[1], c.other[2], c.made[0], c.made[2]}));
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

// A program that takes the survey while the options are asked (a layout change of it, say) keeps
// it: the file error is offered, and Cancel leaves the survey and that program's work files alone.
TEST_F(SurveyCreationTest, ASurveyTakenMeanwhileByAnotherProgramIsLeftWithItsWorkFiles) {
    const std::string sdb = threeQuestionSurvey(2, "Sales");
    const Family before = familyOf({"Sales.sdb", "Sales.rdb", "Sales.tdb"});
    files::RecordFile other;   // the other program's hold, taken while the options are shown
    host.expectMsgBox("File Information", "File Already Exists : Sales.sdb Overwrite it?", forms::MsgResult::Yes);
    nameSurvey(dir.file("Sales"));
    options = [&](SurveyOptionValues&) {
        other.open(sdb, core::SurveyRecordLength, files::Share::Exclusive);
        survey_testing::writeFileBytes(dir.file("Sales.tmp"), "its new definition");
        return true;
    };
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return box.title == "Error Message" ? std::optional(forms::MsgResult::Cancel) : std::nullopt;
    });
    menuCreateSurvey_Click(designer);
    other.close();
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_EQ(readFileBytes(dir.file("Sales.tmp")), "its new definition");
    EXPECT_EQ(familyOf({"Sales.sdb", "Sales.rdb", "Sales.tdb"}), before);
}

TEST_F(SurveyCreationTest, NoToOverwriteKeepsTheDialogAndTheFiles) {
    const std::string sdb = threeQuestionSurvey(1, "Sales");
    const auto before = readFileBytes(sdb);
    host.expectMsgBox("File Information", "File Already Exists : Sales.sdb Overwrite it?", forms::MsgResult::No);
    host.onModal<formCreateSurvey>([&](formCreateSurvey& f) {
        f.textBoxFilename.setText(dir.file("Sales"));
        f.buttonOK.click();
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(f.textBoxFilename.text(), dir.file("Sales"));
        f.buttonCancel.click();
    });
    menuCreateSurvey_Click(designer);
    EXPECT_EQ(readFileBytes(sdb), before);
    EXPECT_TRUE(fileExists(dir.file("Sales.rdb")));
    EXPECT_EQ(optionsShown, 0);
}

TEST_F(SurveyCreationTest, OrphanResponseAndTextFilesGoWithoutAQuestion) {
    survey_testing::writeFileBytes(dir.file("Sales.rdb"), "old");
    survey_testing::writeFileBytes(dir.file("Sales.tdb"), "old");
    nameSurvey(dir.file("Sales"));
    expectCreated(dir.file("Sales.sdb"));
    menuCreateSurvey_Click(designer);
    EXPECT_FALSE(fileExists(dir.file("Sales.rdb")));
    EXPECT_EQ(readFileBytes(dir.file("Sales.tdb")), survey_testing::textStoreHeader());
}

TEST_F(SurveyCreationTest, TheOpenSurveyIsNeverATarget) {
    const std::string sdb = threeQuestionSurvey(2, "Sales");
    designer.sdbPath = sdb;
    openSurveyForEditing(designer);
    ASSERT_EQ(designer.sdbOpen, -1);
    const auto rdb = readFileBytes(dir.file("Sales.rdb"));
    host.expectMsgBox("File Information",
                      "The survey " + sdb + " is open in this or another program.\r\nIt cannot be replaced; please "
                                            "choose another name.",
                      forms::MsgResult::OK);
    host.onModal<formCreateSurvey>([&](formCreateSurvey& f) {
        f.textBoxFilename.setText(dir.file("Sales"));
        f.buttonOK.click();
        EXPECT_TRUE(f.visible());
        f.buttonCancel.click();
    });
    menuCreateSurvey_Click(designer);
    EXPECT_EQ(readFileBytes(dir.file("Sales.rdb")), rdb);
    EXPECT_TRUE(fileExists(sdb));
}

TEST_F(SurveyCreationTest, ASurveyHeldOpenElsewhereIsNeverATarget) {
    const std::string sdb = threeQuestionSurvey(2, "Sales");
    files::ByteFile other;   // another program has the responses open
    other.open(dir.file("Sales.rdb"), files::Share::Shared);
    host.expectMsgBox("File Information",
                      "The survey " + sdb + " is open in this or another program.\r\nIt cannot be replaced; please "
                                            "choose another name.",
                      forms::MsgResult::OK);
    host.onModal<formCreateSurvey>([&](formCreateSurvey& f) {
        f.textBoxFilename.setText(dir.file("Sales"));
        f.buttonOK.click();
        f.closeBox();
    });
    menuCreateSurvey_Click(designer);
    EXPECT_TRUE(fileExists(sdb));
    EXPECT_TRUE(fileExists(dir.file("Sales.tdb")));
    EXPECT_EQ(optionsShown, 0);
}

TEST_F(SurveyCreationTest, CancelAfterAWriteErrorLeavesNothing) {
    options = [](SurveyOptionValues&) {
        // The writer opens the new file (1st operation), then writes the header (2nd).
        files::injectFailure(2, 61);
        return true;
    };
    nameSurvey(dir.file("Sales"));
    host.expectMsgBox("Error Message", "Disk is full!", forms::MsgResult::Cancel);
    menuCreateSurvey_Click(designer);
    EXPECT_FALSE(fileExists(dir.file("Sales.sdb")));
    EXPECT_FALSE(fileExists(dir.file("Sales.tdb")));
    EXPECT_EQ(partials(), "");
    EXPECT_EQ(designer.sdbOpen, 0);
}

TEST_F(SurveyCreationTest, RetryAfterAWriteErrorFinishesTheSurvey) {
    options = [](SurveyOptionValues&) {
        files::injectFailure(2, 61);
        return true;
    };
    nameSurvey(dir.file("Sales"));
    host.expectMsgBox("Error Message", "Disk is full!", forms::MsgResult::Retry);
    expectCreated(dir.file("Sales.sdb"));
    menuCreateSurvey_Click(designer);
    EXPECT_EQ(readFileBytes(dir.file("Sales.sdb")).size(), 2048u);
    EXPECT_EQ(designer.sdbOpen, -1);
}


// Names up to the longest a folder takes make the survey under exactly that name; the length
// that counts is that of the name on disk (UTF-8), and no partial file is left behind.
TEST_F(SurveyCreationTest, LongestNamesAFolderTakesMakeTheSurvey) {
    for (bool wide : {false, true}) {
        for (std::size_t bytes : {240u, 250u, 251u, 255u}) {
            const std::string typed = longName(bytes, wide, ".sdb");
            SCOPED_TRACE(std::to_string(bytes) + (wide ? " bytes with two-byte letters" : " bytes"));
            const std::string onDisk = basic::toUtf8(typed);
            ASSERT_EQ(onDisk.size(), bytes);
            nameSurvey(dir.file(typed));
            expectCreated(dir.file(typed));
            menuCreateSurvey_Click(designer);
            ASSERT_EQ(designer.sdbOpen, -1) << (host.msgBoxes().empty() ? "" : host.msgBoxes().back().text);
            menuCloseSurvey_Click(designer);
            const std::string tdb = onDisk.substr(0, bytes - 4) + ".tdb";
            EXPECT_EQ(namesIn(dir.path()), sorted({onDisk, tdb}));
            EXPECT_EQ(readFileBytes(dir.file(onDisk)).size(), 2048u);
            EXPECT_EQ(readFileBytes(dir.file(tdb)), survey_testing::textStoreHeader());
            std::filesystem::remove(dir.file(onDisk));
            std::filesystem::remove(dir.file(tdb));
        }
    }
}

// A creation killed at any file operation leaves at most partial files, which the next creation
// of the same name removes: the folder then holds the new survey's files and nothing else.
TEST_F(SurveyCreationTest, PartialFilesOfAKilledCreationAreRemovedByTheNext) {
    const std::string typed = longName(252, false, ".sdb");
    const std::vector<std::string> complete = sorted({typed, typed.substr(0, 248) + ".tdb"});
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return box.title == "File Information" ? forms::MsgResult::Yes : forms::MsgResult::OK;
    });
    bool finished = false;
    for (int k = 1; !finished && k < 400; ++k) {
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        const pid_t child = ::fork();
        if (child == 0) {
            nameSurvey(dir.file(typed));
            files::stopBeforeOperation(k, 7);
            menuCreateSurvey_Click(designer);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 0;
        nameSurvey(dir.file(typed));
        menuCreateSurvey_Click(designer);
        ASSERT_EQ(designer.sdbOpen, -1);
        menuCloseSurvey_Click(designer);
        EXPECT_EQ(namesIn(dir.path()), complete);
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
    EXPECT_TRUE(finished);
}

// New Survey over a survey with responses killed before each of its file operations: the old
// survey or the new one, never a mix, for a family spelt as the Parts spell it and in mixed case.
TEST_F(SurveyCreationTest, AKilledCreationLeavesTheOldSurveyOrTheNewOne) {
    const std::vector<std::vector<std::string>> families = {{"Poll.sdb", "Poll.rdb", "Poll.tdb"},
                                                            {"Poll.SDB", "poll.rdb", "poll.tdb"}};
    host.setMsgBoxScript([](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        return box.title == "File Information" ? forms::MsgResult::Yes : forms::MsgResult::OK;
    });
    for (const auto& family : families) {
        int olds = 0, made = 0;
        bool finished = false;
        for (int k = 1; !finished && k < 200; ++k) {
            SCOPED_TRACE(family[0] + " killed before operation " + std::to_string(k));
            mixedCaseSurvey(family);
            const int code = survey_testing::exitCodeOfChild([&] {
                nameSurvey(dir.file("Poll"));
                files::stopBeforeOperation(k, 7);
                menuCreateSurvey_Click(designer);
                return designer.sdbOpen == -1 ? 0 : 4;
            });
            ASSERT_TRUE(code == 0 || code == 7) << code;
            finished = code == 0;
            const Outcome seen = nextOpen(family);
            olds += seen.old;
            made += seen.made;
            for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(olds, 0);
        EXPECT_GT(made, 1);
    }
}

// A file error at any operation of New Survey over a survey with responses, answered with Cancel:
// the old survey stays byte for byte (after the commit point nothing asks: the new survey is
// finished, now or at the next open).
TEST_F(SurveyCreationTest, CancelAtAFileErrorOfAnyStepKeepsTheOldSurvey) {
    const std::vector<std::string> family = {"Poll.SDB", "poll.rdb", "poll.tdb"};
    bool finished = false;
    for (int k = 1; !finished && k < 200; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        mixedCaseSurvey(family);
        bool refused = false, pending = false;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            if (box.title == "File Information") return forms::MsgResult::Yes;
            if (box.text.find("is completed the next time a program opens the survey") != std::string::npos) pending = true;
            if (box.title == "Error Message") {
                refused = true;
                return forms::MsgResult::Cancel;
            }
            if (box.text.find("was not created") != std::string::npos) refused = true;
            return forms::MsgResult::OK;
        });
        nameSurvey(dir.file("Poll"));
        options = [k](SurveyOptionValues&) {
            files::injectFailure(k, 61);
            return true;
        };
        menuCreateSurvey_Click(designer);
        files::clearInjectedFailures();
        EXPECT_EQ(designer.sdbOpen == -1, !refused);
        finished = !refused && !pending;
        if (designer.sdbOpen == -1) menuCloseSurvey_Click(designer);
        const Outcome seen = nextOpen(family);
        EXPECT_EQ(seen.old, refused);
        EXPECT_EQ(seen.made, !refused);
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
    EXPECT_TRUE(finished);
}

// A name typed without a folder makes the survey in the current folder; the message names that
// folder, so the user learns where the survey went.
TEST_F(SurveyCreationTest, TheMessageNamesTheFolderOfASurveyNamedWithoutOne) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dir.file("sub"));
    std::filesystem::current_path(dir.path());
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{before};
    const std::string here = std::filesystem::current_path().string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sales", here + "/Sales.sdb"},
        {"sub/Sales", here + "/sub/Sales.sdb"},
        {"./Poll.dat", here + "/Poll.sdb"},
        {"sub/../Other", here + "/Other.sdb"},
        {dir.file("Whole"), dir.file("Whole.sdb")},   // a name with its folder is shown as typed
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        nameSurvey(typed);
        expectCreated(shown);
        menuCreateSurvey_Click(designer);
        EXPECT_EQ(designer.sdbOpen, -1);
        EXPECT_TRUE(fileExists(shown));
        menuCloseSurvey_Click(designer);
    }
}

// A name typed without a folder while the current folder has been removed has no place: the file
// error says that the path does not exist, and no survey is made anywhere else.
TEST_F(SurveyCreationTest, ANameWithoutAFolderIsAPathErrorWhileTheCurrentFolderIsGone) {
    const std::string here = std::filesystem::canonical(dir.path()).string();
    survey_testing::InRemovedFolder gone(here + "/start", here + "/start");
    std::vector<std::string> errors;
    host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (box.title != "Error Message") return std::nullopt;
        errors.push_back(box.text);
        return forms::MsgResult::Cancel;
    });
    nameSurvey("Sales");
    menuCreateSurvey_Click(designer);
    ASSERT_FALSE(errors.empty());
    for (const std::string& text : errors) EXPECT_EQ(text.rfind("Path does not exist!", 0), 0u) << text;
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_TRUE(namesIn(here).empty());
}

// "*" and "?" are characters of the name: the survey is created under exactly that name, and a
// survey whose name the pattern would match is neither offered for overwriting nor touched.
TEST_F(SurveyCreationTest, WildcardCharactersAreOrdinaryCharactersOfTheName) {
    survey_testing::SurveyBuilder other;
    other.header().title = "Other survey";
    const std::string otherSdb = other.write(dir.path(), "SalesX");
    const std::string otherBytes = readFileBytes(otherSdb);
    for (const std::string name : {"Sales?", "*", "Sa*s"}) {
        SCOPED_TRACE(name);
        nameSurvey(dir.file(name));
        expectCreated(dir.file(name + ".sdb"));
        menuCreateSurvey_Click(designer);
        EXPECT_EQ(designer.sdbOpen, -1);
        EXPECT_EQ(designer.sdbPath, dir.file(name + ".sdb"));
        EXPECT_EQ(readFileBytes(dir.file(name + ".sdb")).size(), 2048u);
        EXPECT_EQ(readFileBytes(dir.file(name + ".tdb")), survey_testing::textStoreHeader());
        menuCloseSurvey_Click(designer);
    }
    EXPECT_EQ(readFileBytes(otherSdb), otherBytes);
    EXPECT_EQ(optionsShown, 3);
}

TEST_F(SurveyCreationTest, OldFormatOffersTheConverter) {
    survey_testing::SurveyBuilder old;
    old.header().fileMark = 1029;
    const std::string sdb = old.write(dir.path(), "Sales");
    host.expectMsgBox("File Information", "File Already Exists : Sales.sdb Overwrite it?", forms::MsgResult::Yes);
    host.expectMsgBox("Convert File to New Orvaliscope Format?",
                      "The existing Orvaliscope file must be\r\nconverted to the new format in order\r\nto retrieve "
                      "existing survey options.\r\n\r\nWould you like use existing options?",
                      forms::MsgResult::Yes);
    host.expectMsgBox("Retrieve the Existing Survey Options?",
                      "If file conversion process completed\r\nsuccessfully, you can open the file.\r\n\r\nSelect Yes to "
                      "retrieve them now?",
                      forms::MsgResult::No);
    nameSurvey(dir.file("Sales"));
    SurveyOptionValues seen;
    options = [&](SurveyOptionValues& v) {
        seen = v;
        return false;
    };
    menuCreateSurvey_Click(designer);
    ASSERT_EQ(host.startedPrograms().size(), 1u);
    EXPECT_EQ(host.startedPrograms()[0].path, "/opt/quillmark/zentconv");
    EXPECT_EQ(host.startedPrograms()[0].args, (std::vector<std::string>{sdb}));
    EXPECT_EQ(seen.title, "Orvaliscope for Windows and the WEB");
    EXPECT_TRUE(fileExists(sdb)) << "Cancel in the options keeps the old survey";
}

TEST_F(SurveyCreationTest, ConverterThatCannotStartIsReported) {
    survey_testing::SurveyBuilder old;
    old.header().fileMark = 1029;
    const std::string sdb = old.write(dir.path(), "Sales");
    host.setStartProgramResult(false);
    host.expectMsgBox("File Information", "File Already Exists : Sales.sdb Overwrite it?", forms::MsgResult::Yes);
    host.expectMsgBox("Convert File to New Orvaliscope Format?",
                      "The existing Orvaliscope file must be\r\nconverted to the new format in order\r\nto retrieve "
                      "existing survey options.\r\n\r\nWould you like use existing options?",
                      forms::MsgResult::Yes);
    host.expectMsgBox("File Conversion Error",
                      "The converter /opt/quillmark/zentconv could not be started.\r\nThe file " + sdb +
                          " was not converted.",
                      forms::MsgResult::OK);
    nameSurvey(dir.file("Sales"));
    options = [](SurveyOptionValues&) { return false; };
    menuCreateSurvey_Click(designer);   // no "retrieve them now?" question follows
}

// Another program removes the survey that the user agreed to replace, while the question is asked
// (before its options are read) or while the options are shown. The survey is then simply not
// there: reading it makes no file, nothing offers a conversion or asks about a file again, and
// the new survey is made as under a free name, whatever the user would answer to such a question.
TEST_F(SurveyCreationTest, ASurveyRemovedMeanwhileIsNotThere) {
    enum class When { AtTheQuestion, InTheOptions };
    struct Case {
        When when;
        forms::MsgResult answer;   // to any conversion or second existence question
        bool ok;                   // OK in the options, else Cancel
    };
    const std::vector<Case> cases = {
        {When::AtTheQuestion, forms::MsgResult::No, true},  {When::AtTheQuestion, forms::MsgResult::Yes, true},
        {When::AtTheQuestion, forms::MsgResult::No, false}, {When::InTheOptions, forms::MsgResult::No, true},
        {When::InTheOptions, forms::MsgResult::Yes, true},  {When::InTheOptions, forms::MsgResult::No, false},
    };
    const std::vector<std::string> family = {"Poll.sdb", "Poll.rdb", "Poll.tdb"};
    const std::string defaultTitle = "Orvaliscope for Windows and the WEB";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.when == When::AtTheQuestion ? "removed at the question" : "removed in the options") +
                     (c.answer == forms::MsgResult::Yes ? ", Yes" : ", No") + (c.ok ? ", OK" : ", Cancel"));
        survey_testing::SurveyBuilder old = threeQuestions(2);
        old.header().title = "Old title";
        old.write(dir.path(), "Poll");
        auto removeSurvey = [&] {
            for (const std::string& name : family) std::filesystem::remove(dir.file(name));
        };
        std::vector<std::string> titles;
        int existenceQuestions = 0;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            titles.push_back(box.title);
            if (titles.size() > 8 && box.buttons == forms::MsgButtons::YesNo)
                return forms::MsgResult::No;   // a question asked without end
            if (box.title == "File Information" && ++existenceQuestions == 1) {
                EXPECT_EQ(box.text, "File Already Exists : Poll.sdb Overwrite it?");
                if (c.when == When::AtTheQuestion) removeSurvey();
                return forms::MsgResult::Yes;
            }
            if (box.buttons == forms::MsgButtons::YesNo) return c.answer;
            return forms::MsgResult::OK;
        });
        nameSurvey(dir.file("Poll"));
        SurveyOptionValues seen;
        options = [&](SurveyOptionValues& v) {
            seen = v;
            EXPECT_EQ(namesIn(dir.path()), c.when == When::AtTheQuestion ? Family{} : sorted(family));
            if (c.when == When::InTheOptions) removeSurvey();
            return c.ok;
        };
        menuCreateSurvey_Click(designer);
        EXPECT_EQ(seen.title, c.when == When::AtTheQuestion ? defaultTitle : "Old title");
        if (c.ok) {
            EXPECT_EQ(titles, (std::vector<std::string>{"File Information", "Survey Created"}));
            expectNewEmptyPollOpen();
            if (fileExists(dir.file("Poll.tdb"))) {
                EXPECT_EQ(readFileBytes(dir.file("Poll.tdb")), survey_testing::textStoreHeader());
            }
        } else {
            EXPECT_EQ(titles, (std::vector<std::string>{"File Information"}));
            EXPECT_EQ(designer.sdbOpen, 0);
            EXPECT_EQ(namesIn(dir.path()), Family{});
        }
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

// After Yes to the conversion and Yes to "retrieve them now?" the old survey is read once more:
// converted meanwhile, its options are taken; still old, the user is told so and the defaults
// stay, without the questions coming again; removed meanwhile, it is not there.
TEST_F(SurveyCreationTest, AnOldSurveyIsReadOnceMoreAfterTheConverter) {
    enum class Meanwhile { Converted, StillOld, Removed };
    const std::vector<std::string> family = {"Poll.sdb", "Poll.rdb", "Poll.tdb"};
    const std::string defaultTitle = "Orvaliscope for Windows and the WEB";
    const std::string convertTitle = "Convert File to New Orvaliscope Format?";
    const std::string retrieveTitle = "Retrieve the Existing Survey Options?";
    for (const Meanwhile meanwhile : {Meanwhile::Converted, Meanwhile::StillOld, Meanwhile::Removed}) {
        SCOPED_TRACE(meanwhile == Meanwhile::Converted ? "converted"
                     : meanwhile == Meanwhile::StillOld ? "still old"
                                                        : "removed");
        survey_testing::SurveyBuilder old = threeQuestions(1);
        old.header().fileMark = 1029;
        old.header().title = "Old title";
        const std::string sdb = old.write(dir.path(), "Poll");
        std::vector<forms::MsgBoxRecord> boxes;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            boxes.push_back(box);
            if (boxes.size() > 8 && box.buttons == forms::MsgButtons::YesNo)
                return forms::MsgResult::No;   // a question asked without end
            if (box.title == retrieveTitle) {
                // The converter's work, or another program's, while the user is asked.
                if (meanwhile == Meanwhile::Converted) {
                    survey_testing::SurveyBuilder converted = threeQuestions(1);
                    converted.header().title = "Converted title";
                    converted.write(dir.path(), "Poll");
                } else if (meanwhile == Meanwhile::Removed) {
                    for (const std::string& name : family) std::filesystem::remove(dir.file(name));
                }
            }
            return box.buttons == forms::MsgButtons::YesNo ? forms::MsgResult::Yes : forms::MsgResult::OK;
        });
        nameSurvey(dir.file("Poll"));
        SurveyOptionValues seen;
        options = [&](SurveyOptionValues& v) {
            seen = v;
            return true;
        };
        menuCreateSurvey_Click(designer);
        std::vector<std::string> titles;
        for (const auto& box : boxes) titles.push_back(box.title);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), convertTitle), 1);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), retrieveTitle), 1);
        EXPECT_EQ(seen.title, meanwhile == Meanwhile::Converted ? "Converted title" : defaultTitle);
        const auto stillOld = std::find_if(boxes.begin(), boxes.end(), [](const forms::MsgBoxRecord& box) {
            return box.title == "File Conversion Error";
        });
        if (meanwhile != Meanwhile::StillOld) {
            EXPECT_EQ(stillOld, boxes.end());
        } else if (stillOld == boxes.end()) {
            ADD_FAILURE() << "nobody is told that the file is still old";
        } else {
            EXPECT_EQ(stillOld->text, "The file " + sdb +
                                          " is still not in the current format.\r\nIts options cannot be retrieved: "
                                          "the new survey starts from the default options.");
            EXPECT_EQ(stillOld->buttons, forms::MsgButtons::OK);
        }
        EXPECT_EQ(titles.back(), "Survey Created");
        expectNewEmptyPollOpen();
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

TEST_F(SurveyCreationTest, SelectedQuestionsAreCopiedByteForByte) {
    const std::string source = threeQuestionSurvey(0, "Source");
    designer.sdbPath = source;
    openSurveyForEditing(designer);
    ASSERT_EQ(designer.sdbOpen, -1);
    setSurveyCreationPaths(designer, dir.file("Copy"));
    prepareSurveyCreation(designer);
    ASSERT_EQ(designer.optionsAccepted, -1);
    designer.keywordSelections = {"3 - Q3", "0 - none", "9 - beyond", "1.4 - Q1"};
    expectCreated(dir.file("Copy.sdb"));
    createSurveyFromSelection(designer);
    EXPECT_EQ(designer.optionsAccepted, -1);
    EXPECT_TRUE(designer.keywordSelections.empty());
    const auto src = readFileBytes(source);
    const auto copy = readFileBytes(dir.file("Copy.sdb"));
    ASSERT_EQ(copy.size(), 3u * 2048u);
    EXPECT_EQ(survey_testing::decodeHeader(copy.substr(0, 2048)).questionCount, 2);
    // Byte for byte but for the first answers' skip targets: their questions (4 and 2) are not in
    // the new survey, so the targets are cleared.
    auto targetCleared = [](std::string rec) {
        rec[rec.find("Yes") - 3] = '0';
        return rec;
    };
    EXPECT_EQ(copy.substr(2048, 2048), targetCleared(src.substr(3 * 2048, 2048)));
    EXPECT_EQ(copy.substr(4096, 2048), targetCleared(src.substr(2048, 2048)));
}

TEST_F(SurveyCreationTest, AQuestionThatCannotBeReadStopsTheCopy) {
    const std::string source = threeQuestionSurvey(0, "Source");
    designer.sdbPath = source;
    openSurveyForEditing(designer);
    setSurveyCreationPaths(designer, dir.file("Copy"));
    prepareSurveyCreation(designer);
    designer.keywordSelections = {"1", "2"};
    files::RecordFile other;
    other.open(source, 2048, files::Share::Shared);
    other.lockRecord(3);
    host.expectMsgBox("Record locked by another user.", "Shall I try to access it again?", forms::MsgResult::No);
    host.expectMsgBox("Survey Creation",
                      "Question 2 could not be read.\r\nThe survey " + dir.file("Copy.sdb") + " was not created.",
                      forms::MsgResult::OK);
    createSurveyFromSelection(designer);
    EXPECT_EQ(designer.optionsAccepted, 0);
    EXPECT_FALSE(fileExists(dir.file("Copy.sdb")));
    EXPECT_EQ(partials(), "");
}

TEST_F(SurveyCreationTest, CloseBoxCountsAsCancelAndF1OpensHelp) {
    host.onModal<formCreateSurvey>([&](formCreateSurvey& f) {
        EXPECT_EQ(f.caption(), "Survey Creation");
        EXPECT_FALSE(f.labelQuestionCount.visible());
        f.textBoxFilename.setText(dir.file("Sales"));
        f.textBoxFilename.pressKey(forms::key::F1);
        f.closeBox();
    });
    menuCreateSurvey_Click(designer);
    ASSERT_EQ(host.helpCalls().size(), 1u);
    EXPECT_EQ(host.helpCalls()[0].key, "Quillmark");
    EXPECT_EQ(optionsShown, 0);
    EXPECT_FALSE(fileExists(dir.file("Sales.sdb")));
    EXPECT_EQ(designer.optionsAccepted, 0);
}

}  // namespace

namespace {

// Another designer, in a process of its own, making the survey `name` with the title "Theirs" and
// answering Yes when asked to overwrite. Ends with 0 when it made the survey; what it was told goes
// to `told`.
int otherDesignerMakes(const std::string& name, std::vector<forms::MsgBoxRecord>* told = nullptr) {
    forms::TestHost otherHost;
    Designer other{otherHost};
    struct TitledView : HeadlessDesignerView {
        using HeadlessDesignerView::HeadlessDesignerView;
        bool showOptionsDialog(SurveyOptionValues& v) override {
            v.title = "Theirs";
            return true;
        }
    } view{other};
    other.setView(view);
    otherHost.setMsgBoxScript([told](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (told) told->push_back(box);
        if (box.title == "File Information")   // Yes to replacing; OK to a name that cannot be taken
            return box.buttons == forms::MsgButtons::OK ? forms::MsgResult::OK : forms::MsgResult::Yes;
        if (box.title == "Error Message") return forms::MsgResult::Cancel;
        return forms::MsgResult::OK;
    });
    // The name once; asked for another name, the designer gives up.
    otherHost.onModal<formCreateSurvey>([name](formCreateSurvey& f) {
        f.textBoxFilename.setText(name);
        f.buttonOK.click();
        if (f.visible()) f.buttonCancel.click();
    });
    menuCreateSurvey_Click(other);
    return other.sdbOpen == -1 ? 0 : 5;
}

}  // namespace

// The designer names a survey that is not there and stays in the options; meanwhile another
// designer makes a survey of that name and a station stores a respondent in it. OK then must not
// replace it unasked: the question comes again, No keeps that survey byte for byte, Yes replaces
// it. Likewise when the survey the question named was replaced by another one meanwhile.
TEST_F(SurveyCreationTest, ASurveyMadeElsewhereWhileTheOptionsAreAskedIsAskedAboutAgain) {
    struct Case {
        bool existedBefore;    // a survey was there (and replacing it agreed) when the name was typed
        bool overwrite;        // the answer to the second question
    };
    const std::vector<Case> cases = {{false, false}, {false, true}, {true, false}, {true, true}};
    const std::vector<std::string> family = {"Poll.sdb", "Poll.rdb", "Poll.tdb"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existedBefore ? "replacing a survey" : "a new name") +
                     (c.overwrite ? ", Yes" : ", No"));
        if (c.existedBefore) {
            threeQuestionSurvey(2, "Poll");
            host.expectMsgBox("File Information", "File Already Exists : Poll.sdb Overwrite it?", forms::MsgResult::Yes);
        }
        nameSurvey(dir.file("Poll"));
        Family theirs;
        options = [&](SurveyOptionValues& v) {
            v.title = "Mine";
            // The other designer's survey (made in place of the old one, if any) with one respondent.
            const int code = survey_testing::exitCodeOfChild([&] {
                const int made = otherDesignerMakes(dir.file("Poll"));
                if (made != 0) return made;
                survey_testing::SurveyBuilder withRespondent = threeQuestions(1);
                withRespondent.header().title = "Theirs";
                withRespondent.write(dir.path(), "Poll");
                return 0;
            });
            EXPECT_EQ(code, 0);
            theirs = familyOf(family);
            return true;
        };
        host.expectMsgBox("File Information", "File Already Exists : Poll.sdb Overwrite it?",
                          c.overwrite ? forms::MsgResult::Yes : forms::MsgResult::No);
        if (c.overwrite) expectCreated(dir.file("Poll.sdb"));
        menuCreateSurvey_Click(designer);
        if (c.overwrite) {
            EXPECT_EQ(designer.sdbOpen, -1);
            menuCloseSurvey_Click(designer);
            EXPECT_EQ(basic::rtrim(headerOf(dir.file("Poll.sdb")).title), "Mine");
            EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.sdb", "Poll.tdb"}));
        } else {
            EXPECT_EQ(designer.sdbOpen, 0);
            EXPECT_EQ(familyOf(family), theirs);
            EXPECT_EQ(namesIn(dir.path()), sorted(family));
        }
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

// Two designers make a survey of one name that is not there, at the same moment. While the first
// holds its work files (its work definition just taken, its work files written, its commit point
// passed), the second is told that another program is making that survey, and nothing of the
// first is replaced: the first makes its survey and is told so.
TEST_F(SurveyCreationTest, ASecondDesignerMakingTheSameNewSurveyIsToldItIsBeingMade) {
    const std::string sdb = dir.file("Poll.sdb");
    const core::SurveyChangeFiles work(sdb);
    const long long banner = static_cast<long long>(designer.tdbBanner.size());
    const struct {
        const char* name;
        std::function<bool()> when;
    } pauses[] = {
        {"its work definition just taken", [&] { return fileExists(work.surveyWork); }},
        {"its work files written", [&] { return survey_testing::sizeOfFile(work.textsWork) == banner; }},
        {"its commit point passed", [&] { return fileExists(work.changeList); }},
    };
    for (const auto& pause : pauses) {
        SCOPED_TRACE(pause.name);
        nameSurvey(dir.file("Poll"));
        options = [](SurveyOptionValues& v) {
            v.title = "Mine";
            return true;
        };
        expectCreated(sdb);
        const int code = survey_testing::exitCodeOfChildAtPause(
            pause.when,
            [&] {
                std::vector<forms::MsgBoxRecord> told;
                if (otherDesignerMakes(dir.file("Poll"), &told) == 0) return 5;
                const std::string expected =
                    std::string(core::SurveyBeingMade) + "\r\nThe survey " + sdb + " was not created.";
                if (told.size() == 1 && told[0].title == "Survey Creation" && told[0].text == expected) return 0;
                for (const auto& box : told) std::fprintf(stderr, "told: %s: %s\n", box.title.c_str(), box.text.c_str());
                return 6;
            },
            [&] { menuCreateSurvey_Click(designer); });
        EXPECT_EQ(code, 0) << "0: told that the survey is being made; 5: made it too; 6: told something else";
        host.verifyExpectations();
        EXPECT_EQ(designer.sdbOpen, -1);
        menuCloseSurvey_Click(designer);
        EXPECT_EQ(basic::rtrim(headerOf(sdb).title), "Mine");
        EXPECT_EQ(readFileBytes(dir.file("Poll.tdb")), survey_testing::textStoreHeader());
        EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.sdb", "Poll.tdb"}));
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
}

// Two users share the survey folder (writable for both; each one's files read-only for the other).
// While one designer makes a survey "Poll" that is not there, a designer of the other user makes
// one of the same name, started before each file operation of the first in turn. The other user's
// program sees the first one's claim although it may not write its files: while the first holds
// its work definition, the second is told that the survey is being made and touches nothing.
// Whatever the moment, one of the two makes the survey, the one told so finds its own definition,
// and no work file is left.
TEST_F(SurveyCreationTest, ADesignerOfAnotherUserNeverTakesTheNewSurveyBeingMade) {
    if (!survey_testing::canActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    survey_testing::SharedFolderScope shared(dir.path());
    if (!survey_testing::anotherUserWritesIn(dir.path())) GTEST_SKIP() << "another user cannot reach " << dir.path();
    const std::string sdb = dir.file("Poll.sdb");
    const core::SurveyChangeFiles work(sdb);
    const std::string beingMade = std::string(core::SurveyBeingMade) + "\r\nThe survey " + sdb + " was not created.";
    enum { OtherMadeIt = 0, OtherToldBeingMade = 1, OtherToldSomethingElse = 2, OtherNotAnotherUser = 10 };
    int toldBeingMade = 0;
    bool pastTheEnd = false;
    for (int k = 1; !pastTheEnd && k < 300; ++k) {
        SCOPED_TRACE("the other user's designer starts before operation " + std::to_string(k));
        std::vector<forms::MsgBoxRecord> mine;
        host.setMsgBoxScript([&](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
            mine.push_back(box);
            if (box.title == "File Information") return forms::MsgResult::No;   // the other's survey stays
            if (box.title == "Error Message") return forms::MsgResult::Cancel;
            return forms::MsgResult::OK;
        });
        nameSurvey(dir.file("Poll"));
        options = [](SurveyOptionValues& v) {
            v.title = "Mine";
            return true;
        };
        long seen = 0;
        bool claimHeld = false;
        const int code = survey_testing::exitCodeOfChildAtPause(
            [&] {
                if (++seen != k) return false;
                claimHeld = files::isHeldOpen(work.surveyWork);
                return true;
            },
            [&] {
                if (!survey_testing::becomeAnotherUser()) return static_cast<int>(OtherNotAnotherUser);
                std::vector<forms::MsgBoxRecord> told;
                if (otherDesignerMakes(dir.file("Poll"), &told) == 0) return static_cast<int>(OtherMadeIt);
                const bool onlyBeingMade =
                    told.size() == 1 && told[0].title == "Survey Creation" && told[0].text == beingMade;
                return static_cast<int>(onlyBeingMade ? OtherToldBeingMade : OtherToldSomethingElse);
            },
            [&] { menuCreateSurvey_Click(designer); });
        pastTheEnd = code == -2;
        ASSERT_NE(code, OtherNotAnotherUser);
        const bool madeHere = designer.sdbOpen == -1;
        const bool madeThere = code == OtherMadeIt;
        int createdHere = 0;
        for (const auto& box : mine) createdHere += box.title == "Survey Created";
        if (madeHere) menuCloseSurvey_Click(designer);
        if (!pastTheEnd) {
            EXPECT_TRUE(madeHere || madeThere) << "neither made the survey";
            EXPECT_FALSE(madeHere && madeThere) << "both were told they made it";
            if (claimHeld) {
                EXPECT_EQ(code, OtherToldBeingMade);
                toldBeingMade += code == OtherToldBeingMade;
            }
        }
        EXPECT_EQ(createdHere, madeHere ? 1 : 0);
        for (const auto& box : mine)
            EXPECT_EQ(box.text.find("not completely"), std::string::npos) << box.title << ": " << box.text;
        EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.sdb", "Poll.tdb"}));
        if (fileExists(sdb)) {
            EXPECT_EQ(basic::rtrim(headerOf(sdb).title), madeThere ? "Theirs" : "Mine");
        }
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
    EXPECT_TRUE(pastTheEnd);
    EXPECT_GT(toldBeingMade, 0);
}

// Past its commit point a designer lets go of its work definition just before it takes the name.
// Another designer's open finishes that change then, and, asked about the survey now there, replaces
// it with its own: the first, whose definition went, is not told that it created the survey.
TEST_F(SurveyCreationTest, ASurveyReplacedByAnotherRightAtItsCommitIsNotReportedCreated) {
    const std::string sdb = dir.file("Poll.sdb");
    const core::SurveyChangeFiles work(sdb);
    nameSurvey(dir.file("Poll"));
    options = [](SurveyOptionValues& v) {
        v.title = "Mine";
        return true;
    };
    host.expectMsgBox("Survey Creation",
                      "Another program made a survey of this name at the same time; the survey there is not the one "
                      "written here.\r\nThe survey " + sdb + " was not created.",
                      forms::MsgResult::OK);
    const int code = survey_testing::exitCodeOfChildAtPause(
        [&] { return fileExists(work.changeList) && !fileExists(work.textsWork); },
        [&] { return otherDesignerMakes(dir.file("Poll")); }, [&] { menuCreateSurvey_Click(designer); });
    EXPECT_EQ(code, 0) << "the other designer made its survey";
    host.verifyExpectations();
    EXPECT_EQ(designer.sdbOpen, 0);
    EXPECT_EQ(basic::rtrim(headerOf(sdb).title), "Theirs");
    EXPECT_EQ(namesIn(dir.path()), sorted({"Poll.sdb", "Poll.tdb"}));
}

// A folder under the name of the change list or its work file stops the commit: the message names
// it as every file-type error does, and nothing is made.
TEST_F(SurveyCreationTest, AFolderUnderAChangeFileNameIsNamedAndNothingIsMade) {
    for (const std::string folder : {"Poll.jnl", "Poll.jnw"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directory(dir.file(folder));
        nameSurvey(dir.file("Poll"));
        host.expectMsgBox("Survey Creation",
                          "The change could not be committed (error 54 (Bad file mode)).\r\n" + dir.file(folder) +
                              "\r\nThe survey " + dir.file("Poll.sdb") + " was not created.",
                          forms::MsgResult::OK);
        menuCreateSurvey_Click(designer);
        host.verifyExpectations();
        EXPECT_EQ(designer.sdbOpen, 0);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{folder});
        std::filesystem::remove(dir.file(folder));
    }
}

namespace {

// A step after the commit point that fails once leaves the new survey to be finished by the next
// open: the user is told that once, and not also that the survey was created.
TEST_F(SurveyCreationTest, AStepLeftToTheNextOpenIsReportedOnceAndNotAsSuccess) {
    const std::vector<std::string> family = {"Poll.sdb", "Poll.rdb", "Poll.tdb"};
    int pendingRuns = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 200; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        mixedCaseSurvey(family);
        const std::vector<forms::MsgBoxRecord> boxes = newPollFailingOnceAt(k);
        int pending = 0, created = 0, failed = 0;
        for (const auto& box : boxes) {
            pending += box.text.find("it is completed the next time a program opens the survey") != std::string::npos;
            created += box.text.find("Successfully Created") != std::string::npos;
            failed += box.title == "Error Message" || box.text.find("was not created") != std::string::npos;
        }
        if (pending > 0) {
            ++pendingRuns;
            EXPECT_EQ(pending, 1);
            EXPECT_EQ(created, 0);
            EXPECT_EQ(boxes.back().title, "Survey Creation");
            EXPECT_EQ(boxes.back().text.rfind(dir.file("Poll.sdb") + " was created, but not completely:\r\n", 0), 0u)
                << boxes.back().text;
        }
        finished = pending == 0 && failed == 0;
        if (finished) {
            EXPECT_EQ(created, 1);
        }
        if (designer.sdbOpen == -1) menuCloseSurvey_Click(designer);
        nextOpen(family);
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(pendingRuns, 0);
}

}  // namespace

namespace {

// New Survey over a survey that someone removes once the change list took its name, with a step
// after that failing once: the survey is promised to be completed when it is opened again, and
// the open that New Survey runs next finds it whole.
TEST_F(SurveyCreationTest, ASurveyRemovedDuringTheCommitIsCompletedByTheNextOpenAsPromised) {
    int promised = 0;
    bool finished = false;
    for (int k = 1; !finished && k < 200; ++k) {
        SCOPED_TRACE("failure at operation " + std::to_string(k));
        mixedCaseSurvey({"Poll.sdb", "Poll.rdb", "Poll.tdb"});
        bool removed = false;
        files::beforeEachOperation([&] {
            if (removed || !fileExists(dir.file("Poll.jnl")) || !fileExists(dir.file("Poll.sdb"))) return;
            removed = true;
            std::filesystem::remove(dir.file("Poll.sdb"));
        });
        const std::vector<forms::MsgBoxRecord> boxes = newPollFailingOnceAt(k);
        files::beforeEachOperation({});
        const auto promise = std::find_if(boxes.begin(), boxes.end(), [](const forms::MsgBoxRecord& b) {
            return b.text.find("it is completed the next time a program opens the survey") != std::string::npos;
        });
        finished = removed && promise == boxes.end() && designer.sdbOpen == -1;
        if (removed && promise != boxes.end()) {
            ++promised;
            for (auto after = promise + 1; after != boxes.end(); ++after)
                ADD_FAILURE() << after->title << ": " << after->text;
            expectNewEmptyPollOpen();
        } else if (designer.sdbOpen) {
            menuCloseSurvey_Click(designer);
        }
        for (const std::string& name : namesIn(dir.path())) std::filesystem::remove(dir.file(name));
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(promised, 0);
}

}  // namespace
