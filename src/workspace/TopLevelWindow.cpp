// Top-level windows: their making, the layout host's answers, activation, the static elements along
// their edges, drawing and input. Frames and closed frames live in TopLevelWindowFrames.cpp; edge
// drop zones, overlays and placing a dragged window in TopLevelWindowDropZones.cpp; mega zoom in
// TopLevelWindowMegaZoom.cpp.
#include "workspace/TopLevelWindow.h"

#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/Profiling.h"
#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/Workspace.h"

#include <typeinfo>
#include <unordered_set>

namespace orvworkspace::workspace {

using namespace orvui::ui;

namespace {
// Guards the activation handler against re-entry through the focus changes it makes.
bool activating = false;
} // namespace

TopLevelWindow::TopLevelWindow(Workspace* workspace, OSEventFunction osEventFunc, bool flag)
    : OS_TopLevelWindow(workspace, flag)
    , interim_(false)
    , main_(true)
    , layoutManager_(std::make_unique<LayoutManager>(this))
    , workspace_(workspace) {
    UI_SetNodeID("TopLevelWindow");
    TopLevelWindow::ConstructWindow(nullptr);
    if (osEventFunc) {
        UI_SetEventFunction(osEventFunc);
    }
    layoutManager_->SetContainingRect(ClientLocalRect());
}

TopLevelWindow::TopLevelWindow(Workspace* workspace, bool interim, RectT const* rect,
                               OSEventFunction osEventFunc, bool flag)
    : OS_TopLevelWindow(workspace, flag)
    , interim_(interim)
    , main_(false)
    , layoutManager_(std::make_unique<LayoutManager>(this))
    , workspace_(workspace) {
    UI_SetNodeID("TopLevelWindow");
    TopLevelWindow::ConstructWindow(rect);
    if (osEventFunc) {
        UI_SetEventFunction(osEventFunc);
    }
    layoutManager_->SetContainingRect(ClientLocalRect());
}

void TopLevelWindow::ConstructWindow(RectT const* rect) {
    if (main_) {
        ConstructOSWindow();
        return;
    }
    TopLevelWindow* owner = workspace_ ? workspace_->GetMainTopLevelWindow() : nullptr;
    ConstructOSWindow(owner ? owner->GetPlatformWindow() : 0, rect ? *rect : DefaultRect);
}

TopLevelWindow::~TopLevelWindow() {
    // The title's source is this window: it goes first, without being asked (a window on its way
    // out calls no panel's code), and the title it last gave stays.
    if (!IsMain() && GetPlatformWindow()) {
        orvui::ui::Desktop::Get().SetTitleSource(GetPlatformWindow(), nullptr);
    }
}

void TopLevelWindow::RetitleFromPanels() {
    // The title is made when it is next read or painted: a window filled frame by frame would
    // otherwise be retitled from all the frames before each one that comes in.
    if (IsMain() || !GetPlatformWindow()) {
        return;
    }
    orvui::ui::Desktop::Get().SetTitleSource(GetPlatformWindow(), [this] { return TitleFromPanels(); });
}

std::u16string TopLevelWindow::TitleFromPanels() const {
    // One walk over the frames, each front panel's name once, in frame order. (Asking for the
    // frames by number walks the children for each of them.)
    std::u16string title;
    std::unordered_set<std::u16string> named;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i));
        TabPanel* front = frame ? frame->GetFrontTabPanel() : nullptr;
        if (!front) {
            continue;
        }
        std::u16string name = front->GetDisplayName();
        if (!name.empty() && named.insert(name).second) {
            title += (title.empty() ? u"" : u", ") + name;
        }
    }
    return title;
}

bool TopLevelWindow::GetSplitterSnappingEnabled() {
    bool enabled = workspace_ ? workspace_->GetSplitterSnappingEnabled() : true;
    return (GetCurrentModKeys() & modifier::Alt) ? !enabled : enabled;
}

bool TopLevelWindow::GetLayoutEnabled() {
    return !workspace_ || workspace_->GetLayoutEnabled();
}
long TopLevelWindow::GetTabMinHeight() {
    return orvui::controls::GetTabWellMinHeight();
}
long TopLevelWindow::GetTabMinWidth() {
    return workspace_ ? workspace_->GetTabMinWidth() : 35;
}

RectT TopLevelWindow::ClientLocalRect() const {
    RectF r = UI_GetRect();
    return RectT(0, 0, std::int32_t(r.width), std::int32_t(r.height));
}

RectT TopLevelWindow::ClientRectInScreen() const {
    return UI_GetGlobalClientRect();
}

void TopLevelWindow::MakePermanent() {
    UI_SetOpacity(1.0f);
    UI_DispatchNodeChange(6);
    interim_ = false;
    if (WorkspaceFrame* root = GetRootFrame()) {
        root->RestoreDefaultMargin();
    }
    Activate(true);
}

void TopLevelWindow::Activate(bool focusPanel) {
    UI_Activate();
    if (focusPanel && workspace_) {
        if (WorkspaceFrame* root = GetRootFrame()) {
            workspace_->SetFocusedTabPanel(root->GetFrontTabPanel());
        }
    }
}

// --- Static elements ---

TablessWorkspaceFrame* TopLevelWindow::GetBorderFrame(LayoutManager::InsertionType side) const {
    Frame* f = layoutManager_->GetStaticBorderFrame(side);
    return f ? dynamic_cast<TablessWorkspaceFrame*>(static_cast<WorkspaceFrameBase*>(f->GetHostData()))
             : nullptr;
}

bool TopLevelWindow::HasStaticElement(LayoutManager::InsertionType side) const {
    return layoutManager_->HasStaticBorderFrame(side);
}

TabPanel* TopLevelWindow::GetStaticElement(LayoutManager::InsertionType side) const {
    TablessWorkspaceFrame* frame = GetBorderFrame(side);
    return frame ? frame->GetTab() : nullptr;
}

void TopLevelWindow::SetStaticElement(boost::intrusive_ptr<TabPanel> const& panel,
                                      LayoutManager::InsertionType side, bool relayout) {
    if (!panel) {
        return;
    }
    if (HasStaticElement(side)) {
        RemoveStaticElement(side, false); // one element per edge
    }
    RectT rect = ClientLocalRect();
    boost::intrusive_ptr<TablessWorkspaceFrame> frame = CreateTablessFrame(rect);
    boost::intrusive_ptr<TabPanel> element = panel;
    frame->AddTab(element);
    frame->UI_Show(true);
    ChildPushBack(frame);
    layoutManager_->SetStaticBorderFrame(frame->GetLMFrame(), rect, side, relayout);
}

TabPanel* TopLevelWindow::SetStaticElement(std::string const& tabType, LayoutManager::InsertionType side,
                                           bool relayout) {
    TabCreator* creator = workspace_ ? workspace_->FindCreator(tabType) : nullptr;
    boost::intrusive_ptr<TabPanel> panel = creator ? creator->CreateTabPanel(workspace_, nullptr) : nullptr;
    if (!panel) {
        return nullptr;
    }
    SetStaticElement(panel, side, relayout);
    return panel.get();
}

void TopLevelWindow::RemoveStaticElement(LayoutManager::InsertionType side, bool relayout) {
    boost::intrusive_ptr<TablessWorkspaceFrame> frame(GetBorderFrame(side));
    if (frame) {
        ChildRemove(frame.get());
    }
    layoutManager_->SetStaticBorderFrame(nullptr, ClientLocalRect(), side, relayout);
    UI_Invalidate();
}

// --- Toolkit ---

void TopLevelWindow::UI_Draw(canvasor::Canvasor& c) {
    std::vector<RectF> segments;
    UI_GetDrawSegments(segments);
    // The frames drawn next fill all of their rectangles with this same colour (the library's own
    // frames do; a host's subclass may draw otherwise and is painted beneath as before), so the
    // window fills only the bars and margins between them instead of its whole area twice.
    std::vector<RectF> frames;
    frames.reserve(ChildSize()); // grown step by step, a large window's would ask for memory five times
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        UI_Node* child = ChildGet(i);
        auto const& type = typeid(*child);
        OS_Window* own = child->UI_GetOSWindow();
        if ((type == typeid(WorkspaceFrame) || type == typeid(TablessWorkspaceFrame)) &&
            child->UI_IsShown() && child->UI_GetOpacity() >= 1.0f && !(own && own->IsTopLevel())) {
            frames.push_back(child->UI_GetRect());
        }
    }
    for (RectF const& r : segments) {
        if (r.width > 0 && r.height > 0) {
            c.FillRectAround(r, frames, GetColor(color::WindowBackground));
        }
    }
}

void TopLevelWindow::UI_GetDrawSegments(std::vector<RectF>& segments) const {
    RectT area = AreaWithoutStaticFrames();
    RectT client = ClientRectInScreen();
    segments.emplace_back(float(area.left - client.left), float(area.top - client.top), float(area.width),
                          float(area.height));
}

canvasor::SupplierInterface* TopLevelWindow::UI_GetDrawSupplier() const {
    return workspace_ ? workspace_->GetDrawSupplier() : OS_TopLevelWindow::UI_GetDrawSupplier();
}

bool TopLevelWindow::UI_DoCursor(PointF local) {
    int cursorNumber = 0;
    switch (layoutManager_->HitCheckCursor(long(local.x), long(local.y))) {
    case LayoutManager::VerticalSplitter:
        cursorNumber = cursor::VerticalSplitter;
        break;
    case LayoutManager::HorizontalSplitter:
        cursorNumber = cursor::HorizontalSplitter;
        break;
    case LayoutManager::SplitterCrossing:
        cursorNumber = cursor::SplitterCrossing;
        break;
    default:
        return false;
    }
    if (workspace_) {
        workspace_->SetToolkitCursor(cursorNumber);
    } else {
        Desktop::Get().SetCursor(cursorNumber);
    }
    return true;
}

bool TopLevelWindow::UI_DoKeyboardEvent(KeyboardEvent& event) {
    if (workspace_) {
        if (OS_Tracker* tracker = workspace_->GetTracker(); tracker && tracker->WantsKeyEvents()) {
            tracker->DoKeyEvent(event);
            if (workspace_->GetTracker() == tracker && tracker->HasBeenCancelled()) {
                workspace_->ReleaseTracker(false);
            }
            return true;
        }
    }
    return UI_DoAdvanceKeyboardFocus(event);
}

void TopLevelWindow::UI_ActivationChanged(bool active) {
    OS_TopLevelWindow::UI_ActivationChanged(active);
    if (!active || activating || !workspace_ || !Desktop::Get().IsApplicationActive() ||
        UI_NodeManager::Get()->IsUpdatingFocus()) {
        return;
    }
    TabPanel* focused = workspace_->GetFocusedTabPanel();
    if (focused && IsAncestorOf(focused)) {
        return;
    }
    activating = true;
    if (TabPanel* last = GetLastTouchedTabPanel()) {
        workspace_->SetFocusedTabPanel(last);
    }
    activating = false;
}

void TopLevelWindow::UI_SizeChanged() {
    RectT client = ClientLocalRect();
    if (layoutManager_ && client != layoutManager_->GetContainingRect()) {
        orvcore::debug::ScopedProfileTimer timer("relayout window");
        layoutManager_->Layout(client, true, true, false);
    }
    OS_TopLevelWindow::UI_SizeChanged();
}

} // namespace orvworkspace::workspace
