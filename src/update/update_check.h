#pragma once
// Whether a newer release has been published: the check file on the maker's
// web host against the version compiled into the program, at most once a
// week unless the user asks. The network part runs on any thread and reads
// no settings, so a window can keep answering while it waits.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/cancel_token.h"
#include "platform/http_client.h"
#include "platform/result.h"
#include "update/check_file.h"

namespace qr {

class SettingsStore;

enum class UpdateStatus : std::int32_t {
    NotChecked = 0,           // skipped by the settings or the seven-day rule
    NewVersionAvailable = 1,
    UpToDate = 2,
    CheckFailed = 3,          // no usable answer; errorText() says why
};

inline constexpr const char* kCheckFilePath = "/version/version_check_quietreaper.pvc";
inline constexpr const char* kCheckAgent = "Velmor_Check";
inline constexpr const char* kNoUpdateCheckSetting = "NoUpdateCheck";
inline constexpr const char* kLastCheckTimeSetting = "LastCheckTime";
inline constexpr std::int32_t kCheckIntervalSeconds = 604800;  // seven days
inline constexpr int kCheckTimeLimitMs = 10000;

// Seconds since 1970-01-01 UTC, low 32 bits.
std::uint32_t CurrentCheckTime();

// True when web is a later release than local.
bool IsNewerVersion(int webMajor, int webMinor, int localMajor, int localMinor);

class CUpdateCheck {
public:
    using Clock = std::function<std::uint32_t()>;

    // webHost is the maker's host ("name" or "name:port").
    CUpdateCheck(SettingsStore& settings, platform::HttpClient& http, std::string webHost,
                 Clock clock = CurrentCheckTime);
    virtual ~CUpdateCheck() = default;

    // The whole check on the calling thread.
    void Check(bool forced, platform::CancelToken& cancel);

    // The check in three steps for a caller that fetches beside its window:
    // Begin and Finish on the caller's thread, Fetch on any one thread in
    // between. Begin is false when the check is skipped (nothing to fetch).
    bool Begin(bool forced);
    void Fetch(platform::CancelToken& cancel);
    void Finish();

    UpdateStatus status() const { return status_; }
    int localMajor() const { return localMajor_; }
    int localMinor() const { return localMinor_; }
    const std::string& response() const { return response_; }
    const CheckFileValues& web() const { return web_; }
    // Why the last check failed, as the report of a failed request reads.
    const std::string& errorText() const { return errorText_; }
    // Whether Finish could store the time of a check that reached the
    // server (success when it had nothing to store).
    const platform::Status& timeStored() const { return timeStored_; }
    std::string checkFileUrl() const;

private:
    enum class Answer { None, Failed, NoVersion, Version };

    SettingsStore& settings_;
    platform::HttpClient& http_;
    std::string webHost_;
    Clock clock_;

    UpdateStatus status_ = UpdateStatus::NotChecked;
    int localMajor_ = 0;
    int localMinor_ = 0;
    std::string response_;
    CheckFileValues web_;
    std::string errorText_;
    platform::Status timeStored_;

    bool begun_ = false;
    std::uint32_t startTime_ = 0;
    Answer answer_ = Answer::None;
};

}  // namespace qr
