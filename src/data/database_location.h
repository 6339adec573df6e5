#pragma once
// Which database file the program uses: settled once at start-up from the
// settings (DataPath, or DataDir + "Quietreaper.sq3"), else chosen or created
// through the location dialog. Also the creation of a new empty database.

#include <string>

namespace qr::platform {
class Platform;
}

namespace qr {

inline constexpr const char* kDatabaseFileName = "Quietreaper.sq3";
inline constexpr const char* kDataPathValue = "DataPath";
inline constexpr const char* kDataDirValue = "DataDir";

// Sets the database path. True when a file was found or chosen in the
// dialog; false when the dialog was cancelled (the path then stays "None"
// or names a missing file, and every database operation fails).
bool LocateDatabase(platform::Platform& platform);

// "Create New Empty Database": the default file below the program-data
// folder with its tables. chosenPath is set to the new path before the file
// is opened. Message boxes through CurrentPrompts().
bool CreateDatabase(platform::Platform& platform, std::string& chosenPath);

// Installation: creates "<folder>/Quietreaper.sq3" with its tables when no
// file is there. True when the database exists afterwards; error receives
// SQLite's message otherwise.
bool InstallDatabase(platform::Platform& platform, const std::string& folder, std::string* error = nullptr);

// The database file inside a folder, with one separator between them.
std::string DatabaseFileInFolder(const std::string& folder, char separator);

// The product's title line for messages ("Velmor Quietreaper 4.3").
std::string ProductTitleLine();

}  // namespace qr
