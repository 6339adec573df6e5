#pragma once
// The parsed command line: process names to kill and three switches.

#include <array>
#include <string>

namespace qr {

class CQuietreaperCmdLineInfo {
public:
    static constexpr int kMaxNames = 50;

    // suffix is what a name without it gets (".exe" on Windows, nothing on
    // Linux, where names are used as given).
    explicit CQuietreaperCmdLineInfo(std::string executableSuffix = {});

    // One argument. isSwitch: it began with "/" or "-", already removed.
    void ParseParam(const std::string& param, bool isSwitch, bool isLast);
    // Every argument after the program's own name, in order.
    void ParseCommandLine(int argc, const char* const* argv);

    std::array<std::string, kMaxNames> processNames;
    int nameCount = 0;
    bool confirm = true;    // false with NO_CONFIRM
    bool noSplash = false;  // true with NO_SPLASH
    bool minimize = false;  // true with MINIMIZE

private:
    std::string WithSuffix(const std::string& name) const;

    std::string suffix_;
};

}  // namespace qr
