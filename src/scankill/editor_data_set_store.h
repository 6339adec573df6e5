#pragma once
// What the data set editor reads and writes in the database, handed to it by
// whoever opens it.

#include <string>
#include <vector>

#include "data/data_set_store.h"

namespace qr {

class EditorDataSetStore {
public:
    virtual ~EditorDataSetStore() = default;
    // The stored names' lines in name order ("There is No Data to Show ..."
    // alone when none is stored); none when the database cannot be opened.
    virtual std::vector<std::string> StoredNameLines() = 0;
    // Stores the data set in one transaction, replacing the stored one of
    // that name when alreadyStored; true when it was written. The store
    // reports the save ("Scan and Kill Data Set Saved to Database under the
    // Name %s") to the output pane and the event log.
    virtual bool SaveDataSet(const ScanKillDataSet& dataSet, bool alreadyStored) = 0;
};

}  // namespace qr
