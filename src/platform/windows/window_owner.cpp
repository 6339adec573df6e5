#include "platform/window_owner.h"

#include <windows.h>

namespace qr::platform {

Result<std::uint32_t> ProcessOfWindowAt(int x, int y) {
    using R = Result<std::uint32_t>;
    HWND window = WindowFromPoint(POINT{x, y});
    if (window == nullptr) return R::Failure(ERROR_INVALID_WINDOW_HANDLE);
    HWND top = GetAncestor(window, GA_ROOT);
    DWORD owner = 0;
    GetWindowThreadProcessId(top != nullptr ? top : window, &owner);
    if (owner == 0) return R::Failure(static_cast<ErrorCode>(GetLastError()));
    return static_cast<std::uint32_t>(owner);
}

}  // namespace qr::platform
