// The --list line: its fields, escaped, split at the tabs and read back,
// give the process's name, owner and path as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line_run.h"
#include "engine/process_entry.h"
#include "format/control_unescape.h"
#include "fuzz_check.h"

namespace {

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    qr::ProcessEntry entry;
    entry.processId = input.ConsumeIntegral<std::uint32_t>();
    entry.isWow64 = input.ConsumeBool();
    const bool osIs64Bit = input.ConsumeBool();
    entry.name = input.ConsumeRandomLengthString();
    entry.owner = input.ConsumeRandomLengthString();
    entry.path = input.ConsumeRemainingBytesAsString();

    const std::string line = qr::ListLine(entry, osIs64Bit);
    FUZZ_CHECK(line.find('\n') == std::string::npos);
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    FUZZ_CHECK(fields.size() == 5);
    FUZZ_CHECK(qr::ControlUnescaped(fields[0]) == entry.name);
    FUZZ_CHECK(fields[1] == std::to_string(entry.processId));
    FUZZ_CHECK(qr::ControlUnescaped(fields[3]) == entry.owner);
    FUZZ_CHECK(qr::ControlUnescaped(fields[4]) == entry.path);
    return 0;
}
