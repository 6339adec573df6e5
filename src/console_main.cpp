// The console program's entry (quietreaper.com on Windows): the command
// line runs here, in the console it was typed in, with its output in order
// and its exit status for the shell; a start of the main window is handed
// to the windowed program beside it.
#include <iostream>

#include "app/program.h"
#include "platform/platform.h"
#include "platform/windows/windowed_start.h"

int main(int argc, char** argv) {
    const auto platform = qr::platform::CreateSystemPlatform();
    const qr::platform::PlatformRoles roles = platform->roles();
    roles.signals.ignoreBrokenPipe();
    qr::Program program(roles, argc, argv, std::cout, std::cerr);
    program.HandWindowedStartTo(
        [](int, char**) { return qr::platform::windows_impl::StartWindowedProgramBeside(std::cerr); });
    return program.Run();
}
