#include "platform/windows/system_facts.h"

#include <windows.h>

#include "platform/windows/bitness_fallback.h"
#include "platform/windows/critical_processes.h"
#include "platform/windows/hresult_text.h"
#include "platform/windows/system_error_text.h"

namespace qr::platform::windows_impl {
namespace {

ErrorCode lastError() { return static_cast<ErrorCode>(GetLastError()); }

bool verifyVersion(int major, int minor, int servicePack) {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = static_cast<DWORD>(major);
    info.dwMinorVersion = static_cast<DWORD>(minor);
    info.wServicePackMajor = static_cast<WORD>(servicePack);
    DWORDLONG mask = 0;
    mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

bool isWorkstation() {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    info.wProductType = VER_NT_WORKSTATION;
    DWORDLONG mask = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
    return VerifyVersionInfoW(&info, VER_PRODUCT_TYPE, mask) != FALSE;
}

}  // namespace

// COM and WMI report HRESULTs, whose failures are negative; the system's
// own error codes are not.
std::string errorTextOf(ErrorCode code) { return code < 0 ? hresultText(code) : systemErrorText(code); }

std::chrono::steady_clock::duration WindowsSystemFacts::monotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();  // the performance counter
}

OsVersion WindowsSystemFacts::osVersion() {
    OsVersion facts;
    facts.versionAtLeast = verifyVersion;
    facts.isWorkstation = isWorkstation();
    return facts;
}

BitnessFacts WindowsSystemFacts::bitness() {
    BitnessFacts facts;
    HMODULE kernel = GetModuleHandleA("kernel32");
    using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    auto process2 = reinterpret_cast<IsWow64Process2Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process2")));
    auto process1 = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    if (process2 != nullptr) {
        USHORT processMachine = 0, nativeMachine = 0;
        if (!process2(GetCurrentProcess(), &processMachine, &nativeMachine)) {
            facts.error = lastError();
            return facts;
        }
        if (processMachine != IMAGE_FILE_MACHINE_UNKNOWN) {
            facts.osIs32 = false;
            facts.isWow64 = true;
            facts.processIs32 = true;
        } else if (nativeMachine == IMAGE_FILE_MACHINE_IA64 || nativeMachine == IMAGE_FILE_MACHINE_AMD64 ||
                   nativeMachine == 0xAA64 /* ARM64 */) {
            facts.osIs32 = false;
            facts.processIs32 = false;
        } else if (nativeMachine == IMAGE_FILE_MACHINE_I386 || nativeMachine == IMAGE_FILE_MACHINE_ARM) {
            facts.osIs32 = true;
            facts.processIs32 = true;
        }
        return facts;
    }
    BOOL wow64 = FALSE;
    const bool isWow64 = process1 != nullptr && process1(GetCurrentProcess(), &wow64) && wow64;
    return BitnessWithoutProcess2(isWow64, sizeof(void*) == 4);
}

std::vector<CriticalProcess> WindowsSystemFacts::criticalProcesses() const { return windowsCriticalProcesses(); }

}  // namespace qr::platform::windows_impl
