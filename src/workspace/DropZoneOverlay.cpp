// Drop-zone overlays: choosing the zone under the pointer and painting the zones.
#include "workspace/DropZoneOverlay.h"

#include "frames/WorkspaceFrame.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::workspace {

using orvui::ui::PointF;
using orvui::ui::RectF;

namespace {

// Returns 0 for a null window, so an overlay can be built with a null owner, which happens when
// MainWindowOf finds no workspace or no main window.
orvui::ui::NativeWindow PlatformWindowOf(OS_TopLevelWindow* window) {
    return window ? window->GetPlatformWindow() : 0;
}

// The owner handed to every overlay is the workspace's main top-level window; this is null when
// the window or its workspace is null.
OS_TopLevelWindow* MainWindowOf(TopLevelWindow* window) {
    Workspace* workspace = window ? window->GetWorkspace() : nullptr;
    return workspace ? workspace->GetMainTopLevelWindow() : nullptr;
}

} // namespace

// --- OverlayWindow and OverlayView ---

BackedOverlay::BackedOverlay(OS_TopLevelWindow* owner, OS_TopLevelWindow* window, orvui::ui::OS_Window* view,
                             RectT const& rect, bool plainView)
    : OS_OverlayWindow(PlatformWindowOf(owner), PlatformWindowOf(window), view, rect, plainView) {}

// Show, opacity and invalidation are forwarded only when OSWindowBacked() holds; otherwise each of
// these three calls does nothing.
void BackedOverlay::UI_Show(bool show) {
    if (OSWindowBacked()) {
        OS_Window::UI_Show(show);
    }
}

void BackedOverlay::UI_SetOpacity(float opacity) {
    if (OSWindowBacked()) {
        OS_Window::UI_SetOpacity(opacity);
    }
}

void BackedOverlay::UI_Invalidate() {
    if (OSWindowBacked()) {
        OS_Window::UI_Invalidate();
    }
}

OverlayWindow::OverlayWindow(OS_TopLevelWindow* owner, OS_TopLevelWindow* window, orvui::ui::OS_Window* view,
                             RectT const& rect, bool plainView)
    : BackedOverlay(owner, window, view, rect, plainView) {
    UI_SetNodeID("OverlayWindow");
}

OverlayView::OverlayView(OS_TopLevelWindow* owner, OS_TopLevelWindow* window, orvui::ui::OS_Window* view,
                         RectT const& rect, bool plainView)
    : BackedOverlay(owner, window, view, rect, plainView) {
    UI_SetNodeID("OverlayView");
}

// --- DropZoneOverlayWindow ---

DropZoneOverlayWindow::DropZoneOverlayWindow(TopLevelWindow* window, orvui::ui::OS_Window* view,
                                             TabDragger* dragger, PointT const&, RectT const& rect,
                                             bool plainView)
    : OverlayWindow(MainWindowOf(window), window, view, rect, plainView)
    , globalRect_(rect)
    , workspace_(window ? window->GetWorkspace() : nullptr)
    , window_(window)
    , dragger_(dragger) {
    UI_SetNodeID("DropZoneOverlayWindow");
}

// Only the first zone of the given type with a non-empty area counts. Coordinates are summed and
// then divided with integer truncation, so the corners (0,0),(10,0),(10,5),(0,5) give (20/4, 10/4)
// = (5,2).
bool DropZoneOverlayWindow::PointInZone(DropZone::DropType type, PointT& point) const {
    for (DropZone const& zone : zones_) {
        auto area = zone.GetArea();
        if (zone.GetType() == type && !area.empty()) {
            long x = 0, y = 0;
            for (PointT const& p : area) {
                x += p.x;
                y += p.y;
            }
            point = PointT(std::int32_t(x / long(area.size())), std::int32_t(y / long(area.size())));
            return true;
        }
    }
    return false;
}

// The polygon is taken by value so duplicates can be dropped without touching the caller's zone.
// It is a ray-crossing test: each edge that spans the point's x is evaluated at that x, and edges
// lying above the point toggle the result.
bool DropZoneOverlayWindow::PolygonContains(std::vector<PointT> polygon, PointT const& point) {
    // std::unique removes only adjacent repeats, so a closing corner equal to the first one stays.
    // Its edge then has ax == bx, fails the span test and never reaches the division.
    polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());
    if (polygon.empty()) {
        return false;
    }
    // With one distinct corner there is no edge to cross, so only an exact match counts.
    if (polygon.size() == 1) {
        return polygon[0] == point;
    }
    double px = point.x;
    double py = point.y;
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        PointT const& a = polygon[i];
        PointT const& b = polygon[(i + 1) % polygon.size()];
        double ax = a.x, ay = a.y, bx = b.x, by = b.y;
        // The edge spans the point's x with one end strictly before it and the other at or after.
        if (!((ax < px && bx >= px) || (bx < px && ax >= px))) {
            continue;
        }
        // The span test guarantees that bx != ax, so this division by (bx - ax) is never by zero.
        double y = ay + (px - ax) * (by - ay) / (bx - ax);
        // The tolerance is relative to the larger magnitude. When both y and py are 0 the scale is
        // 0, and only exact equality counts as on the edge.
        double scale = std::max(std::fabs(y), std::fabs(py));
        if (std::fabs(y - py) <= 1e-12 * scale) {
            return true; // on the edge
        }
        // Square (0,0),(10,0),(10,10),(0,10) and point (5,5): the bottom edge gives y=0 and is not
        // above the point. The top edge gives y=10 and toggles the result. The vertical edges are
        // skipped, so the point is inside.
        if (y > py) {
            inside = !inside;
        }
    }
    return inside;
}

// Clearing first means a point outside every zone leaves None rather than the previous choice.
// Overlapping zones resolve to whichever comes first in zones_.
DropZone::DropType DropZoneOverlayWindow::DropZoneFromPoint(PointT const& point) {
    activeDropZone_ = DropZone::None;
    for (DropZone const& zone : zones_) {
        if (PolygonContains(zone.GetArea(), point)) {
            activeDropZone_ = zone.GetType();
            break;
        }
    }
    return activeDropZone_;
}

// The returned pointer points into zones_ and stays valid only while zones_ is not reassigned or
// resized.
DropZone const* DropZoneOverlayWindow::GetActiveZone() const {
    for (DropZone const& zone : zones_) {
        if (zone.GetType() == activeDropZone_) {
            return &zone;
        }
    }
    return nullptr;
}

// Drawing uses the workspace's supplier when the overlay has a workspace, and falls back to the
// base class's supplier otherwise.
canvasor::SupplierInterface* DropZoneOverlayWindow::UI_GetDrawSupplier() const {
    return workspace_ ? workspace_->GetDrawSupplier() : OverlayWindow::UI_GetDrawSupplier();
}

void DropZoneOverlayWindow::UI_Draw(canvasor::Canvasor& c) {
    RectF local = UI_GetLocalBounds();
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    c.FillRect(local, canvasor::ColorRGBA{1, 1, 1, 1});
    canvasor::Pen pen{1.0f, canvasor::ColorRGBA{0.1f, 0.1f, 0.1f, 1}};
    canvasor::ColorRGBA fill{0, 0, 0.6f, 1};
    // The single-zone colour is tested last, so it wins over the tab-row blue for an edge overlay
    // whose type is TabWell.
    if (activeDropZone_ == DropZone::TabWell) {
        fill = canvasor::ColorRGBA{0, 0, 1.0f, 1};
    }
    if (zones_.size() == 1) {
        fill = canvasor::ColorRGBA{0, 0.7f, 0.5f, 1};
    }
    // The path of a zone in overlay coordinates; a single zone is drawn as the whole rectangle.
    auto trace = [&](DropZone const& zone) {
        // The points are in global coordinates and are converted to the overlay's local space one
        // by one. With a single zone, outline_ (the full rectangle) is drawn instead of the zone's
        // polygon.
        std::vector<PointT> const points = zones_.size() == 1 ? outline_ : zone.GetArea();
        c.NewPath();
        for (std::size_t i = 0; i < points.size(); ++i) {
            PointF p = UI_GlobalToLocalF(PointF(float(points[i].x), float(points[i].y)));
            if (i == 0) {
                c.MoveTo(p);
            } else {
                c.LineTo(p);
            }
        }
    };
    DropZone const* active = nullptr;
    for (DropZone const& zone : zones_) {
        // Zone types outside the enum range Top..TabWell are neither outlined nor filled.
        if (zone.GetType() < DropZone::Top || zone.GetType() > DropZone::TabWell) {
            continue;
        }
        // Only the first zone of the active type is kept. It is painted after the loop, so its
        // fill and outline lie above the other outlines.
        if (activeDropZone_ != DropZone::None && zone.GetType() == activeDropZone_ && !active) {
            active = &zone;
        }
        // Outlines come with an active zone only: without one the overlay is a plain tint.
        if (activeDropZone_ != DropZone::None && zone.GetType() != DropZone::TabWell) {
            trace(zone);
            c.Stroke(pen);
        }
    }
    // The active zone is filled and then outlined. The path is traced again before the stroke, so
    // the outline is drawn over the fill.
    if (active) {
        trace(*active);
        c.Fill(fill);
        trace(*active);
        c.Stroke(pen);
    }
}

// --- The two kinds ---

EdgeDropZoneOverlayWindow::EdgeDropZoneOverlayWindow(TopLevelWindow* window, TabDragger* dragger,
                                                     PointT const& point, RectT const& rect,
                                                     std::vector<PointT>& polygon, DropZone::DropType type,
                                                     bool plainView)
    : DropZoneOverlayWindow(window, nullptr, dragger, point, rect, plainView) {
    UI_SetNodeID("EdgeDropZoneOverlayWindow");
    // The rectangle is inset by one pixel on each side, so (100,50,20,300) becomes
    // (101,51,18,298). TabDragger tests the pointer against this inset rectangle through
    // GetGlobalRect.
    globalRect_ = RectT(rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2);
    // An edge overlay always holds exactly one zone, the given polygon with its type. Hit tests
    // use that polygon, while painting uses outline_.
    zones_.emplace_back(window->GetLayoutManager(), polygon, type, nullptr);
    // outline_ holds the corners of the full, uninset rectangle, in screen coordinates.
    outline_ = {PointT(rect.left, rect.top), PointT(rect.left + rect.width, rect.top),
                PointT(rect.left + rect.width, rect.top + rect.height),
                PointT(rect.left, rect.top + rect.height)};
    // The type is active from the start. For an overlay with one zone, TabDragger reads
    // GetActiveDropZone instead of calling DropZoneFromPoint.
    activeDropZone_ = type;
}

namespace {

// The frame's rectangle less the window's edge zones along it (exclusions: top, left, bottom, right),
// so that the overlay neither covers nor hides the edge zones.
RectT LessExclusions(RectT const& rect, std::vector<long> const& exclusions) {
    // Missing entries count as 0, so a short or empty exclusions vector leaves those sides
    // unchanged. For example, (0,0,400,300) with {20,10,20,10} becomes (10,20,380,260).
    auto at = [&](std::size_t k) { return std::int32_t(k < exclusions.size() ? exclusions[k] : 0); };
    return RectT(rect.left + at(1), rect.top + at(0), rect.width - at(1) - at(3),
                 rect.height - at(0) - at(2));
}

} // namespace

FrameDropZoneOverlayWindow::FrameDropZoneOverlayWindow(TabDragger* dragger, PointT const& point,
                                                       RectT const& rect, std::vector<long> const& exclusions,
                                                       WorkspaceFrame* frame, bool plainView)
    : DropZoneOverlayWindow(frame->GetTopLevelWindow(), nullptr, dragger, point,
                            LessExclusions(rect, exclusions), plainView)
    , frame_(frame) {
    UI_SetNodeID("FrameDropZoneOverlayWindow");
    // The overlay window covers the reduced rectangle, but the layout manager builds the zones
    // from the full rectangle together with the exclusions.
    zones_ =
        frame->GetTopLevelWindow()->GetLayoutManager()->GetDropZones(frame->GetLMFrame(), rect, exclusions);
    // The starting point picks the zone that is active before the first pointer move.
    DropZoneFromPoint(point);
}

// --- Landing preview ---

LandingPreviewWindow::LandingPreviewWindow(TopLevelWindow* window, RectT const& rect)
    : OverlayWindow(MainWindowOf(window), window, nullptr, rect, false) {
    UI_SetNodeID("LandingPreviewWindow");
}

// The preview is moved and repainted only when the rectangle actually changes. TabDragger calls
// this on every tracking step.
void LandingPreviewWindow::SetLandingRect(RectT const& rect) {
    if (!(rect == UI_GetGlobalStructureRect())) {
        UI_SetGlobalStructureRect(rect);
        // This invalidates through OS_Window directly, without BackedOverlay's check for a native
        // window.
        OS_Window::UI_Invalidate();
    }
}

void LandingPreviewWindow::UI_Draw(canvasor::Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    // With BorderWidth 2, a rectangle 4 pixels wide or less has no interior inside its border, so
    // it is filled solid with the highlight colour.
    if (r.width <= 2 * BorderWidth || r.height <= 2 * BorderWidth) {
        c.FillRect(r, orvui::ui::GetColor(orvui::ui::color::ControlHighlight));
        return;
    }
    c.FillRect(r, orvui::ui::GetColor(orvui::ui::color::DropZone));
    c.StrokeRect(r, canvasor::Pen{BorderWidth, orvui::ui::GetColor(orvui::ui::color::ControlHighlight)});
}

} // namespace orvworkspace::workspace
