#pragma once
// The check made once at every start: skipped while checks are switched off
// or the last one is less than a week old, never waited for. When it finds
// a newer release the caller is told on its own thread and may show the
// update dialog, whose check box decides "NoUpdateCheck".

#include <functional>
#include <memory>
#include <string>

#include "platform/system_facts.h"
#include "update/update_check.h"

namespace qr {

class UpdateCheckRunner;

class ScheduledUpdateCheck {
public:
    // Hands a call to the caller's (the window's) thread.
    using Post = std::function<void(std::function<void()>)>;

    // facts words a check time that could not be stored.
    ScheduledUpdateCheck(SettingsStore& settings, platform::SystemFacts& facts, platform::HttpClient& http,
                         std::string webHost, Post post, CUpdateCheck::Clock clock = CurrentCheckTime);
    ~ScheduledUpdateCheck();

    // Returns at once; onNewVersion runs through post once the answer shows
    // a newer release. Nothing runs for a skipped or failed check. tell gets
    // the line for a check time that could not be stored.
    void Start(std::function<void()> onNewVersion, std::function<void(const std::string&)> tell = {});
    // True from Start until the answer has been handled.
    bool running() const { return running_; }
    const CUpdateCheck& check() const { return check_; }

    // The update dialog's check box, as it was when the dialog closed.
    platform::Status StoreNoUpdateCheck(bool off);

private:
    void Finished(const std::function<void()>& onNewVersion, const std::function<void(const std::string&)>& tell);

    SettingsStore& settings_;
    platform::SystemFacts& facts_;
    Post post_;
    CUpdateCheck check_;
    std::unique_ptr<UpdateCheckRunner> runner_;
    bool running_ = false;
};

}  // namespace qr
