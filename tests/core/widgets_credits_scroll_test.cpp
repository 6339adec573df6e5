// The scrolling credits' bookkeeping: how long an entry rises, where each
// entry stands after a step, the cycle, and which point is a link.
#include <gtest/gtest.h>

#include "about/credits_content.h"
#include "widgets/credits_scroll.h"

namespace qr::test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

TEST(CreditsScrollTest, ATextLineRisesOverItsHeightInPixelsThenTheNextStarts) {
    CreditsScroll scroll;
    scroll.AddCreditLine(CreditEntry::Text, 16, "first", 0, "Segoe UI");
    scroll.AddCreditLine(CreditEntry::Link, 10, "http://a.example", 0, "Segoe UI");
    ASSERT_TRUE(scroll.Start(kWidth, kHeight));
    scroll.ConvertHeights(96);
    scroll.ConvertHeights(96);  // only the first paint converts
    EXPECT_EQ(scroll.entries()[0].heightSteps, 27) << "20 points at 96 dots per inch";
    EXPECT_EQ(scroll.entries()[1].heightSteps, 22) << "a link keeps size + 12";

    for (int step = 1; step <= 27; ++step) {
        scroll.Step();
        ASSERT_EQ(scroll.current(), 0) << step;
        EXPECT_EQ(scroll.entries()[0].rect.top, kHeight - step);
        EXPECT_EQ(scroll.entries()[0].rect.bottom, kHeight) << "the rising entry's bottom stays";
    }
    scroll.Step();
    EXPECT_EQ(scroll.current(), 1);
    EXPECT_EQ(scroll.entries()[1].rect.top, kHeight - 1);
    EXPECT_EQ(scroll.entries()[0].rect.top, kHeight - 28) << "the risen one moves on up";
    EXPECT_EQ(scroll.entries()[0].rect.bottom, kHeight - 1);

    // After the last entry the first follows at once, from the bottom again.
    for (int step = 0; step < 22; ++step) scroll.Step();
    EXPECT_EQ(scroll.current(), 0);
    EXPECT_EQ(scroll.entries()[0].rect.top, kHeight - 1);
}

TEST(CreditsScrollTest, LinksAreFoundWhereTheyStandAndTextLinesAreNoLinks) {
    CreditsScroll scroll;
    scroll.AddCreditLine(CreditEntry::Text, 12, "a text line", 0, "Segoe UI");
    scroll.AddCreditLine(CreditEntry::Link, 12, "http://a.example/a-very-long-address", 0, "Segoe UI");
    EXPECT_FALSE(CreditsScroll().Start(kWidth, kHeight)) << "nothing to show";
    ASSERT_TRUE(scroll.Start(kWidth, kHeight));
    scroll.ConvertHeights(96);
    scroll.Step();
    scroll.PlaceCurrent(100);
    for (int i = 0; i < 10; ++i) scroll.Step();
    ASSERT_EQ(scroll.current(), 0);
    ASSERT_TRUE(scroll.entries()[0].rect.Contains(kWidth / 2, kHeight - 5));
    EXPECT_EQ(scroll.LinkAt(kWidth / 2, kHeight - 5), nullptr) << "a text line opens nothing";

    while (scroll.current() != 1) scroll.Step();
    scroll.PlaceCurrent(kWidth * 3);  // wider than the area
    for (int i = 0; i < 10; ++i) scroll.Step();
    const CreditEntry& link = scroll.entries()[1];
    EXPECT_EQ(link.rect.left, 0);
    EXPECT_EQ(link.rect.right, kWidth) << "a cut link spans the whole width";
    ASSERT_NE(scroll.LinkAt(1, kHeight - 3), nullptr);
    EXPECT_EQ(scroll.LinkAt(1, kHeight - 3)->text, "http://a.example/a-very-long-address");
    EXPECT_EQ(scroll.LinkAt(1, kHeight - 30), nullptr) << "above the link";
}

TEST(CreditsScrollTest, TheCreditsEndWithThreeGapsAndTheHistoryInItsOwnFace) {
    const std::vector<CreditSpec> credits = QuietreaperCredits();
    ASSERT_GT(credits.size(), 3u);
    for (std::size_t i = credits.size() - 3; i < credits.size(); ++i) {
        EXPECT_EQ(credits[i].kind, 0);
        EXPECT_EQ(credits[i].sizePoints, 16);
    }
    bool history = false;
    for (const CreditSpec& line : credits) {
        if (line.kind == 2) {
            EXPECT_EQ(line.text.rfind("http", 0), 0u) << line.text;
        }
        if (line.face == "Courier New") {
            history = true;
            EXPECT_EQ(line.sizePoints, 16);
        } else {
            EXPECT_EQ(line.face, "Segoe UI") << line.text;
        }
    }
    EXPECT_TRUE(history);
}

TEST(AboutIdentityTest, WhatTheSystemCannotTellShowsAsUnknownOrEmpty) {
    struct Case {
        platform::HostIdentity in;
        AboutIdentity out;
    };
    const Case cases[] = {
        {{"anna", "box", "10.1.2.3"}, {"anna", "box", "10.1.2.3"}},
        {{"anna", "box", ""}, {"anna", "box", ""}},  // the name does not resolve
        {{"", "", ""}, {"Unknown", "Unknown", ""}},
    };
    for (const Case& c : cases) {
        const AboutIdentity shown = MakeAboutIdentity(c.in);
        EXPECT_EQ(shown.loginName, c.out.loginName);
        EXPECT_EQ(shown.computerName, c.out.computerName);
        EXPECT_EQ(shown.address, c.out.address);
    }
}

}  // namespace
}  // namespace qr::test
