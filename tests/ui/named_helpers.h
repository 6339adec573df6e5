#pragma once
// Copies of test helpers under names of the test's choosing (names no other
// program has), in a folder of the test's own below the temporary folder,
// removed with it.

#include <filesystem>
#include <string>
#include <system_error>

#include <wx/utils.h>

#include "child_process.h"

namespace qr::test {

class NamedHelpers {
public:
    // prefix names the folder, with this process's id after it.
    explicit NamedHelpers(const std::string& prefix)
        : folder_(std::filesystem::temp_directory_path() / (prefix + std::to_string(wxGetProcessId()))) {
        std::filesystem::create_directories(folder_);
    }
    ~NamedHelpers() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    NamedHelpers(const NamedHelpers&) = delete;
    NamedHelpers& operator=(const NamedHelpers&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // The path of helper copied as stem (with the system's program suffix).
    std::string Copy(const std::string& helper, const std::string& stem) {
        const std::filesystem::path source = HelperPath(helper);
        const std::filesystem::path copy = folder_ / (stem + source.extension().string());
        if (!std::filesystem::exists(copy)) std::filesystem::copy_file(source, copy);
        return copy.string();
    }

private:
    std::filesystem::path folder_;
};

}  // namespace qr::test
