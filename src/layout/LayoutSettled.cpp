// What the layout remembers between passes about subtrees a pass would leave as they are, and the
// refresh marks that stand in for visiting a subtree to clear its constrained flags.
//
// A pass is deterministic: what it writes follows from the subtree's state, the pass's arguments,
// the frames' reports and the layout's containing rectangle and edge sizes. So when a pass over a
// subtree changed nothing, the same pass over the same, unchanged subtree changes nothing again,
// and can be left out. Every write that changes a node's value reports itself (NoteChange), which
// unmarks the node's splitter and the splitters above it; a splitter's marks imply its children's,
// so the walk up stops at the first splitter that has none. Constrained flags are not part of that
// state (no pass but a distribution reads them): a refresh that passes over a subtree leaves a
// time on its top splitter instead, and a flag counts only when written after every such time
// above it. A fit that keeps bars and passes over a subtree would set the flags of its visible
// bars; it leaves nothing, because the layout after an added frame, the only place that passes
// over subtrees, always refreshes them again before a distribution could read one.
#include "layout/Frame.h"
#include "layout/LayoutManager.h"
#include "layout/Splitter.h"

#include <algorithm>
#include <vector>

namespace orvworkspace::workspace {

void LayoutManagerElement::NoteChanged() {
    LayoutManager::NoteChange(this);
}

void LayoutManager::NoteChange(LayoutManagerElement* e) {
    ++changeCount;
    Splitter* s = AsSplitter(e);
    if (!s && e) {
        s = e->GetParent();
    }
    for (; s && s->settledPasses_ != 0; s = s->GetParent()) {
        s->settledPasses_ = 0;
        ++s->settledVersion_;
    }
}

LayoutManager::SettledScope::SettledScope(LayoutManager& manager)
    : manager_(manager) {
    if (manager.settledDepth_++ == 0) {
        manager.CheckHostTabSizes();
    }
}

void LayoutManager::CheckHostTabSizes() {
    // Frames' minimum sizes follow the host's tab sizes, which it may change without a word. Every
    // pass looks, so that marks made under other sizes are never taken for current ones.
    long width = GetTabMinWidth(), height = GetTabMinHeight();
    if (width != settledTabMinWidth_ || height != settledTabMinHeight_) {
        settledTabMinWidth_ = width;
        settledTabMinHeight_ = height;
        ForgetSettled();
    }
}

bool LayoutManager::SkipsSettled(Splitter const& s, SettledPass pass) const {
    return settledDepth_ > 0 && settledSkippingEnabled && s.settledEpoch_ == settledEpoch_ &&
           (s.settledPasses_ & pass) != 0;
}

bool LayoutManager::UsesSettledReports(Splitter const& s) const {
    return settledDepth_ > 0 && settledSkippingEnabled && s.settledEpoch_ == settledEpoch_ &&
           s.settledPasses_ != 0;
}

void LayoutManager::MarkSettled(Splitter& s, SettledPass pass, unsigned long changesBefore) const {
    if (changeCount != changesBefore) {
        return;
    }
    if (s.settledEpoch_ != settledEpoch_) {
        s.settledEpoch_ = settledEpoch_;
        s.settledPasses_ = 0;
    }
    s.settledPasses_ |= pass;
}

unsigned LayoutManager::FitPassOf(bool distribute, bool keep, PointT const* delta) const {
    if (delta || userAdjustingCount_ > 0) {
        return 0;
    }
    if (keep) {
        return SettledFitKeep; // keeping wins over distributing at every bar
    }
    return distribute ? 0u : unsigned(SettledFitPlain);
}

void LayoutManager::SettleMarksAbove(LayoutManagerElement* e) {
    std::vector<Splitter*>& path = pathAbove_;
    path.clear();
    for (Splitter* s = e ? e->GetParent() : nullptr; s; s = s->GetParent()) {
        path.push_back(s);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        Splitter* s = *it;
        if (s->clearedAt_ == 0) {
            continue;
        }
        for (LayoutManagerElement* child : {s->GetLeftOrTop(), s->GetRightOrBottom()}) {
            if (Splitter* c = AsSplitter(child)) {
                c->clearedAt_ = std::max(c->clearedAt_, s->clearedAt_);
            }
        }
        if (s->clearedAt_ > s->constrainedAt_) {
            s->constrained_ = false;
            s->constrainedAt_ = s->clearedAt_;
        }
        s->clearedAt_ = 0;
    }
}

} // namespace orvworkspace::workspace
