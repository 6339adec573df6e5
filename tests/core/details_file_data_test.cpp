// What the "File Data" page's grid shows for a file's attribute record.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "details/file_data_content.h"

namespace qr {
namespace {

namespace pf = qr::platform;

TEST(FileDataContent, FlagsInTheFixedOrderWhateverTheirBitValues) {
    using enum pf::FileAttribute;
    const struct {
        pf::FileAttributes facts;
        const char* text;
    } cases[] = {
        {{ReadOnly, Archive}, "FILE_ATTRIBUTE_ARCHIVE; FILE_ATTRIBUTE_READONLY; "},
        {{Virtual, Hidden, Compressed}, "FILE_ATTRIBUTE_COMPRESSED; FILE_ATTRIBUTE_HIDDEN; FILE_ATTRIBUTE_VIRTUAL; "},
        {{System, Sparse, ReparsePoint, Temporary},
         "FILE_ATTRIBUTE_REPARSE_POINT; FILE_ATTRIBUTE_SPARSE_FILE; FILE_ATTRIBUTE_SYSTEM; FILE_ATTRIBUTE_TEMPORARY; "},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FileAttributeList(c.facts), c.text);
}

// Every fact has its own name on the page, each one once.
TEST(FileDataContent, EachFactAloneShowsItsOwnFlagName) {
    using enum pf::FileAttribute;
    const std::pair<pf::FileAttribute, const char*> names[] = {
        {ReadOnly, "FILE_ATTRIBUTE_READONLY; "},
        {Hidden, "FILE_ATTRIBUTE_HIDDEN; "},
        {System, "FILE_ATTRIBUTE_SYSTEM; "},
        {Directory, "FILE_ATTRIBUTE_DIRECTORY; "},
        {Archive, "FILE_ATTRIBUTE_ARCHIVE; "},
        {Device, "FILE_ATTRIBUTE_DEVICE; "},
        {Normal, "FILE_ATTRIBUTE_NORMAL; "},
        {Temporary, "FILE_ATTRIBUTE_TEMPORARY; "},
        {Sparse, "FILE_ATTRIBUTE_SPARSE_FILE; "},
        {ReparsePoint, "FILE_ATTRIBUTE_REPARSE_POINT; "},
        {Compressed, "FILE_ATTRIBUTE_COMPRESSED; "},
        {Offline, "FILE_ATTRIBUTE_OFFLINE; "},
        {NotContentIndexed, "FILE_ATTRIBUTE_NOT_CONTENT_INDEXED; "},
        {Encrypted, "FILE_ATTRIBUTE_ENCRYPTED; "},
        {Virtual, "FILE_ATTRIBUTE_VIRTUAL; "},
    };
    pf::FileAttributes all;
    std::string every;
    for (const auto& [fact, name] : names) {
        EXPECT_EQ(FileAttributeList({fact}), name);
        all.add(fact);
        every += name;
    }
    // All of them together: the page's alphabetical order.
    EXPECT_EQ(FileAttributeList(all),
              "FILE_ATTRIBUTE_ARCHIVE; FILE_ATTRIBUTE_COMPRESSED; FILE_ATTRIBUTE_DEVICE; FILE_ATTRIBUTE_DIRECTORY; "
              "FILE_ATTRIBUTE_ENCRYPTED; FILE_ATTRIBUTE_HIDDEN; FILE_ATTRIBUTE_NORMAL; "
              "FILE_ATTRIBUTE_NOT_CONTENT_INDEXED; FILE_ATTRIBUTE_OFFLINE; FILE_ATTRIBUTE_READONLY; "
              "FILE_ATTRIBUTE_REPARSE_POINT; FILE_ATTRIBUTE_SPARSE_FILE; FILE_ATTRIBUTE_SYSTEM; "
              "FILE_ATTRIBUTE_TEMPORARY; FILE_ATTRIBUTE_VIRTUAL; ");
    EXPECT_EQ(FileAttributeList(all).size(), every.size());
}

TEST(FileDataContent, RowsOfARecordOfSeveralSelectedAndOfAnUnreadableFile) {
    pf::FileAttributeData data;
    data.attributes = {pf::FileAttribute::Normal};
    data.size = 4831232;
    // 5 March 2020 14:03:09 UTC, shown one hour east of UTC.
    data.creationTime = Instant(std::chrono::seconds(1583416989));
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
