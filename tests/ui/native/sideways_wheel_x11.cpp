#include "ui/sideways_wheel.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace qr::test {

std::string SendSidewaysWheel(int screenX, int screenY, bool right, int clicks) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return "the display could not be opened";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return "the X server has no test extension";
    }
    XTestFakeMotionEvent(display, -1, screenX, screenY, 0);
    const unsigned button = right ? 7 : 6;
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, button, True, 0);
        XTestFakeButtonEvent(display, button, False, 0);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return {};
}

}  // namespace qr::test
