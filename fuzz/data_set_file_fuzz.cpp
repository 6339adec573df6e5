// The data set file reader: any text either names the line of its first
// error or gives a data set whose written text reads back as the same data
// set and the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/data_set_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qr::DataSetFileRead read = qr::ParseDataSetFile(text);
    if (!read.file) {
        FUZZ_CHECK(read.errorLine >= 1);
        FUZZ_CHECK(read.error.starts_with("line " + std::to_string(read.errorLine) + ": "));
        FUZZ_CHECK(read.error.find('\n') == std::string::npos);
        return 0;
    }
    const std::string written = qr::DataSetFileText(*read.file);
    const qr::DataSetFileRead again = qr::ParseDataSetFile(written);
    FUZZ_CHECK(again.file.has_value());
    FUZZ_CHECK(again.file->dataSet.name == read.file->dataSet.name);
    FUZZ_CHECK(again.file->dataSet.frequency == read.file->dataSet.frequency);
    FUZZ_CHECK(again.file->dataSet.startupType == read.file->dataSet.startupType);
    FUZZ_CHECK(again.file->instant == read.file->instant);
    FUZZ_CHECK(again.file->dataSet.processNames == read.file->dataSet.processNames);
    FUZZ_CHECK(qr::DataSetFileText(*again.file) == written);
    return 0;
}
