/*
 * Checks how a survey's files are opened, how a text store is started and which headers are
 * accepted. The first two tests work on real files in a temporary folder of their own; the third
 * fills headers in memory and passes the file length as a plain number.
 */
#include "core/survey_session.h"

#include <gtest/gtest.h>

#include "core/tests/test_support.h"

using namespace core;
using namespace core_test;
using survey_testing::SurveyBuilder;

namespace {

TEST(SurveySessionTest, OpenProbesTheLockOnRecordOne) {
    TempDir dir;
    const std::string path = SurveyBuilder::allTypes().write(dir.path(), "Poll", false);
    files::RecordFile other;
    other.open(path, SurveyRecordLength);
    other.lockRecord(1);   // another program storing a respondent
    SurveyFiles f;
    try {
        openSurveyFiles(f, path);
        // A non-fatal failure, so the test still goes on to release the lock and try the second
        // opening.
        ADD_FAILURE() << "opened while record 1 was locked";
    } catch (const basic::BasicError& e) {
        EXPECT_EQ(e.number(), 70);
    }
    other.unlockRecord(1);
    SurveyFiles g;
    openSurveyFiles(g, path);
    EXPECT_TRUE(g.sdb.isOpen());
    EXPECT_TRUE(g.rdb.isOpen());
    EXPECT_FALSE(g.tdbOpen());   // a missing text store is not created by opening
    EXPECT_FALSE(files::exists(dir.path() + "/Poll.tdb"));
}

TEST(SurveySessionTest, CreateTextStoreWritesTheHeaderTextOnce) {
    TempDir dir;
    const std::string tabulon = dir.path() + "/A.tdb", vantrel = dir.path() + "/B.tdb";
    createTextStore(tabulon, Program::Tabulon);
    createTextStore(vantrel, Program::Vantrel);
    EXPECT_EQ(survey_testing::readFileBytes(tabulon), survey_testing::textStoreHeader(false));
    EXPECT_EQ(survey_testing::readFileBytes(vantrel), survey_testing::textStoreHeader(true));
    // The header takes 160 bytes, so 165 after the second call means the five added bytes are
    // still there; a store started afresh would lose them.
    survey_testing::writeFileBytes(tabulon, survey_testing::textStoreHeader() + "texts");
    createTextStore(tabulon, Program::Tabulon);
    EXPECT_EQ(survey_testing::readFileBytes(tabulon).size(), 165u);
}

TEST(SurveySessionTest, HeaderChecks) {
    struct Case {
        int16_t mark;
        float version;
        int16_t questions;
        int32_t respondents;
        long long length;
        bool sound;
    };
    // Three questions need four records of 2048 bytes, one for the header and one for each
    // question; a longer file passes too, as the second row shows. Each unsound row differs from
    // the first in one value only.
    const Case cases[] = {
        {5354, 9.0f, 3, 0, 4 * 2048, true},   {5354, 10.0f, 3, 7, 5 * 2048, true},
        {5354, 9.0f, 3, 0, 3 * 2048, false},  {5354, 9.0f, -2, 0, 4 * 2048, false},
        {5354, 9.0f, 3, -1, 4 * 2048, false}, {1029, 9.0f, 3, 0, 4 * 2048, false},
        {5354, 9.5f, 3, 0, 4 * 2048, false},
    };
    for (const Case& c : cases) {
        SurveyHeader h;
        h.fileMark = c.mark;
        h.formatVersion = c.version;
        h.questionCount = c.questions;
        h.respondentCount = c.respondents;
        EXPECT_EQ(checkSurveyHeader(h, c.length).empty(), c.sound) << c.mark << "/" << c.questions;
    }
}

}  // namespace
