#include "scankill/browse_file_dialog.h"

#include <gtk/gtk.h>

#include <wx/filename.h>

namespace qr {

namespace {

constexpr int kExecutableFilesIndex = 1;

// The middle entry's own pattern is a name no file has ("/"), so the rule
// added to it below decides alone which files it shows.
constexpr const char* kWildcard = "Executable Files (.exe)|*.exe|All Executable Files|/|All Files (*.*)|*.*";

gboolean IsExecutableFile(const GtkFileFilterInfo* info, gpointer) {
    if (info->filename == nullptr) return FALSE;  // not a local file
    const wxString path(info->filename, *wxConvFileName);
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}

}  // namespace

std::unique_ptr<wxFileDialog> MakeBrowseFileDialog(wxWindow* parent) {
    auto dialog = std::make_unique<wxFileDialog>(parent, wxFileSelectorPromptStr, "", "", kWildcard,
                                                 wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    if (auto* filter = static_cast<GtkFileFilter*>(g_slist_nth_data(filters, kExecutableFilesIndex)))
        gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, IsExecutableFile, nullptr, nullptr);
    g_slist_free(filters);
    dialog->SetFilterIndex(kExecutableFilesIndex);
    return dialog;
}

}  // namespace qr
