#include "platform/journal_writer.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/linux/journal_stream.h"

namespace qr::platform {
namespace {

constexpr const char* kJournalSocket = "/run/systemd/journal/socket";

// Every field goes as its own "NAME=value" vector, never through a format
// string: a process name holding % or a line break is sent as it is.
class SystemJournal final : public JournalWriter {
public:
    bool Send(const std::vector<JournalField>& fields) override {
        std::vector<std::string> texts;
        texts.reserve(fields.size());
        for (const JournalField& field : fields) texts.push_back(field.name + '=' + field.value);
        std::vector<iovec> vectors;
        vectors.reserve(texts.size());
        for (std::string& text : texts) vectors.push_back({text.data(), text.size()});
        return sd_journal_sendv(vectors.data(), static_cast<int>(vectors.size())) == 0;
    }
};

}  // namespace

std::unique_ptr<JournalWriter> OpenJournalOfStandardOutput() {
    const char* named = std::getenv("JOURNAL_STREAM");
    if (named == nullptr) return nullptr;
    struct stat out {};
    if (fstat(STDOUT_FILENO, &out) != 0) return nullptr;
    if (!IsJournalStream(named, static_cast<std::uint64_t>(out.st_dev), static_cast<std::uint64_t>(out.st_ino)))
        return nullptr;
    // The library drops entries without a word where no journal listens:
    // without its socket the lines stay on standard output.
    if (access(kJournalSocket, W_OK) != 0) return nullptr;
    return std::make_unique<SystemJournal>();
}

}  // namespace qr::platform
