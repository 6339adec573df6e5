// Test helper: one top-level X window with _NET_WM_PID, WM_CLIENT_MACHINE
// and WM_PROTOCOLS holding WM_DELETE_WINDOW. Exits 0 when asked to close
// through WM_DELETE_WINDOW; ignores SIGTERM, so a test can tell which request
// reached it. "--ignore-delete" ignores the close message too and prints
// "delete ignored T" for each, T being the message's time field, so a test
// can tell its own messages from others. Like a toolkit's hidden client
// leader, it also owns an input-only window that speaks WM_PROTOCOLS; a close
// message to that one prints "input-only window asked" and is ignored, since
// such a window is no window a user could close. Ends by itself after 60 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool ignoreDelete = argc > 1 && std::strcmp(argv[1], "--ignore-delete") == 0;
    signal(SIGTERM, SIG_IGN);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("no display\n", stderr);
        return 2;
    }
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    long pid = getpid();
    Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);

    // Made first, so it stands before the real window in the root's list.
    XSetWindowAttributes none{};
    Window leader = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                                  CopyFromParent, 0, &none);
    XChangeProperty(display, leader, wmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid),
                    1);
    XSetWMProtocols(display, leader, &deleteWindow, 1);

    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 1,
                                        BlackPixel(display, 0), WhitePixel(display, 0));

    char host[256] = {};
    gethostname(host, sizeof host - 1);
    char* hostList[] = {host};
    XTextProperty machine{};
    XStringListToTextProperty(hostList, 1, &machine);
    XSetWMClientMachine(display, window, &machine);

    XStoreName(display, window, "qr_helper_x11_window");
    XChangeProperty(display, window, wmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XSetWMClientMachine(display, leader, &machine);
    XFree(machine.value);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapWindow(display, window);
    XSync(display, False);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    const time_t end = time(nullptr) + 60;
    int fd = ConnectionNumber(display);
    while (time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                if (event.xclient.window == leader) {
                    std::fputs("input-only window asked\n", stdout);
                    std::fflush(stdout);
                    continue;
                }
                if (!ignoreDelete) {
                    XCloseDisplay(display);
                    return 0;
                }
                std::printf("delete ignored %ld\n", event.xclient.data.l[1]);
                std::fflush(stdout);
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{1, 0};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    XCloseDisplay(display);
    return 3;
}
