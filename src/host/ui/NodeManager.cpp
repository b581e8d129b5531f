// Focus, captures and the routing of input to nodes.
#include "host/ui/NodeManager.h"

#include "host/ui/Desktop.h"
#include "host/ui/OS_Window.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/canvasor/SupplierInterface.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orvui::ui {

namespace {

// The newest live manager. Each manager links through previous_ to the one that was current before
// it, forming a chain from here back to the first.
UI_NodeManager* current = nullptr;
// A node's count of the windows remembering it stays at its limit once there: the node is then
// always looked for when it goes, which is only slower.
constexpr std::uint16_t SaturatedCount = std::numeric_limits<std::uint16_t>::max();

// A concrete manager for when none has been constructed; OS_NodeManager's constructor is
// protected, so a subclass is needed.
class DefaultNodeManager : public OS_NodeManager {};

// The node and its ancestors, nearest first, kept alive while events and notifications run through
// them (a handler may remove a node from the tree). Nodes no intrusive pointer owns are left as they
// are: taking a reference would free them when it ends.
class Chain {
public:
    // With stopAtTopLevel set, the walk includes the first node whose OS window is top-level and
    // then stops, so the chain reaches that window and no parent above it.
    explicit Chain(UI_Node* node, bool stopAtTopLevel = false) {
        // Room for a chain of usual depth at once, rather than one allocation per doubling: focus
        // moves at every frame a restore or a close takes away.
        nodes_.reserve(16);
        keep_.reserve(16);
        for (UI_Node* n = node; n; n = n->UI_GetParentNode()) {
            nodes_.push_back(n);
            if (n->IsReferenced()) {
                keep_.emplace_back(n);
            }
            if (stopAtTopLevel) {
                if (OS_Window* w = n->UI_GetOSWindow(); w && w->IsTopLevel()) {
                    break;
                }
            }
        }
    }
    std::vector<UI_Node*>::const_iterator begin() const { return nodes_.begin(); }
    std::vector<UI_Node*>::const_iterator end() const { return nodes_.end(); }
    // Linear in the chain's length.
    bool Contains(UI_Node* n) const { return std::find(nodes_.begin(), nodes_.end(), n) != nodes_.end(); }

private:
    std::vector<UI_Node*> nodes_;
    std::vector<boost::intrusive_ptr<UI_Node>> keep_;
};

} // namespace

// Constructing the fallback runs UI_NodeManager's constructor, which makes it current. Later calls
// then return it through current until another manager is constructed.
UI_NodeManager* UI_NodeManager::Get() {
    if (!current) {
        static DefaultNodeManager fallback;
        return &fallback;
    }
    return current;
}

// Pushes this manager onto the chain. Every manager starts with the same static Cairo supplier,
// made by the first constructor, until SetOSDrawSupplier replaces it.
UI_NodeManager::UI_NodeManager()
    : previous_(current) {
    static canvasor::CairoSupplier supplier;
    drawSupplier_ = &supplier;
    current = this;
}

// Made on first use and owned by this manager from then on.
utility::ResourceManager* UI_NodeManager::GetResourceManager() {
    if (!resources_) {
        resources_ = std::make_unique<utility::ResourceManager>();
    }
    return resources_.get();
}

// A null image is cached too. A missing resource, or a manager without a supplier, is therefore
// asked for only once per name.
canvasor::FileImageP UI_NodeManager::GetImage(std::string const& name) {
    auto it = images_.find(name);
    if (it != images_.end()) {
        return it->second;
    }
    canvasor::FileImageP image;
    if (drawSupplier_) {
        image = drawSupplier_->MakeFileImage(GetResourceManager()->GetResource("png", name));
    }
    images_[name] = image;
    return image;
}

// Starts at the current manager and follows previous_, so every manager in the chain forgets the
// node.
void UI_NodeManager::ForgetNodeInEveryManager(UI_Node* node) {
    for (UI_NodeManager* manager = Get(); manager; manager = manager->previous_) {
        manager->ForgetNode(node);
    }
}

// Example: with C current over B over A, destroying B leaves C current and sets C's previous_ to
// A; destroying C instead makes B current.
UI_NodeManager::~UI_NodeManager() {
    // Out of the chain wherever it stands, so that a walk down the chain never meets it.
    if (current == this) {
        current = previous_;
    }
    for (UI_NodeManager* later = current; later; later = later->previous_) {
        if (later->previous_ == this) {
            later->previous_ = previous_;
        }
    }
}

// Nothing happens when no function is installed.
void UI_NodeManager::NotifyUserResize(bool begin, UI_Node* node, bool resize) {
    if (userResize_) {
        userResize_(begin, node, resize);
    }
}

// The guards nest: hover updates stay suspended until the count returns to zero.
UI_NodeManager::SuspendMouseOverUpdates::SuspendMouseOverUpdates() {
    ++Get()->mouseOverSuspended_;
}
UI_NodeManager::SuspendMouseOverUpdates::~SuspendMouseOverUpdates() {
    --Get()->mouseOverSuspended_;
}

UI_NodeManager::NotifyUserResizing::NotifyUserResizing(UI_Node* node, bool resize)
    : node_(node)
    , resize_(resize) {
    Get()->NotifyUserResize(true, node_, resize_);
}
UI_NodeManager::NotifyUserResizing::~NotifyUserResizing() {
    Get()->NotifyUserResize(false, node_, resize_);
}

// Only the outermost guard records the focus at its start and resets the reason; inner guards only
// count.
UI_NodeManager::GroupingFocusChanges::GroupingFocusChanges() {
    UI_NodeManager* m = Get();
    if (m->grouping_++ == 0) {
        m->focusAtGroupStart_ = m->focus_;
        m->groupReason_ = FocusUnknown;
    }
}

// Notify returns at once when the focus is back where it started. A move from A to B and back to A
// within a group therefore tells no node.
UI_NodeManager::GroupingFocusChanges::~GroupingFocusChanges() {
    UI_NodeManager* m = Get();
    if (--m->grouping_ == 0) {
        m->Notify(m->focusAtGroupStart_, m->focus_, m->groupReason_);
        m->focusAtGroupStart_ = nullptr;
    }
}

// The new capture is in place before the old one hears CaptureEnded, and the local pointer keeps
// the old one alive through that call. Passing null ends the current capture and leaves none.
void UI_NodeManager::BeginInputCapture(std::shared_ptr<InputCapture> capture) {
    std::shared_ptr<InputCapture> previous = std::move(inputCapture_);
    inputCapture_ = std::move(capture);
    if (previous) {
        previous->CaptureEnded();
    }
}

// Ends only the capture that is current. The pointer is cleared before CaptureEnded, so a capture
// begun from inside that call stays in place.
void UI_NodeManager::EndInputCapture(InputCapture const* capture) {
    if (inputCapture_ && inputCapture_.get() == capture) {
        std::shared_ptr<InputCapture> ended = std::move(inputCapture_);
        ended->CaptureEnded();
    }
}

namespace {
// The native window of the top-level window a node is in (0 for none).
NativeWindow TopLevelWindowOf(UI_Node* node) {
    // Climbs from a nested window to the window containing its parent node until a top-level
    // window is reached; if the climb ends without one, the result is 0.
    OS_Window* window = node ? node->UI_GetContainingWindow() : nullptr;
    while (window && !window->IsTopLevel() && window->UI_GetParentNode()) {
        window = window->UI_GetParentNode()->UI_GetContainingWindow();
    }
    return window && window->IsTopLevel() ? window->GetPlatformWindow() : 0;
}
} // namespace

// The fallback target is the window's own node. A remembered node is used instead only while it is
// still in this top-level window and shown with all its parents visible. Nothing moves when the
// focus is already in this window.
void UI_NodeManager::RestoreFocusIn(NativeWindow window) {
    UI_Node* target = Desktop::Get().GetObject(window);
    if (auto it = windowFocus_.find(window); it != windowFocus_.end()) {
        UI_Node* remembered = it->second;
        if (TopLevelWindowOf(remembered) == window && remembered->UI_IsShown() &&
            remembered->UI_AreAllParentsVisible()) {
            target = remembered;
        }
    }
    if (target && TopLevelWindowOf(focus_) != window) {
        SetFocusLeaf(target, FocusByRestore);
    }
}

// operator[] makes a null slot for a window not seen before. If another node was remembered there,
// its count is lowered first; the new node's count then rises, stopping at SaturatedCount.
void UI_NodeManager::Remember(NativeWindow window, UI_Node* node) {
    UI_Node*& remembered = windowFocus_[window];
    if (remembered == node) {
        return;
    }
    if (remembered) {
        Unremember(remembered);
    }
    remembered = node;
    if (node->rememberedFocus_ < SaturatedCount) {
        ++node->rememberedFocus_;
    }
}

// A saturated count is never lowered, and a count of zero is left as it is.
void UI_NodeManager::Unremember(UI_Node* node) {
    if (node->rememberedFocus_ > 0 && node->rememberedFocus_ < SaturatedCount) {
        --node->rememberedFocus_;
    }
}

// A null node, or one in no top-level window, is not remembered. Inside a group the focus moves at
// once, but the notification waits for the outermost guard, which passes on the last reason given.
void UI_NodeManager::SetFocusLeaf(UI_Node* node, int reason) {
    if (node == focus_) {
        return;
    }
    if (NativeWindow window = TopLevelWindowOf(node)) {
        Remember(window, node);
    }
    UI_Node* previous = focus_;
    focus_ = node;
    if (grouping_ > 0) {
        groupReason_ = reason;
        return;
    }
    Notify(previous, node, reason);
}

// Nodes on both chains are common ancestors whose deep focus is unchanged, so they hear nothing.
// Example: moving from A under P to B under P gives lost A, P, … and gained B, P, …, so only A and
// then B hear. Lost nodes are told before gained ones, each nearest first.
void UI_NodeManager::Notify(UI_Node* from, UI_Node* to, int reason) {
    if (from == to) {
        return;
    }
    Chain lost(from);
    Chain gained(to);
    ++updatingFocus_;
    for (UI_Node* n : lost) {
        if (!gained.Contains(n)) {
            n->UI_FocusChanged(reason);
        }
    }
    for (UI_Node* n : gained) {
        if (!lost.Contains(n)) {
            n->UI_FocusChanged(reason);
        }
    }
    --updatingFocus_;
}

// Returns null when root is hidden or the point misses it; otherwise the deepest child that is
// hit, else root itself.
UI_Node* UI_NodeManager::HitTest(UI_Node* root, PointT global) {
    if (!root || !root->UI_IsShown()) {
        return nullptr;
    }
    PointF local = root->UI_GlobalToLocalF(PointF(float(global.x), float(global.y)));
    if (!root->UI_HitTest(local)) {
        return nullptr;
    }
    // Runs from the last child to the first, so where children overlap the later one wins. The
    // form of the loop also handles a node with no children.
    for (std::size_t i = root->ChildSize(); i-- > 0;) {
        UI_Node* child = root->ChildGet(i);
        // A top-level window below another node is a separate window, found through the desktop.
        if (OS_Window* w = child->UI_GetOSWindow(); w && w->IsTopLevel()) {
            continue;
        }
        if (UI_Node* hit = HitTest(child, global)) {
            return hit;
        }
    }
    return root;
}

void UI_NodeManager::DispatchMouse(OS_Window& window, OS_Event const& event) {
    PointT clientOrigin = window.UI_GetGlobalClientRect().TopLeft();
    // The point in lParam is taken relative to the client area; adding the client origin makes it
    // global.
    PointT global(clientOrigin.x + PointParamX(event.lParam), clientOrigin.y + PointParamY(event.lParam));
    Desktop& desktop = Desktop::Get();
    // Any message not listed counts as a move. button is 0 for left, 1 for right and 2 for middle;
    // clicks stays 0 for releases and moves.
    int act = action::Move, button = 0, clicks = 0, wheel = 0;
    switch (event.message) {
    case message::LeftButtonDown:
        act = action::Press;
        clicks = 1;
        break;
    case message::LeftButtonDoubleClick:
        act = action::DoubleClickPress;
        clicks = 2;
        break;
    case message::RightButtonDown:
        act = action::SecondaryPress;
        button = 1;
        clicks = 1;
        break;
    case message::LeftButtonUp:
        act = action::Release;
        break;
    case message::RightButtonUp:
        act = action::Release;
        button = 1;
        break;
    case message::MiddleButtonDown:
        act = action::SecondaryPress;
        button = 2;
        clicks = 1;
        break;
    case message::MiddleButtonUp:
        act = action::Release;
        button = 2;
        break;
    case message::MouseWheel:
        act = action::Wheel;
        // The wheel delta is the signed high 16 bits of wParam: a high word of 0xFF88 gives -120.
        wheel = static_cast<int>(static_cast<std::int16_t>(event.wParam >> 16));
        break;
    default:
        break;
    }
    MouseEvent mouse(act, PointF(float(global.x), float(global.y)), global, desktop.GetModifiers(), button,
                     clicks, wheel);
    // The local copy keeps the capture alive even if its handler ends it.
    if (std::shared_ptr<InputCapture> capture = inputCapture_) {
        if (capture->HandleMouseEvent(mouse)) {
            return;
        }
    }
    // The pointer-capture node takes every mouse event wherever the pointer is. With no such node
    // and no node under the pointer, the event is dropped.
    UI_Node* target = pointerCapture_ ? pointerCapture_ : HitTest(&window, global);
    if (!target) {
        return;
    }
    Chain chain(target);
    // While the mouse is captured (a drag) the capturer owns the cursor.
    if (act == action::Move && !desktop.GetCapture()) {
        // The nearest node whose UI_DoCursor returns true sets the cursor; if none does, the arrow
        // is shown.
        bool set = false;
        for (UI_Node* n : chain) {
            if (n->UI_DoCursor(n->UI_GlobalToLocalF(PointF(float(global.x), float(global.y))))) {
                set = true;
                break;
            }
        }
        if (!set) {
            desktop.SetCursor(cursor::Arrow);
        }
    }
    // A press first goes through activation, which stops at the nearest node that handles it,
    // before the press itself is delivered.
    if (act == action::Press || act == action::SecondaryPress || act == action::DoubleClickPress) {
        for (UI_Node* n : chain) {
            if (n->UI_DoMouseActivate()) {
                break;
            }
        }
    }
    // Each node sees the point in its own coordinates while target stays the node that was hit.
    // The first node that returns true stops the bubbling.
    for (UI_Node* n : chain) {
        mouse.SetLocalPoint(n->UI_GlobalToLocalF(PointF(float(global.x), float(global.y))));
        if (n->UI_DoMouseEvent(target, mouse)) {
            break;
        }
    }
}

void UI_NodeManager::DispatchKey(KeyboardEvent& event) {
    if (std::shared_ptr<InputCapture> capture = inputCapture_) {
        if (capture->HandleKeyboardEvent(event)) {
            return;
        }
    }
    UI_Node* start = focus_;
    // A focus left in a window that no longer shows (a floating window closed, a dialog gone)
    // would swallow the keys: the active window takes them.
    if (start) {
        NativeWindow native = TopLevelWindowOf(start);
        if (!native || !Desktop::Get().IsVisible(native) || !start->UI_AreAllParentsVisible()) {
            start = nullptr;
        }
    }
    // When the active window has no node either, start stays null, the chain below is empty and
    // the key reaches no node.
    if (!start) {
        start = Desktop::Get().GetObject(Desktop::Get().GetActiveWindow());
    }
    // Keys bubble up to the top-level window and no further.
    for (UI_Node* n : Chain(start, true)) {
        if (n->UI_DoKeyboardEvent(event)) {
            break;
        }
    }
}

// Each remembered node's count is lowered before the map is cleared, keeping the counts in step.
// Images, resources, the draw supplier and timer IDs are kept.
void UI_NodeManager::ResetState() {
    focus_ = nullptr;
    for (auto const& [window, node] : windowFocus_) {
        Unremember(node);
    }
    windowFocus_.clear();
    focusAtGroupStart_ = nullptr;
    grouping_ = 0;
    pointerCapture_ = nullptr;
    modal_ = nullptr;
    inputCapture_.reset();
    userResize_ = nullptr;
    mouseOverSuspended_ = 0;
}

void UI_NodeManager::ForgetNode(UI_Node* node) {
    if (focus_ == node) {
        focus_ = nullptr;
    }
    // Every node that goes comes here; only one that some window remembers is looked for among
    // the windows' entries (a workspace may hold a thousand windows).
    for (auto it = windowFocus_.begin(); node->rememberedFocus_ > 0 && it != windowFocus_.end();) {
        // The loop condition rereads the count on every step, so the scan stops once the node's
        // last entry is gone. A saturated count never reaches zero, and then the whole map is
        // scanned.
        if (it->second == node) {
            Unremember(node);
            it = windowFocus_.erase(it);
        } else {
            ++it;
        }
    }
    if (focusAtGroupStart_ == node) {
        focusAtGroupStart_ = nullptr;
    }
    if (pointerCapture_ == node) {
        pointerCapture_ = nullptr;
    }
    // The modal window is compared as a UI_Node pointer, the form in which nodes arrive here.
    if (modal_ && static_cast<UI_Node*>(modal_) == node) {
        modal_ = nullptr;
    }
}

// Captures nest: the node that held the pointer capture before this one gets it back when this
// guard ends.
PointerCapture::PointerCapture(UI_Node* node)
    : previous_(UI_NodeManager::Get()->GetPointerCaptureNode()) {
    UI_NodeManager::Get()->SetPointerCaptureNode(node);
    // The node's top-level window takes the mouse, so a release anywhere still reaches the node.
    OS_Window* w = node ? node->UI_GetContainingWindow() : nullptr;
    // The same climb as TopLevelWindowOf, except that a climb ending on a nested window still uses
    // that window's platform handle.
    while (w && !w->IsTopLevel() && w->UI_GetParentNode()) {
        w = w->UI_GetParentNode()->UI_GetContainingWindow();
    }
    if (w && w->GetPlatformWindow()) {
        window_ = w->GetPlatformWindow();
        previousCapture_ = Desktop::Get().GetCapture();
        Desktop::Get().SetCapture(window_);
    }
}

// The OS capture is changed only while it is still this guard's window. The window that had it
// before gets it back if it still exists; otherwise it is released.
PointerCapture::~PointerCapture() {
    UI_NodeManager::Get()->SetPointerCaptureNode(previous_);
    Desktop& desktop = Desktop::Get();
    if (window_ && desktop.GetCapture() == window_) {
        if (previousCapture_ && desktop.IsWindow(previousCapture_)) {
            desktop.SetCapture(previousCapture_);
        } else {
            desktop.ReleaseCapture();
        }
    }
}

PointT GetGlobalMousePosition() {
    return Desktop::Get().GetMousePosition();
}

unsigned GetCurrentModKeys() {
    return Desktop::Get().GetModifiers();
}

} // namespace orvui::ui
