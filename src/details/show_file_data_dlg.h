#pragma once
// The "File Data" page: the size, creation time and attribute flags of the
// selected process's file in a small grid, and below it what the
// file-inspection site says about the file, fetched beside the window
// thread and shown in the embedded browser when it comes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "details/web_details_page.h"
#include "platform/file_facts.h"

class wxHyperlinkCtrl;
class wxPropertyGrid;

namespace qr {

class SimpleBrowser;
class WebPageFetcher;

class CShowFileDataDlg : public CWebDetailsPage {
public:
    static constexpr int kGridId = 1078;
    static constexpr int kLinkId = 1044;

    CShowFileDataDlg(wxWindow* parent, const DetailsParts& parts);
    ~CShowFileDataDlg() override;

    // One process: its attributes at once, the site's page when the site
    // answers (a newer selection drops the older answer), with what the
    // machine knows about the file below it. MULTIPLE_SELECTION:
    // "Multiple Values" and the multiple-selection page, nothing fetched,
    // the link as it was. A process that is gone empties the page.
    void DisplayProcess(const DetailsSelection& selection) override;

    wxPropertyGrid* grid() const { return grid_; }
    wxHyperlinkCtrl* link() const { return link_; }
    // Null without a browser engine in the parts. Its engine's control is
    // made when the page first shows a process (and is missing where the
    // system has no engine).
    SimpleBrowser* browser() const { return browser_; }
    // A fetch is out and its page not shown yet.
    bool PagePending() const { return awaited_ != 0; }

private:
    void CreateControls();
    // Whether the browser shows the site's pages: its engine is made on the first call.
    bool ShowsPages();
    void ShowAttributes(const DetailsSelection& selection);
    void ShowPage(const std::string& html);
    void OnPage(std::uint64_t ticket, const std::optional<std::string>& page);
    void StopWaiting();

    wxPropertyGrid* grid_ = nullptr;
    wxHyperlinkCtrl* link_ = nullptr;
    SimpleBrowser* browser_ = nullptr;
    std::string awaitedName_;    // the executable whose page is awaited
    // What the machine knows about that executable, shown below the page.
    std::optional<platform::FileFacts> awaitedFacts_;
    std::uint64_t awaited_ = 0;  // the ticket whose page is shown when it comes
    std::unique_ptr<WebPageFetcher> fetcher_;
};

}  // namespace qr
