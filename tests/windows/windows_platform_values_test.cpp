// The system's values as the platform's neutral ones: FILETIMEs around the
// starts of both counts, each file attribute flag as its fact, a real
// file's record, and the named errors of WMI's refusals.
#include <wbemcli.h>

#include <chrono>
#include <fstream>

#include "platform/windows/file_attribute_flags.h"
#include "platform/windows/file_time.h"
#include "platform/windows/process_error.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

namespace pf = qr::platform;
using pf::windows_impl::fileAttributesOf;
using pf::windows_impl::instantOf;
using pf::windows_impl::ticksOf;

FILETIME FileTimeOf(std::uint64_t count) {
    return {static_cast<DWORD>(count & 0xFFFFFFFFu), static_cast<DWORD>(count >> 32)};
}

TEST(WindowsPlatformValues, FileTimesAroundTheStartsOfBothCountsKeepTheirInstant) {
    constexpr std::uint64_t k1970 = 116444736000000000ULL;
    const struct {
        std::uint64_t count;
        std::int64_t ticksSince1970;
    } cases[] = {
        {0, -116444736000000000LL},  // 1601-01-01
        {1, -116444735999999999LL},
        {k1970 - 1, -1},  // the last tick of 1969
        {k1970, 0},
        {k1970 + 1, 1},
        {0xFFFFFFFFull, 0xFFFFFFFFll - static_cast<std::int64_t>(k1970)},  // the low word full
        {0x100000000ull, 0x100000000ll - static_cast<std::int64_t>(k1970)},
        {0x7FFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFll - static_cast<std::int64_t>(k1970)},  // year 30828
    };
    for (const auto& c : cases) {
        EXPECT_EQ(instantOf(FileTimeOf(c.count)).time_since_epoch().count(), c.ticksSince1970) << c.count;
        EXPECT_EQ(ticksOf(FileTimeOf(c.count)).count(), static_cast<std::int64_t>(c.count)) << "as a duration";
    }
    // The system's own conversion agrees at a date of this century.
    SYSTEMTIME date{2020, 3, 4, 5, 14, 3, 9, 250};
    FILETIME converted{};
    ASSERT_TRUE(SystemTimeToFileTime(&date, &converted));
    EXPECT_EQ(instantOf(converted), pf::Instant(std::chrono::milliseconds(1583416989250LL)));
}

TEST(WindowsPlatformValues, EachAttributeFlagIsItsFactAndOthersAreLeftOut) {
    using enum pf::FileAttribute;
    const struct {
        DWORD flag;
        pf::FileAttribute fact;
    } cases[] = {
        {FILE_ATTRIBUTE_READONLY, ReadOnly},
        {FILE_ATTRIBUTE_HIDDEN, Hidden},
        {FILE_ATTRIBUTE_SYSTEM, System},
        {FILE_ATTRIBUTE_DIRECTORY, Directory},
        {FILE_ATTRIBUTE_ARCHIVE, Archive},
        {FILE_ATTRIBUTE_DEVICE, Device},
        {FILE_ATTRIBUTE_NORMAL, Normal},
        {FILE_ATTRIBUTE_TEMPORARY, Temporary},
        {FILE_ATTRIBUTE_SPARSE_FILE, Sparse},
        {FILE_ATTRIBUTE_REPARSE_POINT, ReparsePoint},
        {FILE_ATTRIBUTE_COMPRESSED, Compressed},
        {FILE_ATTRIBUTE_OFFLINE, Offline},
        {FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, NotContentIndexed},
        {FILE_ATTRIBUTE_ENCRYPTED, Encrypted},
        {FILE_ATTRIBUTE_VIRTUAL, Virtual},
    };
    DWORD all = 0;
    pf::FileAttributes facts;
    for (const auto& c : cases) {
        EXPECT_TRUE(fileAttributesOf(c.flag) == pf::FileAttributes{c.fact}) << std::hex << c.flag;
        all |= c.flag;
        facts.add(c.fact);
    }
    EXPECT_TRUE(fileAttributesOf(all) == facts);
    // Flags without a fact (integrity stream, no scrub data, recall on open) are not shown.
    const DWORD unnamed = 0x8000 | 0x20000 | 0x40000;
    EXPECT_TRUE(fileAttributesOf(unnamed).empty());
    EXPECT_TRUE(fileAttributesOf(unnamed | FILE_ATTRIBUTE_HIDDEN) == pf::FileAttributes{Hidden});
    EXPECT_TRUE(fileAttributesOf(0).empty());
}

TEST(WindowsPlatformValues, AFileJustWrittenHasItsInstantAndAFolderIsADirectory) {
    ScratchFolder folder;
    const auto before = std::chrono::system_clock::now();
    const std::string file = folder.file("written.txt");
    std::ofstream(file) << "12345";
    const auto after = std::chrono::system_clock::now();
    auto system = pf::CreateSystemPlatform();
    const auto data = system->roles().details.readFileAttributes(file);
    ASSERT_TRUE(data.ok()) << system->roles().facts.errorText(data.error());
    EXPECT_EQ(data->size, 5u);
    EXPECT_FALSE(data->attributes.has(pf::FileAttribute::Directory));
    // The file system's clock may round to its granularity: 2 s of room.
    constexpr auto kRoom = std::chrono::seconds(2);
    EXPECT_GE(data->lastWriteTime + kRoom, before);
    EXPECT_LE(data->lastWriteTime, after + kRoom);

    const auto directory = system->roles().details.readFileAttributes(folder.path().string());
    ASSERT_TRUE(directory.ok());
    EXPECT_TRUE(directory->attributes.has(pf::FileAttribute::Directory));
}

TEST(WindowsPlatformValues, TheRefusalsOfTheStartNotificationsHaveTheirKind) {
    const struct {
        HRESULT hr;
        pf::ProcessFailure kind;
    } cases[] = {
        {static_cast<HRESULT>(WBEM_E_ACCESS_DENIED), pf::ProcessFailure::AccessDenied},
        {E_ACCESSDENIED, pf::ProcessFailure::AccessDenied},
        {static_cast<HRESULT>(WBEM_E_INVALID_CLASS), pf::ProcessFailure::NotSupported},
        {static_cast<HRESULT>(WBEM_E_NOT_SUPPORTED), pf::ProcessFailure::NotSupported},
        {HRESULT_FROM_WIN32(ERROR_TIMEOUT), pf::ProcessFailure::TimedOut},
        {static_cast<HRESULT>(WBEM_E_FAILED), pf::ProcessFailure::Other},
    };
    auto system = pf::CreateSystemPlatform();
    for (const auto& c : cases) {
        const auto code = static_cast<pf::ErrorCode>(c.hr);
        const pf::ProcessError error = pf::windows_impl::processError(code);
        EXPECT_EQ(error.kind, c.kind) << std::hex << c.hr;
        EXPECT_EQ(error.code, code);
        EXPECT_EQ(error.text, system->roles().facts.errorText(code)) << "the text errorText gives";
    }
}

}  // namespace
}  // namespace qr::test
