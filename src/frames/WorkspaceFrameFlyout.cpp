// The tabbed frame's flyout menu: its items, showing it and carrying out the chosen command, among
// them closing similar panels and undocking a panel or the whole frame into a floating window. The
// rest of WorkspaceFrame lives in WorkspaceFrame.cpp and WorkspaceFrameTabs.cpp.
#include "frames/WorkspaceFrame.h"

#include "host/core/Localizer.h"
#include "host/ui/Menu.h"
#include "host/ui/NodeManager.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

namespace orvworkspace::workspace {

using namespace orvui::ui;
using orvcore::config::Localized;

bool WorkspaceFrame::AllowCloseOtherSimilar(long index) const {
    // Every tab of the panel's type in the workspace is collected, and the panel itself is
    // skipped. A single other panel that refuses to close makes the answer false, and so does
    // finding no other panel.
    TabPanel* panel = GetTabPanel(index);
    if (!panel || !GetWorkspace()) {
        return false;
    }
    std::list<TabPanel*> similar;
    WorkspaceUtils::FindAllTabsOfType(*GetWorkspace(), panel->GetTabType(), similar);
    bool another = false;
    for (TabPanel* other : similar) {
        if (other == panel) {
            continue;
        }
        if (!other->AllowClose()) {
            return false;
        }
        another = true;
    }
    return another;
}

void WorkspaceFrame::RemoveOtherSimilarTabs(long index, bool obliteratingOnly) {
    TabPanel* panel = GetTabPanel(index);
    if (!panel || !GetWorkspace()) {
        return;
    }
    // The frame is held only when it already has a reference: a count raised from zero would drop
    // back to zero when keep goes.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    std::list<TabPanel*> similar;
    WorkspaceUtils::FindAllTabsOfType(*GetWorkspace(), panel->GetTabType(), similar);
    // Removing one may empty its frame and window; hold every panel until the end.
    std::vector<boost::intrusive_ptr<TabPanel>> held;
    for (TabPanel* other : similar) {
        if (other != panel && other->IsReferenced()) {
            held.emplace_back(other);
        }
    }
    for (auto const& other : held) {
        // The frame is read at removal time, as earlier removals may have changed it. Panels
        // outside a WorkspaceFrame are skipped, and with obliteratingOnly only those that
        // obliterate when closed are removed.
        auto* frame = dynamic_cast<WorkspaceFrame*>(other->GetFrame());
        if (frame && (!obliteratingOnly || other->ObliterateWhenClosed())) {
            GetWorkspace()->RemoveTab(frame, other.get(), true, true);
        }
    }
}

void WorkspaceFrame::PopulateTabMenu(long index, orvui::utility::OS_Menu& menu) const {
    TabPanel* panel = GetTabPanel(index);
    TopLevelWindow* window = GetTopLevelWindow();
    if (!panel || !window) {
        return;
    }
    bool inMain = window->IsMain();
    bool severalFrames = window->GetFrameCount() > 1;
    // Undock Panel is disabled only for the sole tab of the sole frame of a window that is not the
    // main one.
    menu.AppendItem(
        Localized("$$$/orvworkspace/workspace/WorkspaceFrame/FrameFlyoutMenuItem/UndockPanel=Undock Panel"),
        CommandNumber(UndockPanel), inMain || GetTabCount() > 1 || severalFrames);
    menu.AppendItem(
        Localized("$$$/orvworkspace/workspace/WorkspaceFrame/FrameFlyoutMenuItem/UndockFrame=Undock Frame"),
        CommandNumber(UndockFrame), inMain || severalFrames);
    menu.AppendItem(
        Localized("$$$/orvworkspace/workspace/WorkspaceFrame/FrameFlyoutMenuItem/ClosePanel=Close Panel"),
        CommandNumber(ClosePanel), panel->AllowClose());
    if (panel->IsCloseOtherSimilarPanelsEnabled()) {
        std::u16string label = panel->GetCustomCloseOtherSimilarPanelsDisplayString();
        // An empty custom label falls back to the localized default.
        if (label.empty()) {
            label = Localized("$$$/orvworkspace/workspace/WorkspaceFrame/FrameFlyoutMenuItem/"
                              "CloseOtherSimilarPanels=Close Other Similar Panels");
        }
        menu.AppendItem(label, CommandNumber(CloseOtherSimilarPanels), AllowCloseOtherSimilar(index));
    }
    menu.AppendItem(
        Localized("$$$/orvworkspace/workspace/WorkspaceFrame/FrameFlyoutMenuItem/CloseFrame=Close Frame"),
        CommandNumber(CloseFrame), AllowFrameClose());
    // Maximize and the panel's own items appear only on the front tab's menu.
    if (index == GetFrontTabIndex()) {
        bool maximised = window->GetLayoutManager()->IsTheMaximizedFrame(GetLMFrame());
        menu.AppendItem(
            maximised ? Localized("$$$/orvworkspace/workspace/Frame/RestoreFrameSize=Restore Frame Size")
                      : Localized("$$$/orvworkspace/workspace/Frame/MaximizeFrame=Maximize Frame"),
            CommandNumber(MaximizeFrame), WorkspaceUtils::CanHaveMaximizedFrame(window));
        panel->PopulateFlyoutMenu(menu);
    }
}

void WorkspaceFrame::DoTabMenu(long index, bool asContextMenu, RectT const* rect) {
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    orvui::utility::OS_Menu menu;
    PopulateTabMenu(index, menu);
    // A menu with no items is not shown at all.
    if (menu.Items().empty()) {
        return;
    }
    RectT anchor;
    // A given rectangle is taken as global already; the tab's own rectangle is converted to
    // global, and a zero rectangle is used when the tab has none.
    if (rect) {
        anchor = *rect;
    } else if (!GetTabRect(index, anchor)) {
        anchor = RectT(0, 0, 0, 0);
    } else {
        anchor = UI_LocalToGlobal(anchor);
    }
    NativeWindow owner = GetTopLevelWindow() ? GetTopLevelWindow()->GetPlatformWindow() : 0;
    unsigned long command =
        asContextMenu ? orvui::utility::UI_DoContextMenu(menu, PointT(anchor.left, anchor.top), owner)
                      : orvui::utility::UI_DoPopupMenu(menu, anchor, owner);
    DoTabMenuCommand(index, command);
}

void WorkspaceFrame::DoTabMenuCommand(long index, unsigned long command) {
    // A result of 0 means nothing was chosen.
    if (command == 0) {
        return;
    }
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    TabPanel* found = GetTabPanel(index);
    // The panel is captured before the command runs, as undocking takes it out of this frame.
    boost::intrusive_ptr<TabPanel> panel(found && found->IsReferenced() ? found : nullptr);
    // The frame's commands are negative and cast back from their unsigned numbers; for example,
    // ClosePanel becomes -3 again. The close commands return because their panels are gone.
    // Undock, maximize and any positive number then also reach the panel's own handler with the
    // same command.
    switch (long(command)) {
    case UndockPanel:
        Undock(index, false);
        break;
    case UndockFrame:
        Undock(index, true);
        break;
    case ClosePanel:
        GetWorkspace()->RemoveTab(this, index, true, true);
        return;
    case CloseOtherSimilarPanels:
        RemoveOtherSimilarTabs(index, false);
        return;
    case CloseFrame:
        RemoveAllTabs(false);
        return;
    case MaximizeFrame:
        WorkspaceUtils::ToggleThisFrameMaximizationState(*GetWorkspace(), this);
        break;
    default:
        break;
    }
    if (panel) {
        panel->DoFlyoutMenuCommand(command);
    }
}

void WorkspaceFrame::Undock(long index, bool wholeFrame) {
    TabPanel* found = GetTabPanel(index);
    TopLevelWindow* source = GetTopLevelWindow();
    Workspace* workspace = GetWorkspace();
    if (!found || !source || !workspace) {
        return;
    }
    // The frame and the panel are held across their removal from the source window.
    boost::intrusive_ptr<WorkspaceFrame> self(this);
    boost::intrusive_ptr<TabPanel> panel(found);
    UI_NodeManager::GroupingFocusChanges grouping;
    RectT rect = panel->UI_GetGlobalRect();
    PointT snap;
    GetLMFrame()->GetGreatestSnapSize(snap);
    // 0 means no wish in that direction; it is tested before converting, which would make it negative.
    PointT converted = snap;
    ConvertFrameToTabSize(converted);
    // With a snap size of (0, 400) and edges of (2, 25), the width is kept from the panel's
    // rectangle and the height becomes 375.
    rect.width = snap.x != 0 ? converted.x : rect.width;
    rect.height = snap.y != 0 ? converted.y : rect.height;
    bool fromMain = source->IsMain();
    // The new window exists before anything leaves the source, so the frame or panel always has
    // somewhere to go.
    boost::intrusive_ptr<TopLevelWindow> window = workspace->AddTopLevelWindow(false, nullptr);
    if (wholeFrame) {
        // The window is set before the frame is added, so its layout leaf joins the new window's
        // layout manager before it becomes the root.
        source->RemoveFrame(self, false);
        SetTopLevelWindow(window.get());
        window->ChildPushBack(self);
        window->SetRootFrame(self, true);
    } else {
        // A single panel leaves this frame and becomes the root frame of the new window.
        workspace->RemoveTab(this, index, false, false);
        window->CreateRootFrame(panel, true);
    }
    // The new window is sized so that its tab area matches the computed rectangle.
    window->SetToGlobalTabSize(rect);
    if (!fromMain) {
        // When the source is a floating window, the new one is shifted 20 pixels right and down
        // from the panel's place.
        RectT outer = window->UI_GetGlobalStructureRect();
        window->UI_Move(PointT(outer.left + 20, outer.top + 20));
    }
    window->UI_Show(true);
    // This frame's front panel takes the focus: for a whole frame the panel it carried away, for a
    // single panel the one left behind in its place, so the user keeps working where they were.
    workspace->SetFocusedTabPanel(GetFrontTabPanel());
}

} // namespace orvworkspace::workspace
