#pragma once
// Reasons of this platform's own for failures that have no errno of their
// own text. They are negative, so they never meet an errno; errorText
// gives their texts.

#include <string>

#include "platform/result.h"

namespace qr::platform::linux_impl {

// The kernel reports process events only to readers in the first pid and
// user namespaces; it takes another's subscription without a word.
inline constexpr ErrorCode kEventsOutsideFirstNamespace = -4001;
// Subscribed, but a program started to try it was not reported in time.
inline constexpr ErrorCode kEventsNotDelivered = -4002;
// The elevated start: pkexec is missing, the user dismissed its question,
// polkit refused, or nobody answered within the limit.
inline constexpr ErrorCode kElevationUnavailable = -4101;
inline constexpr ErrorCode kElevationDeclined = -4102;
inline constexpr ErrorCode kElevationRefused = -4103;
inline constexpr ErrorCode kElevationTimedOut = -4104;

// The text for one of the codes above; empty for any other code.
std::string ownErrorText(ErrorCode code);

}  // namespace qr::platform::linux_impl
