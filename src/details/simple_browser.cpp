#include "details/simple_browser.h"

#include <cstdint>

#include <wx/sizer.h>

#include "details/browser_notification.h"
#include "details/markup_sanitizer.h"
#include "details/web_engine.h"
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

SimpleBrowser::SimpleBrowser(WebEngine& engine, std::function<void(const std::string& url)> openLink)
    : engine_(engine), openLink_(std::move(openLink)) {}

SimpleBrowser::~SimpleBrowser() {
    // The engine's control calls into the surface until it is gone.
    DestroyChildren();
}

bool SimpleBrowser::Create(wxWindow* parent) { return TakePlace(parent) && StartEngine(); }

bool SimpleBrowser::TakePlace(wxWindow* parent) {
    wxWindow* placeholder = parent->FindWindow(kPlaceholderId);
    if (placeholder == nullptr) return false;
    const wxRect rect = placeholder->GetRect();
    placeholder->Destroy();
    if (!wxPanel::Create(parent, kPlaceholderId, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    return true;
}

bool SimpleBrowser::StartEngine() {
    if (engineTried_) return surface_ != nullptr;
    engineTried_ = true;
    WebSurfaceEvents events;
    events.navigating = [this](const wxString& url, const wxString& target) { return OnNavigating(url, target); };
    events.navigated = [this](const wxString& url) { OnNavigated(url); };
    events.loaded = [this](const wxString& url) { OnLoaded(url); };
    events.failed = [this](const wxString& text) { OnError(text); };
    events.titleChanged = [this](const wxString& title) { OnTitleChanged(title); };
    events.newWindow = [this](const wxString& url) { OnNewWindow(url); };
    surface_ = engine_.Make(this, GetClientSize(), std::move(events));
    if (!surface_) return false;
    GetSizer()->Add(surface_->Window(), 1, wxEXPAND);
    Layout();
    return true;
}

wxWebView* SimpleBrowser::View() const {
    // The control is the engine's web view; the cast only moves the pointer.
    return surface_ ? surface_->View() : nullptr;
}

void SimpleBrowser::Clear() {
    if (!StartEngine()) return;
    document_.clear();
    ShowDocument();
}

void SimpleBrowser::Write(const std::string& html) {
    if (!StartEngine()) return;
    document_ += html;
    ShowDocument();
}

void SimpleBrowser::ShowDocument() { surface_->SetPage(wxString(InertPage(document_).c_str(), wxConvISO8859_1)); }

bool SimpleBrowser::OnNavigating(const wxString& url, const wxString& target) {
    // The engine hands over neither post data nor headers: they stay empty.
    BrowserNotification before(this, BrowserNotificationCode::BeforeNavigate2);
    before.url = FromWx(url);
    before.frame = FromWx(target);
    if (!Notify(before)) return false;
    if (IsOwnDocument(url)) {
        BeginDownload();
        return true;
    }
    // Never inside the page: a link goes to the user's own browser.
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
    return false;
}

void SimpleBrowser::OnNavigated(const wxString& url) {
    BrowserNotification complete(this, BrowserNotificationCode::NavigateComplete2);
    complete.url = FromWx(url);
    Notify(complete);
}

void SimpleBrowser::OnLoaded(const wxString& url) {
    BrowserNotification progress(this, BrowserNotificationCode::ProgressChange);
    progress.progress = kProgressMax;
    progress.progressMax = kProgressMax;
    Notify(progress);
    EndDownload();
    BrowserNotification complete(this, BrowserNotificationCode::DocumentComplete);
    complete.url = FromWx(url);
    Notify(complete);
}

void SimpleBrowser::OnError(const wxString& text) {
    // The engine's reason is the only status text it gives.
    BrowserNotification status(this, BrowserNotificationCode::StatusTextChange);
    status.text = FromWx(text);
    Notify(status);
    EndDownload();
}

void SimpleBrowser::OnTitleChanged(const wxString& text) {
    BrowserNotification title(this, BrowserNotificationCode::TitleChange);
    title.text = FromWx(text);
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

void SimpleBrowser::OnNewWindow(const wxString& url) {
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
}

}  // namespace qr
