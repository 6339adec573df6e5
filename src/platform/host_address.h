#pragma once
// A name look-up with a time limit: the system's resolver has none of its
// own, so it runs on a thread of its own, which a late answer finds no
// longer waited for.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qr::platform {

// resolve(host) on a thread of its own; its answer, or empty once limit has passed.
std::string ResolveWithLimit(const std::string& host, std::chrono::milliseconds limit,
                             std::function<std::string(const std::string&)> resolve);

}  // namespace qr::platform
