#include "details/file_data_content.h"

#include <array>

#include "format/value_format.h"

namespace qr {
namespace {

struct FlagText {
    platform::FileAttribute fact;
    const char* text;
};

constexpr std::array<FlagText, 15> kFlagTexts = {{
    {platform::FileAttribute::Archive, "FILE_ATTRIBUTE_ARCHIVE; "},
    {platform::FileAttribute::Compressed, "FILE_ATTRIBUTE_COMPRESSED; "},
    {platform::FileAttribute::Device, "FILE_ATTRIBUTE_DEVICE; "},
    {platform::FileAttribute::Directory, "FILE_ATTRIBUTE_DIRECTORY; "},
    {platform::FileAttribute::Encrypted, "FILE_ATTRIBUTE_ENCRYPTED; "},
    {platform::FileAttribute::Hidden, "FILE_ATTRIBUTE_HIDDEN; "},
    {platform::FileAttribute::Normal, "FILE_ATTRIBUTE_NORMAL; "},
    {platform::FileAttribute::NotContentIndexed, "FILE_ATTRIBUTE_NOT_CONTENT_INDEXED; "},
    {platform::FileAttribute::Offline, "FILE_ATTRIBUTE_OFFLINE; "},
    {platform::FileAttribute::ReadOnly, "FILE_ATTRIBUTE_READONLY; "},
    {platform::FileAttribute::ReparsePoint, "FILE_ATTRIBUTE_REPARSE_POINT; "},
    {platform::FileAttribute::Sparse, "FILE_ATTRIBUTE_SPARSE_FILE; "},
    {platform::FileAttribute::System, "FILE_ATTRIBUTE_SYSTEM; "},
    {platform::FileAttribute::Temporary, "FILE_ATTRIBUTE_TEMPORARY; "},
    {platform::FileAttribute::Virtual, "FILE_ATTRIBUTE_VIRTUAL; "},
}};

GridContent Rows(const std::string& size, const std::string& created, const std::string& attributes) {
    return {{"File Attributes",
             {{"File Size", size, "Specifies the File Size"},
              {"File Creation Time", created, "Specifies the File Creation Time"},
              {"File Attributes", attributes, "Specifies the File Attributes"}}}};
}

}  // namespace

std::string FileAttributeList(platform::FileAttributes attributes) {
    std::string list;
    for (const FlagText& f : kFlagTexts) {
        if (attributes.has(f.fact)) list += f.text;
    }
    return list;
}

FileAttributeCache ToAttributeCache(const platform::FileAttributeData& data) {
    FileAttributeCache cache;
    cache.fetched = true;
    cache.attributes = data.attributes;
    cache.creationTime = data.creationTime;
    cache.lastAccessTime = data.lastAccessTime;
    cache.lastWriteTime = data.lastWriteTime;
    cache.fileSizeHigh = static_cast<std::uint32_t>(data.size >> 32);
    cache.fileSizeLow = static_cast<std::uint32_t>(data.size & 0xFFFFFFFFu);
    return cache;
}

GridContent FileDataContent(const FileAttributeCache& cache, const TimeZone& zone) {
    const std::uint64_t size = (static_cast<std::uint64_t>(cache.fileSizeHigh) << 32) + cache.fileSizeLow;
    return Rows(FormatByteSize(size), FormatFileDate(cache.creationTime, zone), FileAttributeList(cache.attributes));
}

GridContent MultipleFileDataContent() { return Rows(kMultipleValuesText, kMultipleValuesText, kMultipleValuesText); }

GridContent FileAttributesErrorContent() {
    constexpr const char* kError = "Error Getting File Attributes";
    return Rows(kError, kError, kError);
}

std::string FileAttributesFailureLine(const std::string& path, const std::string& reason) {
    return "Error Getting Attributes for File " + path + " - Reason; " + reason + " ";
}

}  // namespace qr
