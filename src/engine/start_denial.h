#pragma once
// Denial of listed programs at their exec, for one scan run at a time:
// which files are marked (the listed names in the program folders, and the
// executable of each listed process scanning meets), which names are never
// denied, and the lines the user sees, each said once per scan start.
// The marks themselves are the platform's (platform/exec_denial.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scan_kill_engine.h"
#include "platform/exec_denial.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"

namespace qr {

// The setting that turns denial at start off (0) or on (any other value,
// and when it is not stored): a REG_DWORD.
inline constexpr const char* kDenyAtStartSetting = "DenyAtStart";

// "Process %s Denied at Start (Path: %s) - Started by %s (Id: %d)"
std::string DeniedAtStartText(const std::string& name, const std::string& path, const std::string& starterName,
                              std::uint32_t starterId);
// Denial cannot be had; the kills at exec stand in for it.
std::string DenialUnavailableText(const std::string& reason);
// A file a scan would mark, as a dry run lists it.
std::string WouldDenyText(const std::string& path);
// A listed name whose files are never marked, and why.
std::string NotDeniedText(const std::string& name, const std::string& why);

class StartDenial {
public:
    // Runs the function later on the thread that scans; callable from any
    // thread (as InstantScanKill's post).
    using Post = std::function<void(std::function<void()>)>;
    using Open = std::function<platform::ExecDenialOpen(const platform::ExecDenialPlan&,
                                                        platform::ExecDenial::OnDenied)>;
    // The folders come from folders() when scanning starts, followed by
    // extraFolders (tests add their scratch folder there).
    struct Parts {
        platform::SystemFacts& facts;  // which names are critical
        platform::FileSystem& files;   // the file names of paths
        Post post;
        Open open = platform::OpenExecDenial;
        std::function<std::vector<std::string>()> folders = platform::ProgramFolders;
        std::vector<std::string> extraFolders = {};
    };

    explicit StartDenial(Parts parts) : parts_(std::move(parts)) {}
    ~StartDenial() { Stop(); }
    StartDenial(const StartDenial&) = delete;
    StartDenial& operator=(const StartDenial&) = delete;

    // Called with the line and the file name of each denied exec, on the
    // thread that scans, until Stop.
    using OnDenied = std::function<void(const ScanReport& line, const std::string& name)>;

    // Scanning starts with these names: their files are marked. Returns the
    // lines to show (not available, names never denied).
    std::vector<ScanReport> Start(const std::vector<std::string>& names, OnDenied onDenied);
    // The list changed while scanning runs: the marks follow it (the new
    // ones are made before the old ones go, so a name kept stays denied).
    // Lines already said since Start are not said again.
    std::vector<ScanReport> ListChanged(const std::vector<std::string>& names);
    // Scanning stopped: every mark goes.
    void Stop();
    // A process of a listed name that scanning saw or killed: its
    // executable is marked too, so that it is not started again.
    void Seen(const std::string& name, const std::string& path);

    bool Running() const { return denial_ != nullptr; }
    // The plan for names with the folders of now, never-denied names left
    // out, and the lines saying which were left out (for a dry run too).
    platform::ExecDenialPlan PlanFor(const std::vector<std::string>& names, std::vector<ScanReport>& lines);

private:
    void OpenFor(const std::vector<std::string>& names, std::vector<ScanReport>& lines);
    void Unavailable(const std::string& reason, std::vector<ScanReport>& lines);

    Parts parts_;
    OnDenied onDenied_;
    std::unique_ptr<platform::ExecDenial> denial_;
    std::set<std::string> names_;      // the names denied now
    std::set<std::string> seenPaths_;  // marked for processes seen since Start
    std::set<std::string> said_;       // names said to be never denied since Start
    bool saidUnavailable_ = false;
    std::uint64_t run_ = 0;  // counts starts and stops; a line of an earlier run is dropped
};

}  // namespace qr
