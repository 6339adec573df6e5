#pragma once
// The reason texts of the Internet errors, and the one message form in
// which the program reports them.

#include <string>

#include "platform/http_client.h"

namespace qr {

// Codes of the Internet functions (WinINet's numbering) that a failed
// request is reported with, whatever client the platform uses.
inline constexpr int kInternetTimeout = 12002;
inline constexpr int kInternetInvalidUrl = 12005;
inline constexpr int kInternetNameNotResolved = 12007;
inline constexpr int kInternetOperationCancelled = 12017;
inline constexpr int kInternetCannotConnect = 12029;
inline constexpr int kInternetConnectionAborted = 12030;
inline constexpr int kInternetInvalidServerResponse = 12152;

// The reason for code, empty for a code without one.
std::string InternetErrorReason(int code);

// "<message> - Error: <code> - Reason: <reason> \n".
std::string FormatInternetError(const std::string& message, int code);

// The Internet error code a failed request stands for.
int InternetErrorCode(const platform::HttpError& error);

}  // namespace qr
