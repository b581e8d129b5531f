// The splitter's bar arithmetic and its size reports, which combine its children's.
#include "layout/Splitter.h"

#include "layout/LayoutManager.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::workspace {

void Splitter::ReplaceElement(LayoutManagerElement* old, LayoutManagerElement* replacement) {
    // Only the side that holds old is replaced, left or top first; if neither side holds it,
    // nothing changes.
    if (leftOrTop_ == old) {
        Change(leftOrTop_, replacement);
    } else if (rightOrBottom_ == old) {
        Change(rightOrBottom_, replacement);
    }
}

// A non-splitter, null included, counts as the same orientation.
bool Splitter::SameOrientation(LayoutManagerElement* e) const {
    Splitter* other = AsSplitter(e);
    return !other || other->vertical_ == vertical_;
}

void Splitter::SetPlacement(float f) {
    // NaN becomes 0.5, then the value is clamped into [0, 1].
    if (std::isnan(f)) {
        f = 0.5f;
    }
    Change(placement_, std::clamp(f, 0.0f, 1.0f));
}

bool Splitter::GetConstrained() const {
    if (!constrained_) {
        return false;
    }
    // The flag counts only until a refresh marks this bar or any ancestor later. With
    // constrainedAt_ 5 and a parent's clearedAt_ 7, this returns false.
    for (Splitter const* s = this; s; s = s->GetParent()) {
        if (s->clearedAt_ > constrainedAt_) {
            return false; // a refresh passed over this bar since it was set
        }
    }
    return true;
}

void Splitter::SetConstrained(bool constrained) {
    constrained_ = constrained;
    constrainedAt_ = LayoutManager::NextMarkTime();
}

// The stored fraction is corrected so each side gets its minimum without changing placement_. With
// extent 400, origin 0, minA 100 and placement 0.2, a is 80, so f becomes 100/400 = 0.25. If the
// minimums together exceed the extent, 0.5 is returned.
float Splitter::GetPlacement() const {
    float f = placement_;
    if (IsVisible()) {
        long extent = Extent(location_);
        long minA = Along(leftOrTop_->GetMinimumSize());
        long minB = Along(rightOrBottom_->GetMinimumSize());
        if (extent < minA + minB) {
            return 0.5f;
        }
        long a = 0, b = 0;
        GetPlacementSizes(a, b);
        if (a < minA) {
            CalcPlacement(Origin(location_) + minA, f);
        } else if (b < minB) {
            CalcPlacement(Origin(location_) + extent - minB, f);
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

long Splitter::GetPixelPlacement() const {
    return RoundPlacement(Extent(location_), GetPlacement(), Origin(location_));
}

void Splitter::SetPixelPlacement(long pixel) {
    long extent = Extent(location_);
    // A zero extent leaves the placement unchanged instead of dividing by zero.
    if (extent != 0) {
        SetPlacement(static_cast<float>(pixel - Origin(location_)) / static_cast<float>(extent));
    }
}

long Splitter::CalcPixelPlacement(float f, RectT const& r) const {
    return RoundPlacement(Extent(r), f, Origin(r));
}

bool Splitter::CalcPlacement(long pixel, float& f) const {
    long extent = Extent(location_);
    if (extent == 0) {
        return false;
    }
    f = static_cast<float>(pixel - Origin(location_)) / static_cast<float>(extent);
    return true;
}

void Splitter::GetPlacementSizes(long& a, long& b) const {
    // Uses the raw placement_, not GetPlacement, so GetPlacement can compare the uncorrected sizes
    // with the minimums without calling itself.
    long pos = RoundPlacement(Extent(location_), placement_, Origin(location_));
    a = pos - Origin(location_);
    b = Extent(location_) - a;
}

void Splitter::SavePlacementState() {
    // Saves the corrected fraction with the location. GetPrevPixelPlacement applies it to the
    // saved location: 0.25 of a width of 400 at origin 0 gives 100.
    Change(prevPlacement_, GetPlacement());
    Change(prevLocation_, location_);
}

long Splitter::GetPrevPixelPlacement() const {
    return RoundPlacement(Extent(prevLocation_), prevPlacement_, Origin(prevLocation_));
}

void Splitter::GetPrevPlacementSizes(long& a, long& b) const {
    a = GetPrevPixelPlacement() - Origin(prevLocation_);
    b = Extent(prevLocation_) - a;
}

RectT Splitter::GetDrawRect() const {
    RectT r = location_;
    // Starts as a zero-thickness line at the bar, widened by the half width on every side. A
    // vertical bar at 100 in (0,0,400,300) with half width 3 gives (97,-3,6,306).
    long bar = GetPixelPlacement();
    if (vertical_) {
        r.left = bar;
        r.width = 0;
    } else {
        r.top = bar;
        r.height = 0;
    }
    if (leftOrTop_) {
        LayoutManager* manager = leftOrTop_->GetLayoutManager();
        // Without a left or top child or a manager the line stays zero thick, so ContainsPoint
        // never hits it.
        long h = manager ? manager->GetSplitterHalfWidth() : 0;
        r.left -= h;
        r.top -= h;
        r.width += 2 * h;
        r.height += 2 * h;
    }
    return r;
}

bool Splitter::ContainsPoint(long x, long y) const {
    RectT r = GetDrawRect();
    // The right and bottom edges are exclusive.
    return r.width > 0 && r.height > 0 && r.left <= x && x < r.left + r.width && r.top <= y &&
           y < r.top + r.height;
}

PointT Splitter::Combine(PointT a, PointT b) const {
    if (vertical_) {
        // Sides of a vertical bar stand next to each other, so widths add and the taller height
        // wins: (100,50) and (200,80) give (300,80).
        return PointT(a.x + b.x, std::max(a.y, b.y));
    }
    return PointT(std::max(a.x, b.x), a.y + b.y);
}

bool Splitter::CachedReport(unsigned long& stamp, bool fitOnly) const {
    LayoutManager* manager = GetLayoutManager();
    unsigned long pass = manager ? manager->GetReportPass() : 0;
    // Without a manager or outside a pass nothing is cached; fitOnly restricts caching to Fit
    // passes.
    if (pass == 0 || (fitOnly && manager->GetReportPassKind() != LayoutManager::ReportPassKind::Fit)) {
        return false;
    }
    if (stamp == pass) {
        return true;
    }
    // Returning false after stamping obliges the caller to store the value it computes now, or the
    // next call in this pass returns a stale one.
    stamp = pass; // the caller stores the value it computes now
    return false;
}

PointT Splitter::DoGetMinimumSize() const {
    if (CachedReport(minimumStamp_, false)) {
        return cachedMinimum_;
    }
    LayoutManager* manager = GetLayoutManager();
    bool settled = manager && manager->UsesSettledReports(*this);
    // A second cache outlives passes, valid while its version and epoch match those current for
    // the settled splitter.
    if (settled && settledMinimumVersion_ == settledVersion_ && settledMinimumEpoch_ == settledEpoch_) {
        cachedMinimum_ = settledMinimum_;
        return cachedMinimum_;
    }
    LayoutManagerElement* a = CountedFirst();
    LayoutManagerElement* b = CountedSecond();
    cachedMinimum_ = Combine(a ? a->GetMinimumSize() : PointT(), b ? b->GetMinimumSize() : PointT());
    if (settled) {
        settledMinimum_ = cachedMinimum_;
        settledMinimumVersion_ = settledVersion_;
        settledMinimumEpoch_ = settledEpoch_;
    }
    return cachedMinimum_;
}

void Splitter::DoGetConstraintSize(PointT& size) const {
    if (CachedReport(constraintStamp_, true)) {
        size = cachedConstraint_;
        return;
    }
    PointT ca, cb;
    if (LayoutManagerElement* a = CountedFirst()) {
        a->GetConstraintSize(ca);
    }
    if (LayoutManagerElement* b = CountedSecond()) {
        b->GetConstraintSize(cb);
    }
    cachedConstraint_ = Combine(ca, cb);
    size = cachedConstraint_;
}

bool Splitter::DoGetIsStretchy(bool inHeight) const {
    // Indexed by the axis flag, so width and height answers are cached apart.
    if (CachedReport(stretchyStamp_[inHeight], true)) {
        return cachedStretchy_[inHeight];
    }
    LayoutManagerElement* a = CountedFirst();
    LayoutManagerElement* b = CountedSecond();
    cachedStretchy_[inHeight] = (a && a->IsStretchy(inHeight)) || (b && b->IsStretchy(inHeight));
    return cachedStretchy_[inHeight];
}

void Splitter::DoGetSnapSizes(std::vector<PointT>& sizes) const {
    if (LayoutManagerElement* a = CountedFirst()) {
        a->GetSnapSizes(sizes);
    }
    if (LayoutManagerElement* b = CountedSecond()) {
        std::size_t start = sizes.size();
        b->GetSnapSizes(sizes);
        // The second side's sizes are shifted by the bar's pixel along the axis: a bar at 250
        // turns 100 into 350.
        long bar = GetPixelPlacement();
        for (std::size_t i = start; i < sizes.size(); ++i) {
            (vertical_ ? sizes[i].x : sizes[i].y) += static_cast<std::int32_t>(bar);
        }
    }
}

bool Splitter::AllowSnapping(bool inHeight, Frame* dragged) const {
    // Snapping is allowed only if every side present allows it; a missing side does not block it.
    if (LayoutManagerElement* a = CountedFirst(); a && !a->AllowSnapping(inHeight, dragged)) {
        return false;
    }
    if (LayoutManagerElement* b = CountedSecond(); b && !b->AllowSnapping(inHeight, dragged)) {
        return false;
    }
    return true;
}

} // namespace orvworkspace::workspace
