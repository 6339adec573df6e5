#include "details/version_data_content.h"

#include <array>
#include <functional>

namespace qr {
namespace {

struct VersionRow {
    const char* name;
    const char* key;
    const char* description;
    bool onlyIfDifferent;  // left out when the value is "Multiple Values"
};

constexpr std::array<VersionRow, 10> kVersionRows = {{
    {"Original FileName", "OriginalFilename", "Specifies the Original Name of the File", false},
    {"Internal FileName", "InternalName", "Specifies the Internal Name of the File", true},
    {"File Description", "FileDescription", "Specifies the File Description", false},
    {"File Version", "FileVersion", "Specifies the File Version", false},
    {"Product Name", "ProductName", "Specifies the Product Name", true},
    {"Product Version", "ProductVersion", "Specifies the Product Version", true},
    {"Company Name", "CompanyName", "Specifies the Company Name", false},
    {"Copyright Notice", "LegalCopyright", "Specifies the Copyright Notice", false},
    {"Legal Trademark", "LegalTrademarks", "Specifies the Legal Trademark", true},
    {"Comments", "Comments", "Specifies the Comments about the File", true},
}};

GridContent VersionGroup(const std::function<std::string(const char* key)>& valueOf) {
    GridGroup group{"File Version Info", {}};
    for (const VersionRow& row : kVersionRows) {
        std::string value = valueOf(row.key);
        if (row.onlyIfDifferent && value == kMultipleValuesText) continue;
        group.rows.push_back({row.name, std::move(value), row.description});
    }
    return {std::move(group)};
}

}  // namespace

GridContent VersionDataContent(const CFileVersionInfo& info) {
    return VersionGroup([&info](const char* key) { return info.QueryValue(key); });
}

GridContent MultipleVersionDataContent() {
    return VersionGroup([](const char*) { return std::string(kMultipleValuesText); });
}

std::string VersionFailureLine(const std::string& path, const std::string& reason) {
    return "File " + path + ": Unable to Get File Version Information  Reason: " + reason;
}

}  // namespace qr
