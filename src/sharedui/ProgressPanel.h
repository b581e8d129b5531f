// The progress panel: a tab panel around the toolkit's view of the process's job list, a row per
// job under its category's heading, each with a cancel button. Its flyout removes the finished
// jobs; it prefers 360 × 580.
#pragma once

#include "host/ui/ProgressView.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"

#include <memory>
#include <string>

namespace orvworkspace::sharedui {

class ProgressPanel : public orvworkspace::workspace::TabPanel {
public:
    static constexpr unsigned long RemoveDoneJobsCommand = 500;

    class TabCreator : public orvworkspace::workspace::TabCreator {
    public:
        TabCreator()
            : orvworkspace::workspace::TabCreator(ProgressPanel::GetTabType()) {}
        boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
        CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                       orvworkspace::workspace::WorkspaceFrameBase* frame) const override;
    };

    ~ProgressPanel() override;
    static std::string GetTabType() { return "ProgressPanel"; }

    orvui::utility::ProgressCategoryContainerViewController& GetViewController() const {
        return *viewController;
    }
    orvui::ui::UI_SubView* GetControlsContainer() const { return controls.get(); }

    void PopulateFlyoutMenu(orvui::utility::OS_Menu& menu) override;
    bool DoFlyoutMenuCommand(unsigned long command) override;
    void UI_Draw(canvasor::Canvasor& c) override;
    void UI_SizeChanged() override;
    bool UI_SupportsCanvasor() const override { return true; }

private:
    ProgressPanel(orvworkspace::workspace::Workspace* workspace,
                  orvworkspace::workspace::WorkspaceFrameBase* frame, std::u16string const& name,
                  OSEventFunction eventHandler);
    void DoGetSnapSizes(std::vector<orvworkspace::workspace::PointT>& sizes) const override;

    std::unique_ptr<orvui::utility::ProgressCategoryContainerViewController> viewController;
    boost::intrusive_ptr<orvui::ui::UI_SubView> controls;
};

} // namespace orvworkspace::sharedui
