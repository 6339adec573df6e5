// The version-info reader and what the "Version Data" page shows from it,
// over version resources a test platform hands out.
#include <gtest/gtest.h>

#include <map>

#include "details/file_version_info.h"
#include "details/version_data_content.h"
#include "fake_platform.h"

namespace qr {
namespace {

namespace pf = qr::platform;

class VersionPlatform : public test::FakePlatform {
public:
    std::map<std::string, pf::Result<pf::FileVersionResource>> files;
    pf::Result<pf::FileVersionResource> readFileVersion(const std::string& path) override {
        auto it = files.find(path);
        return it != files.end() ? it->second : pf::Result<pf::FileVersionResource>::Failure(test::kFileNotFound);
    }
};

pf::FileVersionResource Resource(std::uint16_t language, std::uint16_t codePage,
                                 std::vector<std::pair<std::string, std::string>> strings) {
    pf::FileVersionResource r;
    r.language = language;
    r.codePage = codePage;
    r.strings = std::move(strings);
    return r;
}

const struct {
    const char* name;
    const char* description;
} kAllRows[] = {
    {"Original FileName", "Specifies the Original Name of the File"},
    {"Internal FileName", "Specifies the Internal Name of the File"},
    {"File Description", "Specifies the File Description"},
    {"File Version", "Specifies the File Version"},
    {"Product Name", "Specifies the Product Name"},
    {"Product Version", "Specifies the Product Version"},
    {"Company Name", "Specifies the Company Name"},
    {"Copyright Notice", "Specifies the Copyright Notice"},
    {"Legal Trademark", "Specifies the Legal Trademark"},
    {"Comments", "Specifies the Comments about the File"},
};

TEST(FileVersionInfo, FirstTranslationChoosesThePrefix) {
    VersionPlatform platform;
    platform.files.emplace("C:\\a.exe", Resource(0x0409, 0x04b0, {{"FileVersion", "1.2.3.4"}}));
    platform.files.emplace("C:\\b.exe", Resource(0x0407, 0x04e4, {{"FileVersion", "5.6"}}));
    CFileVersionInfo info(platform);
    ASSERT_TRUE(info.Open("C:\\a.exe"));
    EXPECT_EQ(info.SubBlockPrefix(), "\\StringFileInfo\\040904b0\\");
    EXPECT_EQ(info.FileName(), "C:\\a.exe");
    EXPECT_EQ(info.QueryValue("FileVersion"), "1.2.3.4");
    EXPECT_EQ(info.QueryValue("CompanyName"), "");
    ASSERT_TRUE(info.Open("C:\\b.exe"));
    EXPECT_EQ(info.SubBlockPrefix(), "\\StringFileInfo\\040704e4\\");
    EXPECT_EQ(info.QueryValue("FileVersion"), "5.6");
}

TEST(FileVersionInfo, FailedOpenKeepsTheSystemsCodeAndForgetsTheLastFile) {
    VersionPlatform platform;
    platform.files.emplace("C:\\a.exe", Resource(0x0409, 0x04b0, {{"FileVersion", "1.0"}}));
    platform.files.emplace("C:\\none.exe", pf::Result<pf::FileVersionResource>::Failure(1813));
    CFileVersionInfo info(platform);
    ASSERT_TRUE(info.Open("C:\\a.exe"));
    EXPECT_FALSE(info.Open("C:\\none.exe"));
    EXPECT_EQ(info.LastError(), 1813);
    EXPECT_EQ(info.FileName(), "");
    EXPECT_EQ(info.QueryValue("FileVersion"), "");
}

TEST(VersionDataContent, TenRowsInOrderAMissingKeyShownEmpty) {
    VersionPlatform platform;
    platform.files.emplace("C:\\app.exe", Resource(0x0409, 0x04b0,
                                                   {{"Comments", "a comment"},
                                                    {"OriginalFilename", "app.exe"},
                                                    {"InternalName", "app"},
                                                    {"FileDescription", "The App"},
                                                    {"FileVersion", "4.3.0.0"},
                                                    {"ProductName", "App Suite"},
                                                    {"ProductVersion", "4.3"},
                                                    {"CompanyName", "Velmor"},
                                                    {"LegalCopyright", "(c) Velmor"}}));
    CFileVersionInfo info(platform);
    ASSERT_TRUE(info.Open("C:\\app.exe"));
    GridContent content = VersionDataContent(info);
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].heading, "File Version Info");
    const char* values[] = {"app.exe", "app", "The App", "4.3.0.0", "App Suite", "4.3", "Velmor", "(c) Velmor",
                            "", "a comment"};
    ASSERT_EQ(content[0].rows.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(content[0].rows[i].name, kAllRows[i].name);
        EXPECT_EQ(content[0].rows[i].description, kAllRows[i].description);
        EXPECT_EQ(content[0].rows[i].value, values[i]) << kAllRows[i].name;
    }
}

TEST(VersionDataContent, AValueOfMultipleValuesHidesOnlyTheRowsShownWhenDifferent) {
    VersionPlatform platform;
    platform.files.emplace("C:\\odd.exe", Resource(0x0409, 0x04b0,
                                                   {{"ProductName", "Multiple Values"},
                                                    {"CompanyName", "Multiple Values"},
                                                    {"Comments", "multiple values"}}));
    CFileVersionInfo info(platform);
    ASSERT_TRUE(info.Open("C:\\odd.exe"));
    GridContent content = VersionDataContent(info);
    std::vector<std::string> names;
    for (const GridRow& row : content[0].rows) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Original FileName", "Internal FileName", "File Description",
                                               "File Version", "Product Version", "Company Name",
                                               "Copyright Notice", "Legal Trademark", "Comments"}));
}

TEST(VersionDataContent, MultipleSelectionKeepsTheFiveRowsAlwaysShown) {
    GridContent content = MultipleVersionDataContent();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].heading, "File Version Info");
    std::vector<std::string> names;
    for (const GridRow& row : content[0].rows) {
        names.push_back(row.name);
        EXPECT_EQ(row.value, "Multiple Values");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Original FileName", "File Description", "File Version",
                                               "Company Name", "Copyright Notice"}));
}

TEST(VersionDataContent, FailureLine) {
    EXPECT_EQ(VersionFailureLine("/tmp/own tool", "No data available"),
              "File /tmp/own tool: Unable to Get File Version Information  Reason: No data available");
}

}  // namespace
}  // namespace qr
