#include "engine/scan_kill_list.h"

#include <algorithm>

namespace qr {

bool ScanKillList::Add(const std::string& name) {
    if (Contains(name) || Full()) return false;
    names_.push_back(name);
    index_.insert(name);
    return true;
}

bool ScanKillList::Remove(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return false;
    names_.erase(it);  // later names move one place forward
    index_.erase(name);
    return true;
}

void ScanKillList::Clear() {
    names_.clear();
    index_.clear();
}

}  // namespace qr
