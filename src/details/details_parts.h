#pragma once
// What the details pages are made with: the platform, the settings, the
// HTTP client of the web pages, and where failures are told.

namespace qr {

class OutputTarget;
class SettingsStore;
class UserPrompts;
namespace platform {
class FileFactsReader;
class HttpClient;
class Platform;
}

struct DetailsParts {
    platform::Platform& platform;
    const SettingsStore& settings;
    platform::HttpClient& http;
    // The output pane's lines for the system's failures; may be null.
    OutputTarget* output = nullptr;
    // Message boxes (a browser that cannot be started); may be null.
    UserPrompts* prompts = nullptr;
    // What the machine knows about a file (the file data page); may be null.
    platform::FileFactsReader* fileFacts = nullptr;
};

}  // namespace qr
