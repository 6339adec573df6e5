// The toolkit's form of the window tests' helper processes: wxExecute with
// redirected output, the end reported by the toolkit while the loop runs.
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

#include "ui/event_pump.h"
#include "ui/helper_process.h"

namespace qr::test {

struct HelperProcess::State {
    wxProcess* process = nullptr;
    std::uint32_t pid = 0;
    bool ended = false;
    std::string line;

    // Takes what the helper has written so far; whether "ready" is among it.
    bool ReadyLineRead() {
        wxInputStream* out = process->GetInputStream();
        while (out != nullptr && process->IsInputAvailable()) {
            char c = 0;
            out->Read(&c, 1);
            if (out->LastRead() != 1) break;
            if (c == '\r') continue;
            line += c;
        }
        return line.find("ready\n") != std::string::npos;
    }
};

HelperProcess::HelperProcess(const std::vector<std::string>& command) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.process = new wxProcess(wxPROCESS_REDIRECT);
    s.process->Bind(wxEVT_END_PROCESS, [&s](wxProcessEvent&) { s.ended = true; });
    std::vector<wxString> texts;
    for (const std::string& part : command) texts.push_back(wxString::FromUTF8(part));
    std::vector<const wchar_t*> argv;
    for (const wxString& text : texts) argv.push_back(text.wc_str());
    argv.push_back(nullptr);
    const long started = wxExecute(argv.data(), wxEXEC_ASYNC, s.process);
    s.pid = started > 0 ? static_cast<std::uint32_t>(started) : 0;
}

HelperProcess::~HelperProcess() {
    State& s = *state_;
    if (s.pid > 0 && !s.ended) {
        wxProcess::Kill(static_cast<int>(s.pid), wxSIGKILL);
        WaitEnded();
    }
    if (s.ended) delete s.process;  // else wx owns it and deletes it when the child ends
    else s.process->Detach();
}

std::uint32_t HelperProcess::pid() const { return state_->pid; }

bool HelperProcess::ended() const { return state_->ended; }

bool HelperProcess::WaitReady() {
    State& s = *state_;
    PumpUntil([&s] { return s.ReadyLineRead() || s.ended; }, std::chrono::seconds(5));
    return s.ReadyLineRead();
}

bool HelperProcess::WaitEnded() {
    return PumpUntil([this] { return state_->ended; }, std::chrono::seconds(5));
}

void HelperProcess::KillNow() {
    if (state_->pid > 0 && !state_->ended) wxProcess::Kill(static_cast<int>(state_->pid), wxSIGKILL);
    WaitEnded();
}

}  // namespace qr::test
