// Dragging a tab, or a whole frame with all its tabs, between frames and windows. Past a 5-pixel
// threshold the dragger follows the pointer: it finds the window and frame beneath it, has that
// window show a drop-zone overlay, reorders tabs live within their own tab row, tears the content
// off into a floating interim window when nothing is beneath it, and docks it by the zone under the
// pointer (a frame's edge, body or tab row, or a window's edge). Holding Control (modifier flag 4)
// makes no window a target. Releasing docks for good and makes an interim window permanent; Escape
// or a lost capture cancels with a beep and docks nothing more.
//
// Who calls what, from press to release:
//
//   WorkspaceFrame::OfferTabDrag (the tab well reports a drag; a tabless frame's gripper calls
//   │                                      AcquireTabDragger itself)
//   ├─ Workspace::AcquireTabDragger        the workspace's one tracker is now this dragger
//   └─ Begin                               grab offset; NotifyTabDragBegin; pointer captured
//   OS_TopLevelWindow (pointer moves while captured)
//   └─ Track                               nothing until the pointer has moved past the threshold
//      ├─ UpdateTarget                     window and frame under the pointer (none with Control)
//      ├─ Apply(final = false)             a docking step, whenever the content must move now:
//      │  ├─ TakeContent                   out of the source frame (DetachFrameWindow and
//      │  │                                DetachTopLevelWindow for what it empties)
//      │  ├─ Workspace::CreateDragSrcWindow   nothing beneath: an interim floating window
//      │  └─ MoveTabPanel / AddTabbedFrame / AddTab(s)   reorder live, or dock by the zone
//      ├─ TopLevelWindow::CreateDropZoneOverlay          offered over a frame or a window edge
//      └─ TopLevelWindow::SetDragPosition  the interim window follows the pointer
//   DoKeyEvent: Escape → Cancel; a modifier change → Track again
//   Workspace::ReleaseTracker (release, Escape or lost capture) → ~TabDragger → End
//      └─ UpdateLanding                    the landing preview follows the zone under the pointer
//   └─ End                                 Apply(final = true) unless cancelled; overlay closed;
//                                          interim window made permanent; focus; NotifyTabDragEnd
#pragma once

#include "layout/DropZone.h"
#include "platform/OS_TabDragger.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Tracker.h"

#include <boost/intrusive_ptr.hpp>
#include <vector>

namespace orvworkspace::workspace {

class LandingPreviewWindow;
class TabPanel;
class TopLevelWindow;
class WorkspaceFrame;

class TabDragger : public OS_TabDragger, public Tracker {
public:
    TabDragger(Workspace* workspace, WorkspaceFrame* sourceFrame, bool wholeFrame, unsigned long tabIndex);
    ~TabDragger() override;

    void Begin(PointT const& global, bool* endAtOnce) override;
    void Track(PointT const& global, orvui::ui::KeyboardEvent const* keyEvent) override;
    void End() override;
    void DoKeyEvent(orvui::ui::KeyboardEvent const& event) override;
    bool IsBusy() const override { return applyingCount_ > 0 || trackingDepth_ > 0; }

    // Takes the source frame out of its window, keeping its place when it still remembers tabs. The
    // platform's slots name the window and frame by their platform classes; a dragger only ever
    // detaches a workspace window's workspace frame, and leaves anything else alone.
    void DetachFrameWindow(OS_TopLevelWindow* window, orvui::ui::OS_Window* node) override;
    // Removes an emptied window (remembered when it had placeholders to bring back).
    void DetachTopLevelWindow(OS_TopLevelWindow* window) override;

    // A floating interim window made before the drag (a panel torn off a window edge) that already
    // carries the content and follows the pointer.
    void AdoptDragWindow(boost::intrusive_ptr<TopLevelWindow> window) { dragWindow_ = std::move(window); }

    // --- What tests and overlays look at ---
    WorkspaceFrame* GetSourceFrame() const { return sourceFrame_.get(); }
    bool IsWholeFrame() const { return wholeFrame_; }
    bool HasStarted() const { return dragStarted_; }
    TopLevelWindow* GetTargetWindow() const { return targetWindow_.get(); }
    WorkspaceFrame* GetTargetFrame() const { return targetFrame_.get(); }
    TopLevelWindow* GetDragWindow() const { return dragWindow_.get(); }
    DropZone::DropType GetCurrentDropType() const { return currentDropType_; }
    RectT GetDragRect() const { return dragRect_; }
    unsigned long GetTabIndex() const { return tabIndex_; }
    // The window showing where the content would land, while it shows; null otherwise.
    LandingPreviewWindow* GetLandingPreview() const;
    // Where the content would land if released now (screen coordinates); empty when a release would
    // dock nothing, when it would only reorder the source's own tabs, or when the workspace has the
    // preview off. A side zone gives the rectangle a what-if layout gives the new frame; a frame's
    // body the frame; a tab row the place the tab would take in it.
    RectT GetLandingRect() const;

private:
    // What Track does before the landing preview follows.
    void TrackStep(PointT const& point, orvui::ui::KeyboardEvent const* keyEvent);
    // The step both Track and Apply start with: the window and frame beneath the pointer.
    void UpdateTarget(orvui::ui::KeyboardEvent const* keyEvent);
    // One docking step; final on release.
    void Apply(orvui::ui::KeyboardEvent const* keyEvent, bool final);
    bool ControlHeld(orvui::ui::KeyboardEvent const* keyEvent) const;
    // The dragged content is all that a floating window holds.
    bool ContentIsWholeFloatingWindow() const;
    // The source frame has one tab, or the whole frame is dragged.
    bool ContentIsWholeSourceFrame() const;
    // Takes the dragged content out of the source frame; the panels it took (none for a whole
    // frame), and an emptied source frame and window removed.
    std::vector<boost::intrusive_ptr<TabPanel>> TakeContent();
    void ReleaseDragWindow();
    void CloseOverlay();
    // The frame a drop through the overlay docks to: the active zone's frame, else the overlay's
    // frame; null for a window edge.
    WorkspaceFrame* OverlayTarget(DropZoneOverlayWindow const& overlay) const;
    // Shows, moves or hides the landing preview after a step.
    void UpdateLanding();
    void HideLanding();

    PointT startPoint_;
    PointT grabOffset_;
    PointT lastPoint_;
    RectT dragRect_;
    boost::intrusive_ptr<WorkspaceFrame> sourceFrame_;
    // Held, not just pointed at: a window or frame may go away while the pointer is over it.
    boost::intrusive_ptr<TopLevelWindow> targetWindow_;
    boost::intrusive_ptr<WorkspaceFrame> targetFrame_;
    int applyingCount_ = 0;
    DropZone::DropType currentDropType_ = DropZone::TabWell;
    boost::intrusive_ptr<WorkspaceFrame> appliedFrame_;
    DropZone::DropType appliedDropType_ = DropZone::TabWell;
    unsigned long tabIndex_;
    bool wholeFrame_;
    bool dragStarted_ = false;
    bool awayFromSourceWell_ = true;
    bool needTabRects_ = true;
    std::vector<RectT> sourceTabRects_;
    boost::intrusive_ptr<TopLevelWindow> dragWindow_;
    // A panel docked somewhere other than a tabbed frame (a window's tool bar): focused at the end.
    boost::intrusive_ptr<TabPanel> dockedElsewhere_;
    int trackingDepth_ = 0;
    bool ended_ = false;
    boost::intrusive_ptr<LandingPreviewWindow> landing_;
    // What the last side-zone preview was worked out for, so that a pointer moving within one zone
    // does not copy the layout again: window, target frame and where it stands, zone, the dragged
    // content, the window's size and frame count (any change to the arrangement changes one of them).
    struct LandingKey {
        TopLevelWindow const* window = nullptr;
        WorkspaceFrame const* frame = nullptr;
        RectT frameRect;
        DropZone::DropType type = DropZone::None;
        WorkspaceFrame const* source = nullptr;
        bool wholeSource = false;
        RectT client;
        std::size_t frames = 0;
        bool operator==(LandingKey const& o) const {
            return window == o.window && frame == o.frame && frameRect == o.frameRect && type == o.type &&
                   source == o.source && wholeSource == o.wholeSource && client == o.client &&
                   frames == o.frames;
        }
    };
    mutable LandingKey sideKey_;
    mutable RectT sideRect_;
};

} // namespace orvworkspace::workspace
