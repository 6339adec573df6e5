#pragma once
// The polite close request of windowed processes on X: WM_DELETE_WINDOW.

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/linux/x_connection.h"

namespace qr::platform::linux_impl {

// How long the display may take to accept the connection, and then to
// answer every question of one close request.
inline constexpr std::chrono::milliseconds kXConnectLimit{500};
inline constexpr std::chrono::milliseconds kXWorkLimit{1000};

// Sends WM_DELETE_WINDOW to every top-level window that takes it of each
// process in ids, over one connection and with one look at the window tree
// for all of them. Element i tells whether process ids[i] had such a window;
// all are false without a display or when it does not answer in time.
// Never waits on the targets, only (with the limits above) on the server.
std::vector<bool> requestWindowsCloseX11(const std::vector<std::uint32_t>& ids, XConnector& connector);

// The process a window belongs to, found as for the close request (the X
// server's client ids, else _NET_WM_PID naming this host); 0 when unknown.
std::uint32_t windowOwnerX11(XConnection& x, std::uint32_t window);

}  // namespace qr::platform::linux_impl
