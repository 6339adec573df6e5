#include "ui/process_sort.h"

#include <cctype>
#include <limits>

namespace qr {

long LeadingInteger(const std::string& text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (value > (std::numeric_limits<long>::max() - digit) / 10) return std::numeric_limits<long>::max();
        value = value * 10 + digit;
    }
    return value;
}

namespace {

int CompareIgnoringAsciiCase(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int CompareColumnTexts(int column, const std::string& a, const std::string& b) {
    if (column == kNameColumn || column == kPathColumn || column == kCommandLineColumn)
        return CompareIgnoringAsciiCase(a, b);
    const long ka = LeadingInteger(a);
    const long kb = LeadingInteger(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

const char* ProcessColumnHeader(int column) {
    static const char* const headers[kProcessColumnCount] = {
        "Icon",     "Process Name", "Process Id",    "Bitness", "Process Owner", "Path",    "CPU %",
        "CPU Time", "Working Set",  "Private Bytes", "Threads", "Parent Id",     "Started", "Command Line"};
    return column >= 0 && column < kProcessColumnCount ? headers[column] : "";
}

bool IsNumericColumn(int column) {
    switch (column) {
        case kIdColumn:
        case kCpuColumn:
        case kCpuTimeColumn:
        case kWorkingSetColumn:
        case kPrivateBytesColumn:
        case kThreadsColumn:
        case kParentIdColumn:
        case kStartedColumn:
            return true;
        default:
            return false;
    }
}

bool AscendingAfterHeaderClick(int column, int current, bool ascending) {
    return column == current ? !ascending : true;
}

}  // namespace qr
