// The window library's entry: the toolkit, the application object, the
// window prompts and the main loop, for the program that loaded the library.
#include <wx/app.h>
#include <wx/init.h>

#include <memory>

#include "app/windowed_run.h"
#include "data/set_database_dlg.h"
#include "ui/dialog_answerer.h"
#include "windowed_run/quietreaper_app.h"

namespace qr {
namespace {

class WxWindowedRun final : public WindowedRun {
public:
    explicit WxWindowedRun(ProgramParts& parts) : parts_(parts), prompts_(DataRolesOf(parts.platform), answers_, picker_) {}
    ~WxWindowedRun() override {
        if (started_ && !ended_) wxEntryCleanup();
    }

    bool Start(int& argc, char** argv) {
        wxApp::SetInstance(new CQuietreaperApp(Parts()));
        started_ = wxEntryStart(argc, argv);
        return started_;
    }

    UserPrompts& Prompts() override { return ended_ ? parts_.consolePrompts : prompts_; }

    FrameParts Parts() {
        return {parts_.platform, parts_.settings, parts_.state,    parts_.engine,  parts_.scan,
                prompts_,        answers_,         parts_.database, parts_.eventLog, parts_.http,
                parts_.notifier, parts_.fileFacts};
    }

    int RunMainWindow() override {
        int status = 1;
        if (wxTheApp != nullptr && wxTheApp->CallOnInit()) {
            status = wxTheApp->OnRun();
            wxTheApp->OnExit();
        }
        wxEntryCleanup();
        ended_ = true;
        return status;
    }

private:
    ProgramParts& parts_;
    UserAnswers answers_;
    UserPicksDatabaseFile picker_;
    WxUserPrompts prompts_;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace
}  // namespace qr

// QR_WINDOWED_RUN_EXPORT (set by the build) exports the entry from the
// window library, or from the program itself where the windows are linked in.
extern "C" QR_WINDOWED_RUN_EXPORT qr::WindowedRun* qr_create_windowed_run(qr::ProgramParts* parts, int* argc,
                                                                         char** argv) {
    auto run = std::make_unique<qr::WxWindowedRun>(*parts);
    if (!run->Start(*argc, argv)) return nullptr;
    return run.release();
}
