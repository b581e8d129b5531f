// The split tree's edits, walks, hit tests, structure check and dump. Sizing and relayout live in
// LayoutSizing.cpp.
#include "layout/LayoutManager.h"

#include "layout/Frame.h"
#include "layout/FrameDataProxy.h"
#include "layout/LayoutManagerHostInterface.h"
#include "layout/LayoutWalk.h"
#include "layout/Splitter.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace orvworkspace::workspace {

namespace {

// Calls visit for e and every node below it, a node before its first subtree before its second.
template <typename Visit> void PreOrder(LayoutManagerElement* e, Visit&& visit) {
    // Adapts ForEachNode's reference callback to a pointer one, so callers can hand each node
    // straight to AsSplitter or AsFrame.
    ForEachNode(e, [&](LayoutManagerElement& node) { visit(&node); });
}

// The child that is not `child`, or null when child is neither.
LayoutManagerElement* OtherChild(Splitter* parent, LayoutManagerElement* child) {
    if (parent->GetLeftOrTop() == child) {
        return parent->GetRightOrBottom();
    }
    if (parent->GetRightOrBottom() == child) {
        return parent->GetLeftOrTop();
    }
    return nullptr;
}

} // namespace

// Counts the nesting of edits; only the outermost scope's end runs the structure check, and only
// in debug builds with editChecksEnabled set, so nested edits such as RemoveFrame calling
// SetMaximizedFrame check the tree once it is whole again.
class LayoutManager::EditScope {
public:
    explicit EditScope(LayoutManager& manager)
        : manager_(manager) {
        ++manager_.editDepth_;
    }
    ~EditScope() {
        if (--manager_.editDepth_ == 0 && editChecksEnabled) {
#ifndef NDEBUG
            manager_.AssertStructureOK();
#endif
        }
    }
    // A copy would decrement the depth twice for one increment.
    EditScope(EditScope const&) = delete;
    EditScope& operator=(EditScope const&) = delete;

private:
    LayoutManager& manager_;
};

// The root splitter is a holder: its first child is the real root, and it never takes a second
// one.
LayoutManager::LayoutManager(LayoutManagerHostInterface* host)
    : host_(host)
    , rootSplitter_(std::make_unique<Splitter>(this, false)) {}

LayoutManager::~LayoutManager() {
    // Frames outlive the layout with their widgets; they must not point into freed splitters.
    for (Frame* f : GetFrames()) {
        f->SetParent(nullptr);
    }
    // Only splitters are deleted here; frames belong to their widgets and placeholders to
    // reanimatableProxies_, while the holder is freed by its unique_ptr.
    DeleteSplittersBelow(GetRoot());
}

void LayoutManager::DeleteSplittersBelow(LayoutManagerElement* e) {
    // Splitters are collected first and deleted afterwards, because deleting during the walk would
    // free nodes the walk still reads.
    std::vector<Splitter*> splitters;
    PreOrder(e, [&](LayoutManagerElement* node) {
        if (Splitter* s = AsSplitter(node)) {
            splitters.push_back(s);
        }
    });
    for (Splitter* s : splitters) {
        delete s;
    }
}

// Null when the tree is empty.
LayoutManagerElement* LayoutManager::GetRoot() const {
    return rootSplitter_->GetLeftOrTop();
}

// Without a host, layout and snapping are off and the tab minima are 0.
bool LayoutManager::LayoutEnabled() const {
    return host_ && host_->GetLayoutEnabled();
}
bool LayoutManager::SplitterSnappingEnabled() const {
    return host_ && host_->GetSplitterSnappingEnabled();
}
long LayoutManager::GetTabMinHeight() const {
    return host_ ? host_->GetTabMinHeight() : 0;
}
long LayoutManager::GetTabMinWidth() const {
    return host_ ? host_->GetTabMinWidth() : 0;
}

// Climbs parent links to this layout's holder, checking at each step that the parent really holds
// the node, so a stale parent link, a null parent or another layout's tree all give false; the
// holder itself is not counted as in the tree.
bool LayoutManager::IsInTree(LayoutManagerElement const* e) const {
    if (!e) {
        return false;
    }
    for (LayoutManagerElement const* node = e; node != rootSplitter_.get();) {
        Splitter* parent = node->GetParent();
        if (!parent || (parent->GetLeftOrTop() != node && parent->GetRightOrBottom() != node)) {
            return false;
        }
        node = parent;
    }
    return e != rootSplitter_.get();
}

// --- Tree edits ---

void LayoutManager::SetRootFrame(Frame* f, RectT const& rect) {
    EditScope edit(*this);
    // Null frames and frames already placed are ignored.
    if (!f || IsInTree(f)) {
        return;
    }
    if (LayoutManagerElement* oldRoot = GetRoot()) {
        // While the current tree shows something, the call does nothing and the frame is not
        // added.
        if (rootSplitter_->GetLeftOrTopVisibleFlag()) {
            return;
        }
        // The whole tree is hidden (say only placeholders are left): the new frame goes above it.
        SettleMarksAbove(oldRoot);
        // A new horizontal splitter takes the root slot, with the new frame first and the hidden
        // old tree second.
        Splitter* s = new Splitter(this, false);
        s->SetParent(rootSplitter_.get());
        rootSplitter_->SetLeftOrTop(s);
        s->SetLeftOrTop(f);
        s->SetRightOrBottom(oldRoot);
        f->SetParent(s);
        oldRoot->SetParent(s);
    } else {
        rootSplitter_->SetLeftOrTop(f);
        f->SetParent(rootSplitter_.get());
    }
    f->SetLayoutManager(this);
    Layout(rect, false, true, false);
}

void LayoutManager::AddFrame(Frame* target, InsertionType side, Frame* newFrame) {
    EditScope edit(*this);
    SettledScope settled(*this);
    // A null frame, a frame added beside itself, or one already in the tree is ignored.
    if (!newFrame || newFrame == target || IsInTree(newFrame)) {
        return;
    }
    newFrame->SetLayoutManager(this);
    // Target and side play no part here; the first branch is marked visible so the new root counts
    // as shown.
    if (!GetRoot()) {
        // Nothing to put it beside: the new frame starts the tree.
        rootSplitter_->SetLeftOrTop(newFrame);
        newFrame->SetParent(rootSplitter_.get());
        rootSplitter_->SetLeftOrTopVisible(true);
        Layout(containingRect_, false, true, false);
        return;
    }
    RefreshVisibility(rootSplitter_.get());
    // Leaving the maximised state first shows the hidden frames again, so the new frame is laid
    // out among them.
    if (maximizedFrame_) {
        SetMaximizedFrame(nullptr);
    }
    // Left and Right give a vertical splitter, Top and Bottom a horizontal one.
    Splitter* s = new Splitter(this, side == Left || side == Right);
    MajorizeSplitter(s);
    // A target that is not in this tree is taken as the whole layout, so the frame still lands.
    LayoutManagerElement* anchor = IsInTree(target) ? static_cast<LayoutManagerElement*>(target) : GetRoot();
    SettleMarksAbove(anchor);
    // The parent is read before it is overwritten; when the anchor is the root it is the holder,
    // and ReplaceElement puts s into exactly the slot the anchor held.
    Splitter* parent = anchor->GetParent();
    anchor->SetParent(s);
    s->SetParent(parent);
    parent->ReplaceElement(anchor, s);
    // Left and Top put the new frame in the first slot, Right and Bottom in the second.
    if (side == Left || side == Top) {
        s->SetLeftOrTop(newFrame);
        s->SetRightOrBottom(anchor);
    } else {
        s->SetLeftOrTop(anchor);
        s->SetRightOrBottom(newFrame);
    }
    newFrame->SetParent(s);
    LayoutNewFrame(newFrame);
}

void LayoutManager::RemoveFrame(Frame* f, bool keepPlace, bool rememberFrame) {
    EditScope edit(*this);
    // Frames not in this tree are ignored.
    if (!IsInTree(f)) {
        return;
    }
    if (maximizedFrame_) {
        SetMaximizedFrame(nullptr);
    }
    SettleMarksAbove(f);
    // Parent, grandparent, nearest visible splitter and major splitter are all read before the
    // tree changes, since the parent may be deleted below.
    Splitter* parent = f->GetParent();
    Splitter* grandParent = parent->GetParent();
    Splitter* visible = FindNearestVisibleSplitter(f);
    Splitter* major = visible ? FindMajorSplitter(visible) : nullptr;

    // With keepPlace the frame's slot is kept by a placeholder and its branch marked hidden, so
    // ReanimateFrame can later put a frame back in the same place.
    if (keepPlace) {
        bool wasFirst = parent->GetLeftOrTop() == f;
        TabDataList first, second, third;
        f->GetTabData(first, second, third);
        std::unique_ptr<FrameDataProxy> made;
        // Remembering builds the placeholder from the frame and only the second tab list;
        // otherwise the three lists are joined in order and no frame is kept.
        if (rememberFrame) {
            made = std::make_unique<FrameDataProxy>(this, f, second);
        } else {
            first.insert(first.end(), second.begin(), second.end());
            first.insert(first.end(), third.begin(), third.end());
            made = std::make_unique<FrameDataProxy>(this, std::move(first));
        }
        FrameDataProxy* proxy = made.get();
        proxy->SetParent(parent);
        // Ownership moves into reanimatableProxies_ before the placeholder enters the tree.
        reanimatableProxies_.push_back(std::move(made));
        parent->ReplaceElement(f, proxy);
        if (wasFirst) {
            parent->SetLeftOrTopVisible(false);
        } else {
            parent->SetRightOrBottomVisible(false);
        }
    } else {
        // Otherwise the parent collapses: the sibling takes its slot in the grandparent and the
        // parent is deleted unless it is a preview copy. When the parent is the holder (no
        // grandparent) or has no sibling, only the frame's slot is cleared; removing a lone root
        // frame thus empties the tree.
        LayoutManagerElement* sibling = OtherChild(parent, f);
        if (sibling && grandParent) {
            grandParent->ReplaceElement(parent, sibling);
            sibling->SetParent(grandParent);
            if (!parent->IsPreviewCopy()) {
                delete parent;
            }
            // The major splitter was just deleted; it is found again from the sibling when that is
            // a splitter, else dropped.
            if (major == parent) {
                Splitter* s = AsSplitter(sibling);
                major = s ? FindMajorSplitter(s) : nullptr;
            }
        } else {
            parent->ReplaceElement(f, nullptr);
        }
    }
    f->SetParent(nullptr);

    // When layout is disabled the tree changes without any relayout or refit.
    if (LayoutEnabled()) {
        Layout(containingRect_, false, true, false);
        if (major) {
            FitNodeToRect(major, major->GetLocation(), containingRect_, true, true, false, nullptr);
        }
    }
}

void LayoutManager::SwapRoot(Splitter* newRoot) {
    EditScope edit(*this);
    // Swapping in the current holder is a no-op.
    if (newRoot == rootSplitter_.get()) {
        return;
    }
    // The old frames are gathered while the old tree is still reachable.
    std::vector<Frame*> oldFrames = GetFrames();
    // Sorted addresses in one block rather than a node per splitter: a restore of many frames
    // swaps out as many splitters, and looks up each old frame's parent among them.
    std::vector<Splitter*> oldSplitters;
    PreOrder(GetRoot(), [&](LayoutManagerElement* e) {
        if (Splitter* s = AsSplitter(e)) {
            oldSplitters.push_back(s);
        }
    });
    std::sort(oldSplitters.begin(), oldSplitters.end(), std::less<>());
    oldSplitters.erase(std::unique(oldSplitters.begin(), oldSplitters.end()), oldSplitters.end());

    // The new root is the caller's tree, handed over; the old root goes with the old splitters.
    std::unique_ptr<Splitter> oldRoot = std::move(rootSplitter_);
    rootSplitter_.reset(newRoot);
    // A null new root leaves an empty tree behind a fresh holder.
    if (!rootSplitter_) {
        rootSplitter_ = std::make_unique<Splitter>(this, false);
    }
    rootSplitter_->SetParent(nullptr);
    // Frames that did not move into the new tree no longer have a parent here. Told before the old
    // splitters go, so that no pointer to a deleted one is compared.
    for (Frame* f : oldFrames) {
        // Only frames whose parent was an old splitter or the old holder are detached; a frame
        // already parented in the new tree keeps its link.
        if (std::binary_search(oldSplitters.begin(), oldSplitters.end(), f->GetParent(), std::less<>()) ||
            f->GetParent() == oldRoot.get()) {
            f->SetParent(nullptr);
        }
    }
    for (Splitter* s : oldSplitters) {
        delete s;
    }
    // Clearing frees the old tree's placeholders; the old holder is freed when oldRoot leaves
    // scope.
    reanimatableProxies_.clear();
    rootSplitter_->SetLayoutManager(this);
    // Every node of the new tree is claimed by this layout, and its placeholders are adopted so
    // the layout now deletes them.
    PreOrder(GetRoot(), [&](LayoutManagerElement* e) {
        e->SetLayoutManager(this);
        if (FrameDataProxy* proxy = AsPlaceholder(e)) {
            reanimatableProxies_.emplace_back(proxy); // the new tree's placeholders are ours now
        }
    });
    // Frames hidden by a maximise that did not come along are no longer this layout's to show; if
    // the maximised frame itself did not come along, the ones that did are shown again.
    framesHiddenByMaximize_.remove_if([&](Frame* f) { return !IsInTree(f); });
    if (maximizedFrame_ && !IsInTree(maximizedFrame_)) {
        maximizedFrame_ = nullptr;
        for (Frame* hidden : framesHiddenByMaximize_) {
            hidden->ShowFrame(true);
        }
        framesHiddenByMaximize_.clear();
    }
}

void LayoutManager::SetStaticBorderFrame(Frame* f, RectT const& rect, InsertionType type, bool relayout) {
    EditScope edit(*this);
    // One frame per side; storing null makes the side read as absent, same as never set. The frame
    // is recorded only and is not put into the tree.
    staticBorderFrames_[type] = f;
    if (relayout) {
        Layout(rect, false, true, true);
    }
}

Frame* LayoutManager::GetStaticBorderFrame(InsertionType type) const {
    auto it = staticBorderFrames_.find(type);
    return it == staticBorderFrames_.end() ? nullptr : it->second;
}

bool LayoutManager::HasStaticBorderFrame(InsertionType type) const {
    return GetStaticBorderFrame(type) != nullptr;
}

void LayoutManager::SetMaximizedFrame(Frame* f) {
    EditScope edit(*this);
    // Maximising the frame that already is, or one outside the tree, is ignored; null always
    // proceeds, showing any hidden frames and relaying out.
    if (f && (f == maximizedFrame_ || !IsInTree(f))) {
        return;
    }
    if (f && maximizedFrame_) {
        // Going straight from one maximised frame to another: bring the others back first, or they
        // would stay hidden for good.
        SetMaximizedFrame(nullptr);
    }
    maximizedFrame_ = f;
    if (!f) {
        for (Frame* hidden : framesHiddenByMaximize_) {
            hidden->ShowFrame(true);
        }
        framesHiddenByMaximize_.clear();
    } else {
        // Only frames shown at this moment are recorded, so restoring later does not show frames
        // that were hidden for other reasons.
        framesHiddenByMaximize_.clear();
        for (Frame* other : GetFrames()) {
            if (other != f && other->IsFrameShown()) {
                framesHiddenByMaximize_.push_back(other);
                other->ShowFrame(false);
            }
        }
    }
    Layout(containingRect_, false, true, false);
}

// Climbs while the parent has the same orientation, stopping below the holder since the holder has
// no parent. Example: vertical s under vertical p under horizontal q gives p; a splitter with no
// parent gives itself.
Splitter* LayoutManager::FindMajorSplitter(Splitter* s) const {
    if (!s) {
        return nullptr;
    }
    Splitter* top = s;
    for (Splitter* p = s->GetParent(); p && p->GetParent() && p->IsVertical() == s->IsVertical();
         p = p->GetParent()) {
        top = p;
    }
    return top;
}

void LayoutManager::MajorizeSplitter(Splitter* s) {
    EditScope edit(*this);
    if (!s) {
        return;
    }
    RefreshVisibility(rootSplitter_.get());
    // The target rectangle is the major splitter's, taken before the rotations change locations.
    Splitter* major = FindMajorSplitter(s);
    if (major == s) {
        return;
    }
    Splitter* top = major->GetParent();
    RectT location = major->GetLocation();
    RefreshVisibility(major);
    SettleMarksAbove(s);
    // Each pass is a tree rotation that lifts s one level and keeps the order of the leaves: q=(A,
    // s=(B,C)) becomes s=(q=(A,B), C), and the mirrored case likewise.
    while (s->GetParent() != top) {
        Splitter* q = s->GetParent();
        Splitter* g = q->GetParent();
        LayoutManagerElement* t;
        if (q->GetRightOrBottom() == s) {
            t = s->GetLeftOrTop();
            s->SetLeftOrTop(q);
            q->SetRightOrBottom(t);
        } else {
            t = s->GetRightOrBottom();
            s->SetRightOrBottom(q);
            q->SetLeftOrTop(t);
        }
        s->SetParent(g);
        q->SetParent(s);
        // The moved child may be an empty slot.
        if (t) {
            t->SetParent(q);
        }
        if (g->GetRightOrBottom() == q) {
            g->SetRightOrBottom(s);
        } else {
            g->SetLeftOrTop(s);
        }
        // Swapping locations makes s cover the rectangle q covered.
        RectT sLocation = s->GetLocation();
        s->SetLocation(q->GetLocation());
        q->SetLocation(sLocation);
    }
    if (LayoutEnabled()) {
        // The lifted splitter is refitted into the old major's rectangle, then its visibility
        // refreshed.
        FitNodeToRect(s, location, containingRect_, true, true, true, nullptr);
        RefreshVisibility(s);
    }
}

// --- Placeholders ---

FrameDataProxy* LayoutManager::FindFrameForReanimation(std::string const& tabType) const {
    // The first placeholder in list order with that tab type wins.
    for (auto const& proxy : reanimatableProxies_) {
        if (proxy->HasTabType(tabType)) {
            return proxy.get();
        }
    }
    return nullptr;
}

FrameDataProxy* LayoutManager::FindFrameForReanimation(Frame const* f) const {
    for (auto const& proxy : reanimatableProxies_) {
        // Only placeholders that kept a frame are compared.
        if (proxy->HasFrame() && proxy->IsFrame(f)) {
            return proxy.get();
        }
    }
    return nullptr;
}

void LayoutManager::ReanimateFrame(LayoutManagerElement* proxy, Frame* f) {
    EditScope edit(*this);
    auto listed = std::find_if(reanimatableProxies_.begin(), reanimatableProxies_.end(),
                               [&](std::unique_ptr<FrameDataProxy> const& p) { return p.get() == proxy; });
    // The placeholder must be one this layout lists and still in a slot, and the frame must be
    // non-null and not already placed.
    if (!f || listed == reanimatableProxies_.end() || !proxy->GetParent() || IsInTree(f)) {
        return;
    }
    if (maximizedFrame_) {
        SetMaximizedFrame(nullptr);
    }
    Splitter* parent = proxy->GetParent();
    bool wasFirst = parent->GetLeftOrTop() == proxy;
    f->SetParent(parent);
    f->SetLayoutManager(this);
    // The frame takes the placeholder's slot in the same splitter.
    parent->ReplaceElement(proxy, f);
    if (wasFirst) {
        parent->SetLeftOrTopVisible(true);
    } else {
        parent->SetRightOrBottomVisible(true);
    }
    // Make the way up visible: each ancestor shows the branch leading here, up to the first
    // splitter that already shows both.
    LayoutManagerElement* previous = f;
    for (Splitter* s = parent; s && !s->IsVisible(); s = s->GetParent()) {
        if (s->GetLeftOrTop() == previous) {
            s->SetLeftOrTopVisible(true);
        } else if (s->GetRightOrBottom() == previous) {
            s->SetRightOrBottomVisible(true);
        }
        previous = s;
    }
    // The placeholder is destroyed only after leaving the tree; the proxy pointer must not be used
    // after this.
    reanimatableProxies_.erase(listed); // frees the placeholder
}

// --- Walks and queries ---

std::vector<Frame*> LayoutManager::GetFrames() const {
    // Frames only, in pre-order; placeholders are left out, and an empty tree gives an empty list.
    std::vector<Frame*> frames;
    PreOrder(GetRoot(), [&](LayoutManagerElement* e) {
        if (Frame* f = AsFrame(e)) {
            frames.push_back(f);
        }
    });
    return frames;
}

// Only visible splitters are listed; the holder never is, since the walk starts at the real root.
std::vector<Splitter*> LayoutManager::GetSplitters() const {
    std::vector<Splitter*> splitters;
    PreOrder(GetRoot(), [&](LayoutManagerElement* e) {
        Splitter* s = AsSplitter(e);
        if (s && s->IsVisible()) {
            splitters.push_back(s);
        }
    });
    return splitters;
}

// Vertical splitters match when they share top and bottom edges, horizontal ones when they share
// left and right; s itself is left out and need not be visible.
std::vector<Splitter*> LayoutManager::FindAllSplittersInSameRowCol(Splitter* s) const {
    std::vector<Splitter*> result;
    if (!s) {
        return result;
    }
    RectT ref = s->GetLocation();
    for (Splitter* other : GetSplitters()) {
        RectT r = other->GetLocation();
        bool same = s->IsVertical() ? (r.top == ref.top && r.Bottom() == ref.Bottom())
                                    : (r.left == ref.left && r.Right() == ref.Right());
        if (other != s && same) {
            result.push_back(other);
        }
    }
    return result;
}

std::vector<Splitter*> LayoutManager::FindSplittersContainingPoint(long x, long y) const {
    std::vector<Splitter*> result;
    // While a frame is maximised no splitter is hit, so no splitter cursor is offered.
    if (maximizedFrame_) {
        return result;
    }
    for (Splitter* s : GetSplitters()) {
        if (s->ContainsPoint(x, y)) {
            result.push_back(s);
        }
    }
    return result;
}

LayoutManager::CursorType LayoutManager::HitCheckCursor(long x, long y) const {
    std::vector<Splitter*> hits = FindSplittersContainingPoint(x, y);
    if (hits.empty()) {
        return NoSplitter;
    }
    // Two or more splitters under the point are a crossing.
    if (hits.size() > 1) {
        return SplitterCrossing;
    }
    return hits.front()->IsVertical() ? VerticalSplitter : HorizontalSplitter;
}

// Empty when the tree is sound, else the first problem found. The walk keeps its own stack, pushes
// only splitters, and records every child so a node reached twice is caught.
std::string LayoutManager::StructureProblem(bool checkVisibility) const {
    if (!rootSplitter_) {
        return "there is no root splitter";
    }
    if (rootSplitter_->GetParent() || rootSplitter_->GetRightOrBottom()) {
        return "the root splitter has a parent or a second child";
    }
    if (rootSplitter_->GetLayoutManager() != this) {
        return "the root splitter belongs to another layout";
    }
    std::set<LayoutManagerElement const*> seen;
    std::vector<FrameDataProxy*> placeholders;
    std::vector<LayoutManagerElement*> pending{rootSplitter_.get()};
    while (!pending.empty()) {
        Splitter* s = AsSplitter(pending.back());
        pending.pop_back();
        for (LayoutManagerElement* child : {s->GetLeftOrTop(), s->GetRightOrBottom()}) {
            if (!child) {
                continue;
            }
            if (!seen.insert(child).second) {
                return "a node occurs twice in the tree";
            }
            if (child->GetParent() != s) {
                return "a node's parent link does not lead to the splitter holding it";
            }
            if (child->GetLayoutManager() != this) {
                return "a node of the tree belongs to another layout";
            }
            if (AsSplitter(child)) {
                pending.push_back(child);
            } else if (FrameDataProxy* proxy = AsPlaceholder(child)) {
                placeholders.push_back(proxy);
            }
        }
    }
    // A multiset, so a placeholder listed twice has count 2 and fails. Example: tree holds P1,
    // list holds P1 and P2, so sizes 1 and 2 differ.
    std::multiset<FrameDataProxy const*> listed;
    for (auto const& proxy : reanimatableProxies_) {
        listed.insert(proxy.get());
    }
    if (placeholders.size() != listed.size() ||
        !std::all_of(placeholders.begin(), placeholders.end(),
                     [&](FrameDataProxy* p) { return listed.count(p) == 1; })) {
        return "the placeholders in the tree and the layout's list of them differ";
    }
    if (maximizedFrame_ && !seen.count(maximizedFrame_)) {
        return "the maximised frame is not in the tree";
    }
    if (checkVisibility) {
        // Returns whether a subtree shows anything: a frame by its shown state, a placeholder
        // never. A branch counts only when its child exists, and only the first disagreement with
        // a splitter's flags is kept.
        std::function<bool(LayoutManagerElement*, std::string&)> visible = [&](LayoutManagerElement* e,
                                                                               std::string& problem) {
            if (Frame* f = AsFrame(e)) {
                return f->IsFrameShown();
            }
            Splitter* s = AsSplitter(e);
            if (!s) {
                return false;
            }
            bool a = visible(s->GetLeftOrTop(), problem);
            bool b = visible(s->GetRightOrBottom(), problem);
            if (problem.empty() &&
                (a != s->GetLeftOrTopVisibleFlag() || b != s->GetRightOrBottomVisibleFlag())) {
                problem = "a splitter's branch flags disagree with the frames' shown state";
            }
            return (a && s->GetLeftOrTop()) || (b && s->GetRightOrBottom());
        };
        std::string problem;
        visible(rootSplitter_.get(), problem);
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

void LayoutManager::AssertStructureOK() const {
    // The string goes unused in builds where assert compiles away.
    [[maybe_unused]] std::string problem = StructureProblem();
    assert(problem.empty() && "the layout tree is malformed");
}

namespace {

// The Graphviz text of a tree. Nodes are numbered in pre-order, so two dumps of the same tree are
// the same text; missing children get numbers after all the nodes, in the order they are met, and
// are drawn as points.
class GraphvisWriter : public LayoutVisitor {
public:
    GraphvisWriter(std::ostream& out, LayoutManagerElement* root)
        : out_(out) {
        // Ids are given before the walk so an edge can name a child not yet visited; they start at
        // 1.
        ForEachNode(root, [&](LayoutManagerElement& e) { ids_[&e] = next_++; });
    }
    void EnterSplitter(Splitter& s) override {
        RectT l = s.GetLocation();
        unsigned long id = ids_[&s];
        // The label gives orientation, pixel placement, and the location's edges, bottom and right
        // computed from top plus height and left plus width.
        out_ << id << " [label=\"" << (s.IsVertical() ? "V Split s:" : "--H Split-- s:")
             << s.GetPixelPlacement() << " l:" << l.left << " t:" << l.top << " b:" << l.top + l.height
             << " r:" << l.left + l.width << "\"];\n";
        for (LayoutManagerElement* child : {s.GetLeftOrTop(), s.GetRightOrBottom()}) {
            // A missing child gets a fresh id after all nodes and is queued under its parent;
            // VisitMissing takes these ids first in, first out, so each point is drawn with the id
            // its edge used.
            unsigned long childId = child ? ids_[child] : next_++;
            if (!child) {
                missing_[&s].push_back(childId);
            }
            out_ << id << " -> " << childId << ";\n";
        }
    }
    void VisitFrame(Frame& f) override { out_ << ids_[&f] << " [shape=box,label=\"Frame\"];\n"; }
    void VisitPlaceholder(FrameDataProxy& p) override {
        out_ << ids_[&p] << " [shape=box,style=dashed,label=\"Placeholder\"];\n";
    }
    void VisitMissing(Splitter& parent) override {
        std::vector<unsigned long>& pending = missing_[&parent];
        out_ << pending.front() << " [shape=point];\n";
        pending.erase(pending.begin());
    }

private:
    std::ostream& out_;
    std::map<LayoutManagerElement const*, unsigned long> ids_;
    std::map<Splitter const*, std::vector<unsigned long>> missing_;
    unsigned long next_ = 1;
};

} // namespace

void LayoutManager::DumpToGraphvis(std::ostream& out) const {
    // The text is one complete digraph block, with no newline after the closing brace.
    out << "digraph ORVLayoutManager {\n";
    GraphvisWriter writer(out, GetRoot());
    WalkLayout(GetRoot(), writer);
    out << "}";
}

} // namespace orvworkspace::workspace
