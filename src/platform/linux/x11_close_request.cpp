#include "platform/linux/x11_close_request.h"

#include <unistd.h>
#include <xcb/res.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace qr::platform::linux_impl {
namespace {

// The X client an id answer of the X-Resource extension is about, and the
// kinds of id (a mask) that the answer carries.
struct ClientIdentity {
    std::uint32_t client;
    std::uint32_t idKinds;
};

ClientIdentity IdentityOf(const xcb_res_client_id_value_t& value) {
    return {value.spec.client, value.spec.mask};  // the library's member names
}

constexpr std::size_t kMaxWindows = 20000;
constexpr std::size_t kMaxVisited = 200000;
// Requests in flight at a time: a server that stops answering leaves only
// these waiting, and writing them never fills the socket.
constexpr std::size_t kInFlight = 256;

using WantedPids = std::function<bool(std::uint32_t)>;

struct Atoms {
    xcb_atom_t protocols = XCB_NONE;
    xcb_atom_t deleteWindow = XCB_NONE;
    xcb_atom_t clientList = XCB_NONE;
    xcb_atom_t wmPid = XCB_NONE;
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t modalState = XCB_NONE;
};

// Sends request i for every item and hands reply i (null after an error
// reply) to take, a few at a time and in order. False when the server
// stopped answering.
template <typename Send, typename Take>
bool forEachReply(XConnection& x, std::size_t count, Send send, Take take) {
    std::vector<unsigned int> sequences;
    for (std::size_t start = 0; start < count; start += kInFlight) {
        const std::size_t end = std::min(count, start + kInFlight);
        sequences.clear();
        for (std::size_t i = start; i < end; ++i) sequences.push_back(send(i));
        for (std::size_t i = start; i < end; ++i) {
            XReply<void> reply = x.wait<void>(sequences[i - start]);
            if (!x.usable()) return false;
            take(i, reply.get());
        }
    }
    return true;
}

unsigned int askProperty(XConnection& x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    return xcb_get_property(x.get(), 0, window, property, type, 0, 1u << 20).sequence;
}

// A property's 32-bit items when it has the given type.
std::vector<std::uint32_t> items32(const void* reply, xcb_atom_t type) {
    const auto* property = static_cast<const xcb_get_property_reply_t*>(reply);
    if (property == nullptr || property->type != type || property->format != 32) return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(property));
    return {data, data + property->value_len};
}

std::string text8(const void* reply) {
    const auto* property = static_cast<const xcb_get_property_reply_t*>(reply);
    if (property == nullptr || property->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(property)), property->value_len};
}

bool internAtoms(XConnection& x, Atoms& atoms) {
    const char* names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_CLIENT_LIST",
                           "_NET_WM_PID",  "_NET_WM_STATE",    "_NET_WM_STATE_MODAL"};
    xcb_atom_t* targets[] = {&atoms.protocols, &atoms.deleteWindow, &atoms.clientList,
                             &atoms.wmPid,     &atoms.wmState,      &atoms.modalState};
    return forEachReply(
        x, std::size(names),
        [&](std::size_t i) {
            return xcb_intern_atom(x.get(), 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]).sequence;
        },
        [&](std::size_t i, const void* reply) {
            if (reply != nullptr) *targets[i] = static_cast<const xcb_intern_atom_reply_t*>(reply)->atom;
        });
}

// Without a window manager's client list: the children of the root window,
// and their descendants that speak WM_PROTOCOLS (clients under a reparenting
// manager that publishes no list).
void walkTree(XConnection& x, const Atoms& atoms, std::vector<xcb_window_t>& out) {
    std::vector<xcb_window_t> level{x.root()};
    std::size_t visited = 0;
    for (bool topLevel = true; !level.empty() && out.size() < kMaxWindows && visited < kMaxVisited; topLevel = false) {
        std::vector<xcb_window_t> children;
        const bool answered = forEachReply(
            x, level.size(), [&](std::size_t i) { return xcb_query_tree(x.get(), level[i]).sequence; },
            [&](std::size_t, const void* reply) {
                if (reply == nullptr) return;
                const auto* tree = static_cast<const xcb_query_tree_reply_t*>(reply);
                const xcb_window_t* first = xcb_query_tree_children(tree);
                children.insert(children.end(), first, first + xcb_query_tree_children_length(tree));
            });
        if (!answered) return;
        visited += children.size();
        if (topLevel) {
            out.insert(out.end(), children.begin(), children.end());
        } else if (!forEachReply(
                       x, children.size(),
                       [&](std::size_t i) { return askProperty(x, children[i], atoms.protocols, XCB_ATOM_ATOM); },
                       [&](std::size_t i, const void* reply) {
                           if (!items32(reply, XCB_ATOM_ATOM).empty()) out.push_back(children[i]);
                       })) {
            return;
        }
        level = std::move(children);
    }
    if (out.size() > kMaxWindows) out.resize(kMaxWindows);
}

std::vector<xcb_window_t> candidateWindows(XConnection& x, const Atoms& atoms) {
    std::vector<xcb_window_t> windows;
    XReply<void> list = x.wait<void>(askProperty(x, x.root(), atoms.clientList, XCB_ATOM_WINDOW));
    for (std::uint32_t window : items32(list.get(), XCB_ATOM_WINDOW)) windows.push_back(window);
    if (windows.empty() && x.usable()) walkTree(x, atoms, windows);
    return windows;
}

// The resource id range of each X client that is one of the wanted
// processes, as the X-Resource extension tells; nothing when the server
// has no usable extension.
struct ClientRange {
    std::uint32_t base;
    std::uint32_t mask;
    std::uint32_t pid;
};

std::optional<std::vector<ClientRange>> clientRanges(XConnection& x, const WantedPids& wanted) {
    xcb_connection_t* c = x.get();
    // Once a later request is answered, the extension's presence is known
    // and asking for it no longer waits on the server.
    xcb_prefetch_extension_data(c, &xcb_res_id);
    if (!x.sync()) return std::nullopt;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    if (extension == nullptr || extension->present == 0) return std::nullopt;
    auto version = x.wait<xcb_res_query_version_reply_t>(xcb_res_query_version(c, 1, 2).sequence);
    if (!version || version->server_major < 1 || (version->server_major == 1 && version->server_minor < 2))
        return std::nullopt;

    xcb_res_client_id_spec_t all{0, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto ids = x.wait<xcb_res_query_client_ids_reply_t>(xcb_res_query_client_ids(c, 1, &all).sequence);
    if (!ids) return std::nullopt;
    std::map<std::uint32_t, std::uint32_t> pidOfClient;
    for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        const xcb_res_client_id_value_t* value = it.data;
        const ClientIdentity identity = IdentityOf(*value);
        if ((identity.idKinds & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) == 0 ||
            xcb_res_client_id_value_value_length(value) < 1)
            continue;
        const std::uint32_t pid = *xcb_res_client_id_value_value(value);
        if (wanted(pid)) pidOfClient[identity.client] = pid;
    }
    std::vector<ClientRange> ranges;
    if (pidOfClient.empty()) return ranges;
    auto clients = x.wait<xcb_res_query_clients_reply_t>(xcb_res_query_clients(c).sequence);
    if (!clients) return ranges;
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem > 0; xcb_res_client_next(&it)) {
        auto found = pidOfClient.find(it.data->resource_base);
        if (found != pidOfClient.end()) ranges.push_back({it.data->resource_base, it.data->resource_mask, found->second});
    }
    return ranges;
}

std::string hostName() {
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? host : "";
}

// The process each window belongs to, 0 when it is none of the wanted: by
// the X server's client ids where it has them, else by _NET_WM_PID with
// WM_CLIENT_MACHINE naming this host.
std::vector<std::uint32_t> windowOwners(XConnection& x, const Atoms& atoms, const std::vector<xcb_window_t>& windows,
                                        const WantedPids& wanted) {
    std::vector<std::uint32_t> owners(windows.size(), 0);
    if (auto ranges = clientRanges(x, wanted)) {
        for (std::size_t i = 0; i < windows.size(); ++i)
            for (const ClientRange& range : *ranges)
                if ((windows[i] & ~range.mask) == range.base) owners[i] = range.pid;
        return owners;
    }
    const std::string host = hostName();
    std::vector<std::uint32_t> pids(windows.size(), 0);
    forEachReply(
        x, windows.size() * 2,
        [&](std::size_t i) {
            return i % 2 == 0 ? askProperty(x, windows[i / 2], atoms.wmPid, XCB_ATOM_CARDINAL)
                              : askProperty(x, windows[i / 2], XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY);
        },
        [&](std::size_t i, const void* reply) {
            if (i % 2 == 0) {
                const auto pid = items32(reply, XCB_ATOM_CARDINAL);
                if (!pid.empty() && wanted(pid[0])) pids[i / 2] = pid[0];
            } else if (pids[i / 2] != 0 && text8(reply) == host) {
                owners[i / 2] = pids[i / 2];
            }
        });
    return owners;
}

// Keeps the windows a user could close with WM_DELETE_WINDOW. An input-only
// window shows nothing; toolkits keep one as their hidden client leader, and
// closing it breaks the toolkit. While a process shows a modal window, that
// window is all a user can close: the windows it blocks would otherwise take
// their close request once the modal one has gone, in whatever order the
// server lists them, and a program asking "save first?" would end unasked.
std::vector<std::size_t> closableWindows(XConnection& x, const Atoms& atoms, const std::vector<xcb_window_t>& windows,
                                         const std::vector<std::uint32_t>& owners) {
    std::vector<std::size_t> owned;
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (owners[i] != 0) owned.push_back(i);
    std::vector<bool> speaks(owned.size(), false), visible(owned.size(), false), shown(owned.size(), false),
        modal(owned.size(), false);
    forEachReply(
        x, owned.size() * 3,
        [&](std::size_t i) {
            const xcb_window_t window = windows[owned[i / 3]];
            if (i % 3 == 0) return askProperty(x, window, atoms.protocols, XCB_ATOM_ATOM);
            if (i % 3 == 1) return xcb_get_window_attributes(x.get(), window).sequence;
            return askProperty(x, window, atoms.wmState, XCB_ATOM_ATOM);
        },
        [&](std::size_t i, const void* reply) {
            const std::size_t k = i / 3;
            if (i % 3 == 0) {
                for (std::uint32_t atom : items32(reply, XCB_ATOM_ATOM)) speaks[k] = speaks[k] || atom == atoms.deleteWindow;
            } else if (i % 3 == 1 && reply != nullptr) {
                const auto* attributes = static_cast<const xcb_get_window_attributes_reply_t*>(reply);
                visible[k] = attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
                shown[k] = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            } else if (i % 3 == 2 && atoms.modalState != XCB_NONE) {
                for (std::uint32_t atom : items32(reply, XCB_ATOM_ATOM)) modal[k] = modal[k] || atom == atoms.modalState;
            }
        });
    std::set<std::uint32_t> showingModal;
    for (std::size_t k = 0; k < owned.size(); ++k)
        if (speaks[k] && visible[k] && shown[k] && modal[k]) showingModal.insert(owners[owned[k]]);
    std::vector<std::size_t> closable;
    for (std::size_t k = 0; k < owned.size(); ++k) {
        if (!speaks[k] || !visible[k]) continue;
        if (showingModal.count(owners[owned[k]]) != 0 && !(shown[k] && modal[k])) continue;
        closable.push_back(owned[k]);
    }
    return closable;
}

void sendDeleteWindow(XConnection& x, xcb_window_t window, const Atoms& atoms) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atoms.protocols;
    event.data.data32[0] = atoms.deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

}  // namespace

std::vector<bool> requestWindowsCloseX11(const std::vector<std::uint32_t>& ids, XConnector& connector) {
    std::vector<bool> asked(ids.size(), false);
    if (ids.empty()) return asked;
    std::unique_ptr<XConnection> x = connector.connect(kXConnectLimit, kXWorkLimit);
    if (!x || x->root() == XCB_NONE) return asked;
    Atoms atoms;
    if (!internAtoms(*x, atoms)) return asked;
    const std::vector<xcb_window_t> windows = candidateWindows(*x, atoms);
    const std::set<std::uint32_t> wanted(ids.begin(), ids.end());
    const std::vector<std::uint32_t> owners =
        windowOwners(*x, atoms, windows, [&wanted](std::uint32_t pid) { return wanted.count(pid) != 0; });
    const std::vector<std::size_t> closable = closableWindows(*x, atoms, windows, owners);
    if (!x->usable()) return asked;  // half an answer: none asked, all get the signal

    std::set<std::uint32_t> closed;
    for (std::size_t i : closable) {
        sendDeleteWindow(*x, windows[i], atoms);
        closed.insert(owners[i]);
    }
    // Closing the connection at once could drop what the server has not
    // read yet; one bounded round trip makes sure it has taken the messages.
    x->sync();
    for (std::size_t i = 0; i < ids.size(); ++i) asked[i] = closed.count(ids[i]) != 0;
    return asked;
}

std::uint32_t windowOwnerX11(XConnection& x, std::uint32_t window) {
    Atoms atoms;
    if (!internAtoms(x, atoms)) return 0;
    const std::vector<std::uint32_t> owners =
        windowOwners(x, atoms, {static_cast<xcb_window_t>(window)}, [](std::uint32_t pid) { return pid != 0; });
    return owners.front();
}

}  // namespace qr::platform::linux_impl
