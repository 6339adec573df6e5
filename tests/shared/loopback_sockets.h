#pragma once
// The few socket calls the loopback HTTP server makes, in one interface with
// a POSIX and a Windows form (loopback_sockets_posix.cpp,
// loopback_sockets_windows.cpp).

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace qr::test::sockets {

using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// Results of Receive and Send besides a byte count.
inline constexpr long kTryAgain = -1;  // nothing now (would block, interrupted)
inline constexpr long kFailed = -2;    // the connection is broken

// A TCP socket bound to a free port on 127.0.0.1, not yet listening.
Socket BoundLoopback(std::uint16_t& port);
bool Listen(Socket socket);
// A waiting connection, non-blocking; kNoSocket when none could be taken.
Socket Accept(Socket listener);
// Waits at most limit until socket can be read (or, forWrite, written);
// true when it can.
bool WaitReady(Socket socket, bool forWrite, std::chrono::milliseconds limit);
// Bytes received (0: the peer closed), or kTryAgain, or kFailed.
long Receive(Socket socket, char* buffer, std::size_t size);
// Bytes sent, or kTryAgain, or kFailed; never raises a signal.
long Send(Socket socket, const char* data, std::size_t size);
void Close(Socket socket);

}  // namespace qr::test::sockets
