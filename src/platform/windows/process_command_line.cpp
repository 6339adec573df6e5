#include <windows.h>

#include "platform/windows/details_readers.h"

namespace qr::platform::windows_impl {
namespace {

// What the system returns for the command-line information class: a
// counted wide string followed by its characters.
struct CountedWideString {
    USHORT length;  // in bytes
    USHORT maximumLength;
    PWSTR buffer;
};

constexpr ULONG kProcessCommandLineInformation = 60;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

using QueryInformationProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using StatusToError = ULONG(WINAPI*)(LONG);

template <typename F>
F ntdllFunction(const char* name) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

Result<std::string> statusFailure(LONG status) {
    auto toError = ntdllFunction<StatusToError>("RtlNtStatusToDosError");
    ULONG code = toError != nullptr ? toError(status) : ERROR_ACCESS_DENIED;
    return Result<std::string>::Failure(static_cast<ErrorCode>(code));
}

std::string narrow(const wchar_t* text, int length) {
    if (length <= 0) return {};
    int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

}  // namespace

Result<std::string> readProcessCommandLine(std::uint32_t id) {
    auto query = ntdllFunction<QueryInformationProcess>("NtQueryInformationProcess");
    if (query == nullptr) return Result<std::string>::Failure(ERROR_NOT_SUPPORTED);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return Result<std::string>::Failure(static_cast<ErrorCode>(GetLastError()));
    ULONG needed = 0;
    LONG status = query(process, kProcessCommandLineInformation, nullptr, 0, &needed);
    std::string buffer;
    if (status == kInfoLengthMismatch && needed >= sizeof(CountedWideString)) {
        buffer.assign(needed, '\0');
        status = query(process, kProcessCommandLineInformation, buffer.data(), needed, &needed);
    }
    CloseHandle(process);
    if (status < 0) return statusFailure(status);
    if (buffer.size() < sizeof(CountedWideString)) return std::string();
    const auto* line = reinterpret_cast<const CountedWideString*>(buffer.data());
    return narrow(line->buffer, static_cast<int>(line->length / sizeof(wchar_t)));
}

}  // namespace qr::platform::windows_impl
