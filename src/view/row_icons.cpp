#include "view/row_icons.h"

#include <wx/imaglist.h>

#include "platform/desktop.h"
#include "ui/process_icons.h"
#include "ui/process_list_ctrl.h"

namespace qr {

RowIcons::RowIcons(platform::Desktop& desktop) : desktop_(desktop) {}

RowIcons::~RowIcons() = default;

void RowIcons::Attach(ProcessListCtrl& list) {
    defaultIcon_ = DefaultProcessIcon();
    images_ = std::make_unique<wxImageList>(kProcessIconSize, kProcessIconSize, false, 100);
    list.SetImageList(images_.get(), wxIMAGE_LIST_NORMAL);
    list.SetImageList(images_.get(), wxIMAGE_LIST_SMALL);
}

void RowIcons::Detach(ProcessListCtrl& list) {
    list.SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    list.SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void RowIcons::StartFill() {
    images_->RemoveAll();
    images_->Add(defaultIcon_);
    byFile_.clear();
    byPath_.clear();
}

int RowIcons::IndexFor(const std::string& path) {
    if (auto known = byPath_.find(path); known != byPath_.end()) return known->second;
    int index = 0;  // the default icon, always first
    const std::string iconFile = path.empty() ? std::string() : desktop_.findIconFile(path);
    if (!iconFile.empty()) {
        if (auto loaded = byFile_.find(iconFile); loaded != byFile_.end()) {
            index = loaded->second;
        } else {
            const wxBitmap icon = LoadProcessIcon(desktop_, iconFile);
            index = icon.IsOk() ? images_->Add(icon) : 0;
            if (index < 0) index = 0;
            byFile_.emplace(iconFile, index);
        }
    }
    byPath_.emplace(path, index);
    return index;
}

int RowIcons::Count() const { return images_ ? images_->GetImageCount() : 0; }

}  // namespace qr
