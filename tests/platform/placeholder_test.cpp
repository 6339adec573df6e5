#include <gtest/gtest.h>

#include "engine/process_entry.h"

TEST(ProcessTable, PlatformPlaceholder) {
    qr::ProcessTable table;
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.entries->size(), 1024u);
    EXPECT_EQ(table[0].processId, 0xFFFFFFFFu);
    EXPECT_EQ(table[0].fileAttributeCache.attributes, 0xFFFFFFFFu);
}
