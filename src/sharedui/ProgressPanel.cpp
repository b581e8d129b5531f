// The progress panel's flyout, size and layout.
#include "sharedui/ProgressPanel.h"

#include "host/core/Localizer.h"
#include "host/ui/Menu.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/Workspace.h"

namespace orvworkspace::sharedui {

using orvcore::config::Localized;

boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
ProgressPanel::TabCreator::CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                                          orvworkspace::workspace::WorkspaceFrameBase* frame) const {
    return new ProgressPanel(
        workspace, frame, Localized("$$$/orvworkspace/sharedui/ProgressPanel/ProgressPanel=Progress Panel"),
        nullptr);
}

// The constructor is private, so outside code makes a panel through the nested TabCreator, which a
// nested class may call; CreateTabPanel passes the localized title and no event handler.
ProgressPanel::ProgressPanel(orvworkspace::workspace::Workspace* workspace,
                             orvworkspace::workspace::WorkspaceFrameBase* frame, std::u16string const& name,
                             OSEventFunction eventHandler)
    : TabPanel(workspace, frame, false, GetTabType(), name, eventHandler)
    , controls(new orvui::ui::UI_SubView) {
    controls->UI_SetNodeID("ProgressControls");
    ChildPushBack(controls);
    // The controller's view sits inside the controls container rather than directly in the panel,
    // so a size has to be given to both: the container's rectangle and the controller's
    // UpdateSize.
    viewController = std::make_unique<orvui::utility::ProgressCategoryContainerViewController>(
        workspace ? workspace->GetDrawSupplier() : nullptr, name);
    controls->ChildPushBack(viewController->GetView());
    // A panel made at its frame's size may never hear of a size change: its rows take it now.
    orvui::ui::RectF r = UI_GetLocalBounds();
    // An empty bounds (a panel made before its frame has a size) skips this step; the first
    // UI_SizeChanged that brings a real width and height sizes the rows then.
    if (r.width > 0 && r.height > 0) {
        controls->UI_SetRect(r);
        viewController->UpdateSize(r);
    }
}

ProgressPanel::~ProgressPanel() = default;

void ProgressPanel::PopulateFlyoutMenu(orvui::utility::OS_Menu& menu) {
    menu.AppendSeparator(); // between the frame's items and the panel's
    menu.AppendItem(
        Localized(
            "$$$/orvworkspace/sharedui/ProgressPanel/FlyoutMenu/RemoveDoneJobs=Remove Done Progress Items"),
        RemoveDoneJobsCommand);
}

bool ProgressPanel::DoFlyoutMenuCommand(unsigned long command) {
    // Only the panel's own item is handled here; any other command returns false and is left
    // unhandled by the panel.
    if (command != RemoveDoneJobsCommand) {
        return false;
    }
    // This acts on the process-wide container's instance, not on this panel's controller alone.
    orvui::utility::ProgressCategoryContainer::GetInstance().RemoveDoneJobs();
    return true;
}

void ProgressPanel::DoGetSnapSizes(std::vector<orvworkspace::workspace::PointT>& sizes) const {
    // One preferred size is appended to whatever sizes the caller already collected.
    sizes.emplace_back(360, 580);
}

void ProgressPanel::UI_Draw(canvasor::Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), orvui::ui::GetColor(orvui::ui::color::PanelBackground));
}

void ProgressPanel::UI_SizeChanged() {
    // The base class handles the change first; the rows then follow the new bounds.
    TabPanel::UI_SizeChanged();
    orvui::ui::RectF r = UI_GetLocalBounds();
    // A panel squeezed to nothing (a collapsed frame) leaves its rows where they were.
    if (r.width > 0 && r.height > 0) {
        // The container is resized only while the panel has children; the controller is given the
        // size either way.
        if (ChildSize() > 0) {
            controls->UI_SetRect(r);
        }
        viewController->UpdateSize(r);
    }
}

} // namespace orvworkspace::sharedui
