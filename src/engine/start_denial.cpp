#include "engine/start_denial.h"

#include "engine/critical_process.h"
#include "engine/process_engine.h"

namespace qr {

namespace {

// The system's program loader is started with every dynamic program:
// denying a file of a library's name could stop them all.
bool IsLibraryName(const std::string& name) {
    return name.ends_with(".so") || name.find(".so.") != std::string::npos;
}

}  // namespace

std::string DeniedAtStartText(const std::string& name, const std::string& path, const std::string& starterName,
                              std::uint32_t starterId) {
    return "Process " + name + " Denied at Start (Path: " + path + ") - Started by " + starterName +
           " (Id: " + std::to_string(starterId) + ")";
}

std::string DenialUnavailableText(const std::string& reason) {
    return "Denial at Start not available (" + reason + "): listed programs are killed at their exec instead";
}

std::string WouldDenyText(const std::string& path) { return "Would Be Denied at Start: " + path; }

std::string NotDeniedText(const std::string& name, const std::string& why) {
    return "Process " + name + " Not Denied at Start (" + why + "): it is killed at its exec instead";
}

platform::ExecDenialPlan StartDenial::PlanFor(const std::vector<std::string>& names, std::vector<ScanReport>& lines) {
    platform::ExecDenialPlan plan;
    for (const std::string& name : names) {
        std::string why;
        if (IsCriticalProcess(parts_.facts, name)) {
            why = "Critical System Process";
        } else if (IsLibraryName(name)) {
            why = "Name of a Library";
        } else {
            plan.names.push_back(name);
            continue;
        }
        if (said_.insert(name).second) lines.push_back({NotDeniedText(name, why), false});
    }
    plan.folders = parts_.folders();
    plan.folders.insert(plan.folders.end(), parts_.extraFolders.begin(), parts_.extraFolders.end());
    return plan;
}

std::vector<ScanReport> StartDenial::Start(const std::vector<std::string>& names, OnDenied onDenied) {
    Stop();
    onDenied_ = std::move(onDenied);
    said_.clear();
    seenPaths_.clear();
    saidUnavailable_ = false;
    std::vector<ScanReport> lines;
    OpenFor(names, lines);
    return lines;
}

std::vector<ScanReport> StartDenial::ListChanged(const std::vector<std::string>& names) {
    std::vector<ScanReport> lines;
    OpenFor(names, lines);
    return lines;
}

void StartDenial::Stop() {
    denial_.reset();
    names_.clear();
    ++run_;
}

void StartDenial::OpenFor(const std::vector<std::string>& names, std::vector<ScanReport>& lines) {
    platform::ExecDenialPlan plan = PlanFor(names, lines);
    if (plan.names.empty()) {
        denial_.reset();
        names_.clear();
        return;
    }
    const std::uint64_t run = run_;
    platform::FileSystem& files = parts_.files;
    auto opened = parts_.open(plan, [this, run, &files](const platform::DeniedStart& denied) {
        // Made into a line here, on the reader's thread, after the answer.
        std::string starter = files.splitPath(denied.starterPath).fileName;
        if (denied.starterPath.empty() || starter.empty()) starter = kUnknownProcessName;
        std::string name = files.splitPath(denied.path).fileName;
        ScanReport line{DeniedAtStartText(name, denied.path, starter, denied.starterId)};
        parts_.post([this, run, line = std::move(line), name = std::move(name)] {
            if (run == run_ && onDenied_) onDenied_(line, name);
        });
    });
    if (!opened.denial) {
        // The group of the names before stays, if any.
        Unavailable(opened.reason, lines);
        return;
    }
    // The new marks are in place: the old group may go.
    denial_ = std::move(opened.denial);
    names_ = std::set<std::string>(plan.names.begin(), plan.names.end());
    for (const std::string& path : seenPaths_)
        if (names_.contains(files.splitPath(path).fileName)) denial_->Mark(path);
    if (const auto refusals = denial_->Refusals(); !refusals.empty())
        Unavailable(refusals.front().path + ": " + refusals.front().reason, lines);
}

void StartDenial::Unavailable(const std::string& reason, std::vector<ScanReport>& lines) {
    if (saidUnavailable_) return;
    saidUnavailable_ = true;
    lines.push_back({DenialUnavailableText(reason), false});
}

void StartDenial::Seen(const std::string& name, const std::string& path) {
    if (!denial_ || path.empty() || !names_.contains(name) || seenPaths_.contains(path)) return;
    seenPaths_.insert(path);
    // One that cannot be marked (gone, or in another mount namespace) is
    // still killed at its exec.
    static_cast<void>(denial_->Mark(path));
}

}  // namespace qr
