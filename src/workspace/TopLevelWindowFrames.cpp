// A top-level window's frames: making them, placing them in the layout, finding and removing them,
// and the closed frames it keeps so that their panels can come back in place. The rest of
// TopLevelWindow lives in TopLevelWindow.cpp, TopLevelWindowDropZones.cpp and
// TopLevelWindowMegaZoom.cpp.
#include "workspace/TopLevelWindow.h"

#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceFrame.h"
#include "layout/FrameDataProxy.h"
#include "workspace/TabPanel.h"
#include "workspace/Workspace.h"

#include <algorithm>

namespace orvworkspace::workspace {

using namespace orvui::ui;

// --- Frames ---

boost::intrusive_ptr<WorkspaceFrame> TopLevelWindow::CreateWorkspaceFrame(RectT const& rect) {
    // The frame joins the window's children before it is returned, so GetFrameCount and GetFrame
    // see it even before the layout manager has placed it.
    boost::intrusive_ptr<WorkspaceFrame> frame(new WorkspaceFrame(this, rect));
    ChildPushBack(frame);
    return frame;
}

// Unlike CreateWorkspaceFrame, this neither adds the tabless frame to the window's children nor
// hands it to the layout manager; the caller has to place it.
boost::intrusive_ptr<TablessWorkspaceFrame> TopLevelWindow::CreateTablessFrame(RectT const& rect) {
    return new TablessWorkspaceFrame(this, rect);
}

boost::intrusive_ptr<WorkspaceFrame> TopLevelWindow::CreateWorkspaceFrame() {
    // Every caller places the frame next (as the root, beside a frame, or by a restore), so it starts
    // without area. Started over the whole window, it would mark the whole window for repainting
    // each time one frame is added.
    RectT containing = layoutManager_->GetContainingRect();
    // Only the origin of the containing rectangle is kept: a containing rect of (10, 20, 800, 600)
    // gives the new frame (10, 20, 0, 0).
    return CreateWorkspaceFrame(RectT(containing.left, containing.top, 0, 0));
}

boost::intrusive_ptr<WorkspaceFrame>
TopLevelWindow::CreateWorkspaceFrame(std::vector<boost::intrusive_ptr<TabPanel>>& panels) {
    // The frame made here is filled but not placed; the caller still has to make it the root, set
    // it beside another frame, or restore it.
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    frame->AddTabs(panels);
    return frame;
}

boost::intrusive_ptr<WorkspaceFrame>
TopLevelWindow::CreateWorkspaceFrame(std::vector<std::string>& tabTypes) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    frame->AddTabs(tabTypes);
    return frame;
}

boost::intrusive_ptr<WorkspaceFrame>
TopLevelWindow::CreateWorkspaceFrame(boost::intrusive_ptr<TabPanel> panel) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    // The true passed here is the same flag the CreateRootFrame overloads pass through as select.
    frame->AddTab(std::move(panel), true);
    return frame;
}

boost::intrusive_ptr<WorkspaceFrame> TopLevelWindow::CreateWorkspaceFrame(std::string const& tabType) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    frame->AddTab(tabType, true);
    return frame;
}

// Binds a frame, possibly one taken from another window, to this window and to its layout manager.
void TopLevelWindow::AdoptFrame(WorkspaceFrame* frame) {
    frame->SetTopLevelWindow(this);
    frame->GetLMFrame()->SetLayoutManager(layoutManager_.get());
    // A frame made by CreateWorkspaceFrame is already a child, so it is not pushed a second time;
    // a frame coming from elsewhere is.
    if (frame->UI_GetParentNode() != this) {
        ChildPushBack(frame);
    }
    frame->ShowFrame(true);
}

// The unnamed flag is ignored. A null frame changes nothing, and the old root stays.
void TopLevelWindow::SetRootFrame(boost::intrusive_ptr<WorkspaceFrame> frame, bool) {
    if (frame) {
        AdoptFrame(frame.get());
        // The root is given the whole client rectangle in window-local coordinates.
        layoutManager_->SetRootFrame(frame->GetLMFrame(), ClientLocalRect());
    }
}

// The frame becomes the root before its tab is added, so the tab goes into a frame that already
// has the client rectangle. The last flag is ignored.
WorkspaceFrame* TopLevelWindow::CreateRootFrame(std::string const& tabType, bool select, bool) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    SetRootFrame(frame, select);
    frame->AddTab(tabType, select);
    return frame.get();
}

WorkspaceFrame* TopLevelWindow::CreateRootFrame(boost::intrusive_ptr<TabPanel> panel, bool select) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    SetRootFrame(frame, select);
    frame->AddTab(std::move(panel), select);
    return frame.get();
}

WorkspaceFrame* TopLevelWindow::CreateRootFrame(std::vector<std::string>& tabTypes, bool select) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    SetRootFrame(frame, select);
    frame->AddTabs(tabTypes);
    return frame.get();
}

WorkspaceFrame* TopLevelWindow::CreateRootFrame(std::vector<boost::intrusive_ptr<TabPanel>>& panels,
                                                bool select) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    SetRootFrame(frame, select);
    frame->AddTabs(panels);
    return frame.get();
}

// Returns the first shown workspace frame in child order. If none is shown, it returns the last
// hidden one it found, and null only when there is no workspace frame at all. For example,
// children [A hidden, B shown] give B, and [A hidden, C hidden] give C.
WorkspaceFrame* TopLevelWindow::GetRootFrame() const {
    WorkspaceFrame* last = nullptr;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i))) {
            if (frame->UI_IsShown()) {
                return frame;
            }
            last = frame;
        }
    }
    return last;
}

// Counts hidden frames as well as shown ones. Children that are not workspace frames are skipped,
// so this count matches the indices GetFrame accepts.
unsigned long TopLevelWindow::GetFrameCount() const {
    unsigned long count = 0;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        count += dynamic_cast<WorkspaceFrame*>(ChildGet(i)) ? 1 : 0;
    }
    return count;
}

WorkspaceFrame* TopLevelWindow::GetFrame(unsigned long index) const {
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i))) {
            // The index is counted only over workspace frames. For children [X, A, B], where X is
            // not a frame, index 1 skips X, decrements to 0 at A, and matches B. An index past the
            // last frame gives null.
            if (index-- == 0) {
                return frame;
            }
        }
    }
    return nullptr;
}

void TopLevelWindow::AddTabbedFrame(WorkspaceFrameBase* beside, boost::intrusive_ptr<WorkspaceFrame> frame,
                                    LayoutManager::InsertionType side) {
    if (!frame) {
        return;
    }
    AdoptFrame(frame.get());
    // A null beside is passed on to the layout manager as null; what it does then is left to the
    // layout manager.
    layoutManager_->AddFrame(beside ? beside->GetLMFrame() : nullptr, side, frame->GetLMFrame());
    // The window is retitled only after the frame is in the layout, so the new frame's panels
    // count toward the title.
    RetitleFromPanels();
}

WorkspaceFrame* TopLevelWindow::AddTabbedFrame(WorkspaceFrameBase* beside, std::string const& tabType,
                                               LayoutManager::InsertionType side) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame();
    // The tab goes in before the frame is placed, so the frame enters the layout holding its
    // panel.
    frame->AddTab(tabType, true);
    AddTabbedFrame(beside, frame, side);
    return frame.get();
}

WorkspaceFrame* TopLevelWindow::AddTabbedFrame(WorkspaceFrameBase* beside,
                                               std::vector<boost::intrusive_ptr<TabPanel>>& panels,
                                               TabPanel* front, LayoutManager::InsertionType side) {
    boost::intrusive_ptr<WorkspaceFrame> frame = CreateWorkspaceFrame(panels);
    // The front panel is chosen before the frame is placed, so the first layout and paint show
    // that panel.
    if (front) {
        frame->BringTabToFront(front);
    }
    AddTabbedFrame(beside, frame, side);
    return frame.get();
}

void TopLevelWindow::RemoveFrame(boost::intrusive_ptr<OS_WorkspaceFrame> platformFrame, bool keepPlace) {
    // Every frame a window holds is a workspace frame; any other platform frame is none of its own.
    boost::intrusive_ptr<WorkspaceFrameBase> frame(dynamic_cast<WorkspaceFrameBase*>(platformFrame.get()));
    if (!frame) {
        return;
    }
    auto* tabbed = dynamic_cast<WorkspaceFrame*>(frame.get());
    // Only a tabbed frame that still has hidden panels is worth keeping for a later reanimation.
    bool hidden = tabbed && tabbed->HasHiddenTabs();
    layoutManager_->RemoveFrame(frame->GetLMFrame(), keepPlace, hidden);
    // When keepPlace is set but there are no hidden tabs, the frame is dropped like any other;
    // only this case parks it so that ReanimateFrame can push it back as a child later.
    if (keepPlace && hidden) {
        frame->ShowFrame(false);
        hiddenFrames_.emplace_back(tabbed);
    }
    ChildRemove(frame.get());
    // The nearest remaining frame (searching from the last) takes the focus.
    for (std::size_t i = ChildSize(); i-- > 0;) {
        if (auto* other = dynamic_cast<WorkspaceFrame*>(ChildGet(i)); other && other->GetFrontTabPanel()) {
            if (workspace_) {
                workspace_->SetFocusedTabPanel(other->GetFrontTabPanel());
            }
            break;
        }
    }
    RetitleFromPanels();
    UI_Invalidate();
}

// This is true whenever any workspace frame is a child, even a hidden one, because GetRootFrame
// falls back to hidden frames.
bool TopLevelWindow::UI_IsRootViewOpaque() const {
    return GetRootFrame() != nullptr;
}

WorkspaceFrame* TopLevelWindow::GetFrameFromLMFrame(Frame const* lmFrame) const {
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i));
            frame && frame->GetLMFrame() == lmFrame) {
            return frame;
        }
    }
    return nullptr;
}

WorkspaceFrame* TopLevelWindow::GetFrameFromPos(PointT const& global) const {
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i));
        // The hit test is in global coordinates against each frame's frame rect. Hidden frames are
        // skipped, and the earliest child that matches wins.
        if (frame && frame->UI_IsShown() && frame->UI_LocalToGlobal(frame->GetFrameRect()).Contains(global)) {
            return frame;
        }
    }
    return nullptr;
}

TabPanel* TopLevelWindow::GetLastTouchedTabPanel() const {
    TabPanel* best = nullptr;
    for (std::size_t i = ChildSize(); i-- > 0;) {
        auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i));
        TabPanel* front = frame ? frame->GetFrontTabPanel() : nullptr;
        // The scan runs backward with a strict comparison, so when stamps tie, the later child
        // (found first) is kept. Frames with no front panel are ignored.
        if (front && (!best || front->GetTouchStamp() > best->GetTouchStamp())) {
            best = front;
        }
    }
    return best;
}

void TopLevelWindow::ResetRootFrame(Splitter* splitter,
                                    std::vector<boost::intrusive_ptr<WorkspaceFrame>>& frames) {
    // Only a maximised frame has anything to end; laying out the outgoing tree otherwise would be
    // a pass over every frame it held, all of which are about to go.
    if (layoutManager_->HasMaximizedFrame()) {
        layoutManager_->SetMaximizedFrame(nullptr);
    }
    // Only the frames listed are rebound to this layout manager after the swap; any other frame
    // keeps whatever manager it had.
    layoutManager_->SwapRoot(splitter);
    for (auto const& frame : frames) {
        frame->GetLMFrame()->SetLayoutManager(layoutManager_.get());
    }
}

// --- Closed frames ---

bool TopLevelWindow::CanReanimateFrame(std::string const& tabType) const {
    // Only the layout manager is asked here. ReanimateFrame(tabType) can still fail when no hidden
    // panel exists and no creator or remembered state can make one again.
    return layoutManager_->FindFrameForReanimation(tabType) != nullptr;
}

bool TopLevelWindow::CanReanimateFrame(boost::intrusive_ptr<TabPanel> const& panel) const {
    // Only the parked frames are asked here. ReanimateFrame(panel) also needs the layout manager
    // to find a place for the frame, so it can still return false.
    return std::any_of(hiddenFrames_.begin(), hiddenFrames_.end(),
                       [&](auto const& frame) { return frame->CanReanimateTab(panel.get()); });
}

bool TopLevelWindow::ReanimateFrame(boost::intrusive_ptr<TabPanel> const& panel) {
    auto found = std::find_if(hiddenFrames_.begin(), hiddenFrames_.end(),
                              [&](auto const& frame) { return frame->CanReanimateTab(panel.get()); });
    // Both a parked frame that accepts the panel and a layout place for that frame must exist.
    // Otherwise nothing changes and the frame stays parked.
    if (found == hiddenFrames_.end()) {
        return false;
    }
    boost::intrusive_ptr<WorkspaceFrame> frame = *found;
    FrameDataProxy* proxy = layoutManager_->FindFrameForReanimation(frame->GetLMFrame());
    if (!proxy) {
        return false;
    }
    // The frame becomes a child again before the layout revives it. It is taken out of
    // hiddenFrames_ only after ReanimateTab, which is harmless because the local pointer still
    // holds it.
    ChildPushBack(frame);
    layoutManager_->ReanimateFrame(proxy, frame->GetLMFrame());
    frame->ReanimateTab(panel);
    hiddenFrames_.erase(found);
    layoutManager_->LayoutNewFrame(frame->GetLMFrame());
    frame->UI_Invalidate();
    frame->ShowFrame(true);
    return true;
}

bool TopLevelWindow::ReanimateFrame(std::string const& tabType) {
    FrameDataProxy* proxy = layoutManager_->FindFrameForReanimation(tabType);
    if (!proxy) {
        return false;
    }
    auto found = hiddenFrames_.end();
    // A parked frame is looked for only when the layout place still names a frame; otherwise a
    // fresh frame is made further down.
    if (proxy->HasFrame()) {
        found = std::find_if(hiddenFrames_.begin(), hiddenFrames_.end(),
                             [&](auto const& f) { return f->GetLMFrame() == proxy->GetFrame(); });
    }
    boost::intrusive_ptr<WorkspaceFrame> frame = found != hiddenFrames_.end() ? *found : nullptr;
    // What comes back is settled before the frame returns to the layout, so that a frame never
    // comes back empty: a hidden panel of the type, else one made again from its remembered state.
    boost::intrusive_ptr<TabPanel> hiddenPanel;
    if (frame) {
        for (auto const& panel : frame->HiddenTabs()) {
            if (panel->GetTabType() == tabType) {
                hiddenPanel = panel;
                break;
            }
        }
    }
    // The remembered state comes from the parked frame's removed-tab data, or from the layout
    // place's tab data when no frame was kept.
    TabDataList const& remembered = frame ? frame->GetRemovedTabData() : proxy->GetTabData();
    // Making a panel again needs a workspace, a registered creator for the type, and at least one
    // remembered entry whose key is the type.
    bool canMake =
        workspace_ && workspace_->FindCreator(tabType) &&
        std::any_of(remembered.begin(), remembered.end(), [&](auto const& e) { return e.first == tabType; });
    if (!hiddenPanel && !canMake) {
        return false;
    }
    if (frame) {
        // The frame leaves the hidden list before it rejoins the children, so it is never held in
        // both places when the layout revives it.
        hiddenFrames_.erase(found);
        ChildPushBack(frame);
    } else {
        frame = CreateWorkspaceFrame();
        // The new frame is given the place's tab data, which is what ReanimateTab(tabType)
        // rebuilds the panel from.
        frame->SetRemovedTabData(proxy->GetTabData());
    }
    layoutManager_->ReanimateFrame(proxy, frame->GetLMFrame());
    if (hiddenPanel) {
        frame->ReanimateTab(hiddenPanel);
    } else {
        frame->ReanimateTab(tabType);
    }
    layoutManager_->LayoutNewFrame(frame->GetLMFrame());
    frame->UI_Invalidate();
    frame->ShowFrame(true);
    return true;
}

void TopLevelWindow::AddHiddenFrame(boost::intrusive_ptr<WorkspaceFrame> const& frame) {
    // The frame is appended without checks, so adding one twice lists it twice.
    hiddenFrames_.push_back(frame);
}

void TopLevelWindow::DestroyHiddenFrames() {
    // Only the hidden panels are destroyed; the frames themselves stay in hiddenFrames_.
    for (auto const& frame : hiddenFrames_) {
        frame->DestroyHiddenTabs();
    }
}

void TopLevelWindow::RemoveTabPanels(bool flag) {
    // The window is held only if it already has a reference; an intrusive pointer made from an
    // object with no references would delete that object when the pointer goes out of scope.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    std::vector<boost::intrusive_ptr<WorkspaceFrame>> frames;
    // The frames are gathered first, from the last child to the first, so removing tabs in the
    // later passes cannot disturb this walk over the children.
    for (std::size_t i = ChildSize(); i-- > 0;) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i))) {
            frames.emplace_back(frame);
        }
    }
    // Every panel in every frame hears that the window is closing, last tab first, before any tab
    // is removed.
    for (auto const& frame : frames) {
        for (long t = frame->GetTabCount() - 1; t >= 0; --t) {
            frame->GetTabPanel(t)->NotifyTopLevelWindowIsClosing();
        }
    }
    for (auto const& frame : frames) {
        // The flag is handed to RemoveAllTabs unchanged.
        frame->RemoveAllTabs(flag);
    }
}

void TopLevelWindow::DestroyTabPanels() {
    // The frames are copied first because RemoveFrame below takes each one out of the children
    // being walked.
    std::vector<boost::intrusive_ptr<WorkspaceFrame>> frames;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        if (auto* frame = dynamic_cast<WorkspaceFrame*>(ChildGet(i))) {
            frames.emplace_back(frame);
        }
    }
    for (auto const& frame : frames) {
        // Detaching index 0 until the count reaches zero empties the frame, because each detach
        // shifts the rest down.
        while (frame->GetTabCount() > 0) {
            frame->DetachTabPanel(0);
        }
        frame->DestroyHiddenTabs();
        // With keepPlace false, no frame removed here goes into hiddenFrames_, so the loop after
        // this one only reaches frames parked earlier.
        RemoveFrame(frame, false);
    }
    for (auto const& frame : hiddenFrames_) {
        frame->DestroyHiddenTabs();
    }
    hiddenFrames_.clear();
}

} // namespace orvworkspace::workspace
