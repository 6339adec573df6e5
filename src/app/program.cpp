#include "app/program.h"

#include <ostream>

#include "app/command_line_run.h"
#include "data/database_location.h"
#include "data/event_log.h"

namespace qr {

Program::Program(std::unique_ptr<platform::Platform> platform, int& argc, char** argv, std::ostream& out,
                 std::ostream& err)
    : platform_(std::move(platform)),
      argc_(argc),
      argv_(argv),
      out_(out),
      err_(err),
      settings_(*platform_),
      engine_(*platform_),
      parts_{*platform_, settings_, state_, engine_, console_},
      windows_(parts_, argc, argv),
      prompts_(windows_, console_) {
    // A snapshot that cannot list the processes says so where the user looks.
    engine_.showError = [this](const std::string& text) { prompts_.ShowMessage(text, MessageIcon::Error); };
    // The persistence code asks its questions through the program's prompts.
    SetCurrentPrompts(&prompts_);
}

Program::~Program() { SetCurrentPrompts(nullptr); }

int Program::RunWindowed() {
    if (!platform_->hasDisplay()) {
        err_ << "Velmor Quietreaper: no display is available (DISPLAY and WAYLAND_DISPLAY are not set); the main "
                "window cannot be shown. Name processes on the command line to kill them without a window.\n";
        return 2;
    }
    WindowedRun* run = windows_.Start();
    if (run == nullptr) {
        err_ << "Velmor Quietreaper: " << windows_.FailureReason() << "; the main window cannot be shown.\n";
        return 2;
    }
    const int status = run->RunMainWindow();
    windows_.Finish();
    return status;
}

int Program::Run() {
    platform::Platform& platform = *platform_;
    CommandLineServices services{
        .platform = platform,
        .settings = settings_,
        .state = state_,
        .engine = engine_,
        .out = out_,
        .err = err_,
        .locateDatabase = [&platform] { return LocateDatabase(platform); },
        .eventLogWriter = [](const std::string& text) { return EventLogWriter(text); },
        .installDatabase =
            [this, &platform](const std::string& folder) {
                std::string error;
                const bool made = InstallDatabase(platform, folder, &error);
                if (!made) err_ << error << '\n';
                return made;
            },
        .runInteractive = [this](int, char**) { return RunWindowed(); },
        // Message boxes in the windowed run, standard error without a display.
        .showMessage = [this](const std::string& text) { prompts_.ShowMessage(text, MessageIcon::Error); },
        .showSplash = {},
    };
    return RunCommandLine(argc_, argv_, services);
}

}  // namespace qr
