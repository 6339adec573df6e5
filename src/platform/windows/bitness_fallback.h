#pragma once
// The bitness on a system without IsWow64Process2, from IsWow64Process
// alone: only a 32-bit process can run under WOW64, and a 64-bit process
// runs on a 64-bit system whatever IsWow64Process says of it.

#include "platform/platform.h"

namespace qr::platform::windows_impl {

inline BitnessFacts BitnessWithoutProcess2(bool isWow64, bool processIs32) {
    BitnessFacts facts;
    facts.processIs32 = processIs32;
    facts.isWow64 = processIs32 && isWow64;
    facts.osIs32 = processIs32 && !isWow64;
    return facts;
}

}  // namespace qr::platform::windows_impl
