#include "platform/windows/shell_icon.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>

namespace qr::platform::windows_impl {

namespace {

// One of an icon's bitmaps as 32-bit top-down rows (0xAARRGGBB); empty when
// it cannot be read.
std::vector<std::uint32_t> bitmapPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) pixels.clear();
    return pixels;
}

// An icon without an alpha channel (older icons) is opaque where its mask is
// black and transparent where it is white.
void alphaFromMask(HBITMAP mask, IconImage& image) {
    const std::vector<std::uint32_t> maskPixels = bitmapPixels(mask, image.width, image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const bool transparent = i < maskPixels.size() && (maskPixels[i] & 0x00FFFFFFu) != 0;
        image.pixels[i] = (image.pixels[i] & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
    }
}

std::optional<IconImage> iconPixels(HICON icon) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return std::nullopt;
    std::optional<IconImage> image;
    BITMAP colour{};
    // A monochrome icon has no colour bitmap: the default icon stands for it.
    if (parts.hbmColor != nullptr && GetObjectA(parts.hbmColor, sizeof colour, &colour) != 0) {
        const int width = static_cast<int>(colour.bmWidth);
        const int height = static_cast<int>(colour.bmHeight);
        IconImage read{width, height, bitmapPixels(parts.hbmColor, width, height)};
        if (!read.pixels.empty()) {
            const bool hasAlpha =
                std::any_of(read.pixels.begin(), read.pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
            if (!hasAlpha && parts.hbmMask != nullptr) alphaFromMask(parts.hbmMask, read);
            image = std::move(read);
        }
    }
    if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
    if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
    return image;
}

}  // namespace

std::optional<IconImage> readShellIconOf(const std::string& path) {
    // The file's own first icon (an executable's icon resource); for a file
    // without one, the icon the shell shows for its type.
    HICON icon = nullptr;
    if (ExtractIconExA(path.c_str(), 0, &icon, nullptr, 1) == 0 || icon == nullptr) {
        SHFILEINFOA info{};
        if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON) == 0) return std::nullopt;
        icon = info.hIcon;
    }
    if (icon == nullptr) return std::nullopt;
    std::optional<IconImage> image = iconPixels(icon);
    DestroyIcon(icon);
    return image;
}

}  // namespace qr::platform::windows_impl
