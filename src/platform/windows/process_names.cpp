#include "platform/process_names.h"

namespace qr::platform {

// The snapshot's own listing already reads names from one system call.
std::unique_ptr<ProcessNames> OpenProcessNames() { return nullptr; }

}  // namespace qr::platform
