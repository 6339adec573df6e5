#include "platform/windows/hresult_text.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/system_error_text.h"

namespace qr::platform::windows_impl {
namespace {

// WMI's messages are not in the system's table but in a module of WMI's
// own, loaded from its folder by full path as data only.
std::string wmiModuleText(DWORD code) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::string path = std::string(folder, length) + "\\wbem\\wmiutils.dll";
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return {};
    char* text = nullptr;
    const DWORD size = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      module, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                      reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = size != 0 && text != nullptr ? std::string(text, size) : std::string();
    if (text != nullptr) LocalFree(text);
    FreeLibrary(module);
    return message;
}

// The WMI failures a subscription meets, for systems whose WMI module has
// no message table.
const char* knownWmiText(DWORD code) {
    switch (code) {
        case 0x80041001: return "Generic failure";
        case 0x80041002: return "Not found";
        case 0x80041003: return "Access denied";
        case 0x80041006: return "Out of memory";
        case 0x8004100C: return "Not supported";
        case 0x8004100E: return "Invalid namespace";
        case 0x80041010: return "Invalid class";
        case 0x80041011: return "Provider not found";
        case 0x80041013: return "Provider load failure";
        case 0x80041017: return "Invalid query";
        case 0x80041032: return "Call cancelled";
        case 0x80041033: return "Shutting down";
        default: return nullptr;
    }
}

std::string withoutLineEnd(std::string text) {
    const std::size_t end = text.find_last_not_of("\r\n .");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

std::string hresultText(ErrorCode code) {
    const DWORD value = static_cast<DWORD>(code);
    std::string text = withoutLineEnd(systemErrorText(code));
    if (text.empty()) text = withoutLineEnd(wmiModuleText(value));
    if (text.empty())
        if (const char* known = knownWmiText(value)) text = known;
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(value));
    return text.empty() ? std::string(number) : text + " (" + number + ")";
}

}  // namespace qr::platform::windows_impl
