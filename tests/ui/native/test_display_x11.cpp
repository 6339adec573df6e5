#include "ui/test_display.h"

namespace qr::test {

// The tests' own X server (with_xvfb.sh) starts without a notification area.
bool TestDisplayHasNotificationArea() { return false; }

bool WebViewsRunPages() { return true; }

const char* NewFileAttributesText() { return "FILE_ATTRIBUTE_NORMAL; "; }

}  // namespace qr::test
