#pragma once
// Real helper processes for the kill engine's tests, under names of this
// test run, with the engine over the system's own platform.

#include <gtest/gtest.h>

#include <regex>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {

using namespace std::chrono_literals;

// Holds the duration of an outcome line that matches pattern (with one
// "(\d+)" for it); -1 when the line does not match.
inline int DurationIn(const std::string& line, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_match(line, match, std::regex(pattern))) return -1;
    return std::stoi(match[1].str());
}

class RealKill : public ::testing::Test {
protected:
    // The name a helper runs under here: unique per run, so that tests that
    // kill by name elsewhere never meet these.
    std::string Own(const std::string& helper) {
        return helper + "-" + std::to_string(OwnProcessId()) + ExecutableSuffix();
    }
    fs::path OwnPath(const std::string& helper) { return folder.path() / Own(helper); }

    std::unique_ptr<ChildProcess> StartHelper(const std::string& name, const std::vector<std::string>& args = {}) {
        if (!fs::exists(OwnPath(name))) fs::copy_file(HelperPath(name), OwnPath(name));
        auto child = std::make_unique<ChildProcess>(OwnPath(name).string(), args);
        EXPECT_TRUE(child->started());
        EXPECT_TRUE(child->WaitForLine("ready")) << name << " did not start: " << child->err;
        return child;
    }
    // A full snapshot that lists the child; false (the test failed) when it
    // does not.
    bool SnapshotWith(const ChildProcess& child) {
        engine.TakeSnapshot(true);
        if (engine.FindEntry(static_cast<std::uint32_t>(child.pid())) >= 0) return true;
        NotListed();
        return false;
    }
    void NotListed() { ADD_FAILURE() << "the helper is not listed"; }
    std::uint32_t Id(const ChildProcess& child) { return static_cast<std::uint32_t>(child.pid()); }

    // One kill; its line ("" when none is reported).
    std::string KillLine(const ChildProcess& child, KillConfirmation* confirmation = nullptr) {
        return KillOutcomeLine(engine.KillOneProcess(Id(child), confirmation)).value_or("");
    }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    ProcessEngine engine{EngineRolesOf(system)};
};

}  // namespace qr::test
