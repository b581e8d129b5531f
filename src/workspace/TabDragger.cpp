// The tab drag: threshold, target search, overlays, live reorder, tear-off and docking.
#include "workspace/TabDragger.h"

#include "frames/WorkspaceBorderElement.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/Error.h"
#include "host/core/Profiling.h"
#include "host/core/ScIncDec.h"
#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"
#include "workspace/DropZoneOverlay.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::workspace {

using orvcore::utility::ScIncDec;
using orvui::ui::Desktop;
using orvui::ui::KeyboardEvent;
using orvui::ui::UI_NodeManager;

namespace {

// The modifier flag that makes no window a target (Control).
constexpr unsigned NoTargetModifier = 4;
// How far the pointer must move, strictly, before a press becomes a drag.
constexpr double DragThreshold = 5.0;

} // namespace

// appliedFrame_ starts at the source frame so that Apply's repeat check compares against it.
// dragRect_ is later passed to CreateDragSrcWindow as the interim window's rectangle.
TabDragger::TabDragger(Workspace* workspace, WorkspaceFrame* sourceFrame, bool wholeFrame,
                       unsigned long tabIndex)
    : Tracker(workspace, orvcore::utility::Flags<unsigned char>(1u << WantsKeys))
    , sourceFrame_(sourceFrame)
    , appliedFrame_(sourceFrame)
    , tabIndex_(tabIndex)
    , wholeFrame_(wholeFrame) {
    dragRect_ = sourceFrame->UI_LocalToGlobal(sourceFrame->GetTabPanelRect());
    TopLevelWindow* window = sourceFrame->GetTopLevelWindow();
    // With several frames in the window, each axis whose snap size is non-zero takes the converted
    // tab size. A zero component keeps the panel rectangle's size on that axis.
    if (window && window->GetFrameCount() > 1) {
        PointT snap;
        sourceFrame->GetLMFrame()->GetNearestSnapSize(snap);
        PointT converted = snap;
        sourceFrame->ConvertFrameToTabSize(converted);
        if (snap.x != 0) {
            dragRect_.width = converted.x;
        }
        if (snap.y != 0) {
            dragRect_.height = converted.y;
        }
    }
}

// End returns at once once it has run, so an explicit End followed by destruction acts only once.
TabDragger::~TabDragger() {
    End();
}

// The event's modifiers are used when an event is given, and the desktop's current modifiers
// otherwise.
bool TabDragger::ControlHeld(KeyboardEvent const* keyEvent) const {
    unsigned modifiers = keyEvent ? keyEvent->GetModifiers() : Desktop::Get().GetModifiers();
    return (modifiers & NoTargetModifier) != 0;
}

bool TabDragger::ContentIsWholeSourceFrame() const {
    return wholeFrame_ || sourceFrame_->GetTabCount() == 1;
}

// True only when the dragged content alone fills a non-main window: the content is the whole
// source frame, the window has one frame, and that frame is its root.
bool TabDragger::ContentIsWholeFloatingWindow() const {
    TopLevelWindow* window = sourceFrame_->GetTopLevelWindow();
    return ContentIsWholeSourceFrame() && window && window->GetFrameCount() == 1 && !window->IsMain() &&
           window->GetRootFrame() == sourceFrame_.get();
}

// grabOffset_ is the pointer's offset from the front tab's top-left corner. It stays unchanged
// when GetTabRect fails. The workspace is notified before Tracker::Begin runs.
void TabDragger::Begin(PointT const& global, bool* endAtOnce) {
    startPoint_ = lastPoint_ = global;
    RectT tab;
    PointT local = sourceFrame_->UI_GlobalToLocal(global);
    if (sourceFrame_->GetTabRect(sourceFrame_->GetFrontTabIndex(), tab)) {
        grabOffset_ = PointT(local.x - tab.left, local.y - tab.top);
    }
    workspace_->NotifyTabDragBegin(sourceFrame_->GetFrontTabPanel());
    Tracker::Begin(global, endAtOnce);
}

// Escape cancels on key-down only, and its key-up is swallowed. Every other key re-runs a step at
// the last pointer position.
void TabDragger::DoKeyEvent(KeyboardEvent const& event) {
    if (event.GetKeyCode() == orvui::ui::key::Escape) {
        if (event.IsKeyDown()) {
            Cancel();
        }
        return;
    }
    // A modifier pressed or let go changes what is a target at once.
    Track(lastPoint_, &event);
}

// With Control held, or over a window that refuses tabs, there is no target window. The old
// target's overlay is destroyed as soon as the target window changes.
void TabDragger::UpdateTarget(KeyboardEvent const* keyEvent) {
    TopLevelWindow* window = nullptr;
    if (!ControlHeld(keyEvent)) {
        window = dynamic_cast<TopLevelWindow*>(workspace_->GetTopLevelWindowFromPos(lastPoint_));
        if (window && !window->AcceptsTabs()) {
            window = nullptr;
        }
    }
    if (targetWindow_ && window != targetWindow_.get()) {
        targetWindow_->DestroyDropZoneOverlay();
    }
    targetWindow_ = window;
    targetFrame_ = window ? window->GetFrameFromPos(lastPoint_) : nullptr;
    // Leaving the source frame marks its tab rectangles as stale. Over the source frame they are
    // captured once and recaptured only while the list is empty or holds an empty rectangle. Apply
    // uses this cache for the insertion index when reordering within the source frame.
    if (targetFrame_ != sourceFrame_) {
        needTabRects_ = true;
        if (!targetWindow_ || !targetWindow_->GetDropZoneOverlay()) {
            currentDropType_ = DropZone::None;
        }
    } else if (needTabRects_) {
        sourceTabRects_ = sourceFrame_->GetTabRects();
        needTabRects_ = sourceTabRects_.empty() || std::any_of(sourceTabRects_.begin(), sourceTabRects_.end(),
                                                               [](RectT const& r) { return r.IsEmpty(); });
    }
}

void TabDragger::CloseOverlay() {
    if (targetWindow_) {
        targetWindow_->DestroyDropZoneOverlay();
    }
}

// Steps are ignored while Apply runs, because the layout changes it makes can call back into
// tracking, and after End. trackingDepth_ counts how deeply steps are nested.
void TabDragger::Track(PointT const& point, KeyboardEvent const* keyEvent) {
    if (applyingCount_ != 0 || ended_) {
        return;
    }
    orvcore::debug::ScopedProfileTimer timer("tab drag step");
    {
        ScIncDec tracking(trackingDepth_);
        TrackStep(point, keyEvent);
    }
    // Whatever the step did (docked, tore the content off, found nothing), the preview follows.
    UpdateLanding();
}

void TabDragger::TrackStep(PointT const& point, KeyboardEvent const* keyEvent) {
    lastPoint_ = point;
    UpdateTarget(keyEvent);
    RectT edgeRect;
    std::vector<PointT> edgePolygon;
    // onEdge is true when the target window reports an edge zone under the pointer.
    bool onEdge =
        targetWindow_ && targetWindow_->GetEdgeDropZone(point, edgeRect, edgePolygon) != DropZone::None;
    // This step can only clear the flag: an edge, or the source tab row under the pointer, clears
    // it.
    if (awayFromSourceWell_) {
        awayFromSourceWell_ = !onEdge && !sourceFrame_->GetTabWellGlobalRect().Contains(point);
    }
    if (!dragStarted_) {
        double dx = double(lastPoint_.x) - double(startPoint_.x);
        double dy = double(lastPoint_.y) - double(startPoint_.y);
        // The move must strictly exceed 5 pixels. A move of (3,4) is exactly 5 and stays a press,
        // while (4,4) is about 5.66 and starts the drag.
        if (std::sqrt(dx * dx + dy * dy) <= DragThreshold) {
            return;
        }
        workspace_->SetToolkitCursor(wholeFrame_ ? orvui::ui::cursor::DragFrame : orvui::ui::cursor::DragTab);
        dragStarted_ = true;
        awayFromSourceWell_ = false;
        if (!onEdge) {
            Apply(keyEvent, false);
        }
    }
    // Control with no interim window yet detaches the content into one.
    if (ControlHeld(keyEvent) && !dragWindow_) {
        Apply(keyEvent, false);
        return;
    }
    // A floating window that holds only the content is replaced by an interim one that follows
    // the pointer; the interim window itself is only moved (it docks on release).
    if (ContentIsWholeFloatingWindow() && sourceFrame_->GetTopLevelWindow() != dragWindow_.get()) {
        Apply(keyEvent, false);
    }
    // The target is looked up again because Apply may have moved frames or windows during this
    // step.
    UpdateTarget(keyEvent);
    if (targetFrame_) {
        targetFrame_->UI_UpdateNow(~0u);
    }
    if (!targetFrame_ && !onEdge) {
        // Clearing the applied type means a later dock into the same zone is not skipped as a
        // repeat.
        appliedDropType_ = DropZone::None;
        if (!targetWindow_ && !dragWindow_) {
            Apply(keyEvent, false); // nothing beneath: tear the content off
            return;
        }
    }
    // An overlay already shown follows the pointer, or goes when the pointer leaves it.
    if (DropZoneOverlayWindow* overlay = targetWindow_ ? targetWindow_->GetDropZoneOverlay() : nullptr) {
        RectT bounds;
        overlay->GetGlobalRect(&bounds);
        if (bounds.Contains(lastPoint_)) {
            // An overlay with several zones picks the zone by pointer position. A single-zone edge
            // overlay keeps its fixed type.
            DropZone::DropType type = overlay->GetZoneCount() > 1 ? overlay->DropZoneFromPoint(lastPoint_)
                                                                  : overlay->GetActiveDropZone();
            FrameDropZoneOverlayWindow* frameOverlay = targetWindow_->GetFrameDropZoneOverlay();
            // A tab row in an overlay of the source's own frame closes the overlay, so the reorder
            // branch below takes over.
            if (type == DropZone::TabWell && frameOverlay &&
                frameOverlay->GetRootFrame() == sourceFrame_.get()) {
                CloseOverlay();
            } else if (type != currentDropType_) {
                currentDropType_ = type;
                overlay->UI_Invalidate();
                DropTargetChanged(0);
            }
        } else {
            CloseOverlay();
            if (!onEdge) {
                currentDropType_ = DropZone::None;
            }
        }
    }
    // Without an overlay, only the target frame's tab row gives a drop type. Over the source
    // frame, that means a live reorder.
    if (targetWindow_ && !targetWindow_->GetDropZoneOverlay()) {
        if (!onEdge && targetFrame_ && targetFrame_->GetTabWellGlobalRect().Contains(lastPoint_)) {
            currentDropType_ = DropZone::TabWell;
            if (targetFrame_ == sourceFrame_) {
                Apply(keyEvent, false); // reordered live under the pointer
            }
        } else if (targetWindow_->IsMain() && !targetWindow_->GetRootFrame()) {
            Apply(keyEvent, false); // an empty main window takes the content without an overlay
        }
    }
    // Offer an overlay; a window's only frame is not docked at that window's own edges.
    if (targetWindow_ && targetWindow_ == sourceFrame_->GetTopLevelWindow() &&
        targetWindow_->GetFrameCount() == 1 && ContentIsWholeSourceFrame()) {
        onEdge = false;
    }
    if (targetWindow_ && (targetFrame_ || onEdge)) {
        bool overSource = targetFrame_ == sourceFrame_;
        // No overlay is offered over the source frame once the pointer has left its tab row, or
        // while the pointer is in that row.
        bool skip = (overSource && awayFromSourceWell_) ||
                    (overSource && !onEdge && sourceFrame_->GetTabWellGlobalRect().Contains(lastPoint_));
        if (!skip && !targetWindow_->GetDropZoneOverlay()) {
            // No frame is passed when the pointer is over the source frame and the whole of that
            // frame is being dragged.
            WorkspaceFrame* frame = overSource && ContentIsWholeSourceFrame() ? nullptr : targetFrame_.get();
            if (DropZoneOverlayWindow* overlay =
                    targetWindow_->CreateDropZoneOverlay(this, lastPoint_, frame)) {
                if (onEdge) {
                    DropTargetChanged(0);
                }
                overlay->UI_SetOpacity(0.15f);
                overlay->UI_Show(true);
            }
        }
    }
    // The interim window is released once its root frame is gone, because the content has docked
    // elsewhere. Otherwise it follows the pointer.
    if (dragWindow_) {
        if (!dragWindow_->GetRootFrame()) {
            ReleaseDragWindow();
        } else {
            dragWindow_->SetDragPosition(lastPoint_, wholeFrame_);
        }
    }
}

// A frame overlay's target is the frame behind its active zone, or its root frame when that lookup
// fails. Any other overlay gives null.
WorkspaceFrame* TabDragger::OverlayTarget(DropZoneOverlayWindow const& overlay) const {
    if (FrameDropZoneOverlayWindow* frameOverlay =
            targetWindow_ ? targetWindow_->GetFrameDropZoneOverlay() : nullptr;
        frameOverlay == &overlay) {
        DropZone const* zone = frameOverlay->GetActiveZone();
        WorkspaceFrame* zoneFrame = zone ? targetWindow_->GetFrameFromLMFrame(zone->GetFrame()) : nullptr;
        return zoneFrame ? zoneFrame : frameOverlay->GetRootFrame();
    }
    return nullptr; // a window edge: beside the whole layout
}

RectT TabDragger::GetLandingRect() const {
    // An empty rectangle hides the preview.
    if (!dragStarted_ || ended_ || !targetWindow_ || !workspace_->GetLandingPreviewEnabled() ||
        !sourceFrame_) {
        return RectT();
    }
    WorkspaceFrame* target = targetFrame_.get();
    DropZone::DropType type = currentDropType_;
    if (DropZoneOverlayWindow* overlay = targetWindow_->GetDropZoneOverlay()) {
        type = overlay->GetActiveDropZone();
        target = OverlayTarget(*overlay);
    } else if (type != DropZone::TabWell) {
        return RectT(); // without an overlay only a tab row takes the content
    }
    switch (type) {
    case DropZone::Top:
    case DropZone::Left:
    case DropZone::Bottom:
    case DropZone::Right: {
        LandingKey key{targetWindow_.get(),
                       target,
                       target ? target->UI_GetGlobalRect() : RectT(),
                       type,
                       sourceFrame_.get(),
                       ContentIsWholeSourceFrame(),
                       targetWindow_->UI_GetGlobalClientRect(),
                       targetWindow_->GetFrameCount()};
        // The key holds everything the layout preview depends on, so PreviewMoveFrame runs only
        // when one of these inputs changes.
        if (key == sideKey_) {
            return sideRect_;
        }
        // A whole source frame leaves its place (its neighbours close up) before it docks; a tab
        // from a frame that keeps others gets a new frame the size the source frame asks for.
        LayoutManager* layout = targetWindow_->GetLayoutManager();
        // This relies on Top..Right each being exactly one greater than the matching LayoutManager
        // insertion value.
        auto side = LayoutManager::InsertionType(int(type) - 1);
        Frame* at = target ? target->GetLMFrame() : nullptr;
        Frame* source = sourceFrame_->GetLMFrame();
        RectT local =
            layout->PreviewMoveFrame(source, at, side, ContentIsWholeSourceFrame() ? source : nullptr);
        sideKey_ = key;
        // An empty layout preview stays empty instead of being converted to screen coordinates.
        sideRect_ = local.IsEmpty() ? RectT() : targetWindow_->UI_LocalToGlobal(local);
        return sideRect_;
    }
    case DropZone::Center:
        if (!target || target == sourceFrame_.get()) {
            return RectT();
        }
        return target->UI_GetGlobalRect();
    case DropZone::TabWell: {
        // The place the tab takes in the row: where the tab under the pointer starts, or after the
        // last tab, as long as the dragged tab is.
        if (!target || target == sourceFrame_.get() || !target->GetTabWellGlobalRect().Contains(lastPoint_)) {
            return RectT();
        }
        RectT well = target->GetTabWellGlobalRect();
        std::vector<RectT> tabs = target->GetTabRects();
        long index = 0;
        // A position past every tab places the preview after the last tab. With no tabs at all, it
        // starts at the row's left edge.
        if (!target->GetTabInsertIndexFromPos(lastPoint_, index, &tabs)) {
            index = long(tabs.size());
        }
        std::int32_t x = well.left;
        if (index < long(tabs.size())) {
            x = target->UI_LocalToGlobal(tabs[std::size_t(index)]).left;
        } else if (!tabs.empty()) {
            x = target->UI_LocalToGlobal(tabs.back()).Right();
        }
        // 80 is used when the source's front tab has no usable rectangle. The width is clipped to
        // the row: with the row's right edge at 300, x=260 and a tab 100 wide, the width becomes
        // 40. With x=300 it becomes 0, and the result is empty.
        std::int32_t length = 80;
        std::vector<RectT> own = sourceFrame_->GetTabRects();
        if (long front = sourceFrame_->GetFrontTabIndex();
            front >= 0 && front < long(own.size()) && own[std::size_t(front)].width > 0) {
            length = own[std::size_t(front)].width;
        }
        length = std::min(length, well.Right() - x);
        return length > 0 ? RectT(x, well.top, length, well.height) : RectT();
    }
    default:
        return RectT();
    }
}

LandingPreviewWindow* TabDragger::GetLandingPreview() const {
    return landing_.get();
}

// The preview is made on the first rectangle and destroyed whenever the rectangle is empty, so a
// later rectangle makes a new window.
void TabDragger::UpdateLanding() {
    RectT rect = GetLandingRect();
    if (rect.IsEmpty() || ended_) {
        HideLanding();
        return;
    }
    try {
        if (!landing_) {
            landing_ = new LandingPreviewWindow(targetWindow_.get(), rect);
            landing_->UI_Show(true);
        } else {
            landing_->SetLandingRect(rect);
        }
        // Above the overlay (which a new zone makes again), so that its border shows untinted.
        Desktop::Get().BringToFront(landing_->GetPlatformWindow());
    } catch (orvcore::config::Error const&) {
        // The preview is a courtesy: a window that cannot be made leaves the drag as it was.
        landing_.reset();
    }
}

void TabDragger::HideLanding() {
    if (landing_) {
        landing_->UI_Show(false);
        landing_.reset(); // its native window goes with it
    }
}

// dragWindow_ is moved out, so it is null afterwards even when the window stays. The window is
// detached only when it has been emptied and is still attached.
void TabDragger::ReleaseDragWindow() {
    boost::intrusive_ptr<TopLevelWindow> window = std::move(dragWindow_);
    if (window && !window->GetRootFrame() && window->UI_GetParentNode()) {
        DetachTopLevelWindow(window.get());
    }
}

// The source window is held so it outlives its own removal. A tab drag detaches only the front
// panel, and the frame stays when other tabs remain. Otherwise the frame leaves its window, and a
// non-main window left empty is detached too. Returns the detached panels, which is empty for a
// whole-frame drag.
std::vector<boost::intrusive_ptr<TabPanel>> TabDragger::TakeContent() {
    std::vector<boost::intrusive_ptr<TabPanel>> panels;
    boost::intrusive_ptr<TopLevelWindow> sourceWindow(sourceFrame_->GetTopLevelWindow());
    if (!wholeFrame_) {
        if (boost::intrusive_ptr<TabPanel> panel =
                sourceFrame_->DetachTabPanel(sourceFrame_->GetFrontTabIndex())) {
            panels.push_back(panel);
        }
    }
    if (!wholeFrame_ && sourceFrame_->GetTabCount() > 0) {
        sourceFrame_->UI_Invalidate();
        return panels;
    }
    if (sourceWindow && sourceFrame_->UI_GetParentNode() == sourceWindow.get()) {
        if (wholeFrame_) {
            sourceWindow->RemoveFrame(sourceFrame_, false);
        } else {
            DetachFrameWindow(sourceWindow.get(), sourceFrame_.get());
        }
    }
    // The source frame is no longer in the layout, so it cannot remain the target.
    if (targetFrame_ == sourceFrame_) {
        targetFrame_ = nullptr;
    }
    if (sourceWindow && !sourceWindow->GetRootFrame() && !sourceWindow->IsMain() &&
        sourceWindow->UI_GetParentNode()) {
        if (targetWindow_ == sourceWindow) {
            sourceWindow->DestroyDropZoneOverlay();
        }
        DetachTopLevelWindow(sourceWindow.get());
    }
    return panels;
}

// applyingCount_ makes nested calls return at once for as long as this call runs. A final call
// comes only from End and records the dock as applied.
void TabDragger::Apply(KeyboardEvent const* keyEvent, bool final) {
    if (applyingCount_ != 0) {
        return;
    }
    ScIncDec applying(applyingCount_);
    bool control = ControlHeld(keyEvent);
    if (control && dragWindow_) {
        return;
    }
    UpdateTarget(keyEvent);
    // The content detaches when Control is held, when there is neither a target nor an interim
    // window, or when the target is an empty main window.
    bool detach = control || (!targetWindow_ && !dragWindow_) ||
                  (targetWindow_ && targetWindow_->IsMain() && !targetWindow_->GetRootFrame());
    if (!detach && !final && ContentIsWholeFloatingWindow() &&
        sourceFrame_->GetTopLevelWindow() != dragWindow_.get()) {
        // The floating window that holds only the content moves with the pointer instead.
        detach = true;
        CloseOverlay();
        targetWindow_ = nullptr;
        targetFrame_ = nullptr;
    }
    UI_NodeManager::GroupingFocusChanges grouping;
    if (detach) {
        std::vector<boost::intrusive_ptr<TabPanel>> panels = TakeContent();
        if (!wholeFrame_ && panels.empty()) {
            return;
        }
        // With no target, the content moves into a new interim window that becomes the source. The
        // applied state is reset so the next dock is not skipped as a repeat.
        if (!targetWindow_) {
            dragWindow_ = wholeFrame_ ? workspace_->CreateDragSrcWindow(dragRect_, lastPoint_, sourceFrame_)
                                      : workspace_->CreateDragSrcWindow(dragRect_, lastPoint_, panels);
            if (dragWindow_ && dragWindow_->GetRootFrame()) {
                sourceFrame_ = dragWindow_->GetRootFrame(); // the content now lives there
            }
            appliedFrame_ = nullptr;
            appliedDropType_ = DropZone::None;
            awayFromSourceWell_ = false;
            needTabRects_ = true;
            DropTargetChanged(2);
        } else {
            // An empty main window takes the content as its root frame. startPoint_ moves to the
            // pointer.
            WorkspaceFrame* holder = nullptr;
            if (wholeFrame_) {
                targetWindow_->SetRootFrame(sourceFrame_, true);
                holder = sourceFrame_.get();
            } else {
                holder = targetWindow_->CreateRootFrame(panels, true);
            }
            startPoint_ = lastPoint_;
            if (dragWindow_ && !dragWindow_->GetRootFrame()) {
                ReleaseDragWindow();
            }
            DropTargetChanged(1);
            if (holder) {
                sourceFrame_ = holder;
                holder->BringTabToFront(holder->GetFrontTabIndex());
            }
            needTabRects_ = true;
        }
        return;
    }

    // Docking through the overlay's zone.
    WorkspaceFrame* target = targetFrame_.get();
    if (DropZoneOverlayWindow* overlay = targetWindow_ ? targetWindow_->GetDropZoneOverlay() : nullptr) {
        currentDropType_ = overlay->GetActiveDropZone();
        target = OverlayTarget(*overlay);
    }
    if (!targetWindow_ || currentDropType_ == DropZone::None) {
        return;
    }
    long index = 0;
    // The insertion index uses the cached source rectangles only while they are current and the
    // target is the source frame itself.
    if (currentDropType_ == DropZone::TabWell) {
        // Only a pointer inside the tab row places the tab; past the last tab means at the end.
        if (!target || !target->GetTabWellGlobalRect().Contains(lastPoint_)) {
            return;
        }
        std::vector<RectT> const* rects =
            target == sourceFrame_.get() && !needTabRects_ ? &sourceTabRects_ : nullptr;
        if (!target->GetTabInsertIndexFromPos(lastPoint_, index, rects)) {
            index = target->GetTabCount();
        }
    }
    if (currentDropType_ == DropZone::Center && (!target || target == sourceFrame_.get())) {
        return;
    }
    // The same type and frame is skipped, and for a tab row also the same index. Since the applied
    // state is recorded only when final is set, non-final calls repeat unless the tab index
    // matches.
    if (currentDropType_ == appliedDropType_ && target == appliedFrame_.get() &&
        (currentDropType_ != DropZone::TabWell || index == long(tabIndex_))) {
        return;
    }
    DropZone::DropType type = currentDropType_;
    tabIndex_ = static_cast<unsigned long>(std::max(0L, index));
    if (final) {
        appliedDropType_ = type;
        appliedFrame_ = target;
    }
    // A reorder moves the front tab without taking any content. The index is clamped to the last
    // tab: with 4 tabs, index 4 becomes 3.
    bool reorder = type == DropZone::TabWell && target == sourceFrame_.get();
    if (reorder) {
        long front = sourceFrame_->GetFrontTabIndex();
        long to = std::min(index, sourceFrame_->GetTabCount() - 1);
        if (to != front && front >= 0) {
            sourceFrame_->MoveTabPanel(front, to);
        }
        tabIndex_ = static_cast<unsigned long>(std::max(0L, sourceFrame_->GetFrontTabIndex()));
        needTabRects_ = true;
        CloseOverlay();
        return;
    }
    // These references keep the target window and frame alive, because TakeContent can detach
    // windows and clears targetWindow_ when the target is the source window. That is why
    // keepTarget is used from here on.
    boost::intrusive_ptr<TopLevelWindow> keepTarget(targetWindow_);
    boost::intrusive_ptr<WorkspaceFrame> keepFrame(target);
    boost::intrusive_ptr<WorkspaceFrame> content = sourceFrame_;
    std::vector<boost::intrusive_ptr<TabPanel>> panels = TakeContent();
    if (!wholeFrame_ && panels.empty()) {
        return;
    }
    TabPanel* dragged = wholeFrame_ ? content->GetFrontTabPanel() : panels.front().get();
    WorkspaceFrame* holder = nullptr;
    switch (type) {
    case DropZone::Top:
    case DropZone::Left:
    case DropZone::Bottom:
    case DropZone::Right: {
        auto side = LayoutManager::InsertionType(int(type) - 1);
        if (wholeFrame_) {
            keepTarget->AddTabbedFrame(target, content, side);
            holder = content.get();
        } else if (!target && type == DropZone::Top && keepTarget->IsMain() &&
                   dynamic_cast<WorkspaceBorderElement*>(dragged)) {
            keepTarget->SetStaticElement(panels.front(), LayoutManager::Top, true);
            dockedElsewhere_ = panels.front();
        } else {
            holder = keepTarget->AddTabbedFrame(target, panels, dragged, side);
        }
        break;
    }
    case DropZone::Center:
        if (wholeFrame_) {
            target->AddTabs(content.get());
        } else {
            target->AddTabs(panels);
        }
        holder = target;
        break;
    case DropZone::TabWell:
        if (wholeFrame_) {
            target->AddTabs(content.get());
        } else {
            target->AddTab(panels.front(), std::min(index, target->GetTabCount()), true);
        }
        holder = target;
        break;
    default:
        break;
    }
    // Docking into a tab row closes the overlay; any other dock repaints the overlay with its new
    // zones.
    if (type == DropZone::TabWell) {
        CloseOverlay();
    } else if (DropZoneOverlayWindow* overlay = keepTarget->GetDropZoneOverlay()) {
        overlay->UI_Invalidate();
    }
    // The frame that now holds the content becomes the source for the rest of the drag, and its
    // front tab index becomes tabIndex_.
    if (holder) {
        dockedElsewhere_.reset();
        if (dragged && holder->IndexOf(dragged) >= 0) {
            holder->BringTabToFront(dragged);
        }
        sourceFrame_ = holder;
        tabIndex_ = static_cast<unsigned long>(std::max(0L, holder->GetFrontTabIndex()));
    }
    needTabRects_ = true;
    DropTargetChanged(1);
}

// End runs only once. The final dock happens only after a real drag, outside Apply, over an
// overlay or an empty main window, and only if the drag was not cancelled.
void TabDragger::End() {
    if (ended_) {
        return;
    }
    ended_ = true;
    HideLanding();
    Tracker::End();
    bool emptyMain = targetWindow_ && targetWindow_->IsMain() && !targetWindow_->GetRootFrame();
    // Ended from inside a docking step (released by something it set off), it docks nothing more.
    if (dragStarted_ && applyingCount_ == 0 && targetWindow_ &&
        (targetWindow_->GetDropZoneOverlay() || emptyMain) && !HasBeenCancelled()) {
        Apply(nullptr, true);
    }
    if (targetWindow_) {
        targetWindow_->DestroyDropZoneOverlay();
    }
    // An interim window that is still attached when the drag ends is kept as a permanent window.
    if (dragWindow_ && dragWindow_->UI_GetParentNode()) {
        workspace_->MakeWindowPermanent(dragWindow_);
    }
    if (dragStarted_) {
        workspace_->SetToolkitCursor(orvui::ui::cursor::Arrow);
    }
    if (UI_NodeManager* manager = UI_NodeManager::Get()) {
        manager->UI_ClearPreviousKeyboardFocus();
    }
    // Focus goes to a panel docked as a static element if there is one, and to the source frame's
    // front tab otherwise.
    TabPanel* front = dockedElsewhere_ ? dockedElsewhere_.get() : sourceFrame_->GetFrontTabPanel();
    if (front) {
        workspace_->SetFocusedTabPanel(front);
    }
    workspace_->NotifyTabDragEnd(front);
}

void TabDragger::DetachFrameWindow(OS_TopLevelWindow* platformWindow, orvui::ui::OS_Window* node) {
    auto* window = dynamic_cast<TopLevelWindow*>(platformWindow);
    auto* frame = dynamic_cast<WorkspaceFrame*>(node);
    if (!window || !frame) {
        return;
    }
    if (window->GetLayoutManager()->GetMaximizedFrame()) {
        window->GetLayoutManager()->SetMaximizedFrame(nullptr);
    }
    // An emptied frame that has hidden tabs or removed tab data keeps its place in the layout and
    // skips the base class's detach. Any other frame is detached and its place closes.
    bool keepPlace = true;
    if (frame->GetTabCount() > 0 || (!frame->HasHiddenTabs() && !frame->HasRemovedTabData())) {
        OS_TabDragger::DetachFrameWindow(window, frame);
        keepPlace = false;
    }
    window->RemoveFrame(frame, keepPlace);
}

void TabDragger::DetachTopLevelWindow(OS_TopLevelWindow* platformWindow) {
    auto* window = dynamic_cast<TopLevelWindow*>(platformWindow);
    if (!window) {
        return;
    }
    // The reference keeps the window alive through RemoveWindow. Target state is cleared first so
    // no step uses the removed window.
    boost::intrusive_ptr<TopLevelWindow> keep(window);
    if (window == targetWindow_.get()) {
        window->DestroyDropZoneOverlay();
        targetWindow_ = nullptr;
        targetFrame_ = nullptr;
    }
    workspace_->RemoveWindow(window, window->HasReanimatableFrames());
    OS_TabDragger::DetachTopLevelWindow(window);
    if (window == dragWindow_.get()) {
        dragWindow_.reset();
    }
}

} // namespace orvworkspace::workspace
