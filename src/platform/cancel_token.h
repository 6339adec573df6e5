#pragma once
// Lets one thread end work that another thread is waiting in. The waiting
// side installs a wake-up while it waits, so a cancellation ends the wait at
// once instead of at the next time the waiter happens to look.

#include <functional>
#include <mutex>
#include <utility>

namespace qr::platform {

class CancelToken {
public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    // Any thread. Once cancelled, the token stays cancelled.
    void cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        // Called under the lock, so the waiter cannot remove the wake-up and
        // free what it touches while it runs.
        if (wake_) wake_();
    }

    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    // Installs wake (a call that must not block) for the life of the scope;
    // one waiter at a time. A token cancelled already wakes at once, so a
    // cancellation just before the wait began is not missed.
    class WakeScope {
    public:
        WakeScope(CancelToken& token, std::function<void()> wake) : token_(token) {
            std::lock_guard lock(token_.mutex_);
            token_.wake_ = std::move(wake);
            if (token_.cancelled_) token_.wake_();
        }
        ~WakeScope() {
            std::lock_guard lock(token_.mutex_);
            token_.wake_ = nullptr;
        }
        WakeScope(const WakeScope&) = delete;
        WakeScope& operator=(const WakeScope&) = delete;

    private:
        CancelToken& token_;
    };

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> wake_;
};

}  // namespace qr::platform
