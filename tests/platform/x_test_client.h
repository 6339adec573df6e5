#pragma once
// A test's own X client, kept apart so that the Xlib macros stay out of the
// test files.

namespace qr::test {

// The display of $DISPLAY offers the X-Resource extension.
bool displayHasResourceExtension();
// Sends WM_DELETE_WINDOW with the given time field to every child of the
// root window; false when the display cannot be opened.
bool sendMarkedDeleteToAllWindows(long marker);

}  // namespace qr::test
