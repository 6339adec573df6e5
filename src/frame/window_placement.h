#pragma once
// The stored window placement: ten numbers "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d"
// (flags, show command, minimized x/y, maximized x/y, normal rectangle
// left, top, right, bottom), and the rules that turn it back into a window
// position. No toolkit here; the frame measures and applies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

// Placement flag: the window goes back to maximized when restored.
inline constexpr std::uint32_t kPlacementRestoreToMaximized = 2;
// Show commands as the window system numbers them.
inline constexpr std::uint32_t kShowNormal = 1;
inline constexpr std::uint32_t kShowMinimized = 2;
inline constexpr std::uint32_t kShowMaximized = 3;

struct WindowPlacement {
    std::uint32_t flags = 0;
    std::uint32_t showCommand = kShowNormal;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;  // normal (restored) rectangle
};

// A rectangle as position and size, in screen pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

std::string FormatWindowPlacement(const WindowPlacement& placement);

// Exactly ten comma-separated integers (the first two not negative) with
// nothing else around them. Empty on anything else, and on a normal
// rectangle without area, which no window can be restored to.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);

// What to do with the window at start: shown maximized when the flags ask
// for it; a window saved while minimized comes back normal.
bool RestoresMaximized(const WindowPlacement& placement);

// The placement written for a window: its normal rectangle, and whether it
// is maximized or minimized now (a minimized window remembers whether it
// was maximized before).
WindowPlacement DescribePlacement(const ScreenRect& normal, bool maximized, bool minimized,
                                  bool wasMaximizedBeforeMinimize);

// Moves (and if needed shrinks) a window rectangle so that enough of it lies
// on one of the displays' work areas to be grabbed again: a rectangle that
// already overlaps a display by at least minVisible pixels in each direction
// stays where it is; otherwise it goes onto the display nearest to it (the
// first one when there is no better choice), fitted into its work area.
ScreenRect BringOntoDisplays(const ScreenRect& window, const std::vector<ScreenRect>& workAreas,
                             int minVisible = 50);

}  // namespace qr
