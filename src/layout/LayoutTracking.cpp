// Starting a splitter drag: the tracker for the bars under the mouse, and the walk for the bars a
// dragged one may line up with.
#include "layout/LayoutManager.h"
#include "layout/SnapPoint.h"
#include "layout/Splitter.h"
#include "layout/internal/SplitterTrackerMark2.h"

#include <algorithm>

namespace orvworkspace::workspace {

void LayoutManager::AcquireTracker(long x, long y, orvcore::utility::ScopedPtr<Tracker>& out) {
    // Reset first, so a point over no bar leaves out empty.
    out.reset();
    std::vector<Splitter*> hits = FindSplittersContainingPoint(x, y);
    if (hits.empty()) {
        return;
    }
    // Every hit splitter is majorized before the tracker is built from the same list.
    for (Splitter* s : hits) {
        MajorizeSplitter(s);
    }
    out = std::make_unique<SplitterTrackerMark2>(this, hits);
}

void LayoutManager::FindAdjacentSnapPoints(Splitter* dragged, bool vertical, long, long,
                                           std::vector<Splitter*> const& excluded,
                                           std::vector<SnapPoint*>& out) {
    DoFindAdjacentSnapPoints(dragged, rootSplitter_.get(), vertical, excluded, out);
}

void LayoutManager::DoFindAdjacentSnapPoints(Splitter* dragged, Splitter* start, bool vertical,
                                             std::vector<Splitter*> const& excluded,
                                             std::vector<SnapPoint*>& out) {
    // Follows the chain of right or bottom splitters. The first one that is hidden, of the other
    // orientation or excluded ends this chain, and nothing after it is visited. Each accepted bar
    // yields a candidate for its own position (offset 0), and its left or top splitter is searched
    // the same way when that side is visible.
    for (Splitter* s = start; s; s = AsSplitter(s->GetRightOrBottom())) {
        if (!s->IsVisible() || s->IsVertical() != vertical ||
            std::find(excluded.begin(), excluded.end(), s) != excluded.end()) {
            return;
        }
        out.push_back(new SnapPoint{dragged, 0, s, nullptr, true});
        if (Splitter* first = AsSplitter(s->GetLeftOrTop()); first && s->IsLeftOrTopSubtreeVisible()) {
            DoFindAdjacentSnapPoints(dragged, first, vertical, excluded, out);
        }
    }
}

} // namespace orvworkspace::workspace
