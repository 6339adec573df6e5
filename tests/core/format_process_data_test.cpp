// The rows of the "Process Data" page: names, descriptions and value texts
// for one process, and the "Multiple Values" form for several.
#include <gtest/gtest.h>

#include "details/process_data_content.h"

namespace qr {
namespace {

constexpr Ticks kSecond{10'000'000};
constexpr Ticks kHour = 3600 * kSecond;

// Every row in page order: group, name, description.
const struct {
    const char* group;
    const char* name;
    const char* description;
} kRows[] = {
    {"Process Attributes", "Process Identifer", "Specifies the Process Identifier"},
    {"Process Attributes", "Process Name", "Specifies the Name of the Process"},
    {"Process Attributes", "Process Path", "Specifies the Process Path"},
    {"Process Attributes", "Process Command Line", "Specifies the Process Command Line"},
    {"Process Attributes", "Handle Count", "Specifies Number of Open handles that belong to the Process"},
    {"Process Times", "Process Creation Time", "Specifies the Process Creation Time"},
    {"Process Times", "Process Running Time", "Specifies the Process Running Time"},
    {"Process Times", "Kernel Mode Execution Time", "Specifies the Kernel Mode Execution Time"},
    {"Process Times", "User Mode Execution Time", "Specifies the User Mode Execution Time"},
    {"Process Memory Statistics", "Page Fault Count", "Specifies the Number of Page Faults"},
    {"Process Memory Statistics", "Peak Working Set Size", "Specifies the Peak Working Set Size (in bytes)"},
    {"Process Memory Statistics", "Working Set Size", "Specifies the Current Working Set Size (in bytes)"},
    {"Process Memory Statistics", "Peak Pool Usage", "Specifies the Peak Paged Pool Usage (in bytes)"},
    {"Process Memory Statistics", "Pool Usage", "Specifies the Current Paged Pool Usage (in bytes)"},
    {"Process Memory Statistics", "NP Peak Pool Usage", "Specifies the Peak Non Paged Pool Usage (in bytes)"},
    {"Process Memory Statistics", "NP Pool Usage", "Specifies the Current Non Paged Pool Usage (in bytes)"},
    {"Process Memory Statistics", "Page File Usage",
     "Specifies the Total Amount of Memory committed for the Process (in bytes)"},
    {"Process Memory Statistics", "Peak Page File Usage",
     "Specifies the Peak Value of the Memory committed during the lifetine of the Process (in bytes)"},
};

std::vector<std::pair<std::string, GridRow>> Flatten(const GridContent& content) {
    std::vector<std::pair<std::string, GridRow>> rows;
    for (const GridGroup& group : content) {
        for (const GridRow& row : group.rows) rows.emplace_back(group.heading, row);
    }
    return rows;
}

std::string ValueOf(const GridContent& content, const std::string& name) {
    for (const auto& [group, row] : Flatten(content)) {
        if (row.name == name) return row.value;
    }
    return "<missing>";
}

ProcessEntry SampleEntry(Instant now) {
    ProcessEntry e;
    e.processId = 4242;
    e.name = "sample.bin";
    e.path = "/opt/sample/sample.bin";
    e.handleCount = 1234;
    e.memory.pageFaultCount = 1500000;
    e.memory.peakWorkingSetSize = 11000000;
    e.memory.workingSetSize = 10485760;
    e.memory.quotaPeakPagedPoolUsage = 0;
    e.memory.quotaPagedPoolUsage = 1023;
    e.memory.quotaPeakNonPagedPoolUsage = 20480;
    e.memory.quotaNonPagedPoolUsage = 1024;
    e.memory.pagefileUsage = 1048575;
    e.memory.peakPagefileUsage = 6000000000ULL;  // above 32 bits: every digit kept
    // Created at 22:58:30 local time (UTC+1) the evening before, 1 h 2 min 3.5 s ago.
    e.creationTime = now - (kHour + 2 * 60 * kSecond + 3 * kSecond + kSecond / 2);
    e.kernelTime = 25 * kHour + 3 * 60 * kSecond;
    e.userTime = 59 * kSecond + kSecond / 2;
    return e;
}

// 2020-03-06 00:00:33.5 UTC+1, i.e. 2020-03-05 23:00:33.5 UTC.
constexpr Instant kNow{18326 * 24 * kHour + 23 * kHour + 33 * kSecond + kSecond / 2};

TEST(ProcessDataContent, RowsInOrderWithTheirDescriptions) {
    for (const GridContent& content :
         {ProcessDataContent(SampleEntry(kNow), TimeZone::FixedOffset(60), kNow), MultipleProcessDataContent()}) {
        const auto rows = Flatten(content);
        ASSERT_EQ(content.size(), 3u);
        ASSERT_EQ(rows.size(), std::size(kRows));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, kRows[i].group) << i;
            EXPECT_EQ(rows[i].second.name, kRows[i].name) << i;
            EXPECT_EQ(rows[i].second.description, kRows[i].description) << i;
        }
    }
}

TEST(ProcessDataContent, ValuesOfOneProcess) {
    const GridContent content = ProcessDataContent(SampleEntry(kNow), TimeZone::FixedOffset(60), kNow);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"Process Identifer", "4242"},
        {"Process Name", "sample.bin"},
        {"Process Path", "/opt/sample/sample.bin"},
        {"Process Command Line", ""},
        {"Handle Count", "1.234"},
        {"Process Creation Time", "22:58:30"},  // the clock time only, in local time
        {"Process Running Time", "1 H. 2 Min. 3 Sec. 500 mSec."},
        {"Kernel Mode Execution Time", "1 H. 3 Min. 0 Sec."},  // the whole day is dropped
        {"User Mode Execution Time", "0 H. 0 Min. 59 Sec."},
        {"Page Fault Count", "1.500.000"},
        {"Peak Working Set Size", "10.5 MB (11.000.000 Bytes)"},
        {"Working Set Size", "10.0 MB (10.485.760 Bytes)"},
        {"Peak Pool Usage", "0 bytes"},
        {"Pool Usage", "1023 bytes"},
        {"NP Peak Pool Usage", "20.0 KB (20.480 Bytes)"},
        {"NP Pool Usage", "1.00 KB (1.024 Bytes)"},
        {"Page File Usage", "1024 KB (1.048.575 Bytes)"},
        {"Peak Page File Usage", "5.59 GB (6.000.000.000 Bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueOf(content, c.name), c.value) << c.name;

    ProcessEntry few = SampleEntry(kNow);
    few.handleCount = 999;
    EXPECT_EQ(ValueOf(ProcessDataContent(few, TimeZone::FixedOffset(0), kNow), "Handle Count"), "999");

    // A creation time that could not be read shows nothing, as in the list.
    ProcessEntry unread = SampleEntry(kNow);
    unread.creationTime.reset();
    const GridContent without = ProcessDataContent(unread, TimeZone::FixedOffset(60), kNow);
    EXPECT_EQ(ValueOf(without, "Process Creation Time"), "");
    EXPECT_EQ(ValueOf(without, "Process Running Time"), "");
    EXPECT_EQ(ValueOf(without, "User Mode Execution Time"), "0 H. 0 Min. 59 Sec.");
}

TEST(ProcessDataContent, MultipleSelectionShowsMultipleValuesEverywhere) {
    for (const auto& [group, row] : Flatten(MultipleProcessDataContent())) {
        EXPECT_EQ(row.value, "Multiple Values") << row.name;
    }
}

TEST(GridGroups, MultipleProcessesForListPages) {
    const GridContent content = MultipleProcessesContent("Modules", "Select a single process");
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].heading, "Multiple Processes");
    ASSERT_EQ(content[0].rows.size(), 1u);
    EXPECT_EQ(content[0].rows[0].name, "Modules");
    EXPECT_EQ(content[0].rows[0].value, "Select a single process");
    EXPECT_EQ(content[0].rows[0].description, " ...");
}

}  // namespace
}  // namespace qr
