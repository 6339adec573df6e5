#pragma once
// A small embedded browser for pages the program composes itself: it takes
// the place of a placeholder control, empties its document and has HTML
// texts written into it. The pages are shown, never run: scripts are
// refused, the page cannot send itself elsewhere, and a link activated
// inside the page is not followed there but handed to the owner (which
// opens it in the user's own browser).
//
// Each step of a navigation is told to the parent window as a
// BrowserNotification; the parent may cancel a navigation by vetoing its
// BeforeNavigate2 notification.

#include <functional>
#include <memory>
#include <string>

#include <wx/panel.h>

class wxWebView;

namespace qr {

class BrowserNotification;
class WebEngine;
class WebSurface;

class SimpleBrowser : public wxPanel {
public:
    // The control of the parent that the browser replaces.
    static constexpr int kPlaceholderId = 1042;

    // openLink receives the address of every link the user activates;
    // engine makes the browser's control in Create.
    SimpleBrowser(WebEngine& engine, std::function<void(const std::string& url)> openLink);
    ~SimpleBrowser() override;

    // Replaces parent's control kPlaceholderId, taking its place and size
    // and its id; false without a placeholder or without a browser engine,
    // and then Clear and Write do nothing.
    bool Create(wxWindow* parent);
    // Create in two steps: the place (false without a placeholder), then
    // the engine's control, made on the first call of StartEngine (or of
    // Clear or Write); StartEngine is false without a browser engine.
    bool TakePlace(wxWindow* parent);
    bool StartEngine();
    // Empties the document.
    void Clear();
    // Appends html (8-bit text in ISO-8859-1, as the composed pages declare)
    // to the document.
    void Write(const std::string& html);

    // What was written since the last Clear.
    const std::string& Document() const { return document_; }
    // The engine's control; null before a successful Create.
    wxWebView* View() const;

private:
    void ShowDocument();
    bool OnNavigating(const wxString& url, const wxString& target);
    void OnNavigated(const wxString& url);
    void OnLoaded(const wxString& url);
    void OnError(const wxString& text);
    void OnTitleChanged(const wxString& title);
    void OnNewWindow(const wxString& url);
    void BeginDownload();
    void EndDownload();
    // Sends notification to the parent; false when the parent vetoed it.
    bool Notify(BrowserNotification& notification);

    WebEngine& engine_;
    std::function<void(const std::string&)> openLink_;
    std::unique_ptr<WebSurface> surface_;
    bool engineTried_ = false;
    std::string document_;
    // A document is being loaded: its begin was told, its end is still to come.
    bool downloading_ = false;
};

// html as the browser is given it: with everything that could run taken
// out of it (SanitizeMarkup), pragmas such as a refresh to another address
// included, and with a policy in its head that no script, plug-in or frame
// of the page runs.
std::string InertPage(const std::string& html);

}  // namespace qr
