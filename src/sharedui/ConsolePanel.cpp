// The console panel's views, state and forwarders.
#include "sharedui/ConsolePanel.h"

#include "host/core/Localizer.h"
#include "host/core/PropList.h"
#include "host/ui/Menu.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/Workspace.h"

namespace orvworkspace::sharedui {

using orvcore::config::Localized;
using orvui::sharedui::ConsoleView;

namespace {

ConsolePanel* instance = nullptr;

// The views in the order the flyout lists them, with their bit, text and command (the command is
// the view's number).
struct ViewItem {
    unsigned bit; // bit number in the set of views
    char const* text;
    ConsoleView::ViewState view;
};
constexpr ViewItem FlyoutViews[] = {
    {3, "$$$/orvworkspace/sharedui/ConsolePanel/Output=Output View", ConsoleView::Output},
    {0, "$$$/orvworkspace/sharedui/ConsolePanel/ConsoleView=Console View", ConsoleView::Console},
    {1, "$$$/orvworkspace/sharedui/ConsolePanel/DebugDatabaseView=Debug Database View",
     ConsoleView::DebugDatabase},
    {2, "$$$/orvworkspace/sharedui/ConsolePanel/TraceVolumeView=Trace Volume View", ConsoleView::TraceVolume},
    {4, "$$$/orvworkspace/sharedui/ConsolePanel/CodeProfilerView=Code Profiler View",
     ConsoleView::CodeProfiler},
};

} // namespace

boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
ConsolePanel::TabCreator::CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                                         orvworkspace::workspace::WorkspaceFrameBase* frame) const {
    return new ConsolePanel(
        workspace, frame, Localized("$$$/orvworkspace/sharedui/ConsolePanel/PanelConsoleTitle=Console"),
        nullptr, orvcore::utility::Flags<unsigned long>(DefaultViews), ConsoleView::Console);
}

ConsolePanel::ConsolePanel(orvworkspace::workspace::Workspace* workspace,
                           orvworkspace::workspace::WorkspaceFrameBase* frame, std::u16string const& name,
                           OSEventFunction eventHandler, orvcore::utility::Flags<unsigned long> viewSet,
                           ConsoleView::ViewState)
    : TabPanel(workspace, frame, true, GetTabType(), name, eventHandler)
    , views(viewSet) {
    consoleView = new ConsoleView(workspace ? workspace->GetDrawSupplier() : nullptr);
    consoleView->UI_SetRect(UI_GetLocalBounds());
    ChildPushBack(consoleView);
    consoleView->UI_Show(true);
    instance = this; // last: a panel whose making failed is never the instance
}

ConsolePanel::~ConsolePanel() {
    // The instance must never point at a panel that is gone.
    if (instance == this) {
        instance = nullptr;
    }
}

ConsolePanel* ConsolePanel::GetInstance() {
    return instance;
}

bool ConsolePanel::ProcessCommand(std::u16string const& text) {
    return consoleView->ProcessCommand(text);
}

bool ConsolePanel::ExecuteBatchFile(std::u16string const& path) {
    return consoleView->ExecuteBatchFile(path);
}

void ConsolePanel::Echo(std::u16string const& text) {
    consoleView->Echo(text);
}

void ConsolePanel::PostBuffer(std::string const& utf8) {
    consoleView->PostBuffer(utf8);
}

std::wostream& ConsolePanel::Out() {
    return consoleView->Out();
}

std::u16string ConsolePanel::GetOutput() const {
    return consoleView->GetOutput();
}

void ConsolePanel::ClearOutput() {
    consoleView->ClearOutput();
}

bool ConsolePanel::OpenLog(std::u16string const& path) {
    return consoleView->OpenLog(path);
}

void ConsolePanel::CloseLog() {
    consoleView->CloseLog();
}

void ConsolePanel::GotoNextCommand() {
    consoleView->GotoNextCommand();
}

void ConsolePanel::GotoPreviousCommand() {
    consoleView->GotoPreviousCommand();
}

void ConsolePanel::PopulateFlyoutMenu(orvui::utility::OS_Menu& menu) {
    menu.AppendSeparator(); // between the frame's items and the panel's
    for (ViewItem const& item : FlyoutViews) {
        if (views.IsSet(item.bit)) {
            menu.AppendItem(Localized(item.text), static_cast<unsigned long>(item.view), true,
                            consoleView->GetVisibleView() == item.view);
        }
    }
}

bool ConsolePanel::DoFlyoutMenuCommand(unsigned long command) {
    consoleView->ShowView(int(command));
    return true;
}

void ConsolePanel::DoSaveStateData(orvcore::proplist::PropList* list) {
    if (list) {
        list->SetValue("ConsoleViewState", std::int32_t(consoleView->GetVisibleView()));
    }
}

void ConsolePanel::DoLoadStateData(orvcore::proplist::PropList* list) {
    if (!list) {
        return;
    }
    std::int32_t view = 0;
    bool console = true;
    if (list->GetValue("ConsoleViewState", view)) {
        consoleView->ShowView(view);
    } else if (list->GetValue("DisplayConsoleView", console)) { // the older key
        consoleView->ShowView(console ? ConsoleView::Console : ConsoleView::DebugDatabase);
    } else {
        consoleView->ShowView(consoleView->GetVisibleView());
    }
}

void ConsolePanel::UI_Draw(canvasor::Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), orvui::ui::GetColor(orvui::ui::color::PanelBackground));
}

void ConsolePanel::UI_SizeChanged() {
    consoleView->UI_SetRect(UI_GetLocalBounds());
    TabPanel::UI_SizeChanged();
}

void ConsolePanel::UI_FocusChanged(int reason) {
    // The panel taking the focus hands it to the command line, so that typing reaches it; not when
    // the focus comes back with the window's activation (4) or a restore (5), where whatever had
    // it inside keeps it.
    bool handOn = UI_HasKeyboardFocus(false) && consoleView && reason != orvui::ui::FocusByActivation &&
                  reason != orvui::ui::FocusByRestore;
    TabPanel::UI_FocusChanged(reason);
    if (handOn) {
        consoleView->UI_GainKeyboardFocus(reason);
    }
}

} // namespace orvworkspace::sharedui
