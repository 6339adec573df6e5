// The default stop requests, for systems that have none to watch.
#include <thread>

#include "platform/platform.h"

namespace qr::platform {
namespace {

class NoStopRequests final : public StopRequests {
public:
    bool WaitFor(std::chrono::milliseconds limit) override {
        std::this_thread::sleep_for(limit);
        return false;
    }
};

}  // namespace

std::unique_ptr<StopRequests> Platform::watchStopRequests() { return std::make_unique<NoStopRequests>(); }

}  // namespace qr::platform
