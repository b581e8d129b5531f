// Mega zoom: a top-level window made to fill a monitor, with its chrome or with only its content, or
// sized to its single frame's preferred panel size. The rest of TopLevelWindow lives in
// TopLevelWindow.cpp, TopLevelWindowFrames.cpp and TopLevelWindowDropZones.cpp.
#include "workspace/TopLevelWindow.h"

#include "frames/WorkspaceFrame.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/TabPanel.h"
#include "workspace/Workspace.h"

namespace orvworkspace::workspace {

using namespace orvui::ui;

// Returns an empty rectangle when there is no workspace or no monitor information.
RectT TopLevelWindow::GetMegaZoomMonitor(bool primary) const {
    orvui::utility::MonitorInfo* monitors = workspace_ ? workspace_->ORV_GetMonitorInfo() : nullptr;
    if (!monitors) {
        return RectT();
    }
    // The monitor list is refreshed on every call, so monitors added or moved since the last call
    // are seen.
    monitors->Refresh();
    RectT monitor;
    // Monitor 0 is used for primary only when it reports a rectangle of at least 1 by 1; otherwise
    // the monitor under the window's outer rectangle is used.
    if (primary && monitors->GetMonitorRect(0, monitor) && monitor.width >= 1 && monitor.height >= 1) {
        return monitor;
    }
    // The result of this lookup is not checked; if it fails, the default rectangle is returned.
    monitors->GetMonitorRectFromRect(UI_GetGlobalStructureRect(), monitor);
    return monitor;
}

PointT TopLevelWindow::GetSingleWorkspaceFramePreferredTabSize() const {
    // The point (0, 0) means that there is no preferred size. The main window, a window without
    // exactly one frame, and a snap size with a zero side all give it, and both
    // CanZoomToPreferredPanelSize and IsMegaZoomedToPreferredSize test for it.
    if (main_ || !HasSingleWorkspaceFrame()) {
        return PointT(0, 0);
    }
    WorkspaceFrame* frame = GetFrame(0);
    PointT snap;
    frame->GetLMFrame()->GetGreatestSnapSize(snap);
    if (snap.x == 0 || snap.y == 0) {
        return PointT(0, 0);
    }
    // The conversion happens in place, turning the frame-sized snap into the size of the tab panel
    // alone.
    frame->ConvertFrameToTabSizeIgnoreScrollbar(snap);
    return snap;
}

bool TopLevelWindow::CanZoomToPreferredPanelSize() const {
    return GetSingleWorkspaceFramePreferredTabSize() != PointT(0, 0);
}

bool TopLevelWindow::IsMegaZoomedToWindow() const {
    // A main window the platform reports as zoomed counts; otherwise the outer rectangle must
    // equal its monitor's rectangle exactly.
    if (main_ && GetPlatformWindow() && Desktop::Get().IsZoomed(GetPlatformWindow())) {
        return true;
    }
    RectT outer = UI_GetGlobalStructureRect();
    RectT monitor;
    orvui::utility::MonitorInfo* monitors = workspace_ ? workspace_->ORV_GetMonitorInfo() : nullptr;
    return monitors && monitors->GetMonitorRectFromRect(outer, monitor) && outer == monitor;
}

bool TopLevelWindow::IsMegaZoomedToPreferredSize() const {
    PointT preferred = GetSingleWorkspaceFramePreferredTabSize();
    if (preferred == PointT(0, 0)) {
        return false;
    }
    RectT panel = GetFrame(0)->GetTabPanelRect();
    return PointT(panel.width, panel.height) == preferred;
}

void TopLevelWindow::MegaZoom(MegaZoomType type, bool primary, RectT const* monitorRect) {
    RectT monitor = monitorRect ? *monitorRect : GetMegaZoomMonitor(primary);
    RectT outer = UI_GetGlobalStructureRect();
    switch (type) {
    case FitToMonitor:
        UI_SetGlobalStructureRect(monitor);
        break;
    case ZoomContentToMonitor: {
        RectT content;
        if (HasSingleWorkspaceFrame()) {
            WorkspaceFrame* frame = GetFrame(0);
            content = frame->UI_LocalToGlobal(frame->GetTabPanelRect());
            if (TabPanel* front = frame->GetFrontTabPanel()) {
                TabPanel::MegaZoomContentTrim trim = front->GetMegaZoomContentTrim();
                // The panel's trim narrows the content. Content of (100, 50, 800, 600) with left
                // and right trims of 10, a top trim of 20 and a bottom trim of 0 becomes (110, 70,
                // 780, 580).
                content = RectT(content.left + std::int32_t(trim.left), content.top + std::int32_t(trim.top),
                                content.width - std::int32_t(trim.left + trim.right),
                                content.height - std::int32_t(trim.top + trim.bottom));
            }
        }
        // This fallback covers a window without exactly one frame, and also a trim that leaves
        // nothing. For the main window, the content also reaches up over the menu bar.
        if (content.width <= 0 || content.height <= 0) {
            content = ClientRectInScreen();
            if (main_) {
                content.top -= Desktop::Get().GetMenuBarMetric();
                content.height += Desktop::Get().GetMenuBarMetric();
            }
        }
        // Push each side of the monitor outward by the chrome between the window's edge and the content.
        std::int32_t left = monitor.left - (content.left - outer.left);
        std::int32_t top = monitor.top - (content.top - outer.top);
        std::int32_t right = monitor.Right() + (outer.Right() - content.Right());
        std::int32_t bottom = monitor.Bottom() + (outer.Bottom() - content.Bottom());
        UI_SetGlobalStructureRect(RectT(left, top, right - left, bottom - top));
        break;
    }
    case ZoomToPreferredSize: {
        PointT preferred = GetSingleWorkspaceFramePreferredTabSize();
        if (preferred == PointT(0, 0)) {
            // Without a preferred size, nothing is changed.
            return;
        }
        RectT panel = GetFrame(0)->UI_LocalToGlobal(GetFrame(0)->GetTabPanelRect());
        // A preferred width of 600, an outer width of 700 and a panel width of 600 give a width of
        // 700. The height also gains room for the tab scrollbar.
        std::int32_t width = preferred.x + (outer.width - panel.width);
        std::int32_t height = preferred.y + orvui::controls::UI_TabWell::GetTabScrollbarHeight() +
                              (outer.height - panel.height);
        // The window is centred on the monitor: a width of 700 on a 1920-wide monitor at 0 puts
        // the left edge at 960 - 350 = 610.
        std::int32_t left = monitor.left + monitor.width / 2 - width / 2;
        std::int32_t top = monitor.top + monitor.height / 2 - height / 2;
        UI_SetGlobalStructureRect(RectT(left, top, width, height));
        break;
    }
    }
}

void TopLevelWindow::MegaZoomToggle(bool primary) {
    RectT monitor = GetMegaZoomMonitor(primary);
    // The tests run in order. A window that already fills its monitor goes to content-to-monitor.
    // A window that covers the whole monitor but is not at its preferred size goes to the
    // preferred size when it has one, else to fit. Anything else goes to fit.
    MegaZoomType next = FitToMonitor;
    if (IsMegaZoomedToWindow()) {
        next = ZoomContentToMonitor;
    } else if (UI_GetGlobalStructureRect().Intersection(monitor) == monitor &&
               !IsMegaZoomedToPreferredSize()) {
        next = CanZoomToPreferredPanelSize() ? ZoomToPreferredSize : FitToMonitor;
    }
    // The monitor found above is passed on, so MegaZoom does not refresh the monitors and look
    // again.
    MegaZoom(next, primary, &monitor);
}

} // namespace orvworkspace::workspace
