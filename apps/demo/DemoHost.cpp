// The demo workspace's commands, the built-in workspaces as builders, and the application's start-up,
// Window menu and shutdown; DemoHost.h says what each does for a host.
#include "DemoHost.h"
#include "DemoDiagnostics.h"

#include "DemoPanels.h"
#include "DemoTools.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/Error.h"
#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"
#include "host/ui/controls/TabWell.h"
#include "manager/WorkspaceDialogs.h"
#include "manager/WorkspaceDirs.h"
#include "persistence/WorkspaceBuilder.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/WorkspaceUtils.h"

#include <algorithm>
#include <cstdio>

namespace orvdemo {

using namespace orvworkspace::workspace;
using orvui::ui::Desktop;

// --- Workspace commands ---

void DemoWorkspace::DoWorkspaceCmdNew() {
    if (manager_) {
        orvworkspace::workspaceutils::RequestCreateNewWorkspace(GetDrawSupplier(), GetMainTopLevelWindow(),
                                                                *manager_);
    }
}

void DemoWorkspace::DoWorkspaceCmdDelete() {
    if (manager_) {
        orvworkspace::workspaceutils::ChooseDeleteWorkspace(GetDrawSupplier(), GetMainTopLevelWindow(),
                                                            *manager_);
    }
}

void DemoWorkspace::DoWorkspaceCmdReset() {
    if (manager_) {
        orvworkspace::workspaceutils::ConfirmRevertCurrWorkspace(GetDrawSupplier(), GetMainTopLevelWindow(),
                                                                 *manager_);
    }
}

// --- Built-in workspaces ---

namespace {

std::unique_ptr<BuilderBase> Frame(std::vector<std::string> types) {
    return std::make_unique<FrameBuilder>(std::move(types));
}

std::unique_ptr<BuilderBase> Split(bool sideBySide, float placement, std::unique_ptr<BuilderBase> first,
                                   std::unique_ptr<BuilderBase> second) {
    auto splitter = std::make_unique<SplitterBuilder>(sideBySide, std::move(first), std::move(second));
    splitter->SetSplitVal(placement);
    return splitter;
}

} // namespace

void BuiltInWorkspaces::GetWorkspaces(std::vector<std::u16string>& out) {
    out.insert(out.end(), {u"Editing", u"Color", u"Audio", u"Effects", u"Diagnostics"});
}

namespace {
// The panel kinds of the Window menu, in its order: the editor's, then the diagnostic ones.
std::vector<std::string> const& MenuPanelTypes() {
    static std::vector<std::string> const types = [] {
        std::vector<std::string> all = PanelTypes();
        all.insert(all.end(), DiagnosticPanelTypes().begin(), DiagnosticPanelTypes().end());
        return all;
    }();
    return types;
}
std::u16string MenuPanelName(std::string const& type) {
    for (std::string const& diagnostic : DiagnosticPanelTypes()) {
        if (diagnostic == type) {
            return DiagnosticPanelName(type);
        }
    }
    return PanelName(type);
}
} // namespace

std::unique_ptr<WorkspaceBuilder> BuiltInWorkspaces::CreateWorkspaceBuilder(std::u16string const& name,
                                                                            Workspace& workspace) {
    auto builder = std::make_unique<WorkspaceBuilder>(workspace, true, false);
    std::unique_ptr<BuilderBase> root;
    if (name == u"Editing") {
        // Monitors over the project and the timeline, meters at the side.
        std::vector<std::string> monitorTabs{"source", "controls"};
        if (captions_) {
            monitorTabs.push_back("captions");
        }
        root = Split(false, 0.5f, Split(true, 0.5f, Frame(monitorTabs), Frame({"program"})),
                     Split(true, 0.3f, Frame({"project", "media", "info"}),
                           Split(true, 0.92f, Frame({"timeline"}), Frame({"meters"}))));
    } else if (name == u"Color") {
        root = Split(true, 0.3f, Frame({"controls", "effects"}),
                     Split(false, 0.65f, Frame({"program"}), Frame({"timeline", "history"})));
    } else if (name == u"Audio") {
        root = Split(false, 0.45f, Split(true, 0.7f, Frame({"program"}), Frame({"meters"})),
                     Split(true, 0.3f, Frame({"project", "effects"}), Frame({"timeline"})));
    } else if (name == u"Diagnostics") {
        // The console over the jobs and the threads, the program monitor beside them to watch.
        root = Split(false, 0.6f,
                     Split(true, 0.6f, Frame({"ConsolePanel", "ORV_ThemeColorEditor"}), Frame({"program"})),
                     Split(true, 0.4f, Frame({"ProgressPanel"}), Frame({"ThreadPanel"})));
    } else if (name == u"Effects") {
        root = Split(true, 0.25f, Frame({"effects", "history"}),
                     Split(false, 0.55f, Split(true, 0.5f, Frame({"controls"}), Frame({"program"})),
                           Frame({"timeline"})));
    } else {
        return nullptr;
    }
    // A built-in laid out while the demo runs (chosen for the first time, or reset) keeps the main
    // window where the person has it; the demo's own rectangle is for a window not yet shown.
    orvui::ui::RectT rect = mainRect_;
    if (TopLevelWindow* main = workspace.GetMainTopLevelWindow(); main && main->UI_IsShown()) {
        rect = main->UI_GetGlobalStructureRect();
    }
    builder->AddWindow(std::move(root), rect, ToolsTabType); // the tool palette along the top
    return builder;
}

// --- The application ---

namespace {
// The running application, for the main window's message hook (a plain function).
DemoApp* running = nullptr;
} // namespace

DemoApp::DemoApp(std::u16string const& systemFolder, std::u16string const& firstWorkspace,
                 bool captionsRelease)
    : shipped_(systemFolder) {
    builtIns_.SetCaptionsRelease(captionsRelease);
    namespace style = orvui::ui::style;
    appWindow_ = Desktop::Get().CreateNativeWindow(
        u"orvdemo", style::Popup | style::Caption | style::SizingFrame | style::Visible, 0, 0, MainRect,
        nullptr, true);
    Desktop::Get().SetMenuBar(appWindow_, {u"Window"});
    workspace_ = new DemoWorkspace;
    RegisterPanelCreators(*workspace_);
    RegisterDiagnosticPanels(*workspace_);
    RegisterDemoCommands();
    RegisterToolIcons(*orvui::ui::UI_NodeManager::Get()->GetResourceManager());
    RegisterToolsCreator(*workspace_);
    workspace_->AttachToClientApp(nullptr, nullptr, appWindow_, nullptr, false);
    std::u16string saved, archived, settings;
    orvworkspace::workspaceutils::GetWorkspaceDirs(nullptr, saved, archived, settings);
    manager_ = std::make_unique<Manager>(*workspace_, saved, archived, settings, &builtIns_,
                                         systemFolder.empty() ? nullptr : &shipped_, false);
    workspace_->SetManager(manager_.get());
    // A panel an update brought into the user's own copy of a workspace is shown in front, and
    // said so.
    manager_->SetNewPanelTypesNotice([this](std::u16string const& name,
                                            std::vector<MergedPanelType> const& merged,
                                            bool written) { OnPanelTypesMerged(name, merged, written); });
    manager_->Initialize();
    // The host's items; the helper puts the workspaces above them.
    windowMenu_.AppendItem(u"New Workspace...", NewWorkspace);
    windowMenu_.AppendItem(u"Delete Workspace...", DeleteWorkspace);
    windowMenu_.AppendItem(u"Reset Workspace...", ResetWorkspace);
    windowMenu_.AppendSeparator();
    windowMenu_.AppendItem(u"Maximize Frame", MaximizeFrame);
    windowMenu_.AppendSeparator();
    for (std::size_t i = 0; i < MenuPanelTypes().size(); ++i) {
        windowMenu_.AppendItem(MenuPanelName(MenuPanelTypes()[i]), FirstPanel + i);
    }
    menuHelper_ = PlatformMenuHelperBase::NewPlatformMenuHelper(&windowMenu_, *manager_, {1000, 1999}, false);
    manager_->AddMenuHelper(menuHelper_.get());
    // The first workspace also puts the main window back where the person left it (kept on the
    // monitors there are now); switching workspaces later leaves the window where it is.
    manager_->SetSizeMainFrame(true);
    struct MainWindowStaysAfterwards {
        Manager& manager;
        ~MainWindowStaysAfterwards() { manager.SetSizeMainFrame(false); }
    } afterwards{*manager_};
    try {
        manager_->SetCurrentWorkspace(firstWorkspace);
    } catch (orvcore::config::Error const& error) {
        // A first workspace that cannot be read or kept (a damaged file, a full disk) must not
        // stop the application: it starts with none current, and the Window menu offers the rest.
        std::fprintf(stderr, "orvdemo: the workspace could not be opened: %s\n",
                     orvcore::utility::UTF16to8(error.Message()).c_str());
    }
    running = this;
    workspace_->GetMainTopLevelWindow()->UI_SetEventFunction(&DemoApp::OnWindowMessage);
}

void DemoApp::OnPanelTypesMerged(std::u16string const& name, std::vector<MergedPanelType> const& merged,
                                 bool saved) {
    using orvcore::utility::UTF16to8;
    for (MergedPanelType const& panel : merged) {
        std::string where = panel.placement == MergedPanelType::Placement::Tab     ? "a tab beside "
                            : panel.placement == MergedPanelType::Placement::Split ? "a frame beside "
                            : panel.placement == MergedPanelType::Placement::Bar   ? "a bar along the window"
                                                                                   : "the largest frame";
        if (!panel.neighbour.empty()) {
            where += UTF16to8(MenuPanelName(panel.neighbour));
        }
        std::string line = "orvdemo: the " + UTF16to8(name) + " workspace now has " +
                           UTF16to8(MenuPanelName(panel.tabType)) + ", in " + where;
        if (!saved) {
            line += " (not yet saved: the disk refused it)";
        }
        std::printf("%s\n", line.c_str());
        mergeNotices_.push_back(line);
        // The host's choice: the new panel comes to the front of its frame, to be noticed.
        TabPanel* shown = WorkspaceUtils::FindFirstTabOfType(*workspace_, panel.tabType);
        if (auto* frame = shown ? dynamic_cast<WorkspaceFrame*>(shown->GetFrame()) : nullptr) {
            frame->BringTabToFront(shown);
        }
    }
}

void DemoApp::OnWindowMessage(orvui::ui::OS_Event* event) {
    if (running && event->message == orvui::ui::message::MenuBarPressed && event->wParam == 0) {
        running->OpenWindowMenu();
    }
}

void DemoApp::Describe(std::ostream& out) const {
    if (workspace_->GetTracker()) {
        out << "dragging\n"; // a tab, frame or splitter bar, until it is released or cancelled
    }
    std::size_t index = 0;
    for (TopLevelWindow* window : workspace_->GetWindows()) {
        // Each window's place, chrome included ("main" or "floating"), then its frames and tabs.
        orvui::ui::RectT w = window->UI_GetGlobalStructureRect();
        out << "window " << index++ << ' ' << (window->IsMain() ? "main" : "floating") << ' ' << w.left << ' '
            << w.top << ' ' << w.width << ' ' << w.height << '\n';
        for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
            WorkspaceFrame* frame = window->GetFrame(f);
            if (!frame || !frame->GetFrontTabPanel()) {
                continue;
            }
            orvui::ui::RectT r = frame->UI_GetGlobalRect();
            out << "frame " << frame->GetFrontTabPanel()->GetTabType() << ' ' << r.left << ' ' << r.top << ' '
                << r.width << ' ' << r.height << '\n';
            for (long i = 0; i < frame->GetTabCount(); ++i) {
                orvui::ui::RectT tab = frame->GetTabWell()->GetTabGlobalRect(i);
                out << "tab " << frame->GetTabPanel(i)->GetTabType() << ' ' << tab.left + tab.width / 2 << ' '
                    << tab.top + tab.height / 2 << '\n';
            }
        }
    }
}

std::u16string DemoApp::WindowMenuItemOf(std::string const& type) {
    auto const& types = MenuPanelTypes();
    return std::find(types.begin(), types.end(), type) != types.end() ? MenuPanelName(type)
                                                                      : std::u16string();
}

bool DemoApp::HandleShortcut(char32_t key) {
    return key == U'`' && WorkspaceUtils::ToggleFrameMaximizationState(*workspace_);
}

orvui::utility::OS_Menu& DemoApp::GetWindowMenu() {
    // The panel items are checked while a panel of the kind shows.
    for (std::size_t i = 0; i < MenuPanelTypes().size(); ++i) {
        bool front = false;
        windowMenu_.CheckItem(FirstPanel + i,
                              WorkspaceUtils::TabIsShown(*workspace_, MenuPanelTypes()[i], front));
    }
    return windowMenu_;
}

void DemoApp::OpenWindowMenu() {
    unsigned long command = orvui::utility::UI_DoPopupMenu(
        GetWindowMenu(), Desktop::Get().GetMenuBarItemRect(appWindow_, 0), appWindow_);
    if (command) {
        HandleCommand(command);
    }
}

bool DemoApp::HandleCommand(unsigned long command) {
    if (menuHelper_->HandleCommand(command)) {
        return true;
    }
    switch (command) {
    case NewWorkspace:
        workspace_->DoWorkspaceCmdNew();
        return true;
    case DeleteWorkspace:
        workspace_->DoWorkspaceCmdDelete();
        return true;
    case ResetWorkspace:
        workspace_->DoWorkspaceCmdReset();
        return true;
    case MaximizeFrame: {
        TabPanel* focused = workspace_->GetFocusedTabPanel();
        auto* frame = focused ? dynamic_cast<WorkspaceFrame*>(focused->GetFrame()) : nullptr;
        TopLevelWindow* main = workspace_->GetMainTopLevelWindow();
        if (!frame && main && main->GetFrameCount() > 0) {
            frame = main->GetFrame(0);
        }
        WorkspaceUtils::ToggleThisFrameMaximizationState(*workspace_, frame);
        return true;
    }
    default:
        break;
    }
    if (command >= FirstPanel && command < FirstPanel + MenuPanelTypes().size()) {
        WorkspaceUtils::ToggleTabState(*workspace_, MenuPanelTypes()[command - FirstPanel], false);
        return true;
    }
    return false;
}

DemoApp::~DemoApp() {
    running = nullptr;
    CancelRunningJobs(); // a job at work stops at its next step rather than holding the exit up
    if (TopLevelWindow* main = workspace_->GetMainTopLevelWindow()) {
        main->UI_SetEventFunction(nullptr);
    }
    try {
        if (manager_->HasCurrentWorkspace()) {
            manager_->SaveWorkspace(manager_->GetCurrentWorkspace());
        }
    } catch (orvcore::config::Error const& error) {
        std::fprintf(stderr, "orvdemo: %s; the workspace's file is as it was\n",
                     orvcore::utility::UTF16to8(error.Message()).c_str());
    }
    try {
        manager_->FlushManagerSettings();
    } catch (orvcore::config::Error const& error) {
        // On the way out there is no one left to ask; say what was not kept.
        std::fprintf(stderr, "orvdemo: %s\n", orvcore::utility::UTF16to8(error.Message()).c_str());
    }
    workspace_->SetManager(nullptr);
    manager_->RemoveMenuHelper(menuHelper_.get());
    menuHelper_.reset();
    manager_.reset();
    workspace_.reset();
    Desktop::Get().DestroyNativeWindow(appWindow_);
}

} // namespace orvdemo
