// The program's entry: wires the command-line start to the system platform,
// the database, the event log and the windowed run.
#include <iostream>

#include "app/app_state.h"
#include "app/command_line_run.h"
#include "app/interactive_entry.h"
#include "data/database_location.h"
#include "data/event_log.h"
#include "data/user_prompts.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    qr::CommandLineServices services{
        .platform = qr::platform::SystemPlatform(),
        .engine = qr::TheEngine(),
        .out = std::cout,
        .err = std::cerr,
        .locateDatabase = [] { return qr::LocateDatabase(); },
        .eventLogWriter = [](const std::string& text) { return qr::EventLogWriter(text); },
        .installDatabase =
            [](const std::string& folder) {
                std::string error;
                const bool made = qr::InstallDatabase(folder, &error);
                if (!made) std::cerr << error << '\n';
                return made;
            },
        .runInteractive = qr::RunInteractive,
        // Message boxes in the windowed run, standard error without a display.
        .showMessage = [](const std::string& text) { qr::CurrentPrompts().ShowMessage(text, qr::MessageIcon::Error); },
        .showSplash = {},
    };
    return qr::RunCommandLine(argc, argv, services);
}
