#pragma once
// Live samples of any process on Windows: times and memory through a
// handle opened for limited query, threads and parent from one toolhelp
// snapshot per refresh.

#include <unordered_map>
#include <utility>

#include "platform/process_sampler.h"

namespace qr::platform::windows_impl {

class SystemProcessSampler final : public ProcessSampler {
public:
    SystemProcessSampler();
    void BeginPass() override;
    Result<ProcessSample> Sample(std::uint32_t id, bool withSwap) override;
    Result<std::string> CommandLine(std::uint32_t id) override;
    unsigned ProcessorCount() const override { return processors_; }

private:
    void TakeThreadSnapshot();

    unsigned processors_ = 1;
    // id -> (threads, parent id) of the last toolhelp snapshot.
    std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> threads_;
    bool retaken_ = false;  // the snapshot was taken again this pass for a new process
};

}  // namespace qr::platform::windows_impl
