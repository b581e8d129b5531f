// The tools tab: a panel carrying the host's tool buttons in a row, with the workspace chooser and
// its "Workspace:" label, a search box, a Lumora button and an optional tool-options view the host
// supplies. It lives as an ordinary tab in a frame, or as a border element — the static strip along
// a main window's edge — and lays its controls out differently in the two. The tab owns its
// controls; the host creates the buttons, adds them with AddItem (usually through a ToolMap) and
// learns of tool changes from the buttons' changed notification and GetActiveToolID.
#pragma once

#include "frames/WorkspaceBorderElement.h"
#include "workspace/TabPanel.h"

#include <vector>

namespace orvui::controls {
class UI_ControlView;
class UI_InteractiveControlView;
class UI_PictureButton;
class UI_SearchBox;
} // namespace orvui::controls

namespace orvworkspace::workspace {
class ManagerBase;
}

namespace orvworkspace::sharedui {

class ToolPictureButton;
class ToolsContainer;

class ToolsTab : public orvworkspace::workspace::TabPanel,
                 public orvworkspace::workspace::WorkspaceBorderElement {
public:
    // The tab's controls, in the order they are made (also their child index); 7 is the options
    // view when there is one, 9 the label's place in border mode (GetControlRect only).
    enum ControlIndexType {
        WorkspacePopup = 0,
        SearchBox = 1,
        WorkspaceStatic = 2,
        LumoraButton = 3,
        UpperDivider = 4,
        LowerDivider = 5,
        ToolsContainerControl = 6,
        ToolOptions = 7,
        BorderLabelPlace = 9,
    };

    ToolsTab(orvworkspace::workspace::ManagerBase& manager, orvworkspace::workspace::Workspace* workspace,
             orvworkspace::workspace::WorkspaceFrameBase* frame, bool wantsKeyboardFocus, std::string tabType,
             std::u16string const& name, void (*osEventFunc)(orvui::ui::OS_Event*), bool flag,
             orvui::controls::UI_ControlView* suppliedPopup);
    ~ToolsTab() override;

    // --- The tools row ---
    // Appends a control (a tool button, usually) one pixel after the last, toolWidth × toolHeight.
    void AddItem(boost::intrusive_ptr<orvui::controls::UI_InteractiveControlView> item);
    void AddSeparator();
    // Leaves room; returns where it starts.
    float AddSpace(float width);
    void RemoveAllItems();
    ToolPictureButton* GetToolPictureButton(long index);
    ToolPictureButton const* GetToolPictureButton(long index) const;
    orvui::ui::UI_SubView* GetToolsContainer() const;
    float GetNextX() const { return nextX_; }
    void SetToolWidthHeight(float width, float height);

    long GetActiveButtonIndex() const { return activeButtonIndex_; }
    void SetActiveButtonIndex(long index) { activeButtonIndex_ = index; }
    long GetActiveToolID() const { return activeToolID_; }
    // A new identifier pushes the old one to the previously active one.
    void SetActiveToolID(long id);
    long GetPreviouslyActiveToolID() const { return previouslyActiveToolID_; }
    void SetPreviouslyActiveToolID(long id) { previouslyActiveToolID_ = id; }

    // --- The other controls ---
    void ShowSearchBox(bool show);
    void ShowLumoraButton(bool show);
    void ShowWorkspacePopup(bool show) { workspacePopupShown_ = show; }
    void ShowToolContainer(bool show);
    bool IsShowing_SearchBox() const;
    bool IsShowing_LumoraButton() const;
    bool IsShowing_WorkspacePopup() const { return workspacePopupShown_; }
    bool IsShowing_ToolContainer() const;
    bool IsShowing_ToolOptions() const { return ChildSize() == 8; }
    orvui::controls::UI_PictureButton* GetLumoraButton() const;
    orvui::controls::UI_SearchBox* GetSearchBox() const;
    // The host's view of the active tool's options (null removes it), at least minWidth wide as a
    // border strip.
    void SetToolOptionsView(boost::intrusive_ptr<orvui::ui::UI_SubView> view, float minWidth);
    orvui::ui::UI_SubView* GetToolsOptionsContainer() const;

    // --- Border element ---
    void ConvertToBorderElement() override;
    void ConvertToRegularTab() override;
    // The border-mode flag (so true once the tab is a border strip).
    bool IsRegularTab() const { return borderMode_; }
    bool IsRippable() override { return true; }
    std::unique_ptr<orvworkspace::workspace::DrawGripperFace> GetGripperFaceDrawer() override;

    bool UI_WantsKeyboardFocus() const override { return !borderMode_; }
    void UI_SizeChanged() override;
    bool UI_SupportsCanvasor() const override { return true; }

    // Places every control for the tab's bounds.
    void RelayoutControls(orvui::ui::RectF const& bounds);

protected:
    void CreateControl(ControlIndexType index);
    orvui::ui::RectF GetControlRect(ControlIndexType index, orvui::ui::RectF const& bounds) const;
    // The label's text width, rounded up.
    float GetWSPopupStaticSize() const;
    float GetWorkSpacePopupWidth() const { return workspacePopupWidth_; }
    void SetWorkspacePopupWidth(float width) {
        workspacePopupWidth_ = width;
        ReportSnapSizes();
    }

private:
    void DoGetSnapSizes(std::vector<orvui::ui::PointT>& sizes) const override;
    orvui::ui::RectF RegularRect(ControlIndexType index, orvui::ui::RectF const& bounds) const;
    orvui::ui::RectF BorderRect(ControlIndexType index, orvui::ui::RectF const& bounds) const;
    // Shows a control at a rectangle, or hides it when the rectangle is empty or show is false.
    void Place(ControlIndexType index, orvui::ui::RectF const& rect, bool show);
    void Relayout();
    // Keeps the flag; a control whose visibility changes starts small and the tab is laid out again.
    void ShowControl(ControlIndexType index, bool& shownFlag, bool show);
    // The layout keeps what a frame reported until it is told otherwise (adding a frame elsewhere
    // does not ask the frames it leaves in place again), so every change of what the tab reports is
    // said: the row's length, the tools' height, the search box, the options and border mode.
    void ReportSnapSizes();

    orvworkspace::workspace::ManagerBase& manager_;
    orvui::controls::UI_ControlView* suppliedPopup_;
    boost::intrusive_ptr<ToolsContainer> toolsContainer_;
    bool searchBoxShown_ = false;
    bool lumoraButtonShown_ = false;
    bool workspacePopupShown_ = true;
    float nextX_ = 3.0f;
    float toolWidth_ = 24.0f;
    float toolHeight_ = 23.0f;
    float workspacePopupWidth_ = 140.0f;
    bool borderMode_ = false;
    float toolOptionsMinWidth_ = -1.0f;
    long activeButtonIndex_ = -1;
    long activeToolID_ = -1;
    long previouslyActiveToolID_ = -1;
    std::vector<orvui::ui::PointT> reportedSnapSizes_;
};

} // namespace orvworkspace::sharedui
