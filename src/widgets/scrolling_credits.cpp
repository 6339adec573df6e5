#include "widgets/scrolling_credits.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

namespace qr {

namespace {

wxColour FromColorRef(std::uint32_t value) {
    return wxColour(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

}  // namespace

CScrollingCredits::CScrollingCredits(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                     long style, UrlOpener openUrl)
    : wxWindow(parent, id, position, size, style), openUrl_(std::move(openUrl)), timer_(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CScrollingCredits::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    Bind(wxEVT_MOTION, &CScrollingCredits::OnMotion, this);
    // The click is handled at the next step, where the links stand then.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        clickPending_ = true;
        click_ = event.GetPosition();
    });
}

CScrollingCredits::~CScrollingCredits() { timer_.Stop(); }

void CScrollingCredits::SetBackground(const wxBitmap& picture, bool stretch) {
    background_ = picture;
    stretch_ = stretch;
}

bool CScrollingCredits::StartCredits() {
    const wxSize area = GetClientSize();
    if (!scroll_.Start(area.x, area.y)) return false;
    // Heights in pixels for this screen, once.
    scroll_.ConvertHeights(GetDPI().y > 0 ? GetDPI().y : 96);
    clickPending_ = false;
    picture_ = wxBitmap(std::max(area.x, 1), std::max(area.y, 1));
    backgroundRow_ = 0;
    return SetSpeed(speedMs_);
}

bool CScrollingCredits::SetSpeed(int millisecondsPerPixel) {
    speedMs_ = millisecondsPerPixel;
    timer_.Stop();
    return timer_.Start(speedMs_);
}

void CScrollingCredits::Step() {
    if (scroll_.entries().empty() || !picture_.IsOk()) return;
    CreditEntry& rising = scroll_.Step();
    ++backgroundRow_;
    {
        wxMemoryDC dc(picture_);
        DrawEntry(dc, rising, true);
    }
    Render();
    if (clickPending_) {
        clickPending_ = false;
        if (const CreditEntry* link = scroll_.LinkAt(click_.x, click_.y); link != nullptr && openUrl_)
            openUrl_(link->text);
    }
}

void CScrollingCredits::DrawBackground(wxDC& dc) {
    const wxSize area(scroll_.areaWidth(), scroll_.areaHeight());
    if (!background_.IsOk()) {
        dc.SetBackground(wxBrush(wxColour(255, 255, 255)));
        dc.Clear();
        return;
    }
    wxBitmap tile = background_;
    if (stretch_) {
        wxImage image = background_.ConvertToImage();
        tile = wxBitmap(image.Scale(area.x, std::max(area.y, background_.GetHeight())));
    }
    // The background moves up with the text, a row per step, and repeats.
    const int height = tile.GetHeight();
    const int offset = backgroundRow_ % height;
    for (int y = -offset; y < area.y; y += height)
        for (int x = 0; x < area.x; x += tile.GetWidth()) dc.DrawBitmap(tile, x, y);
}

void CScrollingCredits::DrawEntry(wxDC& dc, CreditEntry& entry, bool measure) {
    if (entry.text.empty()) return;
    const int pixels = entry.sizePoints * (GetDPI().y > 0 ? GetDPI().y : 96) / 72;
    wxFont font(wxFontInfo(wxSize(0, pixels)).FaceName(entry.face));
    dc.SetFont(font);
    const wxString text = wxString::FromUTF8(entry.text);
    if (measure) scroll_.PlaceCurrent(dc.GetTextExtent(text).x);
    const int width = scroll_.areaWidth();
    // One line, cut with an ellipsis when too wide.
    const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width);
    const int shownWidth = dc.GetTextExtent(shown).x;
    dc.SetTextForeground(FromColorRef(entry.colour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(shown, std::max(0, (width - shownWidth) / 2), entry.rect.top);
}

void CScrollingCredits::Render() {
    wxMemoryDC dc(picture_);
    DrawBackground(dc);
    for (const CreditEntry& entry : scroll_.entries()) {
        if (!entry.placed || entry.rect.top >= scroll_.areaHeight()) continue;
        CreditEntry copy = entry;
        if (copy.rect.top + copy.heightSteps + 12 < 0) continue;
        DrawEntry(dc, copy, false);
    }
    dc.SelectObject(wxNullBitmap);
    Refresh(false);
}

void CScrollingCredits::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (picture_.IsOk()) {
        dc.DrawBitmap(picture_, 0, 0);
    } else {
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
    }
}

void CScrollingCredits::OnMotion(wxMouseEvent& event) {
    const bool overLink = scroll_.LinkAt(event.GetX(), event.GetY()) != nullptr;
    SetCursor(overLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}

}  // namespace qr
