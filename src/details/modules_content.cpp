#include "details/modules_content.h"

namespace qr {

GridContent ModulesContent(const std::vector<platform::ModuleEntry>& modules) {
    GridContent content;
    content.reserve(modules.size());
    int number = 0;
    for (const platform::ModuleEntry& module : modules) {
        content.push_back({std::to_string(++number) + ". " + module.name,
                           {{"Module Path", module.path, "Specifies the Module Complete Path"}}});
    }
    return content;
}

GridContent ModulesFailureContent(const std::string& reason) {
    return {{"Process Modules", {{"Unable to Get Process Snapshot", reason, " ..."}}}};
}

std::string ModulesFailureLine(const std::string& path, const std::string& reason) {
    return "File " + path + ": Unable to Get Process Snapshot   Reason: " + reason;
}

GridContent MultipleModulesContent() {
    return MultipleProcessesContent("Modules", "No Loaded Modules Listing on Multiple Selection");
}

}  // namespace qr
