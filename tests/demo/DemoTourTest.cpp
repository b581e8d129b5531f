// The demo's headless tour, step by step on the headless desktop: every step leaves a snapshot, the
// arrangement changes as the step says, and the final document holds what the screen shows.
#include "DemoDiagnostics.h"
#include "DemoHost.h"
#include "DemoTools.h"
#include "Render.h"
#include "Tour.h"

#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/ProgressCategoryContainer.h"
#include "host/ui/controls/TabWell.h"
#include "persistence/WorkspaceDocument.h"
#include "sharedui/ProgressPanel.h"
#include "sharedui/ThreadPanel.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolsTab.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"
#include "support/SnapshotOnFailure.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "workspace/TabDragger.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/WorkspaceUtils.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

using orvcore::proplist::PropList;
using orvtest::TempDir;
using orvworkspace::workspace::LayoutManager;
using orvworkspace::workspace::TabPanel;
using orvworkspace::workspace::TopLevelWindow;
using orvworkspace::workspace::WorkspaceFrame;
namespace WorkspaceUtils = orvworkspace::workspace::WorkspaceUtils;

namespace {

// Frames in a saved window list, placeholders of closed frames not counted.
int FramesIn(PropList const& list) {
    int frames = 0;
    for (std::string const& key : list.Keys()) {
        if (PropList const* sub = list.GetSubList(key)) {
            frames += (key == "Frame") + FramesIn(*sub);
        }
    }
    return frames;
}

class DemoTour : public orvtest::DesktopScenario {
protected:
    void SetUp() override {
        setenv("ORV_PREFS_DIR", (out.Path() / "prefs").c_str(), 1);
        std::filesystem::create_directories(out.Path() / "prefs");
        orvtest::DesktopScenario::SetUp();
        orvui::ui::Desktop::Get().SetMonitors({orvdemo::DemoApp::Monitor});
        std::string shipped = ORVDEMO_WORKSPACES_DIR;
        app = std::make_unique<orvdemo::DemoApp>(std::u16string(shipped.begin(), shipped.end()), u"Editing");
    }
    void CloseWindows() override { app.reset(); }
    // Before the demo goes: a tour step that leaves a drag, an overlay, a broken split tree or a
    // stray window behind fails the test.
    void TearDown() override {
        for (std::string const& leftover : orvtest::LeftBehind(app->GetWorkspace(), windowsLeft)) {
            ADD_FAILURE() << leftover;
        }
        orvtest::DesktopScenario::TearDown();
        unsetenv("ORV_PREFS_DIR");
    }
    // Frames of the main window, and how many windows there are.
    std::pair<unsigned long, std::size_t> Shape() const {
        auto& workspace = app->GetWorkspace();
        return {workspace.GetMainTopLevelWindow()->GetFrameCount(), workspace.GetWindows().size()};
    }
    // The main window's frame with a tab of the type.
    WorkspaceFrame* FrameOf(std::string const& type) const {
        TopLevelWindow* main = app->GetWorkspace().GetMainTopLevelWindow();
        for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
            for (long i = 0; i < main->GetFrame(f)->GetTabCount(); ++i) {
                if (main->GetFrame(f)->GetTabPanel(i)->GetTabType() == type) {
                    return main->GetFrame(f);
                }
            }
        }
        return nullptr;
    }

    TempDir out;
    std::unique_ptr<orvdemo::DemoApp> app;
    std::size_t windowsLeft = 1; // the main window, and floating ones a test leaves on purpose
};

} // namespace

TEST_F(DemoTour, EveryStepDoesWhatItSaysAndLeavesASnapshot) {
    orvdemo::Tour tour(*app, out.Path() / "tour");
    using Form = std::pair<unsigned long, std::size_t>;
    // Each line of the built-in tour with the main window's frames and the windows after it.
    std::vector<std::pair<std::string, Form>> const steps{
        {"menu Diagnostics", {4, 1}},
        {"theme light.xml", {4, 1}},
        {"console render.previews 3", {4, 1}},
        {"console audio.conform 1", {4, 1}},
        {"theme dark.xml", {4, 1}},
        {"menu Editing", {5, 1}},
        {"drag controls onto program right", {6, 1}},
        {"float info 1700 400", {6, 2}},
        {"drag info onto timeline bottom", {7, 1}},
        {"maximize timeline", {7, 1}},
        {"maximize timeline", {7, 1}},
        {"menu Audio Meters", {6, 1}},
        {"menu Audio Meters", {7, 1}},
        {"tool Razor", {7, 1}},
        {"tool Rolling Edit", {7, 1}},
        {"new My Edit", {7, 1}},
        {"menu Color", {3, 1}},
        {"release captions", {3, 1}},
        {"menu Editing", {7, 1}},
        {"switch My Edit", {7, 1}},
        {"reset", {7, 1}},
    };
    EXPECT_EQ(Shape(), Form(5, 1));
    std::istringstream script(orvdemo::Tour::BuiltInScript());
    std::size_t checked = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        ASSERT_LT(checked, steps.size());
        ASSERT_EQ(line, steps[checked].first);
        ASSERT_NO_THROW(tour.Run(line)) << line;
        EXPECT_EQ(Shape(), steps[checked].second) << line;
        if (line.rfind("tool ", 0) == 0) {
            EXPECT_EQ(orvdemo::ActiveToolName(), orvcore::utility::UTF8to16(line.substr(5)))
                << "picked with clicks on the palette";
        }
        if (line == "menu Editing" && checked > 10) {
            // The update's Captions joined the effect controls where the user moved them (beside
            // the program monitor, not with the source monitor), and the demo shows it in front.
            WorkspaceFrame* captions = FrameOf("captions");
            ASSERT_NE(captions, nullptr);
            EXPECT_EQ(captions, FrameOf("controls"));
            EXPECT_NE(captions, FrameOf("source"));
            EXPECT_EQ(captions->GetFrontTabPanel()->GetTabType(), "captions");
            EXPECT_EQ(
                app->GetMergeNotices(),
                std::vector<std::string>{
                    "orvdemo: the Editing workspace now has Captions, in a tab beside Effect Controls"});
        }
        if (line == "maximize timeline") {
            bool maximized =
                app->GetWorkspace().GetMainTopLevelWindow()->GetLayoutManager()->GetMaximizedFrame();
            EXPECT_EQ(maximized, checked == 9) << "the first press maximises, the second restores";
        }
        ++checked;
    }
    EXPECT_EQ(checked, steps.size());
    EXPECT_EQ(app->GetManager().GetCurrentWorkspace(), u"My Edit");

    // A snapshot for the start and for every step, and those taken in the middle of steps: the
    // Window menu open (the first time), each drag with the pointer in its zone, the sub-tool menu
    // open, and the new-workspace and reset dialogs; each a real PNG of the screen.
    std::vector<std::string> between;
    for (auto const& file : tour.GetSnapshots()) {
        std::string name = file.filename().string();
        for (char const* kind :
             {"window-menu", "drag-over", "tool-menu", "new-workspace-dialog", "reset-dialog"}) {
            if (name.find(kind) != std::string::npos) {
                between.push_back(kind);
            }
        }
    }
    EXPECT_EQ(between, (std::vector<std::string>{"window-menu", "drag-over", "drag-over", "tool-menu",
                                                 "new-workspace-dialog", "reset-dialog"}));
    ASSERT_EQ(tour.GetSnapshots().size(), steps.size() + 1 + between.size());
    for (auto const& file : tour.GetSnapshots()) {
        std::ifstream png(file, std::ios::binary);
        char magic[8] = {};
        png.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << file;
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << file;
    }

    // The final document holds the seven frames on screen, and the graph names them all.
    tour.WriteFinalDocuments();
    PropList document;
    orvcore::proplist::utils::LoadPropList(orvtest::TempDir::PathU16(out.Path() / "tour" / "workspace.xml"),
                                           document, true);
    EXPECT_EQ(FramesIn(document), 7);
    std::ifstream dot(out.Path() / "tour" / "layout.dot");
    std::string graph((std::istreambuf_iterator<char>(dot)), std::istreambuf_iterator<char>());
    EXPECT_EQ(graph.rfind("digraph layout {", 0), 0u);
    // Each panel is a node of the graph, not only a word of the heading layout line.
    for (char const* type : {"source", "program", "controls", "project", "timeline", "info", "meters"}) {
        std::size_t at = graph.find(std::string("label=\"") + type);
        if (at == std::string::npos) {
            at = graph.find(std::string("\\n") + type);
        }
        EXPECT_NE(at, std::string::npos) << type << " is no node of\n" << graph;
    }
    std::string heading = "// " + WorkspaceUtils::LayoutString(*app->GetWorkspace().GetMainTopLevelWindow());
    EXPECT_NE(graph.find(heading), std::string::npos) << graph;
}

TEST_F(DemoTour, ABadLineIsReportedWithItsNumberAndChangesNothing) {
    orvdemo::Tour tour(*app, out.Path() / "tour");
    std::istringstream script("# a user's tour\n"
                              "drag controls onto program right\n"
                              "drag nothing onto program right\n");
    try {
        tour.RunScript(script);
        FAIL() << "the bad line was accepted";
    } catch (orvdemo::TourError const& e) {
        EXPECT_EQ(std::string(e.what()), "line 3: no panel of type 'nothing' is shown");
    }
    EXPECT_EQ(Shape(), std::make_pair(6ul, std::size_t(1)));
    for (char const* bad : {"jump", "drag source onto program sideways", "switch Nowhere", "float info",
                            "float info here there", "toggle unicorn", "menu Nothing", "tool Scissors"}) {
        EXPECT_THROW(tour.Run(bad), orvdemo::TourError) << bad;
    }
    EXPECT_EQ(Shape(), std::make_pair(6ul, std::size_t(1)));
    // The start, the one good step (with the pointer in its zone first), and the Window menu as it
    // opened for the item it lacks: no bad step leaves a snapshot of its own.
    ASSERT_EQ(tour.GetSnapshots().size(), 4u);
    EXPECT_NE(tour.GetSnapshots()[1].filename().string().find("drag-over"), std::string::npos);
    EXPECT_NE(tour.GetSnapshots()[3].filename().string().find("window-menu"), std::string::npos);
}

TEST_F(DemoTour, TheShippedWorkspaceIsOfferedAndCopiedWhenChosen) {
    windowsLeft = 2; // the Review workspace floats its meters
    std::vector<std::u16string> names;
    app->GetManager().GetWorkspaces(names);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Audio", u"Color", u"Diagnostics", u"Editing", u"Effects",
                                                  u"Review"}));
    ASSERT_TRUE(app->GetManager().SetCurrentWorkspace(u"Review"));
    // Its floating meters come with it; the user's copy is made, the shipped file left alone.
    EXPECT_EQ(Shape(), std::make_pair(5ul, std::size_t(2)));
    EXPECT_TRUE(app->GetManager().GetWorkspaceTable().count(u"Review"));
    std::u16string path = app->GetManager().GetWorkspaceTable().at(u"Review")->GetFilePath();
    std::string shipped = ORVDEMO_WORKSPACES_DIR;
    EXPECT_EQ(std::string(path.begin(), path.end()).rfind(shipped, 0), std::string::npos);
}

TEST_F(DemoTour, TheWindowMenuListsTheWorkspacesAboveTheHostsItemsWithCheckMarks) {
    windowsLeft = 2; // the History panel, made from the menu, opens in a window of its own
    auto const& menu = app->GetWindowMenu();
    std::vector<std::u16string> texts;
    for (auto const& item : menu.Items()) {
        texts.push_back(item.separator ? u"-" : item.text);
    }
    std::vector<std::u16string> top(texts.begin(), texts.begin() + 7);
    EXPECT_EQ(top, (std::vector<std::u16string>{u"Audio", u"Color", u"Diagnostics", u"Editing", u"Effects",
                                                u"Review", u"-"}));
    std::vector<std::u16string> bottom(texts.end() - 6, texts.end());
    EXPECT_EQ(bottom, (std::vector<std::u16string>{u"History", u"Captions", u"Console", u"Progress",
                                                   u"Threads", u"Theme Colors"}))
        << "the diagnostic panels after the editor's";
    auto checked = [&](std::u16string const& text) {
        for (auto const& item : menu.Items()) {
            if (item.text == text) {
                return item.checked;
            }
        }
        ADD_FAILURE() << "no item";
        return false;
    };
    EXPECT_TRUE(checked(u"Editing"));
    EXPECT_FALSE(checked(u"Color"));
    EXPECT_TRUE(checked(u"Timeline"));
    EXPECT_FALSE(checked(u"History"));                                 // not in the Editing workspace
    ASSERT_TRUE(app->HandleCommand(orvdemo::DemoApp::FirstPanel + 9)); // History
    EXPECT_TRUE(app->GetWindowMenu().Items().at(texts.size() - 6).checked);
    ASSERT_TRUE(app->HandleCommand(orvdemo::DemoApp::FirstPanel + 13)); // Threads
    EXPECT_TRUE(app->GetWindowMenu().Items().at(texts.size() - 2).checked);
    windowsLeft = 3;
    EXPECT_FALSE(app->HandleCommand(99999));

    // Maximise the focused panel's frame, and back.
    auto& workspace = app->GetWorkspace();
    TabPanel* timeline = orvworkspace::workspace::WorkspaceUtils::FindFirstTabOfType(workspace, "timeline");
    workspace.SetFocusedTabPanel(timeline);
    LayoutManager* layout = workspace.GetMainTopLevelWindow()->GetLayoutManager();
    ASSERT_TRUE(app->HandleCommand(orvdemo::DemoApp::MaximizeFrame));
    ASSERT_NE(layout->GetMaximizedFrame(), nullptr);
    EXPECT_EQ(layout->GetMaximizedFrame(),
              dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(timeline->GetFrame())->GetLMFrame());
    ASSERT_TRUE(app->HandleCommand(orvdemo::DemoApp::MaximizeFrame));
    EXPECT_EQ(layout->GetMaximizedFrame(), nullptr);
}

TEST_F(DemoTour, AFirstWorkspaceThatCannotBeKeptLeavesTheDemoRunningWithNoneCurrent) {
    app.reset();
    // A first start in a fresh preferences folder, on a full disk: the built-in's first copy cannot
    // be written.
    std::filesystem::create_directories(out.Path() / "fresh");
    setenv("ORV_PREFS_DIR", (out.Path() / "fresh").c_str(), 1);
    ASSERT_TRUE(orvtest::WithFileSizeLimit(100, [&] {
        std::string shipped = ORVDEMO_WORKSPACES_DIR;
        EXPECT_NO_THROW(app = std::make_unique<orvdemo::DemoApp>(
                            std::u16string(shipped.begin(), shipped.end()), u"Editing"));
    }));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetManager().GetCurrentWorkspace(), u"");
    // With room again, the Window menu's workspaces work as ever.
    EXPECT_TRUE(app->GetManager().SetCurrentWorkspace(u"Editing"));
}

TEST_F(DemoTour, TheToolPaletteAlongTheTopSurvivesSaveAndRestore) {
    auto* main = app->GetWorkspace().GetMainTopLevelWindow();
    auto* palette =
        dynamic_cast<orvworkspace::sharedui::ToolsTab*>(main->GetStaticElement(LayoutManager::Top));
    ASSERT_NE(palette, nullptr) << "the built-in workspaces put the palette along the top";
    EXPECT_TRUE(palette->IsRegularTab()) << "as a border strip (the flag reads so)";
    orvtest::Click(orvtest::Middle(orvdemo::FindTool(u"Pen").button->UI_GetGlobalRect()));
    EXPECT_EQ(orvdemo::ActiveToolName(), u"Pen");
    PropList first;
    SaveWorkspace(app->GetWorkspace(), first, u"Editing");
    ASSERT_TRUE(RestoreWorkspace(app->GetWorkspace(), first, true, true, false));
    PropList second;
    SaveWorkspace(app->GetWorkspace(), second, u"Editing");
    EXPECT_TRUE(first == second);
    auto* back = dynamic_cast<orvworkspace::sharedui::ToolsTab*>(main->GetStaticElement(LayoutManager::Top));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsRegularTab());
    EXPECT_EQ(orvdemo::ActiveToolName(), u"Pen");
}

TEST_F(DemoTour, ThePalettesGripperTearsItOffIntoAFloatingWindowAsATab) {
    auto* main = app->GetWorkspace().GetMainTopLevelWindow();
    auto* palette =
        dynamic_cast<orvworkspace::sharedui::ToolsTab*>(main->GetStaticElement(LayoutManager::Top));
    ASSERT_NE(palette, nullptr);
    auto* strip = dynamic_cast<orvworkspace::workspace::TablessWorkspaceFrame*>(palette->GetFrame());
    ASSERT_NE(strip, nullptr);
    orvtest::Click(orvtest::Middle(strip->GetDragger()->UI_GetGlobalRect()));
    windowsLeft = 2;
    EXPECT_FALSE(main->HasStaticElement(LayoutManager::Top));
    ASSERT_EQ(app->GetWorkspace().GetWindows().size(), 2u);
    auto* floating = app->GetWorkspace().GetWindows()[1];
    EXPECT_EQ(floating->GetRootFrame()->GetFrontTabPanel(), palette);
    EXPECT_FALSE(palette->IsRegularTab()) << "a tab again, laid out as one";
    EXPECT_EQ(palette->GetToolsContainer()->UI_GetRect().height, 25);
    EXPECT_TRUE(palette->UI_WantsKeyboardFocus());
}

TEST_F(DemoTour, ThePalettesGripperShowsTheThemesGradient) {
    auto* main = app->GetWorkspace().GetMainTopLevelWindow();
    auto* strip = dynamic_cast<orvworkspace::workspace::TablessWorkspaceFrame*>(
        main->GetStaticElement(LayoutManager::Top)->GetFrame());
    ASSERT_NE(strip, nullptr);
    orvui::ui::RectT gripper = strip->GetDragger()->UI_GetGlobalRect();
    canvasor::Image screen = orvui::ui::Desktop::Get().Snapshot();
    // The dots of the gripper are drawn over the gradient; its left column is the gradient alone.
    canvasor::ColorRGBA top = screen.Pixel(gripper.left, gripper.top);
    canvasor::ColorRGBA bottom = screen.Pixel(gripper.left, gripper.Bottom() - 1);
    canvasor::ColorRGBA from = orvui::ui::GetColor(orvui::ui::color::GripperTop);
    canvasor::ColorRGBA to = orvui::ui::GetColor(orvui::ui::color::GripperBottom);
    auto near = [](canvasor::ColorRGBA a, canvasor::ColorRGBA b) {
        return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
    };
    EXPECT_TRUE(near(top, from)) << top.r << "," << top.g << "," << top.b;
    EXPECT_TRUE(near(bottom, to)) << bottom.r << "," << bottom.g << "," << bottom.b;
    EXPECT_FALSE(near(top, bottom)) << "a gradient, not one colour";
}

TEST_F(DemoTour, ACommandTypedInTheConsoleStartsJobsThatShowAndCanBeCancelled) {
    orvdemo::SetJobStepMilliseconds(20);
    orvdemo::Tour tour(*app, out.Path() / "tour");
    ASSERT_NO_THROW(tour.Run("menu Diagnostics"));
    auto& workspace = app->GetWorkspace();
    long index = -1;
    auto* progress = dynamic_cast<orvworkspace::sharedui::ProgressPanel*>(
        WorkspaceUtils::FindFirstTabOfType(workspace, "ProgressPanel", &index));
    auto* threads = dynamic_cast<orvworkspace::sharedui::ThreadPanel*>(
        WorkspaceUtils::FindFirstTabOfType(workspace, "ThreadPanel", nullptr));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(threads, nullptr);
    auto& jobs = orvui::utility::ProgressCategoryContainer::GetInstance();
    jobs.RemoveAllJobs();

    // Typed through the keyboard into the console's command line.
    ASSERT_NO_THROW(tour.Run("console render.previews 2"));
    std::vector<orvui::utility::JobInfo> list = jobs.GetJobs();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(progress->GetViewController().GetView()->ChildSize(), 3u) << "a heading and a row per job";
    bool workersBusy = false;
    for (std::size_t i = 0; i < threads->GetRowCount(); ++i) {
        if (threads->GetRowName(i).rfind("worker", 0) == 0) {
            for (auto const& span : threads->GetRowHistory(i)->GetSamples()) {
                workersBusy = workersBusy || span.end > threads->GetRowHistory(i)->GetStart();
            }
        }
    }
    EXPECT_TRUE(workersBusy) << "the renders' work shows on the workers' rows";

    // The user cancels the second render with its button; the first runs to its end.
    auto* cancel = progress->GetViewController().GetCancelButton(list[1].id);
    ASSERT_NE(cancel, nullptr);
    orvtest::Click(orvtest::Middle(cancel->UI_GetGlobalRect()));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto finished = [&] {
        for (auto const& job : jobs.GetJobs()) {
            if (job.state == orvui::utility::JobState::Running) {
                return false;
            }
        }
        return true;
    };
    while (!finished() && std::chrono::steady_clock::now() < until) {
        orvui::ui::Desktop::Get().ProcessPendingWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    list = jobs.GetJobs();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].state, orvui::utility::JobState::Done);
    EXPECT_EQ(list[1].state, orvui::utility::JobState::Cancelled);

    // The flyout's item takes the finished jobs away.
    auto* frame = dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(progress->GetFrame());
    ASSERT_NE(frame, nullptr);
    frame->DoTabMenuCommand(index, orvworkspace::sharedui::ProgressPanel::RemoveDoneJobsCommand);
    orvui::ui::Desktop::Get().ProcessPendingWork();
    EXPECT_TRUE(jobs.GetJobs().empty());
    EXPECT_EQ(progress->GetViewController().GetView()->ChildSize(), 0u);
    orvdemo::SetJobStepMilliseconds(25);
}

TEST_F(DemoTour, TheDescriptionOfTheScreenIsWrittenAgainAfterEveryStep) {
    orvdemo::Tour tour(*app, out.Path() / "tour");
    std::filesystem::path where = out.Path() / "describe.txt";
    tour.SetDescribeFile(where);
    auto read = [&] {
        std::ifstream in(where);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read().find("frame controls"), std::string::npos) << "the controls are a tab behind the source";
    ASSERT_NO_THROW(tour.Run("drag controls onto program right"));
    EXPECT_NE(read().find("frame controls"), std::string::npos) << "a frame of their own now:\n" << read();
}

TEST_F(DemoTour, ARestartPutsTheMainWindowBackWhereItWasAndOnAMonitorThatIsStillThere) {
    orvui::ui::Desktop& desktop = orvui::ui::Desktop::Get();
    orvui::ui::NativeWindow window = app->GetAppWindow();
    // The person drags the window by its title bar and makes it smaller by its corner.
    orvui::ui::RectT r = desktop.GetWindowRect(window);
    orvtest::Drag(orvui::ui::PointT(r.left + 300, r.top + 8), orvui::ui::PointT(r.left + 420, r.top + 68));
    r = desktop.GetWindowRect(window);
    orvtest::Drag(orvui::ui::PointT(r.Right() - 1, r.Bottom() - 1),
                  orvui::ui::PointT(r.Right() - 201, r.Bottom() - 101));
    orvui::ui::RectT left = desktop.GetWindowRect(window);
    ASSERT_NE(left, orvdemo::DemoApp::MainRect);
    std::string shipped = ORVDEMO_WORKSPACES_DIR;
    std::u16string folder(shipped.begin(), shipped.end());
    app.reset(); // saves, as on quitting
    app = std::make_unique<orvdemo::DemoApp>(folder, u"Editing");
    EXPECT_EQ(desktop.GetWindowRect(app->GetAppWindow()), left);
    // Switching workspaces leaves the window where it is.
    ASSERT_TRUE(app->GetManager().SetCurrentWorkspace(u"Color"));
    EXPECT_EQ(desktop.GetWindowRect(app->GetAppWindow()), left);
    ASSERT_TRUE(app->GetManager().SetCurrentWorkspace(u"Editing"));

    // Left on a second monitor that is gone at the next start, it comes back on the first.
    orvui::ui::RectT second(orvdemo::DemoApp::Monitor.Right(), 0, 1920, 1080);
    desktop.SetMonitors({orvdemo::DemoApp::Monitor, second});
    r = desktop.GetWindowRect(app->GetAppWindow());
    orvtest::Drag(
        orvui::ui::PointT(r.left + 300, r.top + 8),
        orvui::ui::PointT(second.left + 300 + (r.left - orvdemo::DemoApp::Monitor.left), r.top + 8));
    ASSERT_TRUE(second.Contains(orvui::ui::PointT(desktop.GetWindowRect(app->GetAppWindow()).left,
                                                  desktop.GetWindowRect(app->GetAppWindow()).top)));
    app.reset();
    desktop.SetMonitors({orvdemo::DemoApp::Monitor});
    app = std::make_unique<orvdemo::DemoApp>(folder, u"Editing");
    orvui::ui::RectT back = desktop.GetWindowRect(app->GetAppWindow());
    EXPECT_TRUE(orvdemo::DemoApp::Monitor.Contains(orvui::ui::PointT(back.left, back.top)));
    EXPECT_LE(back.Right(), orvdemo::DemoApp::Monitor.Right());
    EXPECT_EQ(back.width, left.width);
}

TEST_F(DemoTour, TheLandingPreviewCoversWhereThePanelLandsBelowTheToolPalette) {
    auto& workspace = app->GetWorkspace();
    long index = -1;
    TabPanel* controls = WorkspaceUtils::FindFirstTabOfType(workspace, "controls", &index);
    TabPanel* program = WorkspaceUtils::FindFirstTabOfType(workspace, "program");
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(program, nullptr);
    auto* from = dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(controls->GetFrame());
    auto* onto = dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(program->GetFrame());
    for (auto zone : {orvworkspace::workspace::DropZone::Right, orvworkspace::workspace::DropZone::Top}) {
        orvui::ui::RectT landing;
        orvtest::DragTabToZone(from, index, onto, zone, [&] {
            auto* dragger = dynamic_cast<orvworkspace::workspace::TabDragger*>(workspace.GetTracker());
            ASSERT_NE(dragger, nullptr);
            landing = dragger->GetLandingRect();
        });
        auto* landed = dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(controls->GetFrame());
        ASSERT_NE(landed, nullptr);
        EXPECT_EQ(landed->UI_GetGlobalRect(), landing) << orvtest::ZoneName(zone);
        // Back into a tab beside the source monitor for the next side.
        from = landed;
        index = 0;
        orvtest::DragTabToZone(from, 0,
                               dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(
                                   WorkspaceUtils::FindFirstTabOfType(workspace, "source")->GetFrame()),
                               orvworkspace::workspace::DropZone::Center);
        from = dynamic_cast<orvworkspace::workspace::WorkspaceFrame*>(controls->GetFrame());
        index = from->IndexOf(controls);
    }
}

TEST_F(DemoTour, ARenderOfTheSavedWorkspaceHasTheDemosFramesBordersAndTabRows) {
    auto& workspace = app->GetWorkspace();
    auto* main = workspace.GetMainTopLevelWindow();
    auto* palette = main->GetStaticElement(LayoutManager::Top);
    ASSERT_NE(palette, nullptr);
    // What the demo shows: its frames, by their front panels, and the screen.
    std::map<std::string, orvui::ui::RectT> shown;
    std::string focused; // drawn with a border of its own, which a document does not keep
    for (unsigned long i = 0; i < main->GetFrameCount(); ++i) {
        auto* frame = main->GetFrame(i);
        shown[frame->GetFrontTabPanel()->GetTabType()] = frame->UI_GetGlobalRect();
        if (TabPanel* panel = workspace.GetFocusedTabPanel(); panel && panel->GetFrame() == frame) {
            focused = frame->GetFrontTabPanel()->GetTabType();
        }
    }
    canvasor::Image demo = orvui::ui::Desktop::Get().Snapshot();
    PropList document;
    SaveWorkspace(workspace, document, u"Editing");
    orvws::RenderOptions options;
    options.barThickness = std::int32_t(palette->UI_GetRect().height); // the demo's palette
    options.menuTitles = {u"Window"};                                  // and its menu bar
    app.reset(); // the render makes a desktop of its own
    std::vector<orvws::RenderedFrame> frames;
    canvasor::Image rendered = orvws::Render(document, options, &frames);
    // The same frames in the same places.
    ASSERT_EQ(frames.size(), shown.size());
    for (orvws::RenderedFrame const& frame : frames) {
        ASSERT_TRUE(shown.count(frame.frontType)) << frame.frontType;
        EXPECT_EQ(frame.rect, shown[frame.frontType]) << frame.frontType;
    }
    // The same pixels wherever panels' own contents and tab names are not: the bars between frames
    // and around them, and the empty end of every tab row (the frame's gripper and menu button).
    auto same = [&](int x, int y) {
        canvasor::ColorRGBA a = demo.Pixel(x, y), b = rendered.Pixel(x, y);
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    };
    int flyout = int(orvui::controls::UI_TabWell::FlyoutLength);
    for (auto const& [type, r] : shown) {
        for (int x = r.Right() - flyout; x < r.Right(); ++x) {
            for (int y = r.top; y < r.top + 20; ++y) {
                ASSERT_TRUE(same(x, y)) << type << "'s tab row at " << x << "," << y;
            }
        }
        // A frame's own border (its first and last columns), but the focused one's and those of
        // its neighbours on the columns that touch it.
        for (int y = r.top + 20; y < r.Bottom(); y += 7) {
            for (int x : {r.left, r.Right() - 1}) {
                bool touchesFocused = false;
                if (!focused.empty()) {
                    orvui::ui::RectT f = shown[focused];
                    touchesFocused = x >= f.left - 1 && x <= f.Right() && y >= f.top && y < f.Bottom();
                }
                if (type != focused && !touchesFocused) {
                    EXPECT_TRUE(same(x, y)) << "border of " << type << " at " << x << "," << y;
                }
            }
        }
    }
    std::string shipped = ORVDEMO_WORKSPACES_DIR; // the demo again, for the fixture to take down
    app = std::make_unique<orvdemo::DemoApp>(std::u16string(shipped.begin(), shipped.end()), u"Editing");
}

TEST_F(DemoTour, StartedAsTheCaptionsReleaseTheUsersEditingTakesCaptionsBesideTheMovedControls) {
    orvdemo::Tour tour(*app, out.Path() / "tour");
    tour.Run("drag controls onto program right");
    std::string shipped = ORVDEMO_WORKSPACES_DIR;
    app.reset(); // saves, as on quitting
    app = std::make_unique<orvdemo::DemoApp>(std::u16string(shipped.begin(), shipped.end()), u"Editing",
                                             /*captionsRelease*/ true);
    ASSERT_NE(FrameOf("captions"), nullptr);
    EXPECT_EQ(FrameOf("captions"), FrameOf("controls"));
    EXPECT_NE(FrameOf("captions"), FrameOf("source"));
    EXPECT_EQ(app->GetMergeNotices().size(), 1u);
    // A person who never changed Editing gets it as the release describes it, with the source.
    app->GetManager().RevertWorkspace(u"Editing");
    EXPECT_EQ(FrameOf("captions"), FrameOf("source"));
}
