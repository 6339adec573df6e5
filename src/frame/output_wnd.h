#pragma once
// The output pane: a tab control with the single tab "Quietreaper" whose
// page is the list of output lines, newest on top.

#include <string>

#include <wx/listbox.h>
#include <wx/panel.h>

#include "frame/output_line.h"

class wxNotebook;

namespace qr {

// A list box that remembers its widest line so its horizontal scroll range
// only grows, and copies the selected line with Ctrl+C.
class CHListBox : public wxListBox {
public:
    CHListBox(wxWindow* parent, wxWindowID id);

    // Measures the line with the list's font and widens the scroll range
    // when it is the widest so far.
    void UpdateHorizontalExtent(const wxString& line);
    int GetWidestExtent() const { return widest_.widest(); }

    // Copies the selected line to the clipboard and beeps; false (and no
    // beep) when nothing is selected or the clipboard refused.
    bool CopySelectionToClipboard();

    // What a key press does: Ctrl+C is taken here and goes no further.
    // Returns true when the key was handled.
    bool HandleKeyDown(int keyCode, int modifiers);

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnRightDown(wxMouseEvent& event);

    WidestExtent widest_;
};

class COutputList : public CHListBox {
public:
    COutputList(wxWindow* parent, wxWindowID id);
    // Back to the system's regular interface font (after a settings change).
    void UseInterfaceFont();
};

class COutputWnd : public wxPanel {
public:
    explicit COutputWnd(wxWindow* parent);

    // Inserts a finished line at the top.
    void InsertLine(const std::string& line);

    COutputList* GetOutputList() const { return list_; }
    wxNotebook* GetTabs() const { return tabs_; }

private:
    wxNotebook* tabs_ = nullptr;
    COutputList* list_ = nullptr;
    // Lines came in at the top and the list was told to show it, which the
    // toolkit does only when it next lays the list out; until then the list
    // still reports its old first line.
    bool topRequested_ = false;
};

}  // namespace qr
