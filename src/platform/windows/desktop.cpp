#include "platform/windows/desktop.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>

#include "platform/windows/file_system.h"
#include "platform/windows/shell_icon.h"

namespace qr::platform::windows_impl {
namespace {

ErrorCode lastError() { return static_cast<ErrorCode>(GetLastError()); }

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

Result<bool> WindowsDesktop::isRunningAsAdmin() {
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

Result<bool> WindowsDesktop::isUserInAdminGroup() {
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
ProgramLibraryOpen WindowsDesktop::openProgramLibrary(const std::string&) {
    ProgramLibraryOpen opened;
    opened.library = std::make_unique<WindowsProgramLibrary>();
    return opened;
}

std::string WindowsDesktop::findIconFile(const std::string& executablePath) {
    // The executable carries its own icon resource, which the shell draws
    // (readShellIcon).
    return GetFileAttributesA(executablePath.c_str()) != INVALID_FILE_ATTRIBUTES ? executablePath : std::string();
}

std::optional<IconImage> WindowsDesktop::readShellIcon(const std::string& iconFile) {
    return readShellIconOf(iconFile);
}

Status WindowsDesktop::openUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return _strnicmp(url.c_str(), prefix, std::strlen(prefix)) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) return Status::Failure(ERROR_INVALID_PARAMETER);
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? Status::Success() : Status::Failure(static_cast<ErrorCode>(result));
}

Status WindowsDesktop::relaunchElevated(const std::vector<std::string>& arguments) {
    std::string program = ownModulePath();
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

}  // namespace qr::platform::windows_impl
