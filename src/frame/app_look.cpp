#include "frame/app_look.h"

namespace qr {

bool IsLookId(int id) {
    return id >= kFirstLookId && id <= kLastLookId;
}

int NormaliseLook(int stored) {
    return IsLookId(stored) ? stored : kDefaultLookId;
}

namespace {

LookStyle Office(Rgb primary, Rgb secondary, Rgb tertiary, Rgb caption, Rgb captionText, Rgb background) {
    LookStyle s;
    s.art = RibbonArt::Office;
    s.primary = primary;
    s.secondary = secondary;
    s.tertiary = tertiary;
    s.paneCaption = caption;
    s.paneCaptionText = captionText;
    s.paneBackground = background;
    return s;
}

}  // namespace

LookStyle InitialLookStyle() {
    return StyleForLook(kDefaultLookId, LookStyle{});
}

LookStyle StyleForLook(int id, const LookStyle& current) {
    LookStyle s;
    switch (id) {
    case 205:  // plain grey of the classic desktop
        s = Office(0xD4D0C8, 0x0A246A, 0x000000, 0x0A246A, 0xFFFFFF, 0xD4D0C8);
        break;
    case 206:  // light grey with blue highlights
        s = Office(0xE6E4DF, 0xB6BDD2, 0x000000, 0x7A96DF, 0xFFFFFF, 0xE6E4DF);
        break;
    case 207:  // blue-green of the XP desktop
        s = Office(0xECE9D8, 0x316AC5, 0x000000, 0x0054E3, 0xFFFFFF, 0xECE9D8);
        break;
    case 208:
        s = Office(0xC3DAF9, 0xFFD38D, 0x000000, 0x7BA2E7, 0xFFFFFF, 0xC3DAF9);
        break;
    case 209:
        s = Office(0xD6D3CE, 0xC1D2EE, 0x000000, 0x99B4D1, 0x000000, 0xD6D3CE);
        break;
    case 210:
        s = Office(0xBCC7D8, 0xFFE8A6, 0x000000, 0x4D6082, 0xFFFFFF, 0x9CAAC1);
        break;
    case 211:
    case 212:
    case 213:
    case 214:
        s = current;
        s.art = RibbonArt::Office;
        break;
    case 216:  // black
        s = Office(0x535353, 0xFFB84F, 0xFFFFFF, 0x3B3B3B, 0xFFFFFF, 0x494949);
        s.labelsOnDark = true;
        break;
    case 217:  // silver
        s = Office(0xD5DAE2, 0xFFDB75, 0x000000, 0xB8BEC9, 0x000000, 0xD1D5DC);
        break;
    case 218:  // aqua
        s = Office(0xA9CBDD, 0xFFC862, 0x000000, 0x7BAEC9, 0x000000, 0xB9D3E2);
        break;
    case 219:  // Windows 7: flat, white and light blue
        s = Office(0xF5F6F7, 0xCDE6F7, 0x000000, 0xDCE6F4, 0x1E395B, 0xE9ECF0);
        s.art = RibbonArt::Flat;
        break;
    case 215:
    default:  // blue
        s = Office(0xC2D8F1, 0xFFDF72, 0x000000, 0x9EBEE6, 0x15428B, 0xBFDBFF);
        break;
    }
    s.windows7Ribbon = id == 219;
    s.smartDocking = (id >= 205 && id <= 207) ? current.smartDocking : true;
    return s;
}

}  // namespace qr
