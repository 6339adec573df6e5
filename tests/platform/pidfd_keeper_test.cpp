// The pidfds kept for quick reopening stay out of the descriptor numbers
// that select() can watch, so a process with thousands of them can still
// use select() on the descriptors it opens next.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/pidfd_keeper.h"

namespace qr::platform::linux_impl {
namespace {

namespace fs = std::filesystem;

// The numbers of this process's open pidfds.
std::vector<int> OpenPidfds() {
    std::vector<int> fds;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().find("pidfd") != std::string::npos)
            fds.push_back(std::atoi(entry.path().filename().c_str()));
    }
    return fds;
}

TEST(PidfdKeeper, KeptCopiesLieAboveTheSelectRange) {
    rlimit files{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < 2 * FD_SETSIZE) {
        if (files.rlim_max < 2 * FD_SETSIZE) GTEST_SKIP() << "the open-file limit leaves no room above " << FD_SETSIZE;
        rlimit raised = files;
        raised.rlim_cur = 2 * FD_SETSIZE;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
    }
    ASSERT_TRUE(OpenPidfds().empty());
    {
        PidfdKeeper keeper;
        const int own = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
        ASSERT_GE(own, 0);
        ASSERT_LT(own, FD_SETSIZE);
        // The first listing keeps nothing: a run that lists once gains nothing from a copy.
        keeper.startRound();
        keeper.keep(static_cast<std::uint32_t>(getpid()), own);
        EXPECT_EQ(OpenPidfds(), std::vector<int>{own});
        keeper.startRound();
        keeper.keep(static_cast<std::uint32_t>(getpid()), own);
        close(own);

        const std::vector<int> kept = OpenPidfds();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_GE(kept[0], FD_SETSIZE);
    }
    EXPECT_TRUE(OpenPidfds().empty()) << "the keeper closes its copies";
    setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace
}  // namespace qr::platform::linux_impl
