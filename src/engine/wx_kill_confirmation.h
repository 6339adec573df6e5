#pragma once
// The kill engine's questions as the two confirmation dialogs, shown over
// the given parent window and answered by the given answerer (the user).

#include "report/reporting.h"

class wxWindow;

namespace qr {

class DialogAnswerer;

namespace platform {
class SystemFacts;
}

class WxKillConfirmation : public KillConfirmation {
public:
    // parent may be null (the dialogs then stand alone).
    WxKillConfirmation(platform::SystemFacts& facts, DialogAnswerer& answerer, wxWindow* parent)
        : facts_(facts), answerer_(answerer), parent_(parent) {}
    ConfirmResult ConfirmKillCritical(std::int32_t processId, const std::string& name,
                                      const std::string& path) override;
    ConfirmResult ConfirmTerminate(std::int32_t processId, const std::string& name,
                                   const std::string& path) override;
    ConfirmResult ConfirmKillTree(std::int32_t processId, const std::string& name, int count) override;

private:
    platform::SystemFacts& facts_;
    DialogAnswerer& answerer_;
    wxWindow* parent_;
};

}  // namespace qr
