// The Windows form of the process crowd: CreateProcess with one shared
// inheritable pipe for the ready lines, the process handles waited for.
#include <windows.h>

#include <algorithm>
#include <thread>

#include "process_crowd.h"

namespace qr::test {

struct ProcessCrowd::State {
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    std::vector<HANDLE> processes;  // in the order of pids_
};

ProcessCrowd::ProcessCrowd() : state_(std::make_unique<State>()) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (CreatePipe(&state_->readEnd, &state_->writeEnd, &inherit, 0))
        SetHandleInformation(state_->readEnd, HANDLE_FLAG_INHERIT, 0);
}

ProcessCrowd::~ProcessCrowd() {
    for (std::size_t i = 0; i < pids_.size(); ++i)
        if (!reaped_[i]) TerminateProcess(state_->processes[i], kForcedExitCode);
    for (std::size_t i = 0; i < pids_.size(); ++i) {
        if (!reaped_[i]) WaitForSingleObject(state_->processes[i], 10000);
        CloseHandle(state_->processes[i]);
    }
    if (state_->readEnd != nullptr) CloseHandle(state_->readEnd);
    if (state_->writeEnd != nullptr) CloseHandle(state_->writeEnd);
}

bool ProcessCrowd::Start(const std::string& program, int count, const std::vector<std::string>& args) {
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : args) commandLine += " \"" + argument + "\"";  // the tests' plain arguments
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = state_->writeEnd;
    startup.hStdError = nullptr;
    bool all = state_->writeEnd != nullptr;
    for (int i = 0; all && i < count; ++i) {
        std::string line = commandLine;
        PROCESS_INFORMATION info{};
        // wine's CreateProcess now and then fails with ERROR_INTERNAL_ERROR
        // while many processes start: tried again a few times.
        for (int attempt = 0; attempt < 5; ++attempt) {
            all = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &info) != FALSE;
            if (all || GetLastError() != ERROR_INTERNAL_ERROR) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!all) startError_ = "CreateProcess error " + std::to_string(GetLastError()) + " after " +
                                std::to_string(pids_.size()) + " processes";
        if (all) {
            CloseHandle(info.hThread);
            state_->processes.push_back(info.hProcess);
            pids_.push_back(info.dwProcessId);
            reaped_.push_back(false);
        }
    }
    return all;
}

bool ProcessCrowd::ReadReadyLines(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(state_->readEnd, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available > 0) {
            char buffer[4096];
            DWORD n = 0;
            if (!ReadFile(state_->readEnd, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr) || n == 0)
                return false;
            readyLines_ += static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::size_t ProcessCrowd::Running() {
    std::size_t running = 0;
    for (std::size_t i = 0; i < pids_.size(); ++i) {
        if (reaped_[i]) continue;
        if (WaitForSingleObject(state_->processes[i], 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(state_->processes[i], &code);
            ended_.push_back(ExitStatus{true, static_cast<int>(code), 0});
            reaped_[i] = true;
        } else {
            ++running;
        }
    }
    return running;
}

}  // namespace qr::test
