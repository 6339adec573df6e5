// Attaching the resizer's tree to a window, its size grip, the root's limits,
// scrolling, the splitter tracking and the grip drawing.
#include <gtest/gtest.h>

#include "resizer_test_support.h"
#include "widgets/wnd_resizer_core.h"

namespace qr::resizer {
namespace {

TEST(ResizerCore, AttachMakesTheHiddenSizeGripInTheCornerOnce) {
    RecordingOwner owner;
    RecordingOwner other;
    CWndResizerCore core;
    ASSERT_TRUE(core.Attach(&owner, {400, 300}, {17, 15}));
    EXPECT_FALSE(core.Attach(&other, {500, 500}, {16, 16}));
    EXPECT_EQ(core.Root().rect, (ResizerRect{0, 0, 400, 300}));
    EXPECT_EQ(core.Root().OwnerWindow(), &owner);

    CGripperPanel* grip = core.ResizeGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->name, "_resizeGrip");
    EXPECT_EQ(grip->rect, (ResizerRect{383, 285, 400, 300}));
    EXPECT_EQ(grip->anchor, 12u);
    EXPECT_FALSE(grip->visible);
    EXPECT_EQ(grip->OwnerWindow(), &owner);

    core.LayoutTo(640, 480);
    EXPECT_EQ(grip->rect, (ResizerRect{623, 465, 640, 480}));
}

TEST(ResizerCore, DetachForgetsTheWindowAndEveryPanel) {
    RecordingOwner owner;
    CWndResizerCore core;
    ASSERT_TRUE(core.Attach(&owner, {400, 300}, {16, 16}));
    core.AddControlPanel(1001, {10, 10, 50, 50});
    core.Detach();
    EXPECT_FALSE(core.IsAttached());
    EXPECT_TRUE(core.Root().Children().empty());
    EXPECT_EQ(core.FindPanelByName("1001"), nullptr);
    EXPECT_TRUE(core.Attach(&owner, {200, 100}, {16, 16}));  // a fresh start
}

TEST(ResizerCore, LayoutKeepsTheClientWithinTheRootsLimits) {
    struct Case {
        ResizerSize asked;
        ResizerSize used;
    };
    RecordingOwner owner;
    CWndResizerCore core;
    ASSERT_TRUE(core.Attach(&owner, {400, 300}, {16, 16}));
    const Case defaults[] = {{{3, 0}, {10, 10}}, {{-20, 50}, {10, 50}}, {{200, 150}, {200, 150}}};
    for (const Case& c : defaults) {
        EXPECT_EQ(core.LayoutTo(c.asked.width, c.asked.height), c.used);
        EXPECT_EQ(core.Root().rect, (ResizerRect{0, 0, c.used.width, c.used.height}));
    }
    ASSERT_TRUE(core.Root().LimitMaxSize(800, 600));
    ASSERT_TRUE(core.Root().LimitMinSize(300, 200));
    const Case limited[] = {{{100, 100}, {300, 200}}, {{1000, 700}, {800, 600}},
                            {{500, 400}, {500, 400}}};
    for (const Case& c : limited) {
        EXPECT_EQ(core.LayoutTo(c.asked.width, c.asked.height), c.used);
    }
}

TEST(ResizerCore, ScrolledWindowShiftsTheWholeLayout) {
    RecordingOwner owner;
    CWndResizerCore core;
    ASSERT_TRUE(core.Attach(&owner, {400, 300}, {16, 16}));
    CUIPanel* list = core.AddControlPanel(1001, {10, 20, 390, 280});
    list->ApplyAnchor(15);
    core.LayoutTo(400, 300, {30, 40});
    EXPECT_EQ(core.Root().rect, (ResizerRect{-30, -40, 370, 260}));
    EXPECT_EQ(list->rect, (ResizerRect{-20, -20, 360, 240}));
}

TEST(ResizerCore, CollectsControlPanelsInLayoutOrderAndVisiblePanels) {
    RecordingOwner owner;
    CWndResizerCore core;
    ASSERT_TRUE(core.Attach(&owner, {400, 300}, {16, 16}));
    CUIPanel* a = core.AddControlPanel(1000, {0, 0, 190, 250});
    CUIPanel* b = core.AddControlPanel(1060, {200, 0, 400, 250});
    CUIPanel* c = core.AddControlPanel(1013, {0, 260, 400, 290});
    auto split = core.JoinWithSplitter(a, b);
    ASSERT_NE(split, nullptr);
    CSplitContainer* s = core.Root().Adopt(split);

    EXPECT_EQ(CWndResizerCore::UIPanelsOf(&core.Root()), (std::vector<CUIPanel*>{c, a, b}));
    EXPECT_EQ(CWndResizerCore::UIPanelsOf(s), (std::vector<CUIPanel*>{a, b}));
    EXPECT_EQ(CWndResizerCore::UIPanelsOf(c), (std::vector<CUIPanel*>{c}));

    EXPECT_TRUE(core.VisiblePanels().empty());
    s->splitter->gripper->visible = true;
    core.ResizeGrip()->visible = true;
    EXPECT_EQ(core.VisiblePanels(),
              (std::vector<CVisualPanel*>{core.ResizeGrip(), s->splitter->gripper}));
}

// A window with the 190/10/200 split over its whole client and a status
// control below it.
struct TrackedWindow {
    RecordingOwner owner;
    CWndResizerCore core;
    CSplitContainer* split = nullptr;

    TrackedWindow() {
        core.Attach(&owner, {400, 300}, {16, 16});
        auto joined = core.JoinWithSplitter(core.AddControlPanel(1000, {0, 0, 190, 300}),
                                            core.AddControlPanel(1060, {200, 0, 400, 300}));
        joined->ApplyAnchor(15);
        split = core.Root().Adopt(joined);
        core.LayoutTo(400, 300);
    }
    TrackerResponse Send(PointerAction action, int x, int y, bool leftDown,
                         bool overOwn = true) {
        return core.Tracker().OnPointer(core.Root(), action, {x, y}, leftDown, overOwn);
    }
};

TEST(ResizerTracking, HoverOverTheBarHoldsTheMouseAndLeavingLetsItGo) {
    TrackedWindow w;
    TrackerResponse r = w.Send(PointerAction::Move, 100, 50, false);
    EXPECT_FALSE(r.captureMouse);
    EXPECT_EQ(w.core.Tracker().Tracked(), nullptr);

    r = w.Send(PointerAction::Move, 195, 50, false);
    EXPECT_TRUE(r.captureMouse);
    EXPECT_EQ(r.cursorOrientation, SPLIT_SIDE_BY_SIDE);
    EXPECT_EQ(w.core.Tracker().Tracked(), w.split->splitter);

    r = w.Send(PointerAction::Move, 196, 60, false);  // still on the bar
    EXPECT_FALSE(r.captureMouse);
    EXPECT_FALSE(r.releaseMouse);

    r = w.Send(PointerAction::Move, 200, 60, false);  // right edge is outside
    EXPECT_TRUE(r.releaseMouse);
    EXPECT_EQ(w.core.Tracker().Tracked(), nullptr);
}

TEST(ResizerTracking, PointerOverAControlInsideTheBarDoesNotTrack) {
    TrackedWindow w;
    TrackerResponse r = w.Send(PointerAction::Move, 195, 50, false, false);
    EXPECT_FALSE(r.captureMouse);
    EXPECT_EQ(w.core.Tracker().Tracked(), nullptr);

    // Tracking that has begun ends when the pointer reaches such a control.
    ASSERT_TRUE(w.Send(PointerAction::Move, 195, 50, false).captureMouse);
    EXPECT_TRUE(w.Send(PointerAction::Move, 195, 51, false, false).releaseMouse);
}

TEST(ResizerTracking, DraggingMovesTheBarByThePointerKeepingTheGrabPoint) {
    TrackedWindow w;
    ASSERT_TRUE(w.Send(PointerAction::Move, 193, 50, false).captureMouse);
    w.Send(PointerAction::LeftDown, 193, 50, true);
    EXPECT_EQ(w.core.Tracker().GrabOffset(), 3);

    TrackerResponse r = w.Send(PointerAction::Move, 253, 80, true);
    EXPECT_EQ(r.moved, w.split);
    EXPECT_EQ(w.split->panelA->rect.right, 250);
    EXPECT_EQ(w.split->splitter->rect, (ResizerRect{250, 0, 260, 300}));
    EXPECT_EQ(w.core.Tracker().GrabOffset(), 3);

    // With the button down the drag goes on off the bar and over controls,
    // and stops the second side at 10 pixels.
    r = w.Send(PointerAction::Move, 700, 80, true, false);
    EXPECT_EQ(r.moved, w.split);
    EXPECT_FALSE(r.releaseMouse);
    EXPECT_EQ(w.split->panelB->rect, (ResizerRect{390, 0, 400, 300}));
    EXPECT_EQ(w.core.Tracker().GrabOffset(), 10);  // the pointer is past the bar

    // Release away from the bar ends the tracking.
    r = w.Send(PointerAction::LeftUp, 700, 80, false);
    EXPECT_TRUE(r.releaseMouse);
    EXPECT_EQ(r.moved, nullptr);
    EXPECT_EQ(w.core.Tracker().Tracked(), nullptr);
}

TEST(ResizerTracking, GrabBeforeTheBarCountsFromItsEdge) {
    TrackedWindow w;
    ASSERT_TRUE(w.Send(PointerAction::Move, 190, 50, false).captureMouse);
    w.Send(PointerAction::LeftDown, 150, 50, true);  // the press arrives off the bar
    EXPECT_EQ(w.core.Tracker().GrabOffset(), 0);
    w.Send(PointerAction::Move, 120, 50, true);
    EXPECT_EQ(w.split->panelA->rect.right, 120);
}

TEST(ResizerTracking, StackedBarDragsVertically) {
    RecordingOwner owner;
    CWndResizerCore core;
    core.Attach(&owner, {400, 300}, {16, 16});
    auto joined = core.JoinWithSplitter(core.AddControlPanel(1, {0, 0, 400, 75}),
                                        core.AddControlPanel(2, {0, 95, 400, 300}));
    CSplitContainer* split = core.Root().Adopt(joined);
    core.LayoutTo(400, 300);
    TrackerResponse r =
        core.Tracker().OnPointer(core.Root(), PointerAction::Move, {50, 80}, false, true);
    EXPECT_EQ(r.cursorOrientation, SPLIT_STACKED);
    core.Tracker().OnPointer(core.Root(), PointerAction::LeftDown, {50, 80}, true, true);
    core.Tracker().OnPointer(core.Root(), PointerAction::Move, {300, 205}, true, true);
    EXPECT_EQ(split->panelA->rect, (ResizerRect{0, 0, 400, 200}));
    EXPECT_EQ(split->panelB->rect, (ResizerRect{0, 220, 400, 300}));
}

// Records the squares of a grip drawing.
class RecordingCanvas final : public ResizerCanvas {
public:
    void DrawGripSquare(const ResizerRect& square, GripShade shade) override {
        (shade == GripShade::Highlight ? light : dark).push_back(square);
    }
    void DrawSizeGrip(const ResizerRect& box) override { sizeGrips.push_back(box); }
    std::vector<ResizerRect> light;
    std::vector<ResizerRect> dark;
    std::vector<ResizerRect> sizeGrips;
};

TEST(ResizerDrawing, SplitterGripIsTwoOffsetLinesOfSquaresThatFit) {
    struct Case {
        int orientation;
        ResizerRect grip;
        std::vector<ResizerRect> light;
        std::vector<ResizerRect> dark;
    };
    const Case cases[] = {
        {SPLIT_SIDE_BY_SIDE, {100, 20, 103, 32},
         {{101, 21, 103, 23}, {101, 25, 103, 27}, {101, 29, 103, 31}},
         {{100, 20, 102, 22}, {100, 24, 102, 26}, {100, 28, 102, 30}}},
        {SPLIT_STACKED, {20, 100, 32, 103},
         {{21, 101, 23, 103}, {25, 101, 27, 103}, {29, 101, 31, 103}},
         {{20, 100, 22, 102}, {24, 100, 26, 102}, {28, 100, 30, 102}}},
        {SPLIT_SIDE_BY_SIDE, {0, 0, 2, 2}, {}, {{0, 0, 2, 2}}},  // the smallest grip
    };
    for (const Case& c : cases) {
        CSplitterGripperPanel grip(c.grip, c.orientation);
        RecordingCanvas canvas;
        grip.Paint(canvas);
        EXPECT_EQ(canvas.light, c.light) << c.orientation;
        EXPECT_EQ(canvas.dark, c.dark) << c.orientation;
    }
    CGripperPanel corner(ResizerRect{384, 284, 400, 300});
    RecordingCanvas canvas;
    corner.Paint(canvas);
    EXPECT_EQ(canvas.sizeGrips, (std::vector<ResizerRect>{{384, 284, 400, 300}}));
}

}  // namespace
}  // namespace qr::resizer
