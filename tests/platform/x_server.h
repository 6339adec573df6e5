#pragma once
// An X server of a test's own (Xvfb), killed and reaped with the object.

#include <memory>
#include <string>

#include "test_support.h"

namespace qr::test {

// Path of Xvfb; empty when it is not installed.
std::string findXvfb();

class XServer {
public:
    // Starts Xvfb on a free display; display() stays empty when it failed.
    explicit XServer(bool withResourceExtension = true);
    const std::string& display() const { return display_; }
    pid_t pid() const { return server_ ? server_->pid() : -1; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

}  // namespace qr::test
