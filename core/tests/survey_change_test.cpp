#include "core/survey_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/byte_order.h"
#include "core/formats/response_file.h"
#include "core/formats/survey_definition.h"
#include "core/tests/test_support.h"
#include "testing/another_user.h"

using namespace core;
using core_test::TempDir;
using survey_testing::readFileBytes;
using survey_testing::writeFileBytes;

namespace {

// A survey of three questions whose definition and responses are marked "old", with pictures
// of questions 1 and 3, and a prepared change to the "new" files.
struct Change {
    TempDir dir;
    std::string sdb = dir.path() + "/Poll.sdb";
    SurveyChangeFiles f{sdb};

    Change() {
        writeFileBytes(sdb, std::string(2048, 'o'));
        writeFileBytes(f.responses, "old responses");
        writeFileBytes(questionPicturePath(sdb, 1), "picture 1");
        writeFileBytes(questionPicturePath(sdb, 3), "picture 3");
    }
    void prepare(bool responses = true) {
        writeFileBytes(f.surveyWork, std::string(2048, 'n'));
        if (responses) writeFileBytes(f.responsesWork, "new responses");
    }
    bool isOld() const { return readFileBytes(sdb) == std::string(2048, 'o') && readFileBytes(f.responses) == "old responses"; }
    bool isNew() const { return readFileBytes(sdb) == std::string(2048, 'n') && readFileBytes(f.responses) == "new responses"; }
    std::string picture(int q) const {
        const std::string p = questionPicturePath(sdb, q);
        return std::filesystem::exists(p) ? readFileBytes(p) : "none";
    }
    std::string leftovers() const {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            for (const char* ext : {".tmp", ".rmp", ".jnl", ".jnw", ".new"})
                if (name.ends_with(ext)) found += name + " ";
        }
        return found;
    }
};

TEST(SurveyChangeTest, CommitReplacesResponsesAndPicturesAndTheDefinitionLast) {
    Change c;
    c.prepare();
    // New order: 3, 1 (question 2 deleted): 1 shows the old 3's picture, 2 the old 1's.
    bool released = false;
    const ChangeResult r = commitSurveyChange(c.sdb, {0, 3, 1}, 3, [&] {
        released = true;
        // The definition is still the old one when the caller lets go of it; the rest is done.
        EXPECT_EQ(readFileBytes(c.sdb), std::string(2048, 'o'));
        EXPECT_EQ(readFileBytes(c.f.responses), "new responses");
        EXPECT_EQ(c.picture(1), "picture 3");
    });
    EXPECT_EQ(r.outcome, ChangeOutcome::Committed) << r.problem;
    EXPECT_TRUE(released);
    EXPECT_TRUE(c.isNew());
    EXPECT_EQ(c.picture(1), "picture 3");
    EXPECT_EQ(c.picture(2), "picture 1");
    EXPECT_EQ(c.picture(3), "none");
    EXPECT_EQ(c.leftovers(), "");
}

TEST(SurveyChangeTest, PictureMovesFollowTheOrder) {
    struct Case {
        const char* name;
        std::vector<int16_t> order;
        int32_t oldCount;
        std::vector<PictureMove> moves;
    };
    // Pictures exist for questions 1 and 3 (and a stray one for question 5 beyond the survey).
    const std::vector<Case> cases = {
        {"unchanged", {0, 1, 2, 3}, 3, {}},
        {"insert at 1", {0, 0, 1, 2, 3}, 3, {{1, false}, {2, true}, {3, false}, {4, true}}},
        {"add after 3 leaves the stray picture of 4 alone", {0, 1, 2, 3, 0}, 3, {}},
        {"delete 1", {0, 2, 3}, 3, {{1, false}, {2, true}, {3, false}}},
        {"reorder with a question listed twice", {0, 3, 3, 1}, 3, {{1, true}, {2, true}, {3, true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Change c;
        writeFileBytes(questionPicturePath(c.sdb, 4), "stray");
        EXPECT_EQ(stagePictureMoves(c.sdb, k.order, k.oldCount), k.moves);
        discardSurveyChange(c.sdb);
        EXPECT_EQ(c.leftovers(), "");
        EXPECT_EQ(c.picture(4), "stray");
    }
}

TEST(SurveyChangeTest, OpeningRollsBackAnUncommittedChangeAndFinishesACommittedOne) {
    {
        Change c;
        c.prepare();
        writeFileBytes(stagedPicturePath(c.sdb, 2), "staged");
        writeFileBytes(c.f.changeListWork, "SURVEY CHANGE\npic");   // cut off while written
        files::RecordFile sdb;
        openSurveyDefinition(sdb, c.sdb);
        sdb.close();
        EXPECT_TRUE(c.isOld());
        EXPECT_EQ(c.leftovers(), "");
        EXPECT_EQ(c.picture(2), "none");
    }
    {
        // Committed, and cut off after the responses and the first picture were in place.
        Change c;
        c.prepare();
        writeFileBytes(stagedPicturePath(c.sdb, 2), "picture 1");
        writeFileBytes(c.f.changeList, "SURVEY CHANGE\npicture 1 staged\npicture 2 staged\npicture 3 removed\nEND\n");
        std::filesystem::rename(c.f.responsesWork, c.f.responses);
        writeFileBytes(questionPicturePath(c.sdb, 1), "picture 3");
        const SettleResult r = settleInterruptedChange(c.sdb);
        EXPECT_EQ(r.outcome, SettleOutcome::Finished) << r.problem;
        EXPECT_TRUE(c.isNew());
        EXPECT_EQ(c.picture(1), "picture 3");
        EXPECT_EQ(c.picture(2), "picture 1");
        EXPECT_EQ(c.picture(3), "none");
        EXPECT_EQ(c.leftovers(), "");
        EXPECT_EQ(settleInterruptedChange(c.sdb).outcome, SettleOutcome::Nothing);
    }
}

TEST(SurveyChangeTest, AChangeUnderWayInAnotherProgramIsLeftAloneAndTheOpenWaits) {
    Change c;
    c.prepare();
    files::RecordFile holder;   // the program whose change it is holds the survey alone
    holder.open(c.sdb, SurveyRecordLength, files::Share::Exclusive);
    EXPECT_EQ(settleInterruptedChange(c.sdb).outcome, SettleOutcome::Busy);
    files::RecordFile sdb;
    try {
        openSurveyDefinition(sdb, c.sdb);
        ADD_FAILURE() << "opened during another program's change";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), basic::err::PathFileAccess);
    }
    EXPECT_TRUE(std::filesystem::exists(c.f.surveyWork));
    EXPECT_TRUE(std::filesystem::exists(c.f.responsesWork));
    // Committed and released but not yet replaced: an open finishes it before it reads.
    writeFileBytes(c.f.changeList, "SURVEY CHANGE\nEND\n");
    holder.close();
    openSurveyDefinition(sdb, c.sdb);
    EXPECT_EQ(sdb.get(1, 1), "n");
    sdb.close();
    EXPECT_TRUE(c.isNew());
}

// The new text store a reset writes under a work name is a leftover only while nobody holds the
// survey (the reset holds it open while it writes): then the next open removes it, alone or with
// the work files of a change.
TEST(SurveyChangeTest, AResetsTextStoreWorkFileIsRemovedByTheNextOpenOnlyWhileNobodyHoldsTheSurvey) {
    for (const bool withChange : {false, true}) {
        SCOPED_TRACE(withChange ? "with a change cut off" : "alone");
        Change c;
        if (withChange) c.prepare();
        writeFileBytes(c.f.textStoreWork, "new text store");
        {
            files::RecordFile resetting;   // the program whose reset writes it holds the survey open
            resetting.open(c.sdb, SurveyRecordLength, files::Share::Shared);
            EXPECT_EQ(settleInterruptedChange(c.sdb).outcome, SettleOutcome::Busy);
            EXPECT_EQ(readFileBytes(c.f.textStoreWork), "new text store");
        }
        files::RecordFile sdb;
        openSurveyDefinition(sdb, c.sdb);
        sdb.close();
        EXPECT_FALSE(std::filesystem::exists(c.f.textStoreWork));
        EXPECT_TRUE(c.isOld());
        EXPECT_EQ(c.leftovers(), "");
    }
}

// A reset writes its new text store (the header text alone) under the work name before it sets the
// respondent count to 0. Cut off after that, the next open finishes it while the count is still 0
// (nothing stored since): the response file is emptied and the new store takes the old one's
// place. A work file cut short, a count that is not 0 (a respondent stored since, or the reset
// never got so far) or a file another program still has open leave the answers as they are.
TEST(SurveyChangeTest, AResetCutOffAfterItsCountIsFinishedByTheNextOpenWhileNothingIsCounted) {
    const std::string banner = tdbHeaderText(Program::Tabulon);
    struct Case {
        const char* name;
        std::string work;   // what the work file holds
        int32_t count;      // the respondent count in the header
        const char* held;   // a file another program has open, or nullptr
        bool finished;      // the reset is finished
        bool workKept;      // the work file stays for a later open
    };
    const std::vector<Case> cases = {
        {"whole, count 0", banner, 0, nullptr, true, false},
        {"the interviewing program's header text, count 0", tdbHeaderText(Program::Vantrel), 0, nullptr, true, false},
        {"cut short, count 0", banner.substr(0, 60), 0, nullptr, false, false},
        {"whole, a respondent stored since", banner, 1, nullptr, false, false},
        {"whole, count 0, the response file open elsewhere", banner, 0, ".rdb", false, true},
        {"whole, count 0, the text store open elsewhere", banner, 0, ".tdb", false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Change c;
        std::string header(SurveyRecordLength, 'o');
        bytes::put<int32_t>(header, headerOffset::RespondentCount, k.count);
        writeFileBytes(c.sdb, header);
        writeFileBytes(c.f.texts, banner + "old texts");
        writeFileBytes(c.f.textStoreWork, k.work);
        files::ByteFile other;
        if (k.held) other.open(siblingPath(c.sdb, k.held), files::Share::Shared);
        files::RecordFile sdb;
        openSurveyDefinition(sdb, c.sdb);
        sdb.close();
        other.close();
        EXPECT_EQ(readFileBytes(c.f.responses), k.finished ? "" : "old responses");
        EXPECT_EQ(readFileBytes(c.f.texts), k.finished ? k.work : banner + "old texts");
        EXPECT_EQ(std::filesystem::exists(c.f.textStoreWork), k.workKept);
        EXPECT_EQ(readFileBytes(c.sdb), header);
    }
}

TEST(SurveyChangeTest, BeginRefusesWhileACommittedChangeIsUnfinished) {
    Change c;
    c.prepare();
    EXPECT_EQ(beginSurveyChange(c.sdb), "");
    EXPECT_EQ(c.leftovers(), "");
    writeFileBytes(c.f.changeList, "SURVEY CHANGE\nEND\n");
    EXPECT_NE(beginSurveyChange(c.sdb), "");
}

TEST(SurveyChangeTest, AFailedCommitPointLeavesTheOldSurveyAndNoWorkFiles) {
    Change c;
    c.prepare();
    // The commit point is the rename of the change list: fail everything up to it in turn.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        c.prepare();
        files::injectFailure(k, basic::err::DiskFull, 1);
        const ChangeResult r = commitSurveyChange(c.sdb, {0, 2, 1, 3}, 3, {});
        files::clearInjectedFailures();
        if (r.outcome == ChangeOutcome::NotCommitted) {
            EXPECT_TRUE(c.isOld());
            EXPECT_EQ(c.leftovers(), "");
            continue;
        }
        // Past the commit point a failing step leaves the change to the next open.
        if (r.outcome == ChangeOutcome::Pending) settleInterruptedChange(c.sdb);
        EXPECT_TRUE(c.isNew());
        EXPECT_EQ(c.leftovers(), "");
        break;
    }
}

// A survey made under a name where none is: its maker holds the work definition from its creation
// to the commit. Meanwhile an open leaves its work files alone, and a second maker is told that the
// survey is being made and takes nothing; then the first commits its own survey, or gives it up and
// leaves nothing behind.
TEST(SurveyChangeTest, AMakersWorkDefinitionKeepsEveryOtherProgramOutUntilItEnds) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "given up");
        TempDir dir;
        const std::string sdb = dir.path() + "/Poll.sdb";
        const SurveyChangeFiles f(sdb);
        files::RecordFile replaced;
        files::ByteFile work;
        ASSERT_FALSE(holdSurveyToReplace(sdb, replaced).beingMade);
        ASSERT_EQ(beginNewSurvey(sdb, work), "");
        work.write(1, std::string(2048, 'm'));
        writeNewSurveyTextStore(sdb, "mine");

        // Another program, with handles of its own (as a second process has them).
        EXPECT_EQ(settleInterruptedChange(sdb).outcome, SettleOutcome::Busy);
        files::RecordFile otherReplaced;
        const SurveyHold otherHold = holdSurveyToReplace(sdb, otherReplaced);
        EXPECT_TRUE(otherHold.beingMade);
        EXPECT_FALSE(otherReplaced.isOpen());
        files::ByteFile otherWork;
        EXPECT_EQ(beginNewSurvey(sdb, otherWork), SurveyBeingMade);
        EXPECT_FALSE(otherWork.isOpen());
        discardNewSurvey(sdb, otherWork);   // it holds nothing, so it removes nothing
        EXPECT_EQ(readFileBytes(f.surveyWork), std::string(2048, 'm'));
        EXPECT_EQ(readFileBytes(f.textsWork), "mine");

        if (commit) {
            const ChangeResult r = commitNewSurvey(sdb, work, [&] { replaced.close(); }, otherHold.survey);
            EXPECT_EQ(r.outcome, ChangeOutcome::Committed) << r.problem;
        } else {
            discardNewSurvey(sdb, work);
        }
        EXPECT_FALSE(work.isOpen());
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected = commit ? std::vector<std::string>{"Poll.sdb", "Poll.tdb"}
                                                         : std::vector<std::string>{};
        EXPECT_EQ(names, expected);
        if (commit) {
            EXPECT_EQ(readFileBytes(sdb), std::string(2048, 'm'));
            EXPECT_EQ(readFileBytes(f.texts), "mine");
        }
    }
}

// The change list takes its name by a rename, and a sync of the folder makes that rename last.
// When only that sync fails, the list has its name: the change is committed (the next open would
// apply the list in any case), so it is applied in full, never its work files removed while the
// list goes on to remove pictures or responses from the old survey.
// The survey that the user agreed to replace is removed by another program after the look at the
// name and before it is held: it is simply not there. The hold makes no empty definition in its
// place (which the maker would then ask about, or leave behind), and the name is made as a new one.
TEST(SurveyChangeTest, ASurveyRemovedJustBeforeItIsHeldIsNotThereAndNothingIsMade) {
    TempDir dir;
    const std::string sdb = dir.path() + "/Poll.sdb";
    writeFileBytes(sdb, std::string(2048, 'o'));
    // The number of file operations up to and including the hold's open of the survey.
    long opens = 0;
    {
        files::RecordFile replaced;
        const long before = files::operationCount();
        ASSERT_TRUE(holdSurveyToReplace(sdb, replaced).survey.present);
        opens = files::operationCount() - before;
    }
    ASSERT_GT(opens, 0);
    long seen = 0;
    files::beforeEachOperation([&] {
        if (++seen == opens) std::filesystem::remove(sdb);   // just before the hold's open
    });
    files::RecordFile replaced;
    SurveyHold hold;
    EXPECT_NO_THROW(hold = holdSurveyToReplace(sdb, replaced));
    files::beforeEachOperation({});
    EXPECT_FALSE(hold.survey.present);
    EXPECT_FALSE(hold.beingMade);
    EXPECT_FALSE(replaced.isOpen());
    EXPECT_FALSE(std::filesystem::exists(sdb));

    files::ByteFile work;
    ASSERT_EQ(beginNewSurvey(sdb, work), "");
    work.write(1, std::string(2048, 'n'));
    writeNewSurveyTextStore(sdb, "texts");
    const ChangeResult r = commitNewSurvey(sdb, work, [&] { replaced.close(); }, hold.survey);
    EXPECT_EQ(r.outcome, ChangeOutcome::Committed) << r.problem;
    EXPECT_EQ(readFileBytes(sdb), std::string(2048, 'n'));
}

TEST(SurveyChangeTest, AFailedFolderSyncAfterTheChangeListTookItsNameCommitsTheChange) {
    struct Case {
        const char* name;
        bool newSurvey;   // a survey made under the name of this one (its responses go)
    };
    for (const Case& k : {Case{"a layout change", false}, Case{"a new survey of the same name", true}}) {
        SCOPED_TRACE(k.name);
        Change c;
        c.prepare(!k.newSurvey);
        int syncs = 0;
        files::beforeEachFolderSync([&] {
            if (++syncs > 1) return;
            EXPECT_TRUE(std::filesystem::exists(c.f.changeList)) << "the first folder sync follows the list's rename";
            throw files::fileError(basic::err::DeviceIO);
        });
        // New order: 2, 1 (question 3 deleted): 1 has no picture, 2 shows the old 1's.
        files::ByteFile work;   // a new survey's maker holds its work definition up to the commit
        if (k.newSurvey) work.open(c.f.surveyWork, files::Share::Exclusive);
        const ChangeResult r = k.newSurvey ? commitNewSurvey(c.sdb, work, {}, files::identityOf(c.sdb))
                                           : commitSurveyChange(c.sdb, {0, 2, 1}, 3, {});
        files::beforeEachFolderSync({});
        EXPECT_NE(r.outcome, ChangeOutcome::NotCommitted) << r.problem;
        EXPECT_EQ(settleInterruptedChange(c.sdb).outcome, SettleOutcome::Nothing);
        EXPECT_TRUE(readFileBytes(c.sdb) == std::string(2048, 'n')) << "the new definition";
        if (k.newSurvey) {
            EXPECT_FALSE(std::filesystem::exists(c.f.responses));
            EXPECT_EQ(c.picture(1), "picture 1") << "a new survey moves no pictures";
            EXPECT_EQ(c.picture(3), "picture 3");
        } else {
            EXPECT_EQ(readFileBytes(c.f.responses), "new responses");
            EXPECT_EQ(c.picture(1), "none");
            EXPECT_EQ(c.picture(2), "picture 1");
            EXPECT_EQ(c.picture(3), "none");
        }
        EXPECT_EQ(c.leftovers(), "");
    }
}

TEST(SurveyChangeTest, ResponseFileMustHoldWholeRecords) {
    struct Case {
        long long size;
        int questions;
        bool fits;
    };
    const Case cases[] = {{0, 3, true}, {50, 3, true}, {100, 3, true}, {99, 3, false},
                          {26, 0, true}, {27, 0, false}, {58, 4, true}, {50, 4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(responseFileMismatch("P.rdb", c.size, c.questions).empty(), c.fits) << c.size << "/" << c.questions;
}

// Two users share the survey folder: the folder is writable for both, and each one's files are
// read-only for the other. A hold is seen by the other user's program as by one's own: a work
// definition that a maker holds (here, root) is left alone by the other user's open and New
// Survey, which are told the survey is being made; so is a survey another program has open. What
// no program holds is settled by the other user's program as by any: a change cut off before its
// commit point is removed, so that a later New Survey of the name works, and one past it is
// finished.
TEST(SurveyChangeTest, AHoldIsSeenByAnotherUserAndOnlyWhatNobodyHoldsIsSettled) {
    if (!survey_testing::canActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    enum class Then { Nothing, ToldBeingMade, MakesItsSurvey };
    struct Folder {
        TempDir dir;
        std::string sdb = dir.path() + "/Poll.sdb";
        SurveyChangeFiles f{sdb};
        files::ByteFile work;         // this program's claim on the name
        files::RecordFile survey;     // this program's open of the survey
        // A maker of a brand-new survey with its work files written, holding its work definition.
        void makerHolds() {
            ASSERT_EQ(beginNewSurvey(sdb, work), "");
            work.write(1, std::string(2048, 'm'));
            writeNewSurveyTextStore(sdb, "mine");
        }
        // The same work files that nobody holds: what a killed maker leaves.
        void makerLeft() {
            writeFileBytes(f.surveyWork, std::string(2048, 'm'));
            writeFileBytes(f.textsWork, "mine");
        }
        // The change list a maker of "Poll.sdb" writes: it names the survey it makes.
        void committed() const { writeFileBytes(f.changeList, "SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.sdb\n"); }
        void oldSurveyWithAChange() const {
            writeFileBytes(sdb, std::string(2048, 'o'));
            writeFileBytes(f.responses, "old responses");
            writeFileBytes(f.surveyWork, std::string(2048, 'n'));
            writeFileBytes(f.responsesWork, "new responses");
        }
        std::string contents() const {
            std::string all;
            for (const std::string& name : survey_testing::namesIn(dir.path())) {
                const std::string bytes = readFileBytes(dir.path() + "/" + name);
                all += name + "=" + (bytes.size() == 2048 ? std::string(1, bytes[0]) : bytes) + " ";
            }
            return all;
        }
    };
    struct Case {
        const char* name;
        std::function<void(Folder&)> setUp;
        SettleOutcome settled;          // the other user's open
        Then then;                      // the other user's New Survey of the name, after that
        const char* afterwards;         // the folder once the other user is done
    };
    const std::vector<Case> cases = {
        {"a maker holds its work definition", [](Folder& d) { d.makerHolds(); }, SettleOutcome::Busy,
         Then::ToldBeingMade, "Poll.tmp=m Poll.tnw=mine "},
        {"a maker past its commit point holds its work definition",
         [](Folder& d) {
             d.makerHolds();
             d.committed();
         },
         SettleOutcome::Busy, Then::ToldBeingMade,
         "Poll.jnl=SURVEY CHANGE\nresponses removed\nEND\nsurvey Poll.sdb\n Poll.tmp=m Poll.tnw=mine "},
        {"the work definition cannot even be read",
         [](Folder& d) {
             d.makerLeft();
             std::filesystem::permissions(d.f.surveyWork, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
         },
         SettleOutcome::Busy, Then::Nothing, "Poll.tmp=m Poll.tnw=mine "},
        {"another program has the survey open, a change of it cut off",
         [](Folder& d) {
             d.oldSurveyWithAChange();
             d.survey.open(d.sdb, SurveyRecordLength, files::Share::Shared);
         },
         SettleOutcome::Busy, Then::Nothing,
         "Poll.rdb=old responses Poll.rmp=new responses Poll.sdb=o Poll.tmp=n "},
        {"a maker killed before its commit point", [](Folder& d) { d.makerLeft(); }, SettleOutcome::RolledBack,
         Then::MakesItsSurvey, "Poll.sdb=t Poll.tdb=theirs "},
        {"a maker killed past its commit point",
         [](Folder& d) {
             d.makerLeft();
             d.committed();
         },
         SettleOutcome::Finished, Then::Nothing, "Poll.sdb=m Poll.tdb=mine "},
        {"a change of a survey nobody has open, killed before its commit point",
         [](Folder& d) { d.oldSurveyWithAChange(); }, SettleOutcome::RolledBack, Then::Nothing,
         "Poll.rdb=old responses Poll.sdb=o "},
        {"a change of a survey nobody has open, killed past its commit point",
         [](Folder& d) {
             d.oldSurveyWithAChange();
             writeFileBytes(d.f.changeList, "SURVEY CHANGE\nEND\n");
         },
         SettleOutcome::Finished, Then::Nothing, "Poll.rdb=new responses Poll.sdb=n "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder d;
        survey_testing::SharedFolderScope shared(d.dir.path());
        if (!survey_testing::anotherUserWritesIn(d.dir.path()))
            GTEST_SKIP() << "another user cannot reach " << d.dir.path();
        c.setUp(d);
        if (::testing::Test::HasFatalFailure()) return;
        const int code = survey_testing::exitCodeOfChild([&] {
            if (!survey_testing::becomeAnotherUser()) return 10;
            if (settleInterruptedChange(d.sdb).outcome != c.settled) return 11;
            if (c.then == Then::ToldBeingMade) {
                files::RecordFile replaced;
                if (!holdSurveyToReplace(d.sdb, replaced).beingMade) return 12;
                files::ByteFile work;
                if (beginNewSurvey(d.sdb, work) != SurveyBeingMade || work.isOpen()) return 13;
            } else if (c.then == Then::MakesItsSurvey) {
                files::RecordFile replaced;
                const SurveyHold hold = holdSurveyToReplace(d.sdb, replaced);
                files::ByteFile work;
                if (hold.beingMade || beginNewSurvey(d.sdb, work) != "") return 14;
                work.write(1, std::string(2048, 't'));
                writeNewSurveyTextStore(d.sdb, "theirs");
                if (commitNewSurvey(d.sdb, work, {}, hold.survey).outcome != ChangeOutcome::Committed) return 15;
            }
            return 0;
        });
        EXPECT_EQ(code, 0) << "10: could not become another user; 11: its open settled otherwise; 12, 13: its "
                              "New Survey was not told the survey is being made; 14, 15: its New Survey failed";
        EXPECT_EQ(d.contents(), c.afterwards);
        // The maker that held its work definition commits its own survey.
        if (d.work.isOpen()) {
            const bool pastCommit = std::filesystem::exists(d.f.changeList);
            if (pastCommit) {
                d.work.close();
                EXPECT_EQ(settleInterruptedChange(d.sdb).outcome, SettleOutcome::Finished);
            } else {
                const ChangeResult r = commitNewSurvey(d.sdb, d.work, {}, {});
                EXPECT_EQ(r.outcome, ChangeOutcome::Committed) << r.problem;
            }
            EXPECT_EQ(d.contents(), "Poll.sdb=m Poll.tdb=mine ");
        }
    }
}

// A leftover work definition of another user that nobody holds, met by a New Survey's claim
// itself (it came after the look before): it is removed, and the name is made here.
TEST(SurveyChangeTest, AnotherUsersLeftoverWorkDefinitionGivesWayToANewSurvey) {
    if (!survey_testing::canActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    TempDir dir;
    survey_testing::SharedFolderScope shared(dir.path());
    if (!survey_testing::anotherUserWritesIn(dir.path())) GTEST_SKIP() << "another user cannot reach " << dir.path();
    const std::string sdb = dir.path() + "/Poll.sdb";
    const SurveyChangeFiles f(sdb);
    writeFileBytes(f.surveyWork, std::string(2048, 'm'));
    writeFileBytes(f.textsWork, "mine");
    const int code = survey_testing::exitCodeOfChild([&] {
        if (!survey_testing::becomeAnotherUser()) return 10;
        files::ByteFile work;
        if (beginNewSurvey(sdb, work) != "" || !work.isOpen()) return 11;
        if (std::filesystem::exists(f.textsWork) || work.length() != 0) return 12;
        work.write(1, std::string(2048, 't'));
        writeNewSurveyTextStore(sdb, "theirs");
        return commitNewSurvey(sdb, work, {}, {}).outcome == ChangeOutcome::Committed ? 0 : 13;
    });
    EXPECT_EQ(code, 0) << "10: could not become another user; 11: not claimed; 12: the leftover stayed; 13: not made";
    EXPECT_EQ(survey_testing::namesIn(dir.path()), (std::vector<std::string>{"Poll.sdb", "Poll.tdb"}));
    EXPECT_EQ(readFileBytes(sdb), std::string(2048, 't'));
}

}  // namespace
