#include "platform/windows/system_error_text.h"

#include <windows.h>

#include "platform/message_text.h"

namespace qr::platform::windows_impl {

std::string systemErrorText(ErrorCode code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    return WithoutTrailingWhiteSpace(message);  // the table's texts end in CR LF
}

}  // namespace qr::platform::windows_impl
