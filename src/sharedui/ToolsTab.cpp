// The tools tab: its controls, the tools row and its items, and the switch between a tab and a
// border strip. Layout and sizes are in ToolsTabLayout.cpp.
#include "sharedui/ToolsTab.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/Localizer.h"
#include "host/ui/controls/Controls.h"
#include "manager/WorkspacesPopup.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolTabDrawGripperFace.h"
#include "sharedui/ToolsContainer.h"

namespace orvworkspace::sharedui {

using namespace orvui::ui;
using namespace orvui::controls;

ToolsTab::ToolsTab(orvworkspace::workspace::ManagerBase& manager,
                   orvworkspace::workspace::Workspace* workspace,
                   orvworkspace::workspace::WorkspaceFrameBase* frame, bool wantsKeyboardFocus,
                   std::string tabType, std::u16string const& name, void (*osEventFunc)(OS_Event*), bool flag,
                   UI_ControlView* suppliedPopup)
    : TabPanel(workspace, frame, wantsKeyboardFocus, std::move(tabType), name, osEventFunc, flag)
    , manager_(manager)
    , suppliedPopup_(suppliedPopup)
    , toolsContainer_(new ToolsContainer) {
    UI_SetNodeID("ToolsTab");
    // Makes controls 0 to 6 in enum order, so each child index equals its enum value; ChildGet
    // with these values throughout the tab relies on it, and an options view pushed later becomes
    // child 7.
    for (int index = WorkspacePopup; index <= ToolsContainerControl; ++index) {
        CreateControl(static_cast<ControlIndexType>(index));
    }
}

ToolsTab::~ToolsTab() = default;

void ToolsTab::CreateControl(ControlIndexType index) {
    boost::intrusive_ptr<UI_Node> control;
    bool visible = true;
    switch (index) {
    case WorkspacePopup:
        // The supplied chooser is used once and then cleared, so a later call makes a new
        // WorkspacesPopup.
        if (suppliedPopup_) {
            control = suppliedPopup_;
            suppliedPopup_ = nullptr;
        } else {
            control = new WorkspacesPopup(manager_);
        }
        break;
    case SearchBox:
        control = new UI_SearchBox;
        visible = false;
        break;
    case WorkspaceStatic:
        control = new UI_StaticText(
            orvcore::config::Localized("$$$/orvworkspace/sharedui/ToolsTab/WorkspaceStatic=Workspace:"));
        break;
    case LumoraButton:
        control = new UI_PictureButton;
        break;
    case UpperDivider:
    case LowerDivider:
        control = new UI_Divider;
        visible = false;
        break;
    case ToolsContainerControl:
        control = toolsContainer_;
        break;
    // Values with no control of their own, ToolOptions and BorderLabelPlace, add nothing.
    default:
        return;
    }
    ChildPushBack(control);
    control->UI_Show(visible);
}

// --- The tools row ---

void ToolsTab::AddItem(boost::intrusive_ptr<UI_InteractiveControlView> item) {
    if (!item) {
        return;
    }
    // One pixel of gap before each item: from the initial 3, the first 24-wide item goes at x 4
    // and leaves nextX at 28, and the next starts at 29.
    nextX_ += 1.0f;
    item->UI_SetRect(RectF(nextX_, 1.0f, toolWidth_, toolHeight_));
    nextX_ += toolWidth_;
    item->UI_Show(true);
    toolsContainer_->ChildPushBack(item);
    ReportSnapSizes();
}

void ToolsTab::AddSeparator() {
    boost::intrusive_ptr<UI_Divider> divider(new UI_Divider);
    // A separator takes 7 pixels: 3 of space, the 2-wide line, 2 more; from nextX 28 the line is
    // at 31 and nextX becomes 35.
    divider->UI_SetRect(RectF(nextX_ + 3.0f, 2.0f, 2.0f, 21.0f));
    nextX_ += 7.0f;
    divider->UI_Show(true);
    toolsContainer_->ChildPushBack(divider);
    ReportSnapSizes();
}

float ToolsTab::AddSpace(float width) {
    float at = nextX_;
    nextX_ += width;
    ReportSnapSizes();
    return at;
}

void ToolsTab::RemoveAllItems() {
    // Back to the initial left margin of 3; the active index and tool are cleared along with the
    // row.
    nextX_ = 3.0f;
    activeButtonIndex_ = -1;
    activeToolID_ = -1;
    toolsContainer_->DeleteChildren();
    ReportSnapSizes();
}

ToolPictureButton* ToolsTab::GetToolPictureButton(long index) {
    return const_cast<ToolPictureButton*>(static_cast<ToolsTab const*>(this)->GetToolPictureButton(index));
}

ToolPictureButton const* ToolsTab::GetToolPictureButton(long index) const {
    // The index counts every child of the row, dividers included; an index out of range or a child
    // that is no ToolPictureButton throws rather than giving null.
    UI_Node* child = index >= 0 && std::size_t(index) < toolsContainer_->ChildSize()
                         ? toolsContainer_->ChildGet(std::size_t(index))
                         : nullptr;
    auto const* button = dynamic_cast<ToolPictureButton const*>(child);
    if (!button) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
    }
    return button;
}

UI_SubView* ToolsTab::GetToolsContainer() const {
    return toolsContainer_.get();
}

void ToolsTab::SetToolWidthHeight(float width, float height) {
    // Only items added afterwards take the new size; those already in the row keep their
    // rectangles.
    toolWidth_ = width;
    toolHeight_ = height;
    ReportSnapSizes();
}

void ToolsTab::ReportSnapSizes() {
    std::vector<orvui::ui::PointT> sizes;
    DoGetSnapSizes(sizes);
    // The frame is told only when the sizes differ from the last ones reported, so callers can
    // report after every change.
    if (sizes != reportedSnapSizes_) {
        reportedSnapSizes_ = std::move(sizes);
        SnapSizesChanged();
    }
}

void ToolsTab::SetActiveToolID(long id) {
    // Setting the same identifier again leaves the previous one alone: 5 then 7 gives previous 5,
    // and 7 once more keeps 5.
    if (id != activeToolID_) {
        previouslyActiveToolID_ = activeToolID_;
        activeToolID_ = id;
    }
}

// --- The other controls ---

void ToolsTab::ShowControl(ControlIndexType index, bool& shownFlag, bool show) {
    // The flag is stored before the relayout because Place reads it to decide visibility.
    shownFlag = show;
    UI_Node* control = ChildGet(index);
    if (control->UI_IsShown() != show) {
        control->UI_Show(show);
        // A 1 × 1 placeholder until Relayout gives the real rectangle.
        control->UI_SetRect(RectF(0, 0, 1, 1));
        Relayout();
    }
}

void ToolsTab::ShowSearchBox(bool show) {
    ShowControl(SearchBox, searchBoxShown_, show);
}

void ToolsTab::ShowLumoraButton(bool show) {
    ShowControl(LumoraButton, lumoraButtonShown_, show);
}

void ToolsTab::ShowToolContainer(bool show) {
    // No relayout: RelayoutControls sets the row's rectangle but never its visibility, so this
    // setting stays.
    toolsContainer_->UI_Show(show);
}

bool ToolsTab::IsShowing_SearchBox() const {
    // Reads the control's actual visibility, which Place clears when its rectangle has no area
    // even with the flag set.
    return ChildGet(SearchBox)->UI_IsShown();
}

bool ToolsTab::IsShowing_LumoraButton() const {
    return ChildGet(LumoraButton)->UI_IsShown();
}

bool ToolsTab::IsShowing_ToolContainer() const {
    return toolsContainer_->UI_IsShown();
}

UI_PictureButton* ToolsTab::GetLumoraButton() const {
    return static_cast<UI_PictureButton*>(ChildGet(LumoraButton));
}

UI_SearchBox* ToolsTab::GetSearchBox() const {
    return static_cast<UI_SearchBox*>(ChildGet(SearchBox));
}

void ToolsTab::SetToolOptionsView(boost::intrusive_ptr<UI_SubView> view, float minWidth) {
    // The options view is always child 7, as 0 to 6 are fixed, so a previous one is removed before
    // the new one is pushed.
    if (ChildSize() > ToolOptions) {
        ChildRemove(ChildGet(ToolOptions));
    }
    // Kept even when the view is null; it only matters while a view is shown.
    toolOptionsMinWidth_ = minWidth;
    if (view) {
        ChildPushBack(view);
        view->UI_Show(true);
    }
    Relayout();
}

UI_SubView* ToolsTab::GetToolsOptionsContainer() const {
    return ChildSize() > ToolOptions ? dynamic_cast<UI_SubView*>(ChildGet(ToolOptions)) : nullptr;
}

// --- Border element ---

void ToolsTab::ConvertToBorderElement() {
    borderMode_ = true;
    // The row's colour follows the tab's mode; the relayout switches to the strip rectangles and
    // reports the new sizes.
    toolsContainer_->SetBorderMode(true);
    RelayoutControls(UI_GetLocalBounds());
}

void ToolsTab::ConvertToRegularTab() {
    borderMode_ = false;
    toolsContainer_->SetBorderMode(false);
    RelayoutControls(UI_GetLocalBounds());
}

std::unique_ptr<orvworkspace::workspace::DrawGripperFace> ToolsTab::GetGripperFaceDrawer() {
    return std::make_unique<ToolTabDrawGripperFace>();
}

void ToolsTab::UI_SizeChanged() {
    // Controls are placed before the panel's own size handling runs.
    RelayoutControls(UI_GetLocalBounds());
    TabPanel::UI_SizeChanged();
}

void ToolsTab::Relayout() {
    RelayoutControls(UI_GetLocalBounds());
    UI_Invalidate();
}

} // namespace orvworkspace::sharedui
