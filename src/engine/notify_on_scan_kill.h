#pragma once
// Whether scan-and-kill tells the desktop of the programs it stops: on
// unless the setting "NotifyOnScanKill" says 0.

#include <cstdint>

#include "engine/scan_kill_notices.h"
#include "settings/settings_store.h"

namespace qr {

inline bool ReadNotifyOnScanKill(const SettingsStore& settings) {
    std::uint32_t value = 1;
    // Not stored (or unreadable): the default stands.
    static_cast<void>(settings.ReadDword(kNotifyOnScanKillSetting, value));
    return value != 0;
}

}  // namespace qr
