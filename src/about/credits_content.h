#pragma once
// What the about box shows: its fixed lines, the scrolling credits and the
// identity lines made from what the system tells.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/network.h"
#include "version.h"

namespace qr {

inline constexpr const char* kAboutProductLine = QR_PRODUCT_TITLE;
inline constexpr const char* kAboutCreditLine = "Written by the Velmor Software team, 2009-2026";
inline constexpr const char* kSplashTitleLine = QR_PRODUCT_TITLE;
inline constexpr const char* kSplashCreditLine = "www.velmor-software.example";
inline constexpr const char* kSplashThanksLine = "Thank you for supporting Velmor";
inline constexpr const char* kBackgroundCreditLabel = "Background picture by Velmor:";
inline constexpr const char* kBackgroundCreditLink = "http://www.velmor-software.example/art/";

// One line of the credits: kind 1 a text line, 2 a web link, 0 a gap.
struct CreditSpec {
    std::int32_t kind;
    std::int32_t sizePoints;
    std::string text;
    std::uint32_t colour;  // 0x00BBGGRR
    std::string face;
};

// The credits, section by section, ending with three gaps.
std::vector<CreditSpec> QuietreaperCredits();

struct AboutIdentity {
    std::string loginName;     // "Unknown" when the system cannot tell
    std::string computerName;  // "Unknown" when the system cannot tell
    std::string address;       // empty when the name does not resolve
};

AboutIdentity MakeAboutIdentity(const platform::HostIdentity& identity);

}  // namespace qr
