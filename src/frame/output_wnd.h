#pragma once
// The output pane: a tab control with the single tab "Quietreaper" whose
// page is the list of output lines, newest on top.

#include <chrono>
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

    // Whether new lines scroll into sight: true until the user scrolls away
    // from the top, and again once they scroll back to it.
    bool FollowsNewest() const { return followNewest_; }

private:
    void WatchUserScrolling();
    // Reads where the user left the list, once the toolkit has laid out
    // the lines that came in last.
    void NoteScrollPosition();

    wxNotebook* tabs_ = nullptr;
    COutputList* list_ = nullptr;
    // Decided by where the user scrolls, never read back at the moment a
    // line goes in: the toolkit lays new lines out later, and until then it
    // reports a first line that a burst of lines has already pushed down.
    bool followNewest_ = true;
    std::chrono::steady_clock::time_point lastInsert_{};
};

}  // namespace qr
