// Processes the engine benchmarks start around what they measure: copies of
// the test helpers under names of their own, and sets of started processes
// that are killed and reaped when the set goes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qr::bench {

// Where the test helper programs were built (QR_HELPER_DIR, else the build
// tree's tests/helpers beside this benchmark's folder).
std::filesystem::path HelperDir();

// Copies of helper programs in a temporary folder of this process, so that
// the processes run under names nothing else on the machine has; the folder
// is removed when the copies go.
class HelperCopies {
public:
    explicit HelperCopies(const std::string& folderPrefix);
    ~HelperCopies();
    HelperCopies(const HelperCopies&) = delete;
    HelperCopies& operator=(const HelperCopies&) = delete;

    // Copies the helper as name; the error text, empty on success.
    std::string Copy(const char* helper, const char* name);
    std::string Path(const char* name) const;

private:
    std::filesystem::path folder_;
};

// How a started process's standard output is used.
enum class StartedOutput {
    Discarded,     // to /dev/null; the set does not wait
    ReadyLines,    // into one shared pipe; the set waits (30 s at most) for a line from each
};

// count processes of one program with the same arguments, started together.
// Every one still there is killed and reaped when the set goes.
class ProcessSet {
public:
    ProcessSet(const std::string& program, const std::vector<std::string>& arguments, int count,
               StartedOutput output);
    ~ProcessSet();
    ProcessSet(const ProcessSet&) = delete;
    ProcessSet& operator=(const ProcessSet&) = delete;

    // Waits for each of them to end (something else kills them) and reaps it.
    void ReapAll();
    std::size_t size() const { return pids_.size(); }
    // With ReadyLines, how many said they were ready in time.
    std::size_t ready() const { return ready_; }

private:
    void WaitForReadyLines(int readEnd);

    std::vector<pid_t> pids_;
    std::size_t ready_ = 0;
};

// Runs a program (looked up on PATH) to its end, reading and discarding its
// standard output; its exit status, or -1 when it did not run or end normally.
int RunTool(std::vector<std::string> args);

// The extra processes a benchmark runs among: the number in the environment
// variable (else defaultCount) of the tiny sleeping helper, each of which also
// ends with this process.
class ExtraProcesses {
public:
    ExtraProcesses(const char* countVariable, int defaultCount);
    int wanted() const { return wanted_; }
    std::size_t count() const { return set_.size(); }

private:
    int wanted_;
    ProcessSet set_;
};

}  // namespace qr::bench
