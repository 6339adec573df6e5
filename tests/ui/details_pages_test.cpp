// The version, modules and services pages over real sources where the
// machine has them (an installed program, a helper process and the module
// it loads) and a scripted service manager for the services page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "details/show_mod_data_dlg.h"
#include "details/show_svc_data_dlg.h"
#include "details/show_version_data_dlg.h"
#include "details_grid_reader.h"
#include "view_test_support.h"

namespace qr {
namespace {

namespace pf = qr::platform;
using test::ReadGrid;
using test::ShownGroup;

// A fresh folder, removed with its content.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-details-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file) << content;
        return file;
    }

private:
    std::string path_;
};

ProcessEntry Entry(std::uint32_t id, const std::string& path) {
    ProcessEntry entry;
    entry.processId = id;
    entry.path = path;
    entry.name = std::filesystem::path(path).filename().string();
    return entry;
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "details page"); }
    void TearDown() override { frame_->Destroy(); }

    test::SteerablePlatform platform_;
    test::RecordingOutput output_;
    wxFrame* frame_ = nullptr;
};

TEST_F(PageTest, VersionPageOfAnInstalledProgramAndOfAFileOfNoPackage) {
    auto* page = new CShowVersionDataDlg(frame_, platform_, platform_, &output_);
    const std::string sleep = std::filesystem::canonical("/usr/bin/sleep").string();
    page->DisplayProcess(DetailsSelection(Entry(100, sleep)));
    std::vector<ShownGroup> groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].heading, "File Version Info");
    ASSERT_NE(test::FindRow(groups, "Internal FileName"), nullptr);
    EXPECT_EQ(test::FindRow(groups, "Internal FileName")->value, "coreutils");
    EXPECT_EQ(test::FindRow(groups, "Original FileName")->value, "sleep");
    EXPECT_EQ(test::FindRow(groups, "File Version")->description, "Specifies the File Version");
    EXPECT_TRUE(output_.lines.empty());

    TempFolder dir;
    const std::string own = dir.Write("tool", "not in any package");
    page->DisplayProcess(DetailsSelection(Entry(101, own)));
    EXPECT_TRUE(ReadGrid(*page->grid()).empty());
    ASSERT_EQ(output_.lines.size(), 1u);
    EXPECT_EQ(output_.lines[0].text,
              "File " + own + ": Unable to Get File Version Information  Reason: No data available");
    EXPECT_FALSE(output_.lines[0].indent);

    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].rows.size(), 5u);
    for (const test::ShownRow& row : groups[0].rows) EXPECT_EQ(row.value, "Multiple Values");
}

TEST_F(PageTest, ModulesPageOfAHelperThatLoadedAModule) {
    TempFolder dir;
    const std::string object = dir.Path() + "/loaded by the helper.so";
    std::filesystem::copy_file(QR_LOADABLE_MODULE, object);
    const std::string host = test::HelperPath("qr_helper_module_host");
    test::HelperProcess helper(std::vector<std::string>{host, "--load", object});
    ASSERT_TRUE(helper.WaitReady());

    auto* page = new CShowModDataDlg(frame_, platform_, platform_, &output_);
    page->DisplayProcess(DetailsSelection(Entry(helper.pid(), host)));
    std::vector<ShownGroup> groups = ReadGrid(*page->grid());
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0].heading, "1. qr_helper_module_host");
    EXPECT_EQ(groups[1].heading.rfind("2. ", 0), 0u) << groups[1].heading;
    bool loaded = false;
    for (const ShownGroup& group : groups) {
        ASSERT_EQ(group.rows.size(), 1u);
        EXPECT_EQ(group.rows[0].name, "Module Path");
        loaded = loaded || group.rows[0].value == std::filesystem::canonical(object).string();
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(output_.lines.empty());

    // The process ends: the next update says why there is no list.
    const auto id = helper.pid();
    helper.KillNow();
    page->DisplayProcess(DetailsSelection(Entry(id, host)));
    groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].heading, "Process Modules");
    EXPECT_EQ(groups[0].rows[0].name, "Unable to Get Process Snapshot");
    EXPECT_EQ(groups[0].rows[0].value, "No such file or directory");
    ASSERT_EQ(output_.lines.size(), 1u);
    EXPECT_EQ(output_.lines[0].text,
              "File " + host + ": Unable to Get Process Snapshot   Reason: No such file or directory");

    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].heading, "Multiple Processes");
    page->DisplayProcess(DetailsSelection());
    EXPECT_TRUE(ReadGrid(*page->grid()).empty());
    EXPECT_EQ(output_.lines.size(), 1u);
}

// A service manager whose answers the test writes, and which can be held
// back until the test lets it answer.
class ScriptedServices : public test::SteerablePlatform {
public:
    std::map<std::uint32_t, pf::ServicesAnswer> answers;
    std::uint32_t heldId = 0;  // the question for this id waits for Release()
    std::atomic<int> answered{0};

    pf::ServicesAnswer queryServices(std::uint32_t id) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (id == heldId) released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
        auto it = answers.find(id);
        pf::ServicesAnswer answer = it != answers.end() ? it->second : pf::ServicesAnswer{};
        ++answered;
        return answer;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// Runs the window loop until the page has its answer: 30 s at most, by the
// clock, which a loaded machine's threads need.
bool WaitForAnswer(CShowSvcDataDlg& page) {
    return test::PumpUntil([&] { return !page.AnswerPending(); }, std::chrono::seconds(30));
}

pf::ServiceRecord Service(const std::string& name, bool canStop) {
    using V = pf::VariantValue;
    return {V::String(name), V::String("/lib/systemd/system/" + name), V::String("enabled"),
            V::String("active/running"), V::Boolean(false), V::Boolean(canStop), V::String("about " + name)};
}

TEST(ServicesPage, FieldsGroupsAndTheFailureLine) {
    ScriptedServices platform;
    platform.answers[300].services = {Service("a.service", true), Service("b.service", false)};
    pf::ServicesAnswer failed;
    failed.failure = pf::ServiceQueryFailure{pf::ServiceQueryStep::Connect, 0, 0, "No such file or directory"};
    platform.answers[301] = failed;
    test::RecordingOutput output;
    // Goes first, while the platform and the output it was given are still
    // there: the page's worker ends with it.
    const std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "services"));
    auto* page = new CShowSvcDataDlg(frame.get(), platform, &output);

    page->DisplayProcess(DetailsSelection(Entry(300, "/usr/sbin/host")));
    EXPECT_EQ(page->processIdField()->GetValue(), "300");
    ASSERT_TRUE(WaitForAnswer(*page));
    EXPECT_EQ(page->serviceCountField()->GetValue(), "2");
    std::vector<ShownGroup> groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].heading, "Service: a.service");
    EXPECT_EQ(groups[1].heading, "Service: b.service");
    ASSERT_EQ(groups[0].rows.size(), 7u);
    EXPECT_EQ(test::FindRow(groups, "Accept Stop")->value, "1");
    EXPECT_EQ(groups[1].rows[5].name, "Accept Stop");
    EXPECT_EQ(groups[1].rows[5].value, "0");
    EXPECT_TRUE(output.lines.empty());

    // Two processes: the fields keep what they show.
    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].rows[0].name, "SvcHost Services");
    EXPECT_EQ(page->processIdField()->GetValue(), "300");
    EXPECT_EQ(page->serviceCountField()->GetValue(), "2");

    page->DisplayProcess(DetailsSelection(Entry(301, "/usr/sbin/other")));
    ASSERT_TRUE(WaitForAnswer(*page));
    EXPECT_EQ(page->serviceCountField()->GetValue(), "0");
    EXPECT_TRUE(ReadGrid(*page->grid()).empty());
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0].text, "Unable to Connect to CIM Object Manager - Reason: No such file or directory");
}

TEST(ServicesPage, ALateAnswerForAnEarlierSelectionIsNotShown) {
    ScriptedServices platform;
    platform.heldId = 400;
    platform.answers[400].services = {Service("slow.service", true)};
    platform.answers[401].services = {Service("quick.service", true)};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "services");
    auto* page = new CShowSvcDataDlg(frame, platform, nullptr);

    // The window does not wait for the manager: the next selection comes
    // while the first question is still out.
    page->DisplayProcess(DetailsSelection(Entry(400, "/usr/sbin/slow")));
    page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
    EXPECT_FALSE(page->AnswerPending());
    platform.Release();
    for (int i = 0; i < 1000 && platform.answered < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(platform.answered, 1);
    test::PumpFor(std::chrono::milliseconds(100));  // the late answer reaches the window now
    std::vector<ShownGroup> groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].heading, "Multiple Processes");
    EXPECT_EQ(page->serviceCountField()->GetValue(), "0");

    page->DisplayProcess(DetailsSelection(Entry(401, "/usr/sbin/quick")));
    ASSERT_TRUE(WaitForAnswer(*page));
    groups = ReadGrid(*page->grid());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].heading, "Service: quick.service");
    EXPECT_EQ(page->processIdField()->GetValue(), "401");
    EXPECT_EQ(page->serviceCountField()->GetValue(), "1");

    // A page closed while its question is out waits for it and goes.
    page->DisplayProcess(DetailsSelection(Entry(400, "/usr/sbin/slow")));
    frame->Destroy();
    test::Pump();
}

}  // namespace
}  // namespace qr
