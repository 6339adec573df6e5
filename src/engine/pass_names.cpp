#include "engine/pass_names.h"

#include "engine/process_engine.h"

namespace qr {

bool PassNames::Read() {
    processes_.clear();
    byId_.clear();
    if (platform::ProcessNames* names = engine_.processNames()) {
        if (!names->list(listed_)) return false;
        ReadListed(*names);
    } else {
        auto ids = engine_.processes().enumerateProcessIds();
        if (!ids) return false;
        for (std::uint32_t id : *ids) {
            if (id == 0 || !engine_.ReadProcessAttributes(id, false, slot_) || slot_.name == kUnknownProcessName)
                continue;
            processes_.push_back({id, 0, slot_.name});
        }
    }
    byId_.reserve(processes_.size());
    for (std::size_t i = 0; i < processes_.size(); ++i) byId_.emplace(processes_[i].id, i);
    return true;
}

void PassNames::ReadListed(platform::ProcessNames& names) {
    ++round_;
    processes_.reserve(listed_.size());
    for (const platform::NamedProcess& process : listed_) {
        if (process.id == 0) continue;
        const std::string* name = NameFor(names, process);
        if (name != nullptr) processes_.push_back({process.id, process.parentId, *name});
    }
    // Ended processes are let go, so what is kept follows the machine.
    std::erase_if(known_, [this](const auto& entry) { return entry.second.round != round_; });
}

const std::string* PassNames::NameFor(platform::ProcessNames& names, const platform::NamedProcess& process) {
    Known& known = known_[process.id];
    const bool same = known.round != 0 && known.startMark == process.startMark && known.shortName == process.shortName;
    known.round = round_;
    if (!same) {
        known.startMark = process.startMark;
        known.shortName = process.shortName;
        known.name.clear();
        // One that has ended, or a kernel thread, is looked at again only
        // once it has changed.
        if (auto source = names.nameSource(process)) {
            slot_.name.assign(kUnknownProcessName);
            if (source->hasImage) {
                slot_.devicePath.assign(source->text);
                engine_.ConvertDevicePath(slot_);
                if (slot_.name != kUnknownProcessName) known.name = slot_.name;
            } else {
                known.name = std::move(source->text);
            }
        }
    }
    return known.name.empty() ? nullptr : &known.name;
}

const PassProcess* PassNames::Find(std::uint32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &processes_[found->second];
}

}  // namespace qr
