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

std::optional<CommandOption> OptionNamed(std::string_view argument) {
    std::string_view name = argument;
    if (name.starts_with("--")) name.remove_prefix(2);
    else if (name.starts_with('-') || name.starts_with('/')) name.remove_prefix(1);
    else return std::nullopt;
    const std::string upper = UpperCaseCopy(std::string(name));
    if (upper == "HELP") return CommandOption::Help;
    // "?" only after a single "/" or "-", as Windows' own programs take it.
    if (upper == "?" && argument.size() == 2) return CommandOption::Help;
    if (upper == "VERSION") return CommandOption::Version;
    if (upper == "LIST") return CommandOption::List;
    if (upper == "LIST-DATASETS") return CommandOption::ListDataSets;
    if (upper == "INSTALL") return CommandOption::Install;
    if (upper == "SCAN") return CommandOption::Scan;
    if (upper == "DRY-RUN") return CommandOption::DryRun;
    if (upper == "EXPORT") return CommandOption::Export;
    if (upper == "IMPORT") return CommandOption::Import;
    if (upper == "SCAN-FILE") return CommandOption::ScanFile;
    return std::nullopt;
}

int EndOfSwitches(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--") return i;
    return argc;
}

CQuietreaperCmdLineInfo::CQuietreaperCmdLineInfo(std::string executableSuffix)
    : suffix_(std::move(executableSuffix)) {}

void CQuietreaperCmdLineInfo::ParseParam(const std::string& param, bool isSwitch, bool /*isLast*/) {
    if (isSwitch) {
        const std::string upper = UpperCaseCopy(param);
        if (upper == "NO_CONFIRM") confirm = false;
        else if (upper == "NO_SPLASH") noSplash = true;
        else if (upper == "MINIMIZE") minimize = true;
        else if (upper == "TREE" || upper == "-TREE") tree = true;
        return;  // any other switch has no effect
    }
    if (nameCount >= kMaxNames) {
        droppedNames.push_back(param);  // told, not killed
        return;
    }
    processNames[static_cast<std::size_t>(nameCount++)] = WithSuffix(param);
}

void CQuietreaperCmdLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    const int end = EndOfSwitches(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (i == end) continue;
        std::string param = argv[i];
        const bool isSwitch = i < end && !param.empty() && (param[0] == '/' || param[0] == '-');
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
