#include "frames/FrameRetirement.h"

#include "frames/WorkspaceFrame.h"
#include "layout/Frame.h"

#include <boost/intrusive_ptr.hpp>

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
    entries_.push_back(Entry{&frame, Unknown, Unknown});
    frame.retiredSlot_ = std::uint32_t(entries_.size() - 1);
    frame.retiring_ = true;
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
        try {
            Reinstate(entries_[i]);
        } catch (...) {
            if (!swallowErrors) {
                throw;
            }
            // An error is already on its way out; the frame stays as far as it got.
        }
    }
    ended_ = true;
    entries_.clear();
    // Retirements end in the reverse order of their start, as the stack they live on unwinds; one
    // that does not still leaves the chain whole.
    for (FrameRetirement** link = &innermost_; *link; link = &(*link)->outer_) {
        if (*link == this) {
            *link = outer_;
            break;
        }
    }
}

void FrameRetirement::Reinstate(Entry& entry) {
    boost::intrusive_ptr<WorkspaceFrame> frame(entry.frame);
    Entry left = entry;
    frame->retiring_ = false;
    entry.frame = nullptr;
    if (left.frontPlace == Unknown) {
        return; // no panel left it: nothing was put off
    }
    orvui::controls::UI_TabWell* well = frame->GetTabWell();
    well->EndBatch(); // opened when its first panel left
    long place = left.frontPlace;
    long now = well->GetFrontmost();
    if (now == left.frontLeft && place >= 0 && place < frame->GetTabCount() && now != place) {
        well->SetFrontmost(-1); // the panel in front now leaves it before the other comes
        well->SetFrontmost(place);
    }
    frame->GetLMFrame()->ReportsChanged();
    frame->UpdateForTabContainerChanges();
}

FrameRetirement::Entry* FrameRetirement::EntryOf(WorkspaceFrame const& frame) {
    for (FrameRetirement* r = innermost_; r; r = r->outer_) {
        if (frame.retiredSlot_ < r->entries_.size() && r->entries_[frame.retiredSlot_].frame == &frame) {
            return &r->entries_[frame.retiredSlot_];
        }
    }
    return nullptr;
}

void FrameRetirement::Forget(WorkspaceFrame const& frame) {
    Entry* entry = EntryOf(frame);
    if (!entry) {
        return;
    }
    if (entry->frontPlace != Unknown) {
        // Nothing of the well will be shown, unless someone keeps it: then its next change arranges it.
        frame.GetTabWell()->EndBatchUnarranged();
    }
    entry->frame = nullptr;
}

} // namespace orvworkspace::workspace
