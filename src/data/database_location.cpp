#include "data/database_location.h"

#include <sqlite3.h>

#include <cstdio>

#include "settings/settings_store.h"
#include "data/database.h"
#include "data/database_schema.h"
#include "data/user_prompts.h"
#include "platform/platform.h"

namespace qr {

namespace {

// Every backslash doubled, as the creation message shows the path.
std::string DoubleBackslashes(const std::string& path) {
    std::string result;
    for (char c : path) {
        result += c;
        if (c == '\\') result += '\\';
    }
    return result;
}

std::string CreationOpenErrorText(platform::Platform& platform, const std::string& path,
                                  const std::string& sqliteError) {
    platform::PathParts parts = platform.splitPath(path);
    std::string fileName = parts.baseName + (parts.extension.empty() ? "" : "." + parts.extension);
    return "Error occured while Creating Velmor Quietreaper Database... \n" + ProductTitleLine() +
           " is unable to provide standard features ...\n" + "Database File: " + fileName + " \n" +
           "Complete Path: " + DoubleBackslashes(path) + " \n" + "Error: " + sqliteError + "\n\n" +
           "Please Check if SQL Path is Valid";
}

// Opens (creating) a file into the shared slot, as creation does.
bool OpenForCreation(const std::string& path, std::string& error) {
    CloseDatabase();
    sqlite3* connection = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
        sqlite3_close(connection);
        return false;
    }
    SharedConnection() = connection;
    ConfigureSharedConnection();
    return true;
}

}  // namespace

std::string ProductTitleLine() {
    return "Velmor Quietreaper " + std::to_string(QR_VERSION_MAJOR) + "." + std::to_string(QR_VERSION_MINOR);
}

std::string DatabaseFileInFolder(const std::string& folder, char separator) {
    if (!folder.empty() && folder.back() == separator) return folder + kDatabaseFileName;
    return folder + separator + kDatabaseFileName;
}

bool LocateDatabase(platform::Platform& platform) {
    SettingsStore settings(platform);
    SetDatabasePath(kNoDatabasePath);
    std::string path;
    // An empty value counts as absent: an empty path would open a private
    // temporary database and every event would be lost without a word.
    if (settings.ReadString(kDataPathValue, path).ok() && !path.empty()) {
        SetDatabasePath(path);
    } else {
        std::string folder;
        if (settings.ReadString(kDataDirValue, folder).ok() && !folder.empty()) {
            path = DatabaseFileInFolder(folder, platform.pathSeparator());
            SetDatabasePath(path);
            settings.WriteString(kDataPathValue, path, platform::kRegExpandSz);
        }
    }
    const std::string& current = DatabasePath();
    if (current != kNoDatabasePath && platform.fileExists(current)) return true;

    std::optional<std::string> chosen = CurrentPrompts().AskDatabaseLocation();
    if (!chosen) return false;
    SetDatabasePath(*chosen);
    settings.WriteString(kDataPathValue, *chosen, platform::kRegExpandSz);
    return true;
}

bool CreateDatabase(platform::Platform& platform, std::string& chosenPath) {
    std::string folder = platform.programDataFolder();
    if (folder.empty()) {
        CurrentPrompts().ShowMessage("Unable to Get Environement Variable *PROGRAMDATA% !!! Please Call Velmor ...",
                                     MessageIcon::Exclamation);
        return false;
    }
    const char separator = platform.pathSeparator();
    std::string path = DatabaseFileInFolder(folder + separator + "Velmor Quietreaper", separator);
    chosenPath = path;

    std::string error;
    if (!OpenForCreation(path, error)) {
        CurrentPrompts().ShowMessage(CreationOpenErrorText(platform, path, error), MessageIcon::Error);
        return false;
    }
    if (!ExecuteSql(kCreateSchemaBatch, false, true)) {
        CurrentPrompts().ShowMessage("Error occured while Creating Quietreaper Database Tables and Indexes !!! " +
                                         ProductTitleLine() + " is unable to provide standard features ...",
                                     MessageIcon::Error);
        return false;
    }
    SettingsStore(platform).WriteString(kDataPathValue, path, platform::kRegExpandSz);
    CurrentPrompts().ShowMessage("Velmor Quietreaper Database Tables and Indexes Created Successfully...",
                                 MessageIcon::Information);
    return true;
}

bool InstallDatabase(platform::Platform& platform, const std::string& folder, std::string* error) {
    std::string path = DatabaseFileInFolder(folder, platform.pathSeparator());
    if (platform.fileExists(path)) return true;
    std::string message;
    if (!OpenForCreation(path, message)) {
        if (error) *error = message;
        return false;
    }
    if (!ExecuteSql(kCreateSchemaBatch, false, false)) {
        message = sqlite3_errmsg(SharedConnection());
        CloseDatabase();
        // No file was there before: remove the incomplete one, so that the
        // next installation tries again instead of keeping a table-less file.
        std::remove(path.c_str());
        if (error) *error = message;
        return false;
    }
    CloseDatabase();
    return true;
}

}  // namespace qr
