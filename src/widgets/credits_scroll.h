#pragma once
// The bookkeeping of the scrolling credits: the entries, which one is
// rising into view, and where every entry stands, one pixel per step. The
// window (scrolling_credits.h) measures, draws and times the steps.

#include <cstdint>
#include <string>
#include <vector>

namespace qr {

struct CreditRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct CreditEntry {
    enum Kind : std::int32_t { Text = 1, Link = 2 };
    std::int32_t kind = Text;
    std::string text;  // a link's address, which is also what is shown
    std::int32_t sizePoints = 0;
    std::int32_t heightSteps = 0;  // size + 4 for a text line, size + 12 for a link
    std::uint32_t colour = 0;      // 0x00BBGGRR
    std::string face;
    CreditRect rect;
    bool placed = false;  // has risen into view at least once
};

class CreditsScroll {
public:
    void AddCreditLine(std::int32_t kind, std::int32_t sizePoints, const std::string& text, std::uint32_t colour,
                       const std::string& face);
    void AddCreditGap(std::int32_t sizePoints);

    // Takes the area and starts from before the first entry; false without entries.
    bool Start(int areaWidth, int areaHeight);
    // Text lines' heights from points to pixels, once (the first paint).
    void ConvertHeights(int dotsPerInchY);

    // One step: the next entry starts when the current one has fully risen;
    // every placed entry moves up a pixel, the current one's bottom stays at
    // the area's bottom. Returns the current entry, now to be measured.
    CreditEntry& Step();
    // The current entry's width once measured: centred, cut to the area.
    void PlaceCurrent(int textWidth);

    // The link under a point of the area, or null.
    const CreditEntry* LinkAt(int x, int y) const;

    const std::vector<CreditEntry>& entries() const { return entries_; }
    int current() const { return current_; }
    int stepsLeft() const { return stepsLeft_; }
    int stepsDone() const { return stepsDone_; }
    int areaWidth() const { return areaWidth_; }
    int areaHeight() const { return areaHeight_; }

private:
    std::vector<CreditEntry> entries_;
    int areaWidth_ = 0;
    int areaHeight_ = 0;
    int stepsLeft_ = 0;
    int stepsDone_ = 0;
    int cycleLength_ = 0;
    int current_ = 0;
    bool heightsConverted_ = false;
};

}  // namespace qr
