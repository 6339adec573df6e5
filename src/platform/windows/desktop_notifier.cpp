// Windows has no notification service for a program without a window: the
// main window shows its notices as the tray icon's balloon, and a run
// without window shows none.
#include "platform/desktop_notifier.h"

namespace qr::platform {

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier() { return nullptr; }

}  // namespace qr::platform
