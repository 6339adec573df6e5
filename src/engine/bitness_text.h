#pragma once
// The Bitness column of every process list.

namespace qr {

// "64 Bits" only for a native process on a 64-bit system.
inline const char* BitnessText(bool osIs64Bit, bool isWow64) {
    return osIs64Bit && !isWow64 ? "64 Bits" : "32 Bits";
}

}  // namespace qr
