// Nodes with native windows.
#include "host/ui/OS_Window.h"

#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"

namespace orvui::ui {

// Destroying the node also destroys the native window it still holds. A window given up through
// UI_DetachOSWindow or NativeDestroyed has already left window_ at 0, so it is left alone.
OS_Window::~OS_Window() {
    if (window_) {
        Desktop::Get().DestroyNativeWindow(window_);
    }
}

// Any window held before is destroyed first, so a node never holds two. Remember caches the record
// and the top-level flag before IsTopLevel is asked below. The node's visibility follows the
// Visible bit of style.
NativeWindow OS_Window::UI_CreateWindow(std::u16string const& title, NativeWindow owner, RectT const& rect,
                                        std::uint32_t style, std::uint32_t exStyle, bool hasMenu) {
    Desktop& desktop = Desktop::Get();
    if (window_) {
        desktop.DestroyNativeWindow(window_);
    }
    Remember(desktop.CreateNativeWindow(title, style, exStyle, owner, rect, this, hasMenu));
    UI_Node::UI_Show((style & style::Visible) != 0);
    // A top-level node takes the new window's client area at (0, 0). A child node takes the
    // requested rectangle as its own, so the two agree from the start.
    if (IsTopLevel()) {
        NativeRectChanged();
    } else {
        UI_Node::UI_SetRect(RectF(float(rect.left), float(rect.top), float(rect.width), float(rect.height)));
    }
    return window_;
}

// Nothing happens for a handle the desktop does not know or for the window already held, so
// attaching twice does not detach. A previous window is detached, not destroyed.
void OS_Window::UI_AttachWindow(NativeWindow window) {
    Desktop& desktop = Desktop::Get();
    if (!desktop.IsWindow(window) || window == window_) {
        return;
    }
    if (window_) {
        UI_DetachOSWindow();
    }
    Remember(window);
    // Links the native window back to this node so that FromNative and UI_EnumerateAllWindows find
    // it. The node then copies the window's visibility and, if top-level, its client size.
    desktop.SetObject(window, this);
    UI_Node::UI_Show(desktop.IsVisible(window));
    NativeRectChanged();
}

// Gives up the window without destroying it. It returns 0 when none was held, and Remember(0) also
// clears the cached record and top-level flag.
NativeWindow OS_Window::UI_DetachOSWindow() {
    NativeWindow window = window_;
    if (window) {
        Desktop::Get().SetObject(window, nullptr);
    }
    Remember(0);
    return window;
}

OS_Window* OS_Window::FromNative(NativeWindow window) {
    return Desktop::Get().GetObject(window);
}

std::vector<OS_Window*> OS_Window::UI_EnumerateAllWindows() {
    std::vector<OS_Window*> windows;
    // Desktop windows with no linked object are skipped, so the result can be shorter than the
    // desktop's list.
    for (NativeWindow w : Desktop::Get().EnumerateWindows()) {
        if (OS_Window* object = FromNative(w)) {
            windows.push_back(object);
        }
    }
    return windows;
}

void OS_Window::UI_HandleOSEvent(OS_Event& event) {
    switch (event.message) {
    case message::MouseMove:
    case message::LeftButtonDown:
    case message::LeftButtonUp:
    case message::LeftButtonDoubleClick:
    case message::RightButtonDown:
    case message::RightButtonUp:
    case message::MouseWheel:
        UI_NodeManager::Get()->DispatchMouse(*this, event);
        break;
    case message::CaptionActivate:
        // A nonzero wParam makes the caption look active. The result of 1 marks the message as
        // handled.
        Desktop::Get().SetCaptionActive(window_, event.wParam != 0);
        event.result = 1;
        break;
    case message::Close: {
        // Holds a reference while UI_Close runs, so the object outlives the call even if the
        // parent container drops its own reference in ChildRequestRemove.
        boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
        event.result = UI_Close() ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

bool OS_Window::IsMarkedWhole() const {
    return record_ && record_->dirty;
}

// Apart from NativeDestroyed, this is the only place window_ changes. All three fields are set
// together, so record_ and topLevel_ always describe window_, and both read empty when it is 0.
void OS_Window::Remember(NativeWindow window) {
    window_ = window;
    record_ = window ? Desktop::Get().Record(window) : nullptr;
    topLevel_ = record_ && !(record_->style & style::Child);
}

void OS_Window::UI_ParentChanged() {
    Desktop& desktop = Desktop::Get();
    // Only child-style windows are re-parented. A top-level window keeps its place whatever the
    // node tree does.
    if (!window_ || !(desktop.GetStyle(window_) & style::Child)) {
        return;
    }
    // Walks up to the nearest ancestor node that has a live native window and puts this window
    // under it.
    for (UI_Node* n = UI_GetParentNode(); n; n = n->UI_GetParentNode()) {
        if (OS_Window* w = n->UI_GetOSWindow(); w && w->GetPlatformWindow()) {
            desktop.SetParent(window_, w->GetPlatformWindow());
            return;
        }
    }
    desktop.SetParent(window_, 0); // out of any window for now
}

RectT OS_Window::UI_GetGlobalStructureRect() const {
    return window_ ? Desktop::Get().GetWindowRect(window_) : UI_GetGlobalRect();
}

// A top-level window's native rectangle is set directly. A child's global top-left is converted
// into its parent node's local coordinates, and the size is kept.
void OS_Window::UI_SetGlobalStructureRect(RectT const& rect) {
    if (IsTopLevel()) {
        Desktop::Get().SetWindowRect(window_, rect);
        return;
    }
    // A child window: its node moves within its parent.
    PointF origin = UI_GetParentNode()
                        ? UI_GetParentNode()->UI_GlobalToLocalF(PointF(float(rect.left), float(rect.top)))
                        : PointF(float(rect.left), float(rect.top));
    UI_Node::UI_SetRect(RectF(origin.x, origin.y, float(rect.width), float(rect.height)));
}

RectT OS_Window::UI_GetGlobalClientRect() const {
    // Without top-level status, the client rectangle is the node's own global rectangle, even if
    // no native window exists.
    return IsTopLevel() ? Desktop::Get().GetClientRect(window_) : UI_GetGlobalRect();
}

void OS_Window::UI_Move(PointT topLeft) {
    // Only the corner changes; width and height come from the current structure rectangle.
    RectT r = UI_GetGlobalStructureRect();
    UI_SetGlobalStructureRect(RectT(topLeft.x, topLeft.y, r.width, r.height));
}

void OS_Window::UI_Activate() {
    if (window_) {
        Desktop::Get().Activate(window_);
    }
}

bool OS_Window::UI_IsActive() const {
    return window_ && Desktop::Get().GetActiveWindow() == window_;
}

bool OS_Window::UI_IsMinimized() const {
    return window_ && Desktop::Get().IsIconic(window_);
}

void OS_Window::UI_Minimize(bool minimize) {
    if (!window_) {
        return;
    }
    Desktop& desktop = Desktop::Get();
    // Reads the placement, changes only showCmd and writes it back. On restore, the value is
    // chosen from bit 2 of the placement's flags.
    WindowPlacement placement = desktop.GetPlacement(window_);
    if (minimize) {
        placement.showCmd = 2;
    } else {
        placement.showCmd = (placement.flags & 2) ? 3 : 1;
    }
    desktop.SetPlacement(window_, placement);
}

bool OS_Window::UI_Close() {
    // Only a UI_Container parent can remove this window. Without one, including no parent at all,
    // the close is refused and returns false.
    if (auto* container = dynamic_cast<UI_Container*>(UI_GetParentNode())) {
        return container->ChildRequestRemove(this);
    }
    return false;
}

void OS_Window::UpdateWindowNow() {
    // A window nobody can see is not painted; its marks wait until it is shown (or its image is
    // asked for).
    if (window_) {
        Desktop::Get().PaintDirtyIfShown(window_);
        Desktop::Get().PresentNow(); // on a display, not only in the desktop's image
    }
}

void OS_Window::UI_Show(bool show) {
    // The node's state changes first, then the native window follows, when there is one.
    UI_Node::UI_Show(show);
    if (window_) {
        Desktop::Get().ShowWindow(window_, show);
    }
}

void OS_Window::UI_SetRect(RectF const& rect) {
    if (!IsTopLevel()) {
        UI_Node::UI_SetRect(rect);
        return;
    }
    // The node of a top-level window is its client area: resize the window around it.
    RectT structure = UI_GetGlobalStructureRect();
    RectT client = UI_GetGlobalClientRect();
    std::int32_t chromeW = structure.width - client.width, chromeH = structure.height - client.height;
    Desktop::Get().SetWindowRect(window_,
                                 RectT(structure.left, structure.top, std::int32_t(rect.width) + chromeW,
                                       std::int32_t(rect.height) + chromeH));
}

void OS_Window::NativeRectChanged() {
    if (!IsTopLevel()) {
        return;
    }
    RectT client = Desktop::Get().GetClientRect(window_);
    // Calls the base UI_SetRect, not this class's override, so following the native window never
    // resizes it again.
    UI_Node::UI_SetRect(RectF(0, 0, float(client.width), float(client.height)));
}

} // namespace orvui::ui
