// The demo host: its workspace (whose workspace commands open the library's dialogs), the built-in
// workspaces it ships as builders, and the application that starts and stops it all as a host
// does: a manager over the preferences folders, the built-in provider, a system provider over the
// demo's folder of workspace files, the first workspace made current, and on exit the current
// workspace saved and the manager's settings flushed.
#pragma once

#include "host/ui/Menu.h"
#include "host/ui/UITypes.h"
#include "manager/Manager.h"
#include "manager/PlatformMenuHelperBase.h"
#include "manager/WorkspaceProviders.h"
#include "workspace/Workspace.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvdemo {

class DemoWorkspace : public orvworkspace::workspace::Workspace {
public:
    void SetManager(orvworkspace::workspace::ManagerBase* manager) { manager_ = manager; }
    orvworkspace::workspace::ManagerBase* GetManager() const { return manager_; }
    void DoWorkspaceCmdNew() override;
    void DoWorkspaceCmdDelete() override;
    void DoWorkspaceCmdReset() override;

private:
    orvworkspace::workspace::ManagerBase* manager_ = nullptr;
};

// "Editing", "Color", "Audio", "Effects" and "Diagnostics", laid out in code.
class BuiltInWorkspaces : public orvworkspace::workspace::BuiltInWorkspaceProviderBase {
public:
    explicit BuiltInWorkspaces(orvui::ui::RectT mainRect)
        : mainRect_(mainRect) {}
    // As a later release of the application would: "Editing" groups a Captions panel with the
    // effect controls (after them, in the source monitor's frame).
    void SetCaptionsRelease(bool on) { captions_ = on; }
    void GetWorkspaces(std::vector<std::u16string>& out) override;
    std::unique_ptr<orvworkspace::workspace::WorkspaceBuilder>
    CreateWorkspaceBuilder(std::u16string const& name,
                           orvworkspace::workspace::Workspace& workspace) override;

private:
    orvui::ui::RectT mainRect_;
    bool captions_ = false;
};

// Workspace files shipped with the demo (apps/demo/workspaces).
class ShippedWorkspaces : public orvworkspace::workspace::SystemWorkspaceProviderBase {
public:
    explicit ShippedWorkspaces(std::u16string folder)
        : folder_(std::move(folder)) {}
    void GetSystemWorkspaceFolder(std::u16string& folder) override { folder = folder_; }

private:
    std::u16string folder_;
};

class DemoApp {
public:
    static constexpr orvui::ui::RectT Monitor{0, 0, 1920, 1080};
    static constexpr orvui::ui::RectT MainRect{40, 30, 1600, 960};

    // Starts the host on the desktop: its main window, the workspace with its panel kinds, the
    // manager over the preferences folders, and the first workspace. captionsRelease starts it as
    // the release whose "Editing" has a Captions panel.
    DemoApp(std::u16string const& systemFolder, std::u16string const& firstWorkspace,
            bool captionsRelease = false);
    // Saves the current workspace and the manager's settings, as a host does on exit.
    ~DemoApp();
    DemoApp(DemoApp const&) = delete;
    DemoApp& operator=(DemoApp const&) = delete;

    // The main window's Window menu: the workspaces (kept by a menu helper), then new, delete and
    // reset, maximising the focused panel's frame (the ` key does it for the frame under the
    // pointer), then one item per panel kind, checked while it is shown.
    enum Command : unsigned long {
        NewWorkspace = 1,
        DeleteWorkspace = 2,
        ResetWorkspace = 3,
        MaximizeFrame = 4, // the frame of the focused panel, or back from a maximised one
        FirstPanel = 100,  // one per panel kind: the editor's (PanelTypes), then the diagnostic ones
    };
    orvui::utility::OS_Menu& GetWindowMenu();
    // The Window-menu item that closes and reopens a panel type; empty for a type the menu lacks.
    static std::u16string WindowMenuItemOf(std::string const& type);
    // A key the demo takes before the desktop does: ` maximises the frame under the pointer (or
    // restores it). True when the key was taken.
    bool HandleShortcut(char32_t key);
    // Opens the Window menu under its title in the menu bar and carries out the choice.
    void OpenWindowMenu();
    // Carries out a command of the Window menu; false for one it does not know.
    bool HandleCommand(unsigned long command);

    // Where things are on the desktop, one per line, for scripts that drive the demo from outside:
    // "dragging" while a drag is under way, "window INDEX main|floating LEFT TOP WIDTH HEIGHT" (each
    // window, chrome included), then its
    // "frame TYPE LEFT TOP WIDTH HEIGHT" (each frame, named by its front tab) and "tab TYPE X Y" (the
    // centre of each tab).
    void Describe(std::ostream& out) const;

    // From now on the built-in "Editing" has a Captions panel, as after an update: a user's copy
    // takes it when it is next loaded.
    void ReleaseCaptions() { builtIns_.SetCaptionsRelease(true); }
    // What the manager said it merged into users' copies, one line per panel type, as printed.
    std::vector<std::string> const& GetMergeNotices() const { return mergeNotices_; }

    DemoWorkspace& GetWorkspace() const { return *workspace_; }
    orvworkspace::workspace::Manager& GetManager() const { return *manager_; }
    orvui::ui::NativeWindow GetAppWindow() const { return appWindow_; }

private:
    static void OnWindowMessage(orvui::ui::OS_Event* event);
    // Says what an update brought into a user's copy of a workspace, and shows it.
    void OnPanelTypesMerged(std::u16string const& name,
                            std::vector<orvworkspace::workspace::MergedPanelType> const& merged, bool saved);

    orvui::ui::NativeWindow appWindow_ = 0;
    boost::intrusive_ptr<DemoWorkspace> workspace_;
    BuiltInWorkspaces builtIns_{MainRect};
    ShippedWorkspaces shipped_;
    std::unique_ptr<orvworkspace::workspace::Manager> manager_;
    orvui::utility::OS_Menu windowMenu_;
    std::unique_ptr<orvworkspace::workspace::PlatformMenuHelperBase> menuHelper_;
    std::vector<std::string> mergeNotices_;
};

} // namespace orvdemo
