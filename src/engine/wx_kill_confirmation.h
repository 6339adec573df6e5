#pragma once
// The kill engine's questions as the two confirmation dialogs, shown modally
// over the application's main window.

#include "engine/kill_reporting.h"

namespace qr {

namespace platform {
class Platform;
}

class WxKillConfirmation : public KillConfirmation {
public:
    explicit WxKillConfirmation(platform::Platform& platform) : platform_(platform) {}
    ConfirmResult ConfirmKillCritical(std::int32_t processId, const std::string& name,
                                      const std::string& path) override;
    ConfirmResult ConfirmTerminate(std::int32_t processId, const std::string& name,
                                   const std::string& path) override;

private:
    platform::Platform& platform_;
};

}  // namespace qr
