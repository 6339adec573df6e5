#pragma once
// Where the process list view's controls stand on its 440 x 300 dialog-unit
// form, and how they follow the view's size.

#include <memory>

#include <wx/gdicmn.h>

class wxWindow;

namespace qr {

class CWndResizer;

inline constexpr int kProcessListId = 1000;
inline constexpr int kGroupBoxId = 1001;
inline constexpr int kCountEditId = 1010;
inline constexpr int kIsAdminCheckId = 1011;
inline constexpr int kRunAsAdminCheckId = 1012;
inline constexpr int kOsEditId = 1013;
inline constexpr int kTabCtrlId = 1060;
inline constexpr int kNextScanLabelId = 1072;
inline constexpr int kNextScanProgressId = 1073;
inline constexpr int kFilterFieldId = 1074;

struct ViewControls {
    wxWindow* groupBox;
    wxWindow* osLabel;
    wxWindow* osEdit;
    wxWindow* isAdminCheck;
    wxWindow* runAsAdminCheck;
    wxWindow* countLabel;
    wxWindow* countEdit;
    wxWindow* nextScanLabel;
    wxWindow* nextScanProgress;
    wxWindow* list;
    wxWindow* tabs;
    // The search field over the list, between the count and the scan's
    // progress; it grows with the view.
    wxWindow* filterField = nullptr;
};

// The form's size in pixels for this view's font.
wxSize ViewDesignSize(wxWindow& view);

// The view's height for a process list of listHeight pixels: the lines
// above the list and the margin below it, as the form has them.
int ViewHeightForList(wxWindow& view, int listHeight);

// Places the controls at their design positions and attaches a resizer to
// the view: the group box stretches, list and tabs share "ProcessSplitter",
// the system line stretches horizontally, the check boxes and the scan
// progress keep their distance to the right edge.
void PlaceViewControls(wxWindow& view, const ViewControls& controls, std::unique_ptr<CWndResizer>& resizer);

}  // namespace qr
