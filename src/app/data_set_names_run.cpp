#include "app/data_set_names_run.h"

#include <ostream>

#include "data/data_set_store.h"
#include "data/database_location.h"
#include "data/user_prompts.h"

namespace qr {

int PrintDataSetNames(const DataRoles& platform, UserPrompts& prompts, Database& database, std::ostream& out,
                      std::ostream& err) {
    if (!LocateDatabase(platform, prompts, database)) return 2;
    const DataSetListing listing = ListDataSets(database);
    for (const UserMessage& message : listing.notices.messages) err << message.text << '\n';
    if (listing.count < 0 || !listing.notices.messages.empty()) return 1;
    for (const ScanKillDataSet& dataSet : listing.dataSets) out << dataSet.name << '\n';
    out << std::flush;
    return out ? 0 : 1;
}

}  // namespace qr
