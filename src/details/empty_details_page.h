#pragma once
// A page that shows nothing, for tabs whose page is not built yet.

#include <wx/panel.h>

#include "details/details_page.h"

namespace qr {

class CEmptyDetailsPage : public wxPanel, public DetailsPage {
public:
    explicit CEmptyDetailsPage(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE) {}
    void DisplayProcess(const DetailsSelection&) override {}
};

}  // namespace qr
