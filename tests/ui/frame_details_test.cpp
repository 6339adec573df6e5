// The details tabs in the real main window at its default size, at 800x600
// and at its smallest: every label readable at the default size, every tab
// inside the control and reachable by a click at every size. The version,
// modules and services pages are drawn at the first two sizes and kept as
// images among the test artefacts; the services page over a private bus
// with a stand-in unit manager, as this machine may have no system bus.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <wx/utils.h>

#include "app/system_description.h"
#include "details/show_svc_data_dlg.h"
#include "frame_test_fixture.h"
#include "child_process.h"
#include "screen_capture.h"
#include "view/ext_tab_ctrl.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A message bus of the test's own with the stand-in manager on it, named
// as the system bus for the test's duration.
class PrivateSystemBus {
public:
    explicit PrivateSystemBus(const fs::path& folder, std::uint32_t memberPid) {
        const fs::path config = folder / "bus.conf";
        const std::string address = "unix:path=" + (folder / "bus").string();
        FILE* file = std::fopen(config.c_str(), "w");
        if (file == nullptr) return;
        std::fprintf(file,
                     "<busconfig><type>session</type><listen>%s</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n",
                     address.c_str());
        std::fclose(file);
        daemon_ = std::make_unique<HelperProcess>(
            std::vector<std::string>{"/usr/bin/dbus-daemon", "--config-file=" + config.string(), "--nofork"});
        PumpUntil([&] {
            struct stat info {};
            return stat((folder / "bus").c_str(), &info) == 0;
        }, 5s);
        manager_ = std::make_unique<HelperProcess>(std::vector<std::string>{
            HelperPath("qr_helper_unit_manager"), address, "answer", std::to_string(memberPid), "sleep-demo.service",
            "/etc/systemd/system/sleep-demo.service", "enabled", "active", "running", "0", "1",
            "A sleeping demonstration service"});
        ready_ = manager_->WaitReady();
        busAddress_.emplace(EnvironmentChanges{{"DBUS_SYSTEM_BUS_ADDRESS", address}});
    }
    ~PrivateSystemBus() {
        busAddress_.reset();
        manager_.reset();
        daemon_.reset();
    }
    bool ready() const { return ready_; }

private:
    std::unique_ptr<HelperProcess> daemon_, manager_;
    bool ready_ = false;
    std::optional<ScopedEnvironment> busAddress_;
};

class FrameDetailsTest : public FrameTest {
protected:
    CQuietreaperView& OpenWithView() {
        DescribeSystem();
        OpenFrame(true);
        frame_->Show();
        PumpUntil([this] { return !frame_->GetViewLink()->SoonRefresh().Pending(); }, 5s);
        return *frame_->GetViewLink();
    }
    // As start-up does, so the window shows what a user sees.
    void DescribeSystem() { qr::DescribeSystem(system_->roles().facts, state_, [](const std::string&) {}); }

    void Resize(const wxSize& size) {
        frame_->SetSize(size);
        // The window system takes the new size in its own time: wait for it (bounded).
        PumpUntil([&] { return frame_->GetSize() == size; }, 2s);
        PumpEvents();
    }

    // Every tab lies inside the control and a click in its middle finds it.
    void ExpectEveryTabReachable(CExtTabCtrl& tabs, const std::string& where) {
        const int width = tabs.GetClientSize().x;
        ASSERT_GT(width, 0) << where;
        for (int i = 0; i < tabs.GetTabCount(); ++i) {
            const wxRect rect = tabs.GetTabRect(i);
            EXPECT_GE(rect.x, 0) << where << ", tab " << i;
            EXPECT_LE(rect.GetRight(), width - 1) << where << ", tab " << i;
            EXPECT_EQ(tabs.HitTest(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)), i) << where;
        }
        EXPECT_LT(tabs.GetTabRect(kWebDataTab).GetBottom(), tabs.GetPageRect().y) << where;
    }

    void Screenshot(const std::string& name) {
        frame_->Refresh();
        frame_->Update();
        PumpFor(100ms);
        CaptureScreen(name + ".png");
    }
};

TEST_F(FrameDetailsTest, LabelsReadableAtTheDefaultSizeAndTabsReachableDownToTheSmallest) {
    CQuietreaperView& view = OpenWithView();
    CExtTabCtrl& tabs = *ViewChild<CExtTabCtrl>(view, kTabCtrlId);
    Resize(wxSize(1100, 860));  // the window's default size
    EXPECT_FALSE(tabs.LabelsCut()) << "at the default size the labels are cut";
    ExpectEveryTabReachable(tabs, "default size");
    Resize(wxSize(800, 600));
    ExpectEveryTabReachable(tabs, "800x600");
    Resize(frame_->GetMinSize());
    ExpectEveryTabReachable(tabs, "the smallest size");
    tabs.SimulateUserClick(kWebDataTab);
    EXPECT_EQ(tabs.GetCurrentTab(), kWebDataTab);
}

TEST_F(FrameDetailsTest, PagesDrawnAtTheDefaultSizeAndAt800x600) {
    // /usr/bin/sleep belongs to an installed package, so its version page has rows.
    HelperProcess sleeper(std::vector<std::string>{"/usr/bin/sleep", "60"});
    ASSERT_GT(sleeper.pid(), 0);
    PrivateSystemBus bus(folder_, sleeper.pid());
    ASSERT_TRUE(bus.ready());
    CQuietreaperView& view = OpenWithView();
    CExtTabCtrl& tabs = *ViewChild<CExtTabCtrl>(view, kTabCtrlId);
    view.Refresh(-1);
    const long row = RowOfProcess(*view.GetProcessList(), sleeper.pid());
    ASSERT_GE(row, 0);
    SelectOnly(*view.GetProcessList(), {row});
    view.GetProcessList()->EnsureVisible(row);
    view.UpdateDetails();

    for (const auto& [size, name] : {std::pair{wxSize(1100, 860), "default"}, std::pair{wxSize(800, 600), "800x600"}}) {
        Resize(size);
        tabs.SimulateUserClick(kVersionDataTab);
        Screenshot(std::string("details_version_") + name);
        tabs.SimulateUserClick(kModulesDataTab);
        Screenshot(std::string("details_modules_") + name);
        // The tab is offered for a process a service unit runs; this one is
        // one only on the stand-in manager's word.
        tabs.EnableTab(kServicesDataTab, true);
        tabs.SetActiveTab(kServicesDataTab);
        auto* services = dynamic_cast<CShowSvcDataDlg*>(tabs.GetPage(kServicesDataTab));
        ASSERT_NE(services, nullptr);
        services->DisplayProcess(DetailsSelection(engine_.table()[engine_.FindEntry(sleeper.pid())]));
        ASSERT_TRUE(PumpUntil([&] { return !services->AnswerPending(); }, 5s));
        EXPECT_EQ(services->serviceCountField()->GetValue(), "1");
        Screenshot(std::string("details_services_") + name);
    }
}

}  // namespace
}  // namespace qr::test
