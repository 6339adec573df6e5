#include "data/database_location.h"

#include <sqlite3.h>

#include <cstdio>

#include "settings/settings_store.h"
#include "data/database_schema.h"
#include "platform/file_system.h"
#include "platform/settings_key.h"
#include "platform/system_facts.h"
#include "version.h"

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

std::string CreationOpenErrorText(const DataRoles& platform, const std::string& path,
                                  const std::string& sqliteError) {
    platform::PathParts parts = platform.files.splitPath(path);
    std::string fileName = parts.baseName + (parts.extension.empty() ? "" : "." + parts.extension);
    return "Error occured while Creating Velmor Quietreaper Database... \n" + ProductTitleLine() +
           " is unable to provide standard features ...\n" + "Database File: " + fileName + " \n" +
           "Complete Path: " + DoubleBackslashes(path) + " \n" + "Error: " + sqliteError + "\n\n" +
           "Please Check if SQL Path is Valid";
}

// The database path is used for this run whether or not it could be stored;
// the user hears when the next start will not find it.
void TellIfNotStored(const DataRoles& platform, UserPrompts& prompts, const platform::Status& stored) {
    if (SettingLossToTell(platform.settingsKey, stored)) prompts.ShowMessage(SettingNotStoredText(platform.facts, kDataPathValue, stored), MessageIcon::Exclamation);
}

}  // namespace

std::string ProductTitleLine() {
    return QR_PRODUCT_TITLE;
}

std::string DatabaseFileInFolder(const std::string& folder, char separator) {
    if (!folder.empty() && folder.back() == separator) return folder + kDatabaseFileName;
    return folder + separator + kDatabaseFileName;
}

bool LocateDatabase(const DataRoles& platform, UserPrompts& prompts, Database& database) {
    SettingsStore settings(platform.settingsKey);
    database.setPath(kNoDatabasePath);
    std::string path;
    // An empty value counts as absent: an empty path would open a private
    // temporary database and every event would be lost without a word.
    if (settings.ReadString(kDataPathValue, path).ok() && !path.empty()) {
        database.setPath(path);
    } else {
        std::string folder;
        if (settings.ReadString(kDataDirValue, folder).ok() && !folder.empty()) {
            path = DatabaseFileInFolder(folder, platform.files.pathSeparator());
            database.setPath(path);
            TellIfNotStored(platform, prompts, settings.WriteString(kDataPathValue, path, platform::ValueKind::ExpandableText));
        }
    }
    if (database.path() != kNoDatabasePath && platform.files.fileExists(database.path())) return true;

    std::optional<std::string> chosen = prompts.AskDatabaseLocation();
    if (!chosen) return false;
    database.setPath(*chosen);
    // Used all the same for this run; the next one asks again.
    TellIfNotStored(platform, prompts, settings.WriteString(kDataPathValue, *chosen, platform::ValueKind::ExpandableText));
    return true;
}

DatabaseCreation CreateDatabase(const DataRoles& platform, std::string& chosenPath) {
    DatabaseCreation creation;
    std::string folder = platform.files.programDataFolder();
    if (folder.empty()) {
        creation.status = DbStatus::Failure(SQLITE_CANTOPEN, "no program data folder");
        creation.notices.messages.push_back(
            {"Unable to Get Environement Variable *PROGRAMDATA% !!! Please Call Velmor ...", MessageIcon::Exclamation});
        return creation;
    }
    const char separator = platform.files.pathSeparator();
    const std::string programFolder = folder + separator + "Velmor Quietreaper";
    const std::string path = DatabaseFileInFolder(programFolder, separator);
    chosenPath = path;
    // A machine where the program was never installed has no folder of the
    // program's yet; SQLite makes the file, not the folders above it. A
    // folder that cannot be made fails the open below with its message.
    if (!platform.files.fileExists(programFolder)) static_cast<void>(platform.files.createFolder(programFolder));

    Database database(path);
    if (DbStatus opened = database.OpenCreating(); !opened) {
        creation.status = opened;
        creation.notices.messages.push_back({CreationOpenErrorText(platform, path, opened.message), MessageIcon::Error});
        return creation;
    }
    creation.status = database.ExecuteScript(kCreateSchemaBatch);
    database.Close();  // a failed batch is rolled back
    if (!creation.status) {
        creation.notices.messages.push_back({"Error occured while Creating Quietreaper Database Tables and Indexes !!! " +
                                                 ProductTitleLine() + " is unable to provide standard features ...",
                                             MessageIcon::Error});
        return creation;
    }
    const platform::Status stored = SettingsStore(platform.settingsKey).WriteString(kDataPathValue, path, platform::ValueKind::ExpandableText);
    creation.notices.messages.push_back(
        {"Velmor Quietreaper Database Tables and Indexes Created Successfully...", MessageIcon::Information});
    if (SettingLossToTell(platform.settingsKey, stored))
        creation.notices.messages.push_back(
            {SettingNotStoredText(platform.facts, kDataPathValue, stored), MessageIcon::Exclamation});
    return creation;
}

DbStatus InstallDatabase(const DataRoles& platform, const std::string& folder) {
    const std::string path = DatabaseFileInFolder(folder, platform.files.pathSeparator());
    if (platform.files.fileExists(path)) return DbStatus::Success();
    Database database(path);
    if (DbStatus opened = database.OpenCreating(); !opened) return opened;
    DbStatus made = database.ExecuteScript(kCreateSchemaBatch);
    database.Close();
    if (!made) {
        // No file was there before: remove the incomplete one, so that the
        // next installation tries again instead of keeping a table-less file.
        std::remove(path.c_str());
    }
    return made;
}

}  // namespace qr
