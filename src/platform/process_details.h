#pragma once
// What the platform tells about one process or file for the details pages:
// a file's version resource, the modules a process has loaded and the
// system services it runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/variant_value.h"

namespace qr::platform {

// The fixed part of a version resource: versions as four 16-bit parts
// (major, minor, build, revision), and the system's file flags and types.
struct FixedFileInfo {
    std::array<std::uint16_t, 4> fileVersion{};
    std::array<std::uint16_t, 4> productVersion{};
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOs = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
};

// A file's version resource: the language and code page of its first
// translation and the string values of that translation, by key
// ("FileVersion", "CompanyName", ...). A key the file does not define is
// absent.
struct FileVersionResource {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    std::vector<std::pair<std::string, std::string>> strings;
    std::optional<FixedFileInfo> fixed;
};

// One module a process has loaded: its file name and full path.
struct ModuleEntry {
    std::string name;
    std::string path;
};

// One system service that runs in a process, each field as the service
// manager gives it.
struct ServiceRecord {
    VariantValue name;
    VariantValue pathName;
    VariantValue startMode;
    VariantValue status;
    VariantValue acceptPause;  // a boolean
    VariantValue acceptStop;   // a boolean
    VariantValue description;
};

// The step of a services query that failed.
enum class ServiceQueryStep {
    CreateLocator,  // the management service's entry object could not be made
    Connect,        // no connection to the service manager
    Authenticate,   // the connection's security could not be set
    Query,          // the question about the process failed or had no answer in time
};

struct ServiceQueryFailure {
    ServiceQueryStep step = ServiceQueryStep::Connect;
    // The system's code of the failed call where it has one (an HRESULT on
    // Windows), else 0.
    std::int32_t code = 0;
    // The system's last error code after the failure (Windows), else 0.
    ErrorCode lastError = 0;
    // Why, in the system's words: the text of lastError on Windows, what
    // the bus said on Linux.
    std::string reason;
};

// The services found, and the failure that ended the query early if any.
struct ServicesAnswer {
    std::vector<ServiceRecord> services;
    std::optional<ServiceQueryFailure> failure;
};

}  // namespace qr::platform
