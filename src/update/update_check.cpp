#include "update/update_check.h"

#include <chrono>

#include "settings/settings_store.h"
#include "update/internet_error.h"
#include "version.h"

namespace qr {

std::uint32_t CurrentCheckTime() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(seconds.count());
}

bool IsNewerVersion(int webMajor, int webMinor, int localMajor, int localMinor) {
    return webMajor > localMajor || (webMajor == localMajor && webMinor > localMinor);
}

CUpdateCheck::CUpdateCheck(SettingsStore& settings, platform::HttpClient& http, std::string webHost, Clock clock)
    : settings_(settings), http_(http), webHost_(std::move(webHost)), clock_(std::move(clock)) {}

std::string CUpdateCheck::checkFileUrl() const { return "http://" + webHost_ + kCheckFilePath; }

void CUpdateCheck::Check(bool forced, platform::CancelToken& cancel) {
    if (!Begin(forced)) return;
    Fetch(cancel);
    Finish();
}

bool CUpdateCheck::Begin(bool forced) {
    timeStored_ = platform::Status::Success();
    status_ = UpdateStatus::NotChecked;
    errorText_.clear();
    answer_ = Answer::None;
    begun_ = false;
    std::uint32_t value = 0;
    if (!forced && settings_.ReadDword(kNoUpdateCheckSetting, value) && value != 0) return false;
    startTime_ = clock_();
    if (!forced) {
        std::uint32_t last = 0;
        // Never checked (or unreadable): 0, long ago.
        static_cast<void>(settings_.ReadDword(kLastCheckTimeSetting, last));
        // Signed on purpose: a stored time in the future also waits.
        if (static_cast<std::int32_t>(startTime_ - last) < kCheckIntervalSeconds) return false;
    }
    localMajor_ = QR_VERSION_MAJOR;
    localMinor_ = QR_VERSION_MINOR;
    begun_ = true;
    return true;
}

void CUpdateCheck::Fetch(platform::CancelToken& cancel) {
    platform::HttpRequest request;
    request.url = checkFileUrl();
    request.userAgent = kCheckAgent;
    request.timeLimit = std::chrono::milliseconds(kCheckTimeLimitMs);
    request.maxBodyBytes = 1 << 20;  // a check file is a few lines; nothing more is read
    platform::HttpResult result = http_.get(request, cancel);
    if (!result) {
        answer_ = Answer::Failed;
        errorText_ = FormatInternetError(std::string("Error Sending HTTP Request ") + kCheckFilePath,
                                         InternetErrorCode(result.error()));
        return;
    }
    const platform::HttpResponse& response = result.response();
    if (response.status < 200 || response.status > 299) {
        answer_ = Answer::NoVersion;
        errorText_ = "The server answered with HTTP status " + std::to_string(response.status) + " \n";
        return;
    }
    response_ = response.body;
    // Read into a copy: a file without a version leaves the fields as they were.
    CheckFileValues values = web_;
    if (!ReadCheckFile(response_, values)) {
        answer_ = Answer::NoVersion;
        errorText_ = "The server's answer holds no version \n";
        return;
    }
    web_ = std::move(values);
    answer_ = Answer::Version;
}

void CUpdateCheck::Finish() {
    if (!begun_) return;
    begun_ = false;
    if (answer_ == Answer::Version)
        status_ = IsNewerVersion(web_.webMajor, web_.webMinor, localMajor_, localMinor_)
                      ? UpdateStatus::NewVersionAvailable
                      : UpdateStatus::UpToDate;
    else
        status_ = UpdateStatus::CheckFailed;
    // Only a check that reached the server counts for the seven days: one made
    // offline is made again at the next start.
    if (answer_ == Answer::Version || answer_ == Answer::NoVersion)
        timeStored_ = settings_.WriteDword(kLastCheckTimeSetting, startTime_, platform::ValueKind::Number);
}

}  // namespace qr
