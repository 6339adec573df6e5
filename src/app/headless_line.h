#pragma once
// A line of the headless scan with what it is about, and where it goes:
// standard output as the line alone (escaped, kill outcomes indented), or
// the journal as an entry with a priority and fields to search by
// (QUIETREAPER_EVENT=kill finds every kill).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/kill_outcome.h"
#include "platform/journal_writer.h"

namespace qr {

enum class HeadlessEvent { Start, End, Kill, KillFailed, Reload, ReloadFailed, Restart, Pass, Message };

struct HeadlessLine {
    HeadlessLine() = default;
    explicit HeadlessLine(std::string lineText, bool indented = false, HeadlessEvent about = HeadlessEvent::Message)
        : text(std::move(lineText)), indent(indented), event(about) {}

    std::string text;  // as the event log keeps it, unescaped
    bool indent = false;
    HeadlessEvent event = HeadlessEvent::Message;
    std::string processName;                // the process a kill or restart line is about
    std::optional<std::uint32_t> processId;
};

// The event's name in QUIETREAPER_EVENT ("kill", "kill-failed", ...).
const char* HeadlessEventName(HeadlessEvent event);
// Its priority, as the system log numbers them (3 error ... 6 info).
int HeadlessEventPriority(HeadlessEvent event);

// A line of the scan clock (start, end, a pass's summary, a restart, ...).
HeadlessLine ScanReportLine(const std::string& text, bool indent);
// The line of a kill's outcome; nothing for one that is not reported.
std::optional<HeadlessLine> KillOutcomeHeadlessLine(const KillOutcome& outcome);

// The line as standard output shows it: escaped, indented by four blanks.
std::string PrintedText(const HeadlessLine& line);

// The journal entry of a line: MESSAGE (the printed text), PRIORITY,
// QUIETREAPER_EVENT, DATA_SET, and PROCESS_NAME and PROCESS_ID where the
// line is about a process.
std::vector<platform::JournalField> JournalFields(const HeadlessLine& line, const std::string& dataSet);

}  // namespace qr
