// The console panel: a tab panel around the toolkit's console view (a command line over switchable
// views, with history and a log). Its flyout offers the views the panel was made with, checked at
// the visible one; the visible view is saved with the panel and restored. The most recently made
// console panel is the process's instance, through which the host reaches the console.
#pragma once

#include "host/core/Flags.h"
#include "host/ui/ConsoleView.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"

#include <boost/intrusive_ptr.hpp>
#include <ostream>
#include <string>

namespace orvworkspace::sharedui {

class ConsolePanel : public orvworkspace::workspace::TabPanel {
public:
    // The views' bits in the set of views the flyout offers.
    enum ViewBit : unsigned long {
        ConsoleViewBit = 1,
        DebugDatabaseViewBit = 2,
        TraceVolumeViewBit = 4,
        OutputViewBit = 8,
        CodeProfilerViewBit = 16,
    };
    // What the creator offers: every view but the output.
    static constexpr unsigned long DefaultViews =
        ConsoleViewBit | DebugDatabaseViewBit | TraceVolumeViewBit | CodeProfilerViewBit;

    class TabCreator : public orvworkspace::workspace::TabCreator {
    public:
        TabCreator()
            : orvworkspace::workspace::TabCreator(ConsolePanel::GetTabType()) {}
        boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
        CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                       orvworkspace::workspace::WorkspaceFrameBase* frame) const override;
    };

    // initialView is not consulted: the view first shown is the console view's own, or the one
    // the panel's saved state restores.
    ConsolePanel(orvworkspace::workspace::Workspace* workspace,
                 orvworkspace::workspace::WorkspaceFrameBase* frame, std::u16string const& name,
                 OSEventFunction eventHandler, orvcore::utility::Flags<unsigned long> views,
                 orvui::sharedui::ConsoleView::ViewState initialView);
    ~ConsolePanel() override;

    // The most recently made console panel still alive (null before the first, and once it goes).
    static ConsolePanel* GetInstance();
    static std::string GetTabType() { return "ConsolePanel"; }

    orvui::sharedui::ConsoleView* GetConsoleView() const { return consoleView.get(); }
    orvcore::utility::Flags<unsigned long> GetViews() const { return views; }

    // --- Forwarded to the console view ---
    bool ProcessCommand(std::u16string const& text);
    bool ExecuteBatchFile(std::u16string const& path);
    void Echo(std::u16string const& text);
    void PostBuffer(std::string const& utf8);
    std::wostream& Out();
    std::u16string GetOutput() const;
    void ClearOutput();
    bool OpenLog(std::u16string const& path);
    void CloseLog();
    void GotoNextCommand();
    void GotoPreviousCommand();

    void PopulateFlyoutMenu(orvui::utility::OS_Menu& menu) override;
    bool DoFlyoutMenuCommand(unsigned long command) override;
    void UI_Draw(canvasor::Canvasor& c) override;
    void UI_SizeChanged() override;
    void UI_FocusChanged(int reason) override;
    bool UI_SupportsCanvasor() const override { return true; }

private:
    void DoSaveStateData(orvcore::proplist::PropList* list) override;
    void DoLoadStateData(orvcore::proplist::PropList* list) override;

    boost::intrusive_ptr<orvui::sharedui::ConsoleView> consoleView;
    orvcore::utility::Flags<unsigned long> views;
};

} // namespace orvworkspace::sharedui
