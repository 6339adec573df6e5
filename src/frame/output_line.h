#pragma once
// The text of one output pane line and the pane's scroll-width bookkeeping,
// kept apart from the window so both can be checked without a display.

#include <string>

namespace qr {

// A local date and time as the output pane shows it.
struct OutputTimestamp {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "Jan" .. "Dec" for 1-12; "???" outside that range.
const char* MonthAbbreviation(int month);

// The local date and time of now.
OutputTimestamp CurrentOutputTimestamp();

// "07/Mar/2021 14:05:09: text"; indent puts four blanks before the text,
// whose control characters are escaped (format/control_escape.h).
std::string FormatOutputLine(const OutputTimestamp& when, const std::string& text, bool indent);

// The widest line width seen so far, in pixels. It only grows, so a later,
// shorter line never shrinks the horizontal scroll range.
class WidestExtent {
public:
    // Offers a new line width; true when it became the widest.
    bool Offer(int width);
    int widest() const { return widest_; }

private:
    int widest_ = 0;
};

}  // namespace qr
