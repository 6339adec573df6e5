#pragma once
// The system service a process runs in on Linux: systemd's unit for the
// process, asked over the system bus (org.freedesktop.systemd1,
// GetUnitByPID) together with the unit's properties.

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/process_details.h"

namespace qr::platform::linux_impl {

// The unit manager's error for a process that belongs to no unit.
inline constexpr const char* kNoUnitForPid = "org.freedesktop.systemd1.NoUnitForPID";

class SystemdServiceReader {
public:
    // busAddress: a D-Bus address; limit: the time the whole query may
    // take, from connecting to the last answer.
    SystemdServiceReader(std::string busAddress, std::chrono::milliseconds limit);

    // The process's unit (none when it belongs to none), or the failure:
    // no bus is a Connect failure, a manager that errs or does not answer
    // in time a Query failure.
    ServicesAnswer query(std::uint32_t pid) const;

private:
    std::string busAddress_;
    std::chrono::milliseconds limit_;
};

}  // namespace qr::platform::linux_impl
