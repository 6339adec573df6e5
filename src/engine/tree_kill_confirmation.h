#pragma once
// The questions of a process tree's kill once the user has said yes to the
// whole tree: each critical process is still asked about, every other one
// is terminated without another question.

#include "report/reporting.h"

namespace qr {

class TreeKillConfirmation final : public KillConfirmation {
public:
    explicit TreeKillConfirmation(KillConfirmation& questions) : questions_(questions) {}
    ConfirmResult ConfirmKillCritical(std::int32_t processId, const std::string& name,
                                      const std::string& path) override {
        return questions_.ConfirmKillCritical(processId, name, path);
    }
    ConfirmResult ConfirmTerminate(std::int32_t, const std::string&, const std::string&) override {
        return ConfirmResult::Ok;
    }
    ConfirmResult ConfirmKillTree(std::int32_t processId, const std::string& name, int count) override {
        return questions_.ConfirmKillTree(processId, name, count);
    }

private:
    KillConfirmation& questions_;
};

}  // namespace qr
