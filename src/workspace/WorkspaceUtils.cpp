// The tab walk, the panel toggles, frame maximisation and focus cycling.
#include "workspace/WorkspaceUtils.h"

#include "frames/WorkspaceFrame.h"
#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"
#include "layout/Frame.h"
#include "layout/LayoutWalk.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace orvworkspace::workspace::WorkspaceUtils {

namespace {

// Walks may call one another, and hosts may search from inside a visit.
std::recursive_mutex& TabWalkLock() {
    // A function-local static, so it is built on first use and shared by every walk in the
    // process; being recursive, a thread already inside a walk can take it again when a visitor
    // starts another walk.
    static std::recursive_mutex lock;
    return lock;
}
using WalkLock = std::lock_guard<std::recursive_mutex>;

// Whatever a toggle does to panels, it does not make new ones behind the host's back.
struct AssertingCreation {
    // Raises the workspace's creation-assertion counter by one, so the mode stays on until every
    // nested guard has ended and lowered it again.
    explicit AssertingCreation(Workspace& w)
        : workspace(w) {
        workspace.SetCreateTabPanelAssertionMode(true);
    }
    ~AssertingCreation() { workspace.SetCreateTabPanelAssertionMode(false); }
    // Copying is refused so that each raise of the counter is matched by exactly one lowering in
    // the destructor.
    AssertingCreation(AssertingCreation const&) = delete;
    AssertingCreation& operator=(AssertingCreation const&) = delete;
    Workspace& workspace;
};

// The walk holds what it visits: a visitor or a toggle may close a panel, and with it an emptied
// frame or floating window, while the walk still has them in its list.
using WindowList = std::vector<boost::intrusive_ptr<TopLevelWindow>>;
using FrameList = std::vector<boost::intrusive_ptr<WorkspaceFrame>>;

// The children of a node that are of the given kind, in child order.
template <typename Child, typename Parent>
std::vector<boost::intrusive_ptr<Child>> ChildrenOfKind(Parent const& parent) {
    // Takes a snapshot of the matching children in child order, skipping any child the
    // dynamic_cast rejects; later changes to the parent's children do not change this list.
    std::vector<boost::intrusive_ptr<Child>> children;
    for (std::size_t i = 0; i < parent.ChildSize(); ++i) {
        if (auto* child = dynamic_cast<Child*>(parent.ChildGet(i))) {
            children.push_back(child);
        }
    }
    return children;
}

WindowList Windows(Workspace const& workspace) {
    return ChildrenOfKind<TopLevelWindow>(workspace);
}

FrameList Frames(TopLevelWindow const& window) {
    return ChildrenOfKind<WorkspaceFrame>(window);
}

// Calls visit(frame, index, panel) for each tab of the window until it returns false.
template <typename Visit> bool WalkWindow(TopLevelWindow const& window, Visit&& visit) {
    // Frames are snapshotted, but each frame's tab count is read again on every step. A null panel
    // is skipped without calling the visitor.
    for (auto const& frame : Frames(window)) {
        for (long i = 0; i < frame->GetTabCount(); ++i) {
            if (TabPanel* panel = frame->GetTabPanel(i); panel && !visit(frame.get(), i, panel)) {
                return false;
            }
        }
    }
    return true;
}

// Takes no lock; Walk adds it, and ChangeFocusTabPanel uses this form directly.
template <typename Visit> bool WalkUnlocked(Workspace const& workspace, Visit&& visit) {
    for (auto const& window : Windows(workspace)) {
        if (!WalkWindow(*window, visit)) {
            return false;
        }
    }
    return true;
}

// Holds the walk lock for the whole walk, windows first, then their frames, then tabs.
template <typename Visit> bool Walk(Workspace const& workspace, Visit&& visit) {
    WalkLock lock(TabWalkLock());
    return WalkUnlocked(workspace, std::forward<Visit>(visit));
}

// The defaults mean nothing was found; callers test panel, not frame or index.
struct Found {
    WorkspaceFrame* frame = nullptr;
    long index = -1;
    TabPanel* panel = nullptr;
};

// The first panel of the type in frame order, then tab order within the frame; index is that
// frame's tab index.
Found FirstOfTypeIn(TopLevelWindow const& window, std::string const& tabType) {
    Found found;
    WalkWindow(window, [&](WorkspaceFrame* frame, long index, TabPanel* panel) {
        if (panel->GetTabType() != tabType) {
            return true;
        }
        found = {frame, index, panel};
        return false;
    });
    return found;
}

// The first frame, in child order, that can bring back a closed panel of the type, or null.
WorkspaceFrame* FrameToReanimate(TopLevelWindow const& window, std::string const& tabType) {
    for (auto const& frame : Frames(window)) {
        if (frame->CanReanimateTab(tabType)) {
            return frame.get();
        }
    }
    return nullptr;
}

// Does nothing when the window has no layout manager or no maximized frame.
void ClearMaximizedFrame(TopLevelWindow& window) {
    if (LayoutManager* layout = window.GetLayoutManager(); layout && layout->GetMaximizedFrame()) {
        layout->SetMaximizedFrame(nullptr);
    }
}

// A front panel closes; one behind others comes to the front with the focus.
// A panel found by its object closes through the workspace's panel form of RemoveTab, one found by
// type through its index form, so a host overriding either sees the call it expects.
enum class CloseBy { Index, Panel };

// Three outcomes. If the panel is at the front and focusFirst is set but it is not focused, it
// only gains focus. If it is at the front and either focused or focusFirst is off, it closes with
// caching and obliteration honoured. Otherwise it is brought forward and focused. Example: front
// tab 0, found tab 2: tab 2 comes forward and gains focus; a second call with focusFirst closes
// it.
void CloseOrBringForward(Workspace& workspace, Found const& found, bool focusFirst,
                         CloseBy by = CloseBy::Index) {
    if (found.frame->GetFrontTabIndex() == found.index) {
        if (focusFirst && workspace.GetFocusedTabPanel() != found.panel) {
            workspace.SetFocusedTabPanel(found.panel);
        } else if (by == CloseBy::Panel) {
            workspace.RemoveTab(found.frame, found.panel, true, true);
        } else {
            workspace.RemoveTab(found.frame, found.index, true, true);
        }
    } else {
        found.frame->BringTabToFront(found.index);
        workspace.SetFocusedTabPanel(found.panel);
    }
}

// A permanent (not interim) window with no given rectangle; callers check for null before using
// it.
TopLevelWindow* NewWindow(Workspace& workspace) {
    return workspace.AddTopLevelWindow(false, nullptr).get();
}

} // namespace

// --- Searches ---

bool VisitEachTab(Workspace const& workspace, TabVisitor& visitor) {
    // True when every tab was visited, false as soon as the visitor stops the walk.
    return Walk(workspace, [&](WorkspaceFrame*, long, TabPanel* panel) { return visitor.VisitTab(panel); });
}

bool VisitEachTab(Workspace const& workspace, ConstTabVisitor& visitor) {
    return Walk(workspace, [&](WorkspaceFrame*, long, TabPanel* panel) { return visitor.VisitTab(panel); });
}

// Appends without clearing either list. The indices are tab indices within each panel's own frame,
// so the same index can appear for panels in different frames.
void FindAllTabsOfType(Workspace const& workspace, std::string const& tabType, std::list<TabPanel*>& out,
                       std::list<long>* indices) {
    Walk(workspace, [&](WorkspaceFrame*, long index, TabPanel* panel) {
        if (panel->GetTabType() == tabType) {
            out.push_back(panel);
            if (indices) {
                indices->push_back(index);
            }
        }
        return true;
    });
}

// The first match in walk order; when none is found, null is returned and the index is left
// unchanged.
TabPanel* FindFirstTabOfType(Workspace const& workspace, std::string const& tabType, long* index) {
    TabPanel* found = nullptr;
    Walk(workspace, [&](WorkspaceFrame*, long i, TabPanel* panel) {
        if (panel->GetTabType() != tabType) {
            return true;
        }
        found = panel;
        if (index) {
            *index = i;
        }
        return false;
    });
    return found;
}

// An empty id returns null without walking. found is reset on every step, so it ends null unless a
// match stops the walk.
TabPanel* FindTabFromID(Workspace const& workspace, std::string const& id) {
    TabPanel* found = nullptr;
    if (!id.empty()) {
        Walk(workspace, [&](WorkspaceFrame*, long, TabPanel* panel) {
            found = panel->UI_GetNodeID() == id ? panel : nullptr;
            return !found;
        });
    }
    return found;
}

// WalkWindow takes no lock itself, so this form takes it directly.
TabPanel* FindTabFromID(TopLevelWindow const& window, std::string const& id) {
    TabPanel* found = nullptr;
    if (!id.empty()) {
        WalkLock lock(TabWalkLock());
        WalkWindow(window, [&](WorkspaceFrame*, long, TabPanel* panel) {
            found = panel->UI_GetNodeID() == id ? panel : nullptr;
            return !found;
        });
    }
    return found;
}

// Matches windows only, not their panels; an empty id never matches.
TopLevelWindow* FindTopLevelWindowFromID(Workspace const& workspace, std::string const& id) {
    if (id.empty()) {
        return nullptr;
    }
    WalkLock lock(TabWalkLock());
    for (auto const& window : Windows(workspace)) {
        if (window->UI_GetNodeID() == id) {
            return window.get();
        }
    }
    return nullptr;
}

// Compares the numeric panel ID; unlike the string searches, every value is searched for, with no
// empty case.
TabPanel* FindTabFromTabPanelID(Workspace const& workspace, unsigned long id) {
    TabPanel* found = nullptr;
    Walk(workspace, [&](WorkspaceFrame*, long, TabPanel* panel) {
        found = panel->GetID() == id ? panel : nullptr;
        return !found;
    });
    return found;
}

// Looks across every native window of the process, not one workspace: the first top-level window
// that has a workspace with a main window gives that main window.
TopLevelWindow* FindMainTopLevelWindow() {
    for (orvui::ui::OS_Window* window : orvui::ui::OS_Window::UI_EnumerateAllWindows()) {
        if (auto* tlw = dynamic_cast<TopLevelWindow*>(window); tlw && tlw->GetWorkspace()) {
            if (TopLevelWindow* main = tlw->GetWorkspace()->GetMainTopLevelWindow()) {
                return main;
            }
        }
    }
    return nullptr;
}

// A modal window, when the node manager reports one, wins over the main window; the result is null
// when neither exists.
orvui::ui::OS_Window* GetModalDialogParentNode() {
    orvui::ui::UI_NodeManager* manager = orvui::ui::UI_NodeManager::Get();
    if (manager && manager->HasModalWindow()) {
        return manager->GetModalWindow();
    }
    return FindMainTopLevelWindow();
}

// Yields 0 when there is no parent node.
orvui::ui::NativeWindow GetModalDialogParent() {
    orvui::ui::OS_Window* parent = GetModalDialogParentNode();
    return parent ? parent->GetPlatformWindow() : 0;
}

// --- Shown panels ---

bool TabIsShownInTLW(TopLevelWindow const& window, TabPanel const& tab, bool& front, bool honourMaximized) {
    // front is cleared first, so it is false on every false return. When maximization is honoured
    // and a frame is maximized, only tabs of that frame count as shown, and front comes from the
    // tab itself; otherwise the tab's frame must belong to this window and front means it is that
    // frame's front panel.
    front = false;
    LayoutManager const* layout = window.GetLayoutManager();
    if (!layout) {
        return false;
    }
    auto* frame = dynamic_cast<WorkspaceFrame*>(tab.GetFrame());
    if (honourMaximized && layout->GetMaximizedFrame()) {
        if (!frame || frame->GetLMFrame() != layout->GetMaximizedFrame()) {
            return false;
        }
        front = tab.IsFrontmost();
        return true;
    }
    if (!frame || frame->GetTopLevelWindow() != &window) {
        return false;
    }
    front = frame->GetFrontTabPanel() == &tab;
    return true;
}

// Only the first panel of the type in each window is tested; if it is hidden behind another
// maximized frame, the next window is tried.
bool TabIsShown(Workspace const& workspace, std::string const& tabType, bool& front) {
    WalkLock lock(TabWalkLock());
    front = false;
    for (auto const& window : Windows(workspace)) {
        Found found = FirstOfTypeIn(*window, tabType);
        if (found.panel && TabIsShownInTLW(*window, *found.panel, front, true)) {
            return true;
        }
    }
    return false;
}

// Takes no walk lock; front reflects the last window tested.
bool TabIsShown(Workspace const& workspace, boost::intrusive_ptr<TabPanel> const& tab, bool& front) {
    front = false;
    if (!tab) {
        return false;
    }
    for (auto const& window : Windows(workspace)) {
        if (TabIsShownInTLW(*window, *tab, front, true)) {
            return true;
        }
    }
    return false;
}

// --- Toggles ---

void ToggleTabState(Workspace& workspace, boost::intrusive_ptr<TabPanel> tab, bool focusFirst) {
    // The guard makes any panel creation during the toggle trip the workspace's assertion mode.
    if (!tab) {
        return;
    }
    AssertingCreation asserting(workspace);
    WalkLock lock(TabWalkLock());
    WindowList windows = Windows(workspace);
    bool front = false;
    // The shown test ignores maximization, so a tab behind another maximized frame counts as shown
    // and is handled by the un-maximize step below.
    bool shown = std::any_of(windows.begin(), windows.end(),
                             [&](auto const& w) { return TabIsShownInTLW(*w, *tab, front, false); });
    if (!shown) {
        // Back where it was last: its frame, a frame of its window, its closed window, or a new one.
        for (auto const& window : windows) {
            for (auto const& frame : Frames(*window)) {
                if (frame->CanReanimateTab(tab.get())) {
                    frame->ReanimateTab(tab);
                    return;
                }
            }
        }
        for (auto const& window : windows) {
            if (window->CanReanimateFrame(tab) && window->ReanimateFrame(tab)) {
                return;
            }
        }
        if (workspace.CanReanimateWindow(tab) && workspace.ReanimateWindow(tab)) {
            return;
        }
        if (TopLevelWindow* window = NewWindow(workspace)) {
            window->CreateRootFrame(tab, true);
        }
        return;
    }
    auto* frame = dynamic_cast<WorkspaceFrame*>(tab->GetFrame());
    TopLevelWindow* window = frame ? frame->GetTopLevelWindow() : nullptr;
    if (!frame || !window) {
        return;
    }
    // When another frame is maximized, un-maximizing it is the whole toggle, which reveals the tab
    // again without closing it.
    if (Frame* maximized = window->GetLayoutManager()->GetMaximizedFrame();
        maximized && maximized != frame->GetLMFrame()) {
        window->GetLayoutManager()->SetMaximizedFrame(nullptr);
        return;
    }
    // The panel form of RemoveTab is used because this panel was found by its object.
    CloseOrBringForward(workspace, Found{frame, frame->IndexOf(tab.get()), tab.get()}, focusFirst,
                        CloseBy::Panel);
}

// The first window holding a panel of the type decides the toggle. Until one is found, the first
// reanimatable frame and the first window able to rebuild a frame are remembered, in window order,
// for use when no window holds one.
void ToggleTabState(Workspace& workspace, std::string const& tabType, bool focusFirst) {
    WalkLock lock(TabWalkLock());
    WorkspaceFrame* frameToReanimate = nullptr;
    TopLevelWindow* windowToReanimate = nullptr;
    for (auto const& window : Windows(workspace)) {
        Found found = FirstOfTypeIn(*window, tabType);
        if (found.panel) {
            if (Frame* maximized = window->GetLayoutManager()->GetMaximizedFrame();
                maximized && maximized != found.frame->GetLMFrame()) {
                window->GetLayoutManager()->SetMaximizedFrame(nullptr);
                // Example: another frame is maximized and the found tab is already its frame's
                // front tab; un-maximizing shows it, so nothing more happens. A tab behind others
                // goes on to be brought forward.
                if (found.frame->GetFrontTabIndex() == found.index) {
                    return; // showing it again was the whole toggle
                }
            }
            CloseOrBringForward(workspace, found, focusFirst);
            return;
        }
        if (!frameToReanimate) {
            frameToReanimate = FrameToReanimate(*window, tabType);
        }
        if (!windowToReanimate && window->CanReanimateFrame(tabType)) {
            windowToReanimate = window.get();
        }
    }
    // A frame that brings the tab back wins over rebuilding a frame, then a closed window, then a
    // new window. Maximization is cleared first so the frame holding the reanimated tab is
    // visible.
    if (frameToReanimate) {
        if (TopLevelWindow* window = frameToReanimate->GetTopLevelWindow()) {
            ClearMaximizedFrame(*window);
        }
        frameToReanimate->ReanimateTab(tabType);
    } else if (windowToReanimate) {
        windowToReanimate->ReanimateFrame(tabType);
    } else if (!(workspace.CanReanimateWindow(tabType) && workspace.ReanimateWindow(tabType))) {
        if (TopLevelWindow* window = NewWindow(workspace)) {
            window->CreateRootFrame(tabType, true, true);
        }
    }
}

void ToggleToolbarTabState(Workspace& workspace, std::string const& tabType) {
    WalkLock lock(TabWalkLock());
    TopLevelWindow* main = workspace.GetMainTopLevelWindow();
    // Any top static element of the main window is removed here, whatever its type, and the toggle
    // ends.
    if (main && main->HasStaticElement(LayoutManager::Top)) {
        main->RemoveStaticElement(LayoutManager::Top, true);
        return;
    }
    // Per window, in order: close or bring forward an existing panel, bring back a closed tab of a
    // frame, or rebuild a frame. The first of these to apply ends the toggle.
    for (auto const& window : Windows(workspace)) {
        Found found = FirstOfTypeIn(*window, tabType);
        if (found.panel) {
            CloseOrBringForward(workspace, found, false);
            return;
        }
        if (WorkspaceFrame* frame = FrameToReanimate(*window, tabType)) {
            frame->ReanimateTab(tabType);
            return;
        }
        if (window->CanReanimateFrame(tabType) && window->ReanimateFrame(tabType)) {
            return;
        }
    }
    // Failing that, a remembered closed window is rebuilt (its result is not checked); only
    // without one does the type become the main window's top static element.
    if (workspace.CanReanimateWindow(tabType)) {
        workspace.ReanimateWindow(tabType);
    } else if (main) {
        main->SetStaticElement(tabType, LayoutManager::Top, true);
    }
}

void ToggleStatusbarTabState(Workspace& workspace, std::string const& tabType) {
    WalkLock lock(TabWalkLock());
    TopLevelWindow* main = workspace.GetMainTopLevelWindow();
    if (!main) {
        return;
    }
    // No search of the windows: the main window's bottom element is removed if present, whatever
    // its type, and otherwise set to the type.
    if (main->HasStaticElement(LayoutManager::Bottom)) {
        main->RemoveStaticElement(LayoutManager::Bottom, true);
    } else {
        main->SetStaticElement(tabType, LayoutManager::Bottom, true);
    }
}

// Reanimation is tried before anything else, even when a panel of the type is already shown. The
// returned panel is the first of its type in the window, which may be an older panel rather than
// the one just brought back.
TabPanel* CreateOrReanimateTab(Workspace& workspace, std::string const& tabType) {
    WalkLock lock(TabWalkLock());
    for (auto const& window : Windows(workspace)) {
        if (WorkspaceFrame* frame = FrameToReanimate(*window, tabType)) {
            frame->ReanimateTab(tabType);
            return FirstOfTypeIn(*window, tabType).panel;
        }
        if (window->CanReanimateFrame(tabType) && window->ReanimateFrame(tabType)) {
            return FirstOfTypeIn(*window, tabType).panel;
        }
    }
    if (workspace.CanReanimateWindow(tabType) && workspace.ReanimateWindow(tabType)) {
        return FindFirstTabOfType(workspace, tabType);
    }
    // When nothing could be brought back, a new window with a root frame of the type is made; null
    // when the window cannot be created.
    TopLevelWindow* window = NewWindow(workspace);
    if (!window) {
        return nullptr;
    }
    window->CreateRootFrame(tabType, true, true);
    return FirstOfTypeIn(*window, tabType).panel;
}

// Taking the panel by intrusive_ptr keeps it alive while RemoveTab detaches it. A panel whose
// frame is not a WorkspaceFrame is left alone.
void CloseTab(Workspace& workspace, boost::intrusive_ptr<TabPanel> tab) {
    if (!tab) {
        return;
    }
    AssertingCreation asserting(workspace);
    WalkLock lock(TabWalkLock());
    if (auto* frame = dynamic_cast<WorkspaceFrame*>(tab->GetFrame())) {
        workspace.RemoveTab(frame, tab.get(), true, true);
    }
}

// --- Maximisation and focus ---

bool CanHaveMaximizedFrame(TopLevelWindow const* window) {
    // Maximizing is meaningful only with at least two frames; a null window gives false.
    return window && window->GetFrameCount() > 1;
}

// When any frame is already maximized, even a different one, the call only clears maximization and
// does not switch to this frame. Maximizing also moves focus to the frame's front panel.
bool ToggleThisFrameMaximizationState(Workspace& workspace, WorkspaceFrame* frame) {
    TopLevelWindow* window = frame ? frame->GetTopLevelWindow() : nullptr;
    if (!window || window->GetFrameCount() < 2) {
        return false;
    }
    LayoutManager* layout = window->GetLayoutManager();
    if (!layout->GetMaximizedFrame()) {
        layout->SetMaximizedFrame(frame->GetLMFrame());
        workspace.SetFocusedTabPanel(frame->GetFrontTabPanel());
    } else {
        layout->SetMaximizedFrame(nullptr);
    }
    return true;
}

bool ToggleFrameMaximizationState(Workspace& workspace) {
    // The pointer position is global, and both the window and the frame lookups use it; false when
    // no frame lies under the pointer.
    orvui::ui::PointT mouse = orvui::ui::Desktop::Get().GetMousePosition();
    auto* window = dynamic_cast<TopLevelWindow*>(workspace.GetTopLevelWindowFromPos(mouse));
    WorkspaceFrame* frame = window ? window->GetFrameFromPos(mouse) : nullptr;
    return frame && ToggleThisFrameMaximizationState(workspace, frame);
}

// Cycles through all panels in walk order, wrapping at either end. Example with tabs A, B, C:
// focused C forward gives A, focused A backward gives C, and with none focused forward gives A and
// backward gives C.
bool ChangeFocusTabPanel(Workspace& workspace, bool forward) {
    std::vector<TabPanel*> tabs;
    WalkUnlocked(workspace, [&](WorkspaceFrame*, long, TabPanel* panel) {
        tabs.push_back(panel);
        return true;
    });
    if (tabs.empty()) {
        return false;
    }
    auto focused = std::find(tabs.begin(), tabs.end(), workspace.GetFocusedTabPanel());
    TabPanel* target = nullptr;
    if (focused == tabs.end()) {
        target = forward ? tabs.front() : tabs.back();
    } else if (forward) {
        target = std::next(focused) == tabs.end() ? tabs.front() : *std::next(focused);
    } else {
        target = focused == tabs.begin() ? tabs.back() : *std::prev(focused);
    }
    if (!target) {
        return false;
    }
    workspace.SetFocusedTabPanel(target);
    return true;
}

// Joins the frame's tab types with "+", skipping null panels; an empty frame is named "-".
// Example: tabs of types Files and Search give "Files+Search".
std::string FrameLayoutName(WorkspaceFrameBase const& frame) {
    std::string name;
    for (long i = 0; i < frame.GetTabCount(); ++i) {
        if (TabPanel* panel = frame.GetTabPanel(i)) {
            name += (name.empty() ? "" : "+") + panel->GetTabType();
        }
    }
    return name.empty() ? "-" : name;
}

// Names each layout frame by its tab types; a frame whose host is not a WorkspaceFrameBase is
// named "?".
std::string LayoutString(TopLevelWindow const& window) {
    return orvworkspace::workspace::LayoutString(*window.GetLayoutManager(), [](Frame const& f) {
        auto const* frame = dynamic_cast<WorkspaceFrameBase const*>(f.GetHostInterface());
        return frame ? FrameLayoutName(*frame) : std::string("?");
    });
}

} // namespace orvworkspace::workspace::WorkspaceUtils
