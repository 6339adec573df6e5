#pragma once
// The system's process-start notifications through WMI (no driver): every
// process started on the machine, for a reader with administrator rights.

#include <memory>

#include "platform/platform.h"

namespace qr::platform::windows_impl {

// Subscribed at once; fails with the HRESULT of the refusal (the trace
// class is refused to users without administrator rights and missing on
// systems that have no such notifications).
Result<std::unique_ptr<ProcessEvents>> openProcessStartTrace();

}  // namespace qr::platform::windows_impl
