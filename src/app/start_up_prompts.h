#pragma once
// The program's prompts: windows when the window library can be had (it is
// loaded for the first question), else the console. After the main window
// has closed they are the console's again, and a run without a window keeps
// to the console from its start.

#include "app/window_library.h"
#include "data/user_prompts.h"

namespace qr {

class StartUpPrompts : public UserPrompts {
public:
    StartUpPrompts(WindowLibrary& windows, UserPrompts& console) : windows_(windows), console_(console) {}
    void ShowMessage(const std::string& text, MessageIcon icon) override { Choose().ShowMessage(text, icon); }
    std::optional<std::string> AskDatabaseLocation() override { return Choose().AskDatabaseLocation(); }
    // Every later message and question goes to the console; the window
    // library is not loaded for them.
    void KeepToConsole() { consoleOnly_ = true; }

private:
    UserPrompts& Choose() {
        if (consoleOnly_) return console_;
        WindowedRun* run = windows_.Start();
        return run != nullptr ? run->Prompts() : console_;
    }

    WindowLibrary& windows_;
    UserPrompts& console_;
    bool consoleOnly_ = false;
};

}  // namespace qr
