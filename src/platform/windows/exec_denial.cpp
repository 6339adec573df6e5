#include "platform/exec_denial.h"

namespace qr::platform {

// Windows asks about a program's start only in a kernel driver; instant
// kill at exec stays the way listed programs are stopped there.
ExecDenialOpen OpenExecDenial(const ExecDenialPlan&, ExecDenial::OnDenied) {
    return {nullptr, "this system needs a driver for it"};
}

std::vector<std::string> ProgramFolders() { return {}; }

std::vector<std::string> ListedFiles(const ExecDenialPlan&) { return {}; }

}  // namespace qr::platform
