// The count tables: inclusive upper bounds from 0, and no cell outside them is ever touched.
#include "tabulon/analysis/count_table.h"

#include <gtest/gtest.h>

namespace {

TEST(CountTable, BoundsAreInclusiveAndOutsideCellsAreRefused) {
    tabulon::CrossCounts t;
    t.resize({2, 115, 4});
    EXPECT_EQ(t.upperBound(0), 2);
    EXPECT_EQ(t.upperBound(1), 115);
    EXPECT_EQ(t.upperBound(2), 4);
    EXPECT_TRUE(t.add(2, 115, 4));
    EXPECT_TRUE(t.add(0, 0, 0));
    EXPECT_TRUE(t.add(2, 115, 4));
    EXPECT_EQ(t.at(2, 115, 4), 2);
    for (auto [i, j, k] : {std::tuple{3, 0, 0}, {0, 116, 0}, {0, 0, 5}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -70000}}) {
        EXPECT_FALSE(t.add(i, j, k)) << i << "," << j << "," << k;
        EXPECT_EQ(t.at(i, j, k), 0);
    }
    EXPECT_EQ(t.total(), 3);
    // Distinct cells do not alias: (0,1,0) and (0,0,5) would share an offset with wrong strides.
    t.resize({1, 1, 4});
    EXPECT_TRUE(t.add(0, 1, 0));
    EXPECT_EQ(t.at(0, 0, 4), 0);
    EXPECT_EQ(t.at(0, 1, 0), 1);
}

TEST(CountTable, RecreatingEmptiesAndShrinkLeavesOneCell) {
    tabulon::BaseCounts t;
    t.resize({3, 24});
    t.add(3, 24);
    t.resize({3, 24});
    EXPECT_EQ(t.total(), 0);
    t.shrink();
    EXPECT_EQ(t.upperBound(0), 0);
    EXPECT_EQ(t.upperBound(1), 0);
    EXPECT_FALSE(t.add(1, 0));
    EXPECT_TRUE(t.add(0, 0));
}

}  // namespace
