#include "update/update_check_runner.h"

#include "update/update_check.h"

namespace qr {

UpdateCheckRunner::UpdateCheckRunner(CUpdateCheck& check, std::function<void()> done)
    : thread_([this, &check, done = std::move(done)] {
          check.Fetch(cancel_);
          if (done) done();
      }) {}

UpdateCheckRunner::~UpdateCheckRunner() {
    cancel_.cancel();
    thread_.join();
}

}  // namespace qr
