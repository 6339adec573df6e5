#pragma once
// The window library, loaded on first need and kept for the rest of the run.
// A run that shows nothing never loads it, so the toolkit's libraries are
// never mapped by the command-line kill, --list, --help or --install.

#include <memory>
#include <string>

#include "app/program_parts.h"
#include "app/windowed_run.h"
#include "platform/platform.h"

namespace qr {

class WindowLibrary {
public:
    // argc and argv are the program's own; they must outlive this object.
    WindowLibrary(ProgramParts parts, int& argc, char** argv);
    ~WindowLibrary();
    WindowLibrary(const WindowLibrary&) = delete;
    WindowLibrary& operator=(const WindowLibrary&) = delete;

    // The windowed run, loaded and started on the first call. Null when
    // there is no display, the library cannot be loaded or the toolkit
    // cannot start (FailureReason says which), and after Finish.
    WindowedRun* Start();
    const std::string& FailureReason() const { return why_; }
    // The main window has closed: the toolkit is gone and is not started again.
    void Finish();

private:
    enum class State { NotStarted, Running, Failed, Finished };

    ProgramParts parts_;
    int& argc_;
    char** argv_;
    State state_ = State::NotStarted;
    std::unique_ptr<platform::ProgramLibrary> library_;
    std::unique_ptr<WindowedRun> run_;
    std::string why_;
};

}  // namespace qr
