#include "details/show_file_data_dlg.h"

#include <wx/hyperlink.h>
#include <wx/propgrid/propgrid.h>

#include "details/details_grid.h"
#include "details/file_data_content.h"
#include "details/file_facts_section.h"
#include "details/simple_browser.h"
#include "details/site_pages.h"
#include "details/web_page_fetcher.h"
#include "details/web_urls.h"
#include "report/reporting.h"
#include "platform/details_readers.h"
#include "platform/system_facts.h"
#include "ui/link_text.h"
#include "ui/wx_text.h"

namespace qr {
namespace {
// The page as designed; the tab control sizes it to its page area.
const wxSize kDesignSize(320, 366);
constexpr int kGridHeight = 100;
constexpr int kMargin = 4;
}  // namespace

CShowFileDataDlg::CShowFileDataDlg(wxWindow* parent, const DetailsParts& parts)
    : CWebDetailsPage(parent, parts, kDesignSize) {
    CreateControls();
    fetcher_ = std::make_unique<WebPageFetcher>(
        parts_.http, [this](std::uint64_t ticket, std::optional<std::string> page) {
            // On the fetcher's thread: only the hand-over to the window thread.
            CallAfter([this, ticket, page = std::move(page)] { OnPage(ticket, page); });
        });
}

CShowFileDataDlg::~CShowFileDataDlg() {
    // Before the window goes: a page that arrives now is never shown.
    fetcher_.reset();
}

void CShowFileDataDlg::CreateControls() {
    grid_ = CreateDetailsGrid(this, kGridId, wxPoint(0, 0), wxSize(kDesignSize.x, kGridHeight));
    const int rowTop = kGridHeight + kMargin;
    const LinkRow row = AddLinkRow(kLinkId, "More Informations: ", sites_.fileInfoHost, wxPoint(kMargin, rowTop), 0,
                                   kDesignSize.x - kMargin);
    link_ = row.link;

    const int browserTop = rowTop + row.height + kMargin;
    new wxWindow(this, SimpleBrowser::kPlaceholderId, wxPoint(0, browserTop),
                 wxSize(kDesignSize.x, kDesignSize.y - browserTop));
    // The engine's control is made when the page first shows a process.
    if (parts_.web != nullptr) {
        auto* browser = new SimpleBrowser(*parts_.web, [this](const std::string& url) { OpenInBrowser(url); });
        if (browser->TakePlace(this)) {
            browser_ = browser;
        } else {
            browser->Destroy();
        }
    }

    resizer_.SetAnchor(grid_, ANCHOR_LEFT | ANCHOR_RIGHT);
    if (browser_ != nullptr) resizer_.SetAnchor(browser_, ANCHOR_ALL);
    resizer_.RefreshLayout();
}

void CShowFileDataDlg::StopWaiting() {
    awaited_ = 0;
    SetCursor(wxNullCursor);
}

bool CShowFileDataDlg::ShowsPages() { return browser_ != nullptr && browser_->StartEngine(); }

void CShowFileDataDlg::DisplayProcess(const DetailsSelection& selection) {
    StopWaiting();
    fetcher_->Cancel();
    ShowAttributes(selection);
    if (ShowsPages()) browser_->Clear();
    if (selection.IsMultiple()) {
        ShowPage(MultipleSelectionPage(sites_));
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) return;  // the process is gone: the page stays empty
    const std::string url = FileInfoPageUrl(sites_, entry->baseName, entry->extension);
    link_->SetURL(ToWx(url));
    SetLinkText(*link_, ToWx(url));
    if (!ShowsPages()) return;
    awaitedName_ = entry->name;
    awaitedFacts_.reset();
    if (parts_.fileFacts != nullptr && !entry->path.empty()) awaitedFacts_ = parts_.fileFacts->read(entry->path);
    SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
    awaited_ = fetcher_->Fetch(url);
}

void CShowFileDataDlg::ShowAttributes(const DetailsSelection& selection) {
    if (selection.IsMultiple()) {
        ShowGridContent(*grid_, MultipleFileDataContent());
        return;
    }
    const ProcessEntry* entry = selection.Process();
    if (entry == nullptr) {
        grid_->Clear();
        return;
    }
    FileAttributeCache cache = entry->fileAttributeCache;
    if (!cache.fetched) {
        const auto data = parts_.readers.readFileAttributes(entry->path);
        if (!data) {
            if (parts_.output != nullptr) {
                parts_.output->AddOutputLine(
                    FileAttributesFailureLine(entry->path, parts_.facts.errorText(data.error())), false);
            }
            ShowGridContent(*grid_, FileAttributesErrorContent());
            return;
        }
        cache = ToAttributeCache(data.value());
    }
    ShowGridContent(*grid_, FileDataContent(cache, TimeZone::Local()));
}

void CShowFileDataDlg::ShowPage(const std::string& html) {
    if (!ShowsPages()) return;
    browser_->Clear();
    browser_->Write(html);
    browser_->Refresh();
}

void CShowFileDataDlg::OnPage(std::uint64_t ticket, const std::optional<std::string>& page) {
    if (ticket != awaited_) return;  // the selection moved on meanwhile
    StopWaiting();
    std::optional<std::string> composed;
    if (page) composed = ExtractSiteSections(*page, sites_);
    const std::string shown = composed ? *composed : NoInformationPage(sites_, awaitedName_);
    ShowPage(awaitedFacts_ ? WithFileFacts(shown, *awaitedFacts_) : shown);
}

}  // namespace qr
