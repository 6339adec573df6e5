#pragma once
// Short notices on the user's desktop, through the desktop's own
// notification service. Sending never holds the caller: notices are handed
// to a sender beside it, and each one is given up when the service does
// not answer within a few seconds.

#include <chrono>
#include <memory>
#include <string>

namespace qr::platform {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Queues a notice from application; returns at once. A notice with the
    // key of one shown before takes that one's place on the desktop.
    virtual void Notify(const std::string& application, const std::string& key, const std::string& summary,
                        const std::string& body) = 0;
    // Waits until every notice queued so far has been sent or given up,
    // for at most limit (before the program ends).
    virtual void Flush(std::chrono::milliseconds limit) = 0;
};

// The session's notification service; null where the system has none that
// a program without a window can reach (the window then has its own way).
std::unique_ptr<DesktopNotifier> MakeDesktopNotifier();

}  // namespace qr::platform
