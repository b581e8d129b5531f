// The start-up helper: the desktop, the screen when there is one, the main window and its
// workspace; the arrangement kept in a file; the event loop; the way out in order.
#include "hosting/Host.h"

#include "host/core/Error.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/ui/Desktop.h"
#include "manager/Manager.h"
#include "manager/WorkspaceDirs.h"
#include "persistence/WorkspaceDocument.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#ifdef ORV_WITH_SDL
#include "host/ui_sdl/SdlBackend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace orvworkspace::hosting {

using orvui::ui::Desktop;

// A panel type registered with a factory.
class Host::Creator : public workspace::TabCreator {
public:
    Creator(std::string type, PanelFactory make, PanelClosing closing)
        : TabCreator(std::move(type))
        , make_(std::move(make))
        , closing_(closing) {}
    boost::intrusive_ptr<workspace::TabPanel>
    CreateTabPanel(workspace::Workspace* ws, workspace::WorkspaceFrameBase* frame) const override {
        return make_(ws, frame);
    }
    bool HidesWhenClosed() const override { return closing_ == PanelClosing::Hide; }

private:
    PanelFactory make_;
    PanelClosing closing_;
};

// The screen, when the application shows on one.
struct Host::Screen {
#ifdef ORV_WITH_SDL
    std::unique_ptr<orvui::sdl::SdlBackend> backend;
#endif
};

namespace {

// Whether the process can reach a screen at all (an X or Wayland display).
bool HasScreen() {
    char const* x = std::getenv("DISPLAY");
    char const* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::u16string PathText(std::filesystem::path const& path) {
    return path.u16string();
}

} // namespace

namespace {
// The Host that owns the desktop now, if any.
Host const* living = nullptr;
} // namespace

Host::Host(HostOptions options)
    : screen_(std::make_unique<Screen>())
    , options_(std::move(options)) {
    if (living) {
        throw std::logic_error(
            "a second orvworkspace Host while the first lives: they would share one desktop");
    }
    Desktop::Reset();
    if (!options_.monitors.empty()) {
        Desktop::Get().SetMonitors(options_.monitors);
    }
    if (options_.display != Display::Headless) {
        std::string why = "the library was built without a display backend";
#ifdef ORV_WITH_SDL
        if (HasScreen()) {
            screen_->backend = orvui::sdl::SdlBackend::Open(why);
        } else {
            why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        }
#endif
        if (!IsOnScreen()) {
            if (options_.display == Display::Screen) {
                throw std::runtime_error("no screen to show on: " + why);
            }
            // Said, so that an application that meant to show and did not knows why.
            std::fprintf(stderr, "orvworkspace: running headless: %s\n", why.c_str());
        }
    }
    namespace style = orvui::ui::style;
    bool menu = !options_.menuTitles.empty();
    appWindow_ = Desktop::Get().CreateNativeWindow(
        options_.title, style::Popup | style::Caption | style::SizingFrame | style::Visible, 0, 0,
        options_.mainWindow, nullptr, menu);
    try {
        if (menu) {
            Desktop::Get().SetMenuBar(appWindow_, options_.menuTitles);
        }
        workspace_ = new workspace::Workspace;
        workspace_->AttachToClientApp(nullptr, nullptr, appWindow_, nullptr, false);
    } catch (...) {
        // Nothing half made is left behind: a destructor does not run for a constructor that threw.
        workspace_.reset();
        Desktop::Get().DestroyNativeWindow(appWindow_);
        throw;
    }
    living = this;
}

Host::~Host() {
    // On the way out there is no one left to ask; what cannot be kept is said on stderr.
    auto keep = [](char const* what, auto&& save) {
        try {
            save();
        } catch (std::exception const& error) {
            std::fprintf(stderr, "orvworkspace: %s was not saved: %s\n", what, error.what());
        }
    };
    keep("the arrangement", [&] { SaveLayout(); });
    if (manager_) {
        keep("the current workspace", [&] {
            if (manager_->HasCurrentWorkspace()) {
                manager_->SaveWorkspace(manager_->GetCurrentWorkspace());
            }
        });
        keep("the workspace settings", [&] { manager_->FlushManagerSettings(); });
        manager_.reset(); // before the workspace it manages
    }
    workspace_.reset();
    Desktop::Get().DestroyNativeWindow(appWindow_);
    screen_.reset(); // the screen closes last: nothing shows on it any more
    living = nullptr;
}

workspace::Workspace& Host::GetWorkspace() const {
    return *workspace_;
}

workspace::TopLevelWindow& Host::GetMainWindow() const {
    return *workspace_->GetMainTopLevelWindow();
}

bool Host::IsOnScreen() const {
#ifdef ORV_WITH_SDL
    return screen_ && screen_->backend != nullptr;
#else
    return false;
#endif
}

void Host::AddPanelType(std::string type, PanelFactory make, PanelClosing closing) {
    workspace_->RegisterTabCreator(new Creator(std::move(type), std::move(make), closing));
}

bool Host::Start(std::function<void(workspace::TopLevelWindow&)> const& makeDefault) {
    if (!options_.layoutFile.empty() && std::filesystem::exists(options_.layoutFile)) {
        bool read = false;
        try {
            orvcore::proplist::PropList document;
            orvcore::proplist::utils::LoadPropList(PathText(options_.layoutFile), document, true);
            read = true;
            if (workspace::RestoreWorkspace(*workspace_, document, true, true, false)) {
                return true;
            }
        } catch (orvcore::config::Error const& error) {
            // A damaged file must not stop the application: it starts with the default, and the
            // file stays as it was until the next save replaces it.
            std::fprintf(stderr, "orvworkspace: %s: %s; starting with the default arrangement\n",
                         options_.layoutFile.string().c_str(), error.what());
            if (read) {
                // A restore broken off part way (a panel's own code refused) left some of the kept
                // arrangement: the default starts from an empty main window all the same.
                orvcore::proplist::PropList none;
                none.SetValue("ORV_Wrkspce", std::string(workspace::WorkspaceDocumentVersion));
                none.SetValue("SerCfgMax", std::int32_t(0));
                try {
                    workspace::RestoreWorkspace(*workspace_, none, false, false, false);
                } catch (std::exception const& again) {
                    std::fprintf(stderr, "orvworkspace: the kept arrangement could not be cleared: %s\n",
                                 again.what());
                } catch (...) {
                    std::fprintf(stderr, "orvworkspace: the kept arrangement could not be cleared\n");
                }
            }
        }
    }
    if (makeDefault) {
        makeDefault(GetMainWindow());
    }
    return false;
}

void Host::SaveLayout() const {
    if (options_.layoutFile.empty() || !workspace_) {
        return;
    }
    orvcore::proplist::PropList document;
    workspace::SaveWorkspace(*workspace_, document, options_.title);
    if (options_.layoutFile.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(options_.layoutFile.parent_path(), ignored);
    }
    orvcore::proplist::utils::SavePropList(PathText(options_.layoutFile), document);
}

workspace::Manager& Host::UseManager(workspace::BuiltInWorkspaceProviderBase* builtIns,
                                     workspace::SystemWorkspaceProviderBase* system) {
    std::u16string saved, archived, settings;
    if (options_.preferencesFolder.empty()) {
        workspaceutils::GetWorkspaceDirs(nullptr, saved, archived, settings);
    } else {
        std::filesystem::path folder = options_.preferencesFolder;
        std::filesystem::create_directories(folder / "SavedWorkspaces");
        std::filesystem::create_directories(folder / "ArchivedWorkspaces");
        saved = PathText(folder / "SavedWorkspaces");
        archived = PathText(folder / "ArchivedWorkspaces");
        settings = PathText(folder / "WSMgrCfg");
    }
    manager_.reset(); // a second call starts over
    manager_ =
        std::make_unique<workspace::Manager>(*workspace_, saved, archived, settings, builtIns, system, false);
    manager_->Initialize();
    return *manager_;
}

bool Host::StartWorkspace(std::u16string const& name) {
    if (!manager_) {
        return false;
    }
    // The first workspace also puts the main window back where it was left; later switches leave it.
    manager_->SetSizeMainFrame(true);
    struct Afterwards {
        workspace::Manager& manager;
        ~Afterwards() { manager.SetSizeMainFrame(false); }
    } afterwards{*manager_};
    return manager_->SetCurrentWorkspace(name);
}

int Host::Run() {
#ifdef ORV_WITH_SDL
    if (screen_->backend) {
        screen_->backend->Run();
        return 0;
    }
#endif
    Desktop::Get().ProcessPendingWork();
    return 0;
}

} // namespace orvworkspace::hosting
