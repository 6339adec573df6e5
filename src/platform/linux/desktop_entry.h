#pragma once
// The keys of a desktop entry file that name a program and its icon.

#include <string>
#include <string_view>

namespace qr::platform::linux_impl {

struct DesktopEntry {
    std::string execProgram;  // first word of Exec, unquoted
    std::string tryExec;
    std::string startupWmClass;
    std::string icon;
    bool hidden = false;  // Hidden=true: the entry counts as deleted
};

// Reads the [Desktop Entry] group; other groups (actions) are ignored.
DesktopEntry parseDesktopEntry(std::string_view text);

// The first word of an Exec value, with its quotes and escapes undone.
std::string firstExecWord(std::string_view exec);

}  // namespace qr::platform::linux_impl
