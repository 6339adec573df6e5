#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <objbase.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/windows/bitness_fallback.h"
#include "platform/windows/critical_processes.h"
#include "platform/windows/shell_icon.h"
#include "platform/windows/details_readers.h"
#include "platform/windows/hresult_text.h"
#include "platform/windows/process_start_trace.h"
#include "platform/windows/system_error_text.h"
#include "platform/windows/windows_process_handle.h"
#include "platform/windows/windows_stop_requests.h"

namespace qr::platform {

std::unique_ptr<Platform> CreateSystemPlatform() { return std::make_unique<windows_impl::WindowsPlatform>(); }

}  // namespace qr::platform

namespace qr::platform::windows_impl {
namespace {

ErrorCode lastError() { return static_cast<ErrorCode>(GetLastError()); }

DWORD accessMask(ProcessAccess access) {
    // PROCESS_ALL_ACCESS as the snapshot asks for it; the kill engine needs
    // SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE.
    return access == ProcessAccess::Full ? 0x1FFFFF : 0x100401;
}

bool isNtPlatform() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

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

// An argument as CommandLineToArgvW reads it back.
std::string quoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

}  // namespace

// ---- processes ---------------------------------------------------------

Result<std::vector<std::uint32_t>> WindowsPlatform::enumerateProcessIds() {
    // EnumProcesses says nothing of ids that did not fit: only a result
    // smaller than the buffer is known to be complete.
    std::vector<DWORD> ids(1024);
    for (;;) {
        const DWORD size = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        DWORD bytes = 0;
        if (!EnumProcesses(ids.data(), size, &bytes)) return Result<std::vector<std::uint32_t>>::Failure(lastError());
        if (bytes < size) {
            ids.resize(bytes / sizeof(DWORD));
            return std::vector<std::uint32_t>(ids.begin(), ids.end());
        }
        ids.resize(ids.size() * 2);
    }
}

Result<ProcessHandlePtr> WindowsPlatform::openProcess(std::uint32_t id, ProcessAccess access) {
    HANDLE handle = OpenProcess(accessMask(access), FALSE, id);
    if (handle == nullptr) return Result<ProcessHandlePtr>::Failure(lastError());
    // A process that has ended lives on while any program holds a handle to
    // it; it is gone all the same, and closing or terminating it would be
    // reported as a kill that never happened.
    if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) {
        CloseHandle(handle);
        return Result<ProcessHandlePtr>::Failure(processGoneError());
    }
    return ProcessHandlePtr(new WindowsProcessHandle(id, handle));
}

Result<ProcessHandlePtr> WindowsPlatform::OpenProcessWithDebugPrivilege(std::uint32_t id, ProcessAccess access) {
    using R = Result<ProcessHandlePtr>;
    R first = openProcess(id, access);
    if (first || first.error() != ERROR_ACCESS_DENIED) return first;
    if (!isNtPlatform()) return R::Failure(ERROR_ACCESS_DENIED);

    HANDLE token = nullptr;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, FALSE, &token)) {
        if (GetLastError() != ERROR_NO_TOKEN) return R::Failure(lastError());
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return R::Failure(lastError());
    }
    TOKEN_PRIVILEGES enable{};
    enable.PrivilegeCount = 1;
    enable.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = sizeof previous;
    if (!LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &enable.Privileges[0].Luid) ||
        !AdjustTokenPrivileges(token, FALSE, &enable, sizeof previous, &previous, &previousSize)) {
        ErrorCode error = lastError();
        CloseHandle(token);
        return R::Failure(error);
    }
    if (GetLastError() == ERROR_NOT_ALL_ASSIGNED) {  // the user does not hold the privilege
        CloseHandle(token);
        return R::Failure(ERROR_ACCESS_DENIED);
    }
    R second = openProcess(id, access);
    AdjustTokenPrivileges(token, FALSE, &previous, sizeof previous, nullptr, nullptr);
    CloseHandle(token);
    return second;
}

void WindowsPlatform::requestWindowsClose(std::uint32_t id) { postCloseToWindows(id); }

void WindowsPlatform::requestCloseAll(const std::vector<ProcessHandle*>& handles) {
    std::vector<std::uint32_t> ids;
    ids.reserve(handles.size());
    for (const ProcessHandle* handle : handles) ids.push_back(handle->id());
    postCloseToWindowsOf(std::move(ids));
}

Result<bool> WindowsPlatform::IsRunningAsAdmin() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return Result<bool>::Failure(lastError());
    BOOL member = FALSE;
    BOOL checked = CheckTokenMembership(nullptr, administrators, &member);
    ErrorCode error = checked ? 0 : lastError();
    FreeSid(administrators);
    if (!checked) return Result<bool>::Failure(error);
    return member != FALSE;
}

Result<bool> WindowsPlatform::IsUserInAdminGroup() {
    // The user is an administrator when the full token (the linked one of a
    // filtered, unelevated token) holds the Administrators group.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token))
        return Result<bool>::Failure(lastError());
    HANDLE checkToken = nullptr;
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    if (GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size) && type == TokenElevationTypeLimited) {
        TOKEN_LINKED_TOKEN linked{};
        if (GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &size)) checkToken = linked.LinkedToken;
    }
    if (checkToken == nullptr && !DuplicateToken(token, SecurityIdentification, &checkToken)) {
        ErrorCode error = lastError();
        CloseHandle(token);
        return Result<bool>::Failure(error);
    }
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    BOOL member = FALSE;
    ErrorCode error = 0;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators) ||
        !CheckTokenMembership(checkToken, administrators, &member))
        error = lastError();
    if (administrators != nullptr) FreeSid(administrators);
    CloseHandle(checkToken);
    CloseHandle(token);
    if (error != 0) return Result<bool>::Failure(error);
    return member != FALSE;
}

// ---- paths and drives --------------------------------------------------

std::vector<DriveMapping> WindowsPlatform::queryDriveMappings() {
    std::vector<DriveMapping> drives;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        char drive[3] = {letter, ':', '\0'};
        char target[MAX_PATH] = {};
        if (QueryDosDeviceA(drive, target, MAX_PATH) == 0) continue;  // not mapped: no gap
        drives.push_back({drive, target, target});
    }
    return drives;
}

PathParts WindowsPlatform::splitPath(const std::string& path) {
    char drive[MAX_PATH] = {}, folder[MAX_PATH] = {}, name[MAX_PATH] = {}, extension[MAX_PATH] = {};
    _splitpath_s(path.c_str(), drive, MAX_PATH, folder, MAX_PATH, name, MAX_PATH, extension, MAX_PATH);
    PathParts parts;
    parts.drive = drive;
    parts.folder = folder;
    parts.baseName = name;
    parts.extension = extension[0] == '.' ? extension + 1 : extension;
    // An image without extension gets a trailing dot, as the engine has always composed it.
    parts.fileName = parts.baseName + "." + parts.extension;
    return parts;
}

std::vector<CriticalProcess> WindowsPlatform::criticalProcesses() const { return windowsCriticalProcesses(); }

// ---- errors, clock, system ---------------------------------------------

std::unique_ptr<StopRequests> WindowsPlatform::watchStopRequests() {
    if (auto watcher = WatchStopRequests(false)) return watcher;
    return Platform::watchStopRequests();
}

std::unique_ptr<StopRequests> WindowsPlatform::watchStopRequestsWithoutWindow() {
    if (auto watcher = WatchStopRequests(true)) return watcher;
    return Platform::watchStopRequests();
}

// COM and WMI report HRESULTs, whose failures are negative; the system's
// own error codes are not.
std::string WindowsPlatform::errorText(ErrorCode code) { return code < 0 ? hresultText(code) : systemErrorText(code); }

Result<std::unique_ptr<ProcessEvents>> WindowsPlatform::openProcessEvents() { return openProcessStartTrace(); }

ErrorCode WindowsPlatform::processGoneError() const { return ERROR_INVALID_PARAMETER; }

std::uint32_t WindowsPlatform::ownProcessId() const { return GetCurrentProcessId(); }

std::chrono::steady_clock::duration WindowsPlatform::monotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();  // the performance counter
}

SystemFacts WindowsPlatform::systemFacts() {
    SystemFacts facts;
    facts.versionAtLeast = verifyVersion;
    facts.isWorkstation = isWorkstation();
    return facts;
}

BitnessFacts WindowsPlatform::bitness() {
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

// ---- settings key ------------------------------------------------------

namespace {

// The key below the current user's root. QR_SETTINGS_ROOT, when set, names
// a key that stands in for that root (the way XDG_CONFIG_HOME moves the key
// file on Linux), so that a run can keep its settings apart from the
// user's own.
std::string settingsKeyPath(const std::string& key) {
    char root[512] = {};
    const DWORD length = GetEnvironmentVariableA("QR_SETTINGS_ROOT", root, sizeof root);
    if (length == 0 || length >= sizeof root) return key;
    return std::string(root, length) + "\\" + key;
}

}  // namespace

Result<SettingValue> WindowsPlatform::readSetting(const std::string& key, const std::string& name,
                                                  std::size_t maxBytes) {
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status != ERROR_SUCCESS) return Result<SettingValue>::Failure(status);
    std::string buffer(maxBytes, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(maxBytes);
    status = RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return Result<SettingValue>::Failure(status);  // ERROR_MORE_DATA when too long
    buffer.resize(size);
    return SettingValue{type, buffer};
}

Status WindowsPlatform::writeSetting(const std::string& key, const std::string& name, const SettingValue& value) {
    HKEY handle = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (status != ERROR_SUCCESS) return Status::Failure(status);
    status = RegSetValueExA(handle, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.bytes.data()),
                            static_cast<DWORD>(value.bytes.size()));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? Status::Success() : Status::Failure(status);
}

Status WindowsPlatform::createSettingsKey(const std::string& key) {
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) return Status::Failure(status);
    RegCloseKey(handle);
    return Status::Success();
}

ErrorCode WindowsPlatform::moreDataError() const { return ERROR_MORE_DATA; }

ErrorCode WindowsPlatform::missingKeyError() const { return ERROR_FILE_NOT_FOUND; }

// ---- environment -------------------------------------------------------

std::string WindowsPlatform::programDataFolder() {
    char folder[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("PROGRAMDATA", folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

Status WindowsPlatform::createFolder(const std::string& path) {
    int result = SHCreateDirectoryExA(nullptr, path.c_str(), nullptr);
    if (result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS) return Status::Success();
    return Status::Failure(result);
}

bool WindowsPlatform::fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPlatform::ownExecutablePath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

namespace {

// The program's own module: its export table holds the windows' entry.
class WindowsProgramLibrary final : public ProgramLibrary {
public:
    void* symbol(const std::string& name) override {
        return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), name.c_str()));
    }
};

}  // namespace

// The windows are linked into the program on Windows (one static exe; a DLL
// could not leave the core's symbols to the program that loads it), so every
// library of the program is the program itself.
ProgramLibraryOpen WindowsPlatform::openProgramLibrary(const std::string&) {
    ProgramLibraryOpen opened;
    opened.library = std::make_unique<WindowsProgramLibrary>();
    return opened;
}

// ---- shell -------------------------------------------------------------

std::string WindowsPlatform::findIconFile(const std::string& executablePath) {
    // The executable carries its own icon resource, which the shell draws
    // (readShellIcon).
    return fileExists(executablePath) ? executablePath : std::string();
}

std::optional<IconImage> WindowsPlatform::readShellIcon(const std::string& iconFile) {
    return readShellIconOf(iconFile);
}

bool WindowsPlatform::hasInternetConnection(const std::string& webHost) {
    // The system's own view of its connections; the host plays no part in it.
    static_cast<void>(webHost);
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

Status WindowsPlatform::openUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return _strnicmp(url.c_str(), prefix, std::strlen(prefix)) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) return Status::Failure(ERROR_INVALID_PARAMETER);
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? Status::Success() : Status::Failure(static_cast<ErrorCode>(result));
}

Status WindowsPlatform::relaunchElevated(const std::vector<std::string>& arguments) {
    std::string program = ownExecutablePath();
    std::string parameters;
    for (const std::string& argument : arguments) parameters += (parameters.empty() ? "" : " ") + quoteArgument(argument);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.lpVerb = "runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_NORMAL;
    // Called beside the window, on a thread of its own: the shell's verbs
    // need COM there. A thread that has it already keeps its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const bool started = ShellExecuteExA(&info) != FALSE;
    const ErrorCode error = started ? 0 : lastError();  // ERROR_CANCELLED when declined
    if (SUCCEEDED(com)) CoUninitialize();
    return started ? Status::Success() : Status::Failure(error);
}

bool WindowsPlatform::isServiceHost(std::uint32_t /*id*/, const std::string& name) {
    return _stricmp(name.c_str(), "svchost.exe") == 0;
}

Result<FileVersionResource> WindowsPlatform::readFileVersion(const std::string& path) {
    return readFileVersionResource(path);
}

Result<std::vector<ModuleEntry>> WindowsPlatform::readModules(std::uint32_t id) { return readModuleSnapshot(id); }

ServicesAnswer WindowsPlatform::queryServices(std::uint32_t id) { return queryWmiServices(id); }

Result<std::string> WindowsPlatform::readCommandLine(std::uint32_t id) { return readProcessCommandLine(id); }

Result<std::uint32_t> WindowsPlatform::parentProcessId(std::uint32_t id) { return readParentProcessId(id); }

Result<FileAttributeData> WindowsPlatform::readFileAttributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return Result<FileAttributeData>::Failure(lastError());
    }
    auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    FileAttributeData result;
    result.attributes = data.dwFileAttributes;
    result.creationTime = join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime);
    result.lastAccessTime = join(data.ftLastAccessTime.dwHighDateTime, data.ftLastAccessTime.dwLowDateTime);
    result.lastWriteTime = join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    result.size = join(data.nFileSizeHigh, data.nFileSizeLow);
    return result;
}

}  // namespace qr::platform::windows_impl
