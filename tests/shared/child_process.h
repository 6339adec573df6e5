#pragma once
// Real processes for the tests of every layer: started without a shell from
// an argument vector, watched through their standard output and error,
// waited for with a bound, and killed and reaped when the object goes. One
// interface with a POSIX and a Windows form (child_process_posix.cpp,
// child_process_windows.cpp).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qr::test {

namespace fs = std::filesystem;

// How a child ended.
struct ExitStatus {
    bool exited = false;  // it returned from main or called exit
    int code = 0;         // its exit code then (on Windows also after a termination)
    int signal = 0;       // POSIX: the signal that ended it; never set on Windows
};

inline bool ExitedWith(const std::optional<ExitStatus>& status, int code) {
    return status && status->exited && status->code == code;
}
// It was ended from outside: SIGKILL on POSIX; on Windows TerminateProcess,
// which the kill engine calls with the still-active code and Kill() with
// kForcedExitCode.
bool EndedByForce(const std::optional<ExitStatus>& status);
// Why it ended, for a test's failure message.
std::string Describe(const std::optional<ExitStatus>& status);

// The code Kill() gives TerminateProcess on Windows.
inline constexpr int kForcedExitCode = 137;

// A helper program of tests/helpers, with the system's executable suffix.
std::string HelperPath(const std::string& name);
// The program under test (quietreaper, quietreaper.exe).
std::string ProgramPath();
// The library a helper loads for the module list tests.
std::string LoadableModulePath();
// The system's suffix of an executable file name (".exe" on Windows).
std::string ExecutableSuffix();
// The command line the system keeps for a process started with this
// program and these arguments: on POSIX they are joined by blanks, on
// Windows it is the one text CreateProcess was given, its arguments quoted.
std::string CommandLineOf(const std::vector<std::string>& command);

// The environment of this process with some variables set (empty value:
// removed).
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes);

// Sets an environment variable of this process (nothing: removes it).
void PutEnvironment(const std::string& name, const std::optional<std::string>& value);
// The variable's value, nothing when it is not set.
std::optional<std::string> ReadEnvironment(const std::string& name);

// Names and the values they take; no value removes the variable.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Sets or removes environment variables for a scope and puts the old
// values back after it.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const EnvironmentChanges& changes) {
        for (const auto& [name, value] : changes) {
            saved_.emplace_back(name, ReadEnvironment(name));
            PutEnvironment(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) PutEnvironment(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The id of the test's own process.
std::uint32_t OwnProcessId();

// The tests run on wine rather than on Windows itself: a few system calls
// behave otherwise there (a pending WinINet request goes on after its
// handles are closed).
bool RunsUnderWine();

class ChildProcess {
public:
    // Starts program with args; stdout and stderr go to pipes this object
    // reads. env empty: this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {});
    // Kills the child if it still runs and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::uint32_t pid() const;
    bool started() const;

    // Reads until the output holds line, at most limit; true when it does.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return WaitForText(line + "\n", limit);
    }
    // Reads until the output holds text anywhere, at most limit.
    bool WaitForText(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (out.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end || !ReadSome(end)) return false;
        }
        return true;
    }

    // Waits at most limit for the child to end, reading its output; how it
    // ended, or nothing while it still runs.
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20));

    // True while it has not ended (it is not reaped by this call).
    bool Running();
    // Ends it by force (SIGKILL, TerminateProcess); WaitForExit then reaps it.
    void Kill();

    std::string out, err;

    struct State;

private:
    // Reads what is available on either pipe before deadline; false when
    // nothing came.
    bool ReadSome(std::chrono::steady_clock::time_point deadline);
    // Reads what the ended child left in its pipes, at most 2 s.
    void DrainOutput();

    std::unique_ptr<State> state_;
};

// Runs a program to its end (at most limit) and returns it with its output.
inline std::unique_ptr<ChildProcess> RunToEnd(const std::string& program, const std::vector<std::string>& args,
                                              const std::vector<std::string>& env = {},
                                              std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto child = std::make_unique<ChildProcess>(program, args, env);
    child->WaitForExit(limit);
    return child;
}

}  // namespace qr::test
