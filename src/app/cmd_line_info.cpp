#include "app/cmd_line_info.h"

#include <utility>

namespace qr {
namespace {

std::string UpperCaseCopy(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

CQuietreaperCmdLineInfo::CQuietreaperCmdLineInfo(std::string executableSuffix)
    : suffix_(std::move(executableSuffix)) {}

void CQuietreaperCmdLineInfo::ParseParam(const std::string& param, bool isSwitch, bool /*isLast*/) {
    if (isSwitch) {
        const std::string upper = UpperCaseCopy(param);
        if (upper == "NO_CONFIRM") confirm = false;
        else if (upper == "NO_SPLASH") noSplash = true;
        else if (upper == "MINIMIZE") minimize = true;
        return;  // any other switch has no effect
    }
    if (nameCount >= kMaxNames) return;  // names beyond the fiftieth are ignored
    processNames[static_cast<std::size_t>(nameCount++)] = WithSuffix(param);
}

void CQuietreaperCmdLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string param = argv[i];
        const bool isSwitch = !param.empty() && (param[0] == '/' || param[0] == '-');
        if (isSwitch) param.erase(0, 1);
        ParseParam(param, isSwitch, i == argc - 1);
    }
}

std::string CQuietreaperCmdLineInfo::WithSuffix(const std::string& name) const {
    // A name that carries the suffix anywhere ("setup.exe.bak") is kept.
    if (suffix_.empty() || UpperCaseCopy(name).find(UpperCaseCopy(suffix_)) != std::string::npos) return name;
    return name + suffix_;
}

}  // namespace qr
