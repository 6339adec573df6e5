#pragma once
// What the data set editor does, without its window: the working copy of the
// active data set, the rules for its controls (the save button, the startup
// type list, the name field) and what saving and OK take from the controls.
// The dialog (scankill/setup_scan_kill_dlg.h) shows the copy and passes the
// controls' values in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/data_set_store.h"
#include "engine/scan_kill_engine.h"

namespace qr {

// The startup type list, by index.
inline constexpr const char* kStartupTypeTexts[2] = {"Start Scan and Kill  Manually",
                                                     "Start Scan and Kill Automatically"};

// Index 1 means automatic; index 0 and no selection (-1) mean manual.
std::uint8_t StartupTypeOfIndex(int index);
int StartupIndexOf(std::uint8_t startupType);

// The name field shows "Undefined" (no name) as an empty field.
std::string NameFieldText(const std::string& dataSetName);

// The text without the blanks (spaces, tabs) before and after it.
std::string TrimBlanks(const std::string& text);

// Enabled exactly when the list holds a name and the field names the set
// (a field of blanks alone names nothing).
bool SaveButtonEnabled(int scanListCount, const std::string& nameField);

// Whether saving replaces a stored data set: the field's text ("Undefined"
// for an empty field) equals one of the stored names' lines exactly.
bool IsNameStored(const std::string& nameField, const std::vector<std::string>& storedNames);

// The name a browsed file adds: its file name without the folder, with the
// system's executable suffix added only where it has one (".exe" on
// Windows) and the name has no extension.
std::string BrowsedProcessName(const std::string& path, char pathSeparator, const std::string& executableSuffix);

// What the controls hold when the user saves or presses OK.
struct EditorControls {
    std::string nameField;
    int frequencyIndex = -1;  // -1: nothing selected
    int startupIndex = -1;
    std::vector<std::string> scanListNames;  // the scan list's items in order
    bool instantScanKill = true;             // the check box "Kill at Start of Listed Processes (Instant)"
    bool denyAtStart = true;                 // the check box "Deny Start of Listed Programs (before they run)"
};

struct SaveRequest {
    ScanKillDataSet dataSet;
    bool alreadyStored = false;
};

class DataSetEditor {
public:
    // The copy starts as the active data set.
    explicit DataSetEditor(const ScanKillEngine& active) { copy_.AssignDataSet(active); }

    const ScanKillEngine& copy() const { return copy_; }
    const std::vector<std::string>& names() const { return copy_.scanKillList.names(); }

    // The controls as the copy fills them.
    int FrequencyIndex() const;
    int StartupIndex() const { return StartupIndexOf(copy_.startupType); }
    std::string NameField() const { return NameFieldText(copy_.dataSetName); }
    bool InstantScanKill() const { return copy_.instantScanKill; }
    bool DenyAtStart() const { return copy_.denyAtStart; }

    void ChooseFrequency(int index);
    void ChooseStartupType(int index) { copy_.startupType = StartupTypeOfIndex(index); }

    // Appends each name not listed yet, in order (exact comparison). A full
    // list refuses the rest; the line returned says so.
    std::optional<ScanReport> AddNames(const std::vector<std::string>& names);
    // Removes each of the names that is listed; the later ones move up.
    void RemoveNames(const std::vector<std::string>& names);
    void RemoveAllNames() { copy_.scanKillList.Clear(); }

    // Saving: the controls' values go into the copy; the request is what the
    // store is asked to write.
    SaveRequest PrepareSave(const EditorControls& controls, const std::vector<std::string>& storedNames);
    // A data set chosen in the loader: its name, frequency and names, started
    // manually. Returns how many of its names the full list left out.
    int TakeLoaded(const ScanKillDataSet& dataSet);
    // OK: the controls' values go into the copy, which is what the engine
    // takes (the name as the field holds it, also when empty).
    const ScanKillEngine& TakeForActivation(const EditorControls& controls);

private:
    void TakeControls(const EditorControls& controls);

    ScanKillEngine copy_;
};

}  // namespace qr
