// A host's life through the start-up helper: the default arrangement on a first start, the kept one
// on the next, a damaged file that starts the default and is left for the next save to replace, a
// save that cannot be written on the way out, the screen that must be there, and named workspaces
// through the manager.
#include "hosting/Host.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/PropList.h"
#include "host/ui/Desktop.h"
#include "manager/Manager.h"
#include "manager/WorkspaceProviders.h"
#include "persistence/WorkspaceBuilder.h"
#include "support/TempDir.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace orvworkspace;

namespace {

// A panel with no behaviour of its own: its title is its type string with each char widened to
// char16_t, so the ASCII type names here read the same in both forms.
class Plain : public workspace::TabPanel {
public:
    Plain(workspace::Workspace* ws, workspace::WorkspaceFrameBase* frame, std::string const& type)
        : TabPanel(ws, frame, false, type, std::u16string(type.begin(), type.end())) {}
};

// With the default empty path no layout file is named, so hosts built from Headless() alone have
// no kept arrangement to read or write.
hosting::HostOptions Headless(std::filesystem::path layout = {}) {
    hosting::HostOptions options;
    options.display = hosting::Display::Headless;
    options.layoutFile = std::move(layout);
    return options;
}

// Each factory captures its own std::string copy of the type and returns a new Plain, so a restore
// can rebuild any of these three types by name.
void AddTypes(hosting::Host& host) {
    for (char const* type : {"editor", "browser", "mixer"}) {
        host.AddPanelType(
            type, [type = std::string(type)](auto* ws, auto* frame) { return new Plain(ws, frame, type); });
    }
}

// Editor as the root with the browser docked to its right, which the layout string reports as
// "V(editor,browser)"; the tests compare against that string to tell a default start from a
// restore.
void Default(workspace::TopLevelWindow& main) {
    auto* editor = main.CreateRootFrame("editor", true, true);
    main.AddTabbedFrame(editor, "browser", workspace::LayoutManager::Right);
}

std::string Layout(hosting::Host const& host) {
    return workspace::WorkspaceUtils::LayoutString(host.GetMainWindow());
}

// Reads the whole file in binary so that byte-for-byte comparisons hold; a file that cannot be
// opened reads as an empty string.
std::string Read(std::filesystem::path const& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Start returns false when it had to call the default builder and true when it restored the kept
// file; Run returning 0 is the way out that writes the file.
TEST(Host, AFirstStartBuildsTheDefaultAndTheNextRestoresWhatWasLeft) {
    orvtest::TempDir dir;
    std::filesystem::path layout = dir.Path() / "kept" / "layout.xml"; // its folder is made on saving
    {
        hosting::Host host(Headless(layout));
        AddTypes(host);
        EXPECT_FALSE(host.Start(Default));
        EXPECT_EQ(Layout(host), "V(editor,browser)");
        EXPECT_FALSE(host.IsOnScreen());
        // The person adds the mixer under the editor before quitting.
        host.GetMainWindow().AddTabbedFrame(host.GetMainWindow().GetFrame(0), "mixer",
                                            workspace::LayoutManager::Bottom);
        EXPECT_EQ(host.Run(), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(layout));
    hosting::Host host(Headless(layout));
    AddTypes(host);
    bool defaultMade = false;
    // On a successful restore the default builder is never called, so the flag stays false.
    EXPECT_TRUE(host.Start([&](workspace::TopLevelWindow&) { defaultMade = true; }));
    EXPECT_FALSE(defaultMade);
    EXPECT_EQ(Layout(host), "V(H(editor,mixer),browser)");
}

TEST(Host, ADamagedFileStartsTheDefaultAndStaysUntilTheNextSave) {
    orvtest::TempDir dir;
    std::filesystem::path layout = dir.Path() / "layout.xml";
    // Valid XML up to an unclosed element, so the host fails to read it and falls back to the
    // default.
    std::ofstream(layout) << "<?xml version='1.0'?><prop.map version='4'><prop.list>";
    std::string damaged = Read(layout);
    {
        hosting::Host host(Headless(layout));
        AddTypes(host);
        EXPECT_FALSE(host.Start(Default));
        EXPECT_EQ(Layout(host), "V(editor,browser)");
        EXPECT_EQ(Read(layout), damaged) << "nothing is written before the host saves";
    }
    // The file is replaced only when the host is destroyed, which shows that the destructor saves.
    EXPECT_NE(Read(layout), damaged) << "the way out saved the arrangement over it";
}

// A kept arrangement whose restore a panel's own code breaks off with the library's error (its
// plug-in cannot reach its device, say) starts the default in an empty main window, not on top of
// the part restored.
TEST(Host, ARestoreAPanelBreaksOffStartsTheDefaultOnAnEmptyWindow) {
    orvtest::TempDir dir;
    std::filesystem::path layout = dir.Path() / "layout.xml";
    {
        // This first host's Start result is not checked; it only serves to leave "H(editor,mixer)"
        // saved on its way out.
        hosting::Host host(Headless(layout));
        AddTypes(host);
        host.Start([](workspace::TopLevelWindow& main) {
            auto* editor = main.CreateRootFrame("editor", true, true);
            main.AddTabbedFrame(editor, "mixer", workspace::LayoutManager::Right);
        });
    }
    hosting::Host host(Headless(layout));
    host.AddPanelType("editor", [](auto* ws, auto* frame) { return new Plain(ws, frame, "editor"); });
    host.AddPanelType("browser", [](auto* ws, auto* frame) { return new Plain(ws, frame, "browser"); });
    // The mixer factory always throws the library's error, so the kept arrangement cannot be
    // restored past its second frame.
    host.AddPanelType("mixer", [](auto*, auto*) -> workspace::TabPanel* {
        orvcore::config::ThrowError(orvcore::config::errors::UnableToAccessResource);
    });
    EXPECT_FALSE(host.Start(Default));
    EXPECT_EQ(Layout(host), "V(editor,browser)");
    // A single window shows that the partly restored frames were dropped rather than left beside
    // the default.
    EXPECT_EQ(host.GetWorkspace().GetWindows().size(), 1u);
}

TEST(Host, ASaveThatCannotBeWrittenIsReportedOnTheWayOutAndLosesNothingElse) {
    orvtest::TempDir dir;
    // A regular file named where the layout's folder must go, so creating that folder, and with it
    // the save, fails.
    std::filesystem::path blocker = dir.Path() / "file";
    std::ofstream(blocker) << "a file where the layout's folder should be";
    {
        hosting::Host host(Headless(blocker / "layout.xml"));
        AddTypes(host);
        host.Start(Default);
        EXPECT_ANY_THROW(host.SaveLayout());
    } // the destructor reports and carries on
    // The destructor's save attempt fails too, and it leaves no layout file behind.
    EXPECT_FALSE(std::filesystem::exists(blocker / "layout.xml"));
}

TEST(Host, OneAtATimeOnTheMonitorsItIsGiven) {
    hosting::HostOptions options = Headless();
    // The monitors are handed to the process-wide Desktop, which the assertions below read back.
    options.monitors = {orvui::ui::RectT(0, 0, 1280, 1024), orvui::ui::RectT(1280, 0, 1920, 1080)};
    hosting::Host host(options);
    EXPECT_EQ(orvui::ui::Desktop::Get().GetMonitors(), options.monitors);
    // A second host built while the first is alive throws std::logic_error and leaves the first
    // host's desktop untouched.
    EXPECT_THROW(hosting::Host second(Headless()), std::logic_error);
    EXPECT_EQ(orvui::ui::Desktop::Get().GetMonitors(), options.monitors) << "the first host's desktop stays";
}

TEST(Host, AScreenThatMustBeThereAndIsNotIsAnError) {
    // Both display variables are cleared so that no screen can be found; each is put back only if
    // it was set before.
    char const* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    char const* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    hosting::HostOptions options;
    options.display = hosting::Display::Screen;
    // Display::Screen demands a screen and throws std::runtime_error without one, while Automatic
    // quietly falls back to headless.
    EXPECT_THROW(hosting::Host host(options), std::runtime_error);
    options.display = hosting::Display::Automatic;
    hosting::Host host(options); // headless, said on stderr
    EXPECT_FALSE(host.IsOnScreen());
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    if (wayland) {
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    }
}

namespace {
// A provider with exactly one built-in workspace; for any other name it returns nullptr, which
// StartWorkspace reports as false.
class OneBuiltIn : public workspace::BuiltInWorkspaceProviderBase {
public:
    void GetWorkspaces(std::vector<std::u16string>& out) override { out.push_back(u"Editing"); }
    std::unique_ptr<workspace::WorkspaceBuilder> CreateWorkspaceBuilder(std::u16string const& name,
                                                                        workspace::Workspace& ws) override {
        if (name != u"Editing") {
            return nullptr;
        }
        auto builder = std::make_unique<workspace::WorkspaceBuilder>(ws, true, false);
        // With false as its first argument the splitter is reported as "H(editor,mixer)".
        builder->AddWindow(std::make_unique<workspace::SplitterBuilder>(
                               false, std::make_unique<workspace::FrameBuilder>("editor"),
                               std::make_unique<workspace::FrameBuilder>("mixer")),
                           orvui::ui::RectT(40, 30, 1000, 700), "");
        return builder;
    }
};
} // namespace

TEST(Host, AManagerKeepsTheNamedWorkspaceAsItWasLeft) {
    orvtest::TempDir dir;
    OneBuiltIn builtIns;
    hosting::HostOptions options = Headless();
    // The manager keeps the named workspaces and its settings under this folder, and both hosts
    // share it.
    options.preferencesFolder = dir.Path() / "prefs";
    {
        hosting::Host host(options);
        AddTypes(host);
        host.UseManager(&builtIns);
        EXPECT_FALSE(host.StartWorkspace(u"Nowhere"));
        ASSERT_TRUE(host.StartWorkspace(u"Editing"));
        EXPECT_EQ(Layout(host), "H(editor,mixer)");
        host.GetMainWindow().AddTabbedFrame(host.GetMainWindow().GetFrame(0), "browser",
                                            workspace::LayoutManager::Right);
    } // saves the current workspace and the settings
    hosting::Host host(options);
    AddTypes(host);
    host.UseManager(&builtIns);
    ASSERT_TRUE(host.StartWorkspace(u"Editing"));
    // The edited copy wins over the built-in: the browser docked to the editor's right gives
    // "H(V(editor,browser),mixer)".
    EXPECT_EQ(Layout(host), "H(V(editor,browser),mixer)");
}
