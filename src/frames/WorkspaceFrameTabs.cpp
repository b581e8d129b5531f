// The tabbed frame's tabs and panels kept in step (adding, detaching, ordering, finding them, and
// showing a panel's changes on its tab), and closing: the panels it remembers for reopening in place.
// The rest of WorkspaceFrame lives in WorkspaceFrame.cpp and WorkspaceFrameFlyout.cpp.
#include "frames/WorkspaceFrame.h"

#include "frames/FrameRetirement.h"
#include "host/core/Error.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::workspace {

using namespace orvui::ui;
using orvui::controls::UI_TabWell;

// --- Tabs ---

long WorkspaceFrame::GetTabCount() const {
    // The count comes from the container's children, so every count check here assumes each tab
    // has exactly one panel child in the same order as the tab well.
    return long(GetContainer()->ChildSize());
}

long WorkspaceFrame::GetFrontTabIndex() const {
    // This can be -1 or stale; GetFrontTabPanel checks FrontmostIsValid before trusting it.
    return GetTabWell()->GetFrontmost();
}

TabPanel* WorkspaceFrame::GetTabPanel(long index) const {
    // Out-of-range indexes, including the -1 from IndexOf, give null rather than failing.
    if (index < 0 || index >= GetTabCount()) {
        return nullptr;
    }
    return TabPanel::Of(GetContainer()->ChildGet(std::size_t(index)));
}

TabPanel* WorkspaceFrame::GetFrontTabPanel() const {
    if (!GetTabWell()->FrontmostIsValid() || GetTabCount() == 0) {
        return nullptr;
    }
    return GetTabPanel(GetFrontTabIndex());
}

long WorkspaceFrame::IndexOf(TabPanel const* panel) const {
    // A linear search by pointer identity, returning -1 when the panel is not in this frame, which
    // every caller checks before using the index.
    for (long i = 0; i < GetTabCount(); ++i) {
        if (GetTabPanel(i) == panel) {
            return i;
        }
    }
    return -1;
}

void WorkspaceFrame::AddTab(boost::intrusive_ptr<TabPanel> panel, bool select) {
    AddTab(std::move(panel), GetTabCount(), select);
}

void WorkspaceFrame::AddTab(boost::intrusive_ptr<TabPanel> panel, long index, bool select) {
    if (!panel) {
        return;
    }
    // Out-of-range places are pulled into range: with 3 tabs, an index of 10 appends at 3 and -2
    // inserts at 0.
    index = std::clamp(index, 0L, GetTabCount());
    // The frame is set before the panel joins the container and the well, so the panel already
    // knows its frame while its tab is being set up.
    panel->SetFrame(this);
    GetContainer()->ChildInsert(std::size_t(index), panel);
    UI_TabWell* well = GetTabWell();
    // The container child and the well tab are inserted at the same index, which keeps the two
    // lists lined up for GetTabPanel.
    well->AddTab(index, panel->GetDisplayName(), panel->AllowTabless(), panel->AllowClose());
    well->UpdateTabColor(index, panel->GetTabColor());
    well->SetMultitab(index, panel->IsMultiPaned());
    well->SetLockable(index, panel->IsLockable());
    // The locked state is only pushed for lockable panels; others keep the well's default.
    if (panel->IsLockable()) {
        well->SetLocked(index, panel->GetLocked());
    }
    // When the panel area is the same as the last layout, only the new panel is sized to that area
    // at the local origin; otherwise the whole tab container is laid out again.
    if (GetTabPanelRect() == cachedTabPanelRect_) {
        panel->UI_SetRect(RectF(0, 0, float(cachedTabPanelRect_.width), float(cachedTabPanelRect_.height)));
    } else {
        UpdateForTabContainerChanges();
    }
    // Every added tab becomes the front one, whether or not it is selected for focus.
    BringTabToFront(index);
    GetLMFrame()->ReportsChanged(); // as when one is taken out
    if (TopLevelWindow* window = GetTopLevelWindow()) {
        window->RetitleFromPanels();
    }
    // Focus moves only when asked, with a workspace, and not in an interim window.
    if (!GetTopLevelWindow()->IsInterim() && select && GetWorkspace()) {
        GetWorkspace()->SetFocusedTabPanel(panel.get());
    }
    // The panel learns whether the tabs run down the side, since adding a tab may have changed
    // that.
    panel->NotifyOrientationChanged(well->GetTabWellIsVertical());
    UI_Invalidate();
}

TabPanel* WorkspaceFrame::AddTab(std::string const& tabType, bool select) {
    TabCreator* creator = GetWorkspace() ? GetWorkspace()->FindCreator(tabType) : nullptr;
    // Both a missing workspace and an unknown tab type end in null, with nothing added.
    boost::intrusive_ptr<TabPanel> panel = creator ? creator->CreateTabPanel(GetWorkspace(), this) : nullptr;
    if (!panel) {
        return nullptr;
    }
    AddTab(panel, select);
    return panel.get();
}

void WorkspaceFrame::AddTabs(std::vector<boost::intrusive_ptr<TabPanel>> panels) {
    // The batch holds off the well's rearranging until the loop ends; each panel is appended and
    // selected, so the last one ends in front.
    UI_TabWell::Batch batch(*GetTabWell());
    for (auto const& panel : panels) {
        AddTab(panel, GetTabCount(), true);
    }
}

void WorkspaceFrame::AddTabs(std::vector<std::string>& tabTypes) {
    UI_TabWell::Batch batch(*GetTabWell());
    for (std::string const& type : tabTypes) {
        AddTab(type, true);
    }
}

void WorkspaceFrame::AddTabs(WorkspaceFrame* other) {
    if (!other || other == this) {
        return;
    }
    // The other frame's remembered closed panels move here too, so they can still be reopened
    // after a merge.
    removedTabData_.insert(removedTabData_.end(), other->removedTabData_.begin(),
                           other->removedTabData_.end());
    other->removedTabData_.clear();
    hiddenTabs_.insert(hiddenTabs_.end(), other->hiddenTabs_.begin(), other->hiddenTabs_.end());
    other->hiddenTabs_.clear();
    std::vector<boost::intrusive_ptr<TabPanel>> moved;
    {
        UI_TabWell::Batch emptying(*other->GetTabWell());
        // Removing index 0 until the other frame is empty keeps its order; the batch on its well
        // spans all the removals.
        while (other->GetTabCount() > 0) {
            moved.push_back(other->DetachTabPanel(0));
        }
    }
    AddTabs(std::move(moved));
}

boost::intrusive_ptr<TabPanel> WorkspaceFrame::DetachTabPanel(long index) {
    // The owning pointer is taken before removal so the panel outlives its removal from the
    // container.
    boost::intrusive_ptr<TabPanel> panel(GetTabPanel(index));
    if (!panel) {
        return nullptr;
    }
    panel->UI_Show(false);
    // Whether this frame held keyboard focus is noted before the panel gives it up, so focus can
    // pass to the new front panel afterwards.
    bool hadFocus = UI_HasKeyboardFocus(true);
    if (panel->UI_HasKeyboardFocus(true)) {
        panel->UI_LoseKeyboardFocus();
    }
    panel->SetFrame(nullptr);
    UI_TabWell* well = GetTabWell();
    long front = well->GetFrontmost();
    // Only a frame already marked as retiring with a retirement entry takes the short path; the
    // flag is reset if no entry is found.
    FrameRetirement::Entry* retirement = retiring_ ? FrameRetirement::EntryOf(*this) : nullptr;
    retiring_ = retirement != nullptr;
    if (retirement) {
        // On its way out: only the place the front would pass to is kept, for a frame that stays.
        if (retirement->frontPlace == FrameRetirement::Unknown) {
            retirement->frontPlace = front;
            well->BeginBatch(); // the tabs left are not arranged again
        }
        well->RemoveTab(index); // leaves no tab in front when it was the front one
        GetContainer()->ChildRemove(panel.get());
        // Example: front place 2 with tab 2 removed, leaving 2 tabs, gives min(2, 1) = 1, the new
        // last tab.
        retirement->frontPlace = FrontPlaceAfterRemoving(retirement->frontPlace, index, GetTabCount());
        retirement->frontLeft = well->GetFrontmost();
        return panel;
    }
    // A front at or after the removed tab is cleared first and set again after the removal, so the
    // well never holds a front index past its new end.
    bool cleared = front >= index;
    if (cleared) {
        well->SetFrontmost(-1);
    }
    well->RemoveTab(index);
    GetContainer()->ChildRemove(panel.get());
    // These come before the new front is chosen, so the front panel is shown in the new layout.
    GetLMFrame()->ReportsChanged(); // one tab fewer may turn the tabs to the side, and the snap sizes
    UpdateForTabContainerChanges();
    if (cleared && GetTabCount() > 0) {
        well->SetFrontmost(FrontPlaceAfterRemoving(front, index, GetTabCount()));
    }
    if (GetTabCount() > 0 && hadFocus) {
        FocusFrontPanel();
    }
    return panel;
}

long WorkspaceFrame::FrontPlaceAfterRemoving(long front, long index, long count) {
    // A front tab before the removed one keeps its place; otherwise the same place is kept,
    // clamped to the new last tab, or -1 when none are left.
    if (front < index) {
        return front;
    }
    return count == 0 ? -1 : std::min(front, count - 1);
}

void WorkspaceFrame::BringTabToFront(long index) {
    GetTabWell()->SetFrontmost(index);
}

void WorkspaceFrame::BringTabToFront(TabPanel* panel) {
    long index = IndexOf(panel);
    if (index >= 0) {
        BringTabToFront(index);
    }
}

void WorkspaceFrame::MoveTabPanel(long from, long to) {
    // Both ends must name existing tabs; nothing is clamped here, unlike AddTab.
    if (from < 0 || to < 0 || from >= GetTabCount() || to >= GetTabCount()) {
        return;
    }
    // The container child and the well tab are moved by the same indexes, keeping them lined up.
    GetContainer()->ChildMove(GetContainer()->ChildGet(std::size_t(from)), std::size_t(to));
    GetTabWell()->MoveTab(from, to);
}

bool WorkspaceFrame::GetTabRect(long index, RectT& out) const {
    UI_TabWell* well = GetTabWell();
    if (index < 0 || index >= well->GetTabCount()) {
        return false;
    }
    // The well gives tab rects in its own coordinates; adding the well's origin puts them in frame
    // coordinates. Each value is floored on its own: left 10.6 on an origin of 5 gives 15, width
    // 40.9 gives 40.
    RectF r = well->GetTabRect(index);
    RectF origin = well->UI_GetRect();
    out = RectT(std::int32_t(std::floor(r.left + origin.left)), std::int32_t(std::floor(r.top + origin.top)),
                std::int32_t(std::floor(r.width)), std::int32_t(std::floor(r.height)));
    return true;
}

bool WorkspaceFrame::GetTabIndexFromPos(PointT const& global, long& index) const {
    return GetTabInsertIndexFromPos(global, index, nullptr);
}

std::vector<RectT> WorkspaceFrame::GetTabRects() const {
    std::vector<RectT> rects;
    for (long i = 0; i < GetTabCount(); ++i) {
        RectT r;
        // A failed GetTabRect leaves r default-made, so the list always holds one entry per tab.
        GetTabRect(i, r);
        rects.push_back(r);
    }
    return rects;
}

bool WorkspaceFrame::GetTabInsertIndexFromPos(PointT const& global, long& index,
                                              std::vector<RectT> const* tabRects) const {
    RectT well = GetTabWellGlobalRect();
    // Points outside the tab well never match, even if they would fall inside a tab rect.
    if (well.IsEmpty() || !well.Contains(global)) {
        return false;
    }
    std::vector<RectT> computed;
    // Callers may pass rects they computed earlier, for example during a drag, to skip working
    // them out again.
    if (!tabRects) {
        computed = GetTabRects();
        tabRects = &computed;
    }
    // The tab rects are in frame coordinates, so the global point is brought into the same space;
    // on no match, index is left unchanged.
    PointT local = UI_GlobalToLocal(global);
    for (std::size_t i = 0; i < tabRects->size(); ++i) {
        RectT const& r = (*tabRects)[i];
        if (!r.IsEmpty() && r.Contains(local)) {
            index = long(i);
            return true;
        }
    }
    return false;
}

template <typename Value, typename Read>
void WorkspaceFrame::ShowOnTab(TabPanel const& panel, void (UI_TabWell::*show)(long, Value), Read read) {
    if (long index = IndexOf(&panel); index >= 0) {
        (GetTabWell()->*show)(index, (const_cast<TabPanel&>(panel).*read)());
        UpdateForTabContainerChanges();
    }
}

void WorkspaceFrame::TabPanelNameChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::UpdateTabName, &TabPanel::GetDisplayName);
    if (TopLevelWindow* window = GetTopLevelWindow()) {
        window->RetitleFromPanels(); // a floating window is named after its front panels
    }
}

void WorkspaceFrame::TabColorChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::UpdateTabColor, &TabPanel::GetTabColor);
}

void WorkspaceFrame::TabPanelCanCloseChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::SetCanClose, &TabPanel::AllowClose);
}

void WorkspaceFrame::TabPanelLockableChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::SetLockable, &TabPanel::IsLockable);
}

void WorkspaceFrame::TabPanelLockedChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::SetLocked, &TabPanel::GetLocked);
}

void WorkspaceFrame::TabPanelMultitabChanged(TabPanel const& panel) {
    ShowOnTab(panel, &UI_TabWell::SetMultitab, &TabPanel::IsMultiPaned);
}

// --- Closing ---

bool WorkspaceFrame::AllowFrameClose() const {
    // One panel that refuses to close keeps the whole frame open; a frame with no tabs may close.
    for (long i = 0; i < GetTabCount(); ++i) {
        if (!GetTabPanel(i)->AllowClose()) {
            return false;
        }
    }
    return true;
}

void WorkspaceFrame::RemoveAllTabs(bool obliteratingOnly) {
    // The frame is held only if something already references it, so it survives the workspace
    // removing its last tabs.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    // Every panel hears that the frame is closing before any is removed; both passes go backwards
    // so a removal never shifts a tab not yet visited.
    for (long i = GetTabCount() - 1; i >= 0; --i) {
        GetTabPanel(i)->NotifyFrameIsClosing();
    }
    for (long i = GetTabCount() - 1; i >= 0; --i) {
        TabPanel* panel = GetTabPanel(i);
        if (panel && (!obliteratingOnly || panel->ObliterateWhenClosed())) {
            GetWorkspace()->RemoveTab(this, panel, true, true);
        }
    }
}

void WorkspaceFrame::CacheTabData(boost::intrusive_ptr<TabPanel> const& panel, bool keepPanel) {
    if (!panel) {
        return;
    }
    // A kept panel stays alive as an object, to be reopened by ReanimateTab(panel); otherwise only
    // its type and saved state text are kept, for ReanimateTab(type) to make a new one.
    if (keepPanel) {
        hiddenTabs_.push_back(panel);
    } else {
        removedTabData_.emplace_back(panel->GetTabType(), panel->SaveStateText());
    }
}

void WorkspaceFrame::DetachHiddenTabs() {
    for (auto const& hidden : hiddenTabs_) {
        // The hidden panels leave the node tree but stay owned by hiddenTabs_.
        hidden->UI_SetParent(nullptr);
    }
}

void WorkspaceFrame::AddRemovedTabData(std::string const& tabType, std::string const& state) {
    removedTabData_.emplace_back(tabType, state);
}

bool WorkspaceFrame::CanReanimateTab(std::string const& tabType) const {
    return std::any_of(removedTabData_.begin(), removedTabData_.end(),
                       [&](auto const& entry) { return entry.first == tabType; });
}

bool WorkspaceFrame::CanReanimateTab(TabPanel const* panel) const {
    return std::any_of(hiddenTabs_.begin(), hiddenTabs_.end(),
                       [&](auto const& p) { return p.get() == panel; });
}

TabPanel* WorkspaceFrame::ReanimateTab(std::string const& tabType) {
    // The first remembered entry of the type is used.
    auto entry = std::find_if(removedTabData_.begin(), removedTabData_.end(),
                              [&](auto const& e) { return e.first == tabType; });
    if (entry == removedTabData_.end()) {
        return nullptr;
    }
    // The state is copied because the entry is looked up again after AddTab rather than trusted
    // through the old iterator.
    std::string state = entry->second;
    TabPanel* panel = AddTab(tabType, true);
    if (!panel) {
        return nullptr; // no creator made one: the remembered state stays for a later try
    }
    // Only one matching entry is removed, so duplicates of the same type and state stay for later
    // reopenings.
    auto used = std::find(removedTabData_.begin(), removedTabData_.end(), std::make_pair(tabType, state));
    if (used != removedTabData_.end()) {
        removedTabData_.erase(used);
    }
    if (!state.empty()) {
        orvcore::proplist::PropList list;
        try {
            orvcore::proplist::utils::ReadPropList(state, list);
            panel->LoadStateData(&list);
        } catch (orvcore::config::Error const&) {
            // A damaged saved state leaves the panel as it was made; the panel still comes back.
        }
    }
    return panel;
}

bool WorkspaceFrame::ReanimateTab(boost::intrusive_ptr<TabPanel> const& panel) {
    auto found = std::find(hiddenTabs_.begin(), hiddenTabs_.end(), panel);
    if (found == hiddenTabs_.end()) {
        return false;
    }
    // The pointer is copied before the erase so the panel is not released in between.
    boost::intrusive_ptr<TabPanel> keep = *found;
    hiddenTabs_.erase(found);
    AddTab(keep, true);
    return true;
}

void WorkspaceFrame::DoGetTabData(TabDataList& visible, TabDataList& removed, TabDataList& hidden) const {
    // Visible and hidden tabs are appended to what the lists already hold, but the removed list is
    // replaced outright.
    visible.reserve(visible.size() + std::size_t(GetTabCount()));
    for (long i = 0; i < GetTabCount(); ++i) {
        TabPanel* panel = GetTabPanel(i);
        visible.emplace_back(panel->GetTabType(), panel->SaveStateText());
    }
    removed = removedTabData_;
    for (auto const& panel : hiddenTabs_) {
        hidden.emplace_back(panel->GetTabType(), panel->SaveStateText());
    }
}

} // namespace orvworkspace::workspace
