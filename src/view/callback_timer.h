#pragma once
// A window timer that runs a function at each expiry, so that the part
// owning a clock keeps it without routing the event through a window.

#include <functional>
#include <utility>

#include <wx/timer.h>

namespace qr {

class CallbackTimer final : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> expired) : expired_(std::move(expired)) {}
    ~CallbackTimer() override { Stop(); }
    void Notify() override { expired_(); }

private:
    std::function<void()> expired_;
};

}  // namespace qr
