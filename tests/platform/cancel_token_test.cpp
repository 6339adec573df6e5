// The cancel token wakes exactly the wait that is installed while it is
// cancelled, including one installed after the cancellation.
#include <gtest/gtest.h>

#include "platform/cancel_token.h"

namespace qr::platform {
namespace {

TEST(CancelToken, WakesTheWaitInstalledWhenItIsCancelled) {
    CancelToken token;
    int wakes = 0;
    {
        CancelToken::WakeScope scope(token, [&] { ++wakes; });
        EXPECT_EQ(wakes, 0);
        token.cancel();
        EXPECT_EQ(wakes, 1);
    }
    token.cancel();  // nobody waits any more
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(token.cancelled());
}

TEST(CancelToken, AWaitBegunAfterTheCancellationIsWokenAtOnce) {
    CancelToken token;
    token.cancel();
    int wakes = 0;
    CancelToken::WakeScope scope(token, [&] { ++wakes; });
    EXPECT_EQ(wakes, 1);
}

}  // namespace
}  // namespace qr::platform
