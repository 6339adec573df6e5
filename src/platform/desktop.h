#pragma once
// The desktop role: the display, the browser, the icons the desktop shows,
// elevation, and the program's own window library.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace qr::platform {

// A shared library of this program, open for as long as this object lives
// (the system may keep its code mapped after that: toolkits register exit
// handlers that must still find it).
class ProgramLibrary {
public:
    virtual ~ProgramLibrary() = default;
    // Address of an exported function or object; null when it is not there.
    virtual void* symbol(const std::string& name) = 0;
};

struct ProgramLibraryOpen {
    std::unique_ptr<ProgramLibrary> library;  // null when it could not be opened
    std::string error;                        // the system's reason then
};

// An icon as the system draws it: rows top to bottom, each pixel 0xAARRGGBB
// (straight, not premultiplied, alpha).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Whether a display for windows can be asked for (on Linux: DISPLAY or
    // WAYLAND_DISPLAY names one; Windows always has its desktop).
    virtual bool hasDisplay() = 0;
    // Opens the program's own library `name` ("quietreaper_ui") from the
    // executable's folder, in the system's file naming (libquietreaper_ui.so);
    // where the windows are linked into the program, the program stands for
    // the library.
    virtual ProgramLibraryOpen openProgramLibrary(const std::string& name) = 0;
    // The file with the icon the desktop shows for an executable: an image
    // file (PNG, SVG, XPM) on Linux, the executable itself on Windows; empty
    // when there is none.
    virtual std::string findIconFile(const std::string& executablePath) = 0;
    // The icon of a file that findIconFile named, where the system itself
    // draws it (on Windows: the shell's large icon of an executable); empty
    // where the file is an image for the window side to read, and when the
    // system has no icon for it.
    virtual std::optional<IconImage> readShellIcon(const std::string& iconFile) = 0;
    // Opens an http or https URL in the default browser, without a shell.
    virtual Status openUrl(const std::string& url) = 0;
    // Whether this program runs with the administrator's rights, and whether
    // its user may get them.
    virtual Result<bool> isRunningAsAdmin() = 0;
    virtual Result<bool> isUserInAdminGroup() = 0;
    // Starts this program again elevated with the given arguments; fails
    // when the user declined or elevation is not available.
    virtual Status relaunchElevated(const std::vector<std::string>& arguments) = 0;
    // Installation only: registers the program at programPath with the
    // system's elevation service where relaunching it elevated with its
    // display needs that (a polkit policy on Linux, written when running as
    // root); succeeds at once where no registration is needed.
    virtual Status installElevationPolicy(const std::string& programPath) = 0;
};

}  // namespace qr::platform
