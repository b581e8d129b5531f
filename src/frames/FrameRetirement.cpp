#include "frames/FrameRetirement.h"

#include "frames/WorkspaceFrame.h"
#include "layout/Frame.h"

#include <boost/intrusive_ptr.hpp>
#include <cassert>

namespace orvworkspace::workspace {

thread_local FrameRetirement* FrameRetirement::innermost_ = nullptr;

FrameRetirement::FrameRetirement()
    : outer_(innermost_) {
    innermost_ = this;
}

FrameRetirement::~FrameRetirement() {
    if (!ended_) {
        Finish(true);
    }
}

void FrameRetirement::Add(WorkspaceFrame& frame) {
    if (ended_ || frame.retiring_) {
        return;
    }
    frame.retiring_ = true;
    frame.retiredSlot_ = std::uint32_t(entries_.size());
    entries_.push_back(Entry{&frame, Unknown});
}

void FrameRetirement::End() {
    if (!ended_) {
        Finish(false);
    }
}

void FrameRetirement::Finish(bool swallowErrors) {
    // Reinstating runs host code, which may destroy other retiring frames (they forget themselves
    // here, so each entry is read afresh) or start a rebuild of its own (which nests inside this one).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].frame) {
            continue;
        }
        if (!swallowErrors) {
            Reinstate(entries_[i]);
            continue;
        }
        try {
            Reinstate(entries_[i]);
        } catch (...) {
            // An error is already on its way out; the frame stays as far as it got.
        }
    }
    ended_ = true;
    entries_.clear();
    // Retirements end in the reverse order of their start, as the stack they live on unwinds.
    assert(innermost_ == this);
    innermost_ = outer_;
}

void FrameRetirement::Reinstate(Entry& entry) {
    boost::intrusive_ptr<WorkspaceFrame> frame(entry.frame);
    long place = entry.frontPlace;
    frame->retiring_ = false;
    entry.frame = nullptr;
    orvui::controls::UI_TabWell* well = frame->GetTabWell();
    if (place != Unknown) {
        well->EndBatch(); // opened when its first panel left
    }
    if (place >= 0 && place < frame->GetTabCount() && well->GetFrontmost() != place) {
        well->SetFrontmost(-1); // the panel in front now leaves it before the other comes
        well->SetFrontmost(place);
    }
    frame->GetLMFrame()->ReportsChanged();
    frame->UpdateForTabContainerChanges();
}

FrameRetirement::Entry& FrameRetirement::EntryOf(WorkspaceFrame const& frame) {
    for (FrameRetirement* r = innermost_; r; r = r->outer_) {
        if (frame.retiredSlot_ < r->entries_.size() && r->entries_[frame.retiredSlot_].frame == &frame) {
            return r->entries_[frame.retiredSlot_];
        }
    }
    // A frame is retiring only while the retirement it belongs to lives.
    assert(false);
    static Entry none{nullptr, Unknown};
    none = Entry{nullptr, Unknown};
    return none;
}

void FrameRetirement::Forget(WorkspaceFrame const& frame) {
    Entry& entry = EntryOf(frame);
    if (entry.frontPlace != Unknown && frame.well_) {
        // Nothing of the well will be shown, unless someone keeps it: then its next change arranges it.
        frame.well_->EndBatchUnarranged();
    }
    entry.frame = nullptr;
}

} // namespace orvworkspace::workspace
