#pragma once
// Whether a file is the journal stream the service manager named: it sets
// JOURNAL_STREAM to "DEVICE:INODE" (decimal) of the stream it connected.

#include <cstdint>
#include <string_view>

namespace qr::platform {

bool IsJournalStream(std::string_view journalStream, std::uint64_t device, std::uint64_t inode);

}  // namespace qr::platform
