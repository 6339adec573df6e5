#pragma once
// What the main frame is handed by the windowed run: the program's parts and
// the window-side ones (message boxes, who answers the modal dialogs).

namespace qr {

namespace platform {
class Platform;
}
class DialogAnswerer;
class ProcessEngine;
class SettingsStore;
class UserPrompts;
struct AppState;

struct FrameParts {
    platform::Platform& platform;
    SettingsStore& settings;
    AppState& state;
    ProcessEngine& engine;
    UserPrompts& prompts;
    DialogAnswerer& answerer;
};

}  // namespace qr
