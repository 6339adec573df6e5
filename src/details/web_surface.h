#pragma once
// The embedded browser engine as the windows see it: a control that shows
// an HTML text and tells what happens in it. The engine is large (on Linux
// it maps about a hundred libraries and starts processes of its own), so it
// lives in a library of its own that is loaded when a page first shows a
// browser (see web_engine.h); this header needs none of it.

#include <functional>

class wxSize;
class wxString;
class wxWebView;
class wxWindow;

namespace qr {

// What the engine tells; any of them may be empty.
struct WebSurfaceEvents {
    // A navigation to url in the frame target is about to start; false cancels it.
    std::function<bool(const wxString& url, const wxString& target)> navigating;
    std::function<void(const wxString& url)> navigated;
    // The document at url is complete.
    std::function<void(const wxString& url)> loaded;
    // A load failed; text is the engine's reason.
    std::function<void(const wxString& text)> failed;
    std::function<void(const wxString& title)> titleChanged;
    // The page asked for a new window on url.
    std::function<void(const wxString& url)> newWindow;
};

class WebSurface {
public:
    virtual ~WebSurface() = default;
    // The engine's control, a child of the parent it was made in; its parent
    // destroys it. The surface must not outlive it.
    virtual wxWindow* Window() = 0;
    // The same control as the engine's own class. Given by the engine's
    // library, so that the window library needs nothing of that class at
    // load (not even its type information for a checked downcast).
    virtual wxWebView* View() = 0;
    // Replaces the document with html.
    virtual void SetPage(const wxString& html) = 0;
};

// Makes the engine's control as a child of parent, of size, with its
// context menu and history off; null where the system has no engine.
using CreateWebSurfaceFunction = WebSurface* (*)(wxWindow* parent, const wxSize* size, WebSurfaceEvents* events);

inline constexpr const char* kWebLibraryName = "quietreaper_web";
inline constexpr const char* kCreateWebSurfaceSymbol = "qr_create_web_surface";

}  // namespace qr

// The entry of the engine's library (and of programs that link it in).
extern "C" qr::WebSurface* qr_create_web_surface(wxWindow* parent, const wxSize* size, qr::WebSurfaceEvents* events);
