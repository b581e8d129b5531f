// The common part of frames: zones, conversions between the frame's, window's and screen
// coordinates, the size rules and the border.
#include "frames/WorkspaceFrameBase.h"

#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

namespace orvworkspace::workspace {

using namespace orvui::ui;

// The workspace and window come from the given window, and the layout leaf is built against that
// window's layout manager with this frame as its host. The platform child window starts with an
// empty rectangle; its real place comes with the first SetSizeAndPos.
WorkspaceFrameBase::WorkspaceFrameBase(TopLevelWindow* window)
    : workspace_(window->GetWorkspace())
    , window_(window)
    , frame_(window->GetLayoutManager(), this) {
    UI_SetNodeID("WorkspaceFrameBase");
    ConstructOSWindow(window->GetPlatformWindow(), RectT());
}

WorkspaceFrameBase::~WorkspaceFrameBase() = default;

void WorkspaceFrameBase::SetTopLevelWindow(TopLevelWindow* window) {
    // A null window or the current one changes nothing. Otherwise the workspace is read again and
    // the layout leaf moves to the new window's layout manager.
    if (!window || window == window_) {
        return;
    }
    window_ = window;
    workspace_ = window->GetWorkspace();
    frame_.SetLayoutManager(window->GetLayoutManager());
}

// The zones are copied, then all six are shifted by the Whole zone's corner. For example, with
// Whole at (100, 40), an Interior at (104, 60) is stored as (4, 20) and Whole itself as (0, 0).
void WorkspaceFrameBase::SetZoneRects(FrameZones const& zones) {
    zones_ = zones;
    RectT whole = zones[FrameZones::Whole];
    for (int k = 0; k < 6; ++k) {
        zones_[k] = zones[k].Offset(-whole.left, -whole.top);
    }
}

void WorkspaceFrameBase::UI_Show(bool show) {
    // Only a real change of visibility is reported to the layout, so showing an already shown
    // frame reports nothing.
    bool was = UI_IsShown();
    OS_WorkspaceFrame::UI_Show(show);
    if (UI_IsShown() != was) {
        frame_.ReportsChanged();
    }
}

void WorkspaceFrameBase::SetSizeAndPos(FrameZones const& zones) {
    RectT whole = zones[FrameZones::Whole];
    // The Whole zone is in window coordinates and becomes the node's float rectangle; it is set
    // only when different, which leaves unmoved frames untouched.
    RectF target(float(whole.left), float(whole.top), float(whole.width), float(whole.height));
    if (UI_GetRect() != target) {
        UI_SetRect(target);
    }
    FrameZones previous = zones_;
    SetZoneRects(zones);
    // A layout pass places every frame; only those whose zones moved have borders to redraw (a moved
    // or resized frame has already marked its old and new areas).
    if (zones_ != previous) {
        UI_Invalidate();
    }
}

// The minimum is just the edge thickness. With edges of 1, 1, 24 and 1 for left, right, top and
// bottom, it is (2, 25).
PointT WorkspaceFrameBase::GetMinimumSize() const {
    return PointT(std::int32_t(zones_.EdgeSize(FrameZones::Left) + zones_.EdgeSize(FrameZones::Right)),
                  std::int32_t(zones_.EdgeSize(FrameZones::Top) + zones_.EdgeSize(FrameZones::Bottom)));
}

RectT WorkspaceFrameBase::GetTabPanelRect() const {
    return FrameRectToTabPanelRect(GetFrameRect());
}

// This is the inverse of ConvertFrameToTabSize: with those edges a 298 x 175 tab area becomes a
// 300 x 200 frame, and the other converts back.
void WorkspaceFrameBase::ConvertTabToFrameSize(PointT& size) const {
    size.x += std::int32_t(zones_.EdgeSize(FrameZones::Left) + zones_.EdgeSize(FrameZones::Right));
    size.y += std::int32_t(zones_.EdgeSize(FrameZones::Top) + zones_.EdgeSize(FrameZones::Bottom));
}

void WorkspaceFrameBase::ConvertFrameToTabSize(PointT& size) const {
    size.x -= std::int32_t(zones_.EdgeSize(FrameZones::Left) + zones_.EdgeSize(FrameZones::Right));
    size.y -= std::int32_t(zones_.EdgeSize(FrameZones::Top) + zones_.EdgeSize(FrameZones::Bottom));
}

RectT WorkspaceFrameBase::LocalToWindow(RectT const& r) const {
    // The node's float origin is truncated to whole pixels before offsetting.
    RectF origin = UI_GetRect();
    return r.Offset(std::int32_t(origin.left), std::int32_t(origin.top));
}

RectT WorkspaceFrameBase::WindowToLocal(RectT const& r) const {
    RectF origin = UI_GetRect();
    return r.Offset(-std::int32_t(origin.left), -std::int32_t(origin.top));
}

RectT WorkspaceFrameBase::GetFrameLocalRect() const {
    return LocalToWindow(zones_[FrameZones::Whole]);
}

RectT WorkspaceFrameBase::GetTabPanelFrameGlobalRect() const {
    return UI_LocalToGlobal(GetTabPanelRect());
}

RectT WorkspaceFrameBase::GetTabWellGlobalRect() const {
    return UI_LocalToGlobal(FrameRectToTabWellRect(GetFrameRect()));
}

void WorkspaceFrameBase::DrawBorders(canvasor::Canvasor* c) {
    int edgeColor = UI_HasKeyboardFocus(true) ? color::FocusedFrameBorder : color::FrameBorder;
    // Zones 0 to 3 are the edge strips, all filled with one colour chosen by whether the keyboard
    // focus is held.
    for (int k = 0; k < 4; ++k) {
        RectT z = zones_[k];
        c->FillRect(RectF(float(z.left), float(z.top), float(z.width), float(z.height)), GetColor(edgeColor));
    }
}

void WorkspaceFrameBase::UI_Draw(canvasor::Canvasor& c) {
    // The background fills the whole node first, so the borders painted next stay on top.
    c.FillRect(UI_GetLocalBounds(), GetColor(color::WindowBackground));
    DrawBorders(&c);
}

void WorkspaceFrameBase::UI_FocusChanged(int reason) {
    // Focus shows only in the border's colour, so only the four edge strips are painted again.
    for (int k = 0; k < 4; ++k) {
        RectT z = zones_[k];
        RectF edge(float(z.left), float(z.top), float(z.width), float(z.height));
        UI_Invalidate(&edge);
    }
    // The base handler runs after the edges are marked for repainting.
    OS_WorkspaceFrame::UI_FocusChanged(reason);
}

} // namespace orvworkspace::workspace
