#include "app/data_set_file_commands.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "data/data_set_store.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_engine.h"
#include "format/control_escape.h"
#include "settings/settings_store.h"

namespace qr {
namespace {

// Far more than 1024 names of any length a system gives a process; a larger
// file is not a data set file.
constexpr std::size_t kLargestFile = 1 << 20;

void WriteNotices(std::ostream& err, const UserNotices& notices) {
    for (const std::string& line : notices.outputLines) WriteEscapedLine(err, line);
    for (const UserMessage& message : notices.messages) WriteEscapedLine(err, message.text);
}

bool ReadInstantSetting(const SettingsStore& settings) {
    std::uint32_t value = 1;
    // A setting that cannot be read leaves the default: on.
    static_cast<void>(settings.ReadDword(kInstantScanKillSetting, value));
    return value != 0;
}

}  // namespace

DataSetFileRead ReadDataSetFileAt(const std::string& path) {
    DataSetFileRead read;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.resize(kLargestFile + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in && !in.eof()) {
        read.error = "line 0: the file cannot be read";
        return read;
    }
    if (text.size() > kLargestFile) {
        read.error = "line 0: the file is larger than " + std::to_string(kLargestFile) + " bytes";
        return read;
    }
    return ParseDataSetFile(text);
}

int ExportDataSet(DataSetFileCommand& command, const std::string& name, const std::optional<std::string>& path) {
    const DataSetLoad load = LoadDataSet(command.database, name);
    WriteNotices(command.err, load.notices);
    if (load.rowsRead == 0) {
        WriteEscapedLine(command.err, "Velmor Quietreaper: no scan-and-kill data set named \"" + name +
                                          "\" is stored in " + command.database.path());
        return 2;
    }
    DataSetFile file{load.dataSet, ReadInstantSetting(command.settings)};
    // As a scan uses it, so that the file can be imported again.
    file.dataSet.frequency = ClampScanFrequency(file.dataSet.frequency);
    const std::string text = DataSetFileText(file);
    if (!path) {
        command.out << text << std::flush;
        return command.out ? 0 : 1;
    }
    std::ofstream written(*path, std::ios::binary | std::ios::trunc);
    written << text;
    written.close();
    if (!written) {
        WriteEscapedLine(command.err, "Velmor Quietreaper: unable to write " + *path);
        return 1;
    }
    return 0;
}

int ImportDataSet(DataSetFileCommand& command, const std::string& path) {
    const DataSetFileRead read = ReadDataSetFileAt(path);
    if (!read.file) {
        WriteEscapedLine(command.err, path + ": " + read.error);
        return 2;
    }
    // Replacing is a delete by name first, which finds nothing for a new one.
    const DataSetChange change = SaveDataSet(command.database, command.events, read.file->dataSet, true);
    if (!change.status) {
        WriteNotices(command.err, change.notices);
        WriteEscapedLine(command.err, "Velmor Quietreaper: the data set was not stored: " + change.status.message);
        return 1;
    }
    WriteNotices(command.out, change.notices);
    if (auto written = command.settings.WriteDword(kInstantScanKillSetting, read.file->instant ? 1 : 0,
                                                   platform::ValueKind::Number);
        !written) {
        command.err << "Velmor Quietreaper: unable to write the setting " << kInstantScanKillSetting << '\n';
        return 1;
    }
    return 0;
}

}  // namespace qr
