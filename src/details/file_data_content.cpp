#include "details/file_data_content.h"

#include <array>

#include "format/value_format.h"

namespace qr {
namespace {

struct FlagText {
    std::uint32_t flag;
    const char* text;
};

constexpr std::array<FlagText, 15> kFlagTexts = {{
    {platform::kFileAttributeArchive, "FILE_ATTRIBUTE_ARCHIVE; "},
    {platform::kFileAttributeCompressed, "FILE_ATTRIBUTE_COMPRESSED; "},
    {platform::kFileAttributeDevice, "FILE_ATTRIBUTE_DEVICE; "},
    {platform::kFileAttributeDirectory, "FILE_ATTRIBUTE_DIRECTORY; "},
    {platform::kFileAttributeEncrypted, "FILE_ATTRIBUTE_ENCRYPTED; "},
    {platform::kFileAttributeHidden, "FILE_ATTRIBUTE_HIDDEN; "},
    {platform::kFileAttributeNormal, "FILE_ATTRIBUTE_NORMAL; "},
    {platform::kFileAttributeNotContentIndexed, "FILE_ATTRIBUTE_NOT_CONTENT_INDEXED; "},
    {platform::kFileAttributeOffline, "FILE_ATTRIBUTE_OFFLINE; "},
    {platform::kFileAttributeReadonly, "FILE_ATTRIBUTE_READONLY; "},
    {platform::kFileAttributeReparsePoint, "FILE_ATTRIBUTE_REPARSE_POINT; "},
    {platform::kFileAttributeSparseFile, "FILE_ATTRIBUTE_SPARSE_FILE; "},
    {platform::kFileAttributeSystem, "FILE_ATTRIBUTE_SYSTEM; "},
    {platform::kFileAttributeTemporary, "FILE_ATTRIBUTE_TEMPORARY; "},
    {platform::kFileAttributeVirtual, "FILE_ATTRIBUTE_VIRTUAL; "},
}};

GridContent Rows(const std::string& size, const std::string& created, const std::string& attributes) {
    return {{"File Attributes",
             {{"File Size", size, "Specifies the File Size"},
              {"File Creation Time", created, "Specifies the File Creation Time"},
              {"File Attributes", attributes, "Specifies the File Attributes"}}}};
}

}  // namespace

std::string FileAttributeList(std::uint32_t attributes) {
    std::string list;
    for (const FlagText& f : kFlagTexts) {
        if ((attributes & f.flag) != 0) list += f.text;
    }
    return list;
}

FileAttributeCache ToAttributeCache(const platform::FileAttributeData& data) {
    FileAttributeCache cache;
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
