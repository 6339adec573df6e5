#pragma once
// A process list view in a frame of its own, over the real system with a
// steerable platform, refreshed once before each test.

#include <chrono>
#include <memory>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "app/app_state.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "data/user_prompts.h"
#include "platform/http_client.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "frame/standard_view_host.h"
#include "settings/settings_store.h"
#include "test_answers.h"
#include "view/quietreaper_view.h"
#include "view_test_support.h"

namespace qr::test {

// The program's host, except that event rows and desktop notices are
// recorded (notices are wanted while notify is set).
class EventRecordingHost final : public ViewHost {
public:
    EventRecordingHost(ViewHost& inner, RecordingEvents& events, SettingsStore* settings = nullptr)
        : inner_(inner), events_(events), settings_(settings) {}
    void AddOutputLine(const std::string& text, bool indent) override { inner_.AddOutputLine(text, indent); }
    void SetMainTitle(const std::string& title) override { inner_.SetMainTitle(title); }
    void CloseMainWindow() override { inner_.CloseMainWindow(); }
    void ShowDosDevices(const DriveMap& map) override { inner_.ShowDosDevices(map); }
    void ShowEventLog() override { inner_.ShowEventLog(); }
    KillConfirmation& KillQuestions() override { return inner_.KillQuestions(); }
    void WriteEvent(const std::string& text) override { events_.EventLogWriter(text); }
    std::vector<DetailsTab> DetailsPages() override { return inner_.DetailsPages(); }
    void EditScanKillDataSet(ScanKillEngine& scan, ProcessEngine& processes) override {
        inner_.EditScanKillDataSet(scan, processes);
    }
    std::optional<ScanKillDataSet> PickStoredDataSet() override { return inner_.PickStoredDataSet(); }
    ActiveDataSetLoad LoadActiveDataSet(ScanKillEngine& scan) override { return inner_.LoadActiveDataSet(scan); }
    bool NotifyOnScanKill() override { return notify; }
    // None unless the test gives it: the list then keeps still.
    SettingsStore* Settings() override { return settings_; }
    void ShowKillNotice(const KillNotice& notice) override { notices.push_back(notice); }

    bool notify = false;
    std::vector<KillNotice> notices;

private:
    ViewHost& inner_;
    RecordingEvents& events_;
    SettingsStore* settings_;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<ProcessEngine>(EngineRolesFrom(platform_));
        frame_ = new wxFrame(nullptr, wxID_ANY, "view test", wxDefaultPosition, wxSize(1100, 700));
        host_ = std::make_unique<StandardViewHost>(
            *frame_, output_,
            FrameParts{platform::RolesOf(platform_), settings_, state_, *engine_, scan_, prompts_, answers_, database_, eventLog_, *http_});
        recordingHost_ = std::make_unique<EventRecordingHost>(*host_, events_, withSettings_ ? &settings_ : nullptr);
        view_ = new CQuietreaperView(frame_, *recordingHost_, *engine_, platform_, platform_, scan_, state_);
        frame_->Show();
        view_->OnInitialUpdate();
        // The first refresh comes from a 50 ms timer: wait for it, at most 5 s.
        ASSERT_TRUE(PumpUntil([this] { return !view_->SoonRefresh().Pending(); }, std::chrono::seconds(5)));
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        Pump();
        recordingHost_.reset();
        host_.reset();
    }

    wxListCtrl& List() { return *view_->GetProcessList(); }
    // After a full refresh, selects the process's row alone and forgets the
    // lines and rows so far; false when it is not listed.
    bool SelectProcess(std::uint32_t pid) {
        view_->Refresh(-1);
        const long row = RowOfProcess(List(), pid);
        if (row < 0) return false;
        SelectOnly(List(), {row});
        output_.lines.clear();
        events_.rows.clear();
        return true;
    }

    // Sends a command to the view as the frame forwards it.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        view_->GetEventHandler()->ProcessEvent(event);
    }
    // Runs the event loop until the kill that runs has ended and the list
    // is refreshed, at most 30 s; false when it has not.
    bool WaitForKillEnd() {
        PumpUntil([this] { return !view_->Kill().Running(); }, std::chrono::seconds(30));
        Pump();
        return !view_->Kill().Running();
    }
    bool Enabled(int id) {
        wxUpdateUIEvent event(id);
        view_->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }

    SteerablePlatform platform_;
    // The view keeps its choices in settings_ (set before SetUp).
    bool withSettings_ = false;
    AppState state_;
    std::unique_ptr<ProcessEngine> engine_;
    ScanKillEngine scan_;
    RecordingOutput output_;
    TestAnswers answers_;
    SettingsStore settings_{platform_};
    ConsolePrompts prompts_;
    Database database_;
    EventLogQueue eventLog_;  // no file: the view's event rows stay queued
    std::unique_ptr<platform::HttpClient> http_ = platform::MakeHttpClient();
    RecordingEvents events_;
    wxFrame* frame_ = nullptr;
    std::unique_ptr<StandardViewHost> host_;
    std::unique_ptr<EventRecordingHost> recordingHost_;
    CQuietreaperView* view_ = nullptr;
};

}  // namespace qr::test
