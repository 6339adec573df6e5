// The Windows form of the tests' child processes: CreateProcess with the
// arguments quoted as the C runtime splits them again, anonymous pipes
// looked into with PeekNamedPipe (so every read has a bound), the process
// handle waited for.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "child_process.h"

namespace qr::test {
namespace {

// STILL_ACTIVE: the code the kill engine ends a process with.
constexpr int kStillActiveCode = 259;

// An argument as CommandLineToArgvW and the C runtime read it back.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// A pipe whose write end the child inherits; false when it could not be made.
bool InheritablePipe(HANDLE& readEnd, HANDLE& writeEnd) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    return true;
}

// Appends output with its line ends as the tests read them: the C
// runtime's text mode writes "\r\n" for each "\n".
void AppendText(std::string& text, const char* data, DWORD size) {
    const std::size_t from = text.empty() ? 0 : text.size() - 1;  // a "\r" may end the last read
    text.append(data, size);
    std::size_t kept = from;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
}

void CloseIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

bool EndedByForce(const std::optional<ExitStatus>& status) {
    return status && (status->code == kStillActiveCode || status->code == kForcedExitCode);
}

std::string Describe(const std::optional<ExitStatus>& status) {
    return status ? "exit " + std::to_string(status->code) : "still running";
}

std::string ExecutableSuffix() { return ".exe"; }

std::string CommandLineOf(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& part : command) line += (line.empty() ? "" : " ") + Quoted(part);
    return line;
}

// The build's folders from where the test program lies (build/tests), so
// that the paths hold under any drive letter the build tree is seen at.
static std::string TestsFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string own(path, length < MAX_PATH ? length : 0);
    return own.substr(0, own.find_last_of("\\/"));
}

std::string HelperPath(const std::string& name) { return TestsFolder() + "\\helpers\\" + name + ".exe"; }

std::string ProgramPath() { return TestsFolder() + "\\..\\quietreaper.exe"; }

std::string LoadableModulePath() { return TestsFolder() + "\\helpers\\" QR_LOADABLE_MODULE_NAME; }

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    char* block = GetEnvironmentStringsA();
    for (const char* entry = block; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        // Entries that start with '=' are the shell's drive folders.
        const std::string name = text.substr(0, text.find('=', 1));
        if (changes.count(name) == 0) result.push_back(text);
    }
    if (block != nullptr) FreeEnvironmentStringsA(block);
    for (const auto& [name, value] : changes)
        if (!value.empty()) result.push_back(name + "=" + value);
    return result;
}

// Both the system's environment (which child processes and the system's
// calls see) and the C runtime's copy (which getenv reads).
void PutEnvironment(const std::string& name, const std::optional<std::string>& value) {
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    _putenv_s(name.c_str(), value ? value->c_str() : "");
}

std::optional<std::string> ReadEnvironment(const std::string& name) {
    char value[4096] = {};
    const DWORD length = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
    if (length == 0 || length >= sizeof value) return std::nullopt;
    return std::string(value, length);
}

std::uint32_t OwnProcessId() { return GetCurrentProcessId(); }

// wine's ntdll exports its version; Windows' has no such function.
bool RunsUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

struct ChildProcess::State {
    HANDLE process = nullptr;  // closed once it has been seen to end
    DWORD id = 0;
    bool started = false;
    HANDLE pipes[2] = {nullptr, nullptr};  // read ends of stdout and stderr
    bool open[2] = {false, false};         // not yet at their end
    std::optional<ExitStatus> status;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env)
    : state_(std::make_unique<State>()) {
    HANDLE writeEnds[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        if (!InheritablePipe(state_->pipes[i], writeEnds[i])) {
            for (HANDLE& h : writeEnds) CloseIfOpen(h);
            return;
        }
        state_->open[i] = true;
    }
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    std::string commandLine = CommandLineOf(command);
    std::string block;
    for (const std::string& entry : env) block += entry + '\0';
    block += '\0';

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnds[0];
    startup.hStdError = writeEnds[1];
    PROCESS_INFORMATION info{};
    if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       env.empty() ? nullptr : block.data(), nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        state_->process = info.hProcess;
        state_->id = info.dwProcessId;
        state_->started = true;
    }
    for (HANDLE& h : writeEnds) CloseIfOpen(h);  // the child holds its own copies
}

ChildProcess::~ChildProcess() {
    if (state_->process != nullptr) {
        if (!state_->status) {
            TerminateProcess(state_->process, kForcedExitCode);
            WaitForSingleObject(state_->process, 10000);
        }
        CloseHandle(state_->process);
    }
    for (HANDLE& h : state_->pipes) CloseIfOpen(h);
}

std::uint32_t ChildProcess::pid() const { return state_->id; }

bool ChildProcess::started() const { return state_->started; }

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (!started()) return std::nullopt;
    if (state_->status) return state_->status;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!state_->status) {
        if (WaitForSingleObject(state_->process, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(state_->process, &code);
            state_->status = ExitStatus{true, static_cast<int>(code), 0};
            // Reaped, as on POSIX: with its last handle closed the process
            // object goes and its id is free.
            CloseHandle(state_->process);
            state_->process = nullptr;
            break;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        ReadSome(std::min(end, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    }
    if (state_->status) DrainOutput();
    return state_->status;
}

bool ChildProcess::Running() {
    return started() && !state_->status && WaitForSingleObject(state_->process, 0) == WAIT_TIMEOUT;
}

void ChildProcess::Kill() {
    if (started() && !state_->status) TerminateProcess(state_->process, kForcedExitCode);
}

bool ChildProcess::ReadSome(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            if (!state_->open[i]) continue;
            DWORD available = 0;
            if (!PeekNamedPipe(state_->pipes[i], nullptr, 0, nullptr, &available, nullptr)) {
                state_->open[i] = false;  // every writer has gone
                continue;
            }
            if (available == 0) continue;
            char buffer[4096];
            DWORD n = 0;
            if (ReadFile(state_->pipes[i], buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr) && n > 0) {
                AppendText(i == 0 ? out : err, buffer, n);
                any = true;
            }
        }
        if (any) return true;
        if ((!state_->open[0] && !state_->open[1]) || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ChildProcess::DrainOutput() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end && ReadSome(end)) {
    }
}

}  // namespace qr::test
