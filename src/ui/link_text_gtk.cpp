#include "ui/link_text.h"

#include <gtk/gtk.h>

namespace qr {

void SetLinkText(wxHyperlinkCtrl& link, const wxString& text) {
    link.SetLabel(text);
    // The native link button shows its label as it is handed over, and the
    // toolkit hands it over with mnemonic marks (each "_" doubled, "&" made
    // "_"): the label is given again as written.
    GtkWidget* widget = link.GetHandle();
    if (widget == nullptr || !GTK_IS_BUTTON(widget)) return;
    gtk_button_set_use_underline(GTK_BUTTON(widget), FALSE);
    gtk_button_set_label(GTK_BUTTON(widget), text.utf8_str());
    // An address longer than the control ends in "..." inside it rather
    // than running over what lies beside it; the full address is the
    // button's tooltip.
    if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget)); label != nullptr && GTK_IS_LABEL(label))
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    link.InvalidateBestSize();
}

}  // namespace qr
