// The workspace: creators, counters, windows, closing tabs, focus and images. Its memory of closed
// windows is written with the document code, in persistence/ClosedWindowMemory.cpp.
#include "workspace/Workspace.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/PropList.h"
#include "host/ui/Desktop.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/NodeManager.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/canvasor/SupplierInterface.h"
#include "workspace/TabCreator.h"
#include "workspace/TabDragger.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Tracker.h"

#include <algorithm>

namespace orvworkspace::workspace {

using namespace orvui::ui;

// Without a supplier, the node manager's platform draw supplier is used.
Workspace::Workspace(canvasor::SupplierInterface* supplier)
    : drawSupplier_(supplier ? supplier : UI_NodeManager::Get()->GetOSDrawSupplier())
    , monitorInfo_(std::make_unique<orvui::utility::MonitorInfo>())
    , resourceManager_(std::make_unique<orvui::utility::ResourceManager>()) {
    // A theme change repaints every window, and user resizes of any node are routed to
    // HandleUserResize, which acts only on top-level windows.
    InstallThemeChangedFunction([this] { InvalidateTopLevelWindows(); });
    UI_NodeManager::Get()->InstallUserResizeFunction(
        [this](bool begin, UI_Node* node, bool flag) { HandleUserResize(begin, node, flag); });
}

Workspace::~Workspace() {
    // Both hooks are removed first, so no callback can reach the workspace while its members are
    // being torn down.
    InstallThemeChangedFunction(nullptr);
    UI_NodeManager::Get()->InstallUserResizeFunction(nullptr);
    // A drag still running when the host goes away ends without docking anything.
    if (auto* tracker = dynamic_cast<Tracker*>(tracker_.get())) {
        tracker->Abandon();
    }
    tracker_.reset();
    // The retired trackers go after the current one, because its release can itself add to them.
    retiredTrackers_.clear();
    tabCreators_.clear();
    Theme::Terminate();
    DeleteChildren();
}

// --- Windows ---

std::vector<TopLevelWindow*> Workspace::GetWindows() const {
    std::vector<TopLevelWindow*> windows;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        // Only top-level windows are returned, in child order.
        if (auto* w = dynamic_cast<TopLevelWindow*>(ChildGet(i))) {
            windows.push_back(w);
        }
    }
    return windows;
}

TopLevelWindow* Workspace::GetMainTopLevelWindow() const {
    // Asked for whenever a window is made or filled: a walk that stops at the main window (as a
    // rule the first child), not a list of every window, or a thousand floating windows would
    // cost a million steps.
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        if (auto* w = dynamic_cast<TopLevelWindow*>(ChildGet(i)); w && w->IsMain()) {
            return w;
        }
    }
    return nullptr;
}

void Workspace::CreateMainTopLevelWindow(OSEventFunction osEventFunc) {
    // The main window is the only one built with the true flag, and it becomes a child at once.
    ChildPushBack(new TopLevelWindow(this, osEventFunc, true));
}

boost::intrusive_ptr<TopLevelWindow> Workspace::CreateTopLevelWindow(bool interim, RectT const* rect) {
    // The window made here is not a child; only AddTopLevelWindow adds it to the workspace.
    return new TopLevelWindow(this, interim, rect);
}

boost::intrusive_ptr<TopLevelWindow> Workspace::AddTopLevelWindow(bool interim, RectT const* rect) {
    boost::intrusive_ptr<TopLevelWindow> window = CreateTopLevelWindow(interim, rect);
    ChildPushBack(window);
    return window;
}

void Workspace::MakeWindowPermanent(boost::intrusive_ptr<TopLevelWindow> window) {
    if (window) {
        window->MakePermanent();
        OnTopLevelWindowActivated(window.get());
    }
}

bool Workspace::RemoveWindow(TopLevelWindow* window, bool record) {
    // Recording applies only to this request; the flag goes back to true afterward, so any other
    // removal records the window.
    recordRemovedWindows_ = record;
    bool removed = ChildRequestRemove(window);
    recordRemovedWindows_ = true;
    return removed;
}

bool Workspace::ChildRequestRemove(boost::intrusive_ptr<UI_Node> node) {
    auto* window = dynamic_cast<TopLevelWindow*>(node.get());
    // A node that is not a window, or the main window, is reported as removed while nothing
    // happens to it.
    if (!window || window->IsMain()) {
        return true;
    }
    if (windowsBeingRemoved_.count(window)) {
        return true; // emptied by its own removal: the outer request finishes it
    }
    // Ask first: a window that stays must not have lost panels on the way.
    for (std::size_t i = 0; i < window->ChildSize(); ++i) {
        auto* frame = dynamic_cast<WorkspaceFrame*>(window->ChildGet(i));
        if (frame && !frame->AllowFrameClose()) {
            return false;
        }
    }
    // The window is held only when it already has a reference, so that the reference cannot delete
    // a window that no one holds; this keeps it alive while its panels are removed.
    boost::intrusive_ptr<TopLevelWindow> keep(window->IsReferenced() ? window : nullptr);
    bool record = recordRemovedWindows_;
    // The window is in this set while its panels are removed, so that a nested request for the
    // same window returns at once.
    windowsBeingRemoved_.insert(window);
    window->RemoveTabPanels(true);
    if (record) {
        // The record is taken after the panels are gone, as the window stands at that point.
        removedWindowData_.push_back(new WindowReanimateData(*window));
    }
    windowsBeingRemoved_.erase(window);
    // A window that is already unparented is not removed a second time.
    if (window->UI_GetParentNode()) {
        return UI_Container::ChildRequestRemove(node);
    }
    return true;
}

void Workspace::ReleaseTracker(bool cancel) {
    // Taken out first: ending may bring the workspace back here (a release inside a release).
    std::unique_ptr<OS_Tracker> ending = std::move(tracker_);
    if (ending && cancel) {
        ending->Cancel();
    }
    if (ending && ending->IsBusy()) {
        // Released from inside its own step: it ends now and is destroyed once that step is over.
        ending->End();
        retiredTrackers_.push_back(std::move(ending));
        return;
    }
    ending.reset();
    // Any retired tracker that has finished its step is destroyed now.
    DestroyIdleRetiredTrackers();
}

void Workspace::DestroyIdleRetiredTrackers() {
    retiredTrackers_.erase(std::remove_if(retiredTrackers_.begin(), retiredTrackers_.end(),
                                          [](auto const& t) { return !t->IsBusy(); }),
                           retiredTrackers_.end());
}

Tracker* Workspace::AcquireSplitterDragger(TopLevelWindow* window, PointT const& point) {
    // The previous drag ends before the next one looks at the layout it may change.
    ReleaseTracker(false);
    if (!window || !window->GetLayoutManager()) {
        return nullptr;
    }
    auto dragger = std::make_unique<SplitterDragger>(this, window, point);
    // A dragger without a layout tracker is destroyed here, and tracker_ stays empty from the
    // release above.
    if (!dragger->HasLayoutTracker()) {
        return nullptr;
    }
    SplitterDragger* raw = dragger.get();
    tracker_ = std::move(dragger);
    return raw;
}

Tracker* Workspace::AcquireTabDragger(WorkspaceFrame* sourceFrame, bool wholeFrame, unsigned long tabIndex) {
    // The source frame is held across ReleaseTracker, in case ending the previous drag releases
    // it.
    boost::intrusive_ptr<WorkspaceFrame> keep(sourceFrame);
    ReleaseTracker(false);
    // A tab index past the frame's last tab, or a frame with no window, gives no dragger.
    if (!sourceFrame || !sourceFrame->GetTopLevelWindow() || long(tabIndex) >= sourceFrame->GetTabCount()) {
        return nullptr;
    }
    auto dragger = std::make_unique<TabDragger>(this, sourceFrame, wholeFrame, tabIndex);
    TabDragger* raw = dragger.get();
    tracker_ = std::move(dragger);
    return raw;
}

boost::intrusive_ptr<TopLevelWindow>
Workspace::CreateDragSrcWindow(RectT const& rect, PointT const& point,
                               boost::intrusive_ptr<WorkspaceFrame> frame) {
    if (!frame) {
        return nullptr;
    }
    boost::intrusive_ptr<TopLevelWindow> window = AddTopLevelWindow(true, nullptr);
    window->SetRootFrame(frame, true);
    // A whole frame is shown with wholeFrame true; the panel overload passes false.
    return ShowDragSrcWindow(window, rect, point, true);
}

boost::intrusive_ptr<TopLevelWindow>
Workspace::CreateDragSrcWindow(RectT const& rect, PointT const& point,
                               std::vector<boost::intrusive_ptr<TabPanel>>& panels) {
    if (panels.empty()) {
        return nullptr;
    }
    boost::intrusive_ptr<TopLevelWindow> window = AddTopLevelWindow(true, nullptr);
    window->CreateRootFrame(panels, true);
    return ShowDragSrcWindow(window, rect, point, false);
}

boost::intrusive_ptr<TopLevelWindow> Workspace::ShowDragSrcWindow(boost::intrusive_ptr<TopLevelWindow> window,
                                                                  RectT const& rect, PointT const& point,
                                                                  bool wholeFrame) {
    // The window is sized and positioned before it is shown, and the root frame is updated at
    // once, so the first frame on screen is already in place.
    window->SetToGlobalTabSize(rect);
    window->SetDragPosition(point, wholeFrame);
    window->UI_Show(true);
    window->UI_DispatchNodeChange(5);
    if (WorkspaceFrame* root = window->GetRootFrame()) {
        root->UI_UpdateNow(~0u);
    }
    // Translucent, the window lets the pointer reach the windows beneath it while it follows.
    window->UI_SetOpacity(0.8f);
    return window;
}

void Workspace::SetToolkitCursor(int cursor) const {
    // GetResourceManager throws when there is no resource manager. In that case, or when setting
    // the cursor through it throws, the desktop sets the cursor directly.
    try {
        GetResourceManager()->SetCursor(cursor);
    } catch (orvcore::config::Error const&) {
        orvui::ui::Desktop::Get().SetCursor(cursor);
    }
}

// --- Panels ---

void Workspace::NewTabInFocused(std::string const& tabType) {
    // The tab goes, in order, into the focused panel's frame; then into the main window's root, or
    // a new root when the main window accepts tabs; otherwise into a new window, which is interim
    // only when there is no main window.
    if (TabPanel* focused = GetFocusedTabPanel()) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(focused->GetFrame())) {
            frame->AddTab(tabType, true);
            return;
        }
    }
    TopLevelWindow* main = GetMainTopLevelWindow();
    if (main && main->AcceptsTabs()) {
        if (WorkspaceFrame* root = main->GetRootFrame()) {
            root->AddTab(tabType, true);
        } else {
            main->CreateRootFrame(tabType, true, true);
        }
        return;
    }
    AddTopLevelWindow(main == nullptr, nullptr)->CreateRootFrame(tabType, true, true);
}

WorkspaceFrame* Workspace::NewFrameInFocused(std::string const& tabType, LayoutManager::InsertionType side) {
    if (TabPanel* focused = GetFocusedTabPanel()) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(focused->GetFrame())) {
            // This follows the same order as NewTabInFocused, but adds a new frame beside the
            // target instead of a tab in it.
            return frame->GetTopLevelWindow()->AddTabbedFrame(frame, tabType, side);
        }
    }
    TopLevelWindow* main = GetMainTopLevelWindow();
    if (main && main->AcceptsTabs()) {
        if (WorkspaceFrame* root = main->GetRootFrame()) {
            return main->AddTabbedFrame(root, tabType, side);
        }
        return main->CreateRootFrame(tabType, true, true);
    }
    return AddTopLevelWindow(main == nullptr, nullptr)->CreateRootFrame(tabType, true, true);
}

bool Workspace::RemoveTab(WorkspaceFrame* frame, long index, bool cacheData, bool honourObliterate) {
    if (!frame) {
        return false;
    }
    boost::intrusive_ptr<UI_Node> keepFrame(frame->IsReferenced() ? frame : nullptr);
    boost::intrusive_ptr<TopLevelWindow> window(frame->GetTopLevelWindow());
    // Focus is read before the panel is detached, since detaching can move it.
    bool hadFocus = frame->UI_HasKeyboardFocus(false) || frame->UI_HasKeyboardFocus(true);
    bool obliterated = false;
    if (honourObliterate) {
        if (TabPanel* panel = frame->GetTabPanel(index); panel && panel->ObliterateWhenClosed()) {
            NotifyObliterating(panel);
            obliterated = true;
            // An obliterated panel keeps its cached state only when it saves state when
            // obliterated.
            cacheData = cacheData && panel->SaveStateWhenObliterated();
        }
    }
    boost::intrusive_ptr<TabPanel> panel = frame->DetachTabPanel(index);
    if (!panel) {
        return false;
    }
    if (cacheData) {
        // A panel announced as destroyed is remembered by its type and state, never kept alive.
        frame->CacheTabData(panel, panel->HideWhenClosed() && !obliterated);
    }
    // A frame that still has tabs has already focused its new front panel when it held the focus;
    // moving the focus to the window's root frame from there would take it away from where the user
    // was working. Refocusing is for frames that empty out.
    bool refocus = false;
    TopLevelWindow* focusWindow = window.get();
    if (frame->GetTabCount() == 0) {
        refocus = hadFocus;
        // An emptied frame keeps its place in the layout only when it remembers removed tabs or
        // still holds hidden ones.
        bool keepPlace = frame->HasRemovedTabData() || frame->HasHiddenTabs();
        window->RemoveFrame(frame, keepPlace);
        if (!window->GetRootFrame()) {
            if (!window->IsMain()) {
                // An emptied non-main window is removed, and it is recorded only when its last
                // frame kept its place.
                RemoveWindow(window.get(), keepPlace);
            }
            // When the window is left with no frame, focus falls to the main window's root even
            // when this frame never had the focus.
            focusWindow = GetMainTopLevelWindow();
            refocus = true;
        }
    }
    if (refocus && focusWindow) {
        if (WorkspaceFrame* root = focusWindow->GetRootFrame()) {
            SetFocusedTabPanel(root->GetFrontTabPanel());
        }
    }
    return true;
}

bool Workspace::RemoveTab(WorkspaceFrame* frame, TabPanel* panel, bool cacheData, bool honourObliterate) {
    if (!frame) {
        return false;
    }
    for (long i = 0; i < frame->GetTabCount(); ++i) {
        // Panels are matched by pointer; a panel not in the frame gives false.
        if (frame->GetTabPanel(i) == panel) {
            return RemoveTab(frame, i, cacheData, honourObliterate);
        }
    }
    return false;
}

void Workspace::RegisterTabCreator(TabCreator* creator) {
    if (!creator) {
        return;
    }
    // The first registration wins; a second creator for the type is neither kept nor destroyed.
    if (tabCreators_.count(creator->GetTabType())) {
        return;
    }
    // From here the workspace owns the creator and destroys it with the map.
    tabCreators_[creator->GetTabType()].reset(creator);
}

void Workspace::UnregisterTabCreator(std::string const& tabType) {
    auto it = tabCreators_.find(tabType);
    if (it != tabCreators_.end()) {
        (void)it->second.release(); // unregistering hands the creator back to whoever made it
        tabCreators_.erase(it);
    }
}

TabCreator* Workspace::FindCreator(std::string const& tabType) const {
    auto it = tabCreators_.find(tabType);
    return it == tabCreators_.end() ? nullptr : it->second.get();
}

bool Workspace::TabTypeHidesWhenClosed(std::string const& tabType) const {
    TabCreator* creator = FindCreator(tabType);
    return creator && creator->HidesWhenClosed();
}

bool Workspace::TabTypeObliteratesWhenClosed(std::string const& tabType) const {
    TabCreator* creator = FindCreator(tabType);
    return creator && creator->ObliteratesWhenClosed();
}

bool Workspace::TabTypeSavesStateWhenObliterated(std::string const& tabType) const {
    TabCreator* creator = FindCreator(tabType);
    return creator && creator->SavesStateWhenObliterated();
}

struct Workspace::LayoutDisabled {
    explicit LayoutDisabled(Workspace& w)
        : workspace(w) {
        workspace.SetLayoutEnabled(false);
    }
    ~LayoutDisabled() { workspace.SetLayoutEnabled(true); }
    Workspace& workspace;
};

void Workspace::SetLayoutEnabled(bool enabled) {
    // Each disable must be matched by one enable; LayoutDisabled pairs them by scope, so nested
    // uses balance.
    layoutDisableCount_ += enabled ? -1 : 1;
}

// --- Focus ---

TabPanel* Workspace::GetFocusedTabPanel() const {
    // Walks up from the focused leaf to the nearest enclosing tab panel.
    for (UI_Node* n = UI_Node::UI_GetKeyboardFocusLeafNode(); n; n = n->UI_GetParentNode()) {
        if (auto* panel = TabPanel::Of(n)) {
            return panel;
        }
    }
    return nullptr;
}

void Workspace::SetFocusedTabPanel(TabPanel* panel) {
    // The guard stops a nested call, for example from a focus change the code below starts, and a
    // null panel is ignored.
    if (settingFocus_ || !panel) {
        return;
    }
    settingFocus_ = true;
    UI_Node* leaf = UI_Node::UI_GetKeyboardFocusLeafNode();
    // Focus already inside the panel is left alone, but the panel is still brought to the front.
    bool needFocus = !(leaf && panel->IsAncestorOf(leaf));
    if (auto* frame = dynamic_cast<WorkspaceFrame*>(panel->GetFrame())) {
        frame->BringTabToFront(panel);
    }
    if (needFocus && GetFocusedTabPanel() != panel) {
        if (auto* frame = panel->GetFrame()) {
            if (TopLevelWindow* window = frame->GetTopLevelWindow()) {
                // The window is activated before the panel takes the focus.
                window->Activate(false);
            }
        }
        panel->UI_GainKeyboardFocus(FocusByProgram);
    }
    settingFocus_ = false;
}

TabPanel* Workspace::GetLastTouchedTabPanel() const {
    TabPanel* best = nullptr;
    for (TopLevelWindow* window : GetWindows()) {
        TabPanel* candidate = window->GetLastTouchedTabPanel();
        // With a strict comparison, the earlier window in child order keeps a tie.
        if (candidate && (!best || candidate->GetTouchStamp() > best->GetTouchStamp())) {
            best = candidate;
        }
    }
    return best;
}

TabPanel* Workspace::GetTabPanelFromPos(PointT const& global) const {
    auto* window = dynamic_cast<TopLevelWindow*>(GetTopLevelWindowFromPos(global));
    WorkspaceFrame* frame = window ? window->GetFrameFromPos(global) : nullptr;
    if (!frame) {
        return nullptr;
    }
    for (long i = 0; i < frame->GetTabCount(); ++i) {
        TabPanel* panel = frame->GetTabPanel(i);
        // Only shown panels whose global rect holds the point count; the first in tab order wins.
        if (panel->UI_IsShown() && panel->UI_GetGlobalRect().Contains(global)) {
            return panel;
        }
    }
    return nullptr;
}

// --- Windows en masse ---

void Workspace::InvalidateTopLevelWindows() {
    for (TopLevelWindow* w : GetWindows()) {
        w->UI_Invalidate(nullptr, 0);
    }
}

void Workspace::UpdateNowTopLevelWindows(orvcore::utility::Flags<unsigned long> flags) {
    for (TopLevelWindow* w : GetWindows()) {
        w->UI_UpdateNow(unsigned(flags.Get()));
    }
}

void Workspace::ReLayoutTopLevelWindows() {
    for (TopLevelWindow* w : GetWindows()) {
        w->GetLayoutManager()->ReLayout(false, true, false);
    }
}

void Workspace::ForEachWindowWithLayoutOff(std::function<void(TopLevelWindow&)> const& action) {
    {
        LayoutDisabled disabled(*this);
        // Held, because the action may take a window out of the workspace.
        std::vector<boost::intrusive_ptr<TopLevelWindow>> windows;
        for (TopLevelWindow* w : GetWindows()) {
            windows.emplace_back(w);
        }
        for (auto const& w : windows) {
            action(*w);
        }
        // The records of windows removed during the action are dropped, so a mass removal leaves
        // nothing to bring back.
        ClearRemovedWindowData();
    }
    // Relayout happens only when this call brought the count back to enabled; an outer disable
    // postpones it.
    if (GetLayoutEnabled()) {
        ReLayoutTopLevelWindows();
    }
}

void Workspace::RemoveTabPanels() {
    ForEachWindowWithLayoutOff([](TopLevelWindow& w) {
        w.RemoveTabPanels(false);
        if (!w.IsMain()) {
            // Non-main windows are hidden after they are emptied; the main window stays shown.
            w.UI_Show(false);
        }
    });
}

void Workspace::DestroyTabPanels() {
    ForEachWindowWithLayoutOff([](TopLevelWindow& w) { w.DestroyTabPanels(); });
}

void Workspace::BringAppToFront() {
    TopLevelWindow* main = GetMainTopLevelWindow();
    if (!main) {
        return;
    }
    if (main->UI_IsMinimized()) {
        main->UI_Minimize(false);
    }
    main->UI_Activate();
    main->UI_UpdateNow(~0u);
}

// --- Drawing and resources ---

canvasor::SupplierInterface* Workspace::GetOSDrawSupplier() const {
    return UI_NodeManager::Get()->GetOSDrawSupplier();
}

void Workspace::ResetDisplaySettings() {
    monitorInfo_->Refresh();
}

orvui::utility::ResourceManager* Workspace::GetResourceManager() const {
    if (!resourceManager_) {
        orvcore::config::ThrowError(orvcore::config::errors::UnableToAccessResource);
    }
    return resourceManager_.get();
}

void Workspace::SetResourceManager(std::unique_ptr<orvui::utility::ResourceManager> manager) {
    resourceManager_ = std::move(manager);
    // All three image slots are reset, so the next GetImage loads from the new manager.
    for (int i = 0; i < 3; ++i) {
        images_[i] = nullptr;
        imagesLoaded_[i] = false;
    }
}

canvasor::FileImageP Workspace::GetImage(WorkspaceImage image) const {
    int index = int(image);
    if (index < 0 || index > 2) {
        return nullptr;
    }
    // The slot is marked loaded even when there is no manager or supplier to load with, so a null
    // image stays cached until SetResourceManager resets the slots.
    if (!imagesLoaded_[index]) {
        static char const* const names[] = {"closebox", "gripper", "DownArrow"};
        if (resourceManager_ && drawSupplier_) {
            images_[index] = drawSupplier_->MakeFileImage(resourceManager_->GetResource("png", names[index]));
        }
        imagesLoaded_[index] = true;
    }
    return images_[index];
}

void Workspace::HandleUserResize(bool begin, UI_Node* node, bool flag) {
    auto* window = dynamic_cast<TopLevelWindow*>(node);
    if (!window) {
        return;
    }
    if (begin) {
        NotifyTopLevelUserResizeBegin(window, flag);
    } else {
        NotifyTopLevelUserResizeEnd(window, flag);
    }
}

} // namespace orvworkspace::workspace
