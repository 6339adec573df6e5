// The program's entry: the composition root over the system's platform.
#include <iostream>

#include "app/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    const auto platform = qr::platform::CreateSystemPlatform();
    const qr::platform::PlatformRoles roles = platform->roles();
    roles.signals.ignoreBrokenPipe();
    qr::Program program(roles, argc, argv, std::cout, std::cerr);
    return program.Run();
}
