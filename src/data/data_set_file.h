#pragma once
// A scan-and-kill data set as a small text file, so that one list can be
// copied to many machines. One "key value" per line, in this order when
// written:
//
//   # Velmor Quietreaper scan-and-kill data set
//   name Night
//   frequency 60
//   automatic no
//   instant yes
//   process some-program
//   process another\tone
//
// "name" (required) and "process" (one per name, at least one, at most
// 1024, no two alike) hold text escaped as every output line is: \t, \n,
// \\ and \xHH stand for a tab, a line break, a backslash and any byte, so
// a name may hold any byte but NUL. "frequency" is the seconds between
// scans (1 to 86400, default 60), "automatic" and "instant" are yes or no
// (defaults no and yes). The value is all that follows the first blank, as
// it is. Blank lines and lines starting with # are ignored; a line may end
// with a carriage return. Each key but "process" comes at most once.

#include <optional>
#include <string>
#include <string_view>

#include "data/data_set_store.h"

namespace qr {

struct DataSetFile {
    ScanKillDataSet dataSet;
    bool instant = true;  // matches killed at their exec as well
};

struct DataSetFileRead {
    std::optional<DataSetFile> file;  // set when the text was read whole
    int errorLine = 0;                // the line of the first error (from 1)
    std::string error;                // "line N: what is wrong"
};

// Reads the text of a data set file; the first error stops it.
DataSetFileRead ParseDataSetFile(std::string_view text);

// The text of a data set file: the heading comment, then every key, the
// names in the order given. Parsed again it gives the same data set.
std::string DataSetFileText(const DataSetFile& file);

}  // namespace qr
