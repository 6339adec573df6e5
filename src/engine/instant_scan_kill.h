#pragma once
// Instant scan and kill's reader for one scan run at a time: subscribes to
// the kernel's exec events when scanning starts, hands what the reader
// picks out to the thread that kills (through post), and lets go of the
// events when scanning stops. Batches that were on their way when a run
// ended are dropped, so a stopped scan kills nothing more.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/instant_scan_reader.h"

namespace qr {

class ProcessEngine;

class InstantScanKill {
public:
    // Runs the function later on the thread that kills; callable from any
    // thread. What it was handed must be dropped, not run, once this object
    // is gone.
    using Post = std::function<void(std::function<void()>)>;
    // With the platform's monotonic clock when the batch is handled.
    using OnBatch = std::function<void(const InstantBatch&, std::chrono::steady_clock::duration now)>;

    InstantScanKill(ProcessEngine& engine, Post post) : engine_(engine), post_(std::move(post)) {}
    ~InstantScanKill() { Stop(); }
    InstantScanKill(const InstantScanKill&) = delete;
    InstantScanKill& operator=(const InstantScanKill&) = delete;

    // Starts reading exec events against a copy of names; each batch comes
    // to onBatch through post until Stop. The system's reason when the
    // events cannot be had (scanning is then the passes alone).
    std::optional<std::string> Start(const std::vector<std::string>& names, OnBatch onBatch);
    // Ends the reader; returns once its thread has ended, which is at once.
    void Stop();
    bool Running() const { return reader_ != nullptr; }

private:
    ProcessEngine& engine_;
    Post post_;
    OnBatch onBatch_;
    std::uint64_t run_ = 0;  // counts the starts; a batch of an earlier one is dropped
    std::unique_ptr<InstantScanReader> reader_;
};

}  // namespace qr
