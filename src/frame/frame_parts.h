#pragma once
// What the main frame is handed by the windowed run: the program's parts and
// the window-side ones (message boxes, who answers the modal dialogs).

#include "platform/platform.h"

namespace qr {

namespace platform {
class HttpClient;
}
class Database;
class DialogAnswerer;
class EventLogQueue;
class ProcessEngine;
class ScanKillEngine;
class SettingsStore;
class UserPrompts;
struct AppState;

struct FrameParts {
    // The platform roles, which the windows hand on one by one.
    platform::PlatformRoles platform;
    SettingsStore& settings;
    AppState& state;
    ProcessEngine& engine;
    ScanKillEngine& scan;
    UserPrompts& prompts;
    DialogAnswerer& answerer;
    // What the event log dialog works on, and the queue of event rows.
    Database& database;
    EventLogQueue& eventLog;
    platform::HttpClient& http;
};

}  // namespace qr
