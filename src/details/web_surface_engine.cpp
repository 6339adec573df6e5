// The browser engine's library: the toolkit's web view behind WebSurface.
#include <wx/webview.h>

#include <utility>

#include "details/web_surface.h"

namespace qr {
namespace {

class WxWebSurface final : public WebSurface {
public:
    WxWebSurface(wxWebView* view, WebSurfaceEvents events) : view_(view), events_(std::move(events)) {
        view_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
            if (events_.navigating && !events_.navigating(event.GetURL(), event.GetTarget())) event.Veto();
        });
        view_->Bind(wxEVT_WEBVIEW_NAVIGATED, [this](wxWebViewEvent& event) {
            if (events_.navigated) events_.navigated(event.GetURL());
        });
        view_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            if (events_.loaded) events_.loaded(event.GetURL());
        });
        view_->Bind(wxEVT_WEBVIEW_ERROR, [this](wxWebViewEvent& event) {
            if (events_.failed) events_.failed(event.GetString());
        });
        view_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
            if (events_.titleChanged) events_.titleChanged(event.GetString());
        });
        view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& event) {
            if (events_.newWindow) events_.newWindow(event.GetURL());
        });
    }

    wxWindow* Window() override { return view_; }
    wxWebView* View() override { return view_; }
    void SetPage(const wxString& html) override { view_->SetPage(html, ""); }

private:
    wxWebView* view_;
    WebSurfaceEvents events_;
};

}  // namespace
}  // namespace qr

#ifndef QR_WEB_SURFACE_EXPORT
#define QR_WEB_SURFACE_EXPORT
#endif

extern "C" QR_WEB_SURFACE_EXPORT qr::WebSurface* qr_create_web_surface(wxWindow* parent, const wxSize* size,
                                                                       qr::WebSurfaceEvents* events) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
    wxWebView* view = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(0, 0), *size);
    if (view == nullptr) return nullptr;
    view->EnableContextMenu(false);
    view->EnableHistory(false);
    return new qr::WxWebSurface(view, std::move(*events));
}
