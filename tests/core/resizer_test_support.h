#pragma once
// Small helpers shared by the window resizer's core tests.

#include <ostream>
#include <vector>

#include "widgets/resizer_geometry.h"
#include "widgets/resizer_owner.h"

namespace qr::resizer {

inline std::ostream& operator<<(std::ostream& os, const ResizerRect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Records what the layout asked the window to repaint.
class RecordingOwner final : public ResizerOwner {
public:
    void InvalidateRect(const ResizerRect& area) override { invalidated.push_back(area); }
    std::vector<ResizerRect> invalidated;
};

}  // namespace qr::resizer
