#include "frame/window_mapping.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace qr {

namespace {

struct Pending {
    std::function<std::optional<wxPoint>()> where;
    gulong handler = 0;
};

gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    g_signal_handler_disconnect(widget, pending->handler);
    const std::optional<wxPoint> to = pending->where();
    delete pending;
    // Through the toolkit's port directly: the wx side may still believe
    // the window stands where it was asked to before mapping.
    if (to) gtk_window_move(GTK_WINDOW(widget), to->x, to->y);
    return FALSE;
}

}  // namespace

void PlaceWhenMapped(wxTopLevelWindow& window, std::function<std::optional<wxPoint>()> where) {
    GtkWidget* widget = window.GetHandle();
    if (widget == nullptr || !GTK_IS_WINDOW(widget)) return;
    auto* pending = new Pending{std::move(where), 0};
    pending->handler = g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), pending);
}

}  // namespace qr
