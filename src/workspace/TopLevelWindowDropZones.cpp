// A top-level window while a tab is dragged: the geometry of its edge drop zones, the drop-zone
// overlay it shows, and placing an interim window around and under what is dragged. The rest of
// TopLevelWindow lives in TopLevelWindow.cpp, TopLevelWindowFrames.cpp and
// TopLevelWindowMegaZoom.cpp.
#include "workspace/TopLevelWindow.h"

#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceFrame.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/TabDragger.h"
#include "workspace/Workspace.h"

#include <algorithm>

namespace orvworkspace::workspace {

using namespace orvui::ui;

// --- Edge drop zones ---

RectT TopLevelWindow::AreaWithoutStaticFrames() const {
    // Starts from the client area in screen coordinates and takes away each static edge frame that
    // the layout holds, in the order top, left, bottom, right; for example, a client area of (0,
    // 0, 800, 600) with a top frame 30 high and a left frame 40 wide leaves (40, 30, 760, 570).
    RectT area = ClientRectInScreen();
    // A tabless frame answers an empty local rectangle to the layout; its extent is where the layout
    // placed it.
    auto extent = [&](LayoutManager::InsertionType type) {
        // The lambda yields an empty rectangle when the layout has a border frame for that side
        // but it is not a TablessWorkspaceFrame, so nothing is taken away for that side.
        TablessWorkspaceFrame* frame = GetBorderFrame(type);
        return frame ? frame->GetTabContentRect() : RectT();
    };
    if (layoutManager_->HasStaticBorderFrame(LayoutManager::Top)) {
        int h = extent(LayoutManager::Top).height;
        area.top += h;
        area.height -= h;
    }
    if (layoutManager_->HasStaticBorderFrame(LayoutManager::Left)) {
        RectT r = extent(LayoutManager::Left);
        // With the left frame serving as a second top frame, its height comes off the top and the
        // left edge stays where it was.
        if (layoutManager_->GetEnableLeftStaticBorderAsSecondTopFrame()) {
            area.top += r.height;
            area.height -= r.height;
        } else {
            area.left += r.width;
            area.width -= r.width;
        }
    }
    // The bottom and right frames only shrink the size, because the origin does not move.
    if (layoutManager_->HasStaticBorderFrame(LayoutManager::Bottom)) {
        area.height -= extent(LayoutManager::Bottom).height;
    }
    if (layoutManager_->HasStaticBorderFrame(LayoutManager::Right)) {
        area.width -= extent(LayoutManager::Right).width;
    }
    return area;
}

void TopLevelWindow::GetEdgeDropZoneRect(DropZone::DropType type, RectT& out, bool hitArea) const {
    // Left, bottom and right zones are t deep plus one pixel: 10 when hit-testing and 20 when
    // shown. The top zone uses its own 7 and 12, so a drop there needs the pointer closer to the
    // edge.
    int t = hitArea ? 10 : 20;
    RectT a = AreaWithoutStaticFrames();
    switch (type) {
    case DropZone::Top:
        out = RectT(a.left, a.top, a.width, hitArea ? 7 : 12);
        break;
    case DropZone::Left:
        out = RectT(a.left - 1, a.top, t + 1, a.height);
        break;
    case DropZone::Bottom:
        out = RectT(a.left, a.Bottom() - t, a.width, t + 1);
        break;
    case DropZone::Right:
        out = RectT(a.Right() - t, a.top, t + 1, a.height);
        break;
    // For any other type, out is left as the caller passed it.
    default:
        break;
    }
}

DropZone::DropType TopLevelWindow::GetEdgeDropZone(PointT const& point, RectT& outRect,
                                                   std::vector<PointT>& outPolygon) const {
    // The first zone whose hit rectangle holds the point wins, so where the left and top zones
    // overlap in a corner, Left is returned.
    for (DropZone::DropType type : {DropZone::Left, DropZone::Top, DropZone::Right, DropZone::Bottom}) {
        RectT hit;
        GetEdgeDropZoneRect(type, hit, true);
        // A window too small to leave a positive hit rectangle offers no zone on that edge.
        if (hit.width <= 0 || hit.height <= 0 || !hit.Contains(point)) {
            continue;
        }
        GetEdgeDropZoneRect(type, outRect, false);
        RectT r = outRect;
        // d is the zone's depth. The polygon is a trapezoid whose outer side spans the whole edge
        // and whose inner side is inset by d at each end. For example, Left at (99, 50, 21, 400)
        // gives (99, 50), (120, 71), (120, 429), (99, 450).
        int d = (type == DropZone::Left || type == DropZone::Right) ? r.width : r.height;
        int L = r.left, T = r.top, W = r.width, H = r.height;
        switch (type) {
        case DropZone::Top:
            outPolygon = {PointT(L, T), PointT(L + d, T + d), PointT(L + W - d, T + d), PointT(L + W, T)};
            break;
        case DropZone::Left:
            outPolygon = {PointT(L, T), PointT(L + d, T + d), PointT(L + d, T + H - d), PointT(L, T + H)};
            break;
        case DropZone::Bottom:
            outPolygon = {PointT(L, T + H), PointT(L + d, T + H - d), PointT(L + W - d, T + H - d),
                          PointT(L + W, T + H)};
            break;
        // Only Right can reach this branch.
        default:
            outPolygon = {PointT(L + W, T + H), PointT(L + W - d, T + H - d), PointT(L + W - d, T + d),
                          PointT(L + W, T)};
            break;
        }
        return type;
    }
    // With no zone hit, outRect and outPolygon keep whatever the caller passed.
    return DropZone::None;
}

void TopLevelWindow::CalculateDropZoneExclusionsForEdges(RectT const& area,
                                                         std::vector<long>& exclusions) const {
    // Four slots are appended after any existing entries, in the order top, left, bottom, right,
    // and each stays 0 unless its zone reaches into the area.
    std::size_t base = exclusions.size();
    exclusions.insert(exclusions.end(), 4, 0);
    auto store = [&](std::size_t index, long overlap) {
        // Stores the overlap less one. For example, a top hit zone at top 100 and 7 high over an
        // area whose top is 100 overlaps by 7 and stores 6.
        if (overlap > 0) {
            exclusions[base + index] = overlap - 1;
        }
    };
    RectT zone;
    GetEdgeDropZoneRect(DropZone::Top, zone, true);
    // Each overlap measures how far the zone's inner edge lies inside the area: a positive value
    // means the zone covers that strip of the area.
    store(0, long(zone.top + zone.height) - area.top);
    GetEdgeDropZoneRect(DropZone::Left, zone, true);
    store(1, long(zone.left + zone.width) - area.left);
    GetEdgeDropZoneRect(DropZone::Bottom, zone, true);
    store(2, long(area.top + area.height) - zone.top);
    GetEdgeDropZoneRect(DropZone::Right, zone, true);
    store(3, long(area.left + area.width) - zone.left);
}

// --- Drop-zone overlays ---

DropZoneOverlayWindow* TopLevelWindow::CreateDropZoneOverlay(TabDragger* dragger, PointT const& point,
                                                             WorkspaceFrame* frame) {
    // Edges are offered unless docking at them would come from this very window and empty it.
    bool edges = true;
    if (WorkspaceFrame* source = dragger ? dragger->GetSourceFrame() : nullptr;
        source && source->GetTopLevelWindow() == this) {
        // For example, dragging the only frame whole gives no edges, and dragging one tab of two
        // out of the only frame keeps them.
        edges = GetFrameCount() >= 2 || (!dragger->IsWholeFrame() && source->GetTabCount() >= 2);
    }
    boost::intrusive_ptr<DropZoneOverlayWindow> made;
    if (edges) {
        made = CreateEdgeDropZoneOverlay(dragger, point);
    }
    // An edge overlay takes precedence; the frame overlay is tried only when the point is on no
    // allowed edge.
    if (!made && frame) {
        made = CreateFrameDropZoneOverlay(dragger, point, frame);
    }
    if (!made) {
        DestroyDropZoneOverlay();
        return nullptr;
    }
    // The new overlay is made while the old one still exists, and is stored only after the old one
    // is destroyed.
    DestroyDropZoneOverlay();
    dropZoneOverlay_ = made;
    return made.get();
}

DropZoneOverlayWindow* TopLevelWindow::CreateEdgeDropZoneOverlay(TabDragger* dragger, PointT const& point) {
    RectT rect;
    std::vector<PointT> polygon;
    DropZone::DropType type = GetEdgeDropZone(point, rect, polygon);
    if (type == DropZone::None || rect.width <= 0 || rect.height <= 0) {
        return nullptr;
    }
    return new EdgeDropZoneOverlayWindow(this, dragger, point, rect, polygon, type, false);
}

DropZoneOverlayWindow* TopLevelWindow::CreateFrameDropZoneOverlay(TabDragger* dragger, PointT const& point,
                                                                  WorkspaceFrame* frame) {
    if (!frame || !frame->GetFrontTabPanel()) {
        return nullptr;
    }
    RectT rect = frame->UI_LocalToGlobal(frame->GetFrameRect());
    std::vector<long> exclusions;
    CalculateDropZoneExclusionsForEdges(rect, exclusions);
    // The visible part is the frame rectangle less the strips the edge zones cover;
    // exclusions[0..3] are the top, left, bottom and right slots.
    RectT visible(rect.left + std::int32_t(exclusions[1]), rect.top + std::int32_t(exclusions[0]),
                  rect.width - std::int32_t(exclusions[1] + exclusions[3]),
                  rect.height - std::int32_t(exclusions[0] + exclusions[2]));
    if (visible.width <= 0 || visible.height <= 0) {
        return nullptr; // a frame hidden entirely under the edge zones offers nothing of its own
    }
    // The overlay receives the whole frame rectangle together with the exclusions, not the trimmed
    // rectangle.
    return new FrameDropZoneOverlayWindow(dragger, point, rect, exclusions, frame, false);
}

void TopLevelWindow::DestroyDropZoneOverlay() {
    // Moving the pointer out clears dropZoneOverlay_ before teardown, while the local pointer
    // keeps the overlay alive through fading and detaching.
    if (boost::intrusive_ptr<DropZoneOverlayWindow> overlay = std::move(dropZoneOverlay_)) {
        overlay->UI_SetOpacity(0);
        overlay->DetachFromParent();
    }
}

// Null when there is no overlay or when it is of the other kind.
EdgeDropZoneOverlayWindow* TopLevelWindow::GetEdgeDropZoneOverlay() const {
    return dynamic_cast<EdgeDropZoneOverlayWindow*>(dropZoneOverlay_.get());
}

FrameDropZoneOverlayWindow* TopLevelWindow::GetFrameDropZoneOverlay() const {
    return dynamic_cast<FrameDropZoneOverlayWindow*>(dropZoneOverlay_.get());
}

// --- Window size and drag position ---

void TopLevelWindow::SetToGlobalTabSize(RectT const& rect) {
    // Example: with outer (90, 80, 660, 500), panel (100, 120, 640, 440) and a requested (200,
    // 200, 300, 200), the next rectangle is (190, 160, 320, 260).
    RectT outer = UI_GetGlobalStructureRect();
    WorkspaceFrame* root = GetRootFrame();
    // Without a root frame, the client area stands in for the panel area.
    RectT panel = root ? root->UI_LocalToGlobal(root->GetTabPanelRect()) : ClientRectInScreen();
    // Keep the chrome and frame borders around a panel area of exactly the requested rectangle.
    RectT next(rect.left - (panel.left - outer.left), rect.top - (panel.top - outer.top),
               rect.width + (outer.width - panel.width), rect.height + (outer.height - panel.height));
    UI_SetGlobalStructureRect(next);
}

void TopLevelWindow::SetDragPosition(PointT const& point, bool wholeFrame) {
    WorkspaceFrame* root = GetRootFrame();
    if (!root) {
        return;
    }
    // grip stays empty when there is no flyout or front tab, which selects the fallback below.
    RectT grip;
    if (wholeFrame) {
        if (auto* flyout = root->GetTabWell()->GetFlyout()) {
            grip = flyout->GetGlobalGripperRect();
        }
    } else if (auto* item = root->GetTabWell()->GetTab(root->GetFrontTabIndex())) {
        grip = item->GetGlobalGripperRect();
    }
    RectT outer = UI_GetGlobalStructureRect();
    PointT gripCentre(grip.left + grip.width / 2, grip.top + grip.height / 2);
    if (grip.width <= 0 || grip.height <= 0) {
        gripCentre = PointT(outer.left + outer.width / 2, outer.top + 11); // the title bar's middle
    }
    // Shifts the window by the gap between the pointer and the grip centre; for example, outer
    // (300, 200), grip centre (350, 215) and pointer (500, 400) give (450, 385).
    PointT topLeft(outer.left + (point.x - gripCentre.x), outer.top + (point.y - gripCentre.y));
    RectT monitor;
    // Without monitor information, the position is used unclamped.
    orvui::utility::MonitorInfo* monitors = workspace_ ? workspace_->ORV_GetMonitorInfo() : nullptr;
    if (monitors && monitors->GetMonitorRectFromPoint(point, monitor)) {
        // The max keeps the upper bound from falling below the lower one, as std::clamp requires.
        // A window wider than the monitor is pinned to its left edge; on a monitor (0, 0, 1920,
        // 1080), a 640-wide window gets x in [0, 1280].
        topLeft.x = std::clamp(topLeft.x, monitor.left,
                               std::max(monitor.left, monitor.left + monitor.width - outer.width));
        topLeft.y = std::clamp(topLeft.y, monitor.top,
                               std::max(monitor.top, monitor.top + monitor.height - outer.height));
    }
    UI_Move(topLeft);
}

} // namespace orvworkspace::workspace
