#pragma once
// Which of the view's commands can run, and what the "Show ..." commands of
// the context menu bring forward. No window needed: the view's update-UI
// handler asks these.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qr {

// Every command id the view answers (ribbon, menus, context menu).
const std::vector<int>& ViewCommandIds();

// The update speed of a View menu item in milliseconds (0: paused);
// nothing for other ids.
std::optional<std::uint32_t> UpdateSpeedOfCommand(int id);

struct ViewCommandState {
    int selectedCount = 0;
    bool runningAsAdmin = false;
    bool killRunning = false;  // commands that would change the table wait for its end
    bool scanActive = false;
    int scanListCount = 0;
    bool scanClockReady = false;  // the one-second scan clock runs
};

// Enabled state of a command the view answers; nothing for other ids. While
// scanning runs, the ribbon's commands that change or replace the scan list
// are disabled; the context menu's add and remove stay offered.
std::optional<bool> ViewCommandEnabled(int commandId, const ViewCommandState& state);

// The details tab a context "Show ..." command brings forward, or -1.
int TabForShowCommand(int commandId);

// The output line after a refresh's snapshot; seconds is the snapshot time.
std::string ProcessCountLine(int count, float seconds);

}  // namespace qr
