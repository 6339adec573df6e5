// Anchors, limits and the plain panel layout of the window resizer.
#include <gtest/gtest.h>

#include "resizer_test_support.h"
#include "widgets/resizer_panels.h"

namespace qr::resizer {
namespace {

TEST(ResizerAnchor, NormalisesMissingDirectionsToLeftAndTop) {
    struct Case {
        unsigned given;
        unsigned stored;
    };
    const Case cases[] = {
        {0, 3},   {1, 3},   {2, 3},   {4, 6},   {5, 7},   {8, 9},   {10, 11}, {12, 12},
        {15, 15}, {16, 18}, {32, 33}, {48, 48}, {17, 19}, {21, 23}, {40, 41},
    };
    for (const Case& c : cases) {
        CPanel panel;
        EXPECT_TRUE(panel.ApplyAnchor(c.given));
        EXPECT_EQ(panel.anchor, c.stored) << "anchor " << c.given;
    }
}

// A root of 400 by 300 with one 100-by-100 child at (50, 60); the child's
// offsets are 50 left, 60 top, 250 right, 140 bottom.
struct Tree {
    CPanel root{ResizerRect{0, 0, 400, 300}};
    CPanel* child = nullptr;

    explicit Tree(unsigned anchor, ResizerRect area = {50, 60, 150, 160}) {
        auto c = std::make_unique<CPanel>(area);
        c->ApplyAnchor(anchor);
        child = root.Adopt(c);
    }
    const ResizerRect& LayOut(int width, int height) {
        root.rect = {0, 0, width, height};
        root.ArrangeChildren();
        return child->rect;
    }
};

TEST(ResizerAnchor, PlacesTheChildOnGrowAndShrinkAndComesBackToTheSamePlace) {
    const ResizerRect design{50, 60, 150, 160};
    struct Case {
        unsigned anchor;
        ResizerRect grown;   // parent 500 by 350: +100, +50
        ResizerRect shrunk;  // parent 300 by 250: -100, -50
        ResizerRect back;    // parent 400 by 300 again
    };
    const Case cases[] = {
        {3, {50, 60, 150, 160}, {50, 60, 150, 160}, design},
        {4, {150, 60, 250, 160}, {-50, 60, 50, 160}, design},    // 6: moves right
        {8, {50, 110, 150, 210}, {50, 10, 150, 110}, design},    // 9: moves down
        {12, {150, 110, 250, 210}, {-50, 10, 50, 110}, design},
        {15, {50, 60, 250, 210}, {50, 60, 60, 110}, design},     // narrowest is 10 wide
        {5, {50, 60, 250, 160}, {50, 60, 60, 160}, design},
        {10, {50, 60, 150, 210}, {50, 60, 150, 110}, design},
        // Centred panels are centred, wherever they stood at design time.
        {16, {200, 60, 300, 160}, {100, 60, 200, 160}, {150, 60, 250, 160}},
        {32, {50, 125, 150, 225}, {50, 75, 150, 175}, {50, 100, 150, 200}},
        {48, {200, 125, 300, 225}, {100, 75, 200, 175}, {150, 100, 250, 200}},
        // Centring wins over left and right.
        {21, {200, 60, 300, 160}, {100, 60, 200, 160}, {150, 60, 250, 160}},
    };
    for (const Case& c : cases) {
        {
            Tree t(c.anchor, design);
            EXPECT_EQ(t.LayOut(500, 350), c.grown) << "anchor " << c.anchor << " grown";
            EXPECT_EQ(t.LayOut(400, 300), c.back) << "anchor " << c.anchor << " back from grown";
        }
        {
            Tree t(c.anchor, design);
            EXPECT_EQ(t.LayOut(300, 250), c.shrunk) << "anchor " << c.anchor << " shrunk";
            EXPECT_EQ(t.LayOut(400, 300), c.back) << "anchor " << c.anchor << " back from shrunk";
        }
    }
}

TEST(ResizerAnchor, StretchedChildKeepsItsMinimumWidthAndItsLeftEdge) {
    Tree t(ANCHOR_LEFT | ANCHOR_RIGHT);
    for (int width : {200, 100, 40, 10}) {
        const ResizerRect& r = t.LayOut(width, 300);
        EXPECT_EQ(r.left, 50) << width;
        EXPECT_EQ(r.Width(), 10) << width;
    }
}

TEST(ResizerAnchor, LimitsClampEveryPlacementRule) {
    struct Case {
        const char* what;
        unsigned anchor;
        ResizerSize min;
        ResizerSize max;
        int parentWidth;
        int parentHeight;
        ResizerRect expected;
    };
    const Case cases[] = {
        {"stretched both ways, capped", 15, {10, 10}, {150, 120}, 800, 600, {50, 60, 200, 180}},
        {"stretched, raised minimum", 15, {120, 110}, {100000, 100000}, 300, 250,
         {50, 60, 170, 170}},
        {"right only, capped", 12, {10, 10}, {80, 70}, 400, 300, {70, 90, 150, 160}},
        {"left only, capped", 3, {10, 10}, {80, 70}, 400, 300, {50, 60, 130, 130}},
        {"left only, raised minimum", 3, {130, 120}, {100000, 100000}, 400, 300,
         {50, 60, 180, 180}},
        {"right only, raised minimum", 12, {130, 120}, {100000, 100000}, 400, 300,
         {20, 40, 150, 160}},
        {"centred, capped", 48, {10, 10}, {60, 40}, 400, 300, {170, 130, 230, 170}},
        {"centred, raised minimum", 48, {140, 120}, {100000, 100000}, 400, 300,
         {130, 90, 270, 210}},
    };
    for (const Case& c : cases) {
        Tree t(c.anchor);
        // Raise the maximum before the minimum so neither contradicts the other.
        ASSERT_TRUE(t.child->LimitMaxSize(c.max.width, c.max.height)) << c.what;
        ASSERT_TRUE(t.child->LimitMinSize(c.min.width, c.min.height)) << c.what;
        EXPECT_EQ(t.LayOut(c.parentWidth, c.parentHeight), c.expected) << c.what;
    }
}

TEST(ResizerAnchor, ContradictoryLimitsAreRefusedAndLeaveTheOldOnes) {
    CPanel p;
    ASSERT_TRUE(p.LimitMaxSize(200, 100));
    EXPECT_FALSE(p.LimitMinSize(201, 50));
    EXPECT_FALSE(p.LimitMinSize(50, 101));
    EXPECT_EQ(p.minSize, (ResizerSize{10, 10}));
    ASSERT_TRUE(p.LimitMinSize(200, 100));  // equal is allowed
    EXPECT_FALSE(p.LimitMaxSize(199, 100));
    EXPECT_FALSE(p.LimitMaxSize(200, 99));
    EXPECT_EQ(p.maxSize, (ResizerSize{200, 100}));
}

TEST(ResizerAnchor, ChildrenArrangeTheirOwnChildrenInsideTheirNewRectangle) {
    // A group stretched with the window holds a button kept at its
    // bottom-right corner.
    CPanel root{ResizerRect{0, 0, 400, 300}};
    auto group = std::make_unique<CPanel>(ResizerRect{10, 10, 390, 290});
    group->ApplyAnchor(15);
    CPanel* g = root.Adopt(group);
    auto button = std::make_unique<CPanel>(ResizerRect{300, 250, 380, 280});
    button->ApplyAnchor(12);
    CPanel* b = g->Adopt(button);
    root.rect = {0, 0, 600, 400};
    root.ArrangeChildren();
    EXPECT_EQ(g->rect, (ResizerRect{10, 10, 590, 390}));
    EXPECT_EQ(b->rect, (ResizerRect{500, 350, 580, 380}));
}

TEST(ResizerPanelTree, FindsByExactNameDepthFirstParentBeforeChildren) {
    CPanel root{ResizerRect{0, 0, 100, 100}};
    root.name = "root";
    auto a = std::make_unique<CPanel>();
    a->name = "a";
    auto deep = std::make_unique<CPanel>();
    deep->name = "twin";
    auto twin = std::make_unique<CPanel>();
    twin->name = "twin";
    CPanel* pa = root.Adopt(a);
    CPanel* pDeep = pa->Adopt(deep);
    root.Adopt(twin);

    EXPECT_EQ(FindPanelByName(&root, "root"), &root);
    EXPECT_EQ(FindPanelByName(&root, "twin"), pDeep);  // a's subtree comes first
    EXPECT_EQ(FindPanelByName(&root, "Twin"), nullptr);
    EXPECT_EQ(FindPanelByName(&root, ""), nullptr);
    EXPECT_EQ(FindPanelByName(nullptr, "a"), nullptr);
}

TEST(ResizerPanelTree, InsertRecordsOffsetsAndDetachHandsThePanelBack) {
    CPanel root{ResizerRect{0, 0, 400, 300}};
    auto c = std::make_unique<CPanel>(ResizerRect{50, 60, 150, 160});
    CPanel* raw = root.Adopt(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(raw->edgeOffsets.left, 50);
    EXPECT_EQ(raw->edgeOffsets.top, 60);
    EXPECT_EQ(raw->edgeOffsets.right, 250);
    EXPECT_EQ(raw->edgeOffsets.bottom, 140);
    EXPECT_EQ(raw->Parent(), &root);

    CPanel stranger;
    EXPECT_EQ(root.DetachChild(&stranger), nullptr);
    std::unique_ptr<CPanel> back = root.DetachChild(raw);
    ASSERT_EQ(back.get(), raw);
    EXPECT_EQ(back->Parent(), nullptr);
    EXPECT_TRUE(root.Children().empty());
}

TEST(ResizerPanelTree, DescribesAPanelOnOneLine) {
    CRootPanel root;
    root.rect = {0, 0, 400, 300};
    auto c = std::make_unique<CPanel>(ResizerRect{5, 6, 105, 56});
    c->name = "1013";
    c->ApplyAnchor(5);
    CPanel* child = root.Adopt(c);
    EXPECT_EQ(root.DescribePanel(),
              "Name(_root), Type(CRootPanel), Anchor(3), Size(w:400, h:300), "
              "Area(l:0, t:0, r:400, b:300), MinSize(w:10, h:10), "
              "MaxSize(w:100000, h:100000), Parent(NUL), ChildrenCount(1)");
    EXPECT_EQ(child->DescribePanel(),
              "Name(1013), Type(CPanel), Anchor(7), Size(w:100, h:50), "
              "Area(l:5, t:6, r:105, b:56), MinSize(w:10, h:10), "
              "MaxSize(w:100000, h:100000), Parent(_root), ChildrenCount(0)");
}

TEST(ResizerPanelTree, VisualPanelRepaintsWhereItWasAndWhereItGoes) {
    RecordingOwner owner;
    CRootPanel root;
    root.window = &owner;
    root.rect = {0, 0, 400, 300};
    auto grip = std::make_unique<CGripperPanel>(ResizerRect{384, 284, 400, 300});
    grip->ApplyAnchor(12);
    root.Adopt(grip);
    root.ArrangeChildren();
    owner.invalidated.clear();

    root.rect = {0, 0, 500, 350};
    root.ArrangeChildren();
    ASSERT_EQ(owner.invalidated.size(), 2u);
    EXPECT_EQ(owner.invalidated[0], (ResizerRect{384, 284, 400, 300}));
    EXPECT_EQ(owner.invalidated[1], (ResizerRect{484, 334, 500, 350}));
}

}  // namespace
}  // namespace qr::resizer
