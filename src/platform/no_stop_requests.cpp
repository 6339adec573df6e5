// The default stop requests, for systems that have none to watch.
#include <thread>

#include "platform/program_signals.h"

namespace qr::platform {
namespace {

class Waiting final : public StopRequests {
public:
    bool WaitFor(std::chrono::milliseconds limit) override {
        std::this_thread::sleep_for(limit);
        return false;
    }
};

}  // namespace

std::unique_ptr<StopRequests> NoStopRequests() { return std::make_unique<Waiting>(); }

}  // namespace qr::platform
