// Painting windows: the toolkit's chrome, then the window's nodes, each in its own translated and
// clipped space with its opacity; and snapshots of the whole desktop. The rest of the desktop lives
// in Desktop.cpp, DesktopActivation.cpp, DesktopInput.cpp and DesktopClock.cpp.
#include "host/core/Profiling.h"
#include "host/core/TextConversion.h"
#include "host/core/ThreadActivity.h"
#include "host/ui/Desktop.h"
#include "host/ui/OS_Window.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvui::ui {

namespace {

using canvasor::Canvasor;

bool Meet(RectF const& a, RectF const& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Fills `whole` but `hole` with the colour, in up to four bands, when the hole is not empty and
// lies inside; else all of `whole`. Painting what something opaque covers next would be a pass over
// megabytes. Unlike the canvas's FillRectAround, which can only vouch for images it writes
// directly, the callers here know the window's scale and leave out holes at any whole scale.
void FillAround(Canvasor& c, RectF const& whole, RectF const& hole, canvasor::ColorRGBA const& color) {
    float right = hole.left + hole.width, bottom = hole.top + hole.height;
    bool inside = hole.left >= whole.left && hole.top >= whole.top && right <= whole.left + whole.width &&
                  bottom <= whole.top + whole.height;
    if (hole.IsEmpty() || !inside) {
        c.FillRect(whole, color);
        return;
    }
    c.FillRect(RectF(whole.left, whole.top, whole.width, hole.top - whole.top), color);
    c.FillRect(RectF(whole.left, bottom, whole.width, whole.top + whole.height - bottom), color);
    c.FillRect(RectF(whole.left, hole.top, hole.left - whole.left, hole.height), color);
    c.FillRect(RectF(right, hole.top, whole.left + whole.width - right, hole.height), color);
}

// Draws a node and its children; with an area (in the node's parent's coordinates, the root's own
// for the root) only the nodes that meet it.
void DrawNode(UI_Node* node, Canvasor& c, bool isRoot, RectF const* area = nullptr) {
    if (!node->UI_IsShown()) {
        return;
    }
    RectF r = node->UI_GetRect();
    if (area && !isRoot && !Meet(r, *area)) {
        return;
    }
    RectF inner;
    if (area) {
        inner = isRoot ? *area : RectF(area->left - r.left, area->top - r.top, area->width, area->height);
    }
    c.Save();
    if (!isRoot) {
        c.Translate(r.left, r.top);
    }
    c.ClipRect(RectF(0, 0, r.width, r.height));
    // A window's own opacity is applied when its image is composited, not inside the image.
    bool layered = !isRoot && node->UI_GetOpacity() < 1.0f;
    if (layered) {
        c.PushOpacity();
    }
    node->UI_Draw(c);
    for (std::size_t i = 0; i < node->ChildSize(); ++i) {
        UI_Node* child = node->ChildGet(i);
        if (OS_Window* w = child->UI_GetOSWindow(); w && w->IsTopLevel()) {
            continue; // a separate window, painted on its own
        }
        DrawNode(child, c, false, area ? &inner : nullptr);
    }
    if (layered) {
        c.PopOpacity(node->UI_GetOpacity());
    }
    c.Restore();
}

// A caption button: lit under the pointer (the close button in red), darker while pressed, with its
// glyph drawn in lines on whole pixels so that it stays crisp.
void DrawCaptionButton(Canvasor& c, CaptionButton kind, RectF const& b, bool hot, bool pressed,
                       bool maximized) {
    canvasor::ColorRGBA ink = GetColor(color::TitleText);
    if (hot || pressed) {
        canvasor::ColorRGBA back = kind == CaptionButton::Close
                                       ? canvasor::ColorRGBA(0.78f, 0.16f, 0.16f, 1)
                                       : canvasor::ColorRGBA(ink.r, ink.g, ink.b, 0.18f);
        if (pressed) {
            back.a = kind == CaptionButton::Close ? 0.7f : 0.32f;
        }
        c.FillRect(b, back);
        if (kind == CaptionButton::Close) {
            ink = canvasor::ColorRGBA(1, 1, 1, 1);
        }
    }
    // A 10-pixel glyph box in the middle of the button.
    float x = std::floor(b.left + (b.width - 10) / 2), y = std::floor(b.top + (b.height - 10) / 2);
    canvasor::Pen pen{1.0f, ink};
    auto line = [&](float x0, float y0, float x1, float y1) {
        c.NewPath();
        c.MoveTo(PointF(x0, y0));
        c.LineTo(PointF(x1, y1));
        c.Stroke(pen);
    };
    switch (kind) {
    case CaptionButton::Close:
        line(x, y, x + 10, y + 10);
        line(x + 10, y, x, y + 10);
        break;
    case CaptionButton::Maximize:
        if (maximized) {
            // Restore: a window with another behind it (only the back one's top and right show).
            c.StrokeRect(RectF(x, y + 3, 7, 7), pen);
            line(x + 3, y + 0.5f, x + 10, y + 0.5f);
            line(x + 9.5f, y, x + 9.5f, y + 7);
            line(x + 3.5f, y, x + 3.5f, y + 3);
            line(x + 7, y + 6.5f, x + 10, y + 6.5f);
        } else {
            c.StrokeRect(RectF(x, y, 10, 10), pen);
        }
        break;
    case CaptionButton::Minimize:
        line(x, y + 9.5f, x + 10, y + 9.5f);
        break;
    case CaptionButton::None:
        break;
    }
}

// Where, in window coordinates, a root view paints the client area itself with opaque colour: the
// one segment it reports, clipped to its bounds as it is drawn, when it says it is opaque (a
// workspace window paints all but its static border frames) and the segment lies on whole pixels.
// Empty when there is no such place.
RectF OpaqueRootSegment(UI_Node* root, RectF const& clientArea) {
    std::vector<RectF> segments;
    if (root && root->UI_IsShown() && root->UI_IsRootViewOpaque()) {
        root->UI_GetDrawSegments(segments);
    }
    if (segments.size() != 1) {
        return RectF();
    }
    RectF bounds = root->UI_GetRect();
    RectF own = segments.front().Intersection(RectF(0, 0, bounds.width, bounds.height));
    own.left += clientArea.left;
    own.top += clientArea.top;
    bool whole = own.left == std::floor(own.left) && own.top == std::floor(own.top) &&
                 own.width == std::floor(own.width) && own.height == std::floor(own.height);
    return whole ? own : RectF();
}

// The frame, title bar and menu bar around the client area. The border colour goes only around
// `clientArea` (in window coordinates) when the client area is painted over anyway: filling a
// whole window first would write megabytes that the client's own background then overwrites.
void DrawChrome(Canvasor& c, NativeWindowRecord const& record, RectF const& clientArea, bool clientPainted) {
    RectT r = record.rect;
    RectF whole(0, 0, float(r.width), float(r.height));
    canvasor::ColorRGBA border = GetColor(color::WindowBorder);
    if (clientPainted) {
        FillAround(c, whole, clientArea, border);
    } else {
        c.FillRect(whole, border);
    }
    RectF title{float(BorderWidth), float(BorderWidth), float(r.width - 2 * BorderWidth),
                float(TitleBarHeight)};
    c.FillRect(title, GetColor(record.captionActive ? color::TitleBarActive : color::TitleBarInactive));
    Desktop& desktop = Desktop::Get();
    std::vector<std::pair<CaptionButton, RectT>> buttons = desktop.GetCaptionButtons(record.handle);
    for (auto const& [kind, global] : buttons) {
        RectF b(float(global.left - r.left), float(global.top - r.top), float(global.width),
                float(global.height));
        title.width = std::min(title.width, b.left - title.left);
        DrawCaptionButton(c, kind, b, desktop.GetHotCaptionButton(record.handle) == kind,
                          desktop.GetPressedCaptionButton(record.handle) == kind,
                          record.showState == ShowState::Maximized);
    }
    c.Save();
    c.ClipRect(title);
    c.DrawText(orvcore::utility::UTF16to8(record.Title()), PointF(title.left + 6, title.top + 4),
               canvasor::Font(), GetColor(color::TitleText));
    c.Restore();
    if (record.hasMenu) {
        c.FillRect(RectF(float(BorderWidth), float(BorderWidth + TitleBarHeight),
                         float(r.width - 2 * BorderWidth), float(MenuBarHeight)),
                   GetColor(color::MenuBar));
        // Where the desktop finds the titles for a press, so the two never disagree.
        std::vector<RectT> items = Desktop::Get().GetMenuBarItemRects(record.handle);
        for (std::size_t i = 0; i < items.size(); ++i) {
            RectT const& item = items[i];
            c.DrawText(orvcore::utility::UTF16to8(record.Extras().menuTitles[i]),
                       PointF(float(item.left - r.left + 8), float(item.top - r.top + 3)), canvasor::Font(),
                       GetColor(color::TitleText));
        }
    }
}

} // namespace

void Desktop::PaintWindow(NativeWindow w) {
    orvcore::debug::ScopedProfileTimer timer("paint window");
    orvcore::threads::ActivityScope busy("paint");
    NativeWindow top = TopLevelOf(w);
    ResolveTitle(top); // before anything of the window is held: the title's source runs host code
    NativeWindowRecord* record = Find(top);
    if (!record) {
        return;
    }
    RectT r = record->rect;
    paintedPixels_ += std::uint64_t(std::max(0, r.width)) * std::uint64_t(std::max(0, r.height));
    // The window's image is drawn again in place when it keeps its size and nobody holds it (an
    // image handed out keeps what it showed): a whole window is megabytes, and allocating them
    // anew for every paint costs more than the drawing.
    canvasor::Image& kept = record->MakeExtras().image;
    bool reuse = !kept.IsEmpty() && kept.Width() == r.width && kept.Height() == r.height &&
                 kept.Scale() == scale_ && !kept.IsShared();
    canvasor::Image image = reuse ? std::move(kept) : canvasor::Image(r.width, r.height, scale_);
    RectT client = GetClientRect(top);
    RectF clientArea(float(client.left - r.left), float(client.top - r.top), float(client.width),
                     float(client.height));
    // A layered window (an overlay) shows only what it draws; the rest lets the windows beneath show.
    bool layered = (record->exStyle & style::Layered) != 0;
    // Painted opaquely, and with no pixel shared between it and the chrome (a fractional scale
    // would have edge pixels drawn partly by each).
    bool clientPainted =
        !layered && GetColor(color::WindowBackground).a >= 1.0f && scale_ == std::floor(scale_);
    bool chrome = (record->style & style::Caption) == style::Caption;
    // An opaque window with its chrome covers every pixel of its image with opaque colour, so what
    // the image held before cannot show: clearing it would be one more pass over megabytes.
    bool covered = chrome && clientPainted && GetColor(color::WindowBorder).a >= 1.0f;
    if (reuse && !covered) {
        image.Clear();
    }
    {
        Canvasor c(image);
        if (chrome) {
            DrawChrome(c, *record, clientArea, clientPainted);
        }
        if (!layered) {
            // Only around what an opaque root paints over anyway, when that leaves the same pixels.
            FillAround(c, clientArea, clientPainted ? OpaqueRootSegment(record->object, clientArea) : RectF(),
                       GetColor(color::WindowBackground));
        }
        if (record->object) {
            c.Save();
            c.Translate(clientArea.left, clientArea.top);
            DrawNode(record->object, c, true);
            c.Restore();
        }
    }
    record = Find(top); // drawing code may not add windows, but stay safe
    if (record) {
        NativeWindowExtras& extras = record->MakeExtras();
        extras.image = image;
        SetDirty(*record, false);
        extras.dirtyRegion.Clear();
    }
}

void Desktop::PaintDirty(NativeWindow w) {
    orvcore::threads::ActivityScope busy("paint");
    NativeWindow top = TopLevelOf(w);
    NativeWindowRecord* record = Find(top);
    if (!record) {
        return;
    }
    RectT r = record->rect;
    RectT client = GetClientRect(top);
    RectT clientArea(client.left - r.left, client.top - r.top, client.width, client.height);
    // Only the inside of an opaque window that keeps its size is painted in parts; anything else
    // (a layered window's transparency, a new size) is painted whole. Nodes mark only what lies in
    // the client area, so a mark is clipped to it.
    NativeWindowExtras const& seen = record->Extras();
    bool whole = record->dirty || seen.image.IsEmpty() || seen.image.Width() != r.width ||
                 seen.image.Height() != r.height || seen.image.Scale() != scale_ ||
                 (record->exStyle & style::Layered) || !record->object;
    if (whole) {
        if (record->dirty || !seen.dirtyRegion.IsEmpty() || seen.image.IsEmpty()) {
            PaintWindow(top);
        }
        return;
    }
    NativeWindowExtras& extras = *record->extras; // it has an image
    std::vector<RectT> areas;
    for (RectT const& marked : extras.dirtyRegion.Rects()) {
        if (RectT area = marked.Intersection(clientArea); !area.IsEmpty()) {
            areas.push_back(area);
        }
    }
    extras.dirtyRegion.Clear();
    if (areas.empty()) {
        return;
    }
    if (extras.image.IsShared()) {
        extras.image = extras.image.Clone(); // images handed out keep what they showed
    }
    canvasor::Image image = extras.image;
    Canvasor c(image);
    for (RectT const& area : areas) {
        paintedPixels_ += std::uint64_t(area.width) * std::uint64_t(area.height);
        c.Save();
        RectF areaF(float(area.left), float(area.top), float(area.width), float(area.height));
        c.ClipRect(areaF);
        c.FillRect(areaF, GetColor(color::WindowBackground));
        c.Translate(float(clientArea.left), float(clientArea.top));
        RectF inClient(areaF.left - float(clientArea.left), areaF.top - float(clientArea.top), areaF.width,
                       areaF.height);
        DrawNode(record->object, c, true, &inClient);
        c.Restore();
    }
}

void Desktop::PaintDirtyIfShown(NativeWindow w) {
    NativeWindow top = TopLevelOf(w);
    if (NativeWindowRecord const* record = Find(top); record && record->shown) {
        PaintDirty(top);
    }
}

canvasor::Image Desktop::WindowImage(NativeWindow w) {
    NativeWindow top = TopLevelOf(w);
    NativeWindowRecord const* record = Find(top);
    if (!record) {
        return canvasor::Image();
    }
    PaintDirty(top);
    // A title source runs host code while the window is painted, and that code may close it.
    record = Find(top);
    return record ? record->Extras().image : canvasor::Image();
}

canvasor::Image Desktop::Snapshot() {
    RectT area = monitors_.front();
    for (RectT const& m : monitors_) {
        area = area.Union(m);
    }
    canvasor::Image screen(area.width, area.height, scale_);
    std::vector<NativeWindow> order = zOrder_;
    Canvasor c(screen);
    c.FillRect(RectF(0, 0, float(area.width), float(area.height)), canvasor::ColorRGBA(0, 0, 0, 1));
    for (NativeWindow w : order) {
        if (!IsOnScreen(w)) {
            continue;
        }
        canvasor::Image image = WindowImage(w);
        // Painting runs a title source, host code that may close the window.
        NativeWindowRecord const* record = Find(w);
        if (!record) {
            continue;
        }
        RectT r = record->rect;
        c.DrawImage(
            image, RectF(float(r.left - area.left), float(r.top - area.top), float(r.width), float(r.height)),
            record->opacity);
    }
    return screen;
}

} // namespace orvui::ui
