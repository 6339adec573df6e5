#pragma once
// Parsers for what the Debian package database keeps about installed
// packages: dpkg's status file, a package's copyright file and its version
// text. Pure functions over the file content.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qr::platform::linux_impl {

struct DebianPackage {
    std::string name;        // "coreutils"
    std::string version;     // "9.1-1"
    std::string maintainer;  // "Michael Stone <mstone@debian.org>"
    std::string synopsis;    // the first line of the description
    // The rest of the description: its lines without the leading blank,
    // joined by '\n', an empty line where a paragraph ends (" .").
    std::string description;
    std::string homepage;
};

// The packages of a status file whose files are on the system, keyed as
// dpkg names their file lists: "name:arch" for a package that may be
// installed for several architectures at once (Multi-Arch: same), else
// "name".
std::unordered_map<std::string, DebianPackage> parseDpkgStatus(std::string_view text);

// A long description as running text: the lines of a paragraph joined by
// blanks, paragraphs parted by an empty line ("\n\n"), and a line that
// starts with a blank (shown as written, in Debian's convention) on a line
// of its own.
std::string flowedDescription(std::string_view description);

// The first copyright line of a package's copyright file: the value of the
// first "Copyright:" field (its first non-empty line), or the first line
// that starts with "Copyright" in a file of free form. Empty when there is
// none.
std::string firstCopyrightLine(std::string_view text);

// The leading numbers of a package version's upstream part as four 16-bit
// parts: "1:2.38.1-5+deb12u1" gives 2, 38, 1, 0. A part beyond 65535 is
// kept at 65535.
std::array<std::uint16_t, 4> versionParts(std::string_view version);

}  // namespace qr::platform::linux_impl
