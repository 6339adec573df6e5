#include "scankill/active_data_set.h"

#include "data/data_set_store.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"

namespace qr {

ActiveDataSetLoad LoadActiveDataSet(ScanKillEngine& scan, Database& database) {
    scan.BeginLoad();
    DataSetLoad load = LoadDataSet(database, scan.dataSetName);
    ActiveDataSetLoad result;
    result.rowsRead = load.rowsRead;
    result.notices = std::move(load.notices);
    // A database that cannot be opened changes nothing beyond the defaults
    // but the name, which stays "Undefined" when nothing was read.
    if (!load.prepared) {
        scan.dataSetName = kUndefinedDataSetName;
        return result;
    }
    scan.scanKillList.Clear();
    result.note = scan.ApplyLoadedDataSet(load.dataSet.name, load.dataSet.frequency, load.dataSet.startupType,
                                          load.dataSet.processNames, load.rowsRead);
    return result;
}

std::vector<ScanReport> TakePickedDataSet(ScanKillEngine& scan, const ScanKillDataSet& picked) {
    scan.dataSetName = picked.name;
    scan.frequency = ClampScanFrequency(picked.frequency);
    scan.startupType = 0;
    scan.scanKillList.Clear();
    std::vector<std::string> beyondLimit;
    for (const std::string& name : picked.processNames) {
        if (scan.scanKillList.Full() && !scan.scanKillList.Contains(name)) beyondLimit.push_back(name);
        else scan.scanKillList.Add(name);
    }
    std::vector<ScanReport> reports{{"Scan and Kill Data Loaded from Data Set " + picked.name, true}};
    for (const std::string& name : beyondLimit) reports.push_back({NameBeyondLimitText(picked.name, name), false});
    if (scan.frequency != picked.frequency)
        reports.push_back({FrequencyClampedText(picked.name, picked.frequency, scan.frequency), false});
    return reports;
}

}  // namespace qr
