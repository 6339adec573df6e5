#pragma once
// The parts the program's start builds once and hands down: what the
// windows receive from the command-line program that loads them.

#include "platform/platform.h"

namespace qr {

namespace platform {
class HttpClient;
}
class Database;
class EventLogQueue;
class ProcessEngine;
class ScanKillEngine;
class SettingsStore;
class UserPrompts;
struct AppState;

struct ProgramParts {
    // The platform roles, which the windows hand on one by one.
    platform::PlatformRoles platform;
    SettingsStore& settings;
    AppState& state;
    ProcessEngine& engine;
    // The active scan-and-kill data set and whether scanning runs.
    ScanKillEngine& scan;
    // The database of user actions, and the event log's queue.
    Database& database;
    EventLogQueue& eventLog;
    // The console's prompts, for what is said after the windows are gone.
    UserPrompts& consolePrompts;
    // The web client (the update check, the web lookups).
    platform::HttpClient& http;
};

}  // namespace qr
