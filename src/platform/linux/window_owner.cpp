#include "platform/window_owner.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/linux/x11_close_request.h"
#include "platform/linux/x_connection.h"

namespace qr::platform {
namespace {

using linux_impl::XConnection;
using linux_impl::XReply;

// Depth below the root's child at which a reparenting window manager puts
// its client, at most.
constexpr int kClientDepth = 4;

bool HasProperty(XConnection& x, xcb_window_t window, xcb_atom_t property) {
    auto reply = x.wait<xcb_get_property_reply_t>(
        xcb_get_property(x.get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0).sequence);
    return reply && reply->type != XCB_NONE;
}

// The client window in the frame: the first window at or below it, breadth
// first, that carries WM_STATE (set by the window manager on its clients);
// the frame itself without a window manager.
xcb_window_t ClientIn(XConnection& x, xcb_window_t frame) {
    const char name[] = "WM_STATE";
    auto atom = x.wait<xcb_intern_atom_reply_t>(
        xcb_intern_atom(x.get(), 1, static_cast<std::uint16_t>(std::strlen(name)), name).sequence);
    if (!atom || atom->atom == XCB_NONE) return frame;
    std::vector<xcb_window_t> level{frame};
    for (int depth = 0; depth <= kClientDepth && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t window : level) {
            if (HasProperty(x, window, atom->atom)) return window;
            auto tree = x.wait<xcb_query_tree_reply_t>(xcb_query_tree(x.get(), window).sequence);
            if (!tree) continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        level = std::move(next);
    }
    return frame;
}

}  // namespace

Result<std::uint32_t> ProcessOfWindowAt(int px, int py) {
    using R = Result<std::uint32_t>;
    linux_impl::XConnector connector;
    std::unique_ptr<XConnection> x = connector.connect(linux_impl::kXConnectLimit, linux_impl::kXWorkLimit);
    if (!x || x->root() == XCB_NONE) return R::Failure(ENXIO);
    auto at = x->wait<xcb_translate_coordinates_reply_t>(
        xcb_translate_coordinates(x->get(), x->root(), x->root(), static_cast<std::int16_t>(px),
                                  static_cast<std::int16_t>(py))
            .sequence);
    if (!at) return R::Failure(EIO);
    if (at->child == XCB_NONE) return R::Failure(ENOENT);  // the bare desktop
    const xcb_window_t client = ClientIn(*x, at->child);
    std::uint32_t owner = linux_impl::windowOwnerX11(*x, client);
    if (owner == 0 && client != at->child) owner = linux_impl::windowOwnerX11(*x, at->child);
    if (owner == 0) return R::Failure(x->usable() ? ESRCH : EIO);
    return owner;
}

}  // namespace qr::platform
