#pragma once
// What this machine itself knows about a file, with no network: on Debian
// the installed package that owns it, on Windows the file's version
// resource. Labels and values in the order they are shown.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qr::platform {

struct FileFact {
    std::string label;  // "Package", "Homepage", "Company"
    std::string value;  // UTF-8; may hold line breaks (a long description)
    bool operator==(const FileFact&) const = default;
};

struct FileFacts {
    std::string source;  // where the facts come from: "Debian package", "Version resource"
    std::vector<FileFact> facts;
};

class FileFactsReader {
public:
    virtual ~FileFactsReader() = default;
    // Nothing when the machine knows nothing of the file (no package owns
    // it, it has no version resource, it cannot be reached). Safe to call
    // from any thread.
    virtual std::optional<FileFacts> read(const std::string& path) = 0;
};

// The reader of the system this program was built for.
std::unique_ptr<FileFactsReader> MakeFileFactsReader();

}  // namespace qr::platform
