// The program's entry: the composition root over the system's platform.
#include <iostream>

#include "app/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    auto platform = qr::platform::CreateSystemPlatform();
    platform->ignoreBrokenPipe();
    qr::Program program(std::move(platform), argc, argv, std::cout, std::cerr);
    return program.Run();
}
