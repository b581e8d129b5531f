// Dragging bars: ranges and snap candidates fixed at the start, then every move clamps, snaps and
// relays out the two sides of each bar.
#include "layout/internal/SplitterTrackerMark2.h"

#include "layout/Frame.h"
#include "layout/LayoutManagerHostInterface.h"
#include "layout/Splitter.h"

#include <algorithm>

namespace orvworkspace::workspace {

namespace {

// Returns a reference so callers can write the coordinate along the bar's axis in place: x for a
// vertical bar, y for a horizontal one.
std::int32_t& Along(Splitter const* s, PointT& p) {
    return s->IsVertical() ? p.x : p.y;
}

} // namespace

// The half width comes from the first splitter's own layout manager when it has one, else from the
// given one.
SplitterTrackerMark2::SplitterTrackerMark2(LayoutManager* layoutManager,
                                           std::vector<Splitter*> const& splitters)
    : tabMinWidth_(layoutManager->GetTabMinWidth())
    , tabMinHeight_(layoutManager->GetTabMinHeight())
    , splitterHalfWidth_(splitters.empty() || !splitters.front()->GetLayoutManager()
                             ? layoutManager->GetSplitterHalfWidth()
                             : splitters.front()->GetLayoutManager()->GetSplitterHalfWidth())
    , layoutManager_(layoutManager) {
    // The start placement is the corrected fraction GetPlacement returns, not the raw stored
    // value.
    for (Splitter* s : splitters) {
        SplitterTrackRecord record;
        record.splitter = s;
        record.startPlacement = s->GetPlacement();
        records_.push_back(std::move(record));
    }
}

// Each bar is marked constrained before its range and candidates are worked out; both are then
// fixed for the whole drag.
void SplitterTrackerMark2::TrackBegin(PointT const& point) {
    startPoint_ = lastPoint_ = point;
    for (SplitterTrackRecord& record : records_) {
        record.splitter->SetConstrained(true);
        PrepareRecord(record);
    }
}

// The record keeps the copy, and the pointer goes to the list of the axis the bar moves along.
void SplitterTrackerMark2::AddCandidate(SplitterTrackRecord& record, SnapPoint point) {
    record.owned.push_back(std::make_unique<SnapPoint>(point));
    (record.splitter->IsVertical() ? record.snapsX : record.snapsY).push_back(record.owned.back().get());
}

// A bar running the same way as the dragged one, or not fully visible, is walked through; a
// visible crossing bar that is not stretchy offers its constraint size instead.
void SplitterTrackerMark2::Walk(SplitterTrackRecord& record, LayoutManagerElement* e, bool first) {
    Splitter* dragged = record.splitter;
    bool inHeight = !dragged->IsVertical();
    if (Splitter* s = AsSplitter(e)) {
        if (!s->IsVisible() || s->IsVertical() == dragged->IsVertical()) {
            // A bar behind the dragged one: it takes a tab's length of the range, and its frames are
            // looked at unless it gives way anyway.
            if (s->IsVisible()) {
                record.excluded.push_back(s);
                // Each visible parallel bar on a side later costs that side one more tab length of
                // range.
                ++(first ? record.countFirst : record.countSecond);
            }
            // A stretchy subtree gives way anyway, so its frames are not looked at.
            if (!s->IsStretchy(inHeight)) {
                if (s->IsLeftOrTopSubtreeVisible()) {
                    Walk(record, s->GetLeftOrTop(), first);
                }
                if (s->IsRightOrBottomSubtreeVisible()) {
                    Walk(record, s->GetRightOrBottom(), first);
                }
            }
        } else if (!s->IsStretchy(inHeight)) {
            PointT constraint;
            s->GetConstraintSize(constraint);
            long size = dragged->Along(constraint);
            // A zero constraint along the axis offers no position, so no candidate is added.
            if (size != 0) {
                AddCandidate(record, SnapPoint{dragged, size, s, nullptr, first});
            }
        }
    } else if (Frame* f = AsFrame(e)) {
        // On the first side the frame with the largest coordinate is kept, on the second the
        // smallest, which is the frame closest to the bar on each side.
        Frame*& nearest = first ? record.nearestFirstFrame : record.nearestSecondFrame;
        auto coordinate = [&](Frame* frame) {
            RectT r = frame->GetFrameLocalRect();
            return dragged->IsVertical() ? r.left : r.top;
        };
        if (!nearest || (first ? coordinate(f) > coordinate(nearest) : coordinate(f) < coordinate(nearest))) {
            nearest = f;
        }
    }
}

void SplitterTrackerMark2::PrepareRecord(SplitterTrackRecord& record) {
    Splitter* s = record.splitter;
    bool inHeight = !s->IsVertical();
    RectT location = s->GetLocation();
    record.rangeMin = s->Origin(location);
    record.rangeMax = s->Origin(location) + s->Extent(location);
    if (s->IsLeftOrTopSubtreeVisible()) {
        Walk(record, s->GetLeftOrTop(), true);
    }
    if (s->IsRightOrBottomSubtreeVisible()) {
        Walk(record, s->GetRightOrBottom(), false);
    }
    // The frames next to the bar offer their preferred sizes, unless their side gives way anyway.
    for (bool first : {true, false}) {
        LayoutManagerElement* child = first ? s->GetLeftOrTop() : s->GetRightOrBottom();
        Frame* nearest = first ? record.nearestFirstFrame : record.nearestSecondFrame;
        if (!child || !nearest || child->IsStretchy(inHeight)) {
            continue;
        }
        std::vector<PointT> sizes;
        nearest->GetSnapSizes(sizes);
        for (PointT const& size : sizes) {
            if (long along = s->Along(size)) {
                AddCandidate(record, SnapPoint{s, along, nullptr, nearest, first});
            }
        }
    }
    // Example: a vertical bar with left 0, width 400, tab width 20 and one parallel bar on the
    // first side gets the range 0 + 2×20 = 40 to 400 − 1×20 = 380.
    long tab = s->IsVertical() ? tabMinWidth_ : tabMinHeight_;
    record.rangeMin += (record.countFirst + 1) * tab;
    record.rangeMax -= (record.countSecond + 1) * tab;

    // The dragged bar is left out of the adjacent search so it does not snap to itself.
    record.excluded.push_back(s);
    std::vector<SnapPoint*>& snaps = s->IsVertical() ? record.snapsX : record.snapsY;
    // The size before the search marks where the appended pointers start, so that only those are
    // taken into `owned`.
    std::size_t before = snaps.size();
    long from = s->IsVertical() ? location.top : location.left;
    long to = s->IsVertical() ? location.Bottom() : location.Right();
    layoutManager_->FindAdjacentSnapPoints(s, s->IsVertical(), from, to, record.excluded, snaps);
    // The adjacent bars' points are handed over by pointer; this record owns them from here.
    for (auto it = snaps.begin() + static_cast<long>(before); it != snaps.end(); ++it) {
        record.owned.emplace_back(*it);
    }
}

void SplitterTrackerMark2::TrackMove(PointT const& point) {
    if (point == lastPoint_) {
        return;
    }
    // A refresh clears the constrained flag, so it is set again after each refresh.
    for (SplitterTrackRecord& record : records_) {
        layoutManager_->RefreshVisibility(record.splitter);
        record.splitter->SetConstrained(true);
    }
    // The snap flags and position are shared by all records, so in a crossing, once one bar on an
    // axis snaps, later bars on that axis take the same position.
    bool snappedX = false, snappedY = false;
    PointT snapPos;
    for (SplitterTrackRecord& record : records_) {
        MoveRecord(record, point, snappedX, snappedY, snapPos);
    }
    lastPoint_ = point;
    if (LayoutManagerHostInterface* host = layoutManager_->GetHostInterface()) {
        host->UpdateNow();
    }
}

void SplitterTrackerMark2::MoveRecord(SplitterTrackRecord& record, PointT const& point, bool& snappedX,
                                      bool& snappedY, PointT& snapPos) {
    Splitter* s = record.splitter;
    bool inHeight = !s->IsVertical();
    bool snapping = layoutManager_->SplitterSnappingEnabled();
    PointT target = point;
    bool& snapped = s->IsVertical() ? snappedX : snappedY;
    if (snapped) {
        // An earlier bar on this axis snapped: this one follows it exactly, range or not.
        Along(s, target) = Along(s, snapPos);
    } else {
        std::vector<SnapPoint*> const& candidates = s->IsVertical() ? record.snapsX : record.snapsY;
        // The first candidate that snaps wins, in the order they were gathered: crossing bars and
        // nearest frames first, then adjacent bars.
        if (snapping && !candidates.empty()) {
            for (SnapPoint* candidate : candidates) {
                snapped = candidate->Snap(target);
                if (snapped) {
                    break;
                }
            }
        }
        // The upper bound is raised to rangeMin when the range is inverted, since std::clamp needs
        // lo ≤ hi; with rangeMin 200 and rangeMax 150 the bar is pinned at 200.
        Along(s, target) = std::int32_t(
            std::clamp<long>(Along(s, target), record.rangeMin, std::max(record.rangeMin, record.rangeMax)));
        if (snapped) {
            Along(s, snapPos) = Along(s, target);
        }
    }
    PointT delta;
    // The delta is taken from the bar's current pixel position; when it is zero nothing moves and
    // the relayout is skipped.
    Along(s, delta) = std::int32_t(Along(s, target) - s->GetPixelPlacement());
    if (Along(s, delta) == 0) {
        return;
    }
    s->SetPixelPlacement(Along(s, target));
    auto givesWay = [&](LayoutManagerElement* child) { return !child || child->IsStretchy(inHeight); };
    // With snapping off, both flags are true; with it on, a side's flag is true only when that
    // side is absent or stretchy.
    bool keepFirst = !snapping || givesWay(s->GetLeftOrTop());
    bool keepSecond = !snapping || givesWay(s->GetRightOrBottom());
    layoutManager_->LayoutSplitterChildren(s, true, keepFirst, keepSecond, &delta);
}

} // namespace orvworkspace::workspace
