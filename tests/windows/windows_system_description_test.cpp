// The description line of the running system, against the version the
// system's own kernel call reports (which no compatibility setting bends).
#include "app/app_state.h"
#include "app/system_description.h"
#include "platform/windows/bitness_fallback.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

struct KernelVersion {
    DWORD major = 0, minor = 0;
    WORD servicePack = 0;
    bool workstation = true;
};

KernelVersion ReadKernelVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    auto get = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    KernelVersion version;
    if (get == nullptr || get(&info) != 0) return version;
    return {info.dwMajorVersion, info.dwMinorVersion, info.wServicePackMajor,
            info.wProductType == VER_NT_WORKSTATION};
}

TEST(WindowsSystemDescription, NamesTheRunningVersionAndA64BitProcess) {
    const KernelVersion kernel = ReadKernelVersion();
    ASSERT_GE(kernel.major, 5u);
    auto reaches = [&](int major, int minor, int servicePack) {
        const auto m = static_cast<DWORD>(major), n = static_cast<DWORD>(minor);
        return kernel.major != m ? kernel.major > m
               : kernel.minor != n ? kernel.minor > n
                                   : kernel.servicePack >= static_cast<WORD>(servicePack);
    };
    const std::string expectedName = WindowsVersionName(reaches, kernel.workstation);
    ASSERT_NE(expectedName, kUnknownOs);

    auto system = platform::CreateSystemPlatform();
    AppState state;
    std::vector<std::string> messages;
    const std::string line = DescribeSystem(system->roles().facts, state, [&](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(line, expectedName + " 64Bit - Velmor Quietreaper is a 64bit Process");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(state.osIs64Bit);
    EXPECT_EQ(state.osDescription, line);
}

// Systems older than IsWow64Process2 answer only IsWow64Process.
TEST(WindowsBitnessWithoutProcess2, A64BitBuildIsNeverTakenForA32BitOne) {
    struct Case {
        bool isWow64, processIs32;
        const char* line;
    };
    const Case cases[] = {
        {false, false, "Windows 7 64Bit - Velmor Quietreaper is a 64bit Process"},
        {true, true, "Windows 7 64Bit - Velmor Quietreaper is a 32bit Process running in WOW64"},
        {false, true, "Windows 7 32Bit - Velmor Quietreaper is a 32bit Process"},
    };
    for (const Case& test : cases) {
        const auto facts = platform::windows_impl::BitnessWithoutProcess2(test.isWow64, test.processIs32);
        EXPECT_EQ(ComposeSystemDescription("Windows 7", facts.osIs32, facts.isWow64, facts.processIs32), test.line);
    }
}

}  // namespace
}  // namespace qr::test
