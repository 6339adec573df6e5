// Build tool: writes the polkit policy for the installed program with the
// program's own writer, so the installed file and the one the installation
// step writes are one text.
//
//   qr_write_elevation_policy ACTIONS_FOLDER PROGRAM_PATH

#include <cstdio>
#include <cstring>

#include "platform/linux/elevation_policy.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ACTIONS_FOLDER PROGRAM_PATH\n", argv[0]);
        return 2;
    }
    const qr::platform::Status written = qr::platform::linux_impl::writeElevationPolicy(argv[1], argv[2]);
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(written.error));
        return 1;
    }
    return 0;
}
