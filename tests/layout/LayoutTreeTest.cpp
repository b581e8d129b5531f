// The split tree's edits, walks, hit tests and dump.
#include "layout/LayoutDoubles.h"

#include <gtest/gtest.h>

using namespace orvtest;

namespace {

class LayoutTree : public ::testing::Test, public LayoutFixture {
protected:
    // An empty problem string means the tree is well formed. On failure, the current shape is
    // streamed into the message.
    void ExpectWellFormed() { EXPECT_EQ(layout->StructureProblem(), "") << Shape(); }
    RectT const window800{0, 0, 800, 600};
};

} // namespace

TEST_F(LayoutTree, InsertionSidesPutTheNewFrameWhereAsked) {
    Frame* t = NewFrame("t");
    layout->SetRootFrame(t, window800);
    Frame* l = NewFrame("l");
    // Adding to the Left of the root frame puts a vertical splitter above both, with the new frame
    // first.
    layout->AddFrame(t, LayoutManager::Left, l);
    EXPECT_EQ(Shape(), "V(l,t)");
    Frame* top = NewFrame("top");
    // Adding beside a frame splits only that frame's slot, so the new horizontal splitter nests
    // inside the existing vertical one.
    layout->AddFrame(t, LayoutManager::Top, top);
    EXPECT_EQ(Shape(), "V(l,H(top,t))");
    Frame* r = NewFrame("r");
    layout->AddFrame(t, LayoutManager::Right, r);
    EXPECT_EQ(Shape(), "V(l,H(top,V(t,r)))");
    Frame* b = NewFrame("b");
    // The same holds deeper in the tree: Bottom of l nests a horizontal splitter in l's slot.
    layout->AddFrame(l, LayoutManager::Bottom, b);
    EXPECT_EQ(Shape(), "V(H(l,b),H(top,V(t,r)))");
    ExpectWellFormed();
    // The new splitter under t's old parent starts in the middle of what it splits.
    Splitter* s = t->GetParent();
    // Left and Right inserts make vertical splitters.
    EXPECT_TRUE(s->IsVertical());
    // t and r share their slot evenly, so the bar sits in its middle.
    EXPECT_EQ(RectOf(t).width, RectOf(r).width);
}

TEST_F(LayoutTree, NullTargetSplitsTheWholeLayout) {
    Build("V(a,b)", window800);
    Frame* a = Named("a");
    Frame* c = NewFrame("c");
    // A null target splits the whole layout: the old tree becomes the first side of a new
    // horizontal root.
    layout->AddFrame(nullptr, LayoutManager::Bottom, c);
    EXPECT_EQ(Shape(), "H(V(a,b),c)");
    // c takes the lower half of the 600 height.
    EXPECT_EQ(RectOf(c), RectT(0, 300, 800, 300));
    // The old tree is squeezed into the top half, and a keeps half of the 800 width.
    EXPECT_EQ(RectOf(a), RectT(0, 0, 400, 300));
    ExpectWellFormed();
}

TEST_F(LayoutTree, CollapseLiftsTheSiblingAndEmptiesTheLastFrame) {
    Build("V(a,H(b,c))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    EXPECT_EQ(Shape(), "V(a,H(b,c))");
    // Removing a without a placeholder lifts its sibling H(b,c) into a's parent's place, and the
    // sibling then fills the window.
    layout->RemoveFrame(a, false, false);
    EXPECT_EQ(Shape(), "H(b,c)");
    // The removed frame's parent link is cleared.
    EXPECT_EQ(a->GetParent(), nullptr);
    // b is the top half of the whole window now: 800 × 300.
    EXPECT_EQ(RectOf(b), RectT(0, 0, 800, 300));
    ExpectWellFormed();
    layout->RemoveFrame(b, false, false);
    EXPECT_EQ(Shape(), "c");
    EXPECT_EQ(RectOf(c), window800);
    layout->RemoveFrame(c, false, false);
    // "0" marks the empty tree.
    EXPECT_EQ(Shape(), "0");
    EXPECT_TRUE(layout->GetFrames().empty());
    ExpectWellFormed();
}

TEST_F(LayoutTree, PlaceholderKeepsTheShapeAndGivesItsSpaceAway) {
    Build("V(a,b)", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    // Three separate tab lists on the host. The placeholder later joins them in first, second,
    // third order.
    Host(b).first = {{"media", "s1"}};
    Host(b).second = {{"bins", "s2"}};
    Host(b).third = {{"log", "s3"}};
    // Placeholder requested, frame not remembered. The shape keeps the slot, marked "_", while a
    // takes all the space.
    layout->RemoveFrame(b, true, false);
    EXPECT_EQ(Shape(), "V(a,_)");
    EXPECT_EQ(RectOf(a), window800);
    EXPECT_TRUE(layout->GetSplitters().empty()); // the splitter now has a hidden branch
    // Frame lists skip placeholders.
    EXPECT_EQ(layout->GetFrames(), std::vector<Frame*>{a});
    ASSERT_TRUE(layout->HasAnyReanimatableFrames());
    // Looked up by one tab type; any type the placeholder holds would match.
    FrameDataProxy* proxy = layout->FindFrameForReanimation(std::string("bins"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetTabData(), (TabDataList{{"media", "s1"}, {"bins", "s2"}, {"log", "s3"}}));
    EXPECT_EQ(layout->FindFrameForReanimation(b), nullptr); // the frame itself was not remembered
    ExpectWellFormed();

    // Put a frame back in the slot: same neighbour, same side.
    Frame* back = NewFrame("back");
    // ReanimateFrame puts the frame in the placeholder's slot. LayoutNewFrame is then needed for
    // it to be sized and placed.
    layout->ReanimateFrame(proxy, back);
    layout->LayoutNewFrame(back);
    EXPECT_EQ(Shape(), "V(a,back)");
    EXPECT_FALSE(layout->HasAnyReanimatableFrames());
    // The slot was the second side of a vertical split, so the frame returns to the right edge.
    EXPECT_EQ(RectOf(back).Right(), 800);
    ExpectWellFormed();
}

TEST_F(LayoutTree, RememberedFrameIsFoundByIdentity) {
    Build("H(a,b)", window800);
    Frame* b = Named("b");
    Host(b).second = {{"bins", "state"}};
    Host(b).third = {{"later", "x"}};
    // Both flags set: a placeholder is kept and the frame itself is remembered, so it can be found
    // by pointer.
    layout->RemoveFrame(b, true, true);
    FrameDataProxy* proxy = layout->FindFrameForReanimation(b);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetTabData(), (TabDataList{{"bins", "state"}, {"later", "x"}}));
    layout->ReanimateFrame(proxy, b);
    layout->LayoutNewFrame(b);
    EXPECT_EQ(Shape(), "H(a,b)");
    // b returns to the lower half: 300 of 600.
    EXPECT_EQ(RectOf(b), RectT(0, 300, 800, 300));
    EXPECT_FALSE(layout->HasAnyReanimatableFrames());
    EXPECT_EQ(layout->StructureProblem(true), "");
}

TEST_F(LayoutTree, PlaceholderWithoutTheFrameIsFoundByAnyFormerTabType) {
    Build("V(a,b)", window800);
    Frame* b = Named("b");
    // Empty state strings; the lookup goes by tab type only.
    Host(b).first = {{"first", ""}};
    Host(b).second = {{"second", ""}};
    Host(b).third = {{"third", ""}};
    layout->RemoveFrame(b, true, false);
    FrameDataProxy* proxy = layout->FindFrameForReanimation(std::string("first"));
    ASSERT_NE(proxy, nullptr);
    // Every tab type of the placeholder finds the same proxy.
    EXPECT_EQ(layout->FindFrameForReanimation(std::string("second")), proxy);
    EXPECT_EQ(layout->FindFrameForReanimation(std::string("third")), proxy);
    EXPECT_EQ(layout->FindFrameForReanimation(b), nullptr);
}

TEST_F(LayoutTree, ANewSplitterStartsInTheMiddle) {
    Build("H(a,b)", window800);
    Frame* a = Named("a");
    // A splitter made by Build starts its bar in the middle.
    EXPECT_FLOAT_EQ(a->GetParent()->GetStoredPlacement(), 0.5f);
    EXPECT_FALSE(a->GetParent()->IsVertical());
}

TEST_F(LayoutTree, SwappingTheTreeWhileMaximisedLosesNoFrame) {
    Build("V(a,b)", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    layout->SetMaximizedFrame(a);
    // Maximising a hides its sibling.
    ASSERT_FALSE(Host(b).shown);
    // A new tree holding b but not a: b must not stay hidden for good.
    auto* root = new Splitter(layout.get(), false);
    // b is unhooked from its old parent before it joins the new tree, so no node has two parents.
    b->GetParent()->ReplaceElement(b, nullptr);
    root->SetLeftOrTop(b);
    b->SetParent(root);
    // The maximised frame a is not in the new tree, so the maximised state ends and b is shown
    // again.
    layout->SwapRoot(root);
    EXPECT_FALSE(layout->HasMaximizedFrame());
    EXPECT_TRUE(Host(b).shown);
    layout->ReLayout(false, true, false);
    // b is the only visible child of the root, so it fills the window.
    EXPECT_EQ(RectOf(b), window800);
}

TEST_F(LayoutTree, SetRootFrameOverAHiddenTreeStacksAboveIt) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, window800);
    Frame* ignored = NewFrame("x");
    // A root already holding a visible frame is left as it is; the new frame stays detached.
    layout->SetRootFrame(ignored, window800); // a visible root: nothing changes
    EXPECT_EQ(Shape(), "a");
    EXPECT_EQ(ignored->GetParent(), nullptr);

    Frame* b = NewFrame("b");
    layout->AddFrame(a, LayoutManager::Right, b);
    // a leaves a placeholder; b then goes without one, which leaves a tree whose only node is
    // hidden.
    layout->RemoveFrame(a, true, true);
    layout->RemoveFrame(b, false, false);
    EXPECT_EQ(Shape(), "_");
    Frame* c = NewFrame("c");
    // Over a tree holding only a placeholder, the new frame goes in a horizontal root above it.
    // Because the placeholder takes no space, c fills the window.
    layout->SetRootFrame(c, window800);
    EXPECT_EQ(Shape(), "H(c,_)");
    EXPECT_EQ(RectOf(c), window800);
    ExpectWellFormed();
}

TEST_F(LayoutTree, MaximiseHidesOthersAndRestoreShowsThemInOrder) {
    Build("V(H(a,d),H(b,c))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    Frame* d = Named("d");
    // d is hidden before the maximise, so restoring must not show it.
    Host(d).shown = false; // already hidden before the maximise
    // Relayout so the rectangles match the hidden d before c's rectangle is recorded.
    layout->ReLayout(false, true, false);
    RectT cBefore = RectOf(c);

    layout->SetMaximizedFrame(b);
    EXPECT_TRUE(layout->IsTheMaximizedFrame(b));
    EXPECT_FALSE(Host(a).shown);
    EXPECT_FALSE(Host(c).shown);
    EXPECT_EQ(RectOf(b), window800);
    EXPECT_EQ(RectOf(c), cBefore); // hidden frames keep their last rectangles
    // While a frame is maximised, no bar is hit, so the cursor shows no splitter.
    EXPECT_EQ(layout->HitCheckCursor(400, 100), LayoutManager::NoSplitter);
    EXPECT_TRUE(layout->FindSplittersContainingPoint(400, 100).empty());

    std::vector<std::string> shownOrder;
    // Every host appends to the same log, so the order of Show calls across frames can be checked.
    for (auto& h : hosts) {
        h->showLog = &shownOrder;
    }
    layout->SetMaximizedFrame(nullptr);
    EXPECT_EQ(shownOrder, (std::vector<std::string>{"a+", "c+"})); // left to right, as they were hidden
    EXPECT_TRUE(Host(a).shown);
    EXPECT_TRUE(Host(c).shown);
    EXPECT_FALSE(Host(d).shown); // stays hidden
    // d had no Show call at all, not merely one that left it hidden.
    EXPECT_EQ(Host(d).showCalls, 0);
    EXPECT_FALSE(layout->HasMaximizedFrame());
    ExpectWellFormed();
}

TEST_F(LayoutTree, MaximisingAnotherFrameDirectlyLosesNoFrame) {
    Build("V(a,H(b,c))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    layout->SetMaximizedFrame(a);
    // Switching the maximised frame directly, without restoring first.
    layout->SetMaximizedFrame(c);
    EXPECT_TRUE(Host(c).shown);
    EXPECT_FALSE(Host(a).shown);
    EXPECT_FALSE(Host(b).shown);
    layout->SetMaximizedFrame(nullptr);
    // Frames hidden by the first maximise are shown again too, not only those hidden by the
    // second.
    EXPECT_TRUE(Host(a).shown && Host(b).shown && Host(c).shown);
}

TEST_F(LayoutTree, EditsEndTheMaximisedState) {
    Build("V(a,b)", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    layout->SetMaximizedFrame(a);
    Frame* c = NewFrame("c");
    // Adding a frame ends the maximised state and shows the hidden frame again.
    layout->AddFrame(a, LayoutManager::Top, c);
    EXPECT_FALSE(layout->HasMaximizedFrame());
    EXPECT_TRUE(Host(b).shown);
    layout->SetMaximizedFrame(c);
    // Removing a frame ends it as well, even when the removed frame is not the maximised one.
    layout->RemoveFrame(a, false, false);
    EXPECT_FALSE(layout->HasMaximizedFrame());
    EXPECT_TRUE(Host(b).shown);
}

TEST_F(LayoutTree, WalksSkipPlaceholdersAndHalfVisibleSplitters) {
    Build("V(H(a,d),H(b,c))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    Frame* d = Named("d");
    EXPECT_EQ(Shape(), "V(H(a,d),H(b,c))");
    // Frames come depth-first, first side before second: a, d from the top row, then b, c.
    EXPECT_EQ(layout->GetFrames(), (std::vector<Frame*>{a, d, b, c}));
    EXPECT_EQ(layout->GetSplitters().size(), 3u);
    Host(c).shown = false;
    layout->ReLayout(false, true, false);
    // Hidden frames are still listed.
    EXPECT_EQ(layout->GetFrames(), (std::vector<Frame*>{a, d, b, c})); // hidden frames are listed
    // H(b,c) now has only one visible side and is no longer counted, so b takes its full 600
    // height.
    EXPECT_EQ(layout->GetSplitters().size(), 2u);
    EXPECT_EQ(RectOf(b).height, 600);
    EXPECT_EQ(layout->StructureProblem(true), "");
    // d leaves a placeholder. d drops from the list, and H(a,_) stops counting as a splitter.
    layout->RemoveFrame(d, true, true);
    EXPECT_EQ(layout->GetFrames(), (std::vector<Frame*>{a, b, c}));
    EXPECT_EQ(layout->GetSplitters().size(), 1u);
}

TEST_F(LayoutTree, HitTestingFindsBarsAndCrossings) {
    Build("H(V(a,b),c)", window800);
    Frame* a = Named("a");
    // H(V(a,b),c): a vertical bar at x = 400 over the top half, a horizontal bar at y = 300.
    Splitter* v = a->GetParent();
    Splitter* h = v->GetParent();
    // The bar's draw rect is 4 pixels around x = 400 (398 to 402). It reaches 2 pixels past each
    // end of its 0–300 span.
    EXPECT_EQ(v->GetDrawRect(), RectT(398, -2, 4, 304));
    EXPECT_EQ(h->GetDrawRect(), RectT(-2, 298, 804, 4));
    EXPECT_EQ(layout->HitCheckCursor(400, 100), LayoutManager::VerticalSplitter);
    EXPECT_EQ(layout->HitCheckCursor(398, 100), LayoutManager::VerticalSplitter);
    // The right edge at 402 is not inside the rect.
    EXPECT_EQ(layout->HitCheckCursor(402, 100), LayoutManager::NoSplitter);
    // y = 299 lies in the horizontal bar's band from 298 to 302.
    EXPECT_EQ(layout->HitCheckCursor(100, 299), LayoutManager::HorizontalSplitter);
    // A point inside both bands is a crossing.
    EXPECT_EQ(layout->HitCheckCursor(400, 299), LayoutManager::SplitterCrossing);
    EXPECT_EQ(layout->HitCheckCursor(100, 100), LayoutManager::NoSplitter);
    // Outer splitter first, then the inner one.
    EXPECT_EQ(layout->FindSplittersContainingPoint(400, 299), (std::vector<Splitter*>{h, v}));
}

TEST_F(LayoutTree, SplittersInTheSameRowOrColumn) {
    Build("H(V(a,c),V(b,d))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    EXPECT_EQ(Shape(), "H(V(a,c),V(b,d))");
    Splitter* top = a->GetParent();
    Splitter* bottom = b->GetParent();
    Splitter* rows = top->GetParent();
    // The two vertical bars span different rows; the horizontal bar spans the columns of both.
    EXPECT_TRUE(layout->FindAllSplittersInSameRowCol(top).empty());
    // The horizontal bar spans both columns, so both vertical splitters share its span, listed top
    // first.
    EXPECT_EQ(layout->FindAllSplittersInSameRowCol(rows), (std::vector<Splitter*>{top, bottom}));
    // A vertical bar over the whole height shares its span with the horizontal splitter beside it,
    // whatever that one's orientation.
    Frame* e = NewFrame("e");
    // A null target splits the whole layout, so e's parent is a new vertical root whose bar runs
    // the full height.
    layout->AddFrame(nullptr, LayoutManager::Right, e);
    Splitter* whole = e->GetParent();
    EXPECT_EQ(layout->FindAllSplittersInSameRowCol(whole), std::vector<Splitter*>{rows});
    // A null splitter gives an empty list.
    EXPECT_TRUE(layout->FindAllSplittersInSameRowCol(nullptr).empty());
}

TEST_F(LayoutTree, MajorizingRotatesAChainWithoutReorderingFrames) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, window800);
    Frame* b = NewFrame("b");
    Frame* c = NewFrame("c");
    layout->AddFrame(a, LayoutManager::Bottom, b);
    layout->AddFrame(b, LayoutManager::Bottom, c);
    // The splitter that received the new frame was majorized by the add.
    EXPECT_EQ(Shape(), "H(H(a,b),c)");
    Splitter* inner = a->GetParent();
    Splitter* outer = c->GetParent();
    // The major splitter is found by climbing through parents of the same orientation to the top
    // of the chain.
    EXPECT_EQ(layout->FindMajorSplitter(inner), outer);
    EXPECT_EQ(layout->FindMajorSplitter(outer), outer);
    RectT whole = outer->GetLocation();
    std::vector<RectT> before{RectOf(a), RectOf(b), RectOf(c)};
    // The chain is rotated so the inner splitter becomes the top of the chain.
    layout->MajorizeSplitter(inner);
    EXPECT_EQ(Shape(), "H(a,H(b,c))");
    EXPECT_EQ(layout->FindMajorSplitter(outer), inner);
    // The rotated splitter takes over the outer splitter's full location.
    EXPECT_EQ(inner->GetLocation(), whole);
    EXPECT_EQ(layout->GetFrames(), (std::vector<Frame*>{a, b, c}));
    EXPECT_EQ(RectOf(a).top, 0);
    // The chain still covers the full height, from top 0 to bottom 600.
    EXPECT_EQ(RectOf(c).Bottom(), 600);
    ExpectWellFormed();
    // A splitter of the other orientation ends the chain.
    Frame* d = NewFrame("d");
    // d goes in a new vertical splitter in c's slot.
    layout->AddFrame(c, LayoutManager::Right, d);
    // Its parent is horizontal, so the chain stops at once and the splitter is its own major.
    EXPECT_EQ(layout->FindMajorSplitter(c->GetParent()), c->GetParent());
}

#ifndef NDEBUG
// Debug builds check the tree at the end of every public edit: a malformed tree stops the program at
// the edit that made it, not at some later crash.
TEST_F(LayoutTree, AnEditThatLeavesTheTreeMalformedStopsADebugBuild) {
    // The threadsafe style re-runs the test in a fresh process, safe beside the sanitizers' threads.
    std::string const style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    Frame* a = NewFrame("a");
    // A unique_ptr because SwapRoot runs only in the death-test child, so in this process the test
    // must free the splitter itself.
    auto root = std::make_unique<Splitter>(layout.get(), false);
    // The hidden root splitter's second side must stay empty; a tree hung there is unreachable.
    root->SetRightOrBottom(a);
    a->SetParent(root.get());
    // The child process must stop with "malformed" in its error output.
    EXPECT_DEATH(layout->SwapRoot(root.get()), "malformed");
    a->SetParent(nullptr); // the swap happened in the child process only
    ::testing::FLAGS_gtest_death_test_style = style;
}
#endif

TEST_F(LayoutTree, SwapRootCollectsPlaceholdersAndFreesTheOldTree) {
    Build("V(a,b)", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    // b leaves a remembered placeholder in the tree about to be replaced.
    layout->RemoveFrame(b, true, true);

    // A tree built elsewhere, as a restore does: root splitter, a splitter, a frame and a placeholder.
    Frame* c = NewFrame("c");
    // Each link below is set both ways, child in splitter and splitter as parent.
    auto* root = new Splitter(layout.get(), false);
    auto* s = new Splitter(layout.get(), true);
    // A placeholder holding one tab type.
    auto* proxy = new FrameDataProxy(layout.get(), TabDataList{{"media", ""}});
    root->SetLeftOrTop(s);
    s->SetParent(root);
    s->SetLeftOrTop(c);
    c->SetParent(s);
    s->SetRightOrBottom(proxy);
    proxy->SetParent(s);
    // Replacing the root frees the old tree.
    layout->SwapRoot(root);
    EXPECT_EQ(Shape(), "V(c,_)");
    EXPECT_EQ(layout->GetRootSplitter(), root);
    // a was in the freed tree; its parent link is cleared rather than left pointing into it.
    EXPECT_EQ(a->GetParent(), nullptr); // no link into the freed tree
    // The swap registers the new tree's placeholders for reanimation.
    EXPECT_EQ(layout->FindFrameForReanimation(std::string("media")), proxy);
    // b's placeholder went with the old tree.
    EXPECT_EQ(layout->FindFrameForReanimation(b), nullptr);
    ExpectWellFormed();
    layout->ReLayout(false, true, false);
    // The placeholder takes no space, so c fills the window.
    EXPECT_EQ(RectOf(c), window800);
}

TEST_F(LayoutTree, RequestsOutsideTheContractChangeNothing) {
    Frame* stray = NewFrame("stray");
    // Removing a frame that is not in the tree, or a null frame, does nothing.
    layout->RemoveFrame(stray, false, false); // not in the tree
    layout->RemoveFrame(nullptr, true, true);
    EXPECT_EQ(Shape(), "0");
    // Adding to an empty tree starts it.
    Frame* a = NewFrame("a");
    // There is no SetRootFrame here, so the area has to be set first for the first add to be
    // sized.
    layout->SetContainingRect(window800);
    layout->AddFrame(nullptr, LayoutManager::Left, a);
    EXPECT_EQ(Shape(), "a");
    EXPECT_EQ(RectOf(a), window800);
    // Adding a frame beside itself, or adding a null frame, is ignored.
    layout->AddFrame(a, LayoutManager::Left, a); // beside itself
    layout->AddFrame(stray, LayoutManager::Left, nullptr);
    EXPECT_EQ(Shape(), "a");
    // A target that is not in the tree: the frame still lands, beside the whole layout.
    Frame* b = NewFrame("b");
    // A target outside the tree is treated like a null target: the frame splits the whole layout.
    layout->AddFrame(stray, LayoutManager::Right, b);
    EXPECT_EQ(Shape(), "V(a,b)");
    // A frame already in the tree is not added again.
    layout->AddFrame(a, LayoutManager::Top, b); // already in the tree
    EXPECT_EQ(Shape(), "V(a,b)");
    // Maximising a frame outside the tree has no effect.
    layout->SetMaximizedFrame(stray);
    EXPECT_FALSE(layout->HasMaximizedFrame());
    // A second manager on the same window supplies a node from a different tree.
    LayoutManager other(&window);
    Frame* foreign = NewFrame("foreign");
    other.SetRootFrame(foreign, window800);
    // The node comes from the other manager's tree, so nothing is reanimated.
    layout->ReanimateFrame(other.GetRootSplitter()->GetLeftOrTop(), b); // not our placeholder
    // A null splitter is ignored.
    layout->MajorizeSplitter(nullptr);
    EXPECT_EQ(Shape(), "V(a,b)");
    ExpectWellFormed();
}

TEST_F(LayoutTree, EditsWithLayoutDisabledChangeTheTreeButPlaceNothing) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, window800);
    // With the window's layout switched off, tree edits still apply but nothing is placed.
    window.layoutEnabled = false;
    Frame* b = NewFrame("b");
    int placed = Host(a).placements;
    layout->AddFrame(a, LayoutManager::Right, b);
    layout->Layout(RectT(0, 0, 1000, 700), false, true, false);
    EXPECT_EQ(Shape(), "V(a,b)");
    EXPECT_EQ(Host(a).placements, placed);
    // b was never placed.
    EXPECT_EQ(Host(b).placements, 0);
    window.layoutEnabled = true;
    layout->ReLayout(false, true, false);
    // Relayout after re-enabling places b in the right half, since a new splitter starts in the
    // middle.
    EXPECT_EQ(RectOf(b), RectT(400, 0, 400, 600));
}

TEST_F(LayoutTree, TheWalkEntersAndLeavesSplittersAroundTheirSidesAndCanStopEarly) {
    Build("V(a,H(b,c))", window800);
    // Records a splitter on entry and again on leaving, with its frames between. Finished is
    // checked to end the walk early.
    struct Recorder : LayoutVisitor {
        void EnterSplitter(Splitter& s) override { seen += s.IsVertical() ? "V( " : "H( "; }
        void LeaveSplitter(Splitter&) override { seen += ") "; }
        void VisitFrame(Frame& f) override {
            seen += NameOf(f) + " ";
            stop = stop || NameOf(f) == stopAt;
        }
        bool Finished() const override { return stop; }
        std::string seen, stopAt;
        bool stop = false;
    };
    Recorder whole;
    WalkLayout(layout->GetRootSplitter()->GetLeftOrTop(), whole);
    // Pre-order: a splitter is entered before its first side and left after its second.
    EXPECT_EQ(whole.seen, "V( a H( b c ) ) ");
    Recorder search;
    search.stopAt = "b";
    WalkLayout(layout->GetRootSplitter()->GetLeftOrTop(), search);
    // The walk stops right after b, so c and the closing marks are never written.
    EXPECT_EQ(search.seen, "V( a H( b ");

    // A side with no node is reported, and written as "0".
    Splitter half(layout.get(), true);
    Frame* lone = NewFrame("lone");
    half.SetLeftOrTop(lone);
    lone->SetParent(&half);
    EXPECT_EQ(ShapeOf(&half), "V(lone,0)");
    // Cleared so lone does not name a splitter that dies at the end of this scope.
    lone->SetParent(nullptr);
}

TEST_F(LayoutTree, DumpDescribesEveryNode) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, window800);
    // With a single frame, the dump shows one box node and no splitter.
    EXPECT_EQ(Dump(), "digraph ORVLayoutManager {\n1 [shape=box,label=\"Frame\"];\n}");
    Frame* b = NewFrame("b");
    layout->AddFrame(a, LayoutManager::Right, b);
    layout->RemoveFrame(b, true, false);
    // The splitter's label carries its 400-pixel bar and the edges of its 800 × 600 location.
    // Placeholders are drawn dashed.
    EXPECT_EQ(Dump(), "digraph ORVLayoutManager {\n"
                      "1 [label=\"V Split s:400 l:0 t:0 b:600 r:800\"];\n"
                      "1 -> 2;\n"
                      "1 -> 3;\n"
                      "2 [shape=box,label=\"Frame\"];\n"
                      "3 [shape=box,style=dashed,label=\"Placeholder\"];\n"
                      "}");
}

TEST_F(LayoutTree, ReanimationReopensAFullyHiddenBranch) {
    Build("V(a,H(b,c))", window800);
    Frame* a = Named("a");
    Frame* b = Named("b");
    Frame* c = Named("c");
    // Both rows become placeholders, hiding the whole second side of the vertical splitter, so a
    // fills the window.
    layout->RemoveFrame(b, true, true);
    layout->RemoveFrame(c, true, true);
    EXPECT_EQ(Shape(), "V(a,H(_,_))");
    EXPECT_EQ(RectOf(a), window800);
    // The walk upward starts from b's placeholder.
    Splitter* rows = layout->FindFrameForReanimation(b)->GetParent();
    Splitter* columns = rows->GetParent();
    EXPECT_FALSE(columns->GetRightOrBottomVisibleFlag());

    // Reanimating b opens b's own side and every hidden side above it.
    layout->ReanimateFrame(layout->FindFrameForReanimation(b), b);
    EXPECT_TRUE(rows->GetLeftOrTopVisibleFlag());
    EXPECT_FALSE(rows->GetRightOrBottomVisibleFlag()); // c's slot stays closed
    EXPECT_TRUE(columns->IsVisible());                 // the way up is open again
    layout->LayoutNewFrame(b);
    EXPECT_EQ(Shape(), "V(a,H(b,_))");
    // The reopened branch gets its half again: b in the right half and a back to the left.
    EXPECT_EQ(RectOf(b), RectT(400, 0, 400, 600));
    EXPECT_EQ(RectOf(a), RectT(0, 0, 400, 600));
    EXPECT_EQ(layout->StructureProblem(true), "");
}

TEST_F(LayoutTree, TheFirstMadePlaceholderOfATabTypeWins) {
    Frame* a = NewFrame("a");
    layout->SetRootFrame(a, window800);
    Frame* b = NewFrame("b");
    Frame* c = NewFrame("c");
    layout->AddFrame(a, LayoutManager::Right, b);
    // The tree is now V(H(a,c),b). c's placeholder is made before b's, so the older one should be
    // found.
    layout->AddFrame(a, LayoutManager::Bottom, c);
    Host(c).first = {{"media", "older"}};
    Host(b).first = {{"media", "newer"}};
    layout->RemoveFrame(c, true, false);
    layout->RemoveFrame(b, true, false);
    FrameDataProxy* found = layout->FindFrameForReanimation(std::string("media"));
    ASSERT_NE(found, nullptr);
    // Both placeholders hold the type "media"; the first one made wins.
    EXPECT_EQ(found->GetTabData(), (TabDataList{{"media", "older"}}));
    EXPECT_EQ(layout->FindFrameForReanimation(std::string("med")), nullptr); // whole types only
}
