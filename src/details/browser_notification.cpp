#include "details/browser_notification.h"

#include <wx/window.h>

namespace qr {

wxDEFINE_EVENT(EVT_BROWSER_NOTIFICATION, BrowserNotification);

BrowserNotification::BrowserNotification(wxWindow* browser, BrowserNotificationCode code)
    : wxNotifyEvent(EVT_BROWSER_NOTIFICATION, browser->GetId()), header{browser, browser->GetId(), code} {
    SetEventObject(browser);
}

}  // namespace qr
