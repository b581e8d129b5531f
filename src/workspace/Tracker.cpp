// The workspace's trackers: the shared base and the splitter drag.
#include "workspace/Tracker.h"

#include "host/core/Profiling.h"
#include "host/ui/Desktop.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

namespace orvworkspace::workspace {

using orvui::ui::KeyboardEvent;
using orvui::ui::PointT;

// --- Tracker ---

Tracker::Tracker(Workspace* workspace, orvcore::utility::Flags<unsigned char> flags)
    : workspace_(workspace) {
    // Only the WantsKeys and WantsIdle bits are taken from the argument; any other bit in it is
    // dropped.
    flags_.Set(WantsKeys, flags.IsSet(WantsKeys));
    flags_.Set(WantsIdle, flags.IsSet(WantsIdle));
    // Without a main window, no tracked window is set here.
    if (workspace_ && workspace_->GetMainTopLevelWindow()) {
        SetTrackedWindow(workspace_->GetMainTopLevelWindow()->GetPlatformWindow());
    }
}

void Tracker::Begin(PointT const& global, bool* endAtOnce) {
    // The bit is set before the base Begin runs, so End can tell that this tracker began.
    flags_.Set(TrackingBit);
    OS_Tracker::Begin(global, endAtOnce);
}

void Tracker::End() {
    // Only a tracker that began holds the capture; one that never began leaves it alone.
    if (IsTracking()) {
        flags_.Clear(TrackingBit);
        OS_Tracker::End();
    }
}

void Tracker::Cancel() {
    // Cancelling only records the bit and passes the call on; it does not clear the tracking bit,
    // so End still releases the tracker.
    flags_.Set(CancelledBit);
    OS_Tracker::Cancel();
}

// --- NotifySplitterDragBeginAndEnd ---

NotifySplitterDragBeginAndEnd::NotifySplitterDragBeginAndEnd(Workspace* workspace, TopLevelWindow* window)
    : workspace_(workspace)
    , window_(window)
    , resizing_(std::make_unique<orvui::ui::UI_NodeManager::NotifyUserResizing>(window)) {
    // The user-resizing notice is built in the member list before the begin notice goes out; the
    // destructor sends the end notice first and releases the resizing notice after it.
    workspace_->NotifySplitterDragBegin(window_);
}

NotifySplitterDragBeginAndEnd::~NotifySplitterDragBeginAndEnd() {
    workspace_->NotifySplitterDragEnd(window_);
    resizing_.reset();
}

// --- SplitterDragger ---

SplitterDragger::SplitterDragger(Workspace* workspace, TopLevelWindow* window, PointT const& point)
    : Tracker(workspace, orvcore::utility::Flags<unsigned char>(1u << WantsKeys))
    , window_(window) {
    // The layout tracker can stay empty, for example when no splitter is under the point;
    // AcquireSplitterDragger throws such a dragger away.
    window_->GetLayoutManager()->AcquireTracker(point.x, point.y, layoutTracker_);
}

SplitterDragger::~SplitterDragger() {
    // The destructor ends the drag, so the layout manager's adjusting flag is cleared even for a
    // drag that was never ended by hand.
    End();
}

PointT SplitterDragger::ToWindow(PointT const& global) const {
    return window_->UI_GlobalToLocal(global);
}

void SplitterDragger::Begin(PointT const& global, bool* endAtOnce) {
    // The adjusting flag is set even when there is no layout tracker; End clears it because
    // adjusting_ is recorded.
    window_->GetLayoutManager()->SetUserAdjustingSplitter(true);
    adjusting_ = true;
    if (endAtOnce) {
        *endAtOnce = false;
    }
    if (!layoutTracker_) {
        return;
    }
    // The notifier is created only after the layout tracker has begun, so the begin notice finds
    // the drag already under way.
    layoutTracker_->TrackBegin(ToWindow(global));
    notifier_ = std::make_unique<NotifySplitterDragBeginAndEnd>(workspace_, window_);
    Tracker::Begin(global, endAtOnce);
}

void SplitterDragger::Track(PointT const& global, KeyboardEvent const*) {
    orvcore::debug::ScopedProfileTimer timer("splitter drag step");
    // Moves that arrive after End are ignored.
    if (layoutTracker_ && !ended_) {
        layoutTracker_->TrackMove(ToWindow(global));
    }
}

void SplitterDragger::DoKeyEvent(KeyboardEvent const& event) {
    // Only a key-down event for Escape cancels the drag; the key-up that follows does nothing.
    if (event.IsKeyDown() && event.GetKeyCode() == orvui::ui::key::Escape) {
        Cancel();
    }
}

void SplitterDragger::End() {
    // The ended_ flag makes End run once, so the call from the destructor after an explicit End
    // does nothing.
    if (ended_) {
        return;
    }
    ended_ = true;
    Tracker::End();
    if (layoutTracker_) {
        layoutTracker_->TrackEnd();
    }
    if (adjusting_) {
        window_->GetLayoutManager()->SetUserAdjustingSplitter(false);
        adjusting_ = false;
    }
    // The notifier goes last, so the end notice is sent only after the layout tracker has finished
    // and the adjusting flag is cleared.
    notifier_.reset();
}

} // namespace orvworkspace::workspace
