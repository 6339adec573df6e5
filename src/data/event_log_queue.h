#pragma once
// The event log's ordered queue. Posting stamps the event with the local
// date and time and returns at once; a worker thread with its own
// connection writes the rows in posting order, all events that came
// together in one transaction, so a database locked by another program
// never holds up the caller (a kill, say). A lock is waited out (the busy
// timeout, then again); any other failure gives the events up. Nothing is
// lost silently: Flush hands back every event that was not stored, and the
// state callback says when writing starts failing and when it works again.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/database.h"
#include "data/event_log.h"
#include "report/reporting.h"

namespace qr {

// A change between "writes fail" and "writes work again".
struct EventLogWriteState {
    bool working = true;
    bool opening = false;  // the failure was opening the file
    std::string path;
    DbStatus status;       // the failure (when not working)
};
// The output pane's line for a state change.
std::string EventLogStateText(const EventLogWriteState& state);

struct EventLogFlush {
    std::vector<LoggedEvent> unstored;  // in posting order
    std::size_t notKept = 0;            // further unstored events beyond the kept ones
};

class EventLogQueue : public EventWriter {
public:
    // Events not stored that are kept, with their texts, for Flush.
    static constexpr std::size_t kMaxUnstoredKept = 10000;
    // Rows written in one transaction at most.
    static constexpr std::size_t kMaxRowsPerTransaction = 500;

    explicit EventLogQueue(std::chrono::milliseconds busyTimeout = kDatabaseBusyTimeout);
    // Stops the worker at once; call Flush first to keep what is queued.
    ~EventLogQueue() override;
    EventLogQueue(const EventLogQueue&) = delete;
    EventLogQueue& operator=(const EventLogQueue&) = delete;

    // The file to write to; events posted before wait for it.
    void UseDatabase(const std::string& path);
    // Called on the worker thread, once when writing starts failing and
    // once when it works again. Empty to stop the calls (returns after a
    // call in progress has ended).
    void SetStateCallback(std::function<void(const EventLogWriteState&)> callback);

    // Queues one event stamped with the current local date and time.
    void Post(std::string text);
    // The engine's event writer: posts; true as the event is taken.
    bool EventLogWriter(const std::string& text) override;

    // Waits until every posted event has been handled, at most limit;
    // true when nothing is left to write.
    bool WaitUntilWritten(std::chrono::milliseconds limit);
    // Waits as WaitUntilWritten, then gives up what is still queued and
    // returns every event that was not stored since the last Flush.
    EventLogFlush Flush(std::chrono::milliseconds limit);

private:
    void Run();
    // Writes the first events of the queue; the mutex is not held.
    DbStatus WriteBatch(const std::vector<LoggedEvent>& batch, const std::string& path, bool& opening);
    void KeepUnstored(std::vector<LoggedEvent> events);
    void Notify(const EventLogWriteState& state);
    bool Idle() const { return pending_.empty() && !writing_; }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<LoggedEvent> pending_;
    std::vector<LoggedEvent> unstored_;
    std::size_t notKept_ = 0;
    std::string path_;
    bool havePath_ = false;
    bool writing_ = false;
    bool failing_ = false;
    bool stop_ = false;
    std::atomic<bool> giveUp_{false};

    std::mutex callbackMutex_;
    std::function<void(const EventLogWriteState&)> callback_;

    Database database_;  // the worker's own connection
    std::thread worker_;
};

}  // namespace qr
