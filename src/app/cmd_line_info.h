#pragma once
// The parsed command line: process names to kill and three switches, and
// the options that take the place of a start.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

// The options that run instead of a start. Each is written with "/", "-"
// or "--" before its name, in any case (the forms of both systems' users);
// help also as "/?" or "-?".
enum class CommandOption { Help, Version, List, ListDataSets, Install, Scan, DryRun, Export, Import, ScanFile };

// The option an argument names; nothing for any other argument.
std::optional<CommandOption> OptionNamed(std::string_view argument);

// The position of the first "--": every argument after it is a process name,
// whatever it starts with. argc when there is none.
int EndOfSwitches(int argc, const char* const* argv);

class CQuietreaperCmdLineInfo {
public:
    static constexpr int kMaxNames = 50;

    // suffix is what a name without it gets (".exe" on Windows, nothing on
    // Linux, where names are used as given).
    explicit CQuietreaperCmdLineInfo(std::string executableSuffix = {});

    // One argument. isSwitch: it began with "/" or "-", already removed.
    void ParseParam(const std::string& param, bool isSwitch, bool isLast);
    // Every argument after the program's own name, in order; after "--"
    // each one is a name.
    void ParseCommandLine(int argc, const char* const* argv);

    std::array<std::string, kMaxNames> processNames;
    int nameCount = 0;
    // The names past the kMaxNames-th, as given, in order: they are not killed.
    std::vector<std::string> droppedNames;
    bool confirm = true;    // false with NO_CONFIRM
    bool noSplash = false;  // true with NO_SPLASH
    bool minimize = false;  // true with MINIMIZE
    bool tree = false;      // true with --tree: each name's processes with all they started

private:
    std::string WithSuffix(const std::string& name) const;

    std::string suffix_;
};

}  // namespace qr
