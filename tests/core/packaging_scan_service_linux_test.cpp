// The scan services the package installs: systemd's own checker accepts
// them, the machine's service keeps its sandbox, and its commands, run as
// the service manager would run them, install the data folder and kill a
// listed program.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "program_run.h"

namespace qr::test {
namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The value of each "Key=" line of a unit (the last one of a key).
std::map<std::string, std::string> UnitValues(const std::string& unit) {
    std::map<std::string, std::string> values;
    std::istringstream in(unit);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

const fs::path kSystemUnit = fs::path(QR_SOURCE_DIR) / "packaging/systemd/quietreaper-scan@.service";
const fs::path kUserUnit = fs::path(QR_SOURCE_DIR) / "packaging/systemd/user/quietreaper-scan@.service";

class ScanService : public InstalledProgram {
protected:
    // The unit as installed, with the program where it was built.
    fs::path Staged(const fs::path& unit, const std::string& instance) {
        std::string text = ReadText(unit);
        Replace(text, "/usr/bin/quietreaper", QR_PROGRAM_PATH);
        const fs::path folder = home.path() / "units" / unit.parent_path().filename();
        fs::create_directories(folder);
        const fs::path staged = folder / ("quietreaper-scan@" + instance + ".service");
        std::ofstream(staged) << text;
        return staged;
    }
    static bool HaveAnalyze() { return fs::exists("/usr/bin/systemd-analyze"); }
};

TEST_F(ScanService, SystemdsCheckerAcceptsBothUnits) {
    if (!HaveAnalyze()) GTEST_SKIP() << "systemd-analyze is not installed";
    for (const fs::path& unit : {kSystemUnit, kUserUnit}) {
        SCOPED_TRACE(unit.string());
        const fs::path staged = Staged(unit, "Night");
        std::vector<std::string> args{"verify", "--man=no"};
        if (unit == kUserUnit) args.push_back("--user");
        args.push_back(staged.string());
        // A user's manager is looked for in the runtime folder.
        std::vector<std::string> verifyEnv = env;
        fs::create_directories(home.path() / "run");
        fs::permissions(home.path() / "run", fs::perms::owner_all);
        verifyEnv.push_back("XDG_RUNTIME_DIR=" + (home.path() / "run").string());
        auto verify = RunToEnd("/usr/bin/systemd-analyze", args, verifyEnv);
        EXPECT_TRUE(Exited0(verify->WaitForExit())) << verify->out << verify->err;
        EXPECT_EQ(verify->out + verify->err, "");
    }
}

TEST_F(ScanService, TheMachinesServiceIsSandboxed) {
    if (!HaveAnalyze()) GTEST_SKIP() << "systemd-analyze is not installed";
    const fs::path staged = Staged(kSystemUnit, "Night");
    auto security = RunToEnd("/usr/bin/systemd-analyze", {"security", "--offline=true", staged.string()}, env);
    security->WaitForExit();
    // "Overall exposure level for ...: 2.5 OK": below 4 is what systemd
    // calls OK; the service manager's plain unit scores 9.6.
    const auto at = security->out.find("Overall exposure level for ");
    ASSERT_NE(at, std::string::npos) << security->out << security->err;
    const auto colon = security->out.find(": ", at);
    const double exposure = std::stod(security->out.substr(colon + 2));
    EXPECT_LT(exposure, 4.0) << security->out;

    const auto values = UnitValues(ReadText(kSystemUnit));
    EXPECT_EQ(values.at("ExecStart"), "/usr/bin/quietreaper --scan-file /etc/quietreaper/%i.conf");
    EXPECT_EQ(values.at("ExecReload"), "kill -HUP $MAINPID");
    EXPECT_EQ(values.at("RestartPreventExitStatus"), "2");
    EXPECT_EQ(values.at("CapabilityBoundingSet"), "CAP_KILL CAP_SYS_PTRACE CAP_DAC_READ_SEARCH CAP_NET_ADMIN");
    EXPECT_EQ(values.at("ProtectSystem"), "strict");
}

// Without a service manager here, its commands run as it would run them:
// its environment with the state folder in place of %S, the installation
// step, then the scan of the instance's file; SIGHUP and SIGTERM as
// reload and stop send them.
TEST_F(ScanService, ItsCommandsInstallTheDataFolderAndKillAListedProgram) {
    const auto values = UnitValues(ReadText(kSystemUnit));
    const fs::path state = home.path() / "var-lib", etc = home.path() / "etc-quietreaper";
    fs::create_directories(state / "quietreaper");
    fs::create_directories(etc);
    auto expand = [&](std::string text) {
        Replace(text, "/usr/bin/quietreaper", QR_PROGRAM_PATH);
        Replace(text, "%S", state.string());
        Replace(text, "/etc/quietreaper/%i.conf", (etc / "Night.conf").string());
        return text;
    };
    std::vector<std::string> serviceEnv = env;
    std::istringstream assignments(expand(values.at("Environment")));
    for (std::string assignment; assignments >> assignment;) {
        const std::string key = assignment.substr(0, assignment.find('=') + 1);
        std::erase_if(serviceEnv, [&](const std::string& e) { return e.starts_with(key); });
        serviceEnv.push_back(assignment);
    }
    auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> all;
        for (std::string word; in >> word;) all.push_back(word);
        return all;
    };
    const std::vector<std::string> pre = words(expand(values.at("ExecStartPre")));
    auto install = RunToEnd(pre[0], {pre.begin() + 1, pre.end()}, serviceEnv);
    ASSERT_TRUE(Exited0(install->WaitForExit())) << install->err;
    EXPECT_TRUE(fs::exists(state / "quietreaper" / "Velmor Quietreaper" / "Quietreaper.sq3"));

    const std::string listed = "service-listed-" + std::to_string(getpid());
    const std::string helper = CopyAs("qr_helper_sleeper", listed);
    std::ofstream(etc / "Night.conf") << "name Night\nfrequency 1\nprocess " << listed << "\n";
    const std::vector<std::string> start = words(expand(values.at("ExecStart")));
    ChildProcess scan(start[0], {start.begin() + 1, start.end()}, serviceEnv);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    // Killed at its exec or by a pass, whichever comes first.
    ChildProcess sleeper(helper, {});
    ASSERT_TRUE(scan.WaitForText("    Process " + listed + " (Id: " + std::to_string(sleeper.pid()) + ") Killed",
                                 std::chrono::seconds(20)))
        << scan.out << scan.err;
    ASSERT_EQ(kill(scan.pid(), SIGHUP), 0);
    ASSERT_TRUE(scan.WaitForLine("Scan and Kill Data Loaded Again from Data Set Night")) << scan.out << scan.err;
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;

    // A missing file ends with the status that stops the restarts.
    fs::remove(etc / "Night.conf");
    ChildProcess missing(start[0], {start.begin() + 1, start.end()}, serviceEnv);
    EXPECT_TRUE(ExitedWith(missing.WaitForExit(), std::stoi(values.at("RestartPreventExitStatus")))) << missing.err;
}

}  // namespace
}  // namespace qr::test
