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
    if (column == kNameColumn || column == kPathColumn) return CompareIgnoringAsciiCase(a, b);
    const long ka = LeadingInteger(a);
    const long kb = LeadingInteger(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

bool AscendingAfterHeaderClick(int column, int current, bool ascending) {
    return column == current ? !ascending : true;
}

}  // namespace qr
