#include "widgets/credits_scroll.h"

#include <algorithm>
#include <cmath>

namespace qr {

void CreditsScroll::AddCreditLine(std::int32_t kind, std::int32_t sizePoints, const std::string& text,
                                  std::uint32_t colour, const std::string& face) {
    CreditEntry entry;
    entry.kind = kind;
    entry.text = text;
    entry.sizePoints = sizePoints;
    entry.heightSteps = sizePoints + (kind == CreditEntry::Link ? 12 : 4);
    entry.colour = colour;
    entry.face = face;
    entries_.push_back(std::move(entry));
}

void CreditsScroll::AddCreditGap(std::int32_t sizePoints) {
    AddCreditLine(CreditEntry::Text, sizePoints, "", 0, "Segoe UI");
}

bool CreditsScroll::Start(int areaWidth, int areaHeight) {
    cycleLength_ = static_cast<int>(entries_.size());
    if (cycleLength_ == 0) return false;
    areaWidth_ = areaWidth;
    areaHeight_ = areaHeight;
    current_ = -1;
    stepsLeft_ = 0;
    stepsDone_ = 0;
    return true;
}

void CreditsScroll::ConvertHeights(int dotsPerInchY) {
    if (heightsConverted_) return;
    heightsConverted_ = true;
    for (CreditEntry& entry : entries_)
        if (entry.kind == CreditEntry::Text)
            entry.heightSteps = static_cast<std::int32_t>(std::lround(entry.heightSteps * dotsPerInchY / 72.0));
}

CreditEntry& CreditsScroll::Step() {
    if (--stepsLeft_ < 0) {
        current_ = (current_ + 1) % cycleLength_;
        // The entry rises over its height in steps, then the next one starts below it.
        stepsLeft_ = entries_[current_].heightSteps - 1;
        stepsDone_ = 0;
    }
    CreditEntry& rising = entries_[current_];
    if (stepsDone_ == 0) {
        rising.rect.top = rising.rect.bottom = areaHeight_;
        rising.placed = true;
    }
    ++stepsDone_;
    for (CreditEntry& entry : entries_) {
        if (!entry.placed || &entry == &rising) continue;
        --entry.rect.top;
        --entry.rect.bottom;
    }
    rising.rect.top = areaHeight_ - stepsDone_;
    return rising;
}

void CreditsScroll::PlaceCurrent(int textWidth) {
    CreditEntry& entry = entries_[current_];
    entry.rect.left = std::max(0, (areaWidth_ - textWidth) / 2);
    entry.rect.right = std::min(entry.rect.left + textWidth, areaWidth_);
}

const CreditEntry* CreditsScroll::LinkAt(int x, int y) const {
    for (const CreditEntry& entry : entries_)
        if (entry.kind == CreditEntry::Link && entry.placed && entry.rect.Contains(x, y)) return &entry;
    return nullptr;
}

}  // namespace qr
