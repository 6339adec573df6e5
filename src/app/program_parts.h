#pragma once
// The parts the program's start builds once and hands down: what the
// windows receive from the command-line program that loads them, and what
// the windowed run hands the main frame from them.

#include "platform/platform.h"

namespace qr {

namespace platform {
class DesktopNotifier;
class FileFactsReader;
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
    // The desktop's notification service; null where the system has none.
    platform::DesktopNotifier* notifier = nullptr;
    // What the machine knows about a file, for the file data page.
    platform::FileFactsReader* fileFacts = nullptr;
};

// The main frame's parts: the program's, with the window prompts (message
// boxes) in place of the console's and who answers the modal dialogs.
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
    // The desktop's notification service; null where the system has none
    // (the tray icon's balloon stands for it).
    platform::DesktopNotifier* notifier = nullptr;
    // What the machine knows about a file, for the file data page.
    platform::FileFactsReader* fileFacts = nullptr;
};

}  // namespace qr
