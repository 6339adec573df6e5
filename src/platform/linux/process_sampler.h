#pragma once
// Live samples of any process from /proc/PID/stat and /proc/PID/statm.

#include <string_view>

#include "platform/process_sampler.h"

namespace qr::platform::linux_impl {

// Resident and shared pages from /proc/PID/statm; false when cut short.
bool parseStatm(std::string_view text, std::uint64_t& residentPages, std::uint64_t& sharedPages);

class SystemProcessSampler final : public ProcessSampler {
public:
    // procFd: /proc, opened by the caller and kept while this lives.
    explicit SystemProcessSampler(int procFd);
    Result<ProcessSample> Sample(std::uint32_t id, bool withSwap) override;
    Result<std::string> CommandLine(std::uint32_t id) override;
    unsigned ProcessorCount() const override { return processors_; }

private:
    int procFd_;
    unsigned processors_;
    std::uint64_t pageSize_;
    std::uint64_t ticksPerSecond_;
};

}  // namespace qr::platform::linux_impl
