// Every restructure of a survey with stored responses, stopped at each of its file operations in
// turn: by a kill (a forked child that ends at the N-th operation) and by a file error from the
// N-th operation on. Whatever the point, opening the survey afterwards finds the old survey or
// the new one, with its responses and question pictures, never a mix, and no work file is left.
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "core/formats/survey_definition.h"
#include "core/survey_change.h"
#include "core/survey_names.h"
#include "core/survey_session.h"
#include "editor_test_support.h"
#include "quillmark/editor/question_commit.h"
#include "quillmark/store/question_merge.h"
#include "quillmark/store/question_selection.h"
#include "testing/child_processes.h"

namespace {

using survey_testing::readFileBytes;

constexpr int StoppedExit = 86;
constexpr int PictureCount = 5;

// What a user of the survey sees of it: the definition, the responses and the pictures.
struct SurveyState {
    std::string sdb, rdb;
    std::map<int, std::string> pictures;
    bool operator==(const SurveyState&) const = default;
};

SurveyState stateOf(const std::string& sdbPath) {
    SurveyState s;
    s.sdb = readFileBytes(sdbPath);
    s.rdb = readFileBytes(core::siblingPath(sdbPath, ".rdb"));
    for (int q = 1; q <= PictureCount; ++q) {
        const std::string picture = core::questionPicturePath(sdbPath, q);
        if (std::filesystem::exists(picture)) s.pictures[q] = readFileBytes(picture);
    }
    return s;
}

// Work files of a change beside the survey.
std::string leftovers(const std::string& folder) {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        for (const char* suffix : {".tmp", ".rmp", ".jnl", ".jnw", ".new", ".rbk"})
            if (name.size() > 4 && name.substr(name.size() - 4) == suffix) found += name + " ";
    }
    return found;
}

// Opening the survey as every program does: an interrupted change is settled first.
void openAndClose(const std::string& sdbPath) {
    core::SurveyFiles f;
    core::openSurveyFiles(f, sdbPath);
    f.close();
}

// Answers every box as a user who goes ahead: Yes, OK, Cancel on a retry. Each box is kept in
// `boxes` and shown to `seen` first, where given.
void goAhead(forms::TestHost& host, std::vector<forms::MsgBoxRecord>* boxes = nullptr,
             std::function<void(const forms::MsgBoxRecord&)> seen = {}) {
    host.setVerifyOnDestruction(false);
    host.setMsgBoxScript([boxes, seen](const forms::MsgBoxRecord& box) -> std::optional<forms::MsgResult> {
        if (boxes) boxes->push_back(box);
        if (seen) seen(box);
        if (box.buttons == forms::MsgButtons::YesNo) return forms::MsgResult::Yes;
        if (box.buttons == forms::MsgButtons::RetryCancel) return forms::MsgResult::Cancel;
        return forms::MsgResult::OK;
    });
}

// One restructure: `prepare` brings the designer to the point of confirming, `confirm` does it.
struct Restructure {
    std::string name;
    std::function<void(quillmark::QuestionEditor&)> prepare;
    std::function<void(quillmark::QuestionEditor&)> confirm;
};

using editor_test::editorAction;

std::vector<Restructure> restructures(const std::string& sourcePath) {
    auto confirmEditor = [](quillmark::QuestionEditor& e) { e.formQuestionEditor->buttonActionOK.click(); };
    std::vector<Restructure> all = {
        {"reorder",
         [](quillmark::QuestionEditor& e) {
             quillmark::menuReOrderQuestions_Click(e.designer);
             e.designer.keywordSelections = {"3 - Q3", "1 - Q1", "2 - Q2"};
         },
         [](quillmark::QuestionEditor& e) { quillmark::buttonDoListboxYes_Click(e.designer); }},
        {"merge",
         [sourcePath](quillmark::QuestionEditor& e) {
             quillmark::reopenSurveyFile(e.designer, files::Share::Exclusive);
             e.designer.mergeSourcePath = sourcePath;
         },
         [](quillmark::QuestionEditor& e) { quillmark::mergeSurveyFile(e.designer); }},
    };
    const std::pair<const char*, int16_t> actions[] = {{"add", quillmark::actionAdd},
                                                       {"insert", quillmark::actionInsert},
                                                       {"duplicate", quillmark::actionDuplicate},
                                                       {"delete", quillmark::actionDelete}};
    for (const auto& [name, action] : actions)
        all.push_back({name, [action](quillmark::QuestionEditor& e) { editorAction(e, action, 2); }, confirmEditor});
    return all;
}

struct RestructureCrashTest : editor_test::EditorFixture {
    std::string source;

    // The survey of three questions with `records` responses, of which the header counts
    // `counted`, and pictures of questions 1, 2 and 3, and the one-question survey merged into
    // it; every other file of the folder is removed.
    void freshSurvey(int records = 2, int counted = 2) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        path = threeQuestions(records);
        if (counted != records) {
            std::string definition = readFileBytes(path);
            core::SurveyHeader header = core::SurveyHeader::decode(definition.substr(0, core::SurveyRecordLength));
            header.respondentCount = counted;
            definition.replace(0, core::SurveyRecordLength, header.encode());
            survey_testing::writeFileBytes(path, definition);
        }
        for (int q = 1; q <= 3; ++q)
            survey_testing::writeFileBytes(core::questionPicturePath(path, q), "picture of question " + std::to_string(q));
        survey_testing::SurveyBuilder s;
        s.addQuestion(survey_testing::FixtureQuestion::singleChoice("S1", "Source", {{"A", 0}, {"B", 0}}));
        source = s.write(dir.path(), "Source");
    }

    // The survey opened in the editor as a user has it before a restructure.
    void openInEditor(forms::TestHost& h, quillmark::Designer& d, quillmark::QuestionEditor& e) {
        goAhead(h);
        d.setView(e);
        e.formQuestionEditor->show();
        d.sdbPath = path;
        quillmark::openSurveyForEditing(d);
        e.formQuestionEditor->enableSurveyControls();
    }

    // Runs `r` in a child process that ends before its k-th file operation (k = 0: never).
    // Answers the child's exit code.
    int runInChild(const Restructure& r, int k) {
        return survey_testing::exitCodeOfChild([&] {
            forms::TestHost h;
            quillmark::Designer d{h};
            quillmark::QuestionEditor e{d};
            openInEditor(h, d, e);
            r.prepare(e);
            if (k > 0) files::stopBeforeOperation(k, StoppedExit);
            r.confirm(e);
            return 0;
        });
    }
};

// "Poll.sdb.sdb" (three questions, two respondents), every picture and work file name of which is a
// survey definition's name, with another survey's definition beside it under one of those names:
// - "Poll.002.sdb", the picture name of question 2: a restructure that would read or remove it
//   (Reorder, Insert and Delete at question 2) is refused before its first work file is written (a
//   work file a kill left between the writing and the refusal refused every later change until the
//   user moved it);
// - "Poll.tmp.sdb", the name of a change's new definition: every restructure is refused, and none
//   removes it (the reorder removed it after saying it was left as it is).
// At every file operation of a refused restructure the folder is as it was, so a kill anywhere
// leaves nothing behind; the user is told once, naming the file, and once the file is moved away
// the same restructure goes through. Restructures it does not stand in the way of go through
// beside it and leave it as it is.
TEST_F(RestructureCrashTest, ARestructureRefusedForAnotherSurveyBesideItWritesNothingAndGoesThroughOnceItIsMoved) {
    const std::string reorderError = "Question ReOrder Error", notSaved = "Question Not Saved";
    const struct {
        const char* file;
        std::map<std::string, std::string> refusedWith;   // restructure -> title of its refusal
    } cases[] = {
        {"Poll.002.sdb", {{"reorder", reorderError}, {"insert", notSaved}, {"delete", notSaved}}},
        {"Poll.tmp.sdb",
         {{"reorder", reorderError}, {"insert", notSaved}, {"delete", notSaved}, {"add", notSaved},
          {"duplicate", notSaved}, {"merge", "Question Merge Error"}}},
    };
    const editor_test::TempDir elsewhere;
    const std::string sourcePath = editor_test::EditorFixture::threeQuestions(0, 1, elsewhere.folder("source"));
    const auto contents = [&] {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.is_regular_file()) all[entry.path().filename().string()] = readFileBytes(entry.path().string());
        return all;
    };
    // The survey's own files, and the other survey's while it is there: no work file is left.
    const auto names = [&] {
        std::set<std::string> all;
        for (const auto& [name, bytes] : contents()) all.insert(name);
        return all;
    };
    const std::set<std::string> survey = {"Poll.sdb.sdb", "Poll.rdb.sdb", "Poll.tdb.sdb"};
    const auto pollSurvey = [&](const std::string& other) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        const std::string made = threeQuestions(2, 1, elsewhere.folder("made"));
        for (const char* kind : {".sdb", ".rdb", ".tdb"})
            std::filesystem::rename(core::siblingPath(made, kind), dir.file(std::string("Poll") + kind + ".sdb"));
        path = dir.file("Poll.sdb.sdb");
        survey_testing::SurveyBuilder b;
        b.header().title = "Another survey";
        b.addQuestion(survey_testing::FixtureQuestion::info("Other", "Another survey's question"));
        survey_testing::writeFileBytes(other, b.headerBytes() + b.questionBytes(1));
        ASSERT_TRUE(core::readsAsSurveyDefinition(other));
    };
    // Runs `r` in a designer of its own, `confirmed` just before it is confirmed; answers the boxes
    // it showed.
    const auto run = [&](const Restructure& r, const std::function<void()>& confirmed) {
        std::vector<forms::MsgBoxRecord> boxes;
        forms::TestHost h;
        quillmark::Designer d{h};
        quillmark::QuestionEditor e{d};
        openInEditor(h, d, e);
        goAhead(h, &boxes);
        r.prepare(e);
        confirmed();
        r.confirm(e);
        files::beforeEachOperation({});
        quillmark::menuCloseSurvey_Click(d);
        return boxes;
    };
    for (const auto& c : cases) {
        const std::string other = dir.file(c.file);
        std::set<std::string> withOther = survey;
        withOther.insert(c.file);
        for (const Restructure& r : restructures(sourcePath)) {
            SCOPED_TRACE(std::string(c.file) + " " + r.name);
            pollSurvey(other);
            const auto before = contents();
            if (!c.refusedWith.contains(r.name)) {
                run(r, [] {});
                ASSERT_NO_THROW(openAndClose(path));
                EXPECT_NE(readFileBytes(path), before.at("Poll.sdb.sdb")) << "the survey was changed";
                EXPECT_EQ(readFileBytes(other), before.at(c.file));
                EXPECT_EQ(names(), withOther);
                continue;
            }
            // The folder looked at before each file operation of the confirmed restructure: the
            // first operation before which it differed, and the names that differed then.
            long operations = 0, firstChange = 0;
            std::set<std::string> differing;
            const auto boxes = run(r, [&] {
                files::beforeEachOperation([&] {
                    ++operations;
                    const auto now = contents();
                    if (firstChange != 0 || now == before) return;
                    firstChange = operations;
                    for (const auto& [name, bytes] : now)
                        if (!before.contains(name) || before.at(name) != bytes) differing.insert(name);
                    for (const auto& [name, bytes] : before)
                        if (!now.contains(name)) differing.insert(name);
                });
            });
            EXPECT_GT(operations, 0);
            EXPECT_EQ(differing, std::set<std::string>{}) << "the folder differed before file operation " << firstChange;
            EXPECT_TRUE(contents() == before) << "the folder differs after the refusal";
            std::vector<std::string> refusals;
            for (const forms::MsgBoxRecord& box : boxes)
                if (box.title == c.refusedWith.at(r.name)) refusals.push_back(box.text);
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_NE(refusals[0].find(other), std::string::npos) << refusals[0];
            EXPECT_NE(refusals[0].find("Nothing was changed."), std::string::npos) << refusals[0];

            // Moved away by the user, the file no longer stands in the way.
            std::filesystem::rename(other, elsewhere.file(c.file));
            run(r, [] {});
            ASSERT_NO_THROW(openAndClose(path));
            EXPECT_NE(readFileBytes(path), before.at("Poll.sdb.sdb")) << "the survey was changed";
            EXPECT_EQ(names(), survey);
            EXPECT_EQ(readFileBytes(elsewhere.file(c.file)), before.at(c.file));
        }
    }
}

// Kills before each file operation of every restructure of the survey `freshSurvey(records,
// counted)` makes.
void killsLeaveTheOldOrTheNewSurvey(RestructureCrashTest& t, int records, int counted) {
    for (const Restructure& r : restructures(t.dir.file("Source.sdb"))) {
        SCOPED_TRACE(r.name);
        t.freshSurvey(records, counted);
        const SurveyState before = stateOf(t.path);
        ASSERT_EQ(t.runInChild(r, 0), 0);
        const SurveyState after = stateOf(t.path);
        ASSERT_NE(after.sdb, before.sdb);
        // Without counted respondents the new survey has no responses, whatever the file held.
        if (counted == 0) {
            ASSERT_EQ(after.rdb, "");
        }
        ASSERT_EQ(leftovers(t.dir.path()), "");

        int kills = 0, old = 0;
        for (int k = 1; k < 5000; ++k) {
            t.freshSurvey(records, counted);
            const int code = t.runInChild(r, k);
            if (code == 0) break;
            ASSERT_EQ(code, StoppedExit) << "operation " << k;
            ++kills;
            ASSERT_NO_THROW(openAndClose(t.path)) << "operation " << k;
            const SurveyState now = stateOf(t.path);
            EXPECT_TRUE(now == before || now == after) << "kill before operation " << k;
            EXPECT_EQ(leftovers(t.dir.path()), "") << "kill before operation " << k;
            if (now == before) ++old;
        }
        // The kills met both sides of the commit point.
        EXPECT_GT(old, 0);
        EXPECT_GT(kills, old);
    }
}

TEST_F(RestructureCrashTest, AKillAtAnyFileOperationLeavesTheOldOrTheNewSurvey) {
    killsLeaveTheOldOrTheNewSurvey(*this, 2, 2);
}

// Old records beyond a count of 0 (a reset whose delete of the response file was given up) are
// dropped by the change, or stay with the old survey.
TEST_F(RestructureCrashTest, AKillLeavesTheOldOrTheNewSurveyWhenNoRespondentIsCounted) {
    killsLeaveTheOldOrTheNewSurvey(*this, 3, 0);
}

TEST_F(RestructureCrashTest, AFileErrorAtAnyStepLeavesTheOldOrTheNewSurvey) {
    for (const Restructure& r : restructures(dir.file("Source.sdb"))) {
        SCOPED_TRACE(r.name);
        freshSurvey();
        const SurveyState before = stateOf(path);
        ASSERT_EQ(runInChild(r, 0), 0);
        const SurveyState after = stateOf(path);
        for (int errorNumber : {61, 70}) {
            for (int k = 1; k < 5000; ++k) {
                freshSurvey();
                long operations = 0;
                {
                    forms::TestHost h;
                    quillmark::Designer d{h};
                    quillmark::QuestionEditor e{d};
                    openInEditor(h, d, e);
                    r.prepare(e);
                    const long start = files::operationCount();
                    // The error stays: every retry meets it too.
                    files::injectFailure(k, errorNumber, 100000);
                    r.confirm(e);
                    operations = files::operationCount() - start;
                    files::clearInjectedFailures();
                    quillmark::menuCloseSurvey_Click(d);
                }
                ASSERT_NO_THROW(openAndClose(path)) << "error from operation " << k;
                const SurveyState now = stateOf(path);
                EXPECT_TRUE(now == before || now == after) << "error " << errorNumber << " from operation " << k;
                EXPECT_EQ(leftovers(dir.path()), "") << "error " << errorNumber << " from operation " << k;
                if (operations < k) break;
            }
        }
    }
}

// A folder sync that keeps failing once the change list has its name: each restructure is saved,
// its last step left to the next open, and the one box that says so is titled as a saved change,
// never as a failure, and says first what was done. The next open finishes the new survey.
TEST_F(RestructureCrashTest, AChangeLeftToTheNextOpenIsToldAsSavedNotAsFailed) {
    struct Told {
        std::string title;
        std::string done;   // the message's first line
    };
    const std::map<std::string, Told> told = {
        {"add", {"Question Saved", "The question was added, but not completely:"}},
        {"insert", {"Question Saved", "The question was inserted, but not completely:"}},
        {"duplicate", {"Question Saved", "The question was duplicated, but not completely:"}},
        {"delete", {"Question Saved", "The question was deleted, but not completely:"}},
        {"reorder", {"Question ReOrder Warning", "The questions were reordered, but not completely:"}},
        {"merge", {"Question Merge Warning", "The questions were merged, but not completely:"}}};
    const char* const pendingText = "it is completed the next time a program opens the survey";
    for (const Restructure& r : restructures(dir.file("Source.sdb"))) {
        SCOPED_TRACE(r.name);
        freshSurvey();
        ASSERT_EQ(runInChild(r, 0), 0);
        const SurveyState after = stateOf(path);
        freshSurvey();
        const std::string changeList = core::SurveyChangeFiles(path).changeList;
        std::vector<forms::MsgBoxRecord> boxes;
        {
            forms::TestHost h;
            quillmark::Designer d{h};
            quillmark::QuestionEditor e{d};
            openInEditor(h, d, e);
            // The syncs work again once the change is told.
            goAhead(h, &boxes, [&](const forms::MsgBoxRecord& box) {
                if (box.text.find(pendingText) != std::string::npos) files::beforeEachFolderSync({});
            });
            r.prepare(e);
            files::beforeEachFolderSync([&] {
                if (std::filesystem::exists(changeList)) throw files::fileError(basic::err::DeviceIO);
            });
            r.confirm(e);
            files::beforeEachFolderSync({});
            quillmark::menuCloseSurvey_Click(d);
        }
        int pendingBoxes = 0;
        for (const forms::MsgBoxRecord& box : boxes) {
            if (box.text.find(pendingText) != std::string::npos) {
                ++pendingBoxes;
                EXPECT_EQ(box.title, told.at(r.name).title) << box.text;
                EXPECT_EQ(box.text.rfind(told.at(r.name).done + "\r\n", 0), 0u)
                    << box.text;
                EXPECT_EQ(box.text.find("not reordered"), std::string::npos) << box.text;
            }
            for (const char* failure : {"Question Not Saved", "Question ReOrder Error", "Question Merge Error"})
                EXPECT_NE(box.title, failure) << box.text;
        }
        EXPECT_EQ(pendingBoxes, 1);
        ASSERT_NO_THROW(openAndClose(path));
        EXPECT_TRUE(stateOf(path) == after) << "the next open finishes the new survey";
        EXPECT_EQ(leftovers(dir.path()), "");
    }
}

}  // namespace
