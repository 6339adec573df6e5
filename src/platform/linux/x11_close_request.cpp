#include "platform/linux/x11_close_request.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qr::platform::linux_impl {
namespace {

// Windows may vanish between listing and asking; Xlib's default handler
// would end the program on the BadWindow that follows. Errors on our own
// connection are ignored, others go to whoever handled them before.
Display* trappedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

int ignoreOwnErrors(Display* display, XErrorEvent* event) {
    if (display == trappedDisplay) return 0;
    return previousHandler != nullptr ? previousHandler(display, event) : 0;
}

class Connection {
public:
    Connection() {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') return;
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return;
        trappedDisplay = display_;
        previousHandler = XSetErrorHandler(ignoreOwnErrors);
    }
    ~Connection() {
        if (display_ == nullptr) return;
        XCloseDisplay(display_);
        XSetErrorHandler(previousHandler);
        trappedDisplay = nullptr;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_ = nullptr;
};

// A window property read as an array of 32-bit items (longs in Xlib).
std::vector<unsigned long> cardinalProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actualType, &actualFormat, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && actualFormat == 32) {
            auto* items = reinterpret_cast<unsigned long*>(data);
            values.assign(items, items + count);
        }
    }
    if (data != nullptr) XFree(data);
    return values;
}

bool hasDeleteProtocol(Display* display, Window window, Atom deleteWindow) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

// Without a window manager's client list: the children of the root window,
// and their descendants that speak WM_PROTOCOLS (clients under a reparenting
// manager that publishes no list).
void collectTree(Display* display, Window parent, bool topLevel, Atom protocols, std::vector<Window>& out) {
    constexpr std::size_t kMaxWindows = 20000;
    Window root = None, up = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return;
    for (unsigned int i = 0; i < count && out.size() < kMaxWindows; ++i) {
        Window child = children[i];
        if (topLevel || !cardinalProperty(display, child, protocols, XA_ATOM).empty()) out.push_back(child);
        collectTree(display, child, false, protocols, out);
    }
    if (children != nullptr) XFree(children);
}

std::vector<Window> candidateWindows(Display* display) {
    Window root = DefaultRootWindow(display);
    Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    std::vector<Window> windows;
    for (unsigned long w : cardinalProperty(display, root, clientList, XA_WINDOW)) windows.push_back(w);
    if (windows.empty()) collectTree(display, root, true, XInternAtom(display, "WM_PROTOCOLS", False), windows);
    return windows;
}

// Decides whether a window belongs to the process.
class OwnerTest {
public:
    OwnerTest(Display* display, std::uint32_t id) : display_(display), id_(id) {
        int event = 0, error = 0, major = 0, minor = 0;
        useResources_ = XResQueryExtension(display, &event, &error) && XResQueryVersion(display, &major, &minor) &&
                        (major > 1 || (major == 1 && minor >= 2));
        if (useResources_) collectClientRanges();
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) host_ = host;
        wmPid_ = XInternAtom(display, "_NET_WM_PID", False);
    }

    bool owns(Window window) const {
        if (useResources_) {
            for (const auto& range : ranges_)
                if ((window & ~range.mask) == range.base) return true;
            return false;
        }
        return ownsByProperties(window);
    }

private:
    struct ClientRange {
        XID base;
        XID mask;
    };

    // The X server knows each local client's pid: keep the id ranges of the
    // clients that are this process.
    void collectClientRanges() {
        XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
        long idCount = 0;
        XResClientIdValue* ids = nullptr;
        if (XResQueryClientIds(display_, 1, &all, &idCount, &ids) != Success) {
            useResources_ = false;
            return;
        }
        std::vector<XID> bases;
        for (long i = 0; i < idCount; ++i) {
            // The value's leading member is the client id it describes.
            const auto& client = *reinterpret_cast<const XResClientIdSpec*>(&ids[i]);
            if ((client.mask & XRES_CLIENT_ID_PID_MASK) && XResGetClientPid(&ids[i]) == static_cast<pid_t>(id_))
                bases.push_back(client.client);
        }
        XResClientIdsDestroy(idCount, ids);
        if (bases.empty()) return;

        int clientCount = 0;
        XResClient* clients = nullptr;
        // Unlike XResQueryClientIds, this call returns non-zero on success.
        if (XResQueryClients(display_, &clientCount, &clients) == 0) return;
        for (int i = 0; i < clientCount; ++i)
            for (XID base : bases)
                if (clients[i].resource_base == base) ranges_.push_back({base, clients[i].resource_mask});
        XFree(clients);
    }

    bool ownsByProperties(Window window) const {
        std::vector<unsigned long> pid = cardinalProperty(display_, window, wmPid_, XA_CARDINAL);
        if (pid.empty() || pid[0] != id_) return false;
        XTextProperty machine{};
        bool local = false;
        if (XGetWMClientMachine(display_, window, &machine) != 0 && machine.value != nullptr) {
            local = machine.format == 8 &&
                    std::string(reinterpret_cast<char*>(machine.value), machine.nitems) == host_;
            XFree(machine.value);
        }
        return local;
    }

    Display* display_;
    std::uint32_t id_;
    bool useResources_ = false;
    std::vector<ClientRange> ranges_;
    std::string host_;
    Atom wmPid_ = None;
};

// An input-only window shows nothing a user could close; toolkits keep one
// as their hidden client leader, and closing it breaks the toolkit.
bool isInputOnly(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.c_class == InputOnly;
}

void sendDeleteWindow(Display* display, Window window, Atom protocols, Atom deleteWindow) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int requestWindowsCloseX11(std::uint32_t id) {
    Connection connection;
    Display* display = connection.get();
    if (display == nullptr) return 0;
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    OwnerTest owner(display, id);
    int asked = 0;
    for (Window window : candidateWindows(display)) {
        if (!owner.owns(window) || !hasDeleteProtocol(display, window, deleteWindow) || isInputOnly(display, window))
            continue;
        sendDeleteWindow(display, window, protocols, deleteWindow);
        ++asked;
    }
    XFlush(display);
    return asked;
}

}  // namespace qr::platform::linux_impl
