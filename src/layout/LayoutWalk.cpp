// The walk and the layout string built on it.
#include "layout/LayoutWalk.h"

#include "layout/Frame.h"
#include "layout/FrameDataProxy.h"
#include "layout/LayoutManager.h"
#include "layout/Splitter.h"

#include <vector>

namespace orvworkspace::workspace {

void WalkLayout(LayoutManagerElement* e, LayoutVisitor& visitor) {
    // Each entry is a node still to visit, or (leaving set) a splitter whose sides are done.
    struct Step {
        LayoutManagerElement* node;
        Splitter* parent;
        bool leaving;
    };
    if (!e) {
        return;
    }
    std::vector<Step> pending;
    pending.reserve(32);
    // The root always has a null parent, but a missing node is only ever pushed as a splitter's
    // side, so step.parent is set whenever step.node is null.
    pending.push_back({e, nullptr, false});
    // Finished is checked before each step, so a visitor can stop mid-walk with splitters entered
    // but not left.
    while (!pending.empty() && !visitor.Finished()) {
        Step step = pending.back();
        pending.pop_back();
        if (!step.node) {
            visitor.VisitMissing(*step.parent);
            continue;
        }
        if (step.leaving) {
            // Only splitters are pushed with leaving set, so the cast cannot yield null here.
            visitor.LeaveSplitter(*AsSplitter(step.node));
            continue;
        }
        if (Splitter* s = AsSplitter(step.node)) {
            visitor.EnterSplitter(*s);
            // Pushed in reverse: the leave marker goes below the right side and the right side
            // below the left, so the pops run left, right, then leave.
            pending.push_back({s, step.parent, true});
            pending.push_back({s->GetRightOrBottom(), s, false});
            pending.push_back({s->GetLeftOrTop(), s, false});
        } else if (FrameDataProxy* proxy = AsPlaceholder(step.node)) {
            visitor.VisitPlaceholder(*proxy);
        } else if (Frame* f = AsFrame(step.node)) {
            visitor.VisitFrame(*f);
        }
    }
}

namespace {

// Builds the text item by item with one flag per open splitter. For V(a,H(b,c)), entering V writes
// "V(" and pushes true; a writes no comma; entering H writes ",H("; then b, then ",c", then ")"
// twice.
class LayoutStringWriter : public LayoutVisitor {
public:
    explicit LayoutStringWriter(std::function<std::string(Frame const&)> const& frameName)
        : frameName_(frameName) {}

    void EnterSplitter(Splitter& s) override {
        Item(s.IsVertical() ? "V(" : "H(");
        firstOfLevel_.push_back(true);
    }
    void LeaveSplitter(Splitter&) override {
        firstOfLevel_.pop_back();
        text_ += ')';
    }
    void VisitFrame(Frame& f) override { Item(frameName_(f)); }
    void VisitPlaceholder(FrameDataProxy&) override { Item("_"); }
    void VisitMissing(Splitter&) override { Item("0"); }

    std::string const& Text() const { return text_; }

private:
    // Starts an item of the current splitter: a comma before its second side.
    void Item(std::string const& what) {
        // At top level no splitter is open, so no comma is written.
        if (!firstOfLevel_.empty()) {
            if (!firstOfLevel_.back()) {
                text_ += ',';
            }
            firstOfLevel_.back() = false;
        }
        text_ += what;
    }

    // Held by reference, so the function must outlive the writer; LayoutString's parameter does.
    std::function<std::string(Frame const&)> const& frameName_;
    std::vector<bool> firstOfLevel_;
    std::string text_;
};

} // namespace

std::string LayoutString(LayoutManagerElement* e, std::function<std::string(Frame const&)> const& frameName) {
    // An empty tree is the single item "0".
    if (!e) {
        return "0";
    }
    LayoutStringWriter writer(frameName);
    WalkLayout(e, writer);
    return writer.Text();
}

std::string LayoutString(LayoutManager const& layout,
                         std::function<std::string(Frame const&)> const& frameName) {
    Splitter* root = layout.GetRootSplitter();
    // The root splitter itself is not written, only its left or top side; a null root gives "0".
    return LayoutString(root ? root->GetLeftOrTop() : nullptr, frameName);
}

} // namespace orvworkspace::workspace
