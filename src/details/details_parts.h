#pragma once
// What the details pages are made with: the platform roles, the settings, the
// HTTP client of the web pages, the browser engine, and where failures are
// told.

namespace qr {

class OutputTarget;
class SettingsStore;
class UserPrompts;
class WebEngine;
namespace platform {
class FileFactsReader;
class HttpClient;
class DetailsReaders;
class Desktop;
class SystemFacts;
}

struct DetailsParts {
    platform::DetailsReaders& readers;
    platform::SystemFacts& facts;
    platform::Desktop& desktop;
    const SettingsStore& settings;
    platform::HttpClient& http;
    // The output pane's lines for the system's failures; may be null.
    OutputTarget* output = nullptr;
    // Message boxes (a browser that cannot be started); may be null.
    UserPrompts* prompts = nullptr;
    // The browser engine of the pages that show one; null: none is shown.
    WebEngine* web = nullptr;
    // What the machine knows about a file (the file data page); may be null.
    platform::FileFactsReader* fileFacts = nullptr;
};

}  // namespace qr
