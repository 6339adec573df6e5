#include "data/event_log_queue.h"

#include <sqlite3.h>

#include <ctime>

namespace qr {

namespace {

// A lock held by another connection: worth waiting out and trying again.
bool IsLockFailure(const DbStatus& status) {
    const int primary = status.code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A short pause before a locked write is tried again, so that a lock that
// fails at once (another connection's) does not spin.
constexpr std::chrono::milliseconds kRetryPause{50};

}  // namespace

std::string EventLogStateText(const EventLogWriteState& state) {
    if (state.working) return "Event Log Written Again";
    if (state.opening) return OpenErrorText(state.path, state.status);
    if (IsLockFailure(state.status))
        return "Event Log Write Failed: " + state.status.message +
               " - Events are Kept and Written when the Database is Free";
    return "Event Log Write Failed: " + state.status.message + " - Events are not Stored";
}

EventLogQueue::EventLogQueue(std::chrono::milliseconds busyTimeout)
    : database_(kNoDatabasePath, busyTimeout) {
    database_.setBusyCancel(&giveUp_);
    worker_ = std::thread([this] { Run(); });
}

EventLogQueue::~EventLogQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        giveUp_ = true;
    }
    work_.notify_all();
    worker_.join();
}

void EventLogQueue::UseDatabase(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        path_ = path;
        havePath_ = true;
    }
    work_.notify_all();
}

void EventLogQueue::SetStateCallback(std::function<void(const EventLogWriteState&)> callback) {
    std::lock_guard lock(callbackMutex_);
    callback_ = std::move(callback);
}

void EventLogQueue::Post(std::string text) {
    {
        std::lock_guard lock(mutex_);
        // Stamped under the lock: localtime's buffer is shared.
        const std::time_t now = std::time(nullptr);
        const std::tm* local = std::localtime(&now);
        pending_.push_back(StampEvent(local ? *local : std::tm{}, std::move(text)));
    }
    work_.notify_all();
}

bool EventLogQueue::EventLogWriter(const std::string& text) {
    Post(text);
    return true;
}

bool EventLogQueue::WaitUntilWritten(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return Idle(); });
}

EventLogFlush EventLogQueue::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!done_.wait_for(lock, limit, [this] { return Idle(); })) {
        // A lock wait in progress gives up at once; what it was writing
        // stays queued and is handed back below.
        giveUp_ = true;
        work_.notify_all();
        done_.wait(lock, [this] { return !writing_; });
        std::vector<LoggedEvent> left(pending_.begin(), pending_.end());
        pending_.clear();
        KeepUnstored(std::move(left));
        giveUp_ = false;
    }
    EventLogFlush flush{std::move(unstored_), notKept_};
    unstored_.clear();
    notKept_ = 0;
    return flush;
}

void EventLogQueue::KeepUnstored(std::vector<LoggedEvent> events) {
    for (LoggedEvent& event : events) {
        if (unstored_.size() < kMaxUnstoredKept) unstored_.push_back(std::move(event));
        else ++notKept_;
    }
}

DbStatus EventLogQueue::WriteBatch(const std::vector<LoggedEvent>& batch, const std::string& path, bool& opening) {
    opening = false;
    if (!database_.isOpen() || database_.path() != path) {
        database_.setPath(path);
        if (DbStatus opened = database_.Open(); !opened) {
            opening = true;
            return opened;
        }
    }
    return StoreEventRows(database_, batch);
}

void EventLogQueue::Notify(const EventLogWriteState& state) {
    std::lock_guard lock(callbackMutex_);
    if (callback_) callback_(state);
}

void EventLogQueue::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        work_.wait(lock, [this] { return stop_ || (havePath_ && !pending_.empty() && !giveUp_); });
        if (stop_) break;
        const std::size_t count = std::min(pending_.size(), kMaxRowsPerTransaction);
        const std::vector<LoggedEvent> batch(pending_.begin(), pending_.begin() + static_cast<long>(count));
        const std::string path = path_;
        writing_ = true;
        lock.unlock();

        bool opening = false;
        const DbStatus status = WriteBatch(batch, path, opening);
        if (!status && !IsLockFailure(status)) database_.Close();  // opened afresh next time

        lock.lock();
        const bool wasFailing = failing_;
        failing_ = !status;
        if (status) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(count));
        } else if (!IsLockFailure(status)) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(count));
            KeepUnstored(std::vector<LoggedEvent>(batch));
        }
        // The change is told before the write counts as done, so whoever
        // waited for the queue has the news too.
        if (wasFailing != failing_) {
            lock.unlock();
            Notify({!failing_, opening, path, status});
            lock.lock();
        }
        writing_ = false;
        done_.notify_all();
        if (!status && IsLockFailure(status) && !stop_)
            work_.wait_for(lock, kRetryPause, [this] { return stop_ || giveUp_.load(); });
    }
    database_.Close();
}

}  // namespace qr
