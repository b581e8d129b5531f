// The desktop's input routing: mouse capture, mouse messages to the capturing window or the one
// under the pointer, moving and resizing windows by their chrome, presses on menu bars, and keys.
// The window table lives in Desktop.cpp, z-order and activation in DesktopActivation.cpp, time in
// DesktopClock.cpp, painting in DesktopDrawing.cpp.
#include "host/core/ThreadActivity.h"
#include "host/ui/Desktop.h"

#include "host/core/TextConversion.h"
#include "host/ui/NodeManager.h"
#include "host/ui/OS_Window.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>
#include <utility>

namespace orvui::ui {

// --- Capture ---

void Desktop::SetCapture(NativeWindow w) {
    // Does nothing when the window already holds capture or is not a live window. Otherwise the
    // window that held capture before receives CaptureLost with the new holder's handle as its
    // last argument.
    if (w == capture_ || !IsWindow(w)) {
        return;
    }
    NativeWindow previous = capture_;
    capture_ = w;
    if (previous) {
        SendMessage(previous, message::CaptureLost, 0, static_cast<std::intptr_t>(w));
    }
}

// The previous holder, if there was one, receives CaptureLost with 0 as its last argument. This
// tells it that no other window took over.
void Desktop::ReleaseCapture() {
    NativeWindow previous = capture_;
    capture_ = 0;
    if (previous) {
        SendMessage(previous, message::CaptureLost, 0, 0);
    }
}

// --- Input ---

void Desktop::SendMouse(unsigned msg, PointT global, std::uintptr_t wParam, std::intptr_t) {
    // A window holding capture receives every mouse message, even when the pointer is outside it.
    // Without capture, the window under the pointer receives it, and an empty spot resets the
    // cursor to the arrow.
    NativeWindow target = capture_ ? capture_ : WindowFromPoint(global);
    if (!target) {
        cursor_ = cursor::Arrow;
        return;
    }
    // Without capture, a window whose top-level window is disabled receives nothing. With capture,
    // the message is delivered regardless.
    if (!capture_ && !IsEnabled(TopLevelOf(target))) {
        return;
    }
    // The client rect is in desktop coordinates, so subtracting its corner gives client-relative
    // coordinates. For example, global (150,90) over a client at (100,60) arrives as (50,30).
    RectT client = GetClientRect(target);
    SendMessage(target, msg, wParam | modifiers_,
                MakePointParam(global.x - client.left, global.y - client.top));
}

// Only a captioned top-level window in the Normal state can be dragged, and only by its frame. The
// drag then stays in effect until EndChromeDrag.
bool Desktop::StartChromeDrag(NativeWindow w, PointT global) {
    NativeWindowRecord const* record = Find(w);
    if (!record || record->parent || (record->style & style::Caption) != style::Caption ||
        record->showState != ShowState::Normal) {
        return false;
    }
    RectT r = record->rect;
    RectT client = GetClientRect(w);
    if (client.Contains(global)) {
        return false;
    }
    // The edges value is a bit mask: 1 left, 2 top, 4 right, 8 bottom. A non-zero mask means a
    // resize; otherwise a press in the title strip means a move.
    int edges = SizingEdgesAt(*record, global);
    bool inTitle = global.y < r.top + BorderWidth + TitleBarHeight;
    if (!edges && !inTitle) {
        return false; // the menu bar
    }
    drag_ = edges ? Drag::Resize : Drag::Move;
    dragEdges_ = edges;
    dragWindow_ = w;
    dragStart_ = global;
    dragStartRect_ = r;
    // Tells the node manager the user move or resize has begun. EndChromeDrag sends the matching
    // end.
    if (OS_Window* object = record->object) {
        UI_NodeManager::Get()->NotifyUserResize(true, object, drag_ == Drag::Resize);
    }
    return true;
}

void Desktop::ContinueChromeDrag(PointT global) {
    // Offsets are always measured from the press point and the rect saved at that moment, not from
    // the last move. This keeps accumulated rounding out of the drag.
    int dx = global.x - dragStart_.x, dy = global.y - dragStart_.y;
    RectT r = dragStartRect_;
    if (drag_ == Drag::Move) {
        SetWindowRect(dragWindow_, r.Offset(dx, dy));
        return;
    }
    // Resizing never shrinks a window below its chrome.
    int minimum = 2 * BorderWidth + TitleBarHeight;
    int left = r.left, top = r.top, right = r.Right(), bottom = r.Bottom();
    // Each dragged edge is clamped against the opposite edge. For example, dragging the left edge
    // far right stops at right - minimum, and dragging the right edge far left stops at left +
    // minimum.
    if (dragEdges_ & 1) {
        left = std::min(left + dx, right - minimum);
    }
    if (dragEdges_ & 2) {
        top = std::min(top + dy, bottom - minimum);
    }
    if (dragEdges_ & 4) {
        right = std::max(right + dx, left + minimum);
    }
    if (dragEdges_ & 8) {
        bottom = std::max(bottom + dy, top + minimum);
    }
    SetWindowRect(dragWindow_, RectT::FromEdges(left, top, right, bottom));
}

// The drag state is cleared before the node manager is notified. GetObject is looked up again in
// case the window went away during the drag.
void Desktop::EndChromeDrag() {
    NativeWindow w = dragWindow_;
    bool resize = drag_ == Drag::Resize;
    drag_ = Drag::None;
    dragWindow_ = 0;
    if (OS_Window* object = GetObject(w)) {
        UI_NodeManager::Get()->NotifyUserResize(false, object, resize);
    }
}

// --- Caption buttons ---

namespace {
constexpr int CaptionButtonWidth = 30;
// The title keeps at least this much of the bar for its text before buttons are left off.
constexpr int LeastTitle = 48;
} // namespace

// Buttons are laid out from the right border leftwards in the order Close, Maximize, Minimize.
// Maximize and Minimize appear only with a sizing frame, and Minimize only for windows without an
// owner.
std::vector<std::pair<CaptionButton, RectT>> Desktop::GetCaptionButtons(NativeWindow w) const {
    std::vector<std::pair<CaptionButton, RectT>> buttons;
    NativeWindowRecord const* record = Find(w);
    if (!record || record->parent || (record->style & style::Caption) != style::Caption) {
        return buttons;
    }
    std::vector<CaptionButton> kinds{CaptionButton::Close};
    if (record->style & style::SizingFrame) {
        kinds.push_back(CaptionButton::Maximize);
        if (!record->owner) {
            kinds.push_back(CaptionButton::Minimize);
        }
    }
    RectT r = record->rect;
    int right = r.Right() - BorderWidth;
    int leftmost = r.left + BorderWidth + LeastTitle;
    for (CaptionButton kind : kinds) {
        // A button is dropped once it would eat into the LeastTitle strip, and so are all after
        // it. For example, with 70 pixels between the border and that strip, Close and Maximize
        // fit (60) but Minimize does not.
        if (right - CaptionButtonWidth < leftmost) {
            break;
        }
        right -= CaptionButtonWidth;
        buttons.emplace_back(kind, RectT(right, r.top + BorderWidth, CaptionButtonWidth, TitleBarHeight));
    }
    return buttons;
}

// The buttons are rebuilt from the window's current rect on every call, so hit-testing always
// matches the latest size.
CaptionButton Desktop::CaptionButtonAt(NativeWindow w, PointT global) const {
    for (auto const& [kind, rect] : GetCaptionButtons(w)) {
        if (rect.Contains(global)) {
            return kind;
        }
    }
    return CaptionButton::None;
}

void Desktop::ToggleMaximized(NativeWindow w) {
    NativeWindowRecord const* record = Find(w);
    if (!record || !(record->style & style::SizingFrame)) {
        return;
    }
    // The current rect is saved as the normal placement only when going from Normal to maximized.
    // Restoring then returns the window to where it was, and a placement saved earlier is kept in
    // other states.
    WindowPlacement placement = GetPlacement(w);
    bool maximized = record->showState == ShowState::Maximized;
    if (!maximized && record->showState == ShowState::Normal) {
        placement.normal = record->rect; // comes back where it is now
    }
    placement.showCmd = maximized ? 1 : 3;
    placement.flags = maximized ? 0 : 2;
    SetPlacement(w, placement);
}

void Desktop::ClickCaptionButton(NativeWindow w, CaptionButton button) {
    NativeWindowRecord const* record = Find(w);
    if (!record) {
        return;
    }
    switch (button) {
    case CaptionButton::Close:
        // Closing a window without an owner asks the whole desktop to quit. An owned window is
        // only sent Close.
        if (!record->owner) {
            RequestQuit();
        } else {
            SendMessage(w, message::Close);
        }
        break;
    case CaptionButton::Maximize:
        ToggleMaximized(w);
        break;
    case CaptionButton::Minimize: {
        WindowPlacement placement = GetPlacement(w);
        placement.flags = record->showState == ShowState::Maximized ? 2 : 0;
        placement.showCmd = 2;
        SetPlacement(w, placement);
        // A minimised active window hands activation on through ActivateAfter, so focus does not
        // stay on a hidden window.
        if (active_ == w) {
            ActivateAfter(w, record->owner);
        }
        break;
    }
    case CaptionButton::None:
        break;
    }
}

void Desktop::RepaintChrome(NativeWindow w) {
    if (NativeWindowRecord* record = Find(w)) {
        SetDirty(*record, true);
    }
}

// Both the old and the new hot window are repainted, so the old highlight is erased and the new
// one drawn. The two may be the same window.
void Desktop::SetHotCaptionButton(CaptionTarget hot) {
    if (hot == hot_) {
        return;
    }
    RepaintChrome(hot_.window);
    RepaintChrome(hot.window);
    hot_ = hot;
}

int Desktop::SizingEdgesAt(NativeWindowRecord const& record, PointT global) const {
    // Only frames of top-level, sizable windows in the Normal state offer sizing edges. The point
    // must also lie on the frame, not in the client area.
    if (!(record.style & style::SizingFrame) || record.parent || record.showState != ShowState::Normal) {
        return 0;
    }
    RectT r = record.rect;
    if (!r.Contains(global) || GetClientRect(record.handle).Contains(global)) {
        return 0;
    }
    int edges = 0;
    edges |= global.x < r.left + BorderWidth ? 1 : 0;
    edges |= global.y < r.top + BorderWidth ? 2 : 0;
    edges |= global.x >= r.Right() - BorderWidth ? 4 : 0;
    edges |= global.y >= r.Bottom() - BorderWidth ? 8 : 0;
    return edges;
}

void Desktop::MouseMove(PointT global) {
    orvcore::threads::ActivityScope busy("input");
    mouse_ = global;
    // During a chrome drag the mouse is not forwarded to windows at all.
    if (drag_ != Drag::None) {
        ContinueChromeDrag(global);
        return;
    }
    SendMouse(message::MouseMove, global, buttonDown_ ? 1 : 0);
    // Over a window's sizing border the cursor says which way it resizes; at a corner, both. A
    // caption button under the pointer is lit (while pressed, only the pressed one).
    if (!capture_) {
        NativeWindow top = TopLevelOf(WindowFromPoint(global));
        CaptionTarget hot{top, top ? CaptionButtonAt(top, global) : CaptionButton::None};
        // While a caption button is pressed, only that same button may light up. Everywhere else
        // the hot target is cleared.
        if (hot.button == CaptionButton::None || (pressed_.window && !(hot == pressed_))) {
            hot = CaptionTarget();
        }
        SetHotCaptionButton(hot);
        if (NativeWindowRecord const* record = Find(top)) {
            int edges = SizingEdgesAt(*record, global);
            bool horizontal = edges & (1 | 4), vertical = edges & (2 | 8);
            if (horizontal && vertical) {
                // Corners 1|2 (top-left) and 4|8 (bottom-right) share one diagonal cursor. The
                // other corners (top-right and bottom-left) use the opposite diagonal.
                cursor_ = (edges == (1 | 2) || edges == (4 | 8)) ? cursor::SizeTopLeftBottomRight
                                                                 : cursor::SizeTopRightBottomLeft;
            } else if (horizontal) {
                cursor_ = cursor::VerticalSplitter;
            } else if (vertical) {
                cursor_ = cursor::HorizontalSplitter;
            }
        }
    }
}

void Desktop::SetMenuBar(NativeWindow w, std::vector<std::u16string> titles) {
    // Titles are stored only for windows created with a menu. The chrome is marked dirty so the
    // bar redraws.
    if (NativeWindowRecord* record = Find(w); record && record->hasMenu) {
        record->MakeExtras().menuTitles = std::move(titles);
        SetDirty(*record, true);
    }
}

std::vector<RectT> Desktop::GetMenuBarItemRects(NativeWindow w) const {
    std::vector<RectT> rects;
    NativeWindowRecord const* record = Find(w);
    if (!record || !record->hasMenu) {
        return rects;
    }
    int x = record->rect.left + BorderWidth;
    for (std::u16string const& title : record->Extras().menuTitles) {
        // Each item is the measured title width plus 16 pixels of padding. Items are placed left
        // to right under the title bar, so a title 30 wide takes 46 pixels and the next starts 46
        // further right.
        int width =
            int(canvasor::Canvasor::Measure(orvcore::utility::UTF16to8(title), canvasor::Font()).width) + 16;
        rects.emplace_back(x, record->rect.top + BorderWidth + TitleBarHeight, width, MenuBarHeight);
        x += width;
    }
    return rects;
}

RectT Desktop::GetMenuBarItemRect(NativeWindow w, std::size_t index) const {
    std::vector<RectT> rects = GetMenuBarItemRects(w);
    // An index past the last title gives an empty rect rather than failing.
    return index < rects.size() ? rects[index] : RectT();
}

void Desktop::MouseDown(PointT global, int button, int clickCount) {
    orvcore::threads::ActivityScope busy("input");
    mouse_ = global;
    buttonDown_ = true;
    NativeWindow target = capture_ ? capture_ : WindowFromPoint(global);
    NativeWindow top = TopLevelOf(target);
    if (top && !capture_) {
        // A press on a disabled top-level window only beeps. It neither activates the window nor
        // reaches it.
        if (!IsEnabled(top)) {
            Beep(0);
            return;
        }
        Activate(top);
        // A caption button acts on release over it; a double click on the title bar maximises or
        // restores.
        if (button == 0) {
            // The press is only remembered here. The click happens in MouseUp, and only if the
            // release is over the same button.
            if (CaptionButton pressed = CaptionButtonAt(top, global); pressed != CaptionButton::None) {
                pressed_ = CaptionTarget{top, pressed};
                RepaintChrome(top);
                return;
            }
            NativeWindowRecord const* record = Find(top);
            RectT client = GetClientRect(top);
            // The title strip excludes the client area, the top border and any sizing edge. This
            // way a double click on a corner resizes instead of maximising.
            bool inTitle = record && (record->style & style::Caption) == style::Caption && !record->parent &&
                           !client.Contains(global) &&
                           global.y < record->rect.top + BorderWidth + TitleBarHeight &&
                           global.y >= record->rect.top + BorderWidth && !SizingEdgesAt(*record, global);
            if (inTitle && clickCount >= 2 && (record->style & style::SizingFrame)) {
                ToggleMaximized(top);
                return;
            }
        }
        if (button == 0 && StartChromeDrag(top, global)) {
            return;
        }
        if (button == 0) {
            std::vector<RectT> titles = GetMenuBarItemRects(top);
            for (std::size_t i = 0; i < titles.size(); ++i) {
                if (titles[i].Contains(global)) {
                    // Clearing buttonDown_ stops later moves from reporting a held button. The
                    // menu bar handles the press, and the window never sees a button-down.
                    buttonDown_ = false; // the menu takes the press
                    SendMessage(top, message::MenuBarPressed, i, 0);
                    return;
                }
            }
        }
    }
    unsigned msg = button == 0 ? (clickCount >= 2 ? message::LeftButtonDoubleClick : message::LeftButtonDown)
                   : button == 2 ? message::MiddleButtonDown
                                 : message::RightButtonDown;
    SendMouse(msg, global, button == 0 ? 1 : button == 2 ? 0x10 : 2);
}

void Desktop::MouseUp(PointT global, int button) {
    orvcore::threads::ActivityScope busy("input");
    mouse_ = global;
    buttonDown_ = false;
    // A drag ends on any button's release, and the release is not forwarded.
    if (drag_ != Drag::None) {
        EndChromeDrag();
        return;
    }
    if (pressed_.window) {
        // pressed_ is cleared before the click is acted on, so the click's own effects see no
        // pressed button. Releasing elsewhere cancels the click.
        CaptionTarget pressed = std::exchange(pressed_, CaptionTarget());
        RepaintChrome(pressed.window);
        if (button == 0 && CaptionButtonAt(pressed.window, global) == pressed.button) {
            ClickCaptionButton(pressed.window, pressed.button);
        }
        return;
    }
    SendMouse(button == 0   ? message::LeftButtonUp
              : button == 2 ? message::MiddleButtonUp
                            : message::RightButtonUp,
              global, 0);
}

void Desktop::MouseWheel(PointT global, int delta) {
    orvcore::threads::ActivityScope busy("input");
    mouse_ = global;
    SendMouse(message::MouseWheel, global,
              static_cast<std::uintptr_t>(static_cast<std::uint16_t>(delta)) << 16);
}

void Desktop::KeyDown(unsigned keyCode, char32_t character) {
    orvcore::threads::ActivityScope busy("input");
    // Keys bypass the mouse target and capture. They go to the node manager with the current
    // modifiers.
    KeyboardEvent event(keyCode, true, modifiers_, character);
    UI_NodeManager::Get()->DispatchKey(event);
}

void Desktop::KeyUp(unsigned keyCode) {
    orvcore::threads::ActivityScope busy("input");
    KeyboardEvent event(keyCode, false, modifiers_);
    UI_NodeManager::Get()->DispatchKey(event);
}

} // namespace orvui::ui
