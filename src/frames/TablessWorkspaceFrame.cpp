// The tabless frame: one panel, an optional gripper, and tearing the panel off.
#include "frames/TablessWorkspaceFrame.h"

#include "frames/WorkspaceBorderElement.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/ui/Desktop.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/TabCreator.h"
#include "workspace/TabDragger.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <cmath>

namespace orvworkspace::workspace {

using namespace orvui::ui;
using orvui::controls::UI_TablessDragger;

// The default gripper face paints only the panel background colour across the strip. The grip's
// dots are drawn by the dragger on top of whatever face is used.
void DefaultDrawGripperFace::Draw(canvasor::Canvasor& c, RectF const& area) {
    c.FillRect(area, GetColor(color::PanelBackground));
}

// The dragger is created hidden as child 0 and sends its presses to HandleTabItemAction. It stays
// hidden until AddTab receives a rippable border element. The size is set last. At that point
// there is no panel and the gripper is off, so ArrangeChildren only invalidates.
TablessWorkspaceFrame::TablessWorkspaceFrame(TopLevelWindow* window, RectT const& rect)
    : WorkspaceFrameBase(window) {
    UI_SetNodeID("TablessWorkspaceFrame");
    boost::intrusive_ptr<UI_TablessDragger> dragger(new UI_TablessDragger(
        [this](int action, long index, RectT const* r) { HandleTabItemAction(action, index, r); }));
    dragger->UI_Show(false);
    ChildPushBack(dragger);
    SetSizeAndPos(window->GetLayoutManager()->ConstructFrameZones(rect));
}

TablessWorkspaceFrame::~TablessWorkspaceFrame() {
    // The panel's back-link is cleared only if it still names this frame. A panel already handed
    // to another frame keeps its link.
    if (panel_ && panel_->GetFrame() == this) {
        panel_->SetFrame(nullptr);
    }
}

UI_TablessDragger* TablessWorkspaceFrame::GetDragger() const {
    // Child 0 must be the dragger. Anything else there raises InvalidTypeConversion instead of
    // returning null.
    auto* dragger = dynamic_cast<UI_TablessDragger*>(ChildGet(0));
    if (!dragger) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
    }
    return dragger;
}

void TablessWorkspaceFrame::SetSizeAndPos(FrameZones const& zones) {
    WorkspaceFrameBase::SetSizeAndPos(zones);
    ArrangeChildren();
}

void TablessWorkspaceFrame::ArrangeChildren() {
    RectF local = UI_GetLocalBounds();
    // The strip is 8 units wide only while the gripper is shown. For example, in local bounds
    // (0,0,200,30) the dragger gets (0,0,8,30) and the panel gets (8,0,192,30). Without the
    // gripper, the panel fills all 200.
    float strip = gripperShown_ ? GripperWidth : 0.0f;
    if (gripperShown_) {
        GetDragger()->UI_SetRect(RectF(local.left, local.top, GripperWidth, local.height));
    }
    if (panel_) {
        panel_->UI_SetRect(RectF(local.left + strip, local.top, local.width - strip, local.height));
    }
    UI_Invalidate();
}

PointT TablessWorkspaceFrame::GetMinimumSize() const {
    // With no panel, or a panel that offers no snap sizes, the minimum is (0,0). Otherwise it is
    // the panel's first snap size, with no chrome added.
    if (!panel_) {
        return PointT(0, 0);
    }
    std::vector<PointT> sizes;
    panel_->GetSnapSizes(sizes);
    return sizes.empty() ? PointT(0, 0) : sizes.front();
}

void TablessWorkspaceFrame::GetSnapSizes(std::vector<PointT>& sizes) const {
    if (panel_) {
        panel_->GetSnapSizes(sizes);
    }
}

void TablessWorkspaceFrame::AddTab(boost::intrusive_ptr<TabPanel>& panel) {
    if (!panel) {
        return;
    }
    // A different earlier panel is unlinked and removed from the children. Adding the same panel
    // again keeps it and only refreshes the gripper and its face.
    if (panel_ && panel_ != panel) {
        panel_->SetFrame(nullptr);
        ChildRemove(panel_.get());
    }
    panel_ = panel;
    GetLMFrame()->ReportsChanged(); // its sizes are the panel's
    panel_->SetFrame(this);
    // The panel is pushed as a child only if it is not one already, so re-adding it never puts it
    // in the tree twice.
    if (panel_->UI_GetParentNode() != this) {
        ChildPushBack(panel_);
    }
    panel_->UI_Show(true);
    auto* element = dynamic_cast<WorkspaceBorderElement*>(panel_.get());
    gripperShown_ = element && element->IsRippable();
    GetDragger()->UI_Show(gripperShown_);
    GetDragger()->SetGripperShown(gripperShown_);
    // The strip is painted by the element's own face, under the grip's dots; the element is looked
    // up at each paint, so a panel that left the frame is never asked.
    GetDragger()->SetFaceFunction([this](canvasor::Canvasor& c, RectF const& area) {
        auto* current = dynamic_cast<WorkspaceBorderElement*>(panel_.get());
        std::unique_ptr<DrawGripperFace> face = current ? current->GetGripperFaceDrawer() : nullptr;
        if (face) {
            face->Draw(c, area);
        }
    });
    ArrangeChildren();
}

TabPanel* TablessWorkspaceFrame::AddTab(std::string const& tabType) {
    // This returns null, leaving any current panel in place, when there is no workspace, no
    // creator for the type, or the creator makes no panel.
    TabCreator* creator = GetWorkspace() ? GetWorkspace()->FindCreator(tabType) : nullptr;
    boost::intrusive_ptr<TabPanel> panel = creator ? creator->CreateTabPanel(GetWorkspace(), this) : nullptr;
    if (!panel) {
        return nullptr;
    }
    AddTab(panel);
    return panel.get();
}

boost::intrusive_ptr<TabPanel> TablessWorkspaceFrame::DetachTabPanel(long index) {
    // Only index 0 can be detached. Any other index, or an empty frame, gives null. Moving out of
    // panel_ leaves the frame empty, and keyboard focus is taken from the panel before it leaves
    // the tree.
    if (index != 0 || !panel_) {
        return nullptr;
    }
    boost::intrusive_ptr<TabPanel> panel = std::move(panel_);
    panel->UI_Show(false);
    if (panel->UI_HasKeyboardFocus(true)) {
        panel->UI_LoseKeyboardFocus();
    }
    ChildRemove(panel.get());
    panel->SetFrame(nullptr);
    gripperShown_ = false;
    GetDragger()->UI_Show(false);
    UI_Invalidate();
    return panel;
}

void TablessWorkspaceFrame::HandleTabItemAction(int, long, RectT const*) {
    if (!panel_ || !GetWorkspace() || !GetTopLevelWindow()) {
        return;
    }
    // A reference is taken only on a frame someone already holds. It keeps this frame alive to the
    // end, because removing the static element below may release the window's hold on it. The
    // window and workspace are read before that happens.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    TopLevelWindow* window = GetTopLevelWindow();
    Workspace* workspace = GetWorkspace();
    if (auto* element = dynamic_cast<WorkspaceBorderElement*>(panel_.get())) {
        element->ConvertToRegularTab();
    }
    // The floating window's rectangle starts from the frame's global rectangle. Window chrome is
    // measured as outer minus inner. For example, outer width 1010 and inner width 1000 give dx
    // 10, so left moves by 15, and a snap width of 300 gives width 310. Outer height 1040 and
    // inner height 1000 give dy 40+19=59, so a snap height of 200 gives 259. A zero snap size
    // keeps the frame's own extent.
    RectT rect = UI_LocalToGlobal(GetFrameRect());
    RectT outer = window->UI_GetGlobalStructureRect();
    RectF inner = window->UI_GetLocalBounds();
    double dx = double(outer.width) - double(inner.width);
    double dy = double(outer.height) - double(inner.height) + 19.0;
    rect.left += std::int32_t(std::lround(1.5 * dx));
    PointT snap;
    GetLMFrame()->GetGreatestSnapSize(snap);
    if (snap.x != 0) {
        rect.width = snap.x + std::int32_t(std::lround(dx));
    }
    if (snap.y != 0) {
        rect.height = snap.y + std::int32_t(std::lround(dy));
    }
    // The panel is detached before the window is created, so it has no frame when the window takes
    // it.
    boost::intrusive_ptr<TabPanel> panel = DetachTabPanel(0);
    std::vector<boost::intrusive_ptr<TabPanel>> panels{panel};
    boost::intrusive_ptr<TopLevelWindow> floating =
        workspace->CreateDragSrcWindow(rect, PointT(rect.left, rect.top), panels);
    // Only this frame's own edge loses its element, whichever edge the frame was on.
    for (auto side : {LayoutManager::Top, LayoutManager::Left, LayoutManager::Bottom, LayoutManager::Right}) {
        if (window->GetLayoutManager()->GetStaticBorderFrame(side) == GetLMFrame()) {
            window->RemoveStaticElement(side, true);
            break;
        }
    }
    // With no floating window the method stops here. The static element has already been removed.
    if (!floating) {
        return;
    }
    floating->UI_Show(true);
    // The press that tore the panel off goes on as a drag of the new window's tab.
    WorkspaceFrame* root = floating->GetRootFrame();
    // The drag starts on the new window's root frame, as a single-tab drag of tab 0.
    auto* dragger = root ? dynamic_cast<TabDragger*>(workspace->AcquireTabDragger(root, false, 0)) : nullptr;
    if (!dragger) {
        // Without a dragger, the floating window is made permanent, so it remains as an ordinary
        // window instead of a drag image.
        workspace->MakeWindowPermanent(floating);
        return;
    }
    // The capture stays with the main window, as for every drag: the floating window may be
    // removed while the drag runs (docked into an empty main window), and a capture held by a
    // removed window would swallow the rest of the drag.
    dragger->AdoptDragWindow(floating);
    bool endAtOnce = false;
    dragger->Begin(orvui::ui::Desktop::Get().GetMousePosition(), &endAtOnce);
    // Begin may report that the drag is already over, and then the tracker is released at once.
    if (endAtOnce) {
        workspace->ReleaseTracker(false);
    }
}

} // namespace orvworkspace::workspace
