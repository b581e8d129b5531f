// The one walk over a split tree, for everyone who reads a tree whole: the engine's own queries,
// the closed-window memory, the layout string of tests and tools, and the demo's graph. Depth
// first, left or top side before right or bottom, without recursion.
#pragma once

#include <functional>
#include <string>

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

// Calls visit for e and every node below it, each node before its left or top subtree before its
// right or bottom one; missing sides are skipped.
void ForEachNode(LayoutManagerElement* e, std::function<void(LayoutManagerElement&)> const& visit);

// The tree below the layout's hidden root splitter in one line: "V(a,H(b,c))", where V is a
// vertical bar (sides left and right), H a horizontal one (top and bottom), a frame is named by
// frameName, a placeholder of closed frames is "_" and a missing side "0" (so an empty tree is
// "0").
std::string LayoutString(LayoutManager const& layout,
                         std::function<std::string(Frame const&)> const& frameName);
// The same for the subtree under e.
std::string LayoutString(LayoutManagerElement* e, std::function<std::string(Frame const&)> const& frameName);

} // namespace orvworkspace::workspace
