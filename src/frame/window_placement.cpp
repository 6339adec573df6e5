#include "frame/window_placement.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace qr {

std::string FormatWindowPlacement(const WindowPlacement& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY,
                  p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return text;
}

namespace {

// One field up to the next comma (or the end); false when it is not a whole number.
template <typename T>
bool ReadField(std::string_view& rest, bool last, T& out) {
    std::size_t end = last ? rest.size() : rest.find(',');
    if (end == std::string_view::npos || end == 0) return false;
    std::string_view field = rest.substr(0, end);
    const char* first = field.data();
    const char* stop = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(first, stop, out);
    if (ec != std::errc() || ptr != stop) return false;
    rest.remove_prefix(last ? end : end + 1);
    return true;
}

}  // namespace

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
    WindowPlacement p;
    std::string_view rest = text;
    int* signedFields[] = {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom};
    if (!ReadField(rest, false, p.flags) || !ReadField(rest, false, p.showCommand)) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (!ReadField(rest, i == 7, *signedFields[i])) return std::nullopt;
    }
    if (!rest.empty()) return std::nullopt;
    if (p.right <= p.left || p.bottom <= p.top) return std::nullopt;
    return p;
}

bool RestoresMaximized(const WindowPlacement& placement) {
    return (placement.flags & kPlacementRestoreToMaximized) != 0;
}

WindowPlacement DescribePlacement(const ScreenRect& normal, bool maximized, bool minimized,
                                  bool wasMaximizedBeforeMinimize) {
    WindowPlacement p;
    if (minimized) {
        p.showCommand = kShowMinimized;
        if (wasMaximizedBeforeMinimize) p.flags |= kPlacementRestoreToMaximized;
    } else if (maximized) {
        p.showCommand = kShowMaximized;
        p.flags |= kPlacementRestoreToMaximized;
    }
    p.left = normal.x;
    p.top = normal.y;
    p.right = normal.x + normal.width;
    p.bottom = normal.y + normal.height;
    return p;
}

namespace {

long long Overlap(int a0, int a1, int b0, int b1) {
    return std::max(0LL, static_cast<long long>(std::min(a1, b1)) - std::max(a0, b0));
}

// Squared distance between the centres, to choose the nearest display.
long long CentreDistance(const ScreenRect& a, const ScreenRect& b) {
    long long dx = (2LL * a.x + a.width) - (2LL * b.x + b.width);
    long long dy = (2LL * a.y + a.height) - (2LL * b.y + b.height);
    return dx * dx + dy * dy;
}

}  // namespace

ScreenRect BringOntoDisplays(const ScreenRect& window, const std::vector<ScreenRect>& workAreas,
                             int minVisible) {
    if (workAreas.empty()) return window;
    for (const ScreenRect& area : workAreas) {
        long long needX = std::min<long long>(minVisible, std::min(window.width, area.width));
        long long needY = std::min<long long>(minVisible, std::min(window.height, area.height));
        long long ox = Overlap(window.x, window.x + window.width, area.x, area.x + area.width);
        long long oy = Overlap(window.y, window.y + window.height, area.y, area.y + area.height);
        // The top edge must be on the display too: that is where the window is grabbed.
        bool topVisible = window.y >= area.y && window.y < area.y + area.height;
        if (ox >= needX && oy >= needY && ox > 0 && oy > 0 && topVisible) return window;
    }
    const ScreenRect* nearest = &workAreas.front();
    for (const ScreenRect& area : workAreas) {
        if (CentreDistance(window, area) < CentreDistance(window, *nearest)) nearest = &area;
    }
    ScreenRect fitted = window;
    fitted.width = std::clamp(window.width, 1, std::max(1, nearest->width));
    fitted.height = std::clamp(window.height, 1, std::max(1, nearest->height));
    fitted.x = std::clamp(window.x, nearest->x, nearest->x + nearest->width - fitted.width);
    fitted.y = std::clamp(window.y, nearest->y, nearest->y + nearest->height - fitted.height);
    return fitted;
}

}  // namespace qr
