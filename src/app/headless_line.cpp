#include "app/headless_line.h"

#include "engine/kill_outcome_text.h"
#include "engine/scan_kill_texts.h"
#include "format/control_escape.h"

namespace qr {

const char* HeadlessEventName(HeadlessEvent event) {
    switch (event) {
        case HeadlessEvent::Start: return "start";
        case HeadlessEvent::End: return "end";
        case HeadlessEvent::Kill: return "kill";
        case HeadlessEvent::KillFailed: return "kill-failed";
        case HeadlessEvent::Reload: return "reload";
        case HeadlessEvent::ReloadFailed: return "reload-failed";
        case HeadlessEvent::Restart: return "restart";
        case HeadlessEvent::Pass: return "pass";
        case HeadlessEvent::Message: break;
    }
    return "message";
}

int HeadlessEventPriority(HeadlessEvent event) {
    constexpr int kWarning = 4, kNotice = 5, kInfo = 6;
    switch (event) {
        case HeadlessEvent::KillFailed:
        case HeadlessEvent::ReloadFailed: return kWarning;
        case HeadlessEvent::Kill:
        case HeadlessEvent::Restart: return kNotice;
        default: return kInfo;
    }
}

HeadlessLine ScanReportLine(const std::string& text, bool indent) {
    HeadlessLine line(text, indent);
    if (text == kScanStartText) line.event = HeadlessEvent::Start;
    else if (text == kScanEndText) line.event = HeadlessEvent::End;
    else if (text.starts_with("Last Scan Data - ")) line.event = HeadlessEvent::Pass;
    else if (text.starts_with("Process ") && text.find(") Restarted by ") != std::string::npos)
        line.event = HeadlessEvent::Restart;
    return line;
}

std::optional<HeadlessLine> KillOutcomeHeadlessLine(const KillOutcome& outcome) {
    const std::optional<std::string> text = KillOutcomeLine(outcome);
    if (!text) return std::nullopt;
    HeadlessLine line(*text, true);
    const bool killed = outcome.kind == KillOutcomeKind::Closed || outcome.kind == KillOutcomeKind::Terminated;
    line.event = killed ? HeadlessEvent::Kill : HeadlessEvent::KillFailed;
    line.processName = outcome.name;
    line.processId = outcome.processId;
    return line;
}

std::string PrintedText(const HeadlessLine& line) {
    std::string text = line.indent ? "    " : "";
    AppendControlEscaped(text, line.text);
    return text;
}

std::vector<platform::JournalField> JournalFields(const HeadlessLine& line, const std::string& dataSet) {
    std::vector<platform::JournalField> fields{
        {"MESSAGE", PrintedText(line)},
        {"PRIORITY", std::to_string(HeadlessEventPriority(line.event))},
        {"QUIETREAPER_EVENT", HeadlessEventName(line.event)},
        {"DATA_SET", dataSet},
    };
    if (!line.processName.empty()) fields.push_back({"PROCESS_NAME", line.processName});
    if (line.processId) fields.push_back({"PROCESS_ID", std::to_string(*line.processId)});
    return fields;
}

}  // namespace qr
