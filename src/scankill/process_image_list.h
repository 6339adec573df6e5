#pragma once
// The 32 x 32 images of a list of processes: each executable's desktop icon,
// read once per list fill, and the default process icon for the rest.

#include <map>
#include <memory>
#include <string>

#include <wx/imaglist.h>

#include "platform/desktop.h"

namespace qr {

class ProcessImageList {
public:
    explicit ProcessImageList(platform::Desktop& desktop);

    // Empties the list down to the default icon (index 0).
    void Reset();
    // The image of an executable's icon; 0 (the default) when it has none.
    int IndexFor(const std::string& executablePath);
    wxImageList* images() const { return images_.get(); }

private:
    platform::Desktop& desktop_;
    std::unique_ptr<wxImageList> images_;
    std::map<std::string, int> byPath_;
    std::map<std::string, int> byIconFile_;
};

}  // namespace qr
