// The one walk over a split tree, for everyone who reads a tree whole: the engine's own queries,
// the closed-window memory, the layout string of tests and tools, and the demo's graph. Depth
// first, left or top side before right or bottom, without recursion.
#pragma once

#include "layout/Splitter.h"

#include <functional>
#include <string>
#include <vector>

namespace orvworkspace::workspace {

class Frame;
class FrameDataProxy;
class LayoutManager;
class LayoutManagerElement;
class Splitter;

// What a walk reports; override what you need. A splitter is entered before its left or top side
// and left after its right or bottom side.
class LayoutVisitor {
public:
    virtual ~LayoutVisitor() = default;
    virtual void EnterSplitter(Splitter&) {}
    virtual void LeaveSplitter(Splitter&) {}
    virtual void VisitFrame(Frame&) {}
    virtual void VisitPlaceholder(FrameDataProxy&) {}
    // A side of a splitter that holds no node (a tree being built, or a damaged one).
    virtual void VisitMissing(Splitter&) {}
    // True ends the walk at once (a search that has found what it looks for).
    virtual bool Finished() const { return false; }
};

// Walks e and everything below it; nothing for a null e. A tree of any depth is walked with a
// stack of its own, never the call stack's.
void WalkLayout(LayoutManagerElement* e, LayoutVisitor& visitor);

// Calls visit(LayoutManagerElement&) for e and every node below it, in the walk's order (each node
// before its left or top subtree before its right or bottom one); missing sides are skipped. The
// plain pre-order the engine's hot queries need (hit tests run on every pointer move), inlined and
// without visitor calls.
template <typename Visit> void ForEachNode(LayoutManagerElement* e, Visit&& visit) {
    if (!e) {
        return;
    }
    std::vector<LayoutManagerElement*> pending;
    pending.reserve(32);
    pending.push_back(e);
    while (!pending.empty()) {
        LayoutManagerElement* node = pending.back();
        pending.pop_back();
        visit(*node);
        if (Splitter* s = AsSplitter(node)) {
            // The right or bottom side first, so the left or top one is taken first.
            if (LayoutManagerElement* second = s->GetRightOrBottom()) {
                pending.push_back(second);
            }
            if (LayoutManagerElement* first = s->GetLeftOrTop()) {
                pending.push_back(first);
            }
        }
    }
}

// The tree below the layout's hidden root splitter in one line: "V(a,H(b,c))", where V is a
// vertical bar (sides left and right), H a horizontal one (top and bottom), a frame is named by
// frameName, a placeholder of closed frames is "_" and a missing side "0" (so an empty tree is
// "0").
std::string LayoutString(LayoutManager const& layout,
                         std::function<std::string(Frame const&)> const& frameName);
// The same for the subtree under e.
std::string LayoutString(LayoutManagerElement* e, std::function<std::string(Frame const&)> const& frameName);

} // namespace orvworkspace::workspace
