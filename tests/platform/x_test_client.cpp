#include "x_test_client.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace qr::test {

bool displayHasResourceExtension() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    int event = 0, error = 0;
    bool has = XResQueryExtension(display, &event, &error) != 0;
    XCloseDisplay(display);
    return has;
}

bool sendMarkedDeleteToAllWindows(long marker) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.c_class == InputOnly) continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = children[i];
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = marker;
        XSendEvent(display, children[i], False, NoEventMask, &event);
    }
    if (children != nullptr) XFree(children);
    XCloseDisplay(display);  // flushes and waits for the server
    return true;
}

}  // namespace qr::test
