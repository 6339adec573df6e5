#include "frame/look_store.h"

#include <memory>
#include <type_traits>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/utils.h>

#include "frame/app_look.h"

namespace qr {

namespace {

// $XDG_CONFIG_HOME/Velmor/Quietreaper.conf (~/.config when unset), beside the
// program's own settings folder.
wxString LookSettingsFile() {
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || base.empty()) base = wxGetHomeDir() + "/.config";
    return base + "/Velmor/Quietreaper.conf";
}

// Velmor\Quietreaper below the key QR_SETTINGS_ROOT names, which stands in
// for the current user's root as for the program's other settings (so a
// test's settings stay apart from the user's); empty: the toolkit's
// default, Software\Velmor\Quietreaper. The toolkit takes the key below
// the user's Software key.
wxString LookSettingsKey() {
    wxString root;
    if (!wxGetEnv("QR_SETTINGS_ROOT", &root) || root.empty()) return wxString();
    if (root.Lower().StartsWith("software\\")) root = root.Mid(9);
    return root + "\\Velmor\\Quietreaper";
}

// wxConfig is the toolkit's native form: the registry on Windows
// (HKEY_CURRENT_USER\Software\Velmor\Quietreaper), a file elsewhere.
constexpr bool kLookInFile = std::is_same_v<wxConfig, wxFileConfig>;

// Opened for one read or write, like every other setting of the program.
std::unique_ptr<wxConfigBase> OpenLookSettings() {
    if constexpr (kLookInFile)
        return std::make_unique<wxFileConfig>("Quietreaper", "Velmor", LookSettingsFile(), wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE);
    else
        return std::make_unique<wxConfig>("Quietreaper", "Velmor", LookSettingsKey());
}

}  // namespace

int ReadApplicationLook() {
    auto config = OpenLookSettings();
    long stored = kDefaultLookId;
    config->Read(kLookSetting, &stored, kDefaultLookId);
    return NormaliseLook(static_cast<int>(stored));
}

bool StoreApplicationLook(int lookId) {
    if constexpr (kLookInFile) {
        const wxFileName file(LookSettingsFile());
        if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    }
    auto config = OpenLookSettings();
    if (!config->Write(kLookSetting, static_cast<long>(lookId))) return false;
    return config->Flush();
}

}  // namespace qr
