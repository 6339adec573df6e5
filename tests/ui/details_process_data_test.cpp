// The process data page for a real process: a helper started by the test,
// found in a real snapshot, shown with its id, name, path, command line and
// working set.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include <wx/frame.h>

#include "details/show_process_data_dlg.h"
#include "details_grid_reader.h"
#include "engine/process_engine.h"
#include "process_facts.h"
#include "view_test_support.h"

namespace qr {
namespace {

using test::HelperProcess;

// The exact byte count in a size text: "1.23 MB (1.290.240 Bytes)" -> 1290240.
std::uint64_t ExactBytes(const std::string& text) {
    const auto open = text.find('(');
    std::string digits;
    for (char c : (open == std::string::npos ? text : text.substr(open))) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits.empty() ? 0 : std::stoull(digits);
}

TEST(ProcessDataPage, ShowsARealHelperProcess) {
    const std::string helperPath = test::HelperPath("qr_helper_sleeper");
    ASSERT_TRUE(std::filesystem::exists(helperPath)) << helperPath;
    const std::vector<std::string> command{helperPath, "an argument", "--another"};
    HelperProcess helper(command);
    ASSERT_GT(helper.pid(), 0);
    ASSERT_TRUE(helper.WaitReady());

    const auto system = platform::CreateSystemPlatform();
    ProcessEngine engine(EngineRolesOf(system->roles()));
    engine.TakeSnapshot(true);
    const int index = engine.FindEntry(helper.pid());
    ASSERT_GE(index, 0) << "the helper is not in the snapshot of " << engine.table().count << " processes";

    auto* frame = new wxFrame(nullptr, wxID_ANY, "process data");
    auto* page = new CShowProcessDataDlg(frame, system->roles().details, nullptr);
    page->DisplayProcess(DetailsSelection(engine.table()[index]));
    const auto groups = test::ReadGrid(*page->grid());
    const std::uint64_t rss = test::ResidentBytes(helper.pid());
    frame->Destroy();

    ASSERT_EQ(groups.size(), 3u);
    const auto value = [&](const std::string& name) {
        const test::ShownRow* row = test::FindRow(groups, name);
        return row ? row->value : std::string("<missing " + name + ">");
    };
    EXPECT_EQ(value("Process Identifer"), std::to_string(helper.pid()));
    EXPECT_EQ(value("Process Name"), "qr_helper_sleeper" + test::ExecutableSuffix());
    EXPECT_EQ(std::filesystem::path(value("Process Path")),
              std::filesystem::canonical(helperPath));
    // Read when the page shows the process, as the system keeps it; wine
    // answers the query for another process's command line with nothing.
    if (!test::RunsUnderWine()) {
        EXPECT_EQ(value("Process Command Line"), test::CommandLineOf(command));
    }

    // The working set the page shows is the helper's resident size; the idle
    // helper's pages hardly move between the snapshot and the read.
    const std::uint64_t shown = ExactBytes(value("Working Set Size"));
    ASSERT_GT(rss, 0u);
    EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(rss), 0.25 * static_cast<double>(rss))
        << value("Working Set Size");
    EXPECT_EQ(ExactBytes(value("Peak Working Set Size")) >= shown, true) << value("Peak Working Set Size");

    // The standard library's patterns: the Windows build of the test
    // framework knows only a few of its own.
    const std::regex cpuTime("[0-9]+ H\\. [0-9]+ Min\\. [0-9]+ Sec\\.");
    for (const char* name : {"Kernel Mode Execution Time", "User Mode Execution Time"})
        EXPECT_TRUE(std::regex_match(value(name), cpuTime)) << name << ": " << value(name);
    EXPECT_TRUE(std::regex_match(value("Process Creation Time"), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << value("Process Creation Time");
}

}  // namespace
}  // namespace qr
