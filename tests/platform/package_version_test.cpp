// The version information of a file on Debian: the parsers of dpkg's files,
// a package database of our own in a temporary folder, and the system's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/file_facts.h"
#include "platform/linux/dpkg_status.h"
#include "test_system.h"
#include "platform/linux/package_version_reader.h"
#include "test_support.h"
#include "version.h"

namespace qr::platform::linux_impl {
namespace {

std::map<std::string, std::string> stringsOf(const FileVersionResource& resource) {
    return {resource.strings.begin(), resource.strings.end()};
}

TEST(DpkgStatus, InstalledPackagesKeyedAsTheirFileLists) {
    const char* status =
        "Package: tool\n"
        "Status: install ok installed\n"
        "Maintainer: Ann Example <ann@example.org>\n"
        "Architecture: amd64\n"
        "Version: 1:2.38.1-5+deb12u1\n"
        "Description: does one thing well\n"
        " The long description,\n"
        "Homepage: not a field here\n"
        " .\n"
        "Homepage: https://tool.example.org\n"
        "\n"
        "Package: libthing1\n"
        "Status: install ok installed\n"
        "Multi-Arch: same\n"
        "Architecture: i386\n"
        "Version: 0.9\n"
        "\n"
        "Package: gone\n"
        "Status: deinstall ok config-files\n"
        "Version: 1.0\n"
        "\n"
        "Package: never\n"
        "Status: purge ok not-installed\n"
        "\n"
        "Package: unpacked-only\n"
        "Status: install ok unpacked\n"
        "Multi-Arch: foreign\n"
        "Architecture: all\n"
        "Version: 3";  // the last paragraph has no blank line after it
    auto packages = parseDpkgStatus(status);

    ASSERT_EQ(packages.size(), 3u);
    const DebianPackage& tool = packages.at("tool");
    EXPECT_EQ(tool.name, "tool");
    EXPECT_EQ(tool.version, "1:2.38.1-5+deb12u1");
    EXPECT_EQ(tool.maintainer, "Ann Example <ann@example.org>");
    EXPECT_EQ(tool.synopsis, "does one thing well");
    EXPECT_EQ(tool.homepage, "https://tool.example.org");  // a continuation line is no field
    EXPECT_EQ(tool.description, "The long description,") << "the \" .\" after Homepage is not the description's";
    ASSERT_TRUE(packages.count("libthing1:i386"));
    EXPECT_EQ(packages.at("libthing1:i386").name, "libthing1");
    EXPECT_EQ(packages.at("unpacked-only").version, "3");
}

TEST(DpkgStatus, TheLongDescriptionKeepsItsLinesAndParagraphs) {
    const char* status =
        "Package: tool\n"
        "Status: install ok installed\n"
        "Description: does one thing well\n"
        " The first line of the first paragraph,\n"
        " and its second.\n"
        " .\n"
        "   an indented example line\n"
        "Version: 1\n"
        "\n"
        "Package: terse\n"
        "Status: install ok installed\n"
        "Description: a summary alone\n";
    const auto packages = parseDpkgStatus(status);
    EXPECT_EQ(packages.at("tool").synopsis, "does one thing well");
    EXPECT_EQ(packages.at("tool").description,
              "The first line of the first paragraph,\nand its second.\n\n  an indented example line");
    EXPECT_EQ(packages.at("tool").version, "1");
    EXPECT_EQ(packages.at("terse").description, "");
}

TEST(DpkgStatus, ALongDescriptionFlowsAsRunningText) {
    struct Case {
        const char* description;
        const char* flowed;
    } cases[] = {
        {"one line", "one line"},
        {"The first line,\nand its second.\n\nThe next paragraph.", "The first line, and its second.\n\nThe next paragraph."},
        {"Tools:\n  ls  list files\n  cp  copy them\nand more.", "Tools:\n  ls  list files\n  cp  copy them\nand more."},
        {"\n\nafter empty lines\n\n", "after empty lines"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(flowedDescription(c.description), c.flowed) << c.description;
}

TEST(DpkgStatus, FirstCopyrightLine) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"Format: https://example.org/dep5\nUpstream-Name: x\n\nFiles: *\nCopyright: (C) 1984-2008 Some Org\n"
         "License: GPL-3+\n\nFiles: lib/*\nCopyright: 2004 Other\n",
         "(C) 1984-2008 Some Org"},
        {"Files: *\nCopyright:\n 2001-2003 First Holder\n 2005 Second Holder\nLicense: MIT\n",
         "2001-2003 First Holder"},
        {"This package was debianized by someone.\n\nCopyright (C) 1996 Free Form Holder\n\nLicense: BSD\n",
         "Copyright (C) 1996 Free Form Holder"},
        {"  COPYRIGHT 2020 Indented Shouting\n", "COPYRIGHT 2020 Indented Shouting"},
        {"Files: *\nCopyright:\nLicense: MIT\nCopyright: 2010 Later\n", "2010 Later"},
        {"No notice at all.\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(firstCopyrightLine(c.text), c.line) << c.text;
}

TEST(DpkgStatus, VersionAsFourParts) {
    struct Case {
        const char* version;
        std::array<std::uint16_t, 4> parts;
    } cases[] = {
        {"9.1-1", {9, 1, 0, 0}},
        {"1:2.38.1-5+deb12u1", {2, 38, 1, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"252.39-1~deb12u2", {252, 39, 0, 0}},
        {"20230311", {65535, 0, 0, 0}},
        {"3.0.11~rc1-2", {3, 0, 11, 0}},
        {"r1234", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(versionParts(c.version), c.parts) << c.version;
}

// A package database of our own: status, file lists and copyright files,
// with an installed tree where bin/ is a link to usr/bin as on a system
// with a merged /usr.
class OwnPackageDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        writeStatus("2.0-1");
        dir.write("doc/tool/copyright", "Files: *\nCopyright: 2024 Tool Makers\nLicense: MIT\n");
        dir.write("doc/libthing1/copyright", "Copyright (c) 1999 Thing People\n");
        tool = dir.write("usr/bin/tool", "#!/bin/sh\n");
        library = dir.write("usr/lib/libthing.so.1", "not really a library");
        dir.write("usr/bin/stray", "owned by nobody");
        std::filesystem::create_directory_symlink("usr/bin", root + "/bin");
        // tool lists its program under the old path only.
        dir.write("dpkg/info/tool.list", "/.\n" + root + "/bin\n" + root + "/bin/tool\n");
        dir.write("dpkg/info/libthing1:amd64.list", root + "/usr/lib\n" + root + "/usr/lib/libthing.so.1\n");
        // A package that lists another file of the same name.
        dir.write("dpkg/info/other.list", root + "/opt/tool\n");
    }
    void writeStatus(const std::string& toolVersion) {
        dir.write("dpkg/status",
                  "Package: other\nStatus: install ok installed\nVersion: 7\n\n"
                  "Package: tool\nStatus: install ok installed\nMaintainer: Tool Team <team@example.org>\n"
                  "Version: " + toolVersion + "\nDescription: a tool for tests\n long text\n"
                  "Homepage: https://tool.example.org\n\n"
                  "Package: libthing1\nStatus: install ok installed\nMulti-Arch: same\nArchitecture: amd64\n"
                  "Version: 0.9.1-2\nDescription: thing library\n");
    }
    PackageVersionReader reader() { return PackageVersionReader(root + "/dpkg", root + "/doc"); }

    test::TempDir dir;
    std::string root, tool, library;
};

TEST_F(OwnPackageDatabase, OwnerFoundThroughALinkedFolder) {
    PackageVersionReader versions = reader();
    Result<FileVersionResource> resource = versions.read(tool);
    ASSERT_TRUE(resource) << resource.error();
    EXPECT_EQ(resource->language, 0x0409);
    EXPECT_EQ(resource->codePage, 0x04b0);
    std::map<std::string, std::string> expected = {
        {"OriginalFilename", "tool"},
        {"InternalName", "tool"},
        {"FileDescription", "a tool for tests"},
        {"FileVersion", "2.0-1"},
        {"ProductName", "tool"},
        {"ProductVersion", "2.0-1"},
        {"CompanyName", "Tool Team <team@example.org>"},
        {"LegalCopyright", "2024 Tool Makers"},
        {"Comments", "https://tool.example.org"},
    };
    EXPECT_EQ(stringsOf(*resource), expected);
    ASSERT_TRUE(resource->fixed);
    EXPECT_EQ(resource->fixed->fileVersion, (std::array<std::uint16_t, 4>{2, 0, 0, 0}));

    // The same file under the path its package listed.
    Result<FileVersionResource> listed = versions.read(root + "/bin/tool");
    ASSERT_TRUE(listed);
    EXPECT_EQ(stringsOf(*listed)["InternalName"], "tool");
}

TEST_F(OwnPackageDatabase, MultiArchPackageAndFilesNobodyOwns) {
    PackageVersionReader versions = reader();
    Result<FileVersionResource> resource = versions.read(library);
    ASSERT_TRUE(resource) << resource.error();
    auto strings = stringsOf(*resource);
    EXPECT_EQ(strings["InternalName"], "libthing1");  // the copyright file is the package's, without arch
    EXPECT_EQ(strings["LegalCopyright"], "Copyright (c) 1999 Thing People");
    EXPECT_EQ(strings["Comments"], "");

    Result<FileVersionResource> stray = versions.read(root + "/usr/bin/stray");
    ASSERT_FALSE(stray);
    EXPECT_EQ(stray.error(), ENODATA);
    Result<FileVersionResource> missing = versions.read(root + "/usr/bin/missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), ENOENT);
    // A listed name that is another file does not make its package the owner.
    dir.write("opt/tool", "a different file");
    Result<FileVersionResource> other = versions.read(root + "/opt/tool");
    ASSERT_TRUE(other);
    EXPECT_EQ(stringsOf(*other)["InternalName"], "other");
    EXPECT_EQ(stringsOf(*versions.read(tool))["InternalName"], "tool");
}

TEST_F(OwnPackageDatabase, AnswersKeptUntilTheDatabaseChanges) {
    PackageVersionReader versions = reader();
    ASSERT_EQ(stringsOf(*versions.read(tool))["FileVersion"], "2.0-1");

    // A change of the copyright file alone is not seen: the answer is kept.
    dir.write("doc/tool/copyright", "Copyright: 2025 New Makers\n");
    EXPECT_EQ(stringsOf(*versions.read(tool))["LegalCopyright"], "2024 Tool Makers");

    // dpkg rewrites its status file when it installs a package.
    writeStatus("2.1-1");
    struct stat info {};
    ASSERT_EQ(stat((root + "/dpkg/status").c_str(), &info), 0);
    timespec later[2] = {info.st_atim, info.st_mtim};
    later[1].tv_sec += 5;
    ASSERT_EQ(utimensat(AT_FDCWD, (root + "/dpkg/status").c_str(), later, 0), 0);
    auto strings = stringsOf(*versions.read(tool));
    EXPECT_EQ(strings["FileVersion"], "2.1-1");
    EXPECT_EQ(strings["LegalCopyright"], "2025 New Makers");
}

// What dpkg itself says about an installed package's field.
std::string dpkgQuery(const std::string& format, const std::string& package) {
    std::string command = "dpkg-query -W -f='" + format + "' " + package + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

TEST(SystemPackageDatabase, AnInstalledProgramAndAFileOfNoPackage) {
    const std::string sleepPath = std::filesystem::canonical("/usr/bin/sleep");
    const std::string package = "coreutils";
    ASSERT_EQ(dpkgQuery("${Status}", package), "install ok installed");

    TestSystem platform;
    Result<FileVersionResource> resource = platform.details.readFileVersion(sleepPath);
    ASSERT_TRUE(resource) << platform.facts.errorText(resource.error());
    auto strings = stringsOf(*resource);
    EXPECT_EQ(strings["OriginalFilename"], "sleep");
    EXPECT_EQ(strings["InternalName"], package);
    EXPECT_EQ(strings["ProductName"], package);
    EXPECT_EQ(strings["FileVersion"], dpkgQuery("${Version}", package));
    EXPECT_EQ(strings["ProductVersion"], dpkgQuery("${Version}", package));
    EXPECT_EQ(strings["CompanyName"], dpkgQuery("${Maintainer}", package));
    EXPECT_EQ(strings["FileDescription"], dpkgQuery("${binary:Summary}", package));
    EXPECT_EQ(strings["Comments"], dpkgQuery("${Homepage}", package));
    // The copyright line is one of the file's lines, without a field name.
    const std::string copyright = strings["LegalCopyright"];
    ASSERT_FALSE(copyright.empty());
    EXPECT_NE(test::readFile("/usr/share/doc/" + package + "/copyright").find(copyright), std::string::npos);
    EXPECT_NE(copyright.rfind("Copyright:", 0), 0u);

    test::TempDir dir;
    const std::string own = dir.write("sleep", "a file in a temporary folder");
    Result<FileVersionResource> none = platform.details.readFileVersion(own);
    ASSERT_FALSE(none);
    EXPECT_EQ(platform.facts.errorText(none.error()), "No data available");
}

// The long description as the file facts show it: dpkg's text after its
// first line, each line without its leading blank, " ." as an empty line.
std::string longDescription(const std::string& package) {
    const std::string text = dpkgQuery("${Description}", package);
    std::string description;
    std::size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 < text.size()) {
        const std::size_t end = text.find('\n', start + 1);
        std::string line = text.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
        if (line == ".") line.clear();
        if (!description.empty() || start != text.find('\n')) description += '\n';
        description += line;
        start = end;
    }
    return description;
}

TEST(SystemPackageDatabase, TheFileFactsOfAnInstalledProgramAreItsPackagesAndAFileOfNoneHasNone) {
    const std::string package = "coreutils";
    ASSERT_EQ(dpkgQuery("${Status}", package), "install ok installed");
    const auto reader = MakeFileFactsReader();
    const std::optional<FileFacts> facts = reader->read(std::filesystem::canonical("/usr/bin/sleep"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->source, "Debian package");
    const std::vector<FileFact> expected = {
        {"Package", package},
        {"Version", dpkgQuery("${Version}", package)},
        {"Summary", dpkgQuery("${binary:Summary}", package)},
        {"Description", flowedDescription(longDescription(package))},
        {"Homepage", dpkgQuery("${Homepage}", package)},
    };
    EXPECT_EQ(facts->facts, expected);
    EXPECT_NE(expected[3].value.find("\n\n"), std::string::npos) << "a description of several paragraphs";

    test::TempDir dir;
    EXPECT_FALSE(reader->read(dir.write("sleep", "a file in a temporary folder")));
    EXPECT_FALSE(reader->read(dir.path() + "/missing"));
}

TEST(OwnVersion, TheProgramsOwnFileCarriesItsCompiledVersion) {
    TestSystem platform;
    const std::string own = std::filesystem::canonical("/proc/self/exe").string();
    Result<FileVersionResource> resource = platform.details.readFileVersion(own);
    ASSERT_TRUE(resource) << platform.facts.errorText(resource.error());
    auto strings = stringsOf(*resource);
    EXPECT_EQ(strings["FileVersion"], QR_VERSION_TEXT);
    EXPECT_EQ(strings["ProductVersion"], QR_VERSION_TEXT);
    EXPECT_EQ(strings["ProductName"], "Velmor Quietreaper");
    EXPECT_EQ(strings["OriginalFilename"], std::filesystem::path(own).filename().string());
    ASSERT_TRUE(resource->fixed);
    EXPECT_EQ(resource->fixed->fileVersion, (std::array<std::uint16_t, 4>{4, 3, 0, 0}));

    // A copy is another file, which no package owns.
    test::TempDir dir;
    const std::string copy = dir.path() + "/copy of the program";
    std::filesystem::copy_file(own, copy);
    Result<FileVersionResource> other = platform.details.readFileVersion(copy);
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), ENODATA);
}

}  // namespace
}  // namespace qr::platform::linux_impl
