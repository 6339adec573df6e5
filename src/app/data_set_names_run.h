#pragma once
// --list-datasets: the stored data set names, for scripts and the shell's
// completion of --scan.

#include <iosfwd>

namespace qr {

class Database;
struct DataRoles;
class UserPrompts;

// Prints each stored data set's name on a line of its own, in name order.
// The database is found as --scan finds it; prompts are only told, never
// asked to choose, so a run without a database ends at once with exit
// status 2, like --scan. 1 when the database cannot be read.
int PrintDataSetNames(const DataRoles& platform, UserPrompts& prompts, Database& database, std::ostream& out,
                      std::ostream& err);

}  // namespace qr
