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
#include <string>

#include <wx/panel.h>

class wxWebView;
class wxWebViewEvent;

namespace qr {

class BrowserNotification;

class SimpleBrowser : public wxPanel {
public:
    // The control of the parent that the browser replaces.
    static constexpr int kPlaceholderId = 1042;

    // openLink receives the address of every link the user activates.
    explicit SimpleBrowser(std::function<void(const std::string& url)> openLink);

    // Replaces parent's control kPlaceholderId, taking its place and size
    // and its id; false without a placeholder or without a browser engine,
    // and then Clear and Write do nothing.
    bool Create(wxWindow* parent);
    // Empties the document.
    void Clear();
    // Appends html (8-bit text in ISO-8859-1, as the composed pages declare)
    // to the document.
    void Write(const std::string& html);

    // What was written since the last Clear.
    const std::string& Document() const { return document_; }
    wxWebView* View() const { return view_; }

private:
    void ShowDocument();
    void BindViewEvents();
    void OnNavigating(wxWebViewEvent& event);
    void OnNavigated(wxWebViewEvent& event);
    void OnLoaded(wxWebViewEvent& event);
    void OnError(wxWebViewEvent& event);
    void OnTitleChanged(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void BeginDownload();
    void EndDownload();
    // Sends notification to the parent; false when the parent vetoed it.
    bool Notify(BrowserNotification& notification);

    std::function<void(const std::string&)> openLink_;
    wxWebView* view_ = nullptr;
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
