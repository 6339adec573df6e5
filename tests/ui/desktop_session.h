#pragma once
// Parts of a desktop on the test's own X server, for the window tests that
// depend on them: a window manager (openbox), which iconifies, stacks and
// places windows as a user's desktop does, and a notification area
// (trayer) for the tray icon. Each is started by the test and ended by its
// process id when the test is done; installed() says whether the program
// is on this machine at all.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#include "event_pump.h"

namespace qr::test {

// A program of the desktop, started on the test's display.
class DesktopProgram {
public:
    DesktopProgram(const wxString& program, const wxExecuteEnv* environment, const wchar_t* const* argv) {
        wxPathList folders;
        folders.AddEnvList("PATH");
        path_ = folders.FindAbsoluteValidPath(program);
        if (path_.empty()) return;
        process_ = new wxProcess(wxPROCESS_REDIRECT);
        process_->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent&) { ended_ = true; });
        const long started = wxExecute(argv, wxEXEC_ASYNC, process_, environment);
        pid_ = started > 0 ? static_cast<std::uint32_t>(started) : 0;
    }
    ~DesktopProgram() {
        if (pid_ > 0 && !ended_) wxProcess::Kill(static_cast<int>(pid_), wxSIGTERM);
        PumpUntil([this] { return pid_ == 0 || ended_; }, std::chrono::seconds(5));
        if (pid_ > 0 && !ended_) wxProcess::Kill(static_cast<int>(pid_), wxSIGKILL);
        PumpUntil([this] { return pid_ == 0 || ended_; }, std::chrono::seconds(5));
        if (process_ != nullptr && (ended_ || pid_ == 0)) delete process_;
        else if (process_ != nullptr) process_->Detach();
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    bool installed() const { return !path_.empty(); }
    bool alive() const { return pid_ > 0 && !ended_; }

private:
    wxString path_;
    wxProcess* process_ = nullptr;
    std::uint32_t pid_ = 0;
    bool ended_ = false;
};

// trayer on the test's X server: a real notification area for the icon.
class NotificationArea {
public:
    NotificationArea() {
        // At most 10 s for it to take the notification area's selection.
        PumpUntil([this] { return !program_.alive() || wxTaskBarIcon::IsAvailable(); }, std::chrono::seconds(10));
    }
    bool installed() const { return program_.installed(); }
    bool running() const { return program_.alive() && wxTaskBarIcon::IsAvailable(); }

private:
    static constexpr const wchar_t* kArgs[] = {L"trayer", L"--edge", L"top",   L"--align",  L"right", L"--widthtype",
                                               L"pixel",  L"--width", L"120", L"--height", L"32",    nullptr};
    DesktopProgram program_{"trayer", nullptr, kArgs};
};

// openbox on the test's X server, its own settings and caches in a
// temporary folder of its own.
class WindowManager {
public:
    WindowManager() : home_{MakeHome()}, environment_(Environment(home_)), program_("openbox", &environment_, kArgs) {
        // At most 30 s for it to announce itself on the root window: a
        // machine busy with sanitizer builds of every test takes its time.
        PumpUntil([this] { return !program_.alive() || Announced(); }, std::chrono::seconds(30));
    }
    ~WindowManager() = default;
    // Removes the folder once openbox has ended.
    struct Home {
        std::filesystem::path path;
        ~Home() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };

    bool installed() const { return program_.installed(); }
    bool running() const { return program_.alive() && Announced(); }

private:
    static constexpr const wchar_t* kArgs[] = {L"openbox", L"--sm-disable", nullptr};

    static std::filesystem::path MakeHome() {
        static int counter = 0;
        const auto path = std::filesystem::temp_directory_path() /
                          ("qr_wm_" + std::to_string(wxGetProcessId()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path);
        return path;
    }
    static wxExecuteEnv Environment(const Home& home) {
        wxExecuteEnv environment;
        wxGetEnvMap(&environment.env);
        const std::string folder = home.path.string();
        environment.env["HOME"] = folder;
        environment.env["XDG_CONFIG_HOME"] = folder + "/config";
        environment.env["XDG_CACHE_HOME"] = folder + "/cache";
        environment.env["XDG_DATA_HOME"] = folder + "/data";
        return environment;
    }
    // The window manager names its check window on the root window.
    static bool Announced() {
        FILE* pipe = popen("timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
        if (pipe == nullptr) return false;
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        pclose(pipe);
        return output.find("window id") != std::string::npos;
    }

    Home home_;
    wxExecuteEnv environment_;
    DesktopProgram program_;
};

}  // namespace qr::test
