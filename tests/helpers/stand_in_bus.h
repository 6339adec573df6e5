#pragma once
// The shared half of the tests' stand-in D-Bus services: once the service
// holds its name on the private bus, it says "ready" and answers calls
// until its time is up; a silent one holds the name and lets every call
// wait. Returns the helper's exit status.

#include <systemd/sd-bus.h>
#include <time.h>

#include <cstdio>

namespace qr::helper {

inline int ServeStandInBus(sd_bus* bus, bool silent, long seconds) {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= seconds) return 0;
        if (silent) {
            timespec pause{0, 100 * 1000 * 1000};
            nanosleep(&pause, nullptr);
            continue;
        }
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0) return 3;
        if (r == 0) sd_bus_wait(bus, 100 * 1000);
    }
}

}  // namespace qr::helper
