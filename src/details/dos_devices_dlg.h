#pragma once
// "Show DOS Devices ": which drives the program translates image paths with,
// and where each comes from. Only reads the engine's drive map.

#include <wx/dialog.h>

#include "widgets/wnd_resizer.h"

class wxListCtrl;
class wxTextCtrl;

namespace qr {

struct DriveMap;

class CShowDOSDevicesDlg : public wxDialog {
public:
    CShowDOSDevicesDlg(wxWindow* parent, const DriveMap& map);

    wxTextCtrl* CountEdit() const { return countEdit_; }
    wxListCtrl* List() const { return list_; }

private:
    void FillList(const DriveMap& map);

    wxTextCtrl* countEdit_ = nullptr;
    wxListCtrl* list_ = nullptr;
    CWndResizer resizer_;
};

}  // namespace qr
