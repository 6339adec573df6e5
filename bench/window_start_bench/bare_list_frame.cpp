// The reference the program's start is measured against: a top-level frame
// of the program's size holding a list control in report view with the
// process list's columns, shown centred, and nothing else.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

class BareListApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare List Frame", wxDefaultPosition, wxSize(1100, 860));
        auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (const char* column : {"", "Name", "PID", "Bitness", "Owner", "Path"}) list->AppendColumn(column);
        frame->Centre();
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareListApp);
