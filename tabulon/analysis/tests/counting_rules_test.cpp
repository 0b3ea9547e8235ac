// Value groups of multi-field questions, their interval labels, rank slots and the progress text.
#include "tabulon/analysis/counting_rules.h"

#include <gtest/gtest.h>

#include "tabulon/analysis/analysis_run.h"

namespace {

using tabulon::intervalText;
using tabulon::multiFieldGroup;

TEST(MultiFieldGroup, GroupBoundariesMatchTheirLabels) {
    // Minimum 0, maximum 100, 10 groups: width 101 / 10 held as a 4-byte float.
    const float w = 101.0f / 10.0f;
    struct Case {
        double value;
        int group;
    } cases[] = {{1, 1},  {10, 1},  {10.05, 1}, {10.5, 2}, {11, 2},  {20, 2},   {21, 3},
                 {90, 9}, {91, 10}, {100, 10}, {101, 10}, {1e9, 10}};
    for (const Case& c : cases) EXPECT_EQ(multiFieldGroup(c.value, 0.0f, w, 10), c.group) << c.value;
    EXPECT_EQ(intervalText(1, 0.0f, w, 10), "0 to 10");
    EXPECT_EQ(intervalText(2, 0.0f, w, 10), "11 to 20");
    EXPECT_EQ(intervalText(3, 0.0f, w, 10), "21 to 30");
    EXPECT_EQ(intervalText(10, 0.0f, w, 10), "91 to 100");
}

TEST(MultiFieldGroup, WholeWidthsAndValuesOutsideTheRange) {
    // Minimum 1, maximum 10, 5 groups of 2: S + kW opens group k + 1.
    struct Case {
        double value;
        int group;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 3}, {9, 5}, {10, 5}, {11, 5},
                 // below the minimum: the first group, however far below
                 {0.5, 1}, {-1, 1}, {-1000, 1}};
    for (const Case& c : cases) EXPECT_EQ(multiFieldGroup(c.value, 1.0f, 2.0f, 5), c.group) << c.value;
    EXPECT_EQ(intervalText(2, 1.0f, 2.0f, 5), "3 to 4");
    // A width that is not above 0, or more groups than the table holds, stay inside the table.
    EXPECT_EQ(multiFieldGroup(50, 0.0f, 0.0f, 10), 1);
    EXPECT_EQ(multiFieldGroup(1e9, 0.0f, 1.0f, 500), 101);
}

TEST(MultiFieldGroup, MoreThanTwentyGroupsShowTheLowerEndOnly) {
    const float w = 101.0f / 25.0f;   // 4.04
    EXPECT_EQ(intervalText(1, 0.0f, w, 25), "0");
    EXPECT_EQ(intervalText(2, 0.0f, w, 25), "4");
    EXPECT_EQ(intervalText(3, 0.0f, w, 25), "8");
    EXPECT_EQ(intervalText(2, 0.0f, w, 20), "4 to 8");
    EXPECT_EQ(tabulon::intervalRowLabel(12, 3, 0.0f, w, 25), "12-3   8");
}

TEST(RankSlots, ReadAsWholeNumbers) {
    struct Case {
        const char* text;
        int slot, width;
        int32_t rank;
    } cases[] = {{"2   1 ", 1, 2, 2},  {"2   1 ", 2, 2, 0},  {"2   1 ", 3, 2, 1}, {"2   1 ", 4, 2, 0},
                 {"12", 1, 2, 12},      {"3.7", 1, 3, 3},     {"x1", 1, 2, 0},    {"", 1, 2, 0},
                 {"1e999", 1, 5, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(tabulon::rankOfSlot(tabulon::slotText(c.text, c.slot, c.width)), c.rank) << c.text << " " << c.slot;
}

TEST(ProgressText, FloorOfTheShareWithALeadingBlank) {
    EXPECT_EQ(tabulon::progressText(0, 4), " 0%");
    EXPECT_EQ(tabulon::progressText(1, 3), " 33%");
    EXPECT_EQ(tabulon::progressText(2, 3), " 66%");
    EXPECT_EQ(tabulon::progressText(4, 4), " 100%");
    EXPECT_EQ(tabulon::progressText(5, 0), " 0%");
}

}  // namespace
