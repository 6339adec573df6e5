#pragma once
// What the system the window tests draw on offers: a notification area or
// none, and a browser engine that runs the pages of a web view or none.
// The tests' X server on Linux has none unless a test starts one
// (desktop_session.h); wine's desktop, on which the Windows tests draw, has
// one of its own. Forms: native/test_display_x11.cpp, native/test_display_msw.cpp.

namespace qr::test {

bool TestDisplayHasNotificationArea();
// Whether a web view loads and runs its pages (scripts, links, redirects).
bool WebViewsRunPages();

// What the file data page shows as the attributes of a file the build
// wrote: Windows marks every new file for the next backup.
const char* NewFileAttributesText();

}  // namespace qr::test
