// The journal stream the service manager names in JOURNAL_STREAM: only the
// very file it connected counts as the journal.
#include <gtest/gtest.h>

#include "platform/linux/journal_stream.h"

namespace qr::platform {
namespace {

TEST(JournalStream, OnlyTheNamedDeviceAndInodeAreTheJournal) {
    const struct {
        const char* named;
        bool journal;
    } cases[] = {
        {"8:1234", true},        {"8:1235", false},  {"9:1234", false},        {"8:", false},
        {":1234", false},        {"81234", false},   {"8:1234x", false},       {" 8:1234", false},
        {"8:1234:5", false},     {"", false},        {"-8:1234", false},       {"8:99999999999999999999", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsJournalStream(c.named, 8, 1234), c.journal) << c.named;
    EXPECT_TRUE(IsJournalStream("18446744073709551615:1", 18446744073709551615ull, 1));
}

}  // namespace
}  // namespace qr::platform
