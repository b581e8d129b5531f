// The tabbed frame: its tab well and panel container, its rectangles and sizes, its neighbours in the
// split tree, and the tab well's gestures, focus and mouse. Tabs and closing live in
// WorkspaceFrameTabs.cpp, the flyout menu and undocking in WorkspaceFrameFlyout.cpp.
#include "frames/WorkspaceFrame.h"

#include "frames/FrameRetirement.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/ui/Desktop.h"
#include "layout/Splitter.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Tracker.h"
#include "workspace/Workspace.h"

#include <cmath>

namespace orvworkspace::workspace {

using namespace orvui::ui;
using orvui::controls::UI_TabWell;

namespace {
// The focus stroke inset, read once, rounded half away from zero.
std::int32_t const FocusStrokeInset =
    std::int32_t(std::lround(orvui::controls::GetFrontmostFocusedStrokeSize()));
} // namespace

// The tab well becomes child 0 and the container child 1. Both are also kept in well_ and
// container_. NoteParts must run before SetSizeAndPos, which reaches the well through GetTabWell.
WorkspaceFrame::WorkspaceFrame(TopLevelWindow* window, RectT const& rect)
    : WorkspaceFrameBase(window) {
    UI_SetNodeID("WorkspaceFrame");
    boost::intrusive_ptr<UI_TabWell> well(new UI_TabWell(
        [this](int action, long index, RectT const* r) { HandleTabItemAction(action, index, r); }));
    ChildPushBack(well);
    boost::intrusive_ptr<TabPanelContainer> container(new TabPanelContainer);
    ChildPushBack(container);
    well_ = well;
    container_ = container;
    NoteParts();
    SetSizeAndPos(window->GetLayoutManager()->ConstructFrameZones(rect));
    ChildGet(0)->UI_Show(true);
    ChildGet(1)->UI_Show(true);
}

WorkspaceFrame::~WorkspaceFrame() {
    // A frame destroyed while retiring removes its entry first, so that the retirement's end does
    // not reinstate it.
    if (retiring_) {
        FrameRetirement::Forget(*this);
    }
    // Panels that outlive their frame (held by the host) must not point at it any more.
    auto* container = ChildSize() > 1 ? dynamic_cast<TabPanelContainer*>(ChildGet(1)) : nullptr;
    for (std::size_t i = 0; container && i < container->ChildSize(); ++i) {
        if (auto* panel = TabPanel::Of(container->ChildGet(i)); panel && panel->GetFrame() == this) {
            panel->SetFrame(nullptr);
        }
    }
    for (auto const& hidden : hiddenTabs_) {
        if (hidden->GetFrame() == this) {
            hidden->SetFrame(nullptr);
        }
    }
}

void WorkspaceFrame::NoteParts() {
    // This is true only while both cached parts exist and still sit at child positions 0 and 1.
    // Otherwise the getters below look the parts up again and check their type.
    partsInPlace_ = well_ && container_ && ChildSize() > 1 && ChildGet(0) == well_.get() &&
                    ChildGet(1) == container_.get();
}

UI_TabWell* WorkspaceFrame::GetTabWell() const {
    if (partsInPlace_) {
        return well_.get();
    }
    auto* well = dynamic_cast<UI_TabWell*>(ChildGet(0));
    if (!well) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
    }
    return well;
}

TabPanelContainer* WorkspaceFrame::GetContainer() const {
    if (partsInPlace_) {
        return container_.get();
    }
    auto* container = dynamic_cast<TabPanelContainer*>(ChildGet(1));
    if (!container) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
    }
    return container;
}

// --- Rectangles and sizes ---

int WorkspaceFrame::GetTabPosition() const {
    // Tabs go along the side (1) only when the frame is wider than it is tall and the well asks
    // for tabless display. Otherwise they go on top (0). A 100x300 frame always gets 0.
    RectT inner = GetFrameRect();
    if (inner.width <= inner.height) {
        return 0;
    }
    return GetTabWell()->ShouldDisplayTabless() ? 1 : 0;
}

RectT WorkspaceFrame::FrameRectToTabWellRect(RectT const& r) const {
    UI_TabWell* well = GetTabWell();
    if (GetTabPosition() == 1) {
        // For side tabs, the well is a strip down the left edge whose thickness comes from the
        // frame height. For top tabs, it is a strip across the top whose thickness comes from the
        // width.
        return RectT(r.left, r.top, well->GetTabWellHeight(r.height), r.height);
    }
    return RectT(r.left, r.top, r.width, well->GetTabWellHeight(r.width));
}

RectT WorkspaceFrame::FrameRectToTabPanelRect(RectT const& r) const {
    // The panel starts as the frame inset by the focus stroke. Its leading edge is then moved to
    // the end of the well, while its far edge stays where the inset put it. For example, with top
    // tabs, a well ending at 24 and an inset bottom of 98 give a panel top of 24 and a height of
    // 74.
    RectT panel = r.Inset(FocusStrokeInset, FocusStrokeInset);
    RectT well = FrameRectToTabWellRect(r);
    if (GetTabPosition() == 1) {
        std::int32_t right = panel.Right();
        panel.left = well.left + well.width;
        panel.width = right - panel.left;
    } else {
        std::int32_t bottom = panel.Bottom();
        panel.top = well.top + well.height;
        panel.height = bottom - panel.top;
    }
    return panel;
}

RectT WorkspaceFrame::GetTabPanelRect() const {
    return FrameRectToTabPanelRect(GetFrameRect());
}

RectT WorkspaceFrame::GetTabWellRect() const {
    return FrameRectToTabWellRect(GetFrameRect());
}

PointT WorkspaceFrame::GetMinimumSize() const {
    FrameZones const& z = GetZones();
    Workspace* workspace = GetWorkspace();
    // The minimum width is the workspace's minimum tab width (0 without a workspace) plus the left
    // and right edges. The minimum height is the top and bottom edges plus the tab well's minimum
    // height.
    long tabMin = workspace ? workspace->GetTabMinWidth() : 0;
    return PointT(std::int32_t(tabMin + z.EdgeSize(FrameZones::Left) + z.EdgeSize(FrameZones::Right)),
                  std::int32_t(z.EdgeSize(FrameZones::Top) + z.EdgeSize(FrameZones::Bottom) +
                               orvui::controls::GetTabWellMinHeight()));
}

void WorkspaceFrame::GetSnapSizes(std::vector<PointT>& sizes) const {
    // Snap sizes follow the front panel alone. A frame with no front panel adds none.
    TabPanel* front = GetFrontTabPanel();
    if (!front) {
        return;
    }
    std::vector<PointT> panelSizes;
    front->GetSnapSizes(panelSizes);
    for (PointT size : panelSizes) {
        PointT converted = size;
        // Each panel size is converted to a frame size. For example, a panel wish of (300,0) with
        // top tabs keeps y at 0 rather than the well's thickness.
        ConvertTabToFrameSize(converted);
        // 0 means no wish in that direction and stays 0.
        sizes.emplace_back(size.x ? converted.x : 0, size.y ? converted.y : 0);
    }
}

void WorkspaceFrame::ConvertTabToFrameSize(PointT& size) const {
    WorkspaceFrameBase::ConvertTabToFrameSize(size);
    (GetTabPosition() == 1 ? size.x : size.y) += GetTabWell()->GetTabWellHeight(0);
}

void WorkspaceFrame::ConvertFrameToTabSize(PointT& size) const {
    WorkspaceFrameBase::ConvertFrameToTabSize(size);
    (GetTabPosition() == 1 ? size.x : size.y) -= GetTabWell()->GetTabWellHeight(0);
}

void WorkspaceFrame::ConvertTabToFrameSizeIgnoreScrollbar(PointT& size) const {
    // The same conversion as ConvertTabToFrameSize, but the tab row's scrollbar height is taken
    // back off on the well's axis. The inverse adds it again.
    ConvertTabToFrameSize(size);
    (GetTabPosition() == 1 ? size.x : size.y) -= UI_TabWell::GetTabScrollbarHeight();
}

void WorkspaceFrame::ConvertFrameToTabSizeIgnoreScrollbar(PointT& size) const {
    ConvertFrameToTabSize(size);
    (GetTabPosition() == 1 ? size.x : size.y) += UI_TabWell::GetTabScrollbarHeight();
}

void WorkspaceFrame::SetSizeAndPos(FrameZones const& zones) {
    // The earlier zones are kept for comparison. Layout is redone only when the zones changed or
    // the well turned. Resetting the cached rectangle makes UpdateForTabContainerChanges pass its
    // early return.
    FrameZones previous = GetZones();
    WorkspaceFrameBase::SetSizeAndPos(zones);
    bool vertical = GetTabPosition() == 1;
    bool turned = GetTabWell()->SetTabWellIsVertical(vertical);
    if (GetZones() != previous || turned) {
        cachedTabPanelRect_ = RectT(-1, -1, -1, -1); // everything is laid out again
        UpdateForTabContainerChanges();
        if (turned) {
            for (long i = 0; i < GetTabCount(); ++i) {
                // Every panel is told the new orientation once the well has turned between top and
                // side.
                GetTabPanel(i)->NotifyOrientationChanged(vertical);
            }
        }
    }
}

void WorkspaceFrame::UpdateForTabContainerChanges() {
    RectT panelRect = GetTabPanelRect();
    // When the panel rectangle is unchanged, the well, container and panels keep their rectangles.
    if (panelRect == cachedTabPanelRect_) {
        return;
    }
    bool vertical = GetTabPosition() == 1;
    bool turned = GetTabWell()->SetTabWellIsVertical(vertical);
    // The panel rectangle is measured again after the well's orientation is set, and that second
    // measure is the one stored and used.
    cachedTabPanelRect_ = GetTabPanelRect();
    RectT well = GetTabWellRect();
    GetTabWell()->UI_SetRect(RectF(float(well.left), float(well.top), float(well.width), float(well.height)));
    RectT p = cachedTabPanelRect_;
    GetContainer()->UI_SetRect(RectF(float(p.left), float(p.top), float(p.width), float(p.height)));
    // Panels fill the container, which sits at the panel rectangle.
    for (long i = 0; i < GetTabCount(); ++i) {
        GetTabPanel(i)->UI_SetRect(RectF(0, 0, float(p.width), float(p.height)));
        if (turned) {
            GetTabPanel(i)->NotifyOrientationChanged(vertical);
        }
    }
}

// --- Neighbours ---

Frame* WorkspaceFrame::RecurseFindFirstVisibleFrame(Splitter* splitter, bool fromLeftOrTop,
                                                    long& side) const {
    // Direct children are checked first, in search order, before descending into nested splitters.
    // A shown frame directly under a splitter therefore wins over deeper ones, and this frame
    // itself is never returned. On a find, side becomes 3 or 4 when searching from left/top, or 1
    // or 2 otherwise, depending on the splitter's orientation. Each level that returns sets side
    // again.
    if (!splitter) {
        return nullptr;
    }
    LayoutManagerElement* first = fromLeftOrTop ? splitter->GetLeftOrTop() : splitter->GetRightOrBottom();
    LayoutManagerElement* second = fromLeftOrTop ? splitter->GetRightOrBottom() : splitter->GetLeftOrTop();
    Frame* found = nullptr;
    for (LayoutManagerElement* child : {first, second}) {
        Frame* frame = AsFrame(child);
        if (frame && frame != GetLMFrame() && frame->IsFrameShown()) {
            found = frame;
            break;
        }
    }
    for (LayoutManagerElement* child : {first, second}) {
        if (found) {
            break;
        }
        found = RecurseFindFirstVisibleFrame(AsSplitter(child), fromLeftOrTop, side);
    }
    if (found) {
        bool horizontal = !splitter->IsVertical();
        side = fromLeftOrTop ? (horizontal ? 3 : 4) : (horizontal ? 1 : 2);
    }
    return found;
}

void WorkspaceFrame::RecurseCountVisibleFrames(Splitter* splitter, long& count) const {
    // This counts shown frames other than this one across the whole subtree under the splitter.
    if (!splitter) {
        return;
    }
    for (LayoutManagerElement* child : {splitter->GetLeftOrTop(), splitter->GetRightOrBottom()}) {
        if (Frame* frame = AsFrame(child)) {
            if (frame != GetLMFrame() && frame->IsFrameShown()) {
                ++count;
            }
        } else {
            RecurseCountVisibleFrames(AsSplitter(child), count);
        }
    }
}

WorkspaceFrame* WorkspaceFrame::GetNearestVisibleSibling(long& side) const {
    // The search covers only the subtree of this frame's parent splitter. It starts from the side
    // this frame is on.
    Splitter* parent = GetLMFrame()->GetParent();
    if (!parent || !GetTopLevelWindow()) {
        return nullptr;
    }
    bool fromLeftOrTop = parent->GetLeftOrTop() == GetLMFrame();
    Frame* found = RecurseFindFirstVisibleFrame(parent, fromLeftOrTop, side);
    if (!found) {
        return nullptr;
    }
    LayoutManagerElement* ownSide =
        (side == 1 || side == 2) ? parent->GetRightOrBottom() : parent->GetLeftOrTop();
    if (Splitter* crowded = AsSplitter(ownSide)) {
        long count = 0;
        RecurseCountVisibleFrames(crowded, count);
        // More than one other shown frame in that part of the split means no single nearest
        // sibling is returned.
        if (count > 1) {
            return nullptr;
        }
    }
    // The layout frame found is mapped back to its workspace frame through the window.
    return GetTopLevelWindow()->GetFrameFromLMFrame(found);
}

// --- Gestures, focus, margins ---

void WorkspaceFrame::FocusFrontPanel() {
    // Focus goes through the workspace, not directly to the panel.
    if (TabPanel* front = GetFrontTabPanel(); front && GetWorkspace()) {
        GetWorkspace()->SetFocusedTabPanel(front);
    }
}

void WorkspaceFrame::OfferTabDrag(bool wholeFrame, long index) {
    Workspace* workspace = GetWorkspace();
    // A negative index or a missing workspace offers no drag. Begin starts at the current mouse
    // position. A drag that reports itself over at once is released immediately.
    if (!workspace || index < 0) {
        return;
    }
    Tracker* tracker = workspace->AcquireTabDragger(this, wholeFrame, static_cast<unsigned long>(index));
    if (!tracker) {
        return;
    }
    bool endAtOnce = false;
    tracker->Begin(orvui::ui::Desktop::Get().GetMousePosition(), &endAtOnce);
    if (endAtOnce) {
        workspace->ReleaseTracker(false);
    }
}

void WorkspaceFrame::HandleTabItemAction(int action, long index, RectT const* rect) {
    // A reference is taken only on a frame someone already holds. It keeps the frame alive until
    // the action is handled. The panel is null for an index with no tab.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    TabPanel* panel = GetTabPanel(index);
    switch (action) {
    // A press brings the tab forward and focuses it, then offers a drag of that single tab. A
    // gripper press offers a drag of the whole frame from the front tab.
    case orvui::controls::TabPressed:
        BringTabToFront(index);
        FocusFrontPanel();
        OfferTabDrag(false, index);
        break;
    case orvui::controls::FlyoutGripperPressed:
        OfferTabDrag(true, GetFrontTabIndex());
        break;
    case orvui::controls::TabKeyboardActivated:
    case orvui::controls::TabDoubleClicked:
        BringTabToFront(index);
        FocusFrontPanel();
        break;
    case orvui::controls::FlyoutMenuClicked:
        // The menu button focuses the panel without bringing it forward. A secondary press brings
        // the tab forward first and passes true to the menu.
        if (panel && GetWorkspace()) {
            GetWorkspace()->SetFocusedTabPanel(panel);
        }
        DoTabMenu(index, false, rect);
        break;
    case orvui::controls::TabSecondaryPressed:
        BringTabToFront(index);
        FocusFrontPanel();
        DoTabMenu(index, true, rect);
        break;
    case orvui::controls::TabCloseClicked:
        if (panel) {
            // Keyboard focus is dropped before the tab is removed, so it does not remain on a
            // panel leaving the frame.
            if (panel->UI_HasKeyboardFocus(true)) {
                panel->UI_LoseKeyboardFocus();
            }
            GetWorkspace()->RemoveTab(this, index, true, true);
        }
        break;
    case orvui::controls::TabMultiPaneClicked:
        if (panel && panel->IsMultiPaned() && rect) {
            panel->HandleMultiPaneClick(*rect);
        }
        break;
    case orvui::controls::TabBecameFront:
        // Showing the panel that comes to the front and hiding the one that leaves is done here,
        // as the well reports each change.
        if (panel) {
            panel->UI_Show(true);
        }
        GetLMFrame()->ReportsChanged(); // the snap sizes are the front panel's
        if (TopLevelWindow* window = GetTopLevelWindow()) {
            window->RetitleFromPanels();
        }
        break;
    case orvui::controls::TabLeftFront:
        if (panel) {
            panel->UI_Show(false);
        }
        GetLMFrame()->ReportsChanged();
        break;
    case orvui::controls::TabLockClicked:
        if (panel && panel->IsLockable()) {
            // The frame is told of a lock change only when the toggle actually changed the locked
            // state.
            bool before = panel->GetLocked();
            panel->ToggleLock();
            if (panel->GetLocked() != before) {
                TabPanelLockedChanged(*panel);
            }
        }
        break;
    default:
        break;
    }
}

void WorkspaceFrame::SetTabMargin(float margin) {
    // The margin arrives in the frame's units: through the inverse of the tab well's own transform
    // (scale times margin plus translation) it becomes the tab well's.
    Matrix m = GetTabWell()->UI_GetSelfToParentMatrix();
    // A zero scale has no inverse and raises NonInvertibleMatrix. For example, with scale 2,
    // translation 10 and margin 30, the well gets 30/2 - 10/2 = 10.
    if (m.a == 0) {
        orvcore::config::ThrowError(orvcore::config::errors::NonInvertibleMatrix);
    }
    float inverseScale = 1.0f / m.a;
    GetTabWell()->SetTabMargin(inverseScale * margin - m.tx * inverseScale);
}

void WorkspaceFrame::RestoreDefaultMargin() {
    GetTabWell()->RestoreDefaultMargin();
}

void WorkspaceFrame::UI_FocusChanged(int reason) {
    // The well's focused look follows focus anywhere within the frame, including its panels.
    GetTabWell()->SetFocusedLook(UI_HasKeyboardFocus(true));
    GetTabWell()->InvalidateDueToFocusChange();
    WorkspaceFrameBase::UI_FocusChanged(reason);
    // The frame itself has nothing to type into: focus given to it goes on to its front panel.
    if (UI_HasKeyboardFocus(false)) {
        if (TabPanel* front = GetFrontTabPanel()) {
            front->UI_GainKeyboardFocus(reason);
        }
    }
}

bool WorkspaceFrame::UI_DoMouseEvent(UI_Node* target, MouseEvent& event) {
    // Only events aimed at the frame itself are handled, and only while it belongs to a workspace.
    if (target != this || !GetWorkspace()) {
        return false;
    }
    Workspace* workspace = GetWorkspace();
    // Anything but a move over the frame's own edges ends a drag left running.
    if (!event.IsAction(action::Move) && workspace->GetTracker()) {
        workspace->ReleaseTracker(false);
    }
    // A press on an edge that faces a splitter bar drags the bar.
    if (event.IsAction(action::Press) && event.GetButton() == 0 && GetTopLevelWindow()) {
        PointF local = event.GetLocalPoint();
        // The local point is rounded to whole units and made global. The splitter lookup uses it
        // in the window's coordinates, while Begin takes the global point.
        PointT global =
            UI_LocalToGlobal(PointT(std::int32_t(std::lround(local.x)), std::int32_t(std::lround(local.y))));
        TopLevelWindow* window = GetTopLevelWindow();
        if (Tracker* tracker = workspace->AcquireSplitterDragger(window, window->UI_GlobalToLocal(global))) {
            bool endAtOnce = false;
            tracker->Begin(global, &endAtOnce);
            if (endAtOnce) {
                workspace->ReleaseTracker(false);
            }
        }
    }
    // The event counts as taken while a tracker is still running after the press.
    return workspace->GetTracker() != nullptr;
}

} // namespace orvworkspace::workspace
