#include "app/window_library.h"

namespace qr {

WindowLibrary::WindowLibrary(ProgramParts parts, int& argc, char** argv)
    : parts_(parts), argc_(argc), argv_(argv) {}

WindowLibrary::~WindowLibrary() {
    // The run goes before its library; the library's code stays mapped.
    run_.reset();
}

WindowedRun* WindowLibrary::Start() {
    if (state_ == State::Running) return run_.get();
    if (state_ != State::NotStarted) return nullptr;
    state_ = State::Failed;
    if (!parts_.platform.desktop.hasDisplay()) {
        why_ = "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    platform::ProgramLibraryOpen opened = parts_.platform.desktop.openProgramLibrary(kWindowLibraryName);
    if (!opened.library) {
        why_ = "the window library cannot be loaded: " + opened.error;
        return nullptr;
    }
    auto create = reinterpret_cast<CreateWindowedRunFunction>(opened.library->symbol(kCreateWindowedRunSymbol));
    if (create == nullptr) {
        why_ = "the window library has no entry " + std::string(kCreateWindowedRunSymbol);
        return nullptr;
    }
    library_ = std::move(opened.library);
    run_.reset(create(&parts_, &argc_, argv_));
    if (!run_) {
        why_ = "the display cannot be opened";
        return nullptr;
    }
    state_ = State::Running;
    return run_.get();
}

void WindowLibrary::Finish() {
    if (state_ == State::Running) state_ = State::Finished;
}

}  // namespace qr
