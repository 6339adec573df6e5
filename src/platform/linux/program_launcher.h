#pragma once
// Starting other programs: the browser for a URL and this program elevated.
// Both use posix_spawnp with an argument vector, never a shell.

#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

namespace qr::platform::linux_impl {

// Only http:// and https:// URLs. EINVAL for anything else; the errno of
// the start when xdg-open cannot be started. The child is reaped.
Status openUrlWithXdgOpen(const std::string& url);

// Starts pkexec with the program and its arguments and waits (at most
// limit) until pkexec has become the program: success. pkexec ending first
// (126 declined, 127 refused, or any other end) is a failure, as is a
// missing pkexec.
Status relaunchWithPkexec(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::milliseconds limit);

// The URL may be handed to the browser.
bool isOpenableUrl(const std::string& url);

}  // namespace qr::platform::linux_impl
