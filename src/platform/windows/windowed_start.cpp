#include "platform/windows/windowed_start.h"

#include <windows.h>

#include <ostream>
#include <string>

#include "platform/windows/system_error_text.h"

namespace qr::platform::windows_impl {
namespace {

constexpr wchar_t kWindowedProgram[] = L"quietreaper.exe";

// What follows the program's own name on a command line, as the system's
// argument rules split it: a quoted name ends at the next quote, any other
// at the first blank or tab.
const wchar_t* ArgumentsAfterProgramName(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') ++line;
        if (*line == L'"') ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

std::wstring OwnFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace

int StartWindowedProgramBeside(std::ostream& err) {
    const std::wstring program = OwnFolder() + kWindowedProgram;
    // The arguments are handed on as typed, so that the windowed program
    // splits them as this one did.
    std::wstring commandLine = L"\"" + program + L"\"";
    const wchar_t* arguments = ArgumentsAfterProgramName(GetCommandLineW());
    if (*arguments != L'\0') commandLine += L" " + std::wstring(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        const DWORD error = GetLastError();
        err << "Velmor Quietreaper: " << Narrow(program) << " cannot be started: " << systemErrorText(error) << '\n';
        return 2;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

}  // namespace qr::platform::windows_impl
