// A file's facts on Windows: the description, product and company of its
// version resource (the first translation, as the version page reads it).
#include "platform/file_facts.h"

#include "platform/windows/details_readers.h"

namespace qr::platform {
namespace windows_impl {
namespace {

class VersionFactsReader final : public FileFactsReader {
public:
    std::optional<FileFacts> read(const std::string& path) override {
        const Result<FileVersionResource> resource = readFileVersionResource(path);
        if (!resource) return std::nullopt;
        FileFacts facts{"Version resource", {}};
        const std::pair<const char*, const char*> fields[] = {
            {"Description", "FileDescription"},
            {"Product", "ProductName"},
            {"Company", "CompanyName"},
        };
        for (const auto& [label, key] : fields) {
            for (const auto& [name, value] : resource->strings)
                if (name == key && !value.empty()) facts.facts.push_back({label, value});
        }
        if (facts.facts.empty()) return std::nullopt;
        return facts;
    }
};

}  // namespace
}  // namespace windows_impl

std::unique_ptr<FileFactsReader> MakeFileFactsReader() { return std::make_unique<windows_impl::VersionFactsReader>(); }

}  // namespace qr::platform
