// The windowed run: the toolkit, the application object and the main loop.
//
// The toolkit starts on first need: either here, or earlier when start-up
// has to ask the user something (the database location dialog, a message
// box) before the main window exists. Without a display those questions go
// to the console instead, so the command-line kill keeps working.
#include "app/interactive_entry.h"

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>

#include "app/quietreaper_app.h"
#include "data/set_database_dlg.h"
#include "data/user_prompts.h"

namespace qr {

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

enum class ToolkitState { NotStarted, Running, Failed };
ToolkitState g_toolkit = ToolkitState::NotStarted;

// Starts the toolkit once; argv may be the program's own or just its name.
bool StartToolkit(int& argc, char** argv) {
    if (g_toolkit != ToolkitState::NotStarted) return g_toolkit == ToolkitState::Running;
    if (!HasDisplay()) {
        g_toolkit = ToolkitState::Failed;
        return false;
    }
    wxApp::SetInstance(new CQuietreaperApp);
    g_toolkit = wxEntryStart(argc, argv) ? ToolkitState::Running : ToolkitState::Failed;
    return g_toolkit == ToolkitState::Running;
}

// The prompts of start-up: windows when a display can be had, else the console.
class StartUpPrompts : public UserPrompts {
public:
    void ShowMessage(const std::string& text, MessageIcon icon) override { Choose().ShowMessage(text, icon); }
    std::optional<std::string> AskDatabaseLocation() override { return Choose().AskDatabaseLocation(); }

private:
    UserPrompts& Choose() {
        static char name[] = "quietreaper";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        if (StartToolkit(argc, argv)) return WxUserPrompts::Instance();
        return console_;
    }
    ConsolePrompts console_;
};

StartUpPrompts g_startUpPrompts;

// Installed before main runs, so the database location at start-up can
// already ask in a window.
const bool g_promptsInstalled = [] {
    SetCurrentPrompts(&g_startUpPrompts);
    return true;
}();

}  // namespace

int RunInteractive(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("Velmor Quietreaper: no display is available (DISPLAY and WAYLAND_DISPLAY are not set); "
                   "the main window cannot be shown. Name processes on the command line to kill them without a "
                   "window.\n",
                   stderr);
        return 2;
    }
    if (!StartToolkit(argc, argv)) {
        std::fputs("Velmor Quietreaper: the display cannot be opened; the main window cannot be shown.\n", stderr);
        return 2;
    }
    int status = 1;
    if (wxTheApp != nullptr && wxTheApp->CallOnInit()) {
        status = wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    SetCurrentPrompts(nullptr);
    wxEntryCleanup();
    g_toolkit = ToolkitState::NotStarted;
    return status;
}

}  // namespace qr
