// The program's entry: the composition root over the system's platform.
#include <iostream>

#include "app/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    qr::Program program(qr::platform::CreateSystemPlatform(), argc, argv, std::cout, std::cerr);
    return program.Run();
}
