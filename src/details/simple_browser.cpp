#include "details/simple_browser.h"

#include <cstdint>

#include <wx/sizer.h>
#include <wx/webview.h>

#include "details/browser_notification.h"
#include "details/markup_sanitizer.h"
#include "ui/wx_text.h"

namespace qr {
namespace {

constexpr const char* kNoScriptPolicy =
    "<meta http-equiv='Content-Security-Policy' content=\"script-src 'none'; object-src 'none'; "
    "frame-src 'none'; form-action 'none'\">";

// The page's own document: what SetPage loads, not a place a link leads to.
bool IsOwnDocument(const wxString& url) { return url.empty() || url.StartsWith("about:") || url.StartsWith("data:"); }

bool IsWebAddress(const wxString& url) {
    const wxString lower = url.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}

// The engine reports no download progress of its own: a load counts in
// percent, 0 as it starts and 100 once the document is complete.
constexpr std::int32_t kProgressMax = 100;

}  // namespace

std::string InertPage(const std::string& html) {
    // Engines that honour the policy would refuse what runs anyway; taking
    // it out of the text makes the page inert in those that do not, and
    // with the pragmas (a refresh would move the page elsewhere with no
    // click at all) goes every http-equiv attribute. The composed pages are
    // handed over as text, so their charset pragma is not needed either.
    std::string result = SanitizeMarkup(html);
    // A policy in a meta element counts only inside the head. The written
    // text spells every tag in lower case and holds no "<" but in its tags.
    const std::size_t head = result.find("<head>");
    if (head == std::string::npos) return std::string("<head>") + kNoScriptPolicy + "</head>" + result;
    result.insert(head + 6, kNoScriptPolicy);
    return result;
}

SimpleBrowser::SimpleBrowser(std::function<void(const std::string& url)> openLink) : openLink_(std::move(openLink)) {}

bool SimpleBrowser::Create(wxWindow* parent) {
    wxWindow* placeholder = parent->FindWindow(kPlaceholderId);
    if (placeholder == nullptr) return false;
    const wxRect rect = placeholder->GetRect();
    placeholder->Destroy();
    if (!wxPanel::Create(parent, kPlaceholderId, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return false;
    view_ = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), rect.GetSize());
    if (view_ == nullptr) return false;
    view_->EnableContextMenu(false);
    view_->EnableHistory(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
    BindViewEvents();
    return true;
}

void SimpleBrowser::BindViewEvents() {
    view_->Bind(wxEVT_WEBVIEW_NAVIGATING, &SimpleBrowser::OnNavigating, this);
    view_->Bind(wxEVT_WEBVIEW_NAVIGATED, &SimpleBrowser::OnNavigated, this);
    view_->Bind(wxEVT_WEBVIEW_LOADED, &SimpleBrowser::OnLoaded, this);
    view_->Bind(wxEVT_WEBVIEW_ERROR, &SimpleBrowser::OnError, this);
    view_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, &SimpleBrowser::OnTitleChanged, this);
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, &SimpleBrowser::OnNewWindow, this);
}

void SimpleBrowser::Clear() {
    if (view_ == nullptr) return;
    document_.clear();
    ShowDocument();
}

void SimpleBrowser::Write(const std::string& html) {
    if (view_ == nullptr) return;
    document_ += html;
    ShowDocument();
}

void SimpleBrowser::ShowDocument() { view_->SetPage(wxString(InertPage(document_).c_str(), wxConvISO8859_1), ""); }

void SimpleBrowser::OnNavigating(wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    // The engine hands over neither post data nor headers: they stay empty.
    BrowserNotification before(this, BrowserNotificationCode::BeforeNavigate2);
    before.url = FromWx(url);
    before.frame = FromWx(event.GetTarget());
    if (!Notify(before)) {
        event.Veto();
        return;
    }
    if (IsOwnDocument(url)) {
        BeginDownload();
        return;
    }
    // Never inside the page: a link goes to the user's own browser.
    event.Veto();
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
}

void SimpleBrowser::OnNavigated(wxWebViewEvent& event) {
    BrowserNotification complete(this, BrowserNotificationCode::NavigateComplete2);
    complete.url = FromWx(event.GetURL());
    Notify(complete);
}

void SimpleBrowser::OnLoaded(wxWebViewEvent& event) {
    BrowserNotification progress(this, BrowserNotificationCode::ProgressChange);
    progress.progress = kProgressMax;
    progress.progressMax = kProgressMax;
    Notify(progress);
    EndDownload();
    BrowserNotification complete(this, BrowserNotificationCode::DocumentComplete);
    complete.url = FromWx(event.GetURL());
    Notify(complete);
}

void SimpleBrowser::OnError(wxWebViewEvent& event) {
    // The engine's reason is the only status text it gives.
    BrowserNotification status(this, BrowserNotificationCode::StatusTextChange);
    status.text = FromWx(event.GetString());
    Notify(status);
    EndDownload();
}

void SimpleBrowser::OnTitleChanged(wxWebViewEvent& event) {
    BrowserNotification title(this, BrowserNotificationCode::TitleChange);
    title.text = FromWx(event.GetString());
    Notify(title);
}

void SimpleBrowser::BeginDownload() {
    if (downloading_) EndDownload();
    downloading_ = true;
    BrowserNotification begin(this, BrowserNotificationCode::DownloadBegin);
    Notify(begin);
    BrowserNotification progress(this, BrowserNotificationCode::ProgressChange);
    progress.progressMax = kProgressMax;
    Notify(progress);
}

void SimpleBrowser::EndDownload() {
    if (!downloading_) return;
    downloading_ = false;
    BrowserNotification end(this, BrowserNotificationCode::DownloadComplete);
    Notify(end);
}

bool SimpleBrowser::Notify(BrowserNotification& notification) {
    wxWindow* parent = GetParent();
    if (parent == nullptr) return true;
    parent->GetEventHandler()->ProcessEvent(notification);
    return notification.IsAllowed();
}

void SimpleBrowser::OnNewWindow(wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
}

}  // namespace qr
