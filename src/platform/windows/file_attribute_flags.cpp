#include "platform/windows/file_attribute_flags.h"

#include <array>
#include <utility>

namespace qr::platform::windows_impl {
namespace {

constexpr std::array<std::pair<DWORD, FileAttribute>, 15> kFacts = {{
    {FILE_ATTRIBUTE_READONLY, FileAttribute::ReadOnly},
    {FILE_ATTRIBUTE_HIDDEN, FileAttribute::Hidden},
    {FILE_ATTRIBUTE_SYSTEM, FileAttribute::System},
    {FILE_ATTRIBUTE_DIRECTORY, FileAttribute::Directory},
    {FILE_ATTRIBUTE_ARCHIVE, FileAttribute::Archive},
    {FILE_ATTRIBUTE_DEVICE, FileAttribute::Device},
    {FILE_ATTRIBUTE_NORMAL, FileAttribute::Normal},
    {FILE_ATTRIBUTE_TEMPORARY, FileAttribute::Temporary},
    {FILE_ATTRIBUTE_SPARSE_FILE, FileAttribute::Sparse},
    {FILE_ATTRIBUTE_REPARSE_POINT, FileAttribute::ReparsePoint},
    {FILE_ATTRIBUTE_COMPRESSED, FileAttribute::Compressed},
    {FILE_ATTRIBUTE_OFFLINE, FileAttribute::Offline},
    {FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, FileAttribute::NotContentIndexed},
    {FILE_ATTRIBUTE_ENCRYPTED, FileAttribute::Encrypted},
    {FILE_ATTRIBUTE_VIRTUAL, FileAttribute::Virtual},
}};

}  // namespace

FileAttributes fileAttributesOf(DWORD flags) {
    FileAttributes facts;
    for (const auto& [flag, fact] : kFacts)
        if ((flags & flag) != 0) facts.add(fact);
    return facts;
}

}  // namespace qr::platform::windows_impl
