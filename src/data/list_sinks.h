#pragma once
// The lists that query results are filled into. The dialogs implement them
// over their list controls; the tests over plain vectors.

#include <string>

namespace qr {

class ListBoxSink {
public:
    virtual ~ListBoxSink() = default;
    virtual void Clear() = 0;
    // Appends a line; returns its index.
    virtual int AddLine(const std::string& text) = 0;
    virtual void SetItemData(int line, long data) = 0;
};

class EventListSink {
public:
    virtual ~EventListSink() = default;
    virtual void Clear() = 0;
    // Appends a row at the end: "date time" and the event text.
    virtual void AddRow(const std::string& dateTime, const std::string& event) = 0;
};

}  // namespace qr
