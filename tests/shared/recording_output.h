#pragma once
// Stand-ins for the output pane and the event log that keep what they are
// given, in order, for a test to read back.

#include <string>
#include <vector>

#include "report/reporting.h"

namespace qr::test {

struct RecordedLine {
    std::string text;
    bool indent = false;
    bool operator==(const RecordedLine&) const = default;
};

class RecordingOutput : public OutputTarget {
public:
    void AddOutputLine(const std::string& text, bool indent) override { lines.push_back({text, indent}); }
    // Whether a line holds part.
    bool Contains(const std::string& part) const {
        for (const RecordedLine& line : lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<RecordedLine> lines;
};

class RecordingEvents : public EventWriter {
public:
    bool EventLogWriter(const std::string& text) override {
        rows.push_back(text);
        return true;
    }
    std::vector<std::string> rows;
};

}  // namespace qr::test
