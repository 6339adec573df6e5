#include "frame/window_mapping.h"

namespace qr {

// Windows shows a window where it was created or moved to before: nothing
// is left to do once it is shown.
void PlaceWhenMapped(wxTopLevelWindow&, std::function<std::optional<wxPoint>()>) {}

}  // namespace qr
