#pragma once
// An endless, slowly rising list of text lines and web links over a
// scrolling background picture. A click on a link opens its page.

#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "widgets/credits_scroll.h"

namespace qr {

class CScrollingCredits : public wxWindow {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    CScrollingCredits(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                      UrlOpener openUrl);
    ~CScrollingCredits() override;

    void AddCreditLine(std::int32_t kind, std::int32_t sizePoints, const std::string& text, std::uint32_t colour,
                       const std::string& face) {
        scroll_.AddCreditLine(kind, sizePoints, text, colour, face);
    }
    void AddCreditGap(std::int32_t sizePoints) { scroll_.AddCreditGap(sizePoints); }
    void SetBackground(const wxBitmap& picture, bool stretch);

    // Starts (or restarts) the scrolling at the current speed; false when
    // there is nothing to show or the timer cannot run.
    bool StartCredits();
    // Milliseconds per pixel; restarts the timer. False when it cannot run.
    bool SetSpeed(int millisecondsPerPixel);
    int GetSpeed() const { return speedMs_; }
    bool IsScrolling() const { return timer_.IsRunning(); }

    // One step, as the timer makes it.
    void Step();
    // The picture as it stands.
    wxBitmap Snapshot() const { return picture_; }
    const CreditsScroll& Scroll() const { return scroll_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void Render();
    void DrawEntry(wxDC& dc, CreditEntry& entry, bool measure);
    void DrawBackground(wxDC& dc);

    CreditsScroll scroll_;
    UrlOpener openUrl_;
    wxTimer timer_;
    int speedMs_ = 20;
    wxBitmap picture_;
    wxBitmap background_;
    bool stretch_ = true;
    int backgroundRow_ = 0;
    bool clickPending_ = false;
    wxPoint click_;
};

}  // namespace qr
