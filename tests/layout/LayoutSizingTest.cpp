// Bar arithmetic, frame zones, the relayout with constrained and stretchy frames, static border
// frames and the layout after a new frame.
#include "layout/LayoutDoubles.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvtest;

namespace {

// Fixture that builds either a standalone splitter or a two-frame layout. Each helper overwrites
// what an earlier call built, so a test may call Standalone several times in a row.
class LayoutSizing : public ::testing::Test, public LayoutFixture {
protected:
    // A vertical splitter over (0, 0, 800, 600) with two frames of the given minimum widths,
    // standing alone (not in the layout's tree).
    Splitter& Standalone(int minA, int minB) {
        // Assigning a new splitter destroys the one from an earlier call. A reference returned
        // before must not be used after the next call, which is why
        // PlacementArithmeticWithMinimumSizes stops using s once it builds t.
        splitter = std::make_unique<Splitter>(layout.get(), true);
        // The x of the point is the minimum width that the placement tests clamp against. The
        // height of 10 plays no part in a vertical split.
        Frame* a = NewFrame("a", PointT(minA, 10));
        Frame* b = NewFrame("b", PointT(minB, 10));
        // Links run both ways: the splitter holds its children here, and the SetParent calls below
        // make each child name the splitter. Tests that walk up with GetParent need the second
        // link.
        splitter->SetLeftOrTop(a);
        splitter->SetRightOrBottom(b);
        a->SetParent(splitter.get());
        b->SetParent(splitter.get());
        // Fractions are measured against this 800-pixel width; for example, 0.25 maps to 200.
        splitter->SetLocation(RectT(0, 0, 800, 600));
        return *splitter;
    }
    // Two frames side by side in an 800 × 600 window; the left one prefers the given width.
    void SideBySide(int leftSnapWidth) {
        left = NewFrame("left");
        // Zero means no snap at all, so the left frame stays stretchy like the right one.
        if (leftSnapWidth) {
            // A single snap with zero height: the frame wishes for this width only, which makes it
            // constrained horizontally.
            Host(left).snaps = {PointT(leftSnapWidth, 0)};
        }
        right = NewFrame("right");
        // left becomes the root, and adding right on its Right side puts both under one vertical
        // splitter, the one Bar returns.
        layout->SetRootFrame(left, RectT(0, 0, 800, 600));
        layout->AddFrame(left, LayoutManager::Right, right);
    }
    // Valid only after SideBySide, since it reads left's parent.
    Splitter* Bar() { return left->GetParent(); }

    std::unique_ptr<Splitter> splitter;
    Frame* left = nullptr;
    Frame* right = nullptr;
};

} // namespace

TEST_F(LayoutSizing, PlacementArithmeticWithMinimumSizes) {
    Splitter& s = Standalone(10, 10);
    s.SetPlacement(0.25f);
    // 0.25 × 800 = 200.
    EXPECT_EQ(s.GetPixelPlacement(), 200);
    long a = 0, b = 0;
    s.GetPlacementSizes(a, b);
    EXPECT_EQ(a, 200);
    // The second size is the rest of the width, 800 − 200 = 600, so the bar takes no pixels from
    // either side.
    EXPECT_EQ(b, 600);

    Splitter& t = Standalone(300, 300);
    t.SetPlacement(0.25f);
    // 300 / 800 = 0.375.
    EXPECT_FLOAT_EQ(t.GetPlacement(), 0.375f); // first child raised to its minimum
    EXPECT_EQ(t.GetPixelPlacement(), 300);
    EXPECT_FLOAT_EQ(t.GetStoredPlacement(), 0.25f); // the correction is not stored
    t.SetPlacement(0.9f);
    // 0.9 would leave b only 80 pixels. Raising b to 300 puts the bar at 800 − 300 = 500.
    EXPECT_FLOAT_EQ(t.GetPlacement(), 500.0f / 800.0f); // second child raised to its minimum

    Splitter& u = Standalone(500, 400);
    u.SetPlacement(0.1f);
    // 500 + 400 exceeds 800, so neither minimum wins and the placement falls to 0.5 regardless of
    // the requested 0.1.
    EXPECT_FLOAT_EQ(u.GetPlacement(), 0.5f); // both cannot fit: the middle
}

TEST_F(LayoutSizing, PixelPlacementClampsAndIgnoresEmptySplitters) {
    Splitter& s = Standalone(0, 0);
    // 900 lies beyond the 800-pixel width, so the stored fraction clamps to 1.
    s.SetPixelPlacement(900);
    EXPECT_FLOAT_EQ(s.GetStoredPlacement(), 1.0f);
    s.SetPixelPlacement(-5);
    EXPECT_FLOAT_EQ(s.GetStoredPlacement(), 0.0f);
    float f = 0.7f;
    // CalcPlacement divides by the width without clamping: 1000 / 800 = 1.25. It returns true
    // because the width is non-zero.
    EXPECT_TRUE(s.CalcPlacement(1000, f));
    EXPECT_FLOAT_EQ(f, 1.25f); // not clamped
    s.SetPlacement(0.4f);
    // A zero-width location: later pixel requests have nothing to divide by.
    s.SetLocation(RectT(10, 10, 0, 600));
    // Ignored on the zero-width splitter, so the 0.4 set just before survives.
    s.SetPixelPlacement(300);
    EXPECT_FLOAT_EQ(s.GetStoredPlacement(), 0.4f);
    // Returns false on zero width and leaves the output untouched at its earlier 1.25.
    EXPECT_FALSE(s.CalcPlacement(300, f));
    EXPECT_FLOAT_EQ(f, 1.25f);
    // A NaN fraction is not stored; the middle, 0.5, is stored in its place.
    s.SetPlacement(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.GetStoredPlacement(), 0.5f);
    // The normalizing setter clamps out-of-range input, so −3 becomes 0.
    s.SetPlacementNormalize(-3.0f);
    EXPECT_FLOAT_EQ(s.GetStoredPlacement(), 0.0f);
    // Rounding adds one half and truncates, in single precision.
    s.SetLocation(RectT(0, 0, 3, 10));
    // 0 + 3 × 0.5 = 1.5, plus 0.5 gives 2.0, truncated to 2. The result is an absolute x, so the
    // rectangle's left is added in, as the next check shows.
    EXPECT_EQ(s.CalcPixelPlacement(0.5f, RectT(0, 0, 3, 10)), 2);
    EXPECT_EQ(s.CalcPixelPlacement(0.5f, RectT(-9, 0, 3, 10)), -7); // -7.5 + 0.5 truncates to -7
}

TEST_F(LayoutSizing, FrameZonesAtWindowEdgesAndAgainstBars) {
    // A 300-wide containing rect, so a 100-wide frame at x = 0 touches the window on its left, top
    // and bottom, but not on its right.
    layout->SetContainingRect(RectT(0, 0, 300, 50));
    FrameZones z = layout->ConstructFrameZones(RectT(0, 0, 100, 50));
    // Sides on the window edge get 1-pixel strips; the right side faces a bar and gets 2.
    EXPECT_EQ(z.EdgeSize(FrameZones::Left), 1);
    EXPECT_EQ(z.EdgeSize(FrameZones::Top), 1);
    EXPECT_EQ(z.EdgeSize(FrameZones::Right), 2);
    EXPECT_EQ(z.EdgeSize(FrameZones::Bottom), 1);
    // Interior is the frame minus the strips: 100 − 1 − 2 = 97 wide and 50 − 1 − 1 = 48 high,
    // starting at (1, 1).
    EXPECT_EQ(z[FrameZones::Interior], RectT(1, 1, 97, 48));
    // Side strips span the full frame height, so the right strip starts at 100 − 2 = 98.
    EXPECT_EQ(z[FrameZones::Right], RectT(98, 0, 2, 50));
    // The bottom strip spans the full width at y = 50 − 1 = 49.
    EXPECT_EQ(z[FrameZones::Bottom], RectT(0, 49, 100, 1));
    EXPECT_EQ(z[FrameZones::Whole], RectT(0, 0, 100, 50));
    // A frame too small for its edges: strips become the frame itself and there is no content.
    FrameZones tiny = layout->ConstructFrameZones(RectT(150, 10, 1, 3));
    // A 1 × 3 frame cannot hold a 1-pixel strip on both sides, so the left strip is the whole
    // frame.
    EXPECT_EQ(tiny[FrameZones::Left], RectT(150, 10, 1, 3));
    EXPECT_EQ(tiny[FrameZones::Interior], RectT());
}

TEST_F(LayoutSizing, FrameZonesCompareRectanglesOnly) {
    FrameZones a, b;
    a[FrameZones::Whole] = b[FrameZones::Whole] = RectT(0, 0, 10, 10);
    a.SetEdgeSize(FrameZones::Left, 1);
    b.SetEdgeSize(FrameZones::Left, 2);
    // The edge sizes differ (1 against 2), yet equality only looks at the zone rectangles.
    EXPECT_EQ(a, b);
    b[FrameZones::Interior] = RectT(1, 1, 1, 1);
    // Changing any rectangle, here the interior, breaks equality.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.EdgeSize(FrameZones::Interior), 0);
    a.SetEdgeSize(FrameZones::Interior, 7);
    // The interior has no edge: reading it gives 0, and setting it is ignored.
    EXPECT_EQ(a.EdgeSize(FrameZones::Interior), 0);
    // IsBorder takes a raw zone index; these two checks pin where the border indices end.
    EXPECT_TRUE(FrameZones::IsBorder(3));
    EXPECT_FALSE(FrameZones::IsBorder(4));
}

TEST_F(LayoutSizing, ConstrainedFrameKeepsItsSizeWhileTheStretchyOneGrows) {
    SideBySide(200);
    // Added beside a stretchy frame, the constrained frame starts at its 200 wish.
    EXPECT_EQ(RectOf(left).width, 200);
    // Growing by 200 leaves the 200-pixel frame alone, and right takes 1000 − 200 = 800.
    layout->Layout(RectT(0, 0, 1000, 600), true, true, false);
    EXPECT_EQ(RectOf(left).width, 200);
    EXPECT_EQ(RectOf(right), RectT(200, 0, 800, 600));
    layout->Layout(RectT(0, 0, 700, 600), true, true, false);
    EXPECT_EQ(RectOf(left).width, 200);
    // Shrinking to 700 likewise comes out of the stretchy side: 700 − 200 = 500.
    EXPECT_EQ(RectOf(right).width, 500);
}

TEST_F(LayoutSizing, DistributionMovesNoFurtherThanTheChangeAndNeverAgainstIt) {
    SideBySide(200);
    // 0.3 places the bar at 240, 40 pixels past left's 200 wish, giving the distribution room to
    // move.
    Bar()->SetPlacement(0.3f);
    // With the first flag false, the stored fraction is applied as is: 0.3 × 800 = 240.
    layout->Layout(RectT(0, 0, 800, 600), false, false, false);
    ASSERT_EQ(RectOf(left).width, 240); // 40 above its wish
    layout->Layout(RectT(0, 0, 770, 600), true, true, false);
    EXPECT_EQ(RectOf(left).width, 210); // shrinking by 30 moves the bar by 30, not 40
    layout->Layout(RectT(0, 0, 800, 600), true, true, false);
    EXPECT_EQ(RectOf(left).width, 210); // growing moves nothing toward the wish
}

TEST_F(LayoutSizing, SameRectangleSnapsConstrainedFramesStraightToTheirWish) {
    SideBySide(200);
    Bar()->SetPlacement(0.5f);
    layout->Layout(RectT(0, 0, 800, 600), false, false, false);
    ASSERT_EQ(RectOf(left).width, 400);
    // The same 800 rectangle with the first two flags true makes the constrained frame jump
    // straight to its 200 wish. This differs from the capped move of the previous test, where the
    // size changed.
    layout->Layout(RectT(0, 0, 800, 600), true, true, false);
    EXPECT_EQ(RectOf(left).width, 200);
}

TEST_F(LayoutSizing, TwoStretchyFramesScaleWithTheSplitter) {
    SideBySide(0);
    Bar()->SetPlacement(0.25f);
    // Both frames are stretchy, so no wish pulls the bar: 0.25 × 800 = 200.
    layout->Layout(RectT(0, 0, 800, 600), false, true, false);
    layout->Layout(RectT(0, 0, 1600, 600), true, true, false);
    // 0.25 × 1600 = 400. The bar scales with the width and the stored fraction stays unchanged.
    EXPECT_EQ(RectOf(left).width, 400);
    EXPECT_FLOAT_EQ(Bar()->GetStoredPlacement(), 0.25f);
}

TEST_F(LayoutSizing, KeepBarPositionsStopsAtTheOtherOrientationWhileDragging) {
    // a on the left, with b over c on the right, so b's parent is the horizontal splitter.
    Build("V(a,H(b,c))", RectT(0, 0, 800, 600));
    Frame* b = Named("b");
    Frame* c = Named("c");
    // Rows that are not stretchy in height, so only the keep flag decides their bar.
    Host(b).snaps = {PointT(0, 300)};
    Host(c).snaps = {PointT(0, 300)};
    Splitter* rows = b->GetParent();
    rows->SetPlacement(0.5f);
    // 0.5 × 600 = 300.
    layout->Layout(RectT(0, 0, 800, 600), false, true, false);
    ASSERT_EQ(rows->GetPixelPlacement(), 300);

    // The height grows by 200 with the last flag true.
    layout->Layout(RectT(0, 0, 800, 800), false, true, true);
    EXPECT_EQ(rows->GetPixelPlacement(), 300); // kept in absolute pixels

    // Back to 600 and re-centred, so the next check starts from the same 300 as the first.
    layout->Layout(RectT(0, 0, 800, 600), false, true, false);
    rows->SetPlacement(0.5f);
    layout->Layout(RectT(0, 0, 800, 600), false, true, false);
    // Marks a bar as being dragged. This changes what the keep flag does for the horizontal bar
    // under the vertical root.
    layout->SetUserAdjustingSplitter(true);
    layout->Layout(RectT(0, 0, 800, 800), false, true, true);
    EXPECT_EQ(rows->GetPixelPlacement(), 400); // the horizontal bar below a vertical one scales
    layout->SetUserAdjustingSplitter(false);
    // The flag is plain state: clearing it reads back false.
    EXPECT_FALSE(layout->GetUserAdjustingSplitter());
}

TEST_F(LayoutSizing, StaticBorderFramesAlongTheEdges) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, RectT(0, 0, 800, 600));
    // The points give the fixed thickness each border frame takes: 30 high, 20 high, 50 wide, 60
    // wide. The left one's 25 height is used only when it acts as a second top frame.
    Frame* top = NewFrame("top", PointT(0, 30));
    Frame* bottom = NewFrame("bottom", PointT(0, 20));
    Frame* leftBar = NewFrame("left", PointT(50, 25));
    Frame* rightBar = NewFrame("right", PointT(60, 0));
    layout->SetStaticBorderFrame(top, RectT(0, 0, 800, 600), LayoutManager::Top, false);
    layout->SetStaticBorderFrame(bottom, RectT(0, 0, 800, 600), LayoutManager::Bottom, false);
    layout->SetStaticBorderFrame(leftBar, RectT(0, 0, 800, 600), LayoutManager::Left, false);
    layout->SetStaticBorderFrame(rightBar, RectT(0, 0, 800, 600), LayoutManager::Right, true);
    EXPECT_TRUE(layout->HasStaticBorderFrame(LayoutManager::Right));
    // Top and bottom frames span the full width.
    EXPECT_EQ(RectOf(top), RectT(0, 0, 800, 30));
    EXPECT_EQ(RectOf(bottom), RectT(0, 580, 800, 20));
    // The side frames fit between top and bottom: from y = 30 down to 600 − 20 = 580, a height of
    // 550.
    EXPECT_EQ(RectOf(leftBar), RectT(0, 30, 50, 550));
    // 800 − 60 = 740.
    EXPECT_EQ(RectOf(rightBar), RectT(740, 30, 60, 550));
    // The root gets the rest: 800 − 50 − 60 = 690 wide, starting after the left frame.
    EXPECT_EQ(RectOf(a), RectT(50, 30, 690, 550));

    layout->EnableLeftStaticBorderAsSecondTopFrame(true);
    int rightPlacements = Host(rightBar).placements;
    layout->ReLayout(false, true, false);
    // As a second top frame, the left border spans the full width at its 25-pixel height, right
    // under the top frame.
    EXPECT_EQ(RectOf(leftBar), RectT(0, 30, 800, 25));
    EXPECT_EQ(RectOf(bottom), RectT(0, 580, 800, 20));
    // The content now starts at 30 + 25 = 55 and ends at 580, so it is 525 high. It takes the full
    // width because the right border is not placed.
    EXPECT_EQ(RectOf(a), RectT(0, 55, 800, 525));
    EXPECT_EQ(Host(rightBar).placements, rightPlacements); // not placed in this arrangement

    layout->EnableLeftStaticBorderAsSecondTopFrame(false);
    Frame* b = NewFrame("b");
    layout->AddFrame(a, LayoutManager::Right, b);
    layout->SetMaximizedFrame(b);
    // Maximising confines the frame to the area the static borders leave, the same 690 × 550 the
    // root had.
    EXPECT_EQ(RectOf(b), RectT(50, 30, 690, 550)); // the area the static frames leave
    // Passing a null frame removes the border on that side.
    layout->SetStaticBorderFrame(nullptr, RectT(0, 0, 800, 600), LayoutManager::Right, true);
    EXPECT_FALSE(layout->HasStaticBorderFrame(LayoutManager::Right));
    // Without the 60-pixel right border, the width becomes 800 − 50 = 750.
    EXPECT_EQ(RectOf(b), RectT(50, 30, 750, 550));
}

TEST_F(LayoutSizing, EmptyOrDisabledLayoutsPlaceNothing) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, RectT(0, 0, 800, 600));
    int placed = Host(a).placements;
    // A zero width and then a negative height: both calls are ignored outright.
    layout->Layout(RectT(0, 0, 0, 600), false, true, false);
    layout->Layout(RectT(0, 0, 800, -1), false, true, false);
    EXPECT_EQ(Host(a).placements, placed);
    // The containing rect is not overwritten by the rejected rectangles either.
    EXPECT_EQ(layout->GetContainingRect(), RectT(0, 0, 800, 600));
}

TEST_F(LayoutSizing, NewFrameTakesItsGreatestSnapSize) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, RectT(0, 0, 800, 600));
    Frame* n = NewFrame("n");
    // Two width snaps; the new frame should take the larger one.
    Host(n).snaps = {PointT(150, 0), PointT(250, 0)};
    layout->AddFrame(a, LayoutManager::Right, n);
    // 250 wide at the right edge: 800 − 250 = 550.
    EXPECT_EQ(RectOf(n), RectT(550, 0, 250, 600));
    EXPECT_EQ(RectOf(a), RectT(0, 0, 550, 600));
    // The width comes from the chosen snap. The height does not come from these snaps, whose
    // heights are 0.
    EXPECT_EQ(n->GetConstraintSize(), PointT(250, 20));
}

TEST_F(LayoutSizing, SnapSizesAndSnappingPartners) {
    Frame* a = NewFrame("a", PointT(40, 30));
    // Width-only and height-only entries mixed. Nearest and greatest sizes are picked per axis
    // from the non-zero entries.
    Host(a).snaps = {PointT(0, 90), PointT(300, 0), PointT(200, 0), PointT(0, 100)};
    layout->SetRootFrame(a, RectT(0, 0, 260, 600));
    PointT nearest, greatest;
    a->GetNearestSnapSize(nearest);
    a->GetGreatestSnapSize(greatest);
    EXPECT_EQ(nearest, PointT(300, 100)); // 260 wide: 300 and 200 tie, the earlier wins; 600 high
    // The greatest width is 300 and the greatest height is 100.
    EXPECT_EQ(greatest, PointT(300, 100));
    // After this the frame is stretchy in neither direction, so the snapping rules below apply to
    // it.
    a->SetConstraintSize(false);
    EXPECT_FALSE(a->IsStretchy(false));
    EXPECT_FALSE(a->IsStretchy(true));
    EXPECT_FALSE(a->AllowSnapping(false, nullptr)); // 260 is neither its minimum nor its wish
    EXPECT_TRUE(a->AllowSnapping(false, a));        // the dragged frame always may
    // Widening the layout to 300 brings the frame to its 300 wish.
    layout->Layout(RectT(0, 0, 300, 600), false, false, false);
    EXPECT_TRUE(a->AllowSnapping(false, nullptr)); // now at its wish
    a->ClearConstraintSize();
    // Clearing the constraint makes it stretchy again.
    EXPECT_TRUE(a->IsStretchy(false));
    EXPECT_FALSE(a->AllowSnapping(false, nullptr)); // stretchy frames never snap

    Frame* b = NewFrame("b");
    Host(b).snaps = {PointT(100, 0)};
    layout->AddFrame(a, LayoutManager::Right, b);
    std::vector<PointT> sizes;
    a->GetParent()->GetSnapSizes(sizes);
    long bar = a->GetParent()->GetPixelPlacement();
    // The parent splitter lists a's four snaps, then b's one.
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_EQ(sizes[4], PointT(std::int32_t(100 + bar), 0)); // the second side's entries shifted by the bar
}
