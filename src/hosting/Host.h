// A host's start-up, running and shutdown in a few lines. A Host makes the desktop's main window,
// attaches a workspace to it, registers the host's panel types, lays out the saved arrangement (or
// the host's default on a first start), runs the event loop on the screen when there is one (or
// returns at once headless), and on the way out saves the arrangement and takes everything down in
// order:
//
//   orvworkspace::hosting::HostOptions options;
//   options.title = u"Hello";
//   options.layoutFile = "hello-layout.xml";
//   orvworkspace::hosting::Host host(options);
//   host.AddPanelType<Notes>("notes");
//   host.Start([](orvworkspace::workspace::TopLevelWindow& main) { main.CreateRootFrame("notes", true, true);
//   }); return host.Run();
//
// One Host at a time: it owns the process's desktop (Desktop::Reset at construction), and a second
// one while the first lives throws std::logic_error. The screen is
// the SDL2 backend's, when the package was built with it; a host linked without it always runs
// headless. Everything runs on the thread that made the Host.
#pragma once

#include "host/ui/UITypes.h"
#include "workspace/TabCreator.h"

#include <boost/intrusive_ptr.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvworkspace::workspace {
class BuiltInWorkspaceProviderBase;
class Manager;
class SystemWorkspaceProviderBase;
class TopLevelWindow;
class Workspace;
class WorkspaceFrameBase;
} // namespace orvworkspace::workspace

namespace orvworkspace::hosting {

// Where the application shows.
enum class Display {
    Automatic, // on the screen when there is one, else headless
    Headless,  // never on a screen: tests and scripted runs
    Screen,    // on the screen or not at all: the Host's construction throws without one
};

// What closing a panel of a type does (the creator's answers, in one word).
enum class PanelClosing {
    Destroy, // the panel goes; reopening makes a new one
    Hide,    // the panel is kept, hidden, and comes back as it was
};

struct HostOptions {
    std::u16string title = u"orvworkspace";
    // The main window's place on a first start (later starts put it back where it was left).
    orvui::ui::RectT mainWindow{40, 30, 1280, 800};
    // The monitors of a headless run (screen coordinates); empty: one of 1920 × 1080. On a screen,
    // its own monitors count.
    std::vector<orvui::ui::RectT> monitors;
    Display display = Display::Automatic;
    // Where the arrangement is kept between runs: restored by Start, saved by SaveLayout and on the
    // way out. Empty: nothing is kept.
    std::filesystem::path layoutFile;
    // The titles of the main window's menu bar; none gives the window no menu bar.
    std::vector<std::u16string> menuTitles;
    // Where a manager (UseManager) keeps its workspaces and settings; empty: the user's preferences
    // folder ($ORV_PREFS_DIR, else $XDG_CONFIG_HOME/orvworkspace or ~/.config/orvworkspace).
    std::filesystem::path preferencesFolder;
};

class Host {
public:
    // Makes the desktop (and opens the screen as the options say), the main window and the
    // workspace attached to it. Throws std::runtime_error when Display::Screen finds no screen, and
    // std::logic_error while another Host lives.
    explicit Host(HostOptions options = {});
    // Saves the arrangement (SaveLayout; a failure is reported on stderr) and takes the workspace,
    // the main window and the screen down.
    ~Host();
    Host(Host const&) = delete;
    Host& operator=(Host const&) = delete;

    workspace::Workspace& GetWorkspace() const;
    workspace::TopLevelWindow& GetMainWindow() const;
    orvui::ui::NativeWindow GetAppWindow() const { return appWindow_; }
    // Whether the application shows on a screen (else it runs headless).
    bool IsOnScreen() const;

    // Registers a type of panel, made by `make` for a frame (or none). A panel class whose
    // constructor takes (Workspace*, WorkspaceFrameBase*) registers with AddPanelType<Panel>(type).
    using PanelFactory = std::function<boost::intrusive_ptr<workspace::TabPanel>(
        workspace::Workspace*, workspace::WorkspaceFrameBase*)>;
    void AddPanelType(std::string type, PanelFactory make, PanelClosing closing = PanelClosing::Destroy);
    template <typename Panel>
    void AddPanelType(std::string type, PanelClosing closing = PanelClosing::Destroy) {
        AddPanelType(
            std::move(type),
            [](workspace::Workspace* ws, workspace::WorkspaceFrameBase* frame) {
                return new Panel(ws, frame);
            },
            closing);
    }

    // Lays out the arrangement kept in the layout file, or, when there is none (or it cannot be
    // read: the reason goes to stderr and the file is left as it is), calls makeDefault with the
    // empty main window to build the first one. True when the kept arrangement was restored.
    bool Start(std::function<void(workspace::TopLevelWindow&)> const& makeDefault);
    // Writes the arrangement to the layout file (nothing without one). Throws the library's error
    // when it cannot be written.
    void SaveLayout() const;

    // Keeps arrangements as named workspaces instead of one layout file: the host's built-in ones
    // (and shipped files, with a system provider; both must outlive the Host), the user's copies and
    // new ones, in the preferences folder. Returns the manager, initialised. On the way out the
    // current workspace and the manager's settings are saved.
    workspace::Manager& UseManager(workspace::BuiltInWorkspaceProviderBase* builtIns,
                                   workspace::SystemWorkspaceProviderBase* system = nullptr);
    // Makes a workspace current at start, putting the main window back where it was left; false when
    // there is no such workspace (or no manager). A workspace that cannot be read or kept raises the
    // manager's error.
    bool StartWorkspace(std::u16string const& name);

    // Runs the event loop until the application is asked to quit (its window's close button, or
    // SIGINT or SIGTERM); headless, runs the work that is due and returns. Returns 0.
    int Run();

private:
    class Creator;
    struct Screen;

    // First made, last gone: the screen outlives everything shown on it.
    std::unique_ptr<Screen> screen_;
    HostOptions options_;
    orvui::ui::NativeWindow appWindow_ = 0;
    boost::intrusive_ptr<workspace::Workspace> workspace_;
    std::unique_ptr<workspace::Manager> manager_;
};

} // namespace orvworkspace::hosting
