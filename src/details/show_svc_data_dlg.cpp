#include "details/show_svc_data_dlg.h"

#include <algorithm>

#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "details/details_grid.h"
#include "details/service_query_worker.h"
#include "details/services_content.h"
#include "report/reporting.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(300, 300);
constexpr int kMargin = 6;
constexpr int kProcessIdWidth = 70;
constexpr int kCountWidth = 50;
}  // namespace

CShowSvcDataDlg::CShowSvcDataDlg(wxWindow* parent, platform::DetailsReaders& readers, OutputTarget* output)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kDesignSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      readers_(readers),
      output_(output) {
    CreateControls();
    worker_ = std::make_unique<ServiceQueryWorker>(
        readers_, [this](std::uint64_t ticket, platform::ServicesAnswer answer) {
            // On the worker's thread: only the hand-over to the window thread.
            CallAfter([this, ticket, answer = std::move(answer)] { OnAnswer(ticket, answer); });
        });
}

CShowSvcDataDlg::~CShowSvcDataDlg() {
    // Before the window goes: an answer that arrives now is never shown.
    worker_.reset();
}

void CShowSvcDataDlg::CreateControls() {
    auto* idLabel = new wxStaticText(this, wxID_ANY, "Process Id: ");
    processId_ = new wxTextCtrl(this, kProcessIdEditId, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    auto* countLabel = new wxStaticText(this, wxID_ANY, "Number of Services: ");
    serviceCount_ = new wxTextCtrl(this, kServiceCountEditId, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    caption_ = new wxStaticText(this, kCaptionId, "Services Contained by Selected Svchost Process:");

    // The labels are as wide as their text in this font.
    const int fieldHeight = processId_->GetBestSize().y;
    const int labelTop = kMargin + (fieldHeight - idLabel->GetBestSize().y) / 2;
    int x = kMargin;
    idLabel->SetPosition(wxPoint(x, labelTop));
    x += idLabel->GetBestSize().x;
    processId_->SetSize(x, kMargin, kProcessIdWidth, fieldHeight);
    x += kProcessIdWidth + 2 * kMargin;
    countLabel->SetPosition(wxPoint(x, labelTop));
    x += countLabel->GetBestSize().x;
    serviceCount_->SetSize(x, kMargin, kCountWidth, fieldHeight);

    const int captionTop = kMargin + fieldHeight + kMargin;
    caption_->SetSize(kMargin, captionTop, kDesignSize.x - 2 * kMargin, caption_->GetBestSize().y);
    const int gridTop = captionTop + caption_->GetBestSize().y + kMargin / 2;
    grid_ = CreateDetailsGrid(this, kGridId, wxPoint(0, gridTop),
                              wxSize(kDesignSize.x, std::max(0, kDesignSize.y - gridTop)));

    resizer_.AttachWindow(this, kDesignSize);
    resizer_.SetAnchor(caption_, ANCHOR_LEFT | ANCHOR_RIGHT);
    resizer_.SetAnchor(grid_, ANCHOR_ALL);
    resizer_.RefreshLayout();
}

void CShowSvcDataDlg::StopWaiting() {
    awaited_ = 0;
    SetCursor(wxNullCursor);
}

void CShowSvcDataDlg::DisplayProcess(const DetailsSelection& selection) {
    StopWaiting();
    if (selection.IsMultiple()) {
        ShowGridContent(*grid_, MultipleServicesContent());
        return;
    }
    grid_->Clear();
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) {  // the process is gone
        processId_->ChangeValue("");
        serviceCount_->ChangeValue("");
        return;
    }
    processId_->ChangeValue(wxString::Format("%u", static_cast<unsigned>(entry->processId)));
    serviceCount_->ChangeValue("0");
    SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
    awaited_ = worker_->Ask(entry->processId);
}

void CShowSvcDataDlg::OnAnswer(std::uint64_t ticket, const platform::ServicesAnswer& answer) {
    if (ticket != awaited_) return;  // the selection moved on meanwhile
    StopWaiting();
    if (answer.failure && output_ != nullptr) output_->AddOutputLine(ServiceFailureLine(*answer.failure), false);
    serviceCount_->ChangeValue(wxString::Format("%d", static_cast<int>(answer.services.size())));
    ShowGridContent(*grid_, ServicesContent(answer.services));
}

}  // namespace qr
