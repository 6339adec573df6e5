#pragma once
// The names that scan-and-kill kills: exact process names in the order they
// were added, with a hash of them so that matching a whole process table
// costs one lookup per process however long the list is.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace qr {

inline constexpr std::size_t kMaxScanKillNames = 1024;

class ScanKillList {
public:
    // False when the name is listed already or the list is full.
    bool Add(const std::string& name);
    // False when the name is not listed.
    bool Remove(const std::string& name);
    void Clear();

    // Exact comparison: same characters, same case.
    bool Contains(const std::string& name) const { return index_.contains(name); }
    bool Full() const { return names_.size() >= kMaxScanKillNames; }
    int count() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_set<std::string> index_;
};

}  // namespace qr
