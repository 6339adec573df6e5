// The event log read by the sqlite3 program: a tool we did not write reads
// what we wrote.
#include <cstdio>

#include "data_test_support.h"

namespace qr::test {
namespace {

// A program started through the shell with a pipe to its standard input
// ("w") or from its standard output ("r"). Wait (or the destructor) closes
// the pipe and reaps the program; the programs used here end on their own
// once their input closes or their bounded work is done.
class PipedProcess {
public:
    PipedProcess(const std::string& command, const char* mode) : pipe_(popen(command.c_str(), mode)) {}
    ~PipedProcess() { Wait(); }
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    bool started() const { return pipe_ != nullptr; }
    void Write(const std::string& text) {
        if (!pipe_) return;
        std::fputs(text.c_str(), pipe_);
        std::fflush(pipe_);
    }
    // Everything the program writes until it ends (mode "r").
    std::string ReadAll() {
        std::string text;
        char buffer[4096];
        while (pipe_) {
            std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe_);
            if (n == 0) break;
            text.append(buffer, n);
        }
        return text;
    }
    // The shell's exit status (0 when the program succeeded); -1 when it
    // was never started or already reaped.
    int Wait() {
        if (!pipe_) return -1;
        int status = pclose(pipe_);
        pipe_ = nullptr;
        return status;
    }

private:
    FILE* pipe_;
};

// Single quotes for the shell around a path of the tests' own.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

using EventLogTest = DataTest;

// A tool we did not write reads what we wrote.
TEST_F(EventLogTest, TheSqlite3ProgramReadsTheLog) {
    const std::vector<std::string> texts = {"Velmor Quietreaper EventLog Start", "it's; 100% done",
                                            "Gr\xc3\xb6\xc3\x9f" "e", "Velmor Quietreaper EventLog End"};
    ASSERT_TRUE(WriteEvents(texts).empty());
    PipedProcess check("sqlite3 -batch -noheader " + ShellQuoted(dbPath) +
                           " 'PRAGMA integrity_check;' "
                           "'SELECT Quietreaper_Event, length(Quietreaper_Date), length(Quietreaper_Time) "
                           "FROM Quietreaper_EventLog ORDER BY Quietreaper_EventId;' 2>&1",
                       "r");
    ASSERT_TRUE(check.started());
    const std::string text = check.ReadAll();
    EXPECT_EQ(check.Wait(), 0) << text;
    std::string expected = "ok\n";
    for (const std::string& t : texts) expected += t + "|10|8\n";
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace qr::test
