#pragma once
// What the embedded browser tells its parent window about its navigation:
// an event the parent binds with EVT_BROWSER_NOTIFICATION. For
// BeforeNavigate2 the parent's answer counts: Veto() cancels the
// navigation. Fields an event does not fill stay empty or zero.

#include <cstdint>
#include <string>

#include <wx/event.h>

class wxWindow;

namespace qr {

enum class BrowserNotificationCode : std::uint32_t {
    BeforeNavigate2 = 0,    // url, frame, post data and its size, headers
    DocumentComplete = 1,   // url
    DownloadBegin = 2,
    ProgressChange = 3,     // progress, progress maximum
    DownloadComplete = 4,
    NavigateComplete2 = 5,  // url
    StatusTextChange = 6,   // text
    TitleChange = 7,        // text
};

// Who sends and what happened.
struct BrowserNotificationHeader {
    wxWindow* window = nullptr;  // the browser
    int id = 0;                  // the browser's control id
    BrowserNotificationCode code = BrowserNotificationCode::BeforeNavigate2;
};

class BrowserNotification : public wxNotifyEvent {
public:
    BrowserNotification(wxWindow* browser, BrowserNotificationCode code);
    wxEvent* Clone() const override { return new BrowserNotification(*this); }

    BrowserNotificationHeader header;
    std::string url;
    std::string frame;                       // the target frame's name
    const std::uint8_t* postData = nullptr;  // the sender's bytes, valid while the event is handled
    std::uint32_t postDataSize = 0;          // bytes
    std::string headers;
    std::int32_t progress = 0;
    std::int32_t progressMax = 0;
    std::string text;  // status or title text
};

wxDECLARE_EVENT(EVT_BROWSER_NOTIFICATION, BrowserNotification);

}  // namespace qr
