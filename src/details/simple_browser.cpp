#include "details/simple_browser.h"

#include <algorithm>
#include <cctype>

#include <wx/sizer.h>
#include <wx/webview.h>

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

}  // namespace

std::string WithoutScripts(const std::string& html) {
    std::string lower(html.size(), '\0');
    std::transform(html.begin(), html.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // A policy in a meta element counts only inside the head.
    const std::size_t head = lower.find("<head>");
    if (head == std::string::npos) return std::string("<head>") + kNoScriptPolicy + "</head>" + html;
    std::string result = html;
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
    view_->Bind(wxEVT_WEBVIEW_NAVIGATING, &SimpleBrowser::OnNavigating, this);
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, &SimpleBrowser::OnNewWindow, this);
    return true;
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

void SimpleBrowser::ShowDocument() { view_->SetPage(wxString(WithoutScripts(document_).c_str(), wxConvISO8859_1), ""); }

void SimpleBrowser::OnNavigating(wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    if (IsOwnDocument(url)) return;
    // Never inside the page: a link goes to the user's own browser.
    event.Veto();
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
}

void SimpleBrowser::OnNewWindow(wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    if (IsWebAddress(url) && openLink_) openLink_(std::string(url.ToUTF8()));
}

}  // namespace qr
