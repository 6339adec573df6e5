// Where the details tabs lie at a given width: one row while the labels fit
// at full width, then two shared rows, and labels cut only past that.
#include <gtest/gtest.h>

#include "view/tab_rows.h"

namespace qr {
namespace {

TEST(TabRows, OneRowThenTwoThenCutLabels) {
    struct Case {
        int available;
        int rows, perRow, tabWidth;
        bool cut;
    } cases[] = {
        {600, 1, 6, 100, false},  // 6 x 100 fits exactly
        {599, 2, 3, 199, false},
        {300, 2, 3, 100, false},  // two rows of full labels, exactly
        {299, 2, 3, 99, true},
        {30, 2, 3, 10, true},     // still inside, however narrow
        {0, 1, 6, 100, false},    // not laid out yet
    };
    for (const Case& c : cases) {
        TabRowsInput in;
        in.count = 6;
        in.widestLabel = 88;
        in.labelPadding = 12;
        in.itemWidth = 60;
        in.itemHeight = 24;
        in.availableWidth = c.available;
        const TabRows rows = LayOutTabRows(in);
        EXPECT_EQ(rows.rows, c.rows) << c.available;
        EXPECT_EQ(rows.perRow, c.perRow) << c.available;
        EXPECT_EQ(rows.tabWidth, c.tabWidth) << c.available;
        EXPECT_EQ(rows.labelsCut, c.cut) << c.available;
        EXPECT_EQ(rows.Height(), 24 * c.rows);
        if (c.available > 0) {
            for (int i = 0; i < 6; ++i) EXPECT_LE(rows.Place(i).x + rows.Place(i).width, c.available) << i;
        }
    }
}

TEST(TabRows, PlacesRowByRowAndShortLabelsKeepTheItemWidth) {
    TabRowsInput in;
    in.count = 5;
    in.widestLabel = 20;
    in.labelPadding = 12;
    in.availableWidth = 200;  // 5 x 60 does not fit: 3 + 2
    const TabRows rows = LayOutTabRows(in);
    ASSERT_EQ(rows.perRow, 3);
    const int expected[][2] = {{0, 0}, {66, 0}, {132, 0}, {0, 24}, {66, 24}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.Place(i).x, expected[i][0]) << i;
        EXPECT_EQ(rows.Place(i).y, expected[i][1]) << i;
        EXPECT_EQ(rows.Place(i).height, 24);
    }
    in.availableWidth = 1000;
    EXPECT_EQ(LayOutTabRows(in).tabWidth, 60);
}

TEST(TabRows, AdjacentEnabledTabGoesRoundAndSkipsGreyedTabs) {
    const bool enabled[6] = {true, true, true, false, true, true};
    EXPECT_EQ(AdjacentEnabledTab(2, 1, 6, enabled), 4);
    EXPECT_EQ(AdjacentEnabledTab(4, -1, 6, enabled), 2);
    EXPECT_EQ(AdjacentEnabledTab(5, 1, 6, enabled), 0);
    EXPECT_EQ(AdjacentEnabledTab(0, -1, 6, enabled), 5);
    const bool alone[3] = {false, true, false};
    EXPECT_EQ(AdjacentEnabledTab(1, 1, 3, alone), 1);
}

}  // namespace
}  // namespace qr
