#pragma once
// The system's journal, for a program whose standard output a service
// manager connected to it: entries with fields of their own instead of
// plain lines, so that the journal can be searched by them.

#include <memory>
#include <string>
#include <vector>

namespace qr::platform {

struct JournalField {
    std::string name;   // upper case, as the journal wants (MESSAGE, PRIORITY, ...)
    std::string value;  // any bytes
};

class JournalWriter {
public:
    virtual ~JournalWriter() = default;
    // One entry; false when the journal did not take it.
    virtual bool Send(const std::vector<JournalField>& fields) = 0;
};

// The journal when standard output is a stream into it (the service
// manager says so by naming that stream in JOURNAL_STREAM); nothing
// otherwise, and on systems without a journal.
std::unique_ptr<JournalWriter> OpenJournalOfStandardOutput();

}  // namespace qr::platform
