#include "ui/link_text_reader.h"

#include <gtk/gtk.h>

namespace qr::test {

std::string ShownLinkText(wxHyperlinkCtrl& link) {
    GtkWidget* widget = link.GetHandle();
    if (widget != nullptr && GTK_IS_BUTTON(widget)) {
        const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
        return label != nullptr ? label : "";
    }
    return link.GetLabel().utf8_string();
}

}  // namespace qr::test
