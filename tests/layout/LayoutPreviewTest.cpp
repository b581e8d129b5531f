// What-if layouts report where a frame would land without touching the real frames, and free every
// copy they make (the sanitizer build reports any leak).
#include "layout/LayoutDoubles.h"

#include <gtest/gtest.h>

using namespace orvtest;

namespace {

class LayoutPreview : public ::testing::Test, public LayoutFixture {
protected:
    // Records what every real host has been told so far.
    std::vector<std::pair<int, int>> Calls() const {
        std::vector<std::pair<int, int>> calls;
        for (auto const& h : hosts) {
            calls.emplace_back(h->placements, h->showCalls);
        }
        return calls;
    }
};

} // namespace

TEST_F(LayoutPreview, AddReportsTheNewRectangleAndTouchesNoRealFrame) {
    Build("V(a,b)", RectT(0, 0, 800, 600));
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* n = NewFrame("n", PointT(300, 300)); // minimum sizes do not count in a preview
    std::string dump = Dump();
    auto calls = Calls();
    EXPECT_EQ(layout->PreviewAddFrame(b, LayoutManager::Right, n), RectT(600, 0, 200, 600));
    EXPECT_EQ(layout->PreviewAddFrame(a, LayoutManager::Bottom, n), RectT(0, 300, 400, 300));
    EXPECT_EQ(layout->PreviewAddFrame(nullptr, LayoutManager::Top, n), RectT(0, 0, 800, 300));
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(Calls(), calls);
    EXPECT_EQ(RectOf(b), RectT(400, 0, 400, 600));
    EXPECT_EQ(n->GetParent(), nullptr);
    EXPECT_EQ(layout->StructureProblem(true), "");
    Frame* stranger = NewFrame("stranger");
    EXPECT_EQ(layout->PreviewAddFrame(stranger, LayoutManager::Left, n), RectT());
    EXPECT_EQ(layout->PreviewAddFrame(a, LayoutManager::Left, nullptr), RectT());
}

TEST_F(LayoutPreview, RemoveReportsWhereThePartnerWouldGo) {
    Build("V(a,H(b,c))", RectT(0, 0, 800, 600));
    Frame* a = Named("a");
    Frame* c = Named("c");
    Frame* stranger = NewFrame("stranger");
    // V(a,H(b,c))
    std::string dump = Dump();
    auto calls = Calls();
    EXPECT_EQ(layout->PreviewRemoveFrame(c, nullptr), RectT(400, 0, 400, 600)); // b fills its parent
    EXPECT_EQ(layout->PreviewRemoveFrame(a, nullptr), RectT());                 // the sibling is a splitter
    EXPECT_EQ(layout->PreviewRemoveFrame(a, c), RectT(0, 300, 800, 300));
    EXPECT_EQ(layout->PreviewRemoveFrame(stranger, nullptr), RectT());
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(Calls(), calls);
}

TEST_F(LayoutPreview, ClosedSlotsDoNotExistInAPreview) {
    Build("V(a,b)", RectT(0, 0, 800, 600));
    Frame* a = Named("a");
    Frame* b = Named("b");
    layout->RemoveFrame(b, true, true);
    ASSERT_EQ(Shape(), "V(a,_)");
    Frame* n = NewFrame("n");
    EXPECT_EQ(layout->PreviewAddFrame(a, LayoutManager::Right, n), RectT(400, 0, 400, 600));
    EXPECT_EQ(Shape(), "V(a,_)");
    EXPECT_TRUE(layout->HasAnyReanimatableFrames());
}

TEST_F(LayoutPreview, AMovedFrameLeavesItsPlaceFirstAndStaticBarsKeepTheirs) {
    Build("V(a,H(b,c))", RectT(0, 0, 800, 600));
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    std::string dump = Dump();
    auto calls = Calls();
    // c leaves the right column: b fills it, and c takes the right half of b's whole height.
    EXPECT_EQ(layout->PreviewMoveFrame(c, b, LayoutManager::Right, c), RectT(600, 0, 200, 600));
    // Not leaving (a tab of a frame that keeps others), the column stays split.
    EXPECT_EQ(layout->PreviewMoveFrame(c, b, LayoutManager::Right, nullptr), RectT(600, 0, 200, 300));
    // Beside the whole layout, after leaving.
    EXPECT_EQ(layout->PreviewMoveFrame(a, nullptr, LayoutManager::Bottom, a), RectT(0, 300, 800, 300));
    EXPECT_EQ(layout->PreviewMoveFrame(c, c, LayoutManager::Left, c), RectT()) << "beside itself";
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(Calls(), calls);

    // A bar along the top takes its height from the tree, in the preview as on screen.
    Frame* bar = NewFrame("bar", PointT(0, 40));
    layout->SetStaticBorderFrame(bar, RectT(0, 0, 800, 600), LayoutManager::Top, true);
    ASSERT_EQ(RectOf(a), RectT(0, 40, 400, 560));
    EXPECT_EQ(layout->PreviewMoveFrame(c, a, LayoutManager::Top, c), RectT(0, 40, 400, 280));
    // PreviewAddFrame lays its copy out in the whole containing rectangle, bar or not.
    EXPECT_EQ(layout->PreviewAddFrame(a, LayoutManager::Top, c).top, 0);
}
