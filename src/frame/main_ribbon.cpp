#include "frame/main_ribbon.h"

#include <wx/dcclient.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "ui/art.h"
#include "frame/ribbon_layout.h"
#include "frame/theme_attributes_once.h"
#include "ui/wx_text.h"

namespace qr {

namespace {

constexpr int kLargeImage = 32;
constexpr int kSmallImage = 16;

wxColour ToColour(Rgb rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Half way between the label's colour and the ribbon's face: plainly
// weaker than an enabled label on every look.
wxColour DisabledLabelColour(const wxColour& label, const wxColour& face) {
    auto mix = [](unsigned char a, unsigned char b) { return static_cast<unsigned char>((a + b) / 2); };
    return wxColour(mix(label.Red(), face.Red()), mix(label.Green(), face.Green()), mix(label.Blue(), face.Blue()));
}

wxRibbonButtonKind KindOf(RibbonButtonKind kind) {
    switch (kind) {
    case RibbonButtonKind::Split: return wxRIBBON_BUTTON_HYBRID;
    case RibbonButtonKind::Check: return wxRIBBON_BUTTON_TOGGLE;
    default: return wxRIBBON_BUTTON_NORMAL;
    }
}

wxBitmap ButtonImage(const RibbonButton& button, int size) {
    wxBitmapBundle art = ArtBundle(button.image, size);
    if (art.IsOk()) return art.GetBitmap(wxSize(size, size));
    // A button without art still needs a bitmap of the right size to lay out.
    wxImage blank(size, size);
    blank.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}

}  // namespace

// A page whose panels are made later than the window: the pages behind
// other tabs cost neither their widgets, their rasterised art nor their
// share of the bar's layout while the window starts. They are made when
// the program first idles, or when the page is shown before that.
class LazyRibbonPage : public wxRibbonPage {
public:
    LazyRibbonPage(wxRibbonBar* bar, const wxString& label, std::function<void(wxRibbonPage&)> build)
        : wxRibbonPage(bar, wxID_ANY, label), build_(std::move(build)) {}

    // Makes the panels; false when they were made already.
    bool Build() {
        if (!build_) return false;
        auto build = std::move(build_);
        build_ = nullptr;
        build(*this);
        return true;
    }

    bool Show(bool show = true) override {
        // The bar measures its pages again, this one with its panels.
        if (show && Build())
            if (auto* bar = dynamic_cast<wxRibbonBar*>(GetParent())) bar->Realise();
        return wxRibbonPage::Show(show);
    }

private:
    std::function<void(wxRibbonPage&)> build_;
};

CMainRibbon::CMainRibbon(wxWindow* parent)
    : panelAttributes_(std::make_shared<ThemeAttributesStore>()),
      buttonAttributes_(std::make_shared<ThemeAttributesStore>()) {
    bar_ = new wxRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS |
                               wxRIBBON_BAR_SHOW_TOGGLE_BUTTON);
    // Panels are as wide as their labels in the bar's first art, on every
    // page, whenever it is made.
    panelLabelFont_ = bar_->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT);
    BuildPages();
    bar_->Realise();
    // The other pages once the window stands and the program first idles.
    bar_->Bind(wxEVT_IDLE, &CMainRibbon::OnFirstIdle, this);
    // A new theme answers anew.
    bar_->Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        panelAttributes_->known.reset();
        buttonAttributes_->known.reset();
    });
}

void CMainRibbon::OnFirstIdle(wxIdleEvent& event) {
    event.Skip();
    bar_->Unbind(wxEVT_IDLE, &CMainRibbon::OnFirstIdle, this);
    bool built = false;
    for (LazyRibbonPage* page : lazyPages_) built = page->Build() || built;
    if (built) bar_->Realise();
}

void CMainRibbon::BuildPages() {
    bool first = true;
    for (const RibbonCategoryDef& category : RibbonCategories()) {
        // The first page shows at once; the bar shows its first page as it
        // is added, before a page of another class could take part.
        if (first) {
            BuildPanels(*new wxRibbonPage(bar_, wxID_ANY, ToWx(category.label)), category);
            first = false;
            continue;
        }
        lazyPages_.push_back(new LazyRibbonPage(bar_, ToWx(category.label),
                                                [this, &category](wxRibbonPage& page) { BuildPanels(page, category); }));
    }
}

void CMainRibbon::BuildPanels(wxRibbonPage& page, const RibbonCategoryDef& category) {
    for (const RibbonPanelDef& panelDef : category.panels) {
        wxRibbonPanel* panel =
            new ThemeAttributesOnce<wxRibbonPanel>(panelAttributes_, &page, wxID_ANY, ToWx(panelDef.label), wxNullBitmap,
                                                   wxDefaultPosition, wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        bool first = true;
        for (const RibbonGroup& group : panelDef.groups) {
            if (!first) row->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL),
                                 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
            first = false;
            // A small button stands in a bar of its own whose images are all
            // small, so the bar lays it out small, at the top beside the large ones.
            wxRibbonButtonBar* buttons = nullptr;
            bool lastWasSmall = false;
            for (const RibbonButton& button : group) {
                const bool small = button.kind == RibbonButtonKind::Small;
                if (buttons == nullptr || small || lastWasSmall) {
                    buttons = new ThemeAttributesOnce<wxRibbonButtonBar>(buttonAttributes_, panel);
                    row->Add(buttons, 0, small ? static_cast<int>(wxALIGN_TOP) : static_cast<int>(wxEXPAND));
                }
                lastWasSmall = small;
                // In the screen's pixels: the bar draws its bitmaps unscaled,
                // so at 150 % they are drawn from the pictures at 150 %.
                const int size = bar_->FromDIP(small ? kSmallImage : kLargeImage);
                buttons->AddButton(button.id, ToWx(button.text), ButtonImage(button, size),
                                   ButtonImage(button, bar_->FromDIP(kSmallImage)), wxNullBitmap, wxNullBitmap,
                                   KindOf(button.kind), ToWx(CommandPrompt(button.id)));
                const PlacedButton placed{buttons, button.kind == RibbonButtonKind::Check};
                buttonBars_.emplace(button.id, placed);
                // A page made late takes the states its commands already have.
                if (auto known = applied_.find(button.id); known != applied_.end()) ShowState(placed, button.id, known->second);
            }
        }
        if (panelDef.groups.empty()) row->AddSpacer(12);
        // A panel is at least as wide as its label, which is never cut: the
        // panel measures its sizer's content, so the width goes in as a spacer.
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 1, wxEXPAND);
        if (panelDef.label[0] != '\0') {
            wxClientDC dc(panel);
            dc.SetFont(panelLabelFont_);
            column->Add(dc.GetTextExtent(ToWx(panelDef.label)).GetWidth() + 8, 0);
        }
        panel->SetSizer(column);
    }
}

wxRibbonButtonBar* CMainRibbon::FindButtonBar(int id) const {
    auto found = buttonBars_.find(id);
    return found == buttonBars_.end() ? nullptr : found->second.bar;
}

CommandState CMainRibbon::AppliedState(int id) const {
    auto found = applied_.find(id);
    return found == applied_.end() ? CommandState{} : found->second;
}

void CMainRibbon::SetCommandState(int id, const CommandState& state) {
    auto known = applied_.find(id);
    if (known != applied_.end() && known->second.enabled == state.enabled && known->second.checked == state.checked)
        return;
    applied_[id] = state;
    auto [first, last] = buttonBars_.equal_range(id);
    for (auto it = first; it != last; ++it) ShowState(it->second, id, state);
}

void CMainRibbon::ShowState(const PlacedButton& placed, int id, const CommandState& state) {
    placed.bar->EnableButton(id, state.enabled);
    if (placed.toggles) placed.bar->ToggleButton(id, state.checked);
}

std::unique_ptr<wxMenu> CMainRibbon::BuildMenu(int id, const std::function<CommandState(int)>& state) const {
    for (const RibbonCategoryDef& category : RibbonCategories())
        for (const RibbonPanelDef& panel : category.panels)
            for (const RibbonGroup& group : panel.groups)
                for (const RibbonButton& button : group) {
                    if (button.id != id || button.menu.empty()) continue;
                    auto menu = std::make_unique<wxMenu>();
                    for (const RibbonMenuItem& item : button.menu) {
                        wxMenuItem* added =
                            menu->AppendCheckItem(MenuItemIdFor(item.id), ToWx(item.text), ToWx(item.help));
                        const CommandState now = state(item.id);
                        added->Enable(now.enabled);
                        added->Check(now.checked);
                    }
                    return menu;
                }
    return nullptr;
}

void CMainRibbon::ShowDropDown(wxRibbonButtonBarEvent& event, const std::function<CommandState(int)>& state) {
    std::unique_ptr<wxMenu> menu = BuildMenu(event.GetId(), state);
    if (menu) event.PopupMenu(menu.get());
}

void CMainRibbon::ApplyStyle(const LookStyle& style) {
    wxRibbonArtProvider* art = nullptr;
    if (style.art == RibbonArt::Flat)
        art = new wxRibbonAUIArtProvider();
    else
        art = new wxRibbonMSWArtProvider();
    art->SetColourScheme(ToColour(style.primary), ToColour(style.secondary), ToColour(style.tertiary));
    if (style.labelsOnDark) {
        const wxColour text = ToColour(style.tertiary);
        for (int id : {wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR, wxRIBBON_ART_PANEL_LABEL_COLOUR,
                       wxRIBBON_ART_PANEL_HOVER_LABEL_COLOUR, wxRIBBON_ART_TAB_LABEL_COLOUR,
                       wxRIBBON_ART_TAB_HOVER_LABEL_COLOUR})
            art->SetColour(id, text);
    }
    // A disabled button's label greys with its icon, so it does not look clickable.
    const wxColour label = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
    const wxColour face = ToColour(style.primary);
    art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR, DisabledLabelColour(label, face));
    bar_->SetArtProvider(art);
    bar_->Realise();
    bar_->Refresh();
}

}  // namespace qr
