#include "platform/journal_writer.h"

namespace qr::platform {

// Windows has no journal stream: the lines stay on standard output.
std::unique_ptr<JournalWriter> OpenJournalOfStandardOutput() { return nullptr; }

}  // namespace qr::platform
