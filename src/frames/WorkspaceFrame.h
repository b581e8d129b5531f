// The tabbed frame: a tab well along the top (or the side) and a stack of panels below it, the front
// one shown. It remembers closed panels so they can be reopened in place: the tab type and saved
// state of destroyed ones (removed-tab data) and the panels themselves when they only hide.
// Child 0 is the tab well and child 1 the panel container; tab i and panel i are the same panel.
#pragma once

#include "frames/TabPanelContainer.h"
#include "frames/WorkspaceFrameBase.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/TabPanel.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace orvui::utility {
class OS_Menu;
}

namespace orvworkspace::workspace {

class Splitter;

class WorkspaceFrame : public WorkspaceFrameBase {
public:
    WorkspaceFrame(TopLevelWindow* window, RectT const& rect);
    ~WorkspaceFrame() override;

    // --- Layout host ---
    void SetSizeAndPos(FrameZones const& zones) override;
    PointT GetMinimumSize() const override;
    void GetSnapSizes(std::vector<PointT>& sizes) const override;
    RectT FrameRectToTabPanelRect(RectT const& r) const override;
    RectT FrameRectToTabWellRect(RectT const& r) const override;
    void DoGetTabData(TabDataList& visible, TabDataList& removed, TabDataList& hidden) const override;

    // --- Tabs ---
    long GetTabCount() const override;
    long GetFrontTabIndex() const override;
    TabPanel* GetTabPanel(long index) const override;
    TabPanel* GetFrontTabPanel() const override;
    boost::intrusive_ptr<TabPanel> DetachTabPanel(long index) override;
    bool TabsAreReorderable() const override { return true; }
    int GetTabPosition() const override;
    void ConvertTabToFrameSize(PointT& size) const override;
    void ConvertFrameToTabSize(PointT& size) const override;
    void ConvertTabToFrameSizeIgnoreScrollbar(PointT& size) const;
    void ConvertFrameToTabSizeIgnoreScrollbar(PointT& size) const;
    RectT GetTabPanelRect() const override;

    // --- The frame's own slots, in order ---
    // At the end of the tabs.
    virtual void AddTab(boost::intrusive_ptr<TabPanel> panel, bool select);
    virtual void AddTab(boost::intrusive_ptr<TabPanel> panel, long index, bool select);
    // A new panel of a type from its creator; null when there is none.
    virtual TabPanel* AddTab(std::string const& tabType, bool select);
    // Moves the other frame's tabs here (in order), then its removed and hidden tabs.
    virtual void AddTabs(WorkspaceFrame* other);
    virtual void AddTabs(std::vector<boost::intrusive_ptr<TabPanel>> panels);
    virtual void AddTabs(std::vector<std::string>& tabTypes);
    virtual void RemoveAllTabs(bool obliteratingOnly);
    virtual void RemoveOtherSimilarTabs(long index, bool obliteratingOnly);
    virtual void BringTabToFront(TabPanel* panel);
    virtual void BringTabToFront(long index);
    virtual void MoveTabPanel(long from, long to);
    virtual RectT GetTabWellRect() const;
    // A tab's item rectangle in frame coordinates, rounded down.
    virtual bool GetTabRect(long index, RectT& out) const;
    // The tab well's gestures.
    virtual void HandleTabItemAction(int action, long index, RectT const* rect);

    // The tab index of a panel, or -1.
    long IndexOf(TabPanel const* panel) const;
    bool GetTabIndexFromPos(PointT const& global, long& index) const;
    // Every tab's rectangle (frame coordinates), in tab order.
    std::vector<RectT> GetTabRects() const;
    // The tab under a global point among the given rectangles (the current ones when none).
    bool GetTabInsertIndexFromPos(PointT const& global, long& index,
                                  std::vector<RectT> const* tabRects) const;
    orvui::controls::UI_TabWell* GetTabWell() const;
    TabPanelContainer* GetContainer() const;

    void TabPanelNameChanged(TabPanel const& panel) override;
    void TabColorChanged(TabPanel const& panel) override;
    void TabPanelCanCloseChanged(TabPanel const& panel);
    void TabPanelLockableChanged(TabPanel const& panel);
    void TabPanelLockedChanged(TabPanel const& panel);
    void TabPanelMultitabChanged(TabPanel const& panel);

    // --- Closing ---
    bool AllowFrameClose() const;
    // Keeps what reopening a closed panel here needs: the panel itself, or its type and state.
    void CacheTabData(boost::intrusive_ptr<TabPanel> const& panel, bool keepPanel);
    bool HasHiddenTabs() const { return !hiddenTabs_.empty(); }
    std::list<boost::intrusive_ptr<TabPanel>> const& HiddenTabs() const { return hiddenTabs_; }
    void DetachHiddenTabs();
    void DestroyHiddenTabs() { hiddenTabs_.clear(); }
    bool HasRemovedTabData() const { return !removedTabData_.empty(); }
    TabDataList const& GetRemovedTabData() const { return removedTabData_; }
    void AddRemovedTabData(std::string const& tabType, std::string const& state);
    void SetRemovedTabData(TabDataList const& data) { removedTabData_ = data; }
    bool CanReanimateTab(std::string const& tabType) const;
    bool CanReanimateTab(TabPanel const* panel) const;
    TabPanel* ReanimateTab(std::string const& tabType);
    bool ReanimateTab(boost::intrusive_ptr<TabPanel> const& panel);

    // Whether every other panel of the workspace of this tab's type may close (and there is one).
    bool AllowCloseOtherSimilar(long index) const;

    // --- Flyout menu ---
    // The frame's commands; a panel's own commands are positive numbers.
    enum FlyoutCommand : long {
        UndockPanel = -1,
        UndockFrame = -2,
        ClosePanel = -3,
        CloseOtherSimilarPanels = -4,
        CloseFrame = -5,
        MaximizeFrame = -6,
    };
    static unsigned long CommandNumber(FlyoutCommand command) {
        return static_cast<unsigned long>(long(command));
    }
    // Fills the flyout menu of a tab: the frame's items, enabled as they apply, then (for the front
    // tab) the panel's own.
    void PopulateTabMenu(long index, orvui::utility::OS_Menu& menu) const;
    // Shows the flyout menu of a tab (as a popup under the global rectangle, or as a context menu at
    // its corner) and carries out the chosen command.
    void DoTabMenu(long index, bool asContextMenu, RectT const* rect);
    void DoTabMenuCommand(long index, unsigned long command);
    // Moves a tab's panel, or the whole frame, into a new floating window over the panel's place.
    void Undock(long index, bool wholeFrame);

    // --- Neighbours in the split tree ---
    // The first shown frame other than this one among the splitter's children, then in its child
    // splitters, searched from the left or top side first when asked; side tells where it was found
    // (fromLeftOrTop: 3 across a horizontal bar, 4 across a vertical one; otherwise 1 or 2).
    Frame* RecurseFindFirstVisibleFrame(Splitter* splitter, bool fromLeftOrTop, long& side) const;
    void RecurseCountVisibleFrames(Splitter* splitter, long& count) const;
    // The nearest shown frame beside this one, or null.
    WorkspaceFrame* GetNearestVisibleSibling(long& side) const;

    void SetTabMargin(float margin);
    void RestoreDefaultMargin();

    void UI_FocusChanged(int reason) override;
    bool UI_DoMouseEvent(orvui::ui::UI_Node* target, orvui::ui::MouseEvent& event) override;

private:
    friend class FrameRetirement; // skips, and later makes up for, the work of a frame on its way out

    // Starts a drag of a tab (or of the whole frame) at the pointer.
    void OfferTabDrag(bool wholeFrame, long index);

    void UpdateForTabContainerChanges();
    // Taking out a tab at or before the front one keeps the front's place, not its panel: the tab
    // now at that index comes forward (the previous one when the front was the last). Hosts count
    // on that index rule, so a tab taken out from before the front changes the panel shown. This is
    // where the front goes once the tab at `index` has gone and `count` tabs are left (-1: none).
    static long FrontPlaceAfterRemoving(long front, long index, long count);
    // A tab shows some of its panel's properties: when one changes, the panel's tab (if it has one
    // here) takes the value read by `read` through `show`, and the frame lays out again, as the tab
    // may have grown or shrunk. Defined beside its callers, in WorkspaceFrameTabs.cpp.
    // The property is read through the panel's slot, const or not (a host overrides the name as a
    // plain function); being asked does not change the panel.
    template <typename Value, typename Read>
    void ShowOnTab(TabPanel const& panel, void (orvui::controls::UI_TabWell::*show)(long, Value), Read read);
    void FocusFrontPanel();

    RectT cachedTabPanelRect_{-1, -1, -1, -1};
    // Children changing keep partsInPlace_ up to date.
    void ChildAdded(UI_Node*) override { NoteParts(); }
    void ChildRemoved(UI_Node*) override { NoteParts(); }
    void ChildOrderChanged() override { NoteParts(); }
    void NoteParts();

    // The tab well and panel container made with the frame, so that asking for them (as layout and
    // every tab query do) needs no type check while they are still children 0 and 1. Held, so that
    // no other node can take their addresses. Whether they are is kept beside them as children come
    // and go: a relayout asks for them for every frame, and looking at the list of children each
    // time costs a read of memory nothing else in the frame needs.
    boost::intrusive_ptr<orvui::controls::UI_TabWell> well_;
    boost::intrusive_ptr<TabPanelContainer> container_;
    bool partsInPlace_ = false;
    // Given to a FrameRetirement (and where in it): kept in the room the flag above leaves.
    bool retiring_ = false;
    std::uint32_t retiredSlot_ = 0;
    TabDataList removedTabData_;
    std::list<boost::intrusive_ptr<TabPanel>> hiddenTabs_;
};

using WorkspaceFrameP = boost::intrusive_ptr<WorkspaceFrame>;

} // namespace orvworkspace::workspace
