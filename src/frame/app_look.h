#pragma once
// The application looks (command ids 205-219) and what each one means for
// the window: which ribbon art to draw with, its colours, and the docking
// behaviour. The window side turns this into art providers.

#include <cstdint>

namespace qr {

inline constexpr int kFirstLookId = 205;
inline constexpr int kLastLookId = 219;
inline constexpr int kDefaultLookId = 215;  // blue
inline constexpr const char* kLookSetting = "ApplicationLook";

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;

enum class RibbonArt {
    Office,    // gradient ribbon, coloured by the scheme
    Flat,      // flat ribbon of the Windows 7 look (not "Windows7": the Windows headers define that name)
};

struct LookStyle {
    RibbonArt art = RibbonArt::Office;
    Rgb primary = 0;    // ribbon background
    Rgb secondary = 0;  // highlights and hovered buttons
    Rgb tertiary = 0;   // text
    Rgb paneCaption = 0;      // output pane caption
    Rgb paneCaptionText = 0;
    Rgb paneBackground = 0;   // the sashes between the panes
    bool labelsOnDark = false; // ribbon labels drawn in the text colour on a dark ribbon
    bool smartDocking = true;  // drop hints while a pane is dragged
    bool windows7Ribbon = false;
};

bool IsLookId(int id);

// A stored look outside 205-219 counts as the default.
int NormaliseLook(int stored);

// The style of a look. 211-214 keep the colours of the current style and
// only take the gradient ribbon; 205-207 keep the current docking mode.
LookStyle StyleForLook(int id, const LookStyle& current);

// The style the frame starts from before any look is applied.
LookStyle InitialLookStyle();

}  // namespace qr
