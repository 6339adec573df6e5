#pragma once
// The images of the process list's rows: the default icon first, then one
// per icon file, each executable's looked up once per fill.

#include <map>
#include <memory>
#include <string>

#include <wx/bitmap.h>

class wxImageList;

namespace qr {

namespace platform {
class Desktop;
}
class ProcessListCtrl;

class RowIcons {
public:
    explicit RowIcons(platform::Desktop& desktop);
    ~RowIcons();

    // Gives the list this image list (the list must let go of it, through
    // Detach, before this object goes).
    void Attach(ProcessListCtrl& list);
    void Detach(ProcessListCtrl& list);
    bool Attached() const { return images_ != nullptr; }
    // Drops every image but the default one and forgets the lookups: a new
    // fill begins.
    void StartFill();
    // The image index of an executable path (0, the default icon, when it
    // has none or its file cannot be read).
    int IndexFor(const std::string& path);
    // Distinct images held now (the default one included).
    int Count() const;

private:
    platform::Desktop& desktop_;
    std::unique_ptr<wxImageList> images_;
    wxBitmap defaultIcon_;
    std::map<std::string, int> byFile_;
    std::map<std::string, int> byPath_;
};

}  // namespace qr
