#pragma once
// The "Services Data" page: the system services that run in the selected
// process, one group each, under the process id and the number found. The
// service manager is asked beside the window thread; its answer fills the
// page when it comes.

#include <cstdint>
#include <memory>

#include <wx/panel.h>

#include "details/details_page.h"
#include "platform/process_details.h"
#include "widgets/wnd_resizer.h"

class wxPropertyGrid;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class OutputTarget;
class ServiceQueryWorker;
namespace platform {
class DetailsReaders;
}

class CShowSvcDataDlg : public wxPanel, public DetailsPage {
public:
    static constexpr int kProcessIdEditId = 1063;
    static constexpr int kServiceCountEditId = 1064;
    static constexpr int kGridId = 1065;
    static constexpr int kCaptionId = 1067;

    CShowSvcDataDlg(wxWindow* parent, platform::DetailsReaders& readers, OutputTarget* output);
    ~CShowSvcDataDlg() override;

    // One process: its id at once, its services when the manager answers
    // (a failure writes one output line). Nothing empties the page;
    // MULTIPLE_SELECTION keeps the two fields as they are.
    void DisplayProcess(const DetailsSelection& selection) override;

    wxPropertyGrid* grid() const { return grid_; }
    wxTextCtrl* processIdField() const { return processId_; }
    wxTextCtrl* serviceCountField() const { return serviceCount_; }
    // A question is out and its answer not shown yet.
    bool AnswerPending() const { return awaited_ != 0; }

private:
    void CreateControls();
    void OnAnswer(std::uint64_t ticket, const platform::ServicesAnswer& answer);
    void StopWaiting();

    platform::DetailsReaders& readers_;
    OutputTarget* output_;
    CWndResizer resizer_;
    wxTextCtrl* processId_ = nullptr;
    wxTextCtrl* serviceCount_ = nullptr;
    wxStaticText* caption_ = nullptr;
    wxPropertyGrid* grid_ = nullptr;
    std::uint64_t awaited_ = 0;  // the ticket whose answer is shown when it comes
    std::unique_ptr<ServiceQueryWorker> worker_;
};

}  // namespace qr
