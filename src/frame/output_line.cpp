#include "frame/output_line.h"

#include <cstdio>

#include "format/control_escape.h"
#include "format/time_zone.h"
#include "format/value_format.h"

namespace qr {

const char* MonthAbbreviation(int month) {
    if (month < 1 || month > 12) return "???";
    // The entries are string literals, so data() is zero-terminated.
    return kMonthAbbreviationTable[static_cast<std::size_t>(month)].data();
}

OutputTimestamp CurrentOutputTimestamp() {
    // The output pane is written from the user-interface thread only, so the
    // shared buffer of the C library's local time is not raced.
    const CalendarFields local = TimeZone::Local().ToLocal(CurrentInstant());
    return {local.year, local.month, local.day, local.hour, local.minute, local.second};
}

std::string FormatOutputLine(const OutputTimestamp& when, const std::string& text, bool indent) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d/%s/%d %02d:%02d:%02d: ", when.day, MonthAbbreviation(when.month),
                  when.year, when.hour, when.minute, when.second);
    std::string line = stamp;
    if (indent) line += "    ";
    AppendControlEscaped(line, text);
    return line;
}

bool WidestExtent::Offer(int width) {
    if (width <= widest_) return false;
    widest_ = width;
    return true;
}

}  // namespace qr
