#pragma once
// Data sets to and from data set files (data/data_set_file.h): --export
// writes a stored one, --import stores one, replacing a stored data set of
// its name, in one transaction. A file with an error changes nothing.

#include <iosfwd>
#include <optional>
#include <string>

#include "data/data_set_file.h"

namespace qr {

class Database;
class EventWriter;
class SettingsStore;

// A file's data set, or its first error ("line N: ..."; line 0 when the
// file cannot be read at all).
DataSetFileRead ReadDataSetFileAt(const std::string& path);

struct DataSetFileCommand {
    Database& database;
    EventWriter& events;
    // Where "InstantScanKill" is read for an export and written by an import.
    SettingsStore& settings;
    std::ostream& out;
    std::ostream& err;
};

// Writes the stored data set name to path, or to out without one. Returns
// 0; 2 when no such data set is stored; 1 when the file cannot be written.
int ExportDataSet(DataSetFileCommand& command, const std::string& name, const std::optional<std::string>& path);

// Stores the data set of the file at path and sets "InstantScanKill" from
// it, as the data set editor saves both. Returns 0; 2 with "PATH: line N:
// ..." on err when the file cannot be read or holds an error; 1 when the
// database does not take it.
int ImportDataSet(DataSetFileCommand& command, const std::string& path);

}  // namespace qr
