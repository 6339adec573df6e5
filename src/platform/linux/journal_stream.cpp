#include "platform/linux/journal_stream.h"

#include <charconv>

namespace qr::platform {
namespace {

bool ReadNumber(std::string_view text, std::uint64_t& number) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool IsJournalStream(std::string_view journalStream, std::uint64_t device, std::uint64_t inode) {
    const std::size_t colon = journalStream.find(':');
    if (colon == std::string_view::npos) return false;
    std::uint64_t namedDevice = 0, namedInode = 0;
    return ReadNumber(journalStream.substr(0, colon), namedDevice) &&
           ReadNumber(journalStream.substr(colon + 1), namedInode) && namedDevice == device && namedInode == inode;
}

}  // namespace qr::platform
