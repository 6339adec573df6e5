#pragma once
// The browser engine's library, loaded when a page first makes a browser
// and kept for the rest of the run, so that a window that never shows a
// browser never maps the engine nor starts its processes.

#include <memory>

#include "details/web_surface.h"

namespace qr {

namespace platform {
class Desktop;
class ProgramLibrary;
}  // namespace platform

class WebEngine {
public:
    // The engine in the program's library kWebLibraryName.
    explicit WebEngine(platform::Desktop& desktop);
    // An engine linked into the program itself.
    explicit WebEngine(CreateWebSurfaceFunction create);
    ~WebEngine();
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    // The engine's control in parent (loading the library on the first
    // call); null when the library or the system's engine is missing.
    std::unique_ptr<WebSurface> Make(wxWindow* parent, const wxSize& size, WebSurfaceEvents events);
    // Whether the library was asked for yet.
    bool Loaded() const { return tried_; }

private:
    CreateWebSurfaceFunction Load();

    platform::Desktop* desktop_ = nullptr;
    std::unique_ptr<platform::ProgramLibrary> library_;
    CreateWebSurfaceFunction create_ = nullptr;
    bool tried_ = false;
};

}  // namespace qr
