// What the "File Data" page's grid shows for a file's attribute record.
#include <gtest/gtest.h>

#include "details/file_data_content.h"

namespace qr {
namespace {

namespace pf = qr::platform;

TEST(FileDataContent, FlagsInTheFixedOrderWhateverTheirBitValues) {
    const struct {
        std::uint32_t flags;
        const char* text;
    } cases[] = {
        {pf::kFileAttributeReadonly | pf::kFileAttributeArchive, "FILE_ATTRIBUTE_ARCHIVE; FILE_ATTRIBUTE_READONLY; "},
        {pf::kFileAttributeVirtual | pf::kFileAttributeHidden | pf::kFileAttributeCompressed,
         "FILE_ATTRIBUTE_COMPRESSED; FILE_ATTRIBUTE_HIDDEN; FILE_ATTRIBUTE_VIRTUAL; "},
        {pf::kFileAttributeSystem | pf::kFileAttributeSparseFile | pf::kFileAttributeReparsePoint |
             pf::kFileAttributeTemporary,
         "FILE_ATTRIBUTE_REPARSE_POINT; FILE_ATTRIBUTE_SPARSE_FILE; FILE_ATTRIBUTE_SYSTEM; FILE_ATTRIBUTE_TEMPORARY; "},
        {0x8 | 0x20000 | 0x80000000u, ""},  // bits the page does not name
        {0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FileAttributeList(c.flags), c.text) << std::hex << c.flags;
}

TEST(FileDataContent, RowsOfARecordOfSeveralSelectedAndOfAnUnreadableFile) {
    pf::FileAttributeData data;
    data.attributes = pf::kFileAttributeNormal;
    data.size = 4831232;
    // 5 March 2020 14:03:09 UTC, shown one hour east of UTC.
    data.creationTime = (1583416989ULL * 10000000ULL) + kUnixEpochAsFileTime;
    const GridContent content = FileDataContent(ToAttributeCache(data), TimeZone::FixedOffset(60));
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].heading, "File Attributes");
    ASSERT_EQ(content[0].rows.size(), 3u);
    EXPECT_EQ(content[0].rows[0].name, "File Size");
    EXPECT_EQ(content[0].rows[0].value, "4.61 MB (4.831.232 Bytes)");
    EXPECT_EQ(content[0].rows[0].description, "Specifies the File Size");
    EXPECT_EQ(content[0].rows[1].name, "File Creation Time");
    EXPECT_EQ(content[0].rows[1].value, "05-Mar-2020  15:03:09");
    EXPECT_EQ(content[0].rows[1].description, "Specifies the File Creation Time");
    EXPECT_EQ(content[0].rows[2].name, "File Attributes");
    EXPECT_EQ(content[0].rows[2].value, "FILE_ATTRIBUTE_NORMAL; ");
    EXPECT_EQ(content[0].rows[2].description, "Specifies the File Attributes");

    // A size beyond 32 bits keeps its high word.
    data.size = 107374182400ULL;
    EXPECT_EQ(FileDataContent(ToAttributeCache(data), TimeZone::FixedOffset(0))[0].rows[0].value,
              "100 GB (107.374.182.400 Bytes)");

    for (const auto& [rows, value] : {std::pair{MultipleFileDataContent(), "Multiple Values"},
                                      std::pair{FileAttributesErrorContent(), "Error Getting File Attributes"}}) {
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].rows.size(), 3u);
        for (const GridRow& row : rows[0].rows) EXPECT_EQ(row.value, value) << row.name;
        EXPECT_EQ(rows[0].rows[1].name, "File Creation Time");
    }
    EXPECT_EQ(FileAttributesFailureLine("/usr/bin/x", "No such file or directory"),
              "Error Getting Attributes for File /usr/bin/x - Reason; No such file or directory ");
}

}  // namespace
}  // namespace qr
