/*
 * Checks how the space one respondent needs is built up from a survey's questions, and how free
 * disk space divided by it becomes the limit offered to the user. The estimate cases call
 * addQuestionEstimate directly and need no survey. The dialog cases open a built survey, put a
 * fixed number behind publishing.freeSpace and read the labels and the scroll bar inside a modal
 * handler, which has to be registered before chooseMailRespondentLimit shows the dialog.
 */
#include "quillmark/publishing/mail_capacity.h"

#include "quillmark/publishing/form_mail_disk.h"
#include "publishing_test_support.h"

namespace {

using namespace quillmark;
using publishing_test::PublishingFixture;
using survey_testing::FixtureQuestion;
using survey_testing::SurveyBuilder;

struct Q {
    int16_t type, answerCount, fieldLength;
};

int64_t estimate(std::initializer_list<Q> questions) {
    int64_t bytes = 50;
    for (const auto& q : questions) bytes = addQuestionEstimate(bytes, q.type, q.answerCount, q.fieldLength);
    return bytes;
}

TEST(MailCapacityEstimate, BytesPerRespondentByQuestionType) {
    struct Case {
        std::vector<Q> questions;
        int64_t bytes;
    } cases[] = {
        {{}, 50},
        {std::vector<Q>(10, Q{1, 3, 0}), 130},
        {{{1, 3, 5}}, 60},                          // 58 + 2.5 = 60.5, a half to even
        {{{2, 3, 7}}, 62},                          // 58 + 3.5 = 61.5 → 62
        {{{3, 5, 0}, {7, 5, 0}}, 68},               // 58 + 8 + 2.5 = 68.5 → 68
        {{{7, 115, 0}}, 116},                       // 50 + 8 + 57.5 = 115.5 → 116
        {{{8, 6, 0}, {8, 4, 0}}, 50},               // dual scales add nothing
        {{{0, 0, 0}, {4, 4, 0}}, 66},
        {{{5, 3, 0}}, 64},                          // 8 + 2 × 3
        {{{6, 24, 30000}}, 50 + 8 + 720000},        // wide product
    };
    for (const auto& c : cases) {
        int64_t bytes = 50;
        for (const auto& q : c.questions) bytes = addQuestionEstimate(bytes, q.type, q.answerCount, q.fieldLength);
        EXPECT_EQ(bytes, c.bytes);
    }
    EXPECT_EQ(estimate({{1, 2, 0}}), 58);
}

struct MailCapacityTest : PublishingFixture {};

TEST_F(MailCapacityTest, DialogShowsTheNumbersAndTheChosenLimit) {
    struct Case {
        unsigned long long free;
        std::string freeLabel, maxLabel;
        // Expected min() of the bar. The bar runs from the largest count at min() to 1 at max(),
        // and the large end stops at 32000.
        int scrollTop;
    } cases[] = {
        {1200000, "1200000", "18181", 18181},         // 66 bytes per respondent
        {5000000, "5000000", "75757", 32000},         // the label is not capped, the bar is
        {0, "0", "0", 0},
        {10ULL << 32, "2147483647", "32537631", 32000},   // beyond 32 bits: clamped
    };
    // 50 + 8 + 8 makes 66 bytes; 1200000 / 66 = 18181.8, cut to 18181.
    SurveyBuilder b;
    b.addQuestion(FixtureQuestion::singleChoice("S", "S", {{"a", 0}, {"b", 0}}));
    b.addQuestion(FixtureQuestion::openEnded("O", "O", 0));
    open(b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeLabel);
        publishing.freeSpace = [&](const std::string&) { return c.free; };
        // No case yields 77, so the 1 found afterwards was stored by the command.
        publishing.mailRespondentLimit = 77;
        host.onModal<formMailDisk>([&](formMailDisk& f) {
            EXPECT_EQ(f.labelFreeBytes.caption(), c.freeLabel);
            EXPECT_EQ(f.labelRequireBytes.caption(), "66");
            EXPECT_EQ(f.labelOEcount.caption(), "1");
            EXPECT_EQ(f.labelMaxRespond.caption(), c.maxLabel);
            EXPECT_EQ(f.scrollMaxRespondents.min(), c.scrollTop);
            EXPECT_EQ(f.scrollMaxRespondents.max(), 1);
            EXPECT_EQ(f.labelMaxOnDiskette.caption(), "1");
            f.Command1.click();
        });
        chooseMailRespondentLimit(publishing, dir.path());
        EXPECT_EQ(publishing.mailRespondentLimit, 1);   // the bar was never moved
        // Takes the form down so that the next case loads it with its own numbers.
        publishing.formMailDisk.unload();
    }
}

TEST_F(MailCapacityTest, ScrollBarSetsTheLimit) {
    SurveyBuilder b;
    // 50 + 10 × 8 = 130 bytes, and 1200000 / 130 = 9230.7 gives 9230.
    for (int i = 0; i < 10; ++i) b.addQuestion(FixtureQuestion::singleChoice("S", "S", {{"a", 0}}));
    open(b);
    publishing.freeSpace = [](const std::string&) { return 1200000ULL; };
    host.onModal<formMailDisk>([&](formMailDisk& f) {
        EXPECT_EQ(f.labelRequireBytes.caption(), "130");
        EXPECT_EQ(f.labelMaxRespond.caption(), "9230");
        EXPECT_EQ(f.scrollMaxRespondents.min(), 9230);
        // A moving thumb changes the label while the stored limit stays as it was.
        f.scrollMaxRespondents.dragThumb(4000);
        EXPECT_EQ(f.labelMaxOnDiskette.caption(), "4000");
        EXPECT_EQ(publishing.mailRespondentLimit, 1);    // dragging alone does not choose
        f.scrollMaxRespondents.scrollTo(2500);
        EXPECT_EQ(f.labelMaxOnDiskette.caption(), "2500");
        f.Command1.click();
    });
    chooseMailRespondentLimit(publishing, dir.path());
    EXPECT_EQ(publishing.mailRespondentLimit, 2500);
}

}  // namespace
