#include "app/app_state.h"

#include "engine/process_engine.h"
#include "platform/platform.h"

namespace qr {

AppState& App() {
    static AppState state;
    return state;
}

ProcessEngine& TheEngine() {
    static ProcessEngine engine(platform::SystemPlatform());
    return engine;
}

}  // namespace qr
