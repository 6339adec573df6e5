// A file's facts on Debian: the name, version, summary, description and
// homepage of the installed package that owns it, from dpkg's database.
#include "platform/file_facts.h"

#include "platform/linux/package_version_reader.h"

namespace qr::platform {
namespace linux_impl {
namespace {

class PackageFactsReader final : public FileFactsReader {
public:
    std::optional<FileFacts> read(const std::string& path) override {
        const Result<DebianPackage> package = packages_.owningPackage(path);
        if (!package) return std::nullopt;
        FileFacts facts{"Debian package", {}};
        const std::string description = flowedDescription(package->description);
        const std::pair<const char*, const std::string*> fields[] = {
            {"Package", &package->name},
            {"Version", &package->version},
            {"Summary", &package->synopsis},
            {"Description", &description},
            {"Homepage", &package->homepage},
        };
        for (const auto& [label, value] : fields)
            if (!value->empty()) facts.facts.push_back({label, *value});
        return facts;
    }

private:
    // Read when first asked, and again when dpkg has changed its status.
    PackageVersionReader packages_;
};

}  // namespace
}  // namespace linux_impl

std::unique_ptr<FileFactsReader> MakeFileFactsReader() { return std::make_unique<linux_impl::PackageFactsReader>(); }

}  // namespace qr::platform
