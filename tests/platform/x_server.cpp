#include "x_server.h"

#include <unistd.h>

#include <chrono>
#include <vector>

namespace qr::test {

std::string findXvfb() {
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

XServer::XServer(bool withResourceExtension) {
    const std::string program = findXvfb();
    if (program.empty()) return;
    // Xvfb picks a free display and names it on its output.
    std::vector<std::string> args{"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"};
    if (!withResourceExtension) args.insert(args.end(), {"-extension", "X-Resource"});
    server_ = std::make_unique<ChildProcess>(program, args);
    if (auto number = server_->readLine(std::chrono::seconds(20)); number && !number->empty()) display_ = ":" + *number;
}

}  // namespace qr::test
