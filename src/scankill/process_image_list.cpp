#include "scankill/process_image_list.h"

#include <algorithm>

#include "ui/process_icons.h"

namespace qr {

ProcessImageList::ProcessImageList(platform::Desktop& desktop)
    : desktop_(desktop), images_(std::make_unique<wxImageList>(kProcessIconSize, kProcessIconSize, false, 64)) {
    Reset();
}

void ProcessImageList::Reset() {
    images_->RemoveAll();
    images_->Add(DefaultProcessIcon());
    byPath_.clear();
    byIconFile_.clear();
}

int ProcessImageList::IndexFor(const std::string& executablePath) {
    if (executablePath.empty()) return 0;
    if (auto known = byPath_.find(executablePath); known != byPath_.end()) return known->second;
    int index = 0;
    const std::string iconFile = desktop_.findIconFile(executablePath);
    if (!iconFile.empty()) {
        // Many executables share one icon file (a theme's generic icon).
        if (auto loaded = byIconFile_.find(iconFile); loaded != byIconFile_.end()) {
            index = loaded->second;
        } else {
            const wxBitmap icon = LoadProcessIcon(desktop_, iconFile);
            index = icon.IsOk() ? std::max(images_->Add(icon), 0) : 0;
            byIconFile_.emplace(iconFile, index);
        }
    }
    byPath_.emplace(executablePath, index);
    return index;
}

}  // namespace qr
