#pragma once
// What the process list view asks of the window that holds it: the output
// pane, the main window's title and end, the dialogs of other parts of the
// program, the event log and the details pages. The main frame supplies it;
// tests supply their own.

#include <optional>
#include <string>
#include <vector>

#include "data/data_set_store.h"
#include "details/details_page.h"
#include "engine/kill_notice_limiter.h"
#include "report/reporting.h"
#include "scankill/active_data_set.h"

namespace qr {

struct DriveMap;
class ProcessEngine;
class ScanKillEngine;
class SettingsStore;

class ViewHost : public OutputTarget {
public:
    virtual void SetMainTitle(const std::string& title) = 0;
    // This instance's window closes (the elevated one takes over).
    virtual void CloseMainWindow() = 0;
    virtual void ShowDosDevices(const DriveMap& map) = 0;
    virtual void ShowEventLog() = 0;
    // The kill engine's questions, shown over the main window.
    virtual KillConfirmation& KillQuestions() = 0;
    // One event log row; the result does not matter to the view.
    virtual void WriteEvent(const std::string& text) = 0;
    // The details pages in tab order, reporting to this host's output pane.
    virtual std::vector<DetailsTab> DetailsPages() = 0;

    // Scan-and-kill's data sets. The editor works on a copy of scan and
    // hands it over on OK; the loader gives the data set the user picked;
    // the active data set is read from the database, and what that work
    // has to tell the user has been told when the load returns.
    virtual void EditScanKillDataSet(ScanKillEngine& scan, ProcessEngine& processes) = 0;
    virtual std::optional<ScanKillDataSet> PickStoredDataSet() = 0;
    virtual ActiveDataSetLoad LoadActiveDataSet(ScanKillEngine& scan) = 0;
    // Where the list's columns and update speed are kept; null where they
    // are not (the view then keeps its choices for the run and does not
    // refresh by itself until asked to).
    virtual SettingsStore* Settings() { return nullptr; }

    // The desktop notices of the programs scanning stops: whether they are
    // wanted (asked when scanning starts), and showing one. A host without
    // a desktop shows none.
    virtual bool NotifyOnScanKill() { return false; }
    virtual void ShowKillNotice(const KillNotice&) {}
};

}  // namespace qr
