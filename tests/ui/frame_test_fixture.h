#pragma once
// The real main frame over private settings: a settings root of the test's
// own (a fresh temporary folder on Linux) holding the Parameters key, message boxes are
// recorded instead of shown, and web pages are recorded instead of opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/app_state.h"
#include "data/database.h"
#include "data/event_log_queue.h"
#include "data/user_prompts.h"
#include "platform/http_client.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "event_pump.h"
#include "frame/main_frame.h"
#include "platform/platform.h"
#include "recording_prompts.h"
#include "child_process.h"
#include "settings/settings_store.h"
#include "settings_root.h"
#include "test_answers.h"

namespace qr::test {

// Toolkit assertions fail the running test through the handler of
// ui_test_main.cpp.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("qr_frame_test_" + std::to_string(wxGetProcessId()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        settingsRoot_.emplace(folder_);
        ASSERT_TRUE(system_->roles().settingsKey.createSettingsKey(kSettingsKey).ok());
    }

    void TearDown() override {
        CloseFrame();
        settingsRoot_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A new frame; withView also creates the process list view.
    CMainFrame& OpenFrame(bool withView = false) {
        CloseFrame();
        frame_ = new CMainFrame(
            FrameParts{system_->roles(), settings_, state_, engine_, scan_, prompts_, answers_, database_, eventLog_, *http_},
            withView);
        frame_->SetUrlOpener([this](const std::string& url) {
            openedUrls_.push_back(url);
            return urlResult_;
        });
        return *frame_;
    }

    void CloseFrame() {
        if (frame_ == nullptr) return;
        // Gone for good before the parts it was handed (the event log).
        wxWeakRef<CMainFrame> closing(frame_);
        frame_->Destroy();
        frame_ = nullptr;
        for (int i = 0; i < 100 && closing; ++i) {
            wxTheApp->ProcessIdle();
            PumpEvents();
        }
    }

    std::string ReadSetting(const std::string& name) {
        std::string text;
        if (!settings_.ReadString(name, text)) return "<absent>";
        return text;
    }
    std::optional<std::uint32_t> ReadDwordSetting(const std::string& name) {
        std::uint32_t value = 0;
        if (!settings_.ReadDword(name, value)) return std::nullopt;
        return value;
    }
    void WriteSetting(const std::string& name, const std::string& text) {
        ASSERT_EQ(settings_.WriteString(name, text, platform::ValueKind::ExpandableText).error, 0);
    }

    CommandState State(int id) {
        frame_->RunUpdatePass();
        return frame_->GetCommandState(id);
    }

    std::filesystem::path folder_;
    std::unique_ptr<platform::SystemPlatform> system_ = platform::CreateSystemPlatform();
    SettingsStore settings_{system_->roles().settingsKey};
    AppState state_;
    ProcessEngine engine_{EngineRolesOf(system_->roles())};
    ScanKillEngine scan_;
    TestAnswers answers_;
    RecordingPrompts prompts_;
    // The frame's event log: no file until a test gives it one.
    Database database_;
    EventLogQueue eventLog_;
    std::unique_ptr<platform::HttpClient> http_ = platform::MakeHttpClient();
    CMainFrame* frame_ = nullptr;
    std::vector<std::string> openedUrls_;
    platform::Status urlResult_ = platform::Status::Success();

    // Whether the settings have been written to where the system keeps them.
    bool SettingsStored() const { return settingsRoot_->HoldsStoredSettings(); }

private:
    std::optional<ScopedSettingsRoot> settingsRoot_;
};

}  // namespace qr::test
