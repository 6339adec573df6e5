#pragma once
// Which database file the program uses: settled once at start-up from the
// settings (DataPath, or DataDir + "Quietreaper.sq3"), else chosen or created
// through the location dialog. Also the creation of a new empty database and
// the installation's database.

#include <string>

#include "data/database.h"
#include "data/user_notices.h"
#include "data/user_prompts.h"

#include "platform/platform.h"

namespace qr {

// The platform roles the database's location works with.
struct DataRoles {
    platform::FileSystem& files;
    platform::SettingsKey& settingsKey;
    platform::SystemFacts& facts;  // the words of a setting that could not be stored
};

inline DataRoles DataRolesOf(const platform::PlatformRoles& roles) {
    return {roles.files, roles.settingsKey, roles.facts};
}

inline constexpr const char* kDatabaseFileName = "Quietreaper.sq3";
inline constexpr const char* kDataPathValue = "DataPath";
inline constexpr const char* kDataDirValue = "DataDir";

// Sets the database's path. True when a file was found or chosen in the
// location dialog (asked through prompts); false when the dialog was
// cancelled (the path then stays "None" or names a missing file, and every
// database operation fails).
bool LocateDatabase(const DataRoles& platform, UserPrompts& prompts, Database& database);

struct DatabaseCreation {
    DbStatus status;       // ok when the file and its tables were made
    UserNotices notices;   // the message box of the outcome, either way
};
// "Create New Empty Database": the default file below the program-data
// folder with its tables. chosenPath is set to the new path before the file
// is opened, so it changes also when the creation then fails.
DatabaseCreation CreateDatabase(const DataRoles& platform, std::string& chosenPath);

// Installation: creates "<folder>/Quietreaper.sq3" with its tables when no
// file is there. Success when the database exists afterwards; otherwise
// SQLite's code and message.
DbStatus InstallDatabase(const DataRoles& platform, const std::string& folder);

// The database file inside a folder, with one separator between them.
std::string DatabaseFileInFolder(const std::string& folder, char separator);

// The product's title line for messages ("Velmor Quietreaper 4.3").
std::string ProductTitleLine();

}  // namespace qr
