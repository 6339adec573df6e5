// The program's entry: wires the command-line start to the system platform,
// the event log and the windowed run.
#include <iostream>

#include "app/app_state.h"
#include "app/command_line_run.h"
#include "app/interactive_entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    qr::CommandLineServices services{
        .platform = qr::platform::SystemPlatform(),
        .engine = qr::TheEngine(),
        .out = std::cout,
        .err = std::cerr,
        .locateDatabase = [] { return false; },
        .eventLogWriter = [](const std::string&) { return false; },
        .installDatabase = {},
        .runInteractive = qr::RunInteractive,
        .showMessage = [](const std::string& text) { std::cerr << text << '\n'; },
        .showSplash = {},
    };
    return qr::RunCommandLine(argc, argv, services);
}
