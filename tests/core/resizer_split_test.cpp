// Joining two panels with a splitter, the split proportion and the bar's stop.
#include <gtest/gtest.h>

#include "resizer_test_support.h"
#include "widgets/resizer_split.h"
#include "widgets/wnd_resizer_core.h"

namespace qr::resizer {
namespace {

// A window of 400 by 300 with two controls; side by side they are a 190-wide
// list and a 200-wide tab control with a 10-pixel gap.
struct SplitWindow {
    RecordingOwner owner;
    CWndResizerCore core;
    CUIPanel* first = nullptr;
    CUIPanel* second = nullptr;
    CSplitContainer* container = nullptr;

    SplitWindow(ResizerRect a, ResizerRect b) {
        core.Attach(&owner, {400, 300}, {16, 16});
        first = core.AddControlPanel(1000, a);
        second = core.AddControlPanel(1060, b);
    }
    static SplitWindow SideBySide() { return {{0, 0, 190, 300}, {200, 0, 400, 300}}; }
    static SplitWindow Stacked() { return {{0, 0, 400, 75}, {0, 95, 400, 300}}; }

    CSplitContainer* Join() {
        auto joined = core.JoinWithSplitter(first, second);
        if (!joined) return nullptr;
        joined->name = "ProcessSplitter";
        joined->ApplyAnchor(ANCHOR_ALL);
        container = core.Root().Adopt(joined);
        return container;
    }
};

TEST(ResizerSplit, JoinBuildsSidesBarAndProportionSideBySide) {
    SplitWindow w = SplitWindow::SideBySide();
    CSplitContainer* c = w.Join();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->orientation, SPLIT_SIDE_BY_SIDE);
    EXPECT_EQ(c->rect, (ResizerRect{0, 0, 400, 300}));
    EXPECT_EQ(c->splitterSize, 10);
    EXPECT_DOUBLE_EQ(c->splitRatio, 190.0 / 400.0);
    ASSERT_EQ(c->Children().size(), 3u);
    EXPECT_EQ(c->Children()[0].get(), c->panelA);
    EXPECT_EQ(c->Children()[1].get(), c->splitter);
    EXPECT_EQ(c->Children()[2].get(), c->panelB);
    EXPECT_EQ(c->splitter->rect, (ResizerRect{190, 0, 200, 300}));
    EXPECT_EQ(c->panelA->anchor, 11u);
    EXPECT_EQ(c->panelB->anchor, 14u);

    // The sides take the controls' names; the controls fill their sides.
    EXPECT_EQ(c->panelA->name, "1000");
    EXPECT_EQ(c->panelA->wrappedPanel, w.first);
    EXPECT_EQ(w.first->name, "");
    EXPECT_EQ(w.first->anchor, 15u);
    EXPECT_EQ(w.core.FindPanelByName("1060"), c->panelB);

    // The grip: 3 by 12, centred both ways, at least 2 by 2, hidden.
    const CSplitterGripperPanel* grip = c->splitter->gripper;
    EXPECT_EQ(grip->rect.Width(), 3);
    EXPECT_EQ(grip->rect.Height(), 12);
    EXPECT_EQ(grip->anchor, 48u);
    EXPECT_EQ(grip->minSize, (ResizerSize{2, 2}));
    EXPECT_FALSE(grip->visible);
}

TEST(ResizerSplit, ProportionHoldsWhenTheContainerGrowsAndShrinks) {
    struct Case {
        const char* what;
        bool stacked;
        ResizerSize window;
        ResizerRect first;
        ResizerRect bar;
        ResizerRect second;
    };
    const Case cases[] = {
        {"190/400 grown to 800", false, {800, 300}, {0, 0, 380, 300}, {380, 0, 390, 300},
         {390, 0, 800, 300}},
        {"190/400 shrunk to 200", false, {200, 300}, {0, 0, 95, 300}, {95, 0, 105, 300},
         {105, 0, 200, 300}},
        {"height changes only", false, {400, 500}, {0, 0, 190, 500}, {190, 0, 200, 500},
         {200, 0, 400, 500}},
        {"75/300 stacked grown to 600", true, {400, 600}, {0, 0, 400, 150},
         {0, 150, 400, 170}, {0, 170, 400, 600}},
        {"stacked, width changes only", true, {700, 300}, {0, 0, 700, 75},
         {0, 75, 700, 95}, {0, 95, 700, 300}},
    };
    for (const Case& c : cases) {
        SplitWindow w = c.stacked ? SplitWindow::Stacked() : SplitWindow::SideBySide();
        ASSERT_NE(w.Join(), nullptr) << c.what;
        w.core.LayoutTo(c.window.width, c.window.height);
        EXPECT_EQ(w.container->panelA->rect, c.first) << c.what;
        EXPECT_EQ(w.container->splitter->rect, c.bar) << c.what;
        EXPECT_EQ(w.container->panelB->rect, c.second) << c.what;
        // The controls follow their sides.
        EXPECT_EQ(w.first->rect, c.first) << c.what;
        EXPECT_EQ(w.second->rect, c.second) << c.what;
    }
}

TEST(ResizerSplit, GripStaysCentredInTheBar) {
    SplitWindow w = SplitWindow::SideBySide();
    ASSERT_NE(w.Join(), nullptr);
    w.core.LayoutTo(800, 300);
    EXPECT_EQ(w.container->splitter->gripper->rect, (ResizerRect{383, 144, 386, 156}));
}

TEST(ResizerSplit, MovingTheBarStopsTenPixelsFromEitherEnd) {
    struct Case {
        int position;
        ResizerRect first;
        ResizerRect second;
    };
    const Case cases[] = {
        {250, {0, 0, 250, 300}, {260, 0, 400, 300}},
        {380, {0, 0, 380, 300}, {390, 0, 400, 300}},  // second side exactly 10
        {395, {0, 0, 380, 300}, {390, 0, 400, 300}},  // would be 5: stops at 10
        {1000, {0, 0, 380, 300}, {390, 0, 400, 300}},
        {3, {0, 0, 10, 300}, {20, 0, 400, 300}},      // first side stops at 10
        {-200, {0, 0, 10, 300}, {20, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        SplitWindow w = SplitWindow::SideBySide();
        ASSERT_NE(w.Join(), nullptr);
        w.core.LayoutTo(400, 300);
        w.container->MoveSplitter(c.position);
        EXPECT_EQ(w.container->panelA->rect, c.first) << c.position;
        EXPECT_EQ(w.container->panelB->rect, c.second) << c.position;
        EXPECT_EQ(w.container->splitter->rect,
                  (ResizerRect{c.first.right, 0, c.second.left, 300}))
            << c.position;
        EXPECT_DOUBLE_EQ(w.container->splitRatio, c.first.Width() / 400.0) << c.position;
    }
}

TEST(ResizerSplit, MovedBarKeepsItsNewProportionOnTheNextResize) {
    SplitWindow w = SplitWindow::SideBySide();
    ASSERT_NE(w.Join(), nullptr);
    w.container->MoveSplitter(100);  // a quarter of 400
    w.core.LayoutTo(800, 300);
    EXPECT_EQ(w.container->panelA->rect, (ResizerRect{0, 0, 200, 300}));
    EXPECT_EQ(w.container->panelB->rect, (ResizerRect{210, 0, 800, 300}));
}

TEST(ResizerSplit, SidesRaisedMinimumWinsOverTheProportion) {
    SplitWindow w = SplitWindow::SideBySide();
    ASSERT_NE(w.Join(), nullptr);
    ASSERT_TRUE(w.container->panelB->LimitMinSize(150, 10));
    w.core.LayoutTo(200, 300);  // the proportion alone would leave it 95
    EXPECT_EQ(w.container->panelB->rect, (ResizerRect{50, 0, 200, 300}));
    EXPECT_EQ(w.container->panelA->rect, (ResizerRect{0, 0, 40, 300}));
}

TEST(ResizerSplit, RefusedJoinsLeaveBothPanelsWhereTheyWere) {
    struct Case {
        const char* what;
        ResizerRect first;
        ResizerRect second;
    };
    const Case cases[] = {
        {"overlapping", {0, 0, 200, 300}, {150, 0, 400, 300}},
        {"second before first", {200, 0, 400, 300}, {0, 0, 190, 300}},
        {"touching, no bar between", {0, 0, 200, 300}, {200, 0, 400, 300}},
        {"overlapping corners", {0, 0, 200, 200}, {100, 150, 400, 300}},
        {"second above first", {0, 150, 400, 300}, {0, 0, 400, 100}},
    };
    for (const Case& c : cases) {
        SplitWindow w{c.first, c.second};
        EXPECT_EQ(w.core.JoinWithSplitter(w.first, w.second), nullptr) << c.what;
        EXPECT_EQ(w.first->Parent(), &w.core.Root()) << c.what;
        EXPECT_EQ(w.second->Parent(), &w.core.Root()) << c.what;
        EXPECT_EQ(w.first->rect, c.first) << c.what;
        EXPECT_EQ(w.first->name, "1000") << c.what;
        EXPECT_EQ(w.core.Root().Children().size(), 3u) << c.what;  // grip and both
    }
}

TEST(ResizerSplit, PanelsThatAlreadyAreSplitSidesCannotBeJoinedAgain) {
    SplitWindow w = SplitWindow::SideBySide();
    auto* third = w.core.AddControlPanel(1013, {0, 310, 400, 330});
    ASSERT_NE(w.Join(), nullptr);
    // The split side named "1000", and the control panel inside it, whose
    // parent will not let it go.
    EXPECT_EQ(w.core.JoinWithSplitter(w.container->panelA, third), nullptr);
    EXPECT_EQ(w.core.JoinWithSplitter(w.first, third), nullptr);
    EXPECT_EQ(w.first->Parent(), w.container->panelA);
    EXPECT_EQ(third->Parent(), &w.core.Root());
    // The second refusal put nothing back out of order.
    EXPECT_EQ(w.core.Root().Children().size(), 3u);
    EXPECT_EQ(w.core.Root().Children()[1].get(), third);
    // Nor can the root be a side.
    EXPECT_EQ(w.core.JoinWithSplitter(&w.core.Root(), third), nullptr);
}

TEST(ResizerSplit, FirstPanelIsPutBackInPlaceWhenTheSecondCannotBeTaken) {
    SplitWindow w = SplitWindow::SideBySide();
    auto* free = w.core.AddControlPanel(1013, {0, 310, 400, 330});
    auto* side = w.core.AddControlPanel(1014, {0, 340, 400, 360});
    // 1013 and 1014 stacked into a split; then join the plain 1000 with the
    // wrapped control of 1014, which its side refuses to hand over.
    auto stacked = w.core.JoinWithSplitter(free, side);
    ASSERT_NE(stacked, nullptr);
    w.core.Root().Adopt(stacked);
    const std::size_t before = w.core.Root().Children().size();
    EXPECT_EQ(w.core.JoinWithSplitter(w.first, side), nullptr);
    EXPECT_EQ(w.first->Parent(), &w.core.Root());
    EXPECT_EQ(w.core.Root().Children().size(), before);
    EXPECT_EQ(w.core.Root().Children()[1].get(), w.first);  // same place as before
}

TEST(ResizerSplit, ContainerAndSidesRefuseWhatWouldBreakTheSplit) {
    SplitWindow w = SplitWindow::SideBySide();
    CSplitContainer* c = w.Join();
    ASSERT_NE(c, nullptr);
    auto extra = std::make_unique<CPanel>(ResizerRect{0, 0, 10, 10});
    EXPECT_FALSE(c->InsertChild(extra));
    EXPECT_NE(extra, nullptr);  // still ours
    EXPECT_EQ(c->DetachChild(c->panelA), nullptr);
    EXPECT_FALSE(c->panelA->ApplyAnchor(15));
    EXPECT_EQ(c->panelA->anchor, 11u);

    // A side passes children on to the control panel it wraps.
    auto inner = std::make_unique<CPanel>(ResizerRect{10, 10, 50, 50});
    CPanel* raw = inner.get();
    EXPECT_TRUE(c->panelA->InsertChild(inner));
    EXPECT_EQ(raw->Parent(), w.first);
    EXPECT_EQ(c->panelA->DetachChild(raw).get(), raw);
}

TEST(ResizerSplit, TypeNames) {
    SplitWindow w = SplitWindow::SideBySide();
    CSplitContainer* c = w.Join();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PanelTypeName(), "CSplitContainer");
    EXPECT_EQ(c->panelA->PanelTypeName(), "CSplitPanel");
    EXPECT_EQ(c->splitter->PanelTypeName(), "CSpitterPanel");
    EXPECT_EQ(c->splitter->gripper->PanelTypeName(), "CSplitterGripperPanel");
    EXPECT_EQ(w.first->PanelTypeName(), "CUIPanel");
    EXPECT_EQ(w.core.ResizeGrip()->PanelTypeName(), "CGripperPanel");
}

}  // namespace
}  // namespace qr::resizer
