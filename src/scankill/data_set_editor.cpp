#include "scankill/data_set_editor.h"

#include <algorithm>

#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"

namespace qr {

std::uint8_t StartupTypeOfIndex(int index) { return index == 1 ? 1 : 0; }

int StartupIndexOf(std::uint8_t startupType) { return startupType == 1 ? 1 : 0; }

std::string NameFieldText(const std::string& dataSetName) {
    return dataSetName == kUndefinedDataSetName ? std::string() : dataSetName;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SaveButtonEnabled(int scanListCount, const std::string& nameField) {
    return scanListCount > 0 && !TrimBlanks(nameField).empty() && nameField != kUndefinedDataSetName;
}

bool IsNameStored(const std::string& nameField, const std::vector<std::string>& storedNames) {
    const std::string name = nameField.empty() ? std::string(kUndefinedDataSetName) : nameField;
    return std::find(storedNames.begin(), storedNames.end(), name) != storedNames.end();
}

std::string BrowsedProcessName(const std::string& path, char pathSeparator, const std::string& executableSuffix) {
    const std::size_t slash = path.find_last_of(pathSeparator);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty() && !executableSuffix.empty() && name.find('.') == std::string::npos) name += executableSuffix;
    return name;
}

int DataSetEditor::FrequencyIndex() const { return ScanFrequencyIndex(copy_.frequency); }

void DataSetEditor::ChooseFrequency(int index) { copy_.frequency = ScanFrequencySeconds(index); }

std::optional<ScanReport> DataSetEditor::AddNames(const std::vector<std::string>& names) {
    ScanKillList& list = copy_.scanKillList;
    for (const std::string& name : names) {
        if (list.Contains(name)) continue;
        if (list.Full()) return ScanReport{ScanListFullText(name), false};
        list.Add(name);
    }
    return std::nullopt;
}

void DataSetEditor::RemoveNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) copy_.scanKillList.Remove(name);
}

void DataSetEditor::TakeControls(const EditorControls& controls) {
    copy_.dataSetName = controls.nameField;
    copy_.frequency = ScanFrequencySeconds(controls.frequencyIndex);
    copy_.startupType = StartupTypeOfIndex(controls.startupIndex);
    copy_.instantScanKill = controls.instantScanKill;
    copy_.denyAtStart = controls.denyAtStart;
    copy_.scanKillList.Clear();
    for (const std::string& name : controls.scanListNames) copy_.scanKillList.Add(name);
}

SaveRequest DataSetEditor::PrepareSave(const EditorControls& controls, const std::vector<std::string>& storedNames) {
    SaveRequest request;
    request.alreadyStored = IsNameStored(controls.nameField, storedNames);
    TakeControls(controls);
    request.dataSet.name = copy_.dataSetName;
    request.dataSet.frequency = copy_.frequency;
    request.dataSet.startupType = copy_.startupType;
    request.dataSet.processNames = copy_.scanKillList.names();
    return request;
}

int DataSetEditor::TakeLoaded(const ScanKillDataSet& dataSet) {
    copy_.dataSetName = dataSet.name;
    copy_.frequency = dataSet.frequency;
    copy_.startupType = 0;
    ScanKillList& list = copy_.scanKillList;
    list.Clear();
    int leftOut = 0;
    for (const std::string& name : dataSet.processNames)
        if (!list.Add(name) && !list.Contains(name)) ++leftOut;
    return leftOut;
}

const ScanKillEngine& DataSetEditor::TakeForActivation(const EditorControls& controls) {
    TakeControls(controls);
    return copy_;
}

}  // namespace qr
