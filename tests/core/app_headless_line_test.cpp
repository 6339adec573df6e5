// The headless scan's lines as journal entries: each kind of line with its
// event, priority and fields, and a name that would forge a field or a
// line kept whole in its own field.
#include <gtest/gtest.h>

#include <map>

#include "app/headless_line.h"
#include "engine/kill_outcome_text.h"
#include "engine/scan_kill_texts.h"
#include "format/control_escape.h"

namespace qr {
namespace {

std::map<std::string, std::string> FieldsOf(const HeadlessLine& line, const std::string& dataSet) {
    std::map<std::string, std::string> fields;
    for (const platform::JournalField& field : JournalFields(line, dataSet)) {
        EXPECT_TRUE(fields.emplace(field.name, field.value).second) << field.name << " given twice";
    }
    return fields;
}

TEST(HeadlessLine, EachLineBecomesAnEntryWithItsEventAndPriority) {
    const struct {
        HeadlessLine line;
        const char* event;
        const char* priority;
    } cases[] = {
        {ScanReportLine(kScanStartText, false), "start", "6"},
        {ScanReportLine(kScanEndText, false), "end", "6"},
        {ScanReportLine(PassSummaryText(2, 0.5), false), "pass", "6"},
        {ScanReportLine(RestartedText("agent", 12, "init", 1), false), "restart", "5"},
        {ScanReportLine(KilledSoFarText(3), false), "message", "6"},
        {HeadlessLine("Scan and Kill Data Loaded Again from Data Set Night", false, HeadlessEvent::Reload), "reload",
         "6"},
        {HeadlessLine("... Could Not Be Read Again ...", false, HeadlessEvent::ReloadFailed), "reload-failed", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.text);
        auto fields = FieldsOf(c.line, "Night");
        EXPECT_EQ(fields["QUIETREAPER_EVENT"], c.event);
        EXPECT_EQ(fields["PRIORITY"], c.priority);
        EXPECT_EQ(fields["DATA_SET"], "Night");
        EXPECT_EQ(fields["MESSAGE"], c.line.text);
        EXPECT_FALSE(fields.contains("PROCESS_NAME"));
        EXPECT_FALSE(fields.contains("PROCESS_ID"));
    }
}

TEST(HeadlessLine, KillOutcomesNameTheProcessAndKeepTheLineStandardOutputHad) {
    KillOutcome closed{KillOutcomeKind::Closed, 4242, 1, "night\nPRIORITY=0", 40, 0, {}};
    KillOutcome failed{KillOutcomeKind::NotKilled, 77, 1, "guarded", 0, 1, "Operation not permitted"};
    KillOutcome declined{KillOutcomeKind::Declined, 5, 1, "kept", 0, 0, {}};

    const auto killed = KillOutcomeHeadlessLine(closed);
    ASSERT_TRUE(killed);
    auto fields = FieldsOf(*killed, "Night");
    EXPECT_EQ(fields["QUIETREAPER_EVENT"], "kill");
    EXPECT_EQ(fields["PRIORITY"], "5");
    EXPECT_EQ(fields["PROCESS_NAME"], "night\nPRIORITY=0");
    EXPECT_EQ(fields["PROCESS_ID"], "4242");
    // Standard output's line: indented, its line break escaped.
    EXPECT_EQ(fields["MESSAGE"], "    " + ControlEscaped(*KillOutcomeLine(closed)));
    EXPECT_NE(fields["MESSAGE"].find("night\\nPRIORITY=0"), std::string::npos) << fields["MESSAGE"];
    EXPECT_EQ(fields["MESSAGE"].find('\n'), std::string::npos);
    EXPECT_EQ(PrintedText(*killed), fields["MESSAGE"]);

    const auto notKilled = KillOutcomeHeadlessLine(failed);
    ASSERT_TRUE(notKilled);
    fields = FieldsOf(*notKilled, "Night");
    EXPECT_EQ(fields["QUIETREAPER_EVENT"], "kill-failed");
    EXPECT_EQ(fields["PRIORITY"], "4");
    EXPECT_EQ(fields["PROCESS_NAME"], "guarded");
    EXPECT_EQ(fields["PROCESS_ID"], "77");

    EXPECT_FALSE(KillOutcomeHeadlessLine(declined));
}

}  // namespace
}  // namespace qr
