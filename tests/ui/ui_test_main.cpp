// Window tests: one wx application object for the whole run, under the X
// server that with_xvfb.sh (or, for Windows, scripts/test-windows.sh) started.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/init.h>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// The toolkit's own check of its wake-up pipe fires when SIGCHLD handlers
// run on two threads at once, as when dozens of the tests' children (started
// through the toolkit) end together while other threads run; the toolkit
// drains the pipe either way, and the program itself starts no children
// through the toolkit.
bool IsWakeUpPipeRace(const wxString& file, const wxString& cond) {
    return file.EndsWith("wakeuppipe.cpp") && cond == "size == 1";
}

// A toolkit assertion fails the running test instead of waiting in a dialog
// that nobody answers.
void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    if (IsWakeUpPipeRace(file, cond)) return;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " in " << func.utf8_string() << " at "
                  << file.utf8_string() << ":" << line << ": " << msg.utf8_string();
}
}  // namespace


int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start the window system\n");
        return 1;
    }
    wxSetAssertHandler(FailOnToolkitAssert);
    // The tests pump the window loop themselves; an active loop is what the
    // Windows port needs to hand them their messages (timers among them).
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    int status = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
