#pragma once
// Where outcomes are reported (the output pane, the event log) and what the
// kill engine asks the user. The windows and the database supply these; the
// command line and the tests supply their own.

#include <cstdint>
#include <string>

namespace qr {

class OutputTarget {
public:
    virtual ~OutputTarget() = default;
    // One line at the top of the output pane; indent shifts it by four spaces.
    virtual void AddOutputLine(const std::string& text, bool indent) = 0;
};

class EventWriter {
public:
    virtual ~EventWriter() = default;
    // Appends one row to the event log; true when it was stored.
    virtual bool EventLogWriter(const std::string& text) = 0;
};

enum class ConfirmResult { Ok = 1, Cancel = 2 };

class KillConfirmation {
public:
    virtual ~KillConfirmation() = default;
    // The question for a critical process (CConfirmKillCritProcDlg).
    virtual ConfirmResult ConfirmKillCritical(std::int32_t processId, const std::string& name,
                                              const std::string& path) = 0;
    // The question for any other process (CConfirmTerminateDlg).
    virtual ConfirmResult ConfirmTerminate(std::int32_t processId, const std::string& name,
                                           const std::string& path) = 0;
    // The one question before a process and all it started are killed
    // ("Kill Process Tree of %s (Id: %d): %d Processes ?"). Where it is not
    // asked by a form of its own, it is the ordinary question about the root.
    virtual ConfirmResult ConfirmKillTree(std::int32_t processId, const std::string& name, int count) {
        static_cast<void>(count);
        return ConfirmTerminate(processId, name, std::string());
    }
};

}  // namespace qr
