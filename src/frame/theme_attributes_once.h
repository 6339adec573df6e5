#pragma once
// A window class whose default font and colours are asked of the toolkit's
// theme once and shared by every window made with the same store. The
// ribbon measures its panels and button bars through device contexts,
// which take the window's font and colours; unless set, the toolkit works
// each of them out by styling the window's widget, three times per context
// and thousands of times while the bar lays itself out: a fifth of the
// window's start. The windows sharing a store are all of one class under one
// parent, so the theme's answer is the same for each of them.

#include <memory>
#include <optional>
#include <utility>

#include <wx/window.h>

namespace qr {

// What the theme answered, until its colours change.
struct ThemeAttributesStore {
    std::optional<wxVisualAttributes> known;
};

template <class Base>
class ThemeAttributesOnce : public Base {
public:
    template <class... Args>
    explicit ThemeAttributesOnce(std::shared_ptr<ThemeAttributesStore> store, Args&&... args)
        : Base(std::forward<Args>(args)...), store_(std::move(store)) {}

    wxVisualAttributes GetDefaultAttributes() const override {
        if (!store_->known) store_->known = Base::GetDefaultAttributes();
        return *store_->known;
    }

private:
    std::shared_ptr<ThemeAttributesStore> store_;
};

}  // namespace qr
