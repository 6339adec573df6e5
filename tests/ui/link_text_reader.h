#pragma once
// What a link control puts on screen: the native link button's own label
// where the toolkit draws one, otherwise the text the control draws itself.

#include <string>

#include <gtk/gtk.h>

#include <wx/hyperlink.h>

namespace qr::test {

inline std::string ShownLinkText(wxHyperlinkCtrl& link) {
    GtkWidget* widget = link.GetHandle();
    if (widget != nullptr && GTK_IS_BUTTON(widget)) {
        const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
        return label != nullptr ? label : "";
    }
    return link.GetLabel().utf8_string();
}

}  // namespace qr::test
