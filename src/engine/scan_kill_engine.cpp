#include "engine/scan_kill_engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/pass_names.h"
#include "engine/process_entry.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"

namespace qr {

ScanKillEngine::ScanKillEngine(std::optional<std::string> autoStartName)
    : dataSetName(autoStartName ? std::move(*autoStartName) : kUndefinedDataSetName) {}

std::optional<ScanReport> ScanKillEngine::AddToScanList(const std::string& name) {
    if (scanKillList.Contains(name)) return std::nullopt;
    if (scanKillList.Full()) return ScanReport{ScanListFullText(name), false};
    scanKillList.Add(name);
    return ScanReport{AddedToScanListText(name)};
}

std::optional<ScanReport> ScanKillEngine::RemoveFromScanList(const std::string& name) {
    if (!scanKillList.Remove(name)) return std::nullopt;
    return ScanReport{RemovedFromScanListText(name)};
}

void ScanKillEngine::AssignDataSet(const ScanKillEngine& other) {
    startupType = other.startupType;
    frequency = other.frequency;
    dataSetName = other.dataSetName;
    scanKillList = other.scanKillList;
    instantScanKill = other.instantScanKill;
    denyAtStart = other.denyAtStart;
}

void ScanKillEngine::BeginLoad() {
    frequency = 60;
    startupType = 0;
}

std::optional<ScanReport> ScanKillEngine::ApplyLoadedDataSet(const std::string& name, std::int32_t storedFrequency,
                                                             int storedStartupType,
                                                             const std::vector<std::string>& names, int rowsRead) {
    std::optional<ScanReport> note;
    if (rowsRead > 0) {
        dataSetName = name;
        frequency = ClampScanFrequency(storedFrequency);
        if (frequency != storedFrequency) note = ScanReport{FrequencyClampedText(name, storedFrequency, frequency), false};
        startupType = storedStartupType != 0 ? 1 : 0;
        scanKillList.Clear();
        for (const std::string& processName : names) scanKillList.Add(processName);
    } else {
        dataSetName = kUndefinedDataSetName;
    }
    return note;
}

namespace {

template <typename NameAt>
std::vector<int> ListedMatches(const std::vector<std::string>& names, int count, NameAt nameAt) {
    // One hash lookup per process; the matches (few) are then put in list order.
    std::unordered_map<std::string_view, int> listPosition;
    listPosition.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) listPosition.emplace(names[i], static_cast<int>(i));

    std::vector<std::pair<int, int>> matches;  // (list position, table position)
    for (int i = 0; i < count; ++i) {
        auto found = listPosition.find(nameAt(i));
        if (found != listPosition.end()) matches.emplace_back(found->second, i);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> positions;
    positions.reserve(matches.size());
    for (const auto& match : matches) positions.push_back(match.second);
    return positions;
}

}  // namespace

std::vector<int> ScanKillEngine::MatchesIn(const ProcessTable& table) const {
    return ListedMatches(scanKillList.names(), table.count, [&table](int i) -> const std::string& { return table[i].name; });
}

std::vector<int> ScanKillEngine::MatchesIn(const std::vector<PassProcess>& processes) const {
    return ListedMatches(scanKillList.names(), static_cast<int>(processes.size()),
                         [&processes](int i) -> const std::string& { return processes[static_cast<std::size_t>(i)].name; });
}

}  // namespace qr
