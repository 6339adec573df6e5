#pragma once
// Small tools for the platform tests: helper processes that are always
// reaped, temporary folders that are always removed, and scoped
// environment changes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qr::test {

// A started program whose standard output is read through a pipe. The
// destructor kills it (SIGKILL) if it still runs and reaps it.
class ChildProcess {
public:
    // Starts program with arguments (no shell); extraEnv entries "NAME=value"
    // are added to this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments = {},
                 const std::vector<std::string>& extraEnv = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Reads output until a line equal to line arrives; false at end of output
    // or when limit passes.
    bool waitForLine(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The next line of output; empty at end of output or when limit passes.
    std::optional<std::string> readLine(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits (bounded) for the process to end and reaps it; the wait status.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
    void kill();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool reaped_ = false;
};

// Path of a test helper program.
std::string helperPath(const std::string& name);

// A fresh folder below the test artefact folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes content to path()/relative, making the folders on the way.
    std::string write(const std::string& relative, const std::string& content) const;

private:
    std::string path_;
};

// Sets (or with no value unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace qr::test
