// The relayout of a split tree: visibility refresh, the static border frames, the recursive fit of
// splitters with the distribution that lets constrained frames keep their size, the layout after a
// new frame, and frame zones.
#include "layout/Frame.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutManagerHostInterface.h"
#include "layout/Splitter.h"

#include <algorithm>
#include <cstdlib>

namespace orvworkspace::workspace {

namespace {

// The component of p along s's axis, for reading and writing.
std::int32_t& AxisOf(Splitter const* s, PointT& p) {
    // A vertical bar divides left from right, so its axis is x; a horizontal bar's axis is y.
    // Returning a reference lets callers negate or overwrite that one component in place.
    return s->IsVertical() ? p.x : p.y;
}

// Zero maps to 1. The only caller, step in DistributeExtent, has already returned 0 for a zero
// want.
long Sign(long v) {
    return v < 0 ? -1 : 1;
}

} // namespace

LayoutManager::ReportPassScope::ReportPassScope(LayoutManager& manager, ReportPassKind kind)
    : manager_(manager)
    , savedPass_(manager.reportPass_)
    , savedKind_(manager.reportPassKind_) {
    // When the same kind is already active, the nested scope shares the outer pass number. Reports
    // that splitters cached under it (CachedReport compares its stamps to this number) then stay
    // in use.
    if (manager.reportPassKind_ != kind) {
        // A fresh number from the incremented counter no longer matches any stamp set in an
        // earlier pass, so every cached report is recomputed once.
        manager.reportPass_ = ++manager.lastReportPass_;
        manager.reportPassKind_ = kind;
        manager.CheckHostTabSizes();
    }
}

// Restores the outer pass even when this scope started none. A Fit scope nested in a Refresh
// therefore hands the Refresh number back on exit.
LayoutManager::ReportPassScope::~ReportPassScope() {
    manager_.reportPass_ = savedPass_;
    manager_.reportPassKind_ = savedKind_;
}

// Opens a Refresh report pass, then recomputes the visible flags of every splitter under e and
// reports whether anything under e is shown.
bool LayoutManager::RefreshVisibility(LayoutManagerElement* e) {
    ReportPassScope pass(*this, ReportPassKind::Refresh);
    return RefreshBranch(e);
}

bool LayoutManager::RefreshBranch(LayoutManagerElement* e) {
    // Null, and an element that is neither a frame nor a splitter, counts as not shown.
    if (Frame* f = AsFrame(e)) {
        f->SetConstraintSize(true);
        return f->IsFrameShown();
    }
    Splitter* s = AsSplitter(e);
    if (!s) {
        return false;
    }
    // GetConstrained on any bar below compares its constrainedAt_ with this mark, which is why the
    // skip still sets it.
    if (SkipsSettled(*s, SettledRefresh)) {
        s->clearedAt_ = NextMarkTime(); // as the refresh would: no bar below is constrained
        return s->IsLeftOrTopSubtreeVisible() || s->IsRightOrBottomSubtreeVisible();
    }
    // MarkSettled receives the count from before this refresh together with the pass.
    unsigned long changesBefore = changeCount;
    // The saved placement reads the subtree's flags before the refresh below changes them.
    s->SavePlacementState();
    // Cleared before the children are visited, so a later DistributeExtent, which returns early on
    // a constrained bar, may move this bar again.
    s->SetConstrained(false);
    // Both calls always run (they are not short-circuited), so both subtrees are refreshed even
    // when the first side turns out visible.
    s->SetLeftOrTopVisible(RefreshBranch(s->GetLeftOrTop()));
    s->SetRightOrBottomVisible(RefreshBranch(s->GetRightOrBottom()));
    MarkSettled(*s, SettledRefresh, changesBefore);
    return s->IsLeftOrTopSubtreeVisible() || s->IsRightOrBottomSubtreeVisible();
}

// Climbs from e's parent, so e itself is never returned even if it is a visible splitter. For
// example, a frame under a hidden splitter h that is the left side of a visible v returns v with
// *cameFromFirst true, because from is h when v is reached.
Splitter* LayoutManager::FindNearestVisibleSplitter(LayoutManagerElement* e, bool* cameFromFirst) const {
    if (!e) {
        return nullptr;
    }
    LayoutManagerElement* from = e;
    for (Splitter* s = e->GetParent(); s; from = s, s = s->GetParent()) {
        if (s->IsVisible()) {
            if (cameFromFirst) {
                *cameFromFirst = s->GetLeftOrTop() == from;
            }
            return s;
        }
    }
    return nullptr;
}

FrameZones LayoutManager::ConstructFrameZones(RectT const& r) const {
    RectT const& c = containingRect_;
    // Each edge is borderSize_ thick where r lies on the containing rectangle's edge, and
    // splitterHalfWidth_ where it meets a bar. With a border of 4 and a half width of 3, a frame
    // flush with the left edge gets eL 4; one beside a bar gets 3.
    long eL = r.left == c.left ? borderSize_ : splitterHalfWidth_;
    long eT = r.top == c.top ? borderSize_ : splitterHalfWidth_;
    long eR = r.Right() == c.Right() ? borderSize_ : splitterHalfWidth_;
    long eB = r.Bottom() == c.Bottom() ? borderSize_ : splitterHalfWidth_;
    FrameZones zones;
    zones.SetEdgeSize(FrameZones::Left, eL);
    zones.SetEdgeSize(FrameZones::Top, eT);
    zones.SetEdgeSize(FrameZones::Right, eR);
    zones.SetEdgeSize(FrameZones::Bottom, eB);
    // A strip never reaches outside r: one thicker than r is r itself.
    auto clip = [](long edge, std::int32_t extent) {
        // For example, an edge of 8 on a rectangle 5 wide gives a strip 5 wide; a negative extent
        // gives 0.
        return std::int32_t(std::min<long>(edge, std::max(extent, 0)));
    };
    std::int32_t wL = clip(eL, r.width), hT = clip(eT, r.height), wR = clip(eR, r.width),
                 hB = clip(eB, r.height);
    zones[FrameZones::Left] = RectT(r.left, r.top, wL, r.height);
    zones[FrameZones::Top] = RectT(r.left, r.top, r.width, hT);
    zones[FrameZones::Right] = RectT(r.Right() - wR, r.top, wR, r.height);
    zones[FrameZones::Bottom] = RectT(r.left, r.Bottom() - hB, r.width, hB);
    RectT content(std::int32_t(r.left + eL), std::int32_t(r.top + eT), std::int32_t(r.width - eL - eR),
                  std::int32_t(r.height - eT - eB));
    // With width 10, eL 4 and eR 6, the content width is 0, so the interior becomes a default
    // RectT.
    zones[FrameZones::Interior] = content.width > 0 && content.height > 0 ? content : RectT();
    zones[FrameZones::Whole] = r;
    return zones;
}

void LayoutManager::PlaceFrame(Frame* f, RectT const& rect) {
    // When layout is disabled, the frame keeps its old zones.
    if (LayoutEnabled()) {
        f->Place(ConstructFrameZones(rect));
    }
}

RectT LayoutManager::StaticBorderRects(RectT const& rect,
                                       std::vector<std::pair<Frame*, RectT>>* places) const {
    // Top, left-as-second-top and bottom strips are cut first and span the current width; left and
    // right strips then share the height left between them. For 800x600 at 0,0 with a top of 30, a
    // bottom of 20 and a left of 100, this gives top (0,0,800,30), bottom (0,580,800,20), left
    // (0,30,100,550), and returns (100,30,700,550).
    RectT r = rect;
    auto place = [&](Frame* f, RectT const& at) {
        if (places) {
            places->emplace_back(f, at);
        }
    };
    if (Frame* top = GetStaticBorderFrame(Top)) {
        std::int32_t h = top->GetMinimumSize().y;
        place(top, RectT(rect.left, rect.top, rect.width, h));
        r.top += h;
        r.height -= h;
    }
    Frame* left = GetStaticBorderFrame(Left);
    // In this arrangement the left frame becomes a horizontal strip of its minimum height, stacked
    // under the top one.
    if (left && leftStaticBorderAsSecondTop_) {
        std::int32_t h = left->GetMinimumSize().y;
        place(left, RectT(r.left, r.top, r.width, h));
        r.top += h;
        r.height -= h;
    }
    if (Frame* bottom = GetStaticBorderFrame(Bottom)) {
        std::int32_t h = bottom->GetMinimumSize().y;
        // The bottom edge comes from the original rect, so the strip sits flush with the bottom
        // whatever was cut at the top.
        place(bottom, RectT(r.left, rect.Bottom() - h, r.width, h));
        r.height -= h;
    }
    if (leftStaticBorderAsSecondTop_) {
        return r; // a right strip has no place in this arrangement
    }
    if (left) {
        std::int32_t w = left->GetMinimumSize().x;
        place(left, RectT(r.left, r.top, w, r.height));
        r.left += w;
        r.width -= w;
    }
    if (Frame* right = GetStaticBorderFrame(Right)) {
        std::int32_t w = right->GetMinimumSize().x;
        // Measured from the original right edge, like the bottom strip.
        place(right, RectT(rect.Right() - w, r.top, w, r.height));
        r.width -= w;
    }
    return r;
}

void LayoutManager::PlaceStaticBorderFrames(RectT const& rect, RectT& remaining) {
    std::vector<std::pair<Frame*, RectT>> places;
    // Computing the strips apart from placing them keeps StaticBorderRects const, so it can also
    // be called with no output list.
    remaining = StaticBorderRects(rect, &places);
    for (auto const& [frame, at] : places) {
        PlaceFrame(frame, at);
    }
}

void LayoutManager::Layout(RectT const& rect, bool distribute, bool refresh, bool keepBarPositions) {
    if (!LayoutEnabled() || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // Computed before containingRect_ is overwritten. Going from 800x600 to 900x600 gives (100,0).
    PointT delta(rect.width - containingRect_.width, rect.height - containingRect_.height);
    if (rect != containingRect_) {
        ForgetSettled(); // every frame's edges are measured against it
    }
    containingRect_ = rect;
    RectT remaining = rect;
    PlaceStaticBorderFrames(rect, remaining);
    // A maximized frame takes the whole remaining area; refresh and the tree fit are skipped, so
    // splitter locations keep their earlier values.
    if (maximizedFrame_) {
        PlaceFrame(maximizedFrame_, remaining);
        return;
    }
    if (refresh) {
        RefreshVisibility(rootSplitter_.get());
    }
    // An unchanged size passes no delta, so DistributeExtent moves each constrained side straight
    // to its wish instead of stepping by the change.
    PointT* d = delta.x == 0 && delta.y == 0 ? nullptr : &delta;
    FitNodeToRect(GetRoot(), remaining, remaining, distribute, true, keepBarPositions, d);
}

void LayoutManager::ReLayout(bool distribute, bool refresh, bool keepBarPositions) {
    Layout(containingRect_, distribute, refresh, keepBarPositions);
}

// A splitter is fitted inside a Fit report pass, so constraint and stretchy reports are cached
// once per pass. Recursive calls reuse the same pass because its kind already matches.
void LayoutManager::FitNodeToRect(LayoutManagerElement* e, RectT rect, RectT containing, bool distribute,
                                  bool preferFirst, bool keepBarPositions, PointT* delta) {
    if (!LayoutEnabled()) {
        return;
    }
    if (Frame* f = AsFrame(e)) {
        PlaceFrame(f, rect);
    } else if (Splitter* s = AsSplitter(e)) {
        ReportPassScope pass(*this, ReportPassKind::Fit);
        FitSplitter(s, rect, containing, distribute, preferFirst, keepBarPositions, delta);
    }
}

std::pair<RectT, RectT> LayoutManager::ChildRects(Splitter* s) const {
    // A hidden splitter gives both sides its whole rectangle.
    RectT r = s->GetLocation();
    if (!s->IsVisible()) {
        return {r, r};
    }
    // The bar's place asks both sides for their minimum sizes: worked out once for both rectangles.
    long cut = s->GetPixelPlacement() - s->Origin(r);
    if (s->IsVertical()) {
        // A vertical splitter at left 100, width 400, with its bar at pixel 250 has a cut of 150.
        // That gives (100, width 150) and (250, width 250).
        return {RectT(r.left, r.top, std::int32_t(cut), r.height),
                RectT(std::int32_t(r.left + cut), r.top, std::int32_t(r.width - cut), r.height)};
    }
    return {RectT(r.left, r.top, r.width, std::int32_t(cut)),
            RectT(r.left, std::int32_t(r.top + cut), r.width, std::int32_t(r.height - cut))};
}

RectT LayoutManager::ChildRect(Splitter* s, bool first) const {
    std::pair<RectT, RectT> both = ChildRects(s);
    return first ? both.first : both.second;
}

void LayoutManager::FitSplitter(Splitter* s, RectT const& rect, RectT const& containing, bool distribute,
                                bool preferFirst, bool keep, PointT* delta) {
    // Pass 0 marks a combination that is neither skipped nor recorded as settled.
    auto pass = static_cast<SettledPass>(FitPassOf(distribute, keep, delta));
    // A splitter whose rectangle is unchanged and is already settled for this pass is left as it
    // is, with its subtree.
    if (pass != 0 && rect == s->GetLocation() && SkipsSettled(*s, pass)) {
        return;
    }
    unsigned long changesBefore = changeCount;
    FitSplitterBody(s, rect, containing, distribute, preferFirst, keep, delta);
    if (pass != 0) {
        MarkSettled(*s, pass, changesBefore);
    }
}

void LayoutManager::FitSplitterBody(Splitter* s, RectT const& rect, RectT const& containing, bool distribute,
                                    bool preferFirst, bool keep, PointT* delta) {
    // The first side receives delta as given; the second receives it with the splitter's axis
    // component negated.
    PointT* firstDelta = delta;
    PointT negated, firstCopy, secondCopy;
    PointT* secondDelta = nullptr;
    if (delta) {
        negated = *delta;
        AxisOf(s, negated) = -AxisOf(s, negated);
        secondDelta = &negated;
    }
    RectT old = s->GetLocation();
    // Set before any placement arithmetic below, because SetPixelPlacement, GetPlacementSizes and
    // ChildRects all read location_.
    s->SetLocation(rect);
    if (old.width == 0 && old.height == 0) {
        s->SavePlacementState(); // first fit of a new splitter
    }
    LayoutManagerElement* a = s->GetLeftOrTop();
    LayoutManagerElement* b = s->GetRightOrBottom();
    if (!s->IsVisible()) {
        // The visible child takes the whole rectangle; a placeholder takes none.
        if (s->GetLeftOrTopVisibleFlag() && a) {
            FitNodeToRect(a, rect, containing, distribute, preferFirst, keep, delta);
        }
        if (s->GetRightOrBottomVisibleFlag() && b) {
            FitNodeToRect(b, rect, containing, distribute, preferFirst, keep, secondDelta);
        }
        return;
    }
    bool inHeight = !s->IsVertical();
    bool adjusting = userAdjustingCount_ > 0;
    // SetPixelPlacement converts the saved absolute pixel against the new location, and the
    // constrained flag makes any DistributeExtent on this bar return early until a refresh clears
    // it.
    if (keep || (adjusting && (a->IsStretchy(inHeight) || b->IsStretchy(inHeight)))) {
        // The bar returns to its saved absolute position.
        s->SetPixelPlacement(s->GetPrevPixelPlacement());
        s->SetConstrained(true);
    } else if (distribute) {
        long prevA = 0, prevB = 0;
        // Previous sizes are read before DistributeExtent moves the bar.
        if (delta) {
            s->GetPrevPlacementSizes(prevA, prevB);
        }
        DistributeExtent(s, rect, preferFirst, delta);
        if (delta) {
            long nowA = 0, nowB = 0;
            s->GetPlacementSizes(nowA, nowB);
            firstCopy = *delta;
            // Each side receives its own actual change along the axis. Previous sizes of 200 and
            // 300 that become 250 and 350 give both copies 50.
            AxisOf(s, firstCopy) = std::int32_t(nowA - prevA);
            secondCopy = *delta;
            AxisOf(s, secondCopy) = std::int32_t(nowB - prevB);
            firstDelta = &firstCopy;
            secondDelta = &secondCopy;
        }
    }
    auto [rectA, rectB] = ChildRects(s);
    // While the user drags, keeping bar positions stops at the first change of orientation.
    bool k = keep;
    if (adjusting && s->GetParent() && s->GetParent()->IsVertical() != s->IsVertical()) {
        k = false;
    }
    auto crosses = [&](LayoutManagerElement* child) {
        Splitter* inner = AsSplitter(child);
        // A child splitter of the other orientation is fitted with keep off while the user drags.
        return adjusting && inner && inner->IsVertical() != s->IsVertical();
    };
    FitNodeToRect(a, rectA, containing, distribute, preferFirst, crosses(a) ? false : k, firstDelta);
    FitNodeToRect(b, rectB, containing, distribute, preferFirst, crosses(b) ? false : k, secondDelta);
}

void LayoutManager::DistributeExtent(Splitter* s, RectT const& rect, bool preferFirst, PointT const* delta) {
    bool hasDelta = delta != nullptr;
    long d = hasDelta ? (s->IsVertical() ? delta->x : delta->y) : 0;
    // A bar that is already constrained is left alone. So is one whose extent along its axis did
    // not change.
    if (s->GetConstrained() || (hasDelta && d == 0)) {
        return;
    }
    LayoutManagerElement* a = s->GetLeftOrTop();
    LayoutManagerElement* b = s->GetRightOrBottom();
    long extent = s->Extent(rect);
    bool inHeight = !s->IsVertical();
    bool stretchyA = a->IsStretchy(inHeight);
    bool stretchyB = b->IsStretchy(inHeight);
    long prevA = 0, prevB = 0;
    s->GetPrevPlacementSizes(prevA, prevB);
    // Nothing moves when both sides are stretchy along the axis.
    if (stretchyA && stretchyB) {
        return;
    }
    PointT constraintA, constraintB;
    a->GetConstraintSize(constraintA);
    b->GetConstraintSize(constraintB);
    long cA = s->Along(constraintA), cB = s->Along(constraintB);
    long fallbackA = 0, fallbackB = 0;
    // A stretchy side has no wish of its own; its constraint is kept only as a fallback for when
    // neither side has a wish.
    if (stretchyA) {
        fallbackA = cA;
        cA = 0;
    }
    if (stretchyB) {
        fallbackB = cB;
        cB = 0;
    }

    // Which side gets its wish, and the wishes.
    bool first;
    if (cA != 0) {
        first = cB == 0 || preferFirst;
    } else if (cB != 0) {
        first = false;
    } else if (extent < fallbackA + fallbackB) {
        first = preferFirst;
        (first ? cA : cB) = first ? fallbackA : fallbackB;
    } else {
        // Otherwise A's wish is its share at the previous fraction. If that leaves B less than its
        // fallback, the shortfall is split evenly. For an extent of 500 at 0.9, cA is 450; with
        // fallbackB 100 and fallbackA 80, 500 < 550, so cA = 80 + (500 - 100 - 80) / 2 = 240.
        cA = RoundPlacement(extent, s->GetPrevPlacement(), 0);
        if (extent < fallbackB + cA) {
            cA = fallbackA + (extent - fallbackB - fallbackA) / 2;
        }
        first = true;
    }
    // A want is how far a side must grow to reach its wish, and 0 when it has none.
    long wantA = cA != 0 ? cA - prevA : 0;
    long wantB = cB != 0 ? cB - prevB : 0;

    // With a known change of extent, the side whose wish the change serves better moves.
    if (hasDelta) {
        // For example, with first false, cA 200, prevA 150 and d 30: wantA is 50 and nA is 20, so
        // first stays false.
        if (!first) {
            long nA = cA - d - prevA;
            first = wantA == 0 || (nA != 0 && std::labs(nA) > std::labs(wantA));
        } else {
            long nB = cB - d - prevB;
            first = !(wantB == 0 || (nB != 0 && std::labs(nB) > std::labs(wantB)));
        }
    }

    // Never move by more than the splitter's change of extent, nor against it.
    auto step = [&](long want) -> long {
        // With d = 30, a want of 50 steps 30, a want of 10 steps 10, and a want of -50 steps 0.
        if (want == 0 || d == 0 || (d < 0) != (want < 0)) {
            return 0;
        }
        return Sign(want) * std::min(std::labs(d), std::labs(want));
    };
    // Without a delta, prev + want equals the wish itself.
    auto move = [&](long prev, long want) { return hasDelta ? prev + step(want) : prev + want; };
    long size;
    if (first) {
        // A chosen side with no wish hands the move to the other side; with no wish on either side
        // the bar stays.
        if (cA != 0) {
            size = move(prevA, wantA);
        } else if (cB != 0) {
            first = false;
            size = move(prevB, wantB);
        } else {
            return;
        }
    } else {
        if (cB != 0) {
            size = move(prevB, wantB);
        } else if (cA != 0) {
            first = true;
            size = move(prevA, wantA);
        } else {
            return;
        }
    }
    // A chosen side that would fill the whole extent leaves the bar where it is.
    if (size == extent) {
        return;
    }
    long sizeA = first ? size : extent - size;
    s->SetPixelPlacement(s->Origin(rect) + sizeA);
    s->SetPlacement(s->GetPlacement()); // store the minimum-size correction
    // Later DistributeExtent calls on this bar return early until a refresh clears the flag.
    s->SetConstrained(true);
}

void LayoutManager::LayoutSplitterChild(Splitter* s, LayoutManagerElement* child, bool distribute,
                                        bool childIsFirst, bool preferFirst, bool keepBarPositions,
                                        bool updateNow, PointT* delta) {
    if (!LayoutEnabled() || !s) {
        return;
    }
    // The side rectangle comes from the splitter's current location and bar.
    RectT rect = ChildRect(s, childIsFirst);
    PointT negated;
    PointT* childDelta = delta;
    // The second side's delta is negated along the axis, as in FitSplitterBody.
    if (delta && !childIsFirst) {
        negated = *delta;
        AxisOf(s, negated) = -AxisOf(s, negated);
        childDelta = &negated;
    }
    FitNodeToRect(child, rect, containingRect_, distribute, preferFirst, keepBarPositions, childDelta);
    if (updateNow && host_) {
        host_->UpdateNow();
    }
}

void LayoutManager::LayoutSplitterChildren(Splitter* s, bool distribute, bool keepFirst, bool keepSecond,
                                           PointT* delta) {
    if (!s) {
        return;
    }
    // Each side gets its own copy, so a change made while fitting one cannot leak into the other.
    PointT firstCopy = delta ? *delta : PointT();
    PointT secondCopy = firstCopy;
    // The first side is fitted with preferFirst false and the second with preferFirst true.
    LayoutSplitterChild(s, s->GetLeftOrTop(), distribute, true, false, keepFirst, false, &firstCopy);
    LayoutSplitterChild(s, s->GetRightOrBottom(), distribute, false, true, keepSecond, false, &secondCopy);
    if (host_) {
        host_->UpdateNow();
    }
}

bool LayoutManager::LayoutNewFrame(Frame* f) {
    if (!LayoutEnabled()) {
        return true;
    }
    // With no visible splitter above the frame, only a plain layout runs, and the result reports
    // false.
    Splitter* x = FindNearestVisibleSplitter(f);
    if (!x) {
        Layout(containingRect_, false, false, false);
        return false;
    }
    // The first pass refreshes visibility. The second refits with keepBarPositions, so
    // FitSplitterBody returns bars to their saved pixels.
    Layout(containingRect_, false, true, false);
    Layout(containingRect_, true, false, true);
    MajorizeSplitter(x);
    bool xFirst = false;
    Splitter* p = FindNearestVisibleSplitter(x, &xFirst);
    bool fFirst = false;
    if (Splitter* v = FindNearestVisibleSplitter(f, &fFirst)) {
        PlaceFrame(f, ChildRect(v, fFirst)); // provisional: on its own side of the bar
    }
    // RefreshBranch set this to true during the first pass; it is false for the final refit below.
    f->SetConstraintSize(false);
    // Refits x with distribution on: inside p's side rectangle when x has a visible splitter above
    // it, otherwise in its own location.
    if (p) {
        LayoutSplitterChild(p, x, true, xFirst, true, false, true, nullptr);
    } else {
        FitNodeToRect(x, x->GetLocation(), containingRect_, true, true, false, nullptr);
    }
    return true;
}

} // namespace orvworkspace::workspace
