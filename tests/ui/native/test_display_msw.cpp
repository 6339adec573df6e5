#include "child_process.h"
#include "ui/test_display.h"

namespace qr::test {

// The taskbar's notification area, which wine's desktop also draws.
bool TestDisplayHasNotificationArea() { return true; }

// wine runs a web view's pages only with its Gecko package, which the
// tests' wine prefix goes without (nothing is downloaded).
bool WebViewsRunPages() { return !RunsUnderWine(); }

const char* NewFileAttributesText() { return "FILE_ATTRIBUTE_ARCHIVE; "; }

}  // namespace qr::test
