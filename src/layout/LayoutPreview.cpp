// What-if layouts: the tree is copied with stand-in frames and window, the edit is made on the copy,
// and the rectangle a frame would get is read back. Every copy is freed before returning.
#include "layout/Frame.h"
#include "layout/FrameDataProxy.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutWalk.h"
#include "layout/internal/FrameHostProxy.h"
#include "layout/internal/PreviewSplitter.h"
#include "layout/internal/ProxyMgrHostInterface.h"

#include <memory>
#include <set>

namespace orvworkspace::workspace {

namespace {

void CollectSplitters(LayoutManagerElement* e, std::set<Splitter*>& out) {
    ForEachNode(e, [&](LayoutManagerElement& node) {
        if (Splitter* s = AsSplitter(&node)) {
            out.insert(s);
        }
    });
}

// The first copied frame, in walk order, standing for the real host.
Frame* FindCopy(LayoutManagerElement* e, FrameHostInterface const* realHost) {
    struct Search : LayoutVisitor {
        explicit Search(FrameHostInterface const* host)
            : realHost(host) {}
        void VisitFrame(Frame& f) override {
            if (static_cast<FrameHostProxy*>(f.GetHostInterface())->GetRealHost() == realHost) {
                found = &f;
            }
        }
        bool Finished() const override { return found != nullptr; }
        FrameHostInterface const* realHost;
        Frame* found = nullptr;
    } search(realHost);
    if (realHost) {
        WalkLayout(e, search);
    }
    return search.found;
}

} // namespace

LayoutManager::LayoutManager(LayoutManager const& source, LayoutManagerHostInterface* host,
                             std::unique_ptr<Splitter> root, RectT const& rect)
    : host_(host)
    , rootSplitter_(std::move(root))
    , containingRect_(rect)
    , borderSize_(source.borderSize_)
    , splitterHalfWidth_(source.splitterHalfWidth_) {
    // Every node of the copy answers to this layout, so its passes remember subtree reports like
    // any layout's instead of asking the original, which is not laying out.
    ForEachNode(rootSplitter_.get(), [this](LayoutManagerElement& e) { e.SetLayoutManager(this); });
}

RectT LayoutManager::PreviewMoveFrame(Frame* newFrame, Frame* target, InsertionType side,
                                      Frame* leaving) const {
    if (!newFrame || (leaving && leaving == target)) {
        return RectT();
    }
    auto owned = std::make_unique<PreviewSplitter>(*rootSplitter_);
    PreviewSplitter* copy = owned.get();
    Frame* copiedTarget = target ? FindCopy(copy, target->GetHostInterface()) : nullptr;
    Frame* copiedLeaving = leaving ? FindCopy(copy, leaving->GetHostInterface()) : nullptr;
    ProxyMgrHostInterface window;
    FrameHostProxy newHost(newFrame->GetHostInterface());
    Frame added(nullptr, &newHost); // outlives the layout, which unlinks it on destruction
    // As in PreviewRemoveFrame, a collapse leaves copied parents alive outside the tree.
    std::set<Splitter*> all, reachable;
    CollectSplitters(copy, all);
    bool placed = false;
    {
        LayoutManager preview(*this, &window, std::move(owned), StaticBorderRects(containingRect_, nullptr));
        if (!target || copiedTarget) {
            if (copiedLeaving) {
                preview.RemoveFrame(copiedLeaving, false, false);
            }
            preview.AddFrame(copiedTarget, side, &added);
            placed = true;
        }
        CollectSplitters(preview.GetRootSplitter(), reachable);
    }
    for (Splitter* s : all) {
        if (!reachable.count(s)) {
            delete s;
        }
    }
    return placed ? newHost.GetRect() : RectT();
}

RectT LayoutManager::PreviewAddFrame(Frame* target, InsertionType side, Frame* newFrame) {
    if (!newFrame) {
        return RectT();
    }
    auto owned = std::make_unique<PreviewSplitter>(*rootSplitter_);
    PreviewSplitter* copy = owned.get();
    Frame* copiedTarget = target ? FindCopy(copy, target->GetHostInterface()) : nullptr;
    ProxyMgrHostInterface window;
    FrameHostProxy newHost(newFrame->GetHostInterface());
    Frame added(nullptr, &newHost); // outlives the layout, which unlinks it on destruction
    {
        LayoutManager preview(*this, &window, std::move(owned), containingRect_);
        if (target && !copiedTarget) {
            return RectT();
        }
        preview.AddFrame(copiedTarget, side, &added);
    }
    return newHost.GetRect();
}

RectT LayoutManager::PreviewRemoveFrame(Frame* f, Frame* other) const {
    if (!f) {
        return RectT();
    }
    auto owned = std::make_unique<PreviewSplitter>(*rootSplitter_);
    PreviewSplitter* copy = owned.get();
    ProxyMgrHostInterface window;
    RectT result;
    // A collapse leaves the copied parent out of the tree but alive, and it still owns the frames it
    // copied, which may now hang elsewhere in the tree: it is freed after the layout that holds the
    // rest of the copy.
    std::set<Splitter*> all, reachable;
    CollectSplitters(copy, all);
    {
        LayoutManager preview(*this, &window, std::move(owned), containingRect_);
        if (Frame* removed = FindCopy(copy, f->GetHostInterface())) {
            Frame* partner = nullptr;
            if (other) {
                partner = FindCopy(copy, other->GetHostInterface());
            } else if (Splitter* parent = removed->GetParent()) {
                partner = AsFrame(parent->GetLeftOrTop() == removed ? parent->GetRightOrBottom()
                                                                    : parent->GetLeftOrTop());
            }
            preview.RemoveFrame(removed, false, false);
            if (partner) {
                result = static_cast<FrameHostProxy*>(partner->GetHostInterface())->GetRect();
            }
        }
        CollectSplitters(preview.GetRootSplitter(), reachable);
    }
    for (Splitter* s : all) {
        if (!reachable.count(s)) {
            delete s;
        }
    }
    return result;
}

} // namespace orvworkspace::workspace
