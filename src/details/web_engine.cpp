#include "details/web_engine.h"

#include <wx/gdicmn.h>

#include "platform/desktop.h"

namespace qr {

WebEngine::WebEngine(platform::Desktop& desktop) : desktop_(&desktop) {}

WebEngine::WebEngine(CreateWebSurfaceFunction create) : create_(create), tried_(true) {}

WebEngine::~WebEngine() = default;

CreateWebSurfaceFunction WebEngine::Load() {
    if (tried_) return create_;
    tried_ = true;
    platform::ProgramLibraryOpen opened = desktop_->openProgramLibrary(kWebLibraryName);
    if (!opened.library) return nullptr;
    create_ = reinterpret_cast<CreateWebSurfaceFunction>(opened.library->symbol(kCreateWebSurfaceSymbol));
    // Kept open even without the entry: a library is never closed.
    library_ = std::move(opened.library);
    return create_;
}

std::unique_ptr<WebSurface> WebEngine::Make(wxWindow* parent, const wxSize& size, WebSurfaceEvents events) {
    const CreateWebSurfaceFunction create = Load();
    if (create == nullptr) return nullptr;
    return std::unique_ptr<WebSurface>(create(parent, &size, &events));
}

}  // namespace qr
