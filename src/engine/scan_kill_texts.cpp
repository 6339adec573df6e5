#include "engine/scan_kill_texts.h"

#include <cstdio>

#include "engine/scan_kill_list.h"

namespace qr {

std::string AddedToScanListText(const std::string& name) { return "Process " + name + " Added to Scan and Kill List"; }

std::string RemovedFromScanListText(const std::string& name) {
    return "Process " + name + " Removed from Scan and Kill List";
}

std::string ScanListFullText(const std::string& name) {
    return "Process " + name + " NOT Added to Scan and Kill List - the list already holds " +
           std::to_string(kMaxScanKillNames) + " names";
}

std::string ScanListFullNotice(const std::string& name) {
    return "Not added: " + name + "\nThe list already holds " + std::to_string(kMaxScanKillNames) + " names";
}

std::string LoadedPastLimitNotice(int leftOut) {
    const std::string limit = std::to_string(kMaxScanKillNames);
    return "Not loaded: " + std::to_string(leftOut) + (leftOut == 1 ? " name" : " names") +
           "\nThe list holds at most " + limit + "\nSaving keeps the " + limit + " listed";
}

std::string RestartedText(const std::string& name, std::uint32_t id, const std::string& parentName,
                          std::uint32_t parentId) {
    return "Process " + name + " (Id: " + std::to_string(id) + ") Restarted by " + parentName +
           " (Id: " + std::to_string(parentId) + ")";
}

std::string PassSummaryText(int killed, double seconds) {
    char text[128];
    std::snprintf(text, sizeof text, "Last Scan Data - %d Process%sKilled - Duration: %.3f sec.", killed,
                  killed != 0 ? "es " : " ", seconds);
    return text;
}

std::string KilledSoFarText(int totalKilled) {
    return std::string("Number of Process") + (totalKilled <= 1 ? " " : "es ") +
           "Killed so far: " + std::to_string(totalKilled);
}

namespace {

// A system's error text may end in a line break, which has no place inside
// a line.
std::string WithinLine(const std::string& reason) {
    const std::size_t end = reason.find_last_not_of("\r\n ");
    return end == std::string::npos ? std::string() : reason.substr(0, end + 1);
}

}  // namespace

std::string InstantUnavailableText(const std::string& reason) {
    return "Instant Scan and Kill not available (" + WithinLine(reason) +
           "): listed processes are killed by the periodic scans only";
}

std::string InstantEndedText(const std::string& reason) {
    return "Instant Scan and Kill stopped (" + WithinLine(reason) +
           "): listed processes are killed by the periodic scans only";
}

std::string FrequencyClampedText(const std::string& dataSetName, std::int32_t stored, std::int32_t used) {
    return "Scan and Kill Data Set " + dataSetName + ": stored frequency " + std::to_string(stored) +
           " sec. is out of range, " + std::to_string(used) + " sec. used";
}

}  // namespace qr
