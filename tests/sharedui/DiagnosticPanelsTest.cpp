// The console, progress and thread panels in a workspace: the console's views in the flyout and in
// saved state, the newest console panel as the instance, the progress flyout and sizes, and the
// thread panel's example commands, span slider, rows and refresh cycle. The commands' simulated work
// is replaced by a recorder, so no test waits out their seconds.
#include "workspace/WorkspaceDoubles.h"

#include "host/core/Console.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/core/ThreadActivity.h"
#include "host/ui/Menu.h"
#include "host/ui/controls/Controls.h"
#include "persistence/WorkspaceDocument.h"
#include "sharedui/ConsolePanel.h"
#include "sharedui/ProgressPanel.h"
#include "sharedui/ThreadCommands.h"
#include "sharedui/ThreadPanel.h"
#include "support/UserActions.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orvtest;
using namespace orvworkspace::sharedui;
using orvcore::console::CommandRegistry;
using orvcore::proplist::PropList;
using orvui::sharedui::ConsoleView;
using orvui::utility::JobState;
using orvui::utility::OS_Menu;
using orvui::utility::ProgressCategoryContainer;

namespace {

class DiagnosticPanels : public WorkspaceTest {
protected:
    // Each panel type needs its tab creator before Build can name it, and the shared job container
    // and console output are emptied so no earlier test shows through.
    void SetUp() override {
        WorkspaceTest::SetUp();
        workspace->RegisterTabCreator(new ConsolePanel::TabCreator);
        workspace->RegisterTabCreator(new ProgressPanel::TabCreator);
        workspace->RegisterTabCreator(new ThreadPanel::TabCreator);
        ProgressCategoryContainer::GetInstance().RemoveAllJobs();
        orvcore::console::Console::Get().ClearOutput();
    }
    void TearDown() override {
        // Put back first, so that no later test calls a WorkRecorder that has already been
        // destroyed.
        commands::SetSimulatedWorkFunction(nullptr);
        WorkspaceTest::TearDown();
        // Emptied again after the workspace is gone, since the job container is a singleton that
        // outlives the test.
        ProgressCategoryContainer::GetInstance().RemoveAllJobs();
    }
    template <typename T> T* Front(WorkspaceFrame* frame) {
        // Null when the frame's front tab is not a T.
        return dynamic_cast<T*>(frame->GetFrontTabPanel());
    }
    // Keeps text and check state, skipping separators, so menus compare by their entries alone.
    static std::vector<std::pair<std::u16string, bool>> Items(OS_Menu const& menu) {
        std::vector<std::pair<std::u16string, bool>> items;
        for (OS_Menu::Item const& item : menu.Items()) {
            if (!item.separator) {
                items.emplace_back(item.text, item.checked);
            }
        }
        return items;
    }
    // Keeps the registry's order and drops the descriptions.
    static std::vector<std::string> CommandNames(std::string const& prefix) {
        std::vector<std::string> names;
        for (auto const& [name, description] : CommandRegistry::ListCommands(prefix)) {
            names.push_back(name);
        }
        return names;
    }
};

// Simulated work that returns at once, recording what was asked and how many ran at the same time.
// With a gate closed, the work waits at it (so that a test can see how many wait together).
struct WorkRecorder {
    // Guards every field below; the work runs on pool threads while the test reads from its own.
    std::mutex mutex;
    // Notified whenever an item starts, ends or the gate opens, so WaitUntil checks its condition
    // again.
    std::condition_variable changed;
    // The seconds each call asked for, in the order the calls came.
    std::vector<double> seconds;
    // The number of items inside the function now, and the highest that number has reached.
    int running = 0, most = 0;
    // The gate; while it is true, each item waits inside the function and still counts as running.
    bool held = false;

    commands::SimulatedWorkFunction Function() {
        return [this](double s) {
            std::unique_lock<std::mutex> lock(mutex);
            seconds.push_back(s);
            // Counts the item as running before the gate, so a test can see how many are held at
            // the same time.
            most = std::max(most, ++running);
            changed.notify_all();
            // The five-second limit lets a gate left closed time out rather than hang the worker.
            changed.wait_for(lock, std::chrono::seconds(5), [this] { return !held; });
            --running;
            changed.notify_all();
        };
    }
    template <typename Condition> bool WaitUntil(Condition condition) {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns false when the condition is still unmet after five seconds.
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return condition(); });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
        changed.notify_all();
    }
};

} // namespace

// Builds a vertical split with the console panel in the first frame; being the only console panel,
// it is also the instance.
TEST_F(DiagnosticPanels, TheConsoleOffersItsViewsCheckedAtTheVisibleOneAndKeepsItThroughADocument) {
    auto frames = Build("V(ConsolePanel,editor)");
    ConsolePanel* console = Front<ConsolePanel>(frames[0]);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetName(), u"Console");
    EXPECT_EQ(ConsolePanel::GetInstance(), console);
    OS_Menu menu;
    console->PopulateFlyoutMenu(menu);
    // Items() drops separators and keeps only text and check state, so this compares the four
    // views in order, with only the visible Console view checked.
    EXPECT_EQ(Items(menu), (std::vector<std::pair<std::u16string, bool>>{{u"Console View", true},
                                                                         {u"Debug Database View", false},
                                                                         {u"Trace Volume View", false},
                                                                         {u"Code Profiler View", false}}))
        << "four views, not the output, the visible one checked";
    // These index the raw item list, where separators still count, so they check the command ids
    // stored on the first and last view entries.
    EXPECT_EQ(menu.Items()[1].command, 1u);
    EXPECT_EQ(menu.Items()[4].command, 5u);

    // Chosen through the frame's own flyout handling, the view shows and is checked next time.
    frames[0]->DoTabMenuCommand(0, ConsoleView::TraceVolume);
    EXPECT_EQ(console->GetConsoleView()->GetVisibleView(), ConsoleView::TraceVolume);
    OS_Menu again;
    frames[0]->PopulateTabMenu(0, again);
    EXPECT_TRUE(again.IsChecked(ConsoleView::TraceVolume));
    EXPECT_FALSE(again.IsChecked(ConsoleView::Console));

    // Saved and restored with the workspace, the visible view comes back.
    PropList document;
    SaveWorkspace(*workspace, document, u"Diagnostics");
    std::string text = orvcore::proplist::utils::DocumentText(document);
    // Switching back to the Console view before the restore means the TraceVolume view checked
    // below can only have come from the document.
    console->GetConsoleView()->ShowView(ConsoleView::Console);
    PropList read;
    orvcore::proplist::utils::ReadPropList(text, read);
    ASSERT_TRUE(RestoreWorkspace(*workspace, read, true, true, false));
    auto* restored =
        dynamic_cast<ConsolePanel*>(workspace->GetMainTopLevelWindow()->GetFrame(0)->GetFrontTabPanel());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetConsoleView()->GetVisibleView(), ConsoleView::TraceVolume);
}

TEST_F(DiagnosticPanels, TheOlderStateKeyAndAMissingOneRestoreTheirViews) {
    auto frames = Build("ConsolePanel");
    ConsolePanel* console = Front<ConsolePanel>(frames[0]);
    PropList older;
    // The boolean key picks between two views: false gives DebugDatabase and true gives Console.
    older.SetValue("DisplayConsoleView", false);
    console->LoadStateData(&older);
    EXPECT_EQ(console->GetConsoleView()->GetVisibleView(), ConsoleView::DebugDatabase);
    older.SetValue("DisplayConsoleView", true);
    console->LoadStateData(&older);
    EXPECT_EQ(console->GetConsoleView()->GetVisibleView(), ConsoleView::Console);
    console->GetConsoleView()->ShowView(ConsoleView::CodeProfiler);
    // A list without either key leaves the current view alone, and so does a null list.
    PropList empty;
    console->LoadStateData(&empty);
    EXPECT_EQ(console->GetConsoleView()->GetVisibleView(), ConsoleView::CodeProfiler) << "kept";
    console->LoadStateData(nullptr);
    PropList saved;
    console->SaveStateData(&saved);
    std::int32_t view = 0;
    // The view is saved under the newer key as a 32-bit integer holding the ConsoleView value.
    ASSERT_TRUE(saved.GetValue("ConsoleViewState", view));
    EXPECT_EQ(view, ConsoleView::CodeProfiler);
    console->SaveStateData(nullptr); // nothing to write into: nothing happens
}

TEST_F(DiagnosticPanels, TheNewestConsolePanelIsTheInstanceAndItsForwardersReachTheConsole) {
    // Two console panels; the one built second becomes the instance.
    auto frames = Build("V(ConsolePanel,ConsolePanel)");
    ConsolePanel* first = Front<ConsolePanel>(frames[0]);
    ConsolePanel* second = Front<ConsolePanel>(frames[1]);
    EXPECT_EQ(ConsolePanel::GetInstance(), second);
    // The command entered through the first panel reaches the console, and its output is read
    // through the instance, so both panels share one console.
    EXPECT_TRUE(first->ProcessCommand(u"echo through the first"));
    second->PostBuffer("posted\n");
    // Out() takes wide text and numbers, and std::endl ends the line that the search below looks
    // for.
    second->Out() << L"streamed " << 3 << std::endl;
    std::u16string output = ConsolePanel::GetInstance()->GetOutput();
    EXPECT_NE(output.find(u"through the first\n"), std::u16string::npos);
    EXPECT_NE(output.find(u"streamed 3\n"), std::u16string::npos);
    // The command history comes back into the first panel's input line, and stepping forward past
    // the newest entry leaves the line empty.
    first->GotoPreviousCommand();
    EXPECT_EQ(first->GetConsoleView()->GetInputLine(), u"echo through the first");
    first->GotoNextCommand();
    EXPECT_EQ(first->GetConsoleView()->GetInputLine(), u"");
    // Clearing through the second panel empties what the first one reads, because the output is
    // shared.
    second->ClearOutput();
    EXPECT_TRUE(first->GetOutput().empty());
    // The instance never outlives its panel.
    workspace->RemoveTab(frames[1], 0L, true, true);
    EXPECT_NE(ConsolePanel::GetInstance(), second);
}

TEST_F(DiagnosticPanels, ConsoleTypingReachesTheCommandLineOnceThePanelHasTheFocus) {
    auto frames = Build("V(ConsolePanel,editor)");
    ConsolePanel* console = Front<ConsolePanel>(frames[0]);
    // Focus given to the panel is passed on to its console view, so typing lands in the command
    // line without a further click.
    console->UI_GainKeyboardFocus(orvui::ui::FocusByMouse);
    EXPECT_TRUE(console->GetConsoleView()->UI_HasKeyboardFocus(false)) << "handed on to the command line";
    Type(u"echo typed");
    PressKey(orvui::ui::key::Enter);
    // The leading newline makes sure the echoed word appears on a line of its own, apart from the
    // typed command.
    EXPECT_NE(console->GetOutput().find(u"\ntyped\n"), std::u16string::npos);
    // The view fills the panel as it is resized.
    EXPECT_EQ(console->GetConsoleView()->UI_GetRect(), console->UI_GetLocalBounds());
}

TEST_F(DiagnosticPanels, TheProgressFlyoutRemovesFinishedJobsAndAZeroSizeLeavesTheRowsAlone) {
    auto frames = Build("V(ProgressPanel,editor)");
    ProgressPanel* progress = Front<ProgressPanel>(frames[0]);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetName(), u"Progress Panel");
    std::vector<orvworkspace::workspace::PointT> sizes;
    progress->GetSnapSizes(sizes);
    // A single snap size of 360 by 580.
    EXPECT_EQ(sizes, (std::vector<orvworkspace::workspace::PointT>{{360, 580}}));
    OS_Menu menu;
    progress->PopulateFlyoutMenu(menu);
    EXPECT_EQ(Items(menu),
              (std::vector<std::pair<std::u16string, bool>>{{u"Remove Done Progress Items", false}}));
    EXPECT_EQ(menu.Items().back().command, 500u);

    auto& jobs = ProgressCategoryContainer::GetInstance();
    // The container is a singleton shared by all tests, which is why SetUp and TearDown both empty
    // it.
    auto done = jobs.StartJob(u"Render", u"Preview 1");
    auto running = jobs.StartJob(u"Render", u"Preview 2");
    done->Finish(JobState::Done);
    // The rows are rebuilt from pending work, so the child count is read only after that work
    // runs.
    Desktop::Get().ProcessPendingWork();
    // Three children for two jobs, and two once a job is removed: one child per job plus one
    // other.
    EXPECT_EQ(progress->GetViewController().GetView()->ChildSize(), 3u);
    EXPECT_FALSE(progress->DoFlyoutMenuCommand(501));
    EXPECT_EQ(jobs.GetJobs().size(), 2u);
    EXPECT_TRUE(progress->DoFlyoutMenuCommand(500));
    // Only the finished job is removed; the running one stays.
    ASSERT_EQ(jobs.GetJobs().size(), 1u);
    EXPECT_EQ(jobs.GetJobs()[0].name, u"Preview 2");
    Desktop::Get().ProcessPendingWork();
    EXPECT_EQ(progress->GetViewController().GetView()->ChildSize(), 2u);

    // The rows follow the panel's size; squeezed to nothing, they stay as they were.
    orvui::ui::RectF shown = progress->GetControlsContainer()->UI_GetRect();
    EXPECT_EQ(shown, progress->UI_GetLocalBounds());
    // A width of zero, then a height of zero: neither may shrink the rows or their container below
    // the size they last had.
    progress->UI_SetRect(orvui::ui::RectF(progress->UI_GetRect().left, progress->UI_GetRect().top, 0, 300));
    EXPECT_EQ(progress->GetControlsContainer()->UI_GetRect(), shown);
    EXPECT_EQ(progress->GetViewController().GetView()->UI_GetRect(), shown);
    progress->UI_SetRect(orvui::ui::RectF(progress->UI_GetRect().left, progress->UI_GetRect().top, 300, 0));
    EXPECT_EQ(progress->GetControlsContainer()->UI_GetRect(), shown) << "nor a height of nothing";

    // A panel opened into a frame of the size it already has fills it all the same.
    orvworkspace::workspace::WorkspaceUtils::ToggleTabState(*workspace, "ProgressPanel", false);
    orvworkspace::workspace::WorkspaceUtils::ToggleTabState(*workspace, "ProgressPanel", false);
    long at = -1;
    auto* again = dynamic_cast<ProgressPanel*>(
        orvworkspace::workspace::WorkspaceUtils::FindFirstTabOfType(*workspace, "ProgressPanel", &at));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetControlsContainer()->UI_GetRect(), again->UI_GetLocalBounds());
    // A width above zero rules out both rectangles being empty and so equal by chance.
    EXPECT_GT(again->GetControlsContainer()->UI_GetRect().width, 0);
}

TEST_F(DiagnosticPanels, TheThreadCommandsComeAndGoWithThePanelsInTheirOrder) {
    // No thread commands exist until a ThreadPanel does.
    EXPECT_TRUE(CommandNames("thread.").empty());
    auto frames = Build("V(ThreadPanel,ThreadPanel)");
    std::vector<std::string> expected(std::begin(commands::ExampleCommandNames),
                                      std::end(commands::ExampleCommandNames));
    // Two panels register each command once, in the order of ExampleCommandNames.
    EXPECT_EQ(CommandNames("thread."), expected);
    auto described = CommandRegistry::ListCommands("thread.subexecutor");
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].second, u"Demonstrates the use of a SubExecutor");
    // Closing one of two panels leaves the commands to the other.
    workspace->RemoveTab(frames[0], 0L, true, true);
    // With one panel left, the five commands are still there.
    EXPECT_EQ(CommandNames("thread.").size(), 5u);
    // The remaining panel sits in frame 0 after the first one was removed.
    workspace->RemoveTab(workspace->GetMainTopLevelWindow()->GetFrame(0), 0L, true, true);
    EXPECT_TRUE(CommandNames("thread.").empty());
}

TEST_F(DiagnosticPanels, TheSpanSliderIsLogarithmicFromATenthOfASecondToTwoMinutes) {
    auto frames = Build("ThreadPanel");
    ThreadPanel* threads = Front<ThreadPanel>(frames[0]);
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(threads->GetName(), u"Threads");
    orvui::controls::UI_Slider* slider = threads->GetSpanSlider();
    EXPECT_FLOAT_EQ(slider->GetMinimum(), 0.1f);
    EXPECT_FLOAT_EQ(slider->GetMaximum(), 120.0f);
    // On a logarithmic scale, 15 s is about 0.707 of the way from ln 0.1 to ln 120, and 0.1 +
    // 0.707 × 119.9 ≈ 84.8, which is the slider position checked.
    EXPECT_NEAR(slider->GetValue(), 84.83f, 0.01f);
    EXPECT_NEAR(threads->GetShownSpan(), 15.0, 1e-4);
    slider->SetValue(slider->GetMinimum());
    EXPECT_NEAR(threads->GetShownSpan(), 0.1, 1e-6);
    slider->SetValue(slider->GetMaximum());
    EXPECT_NEAR(threads->GetShownSpan(), 120.0, 1e-3);
    // Spans outside 0.1 to 120 seconds are clamped to the slider's ends.
    EXPECT_FLOAT_EQ(ThreadPanel::SliderValueForSpan(1000), 120.0f) << "held at the ends";
    EXPECT_FLOAT_EQ(ThreadPanel::SliderValueForSpan(0.01), 0.1f);
    EXPECT_TRUE(threads->GetLiveCheckbox()->IsChecked());
    EXPECT_EQ(threads->GetSpanSlider()->UI_GetRect().width, 240.0f);
    // The list sits below the top strip and takes up the rest of the panel's height.
    EXPECT_EQ(threads->GetListBox()->UI_GetRect().top, ThreadPanel::TopStrip);
    EXPECT_EQ(threads->GetListBox()->UI_GetRect().height,
              threads->UI_GetRect().height - ThreadPanel::TopStrip);
}

TEST_F(DiagnosticPanels, AShownThreadPanelRefreshesItsRowsEveryTenthOfASecondAndAHiddenOneNot) {
    auto frames = Build("V(ThreadPanel,editor)");
    ThreadPanel* threads = Front<ThreadPanel>(frames[0]);
    // Work on a worker of the pool shows as a span in its row.
    std::atomic<bool> ran{false};
    // Some work on a pool worker, so that at least one worker row has a span to show.
    orvcore::threads::CreateCPUBoundExecutor()->Execute([&] { ran = true; });
    // Polls for up to about five seconds until the task has run.
    for (int i = 0; i < 5000 && !ran; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(threads->IsRefreshPending());
    // Advancing the desktop clock by the refresh interval runs the pending refresh.
    Desktop::Get().AdvanceTime(0.1);
    ASSERT_GE(threads->GetRowCount(), 2u);
    EXPECT_EQ(threads->GetRowName(0), "main") << "the main thread first";
    bool workerSeen = false;
    for (std::size_t i = 0; i < threads->GetRowCount(); ++i) {
        if (threads->GetRowName(i).rfind("worker", 0) == 0 &&
            !threads->GetRowHistory(i)->GetSamples().empty()) {
            workerSeen = true;
        }
    }
    EXPECT_TRUE(workerSeen);
    ThreadHistoryView* history = threads->GetRowHistory(0);
    // The start and end are in nanoseconds: 15 s is 15e9, and the 1 ms tolerance allows for the
    // slider's float precision.
    EXPECT_NEAR(double(history->GetEnd() - history->GetStart()), 15e9, 1e6)
        << "15 s, to the slider's precision";
    // The history column starts two pixels to the right of the name column.
    EXPECT_EQ(history->UI_GetRect().left, ThreadPanel::NameWidth + 2);
    EXPECT_TRUE(threads->IsRefreshPending()) << "the next refresh is on its way";

    // Unchecked, the shown span holds still.
    std::int64_t end = threads->GetWindowEnd();
    ClickNode(threads->GetLiveCheckbox());
    EXPECT_FALSE(threads->GetLiveCheckbox()->IsChecked());
    // Real time moves on by 2 ms, so a live window would have a new end after the refresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Desktop::Get().AdvanceTime(0.1);
    EXPECT_EQ(threads->GetWindowEnd(), end);

    // Hidden (its frame shows another tab), the panel drops its rows and schedules nothing.
    frames[0]->AddTab(workspace->FindCreator("mixer")->CreateTabPanel(workspace.get(), frames[0]), true);
    EXPECT_FALSE(threads->IsRefreshPending());
    EXPECT_EQ(threads->GetRowCount(), 0u);
    // A whole second passes with no refresh scheduled.
    Desktop::Get().AdvanceTime(1);
    EXPECT_FALSE(threads->IsRefreshPending());

    // Hidden by its frame rather than by itself, the panel wakes up when the frame shows again.
    frames[0]->BringTabToFront(0L);
    Desktop::Get().AdvanceTime(0.1);
    ASSERT_GT(threads->GetRowCount(), 0u);
    // This time the frame itself is hidden while the thread panel is still its front tab.
    frames[0]->UI_Show(false);
    Desktop::Get().AdvanceTime(0.1);
    EXPECT_EQ(threads->GetRowCount(), 0u);
    frames[0]->UI_Show(true);
    Desktop::Get().AdvanceTime(1.1);
    EXPECT_GT(threads->GetRowCount(), 0u);
}

TEST_F(DiagnosticPanels, TheSubExecutorCommandRunsItsTwentyFiveItemsAtMostNAtOnce) {
    Build("ThreadPanel");
    // Each argument with the concurrency it should allow: "2" allows two, and both an empty
    // argument and "0" allow one.
    for (auto [argument, limit] : {std::pair<std::u16string, int>{u"2", 2}, {u"", 1}, {u"0", 1}}) {
        WorkRecorder work;
        work.held = true; // the items wait until the test lets them go
        commands::SetSimulatedWorkFunction(work.Function());
        ASSERT_TRUE(orvcore::console::Console::Get().ProcessCommand(u"thread.subexecutor " + argument));
        // With the gate closed, the items pile up until as many are running as the limit allows.
        ASSERT_TRUE(work.WaitUntil([&] { return work.running == limit; }));
        // A pause with the gate still closed, so that running would exceed the limit if the
        // executor let more items start.
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // time for more to start, if they could
        {
            std::lock_guard<std::mutex> lock(work.mutex);
            EXPECT_EQ(work.running, limit) << "argument \"" << orvcore::utility::UTF16to8(argument) << "\"";
        }
        work.Release();
        // After release, all 25 items must finish, each asking for one second.
        ASSERT_TRUE(work.WaitUntil([&] { return work.seconds.size() == 25u && work.running == 0; }));
        EXPECT_EQ(work.most, limit);
        EXPECT_EQ(work.seconds, std::vector<double>(25, 1.0));
        // Reset before the recorder goes out of scope at the end of the iteration, so no later
        // command calls into it.
        commands::SetSimulatedWorkFunction(nullptr);
    }
    // A negative count runs nothing.
    WorkRecorder none;
    commands::SetSimulatedWorkFunction(none.Function());
    // A negative count runs nothing; the return value is not checked here.
    orvcore::console::Console::Get().ProcessCommand(u"thread.subexecutor -3");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(none.seconds.empty());
}

TEST_F(DiagnosticPanels, TheNotifyExampleRunsItsWorkOnTheWorkersAndItsCompletionOnTheMainThread) {
    Build("ThreadPanel");
    WorkRecorder work;
    commands::SetSimulatedWorkFunction(work.Function());
    // The argument 0 is taken as one item.
    ASSERT_TRUE(orvcore::console::Console::Get().ProcessCommand(u"thread.mainthreadnotify 0"));
    // The work on the worker has ended; only its completion is still to run.
    ASSERT_TRUE(work.WaitUntil([&] { return work.seconds.size() == 1u && work.running == 0; }));
    EXPECT_EQ(work.seconds, std::vector<double>{2.0})
        << "0 counts as 1; the completion waits for the main thread";
    // The completion is on its way to the main thread once the task has ended.
    for (int i = 0; i < 5000 && work.seconds.size() < 2; ++i) {
        Desktop::Get().ProcessPendingWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(work.seconds, (std::vector<double>{2.0, 0.1}));
    // The blocking examples run their items where they are told.
    work.seconds.clear();
    // This command blocks and runs its 25 items on the calling thread, so they are recorded by the
    // time it returns.
    orvcore::console::Console::Get().ProcessCommand(u"thread.mainthreadcpu 7");
    EXPECT_EQ(work.seconds, std::vector<double>(25, 1.0))
        << "25 on the calling thread, whatever the argument";
    work.seconds.clear();
    // This command waits for all 25 items on the workers, so the count is complete right after it
    // returns.
    orvcore::console::Console::Get().ProcessCommand(u"thread.executecpubound");
    EXPECT_EQ(work.seconds.size(), 25u) << "the caller waits for all 25";
    // The three checks fit seconds × 1000 × (1 + 0.25 × r / RAND_MAX), truncated: 0.1 s at half of
    // RAND_MAX gives 100 × 1.125 = 112.5, so 112.
    EXPECT_EQ(commands::SimulatedMilliseconds(1.0, 0), 1000);
    EXPECT_EQ(commands::SimulatedMilliseconds(1.0, RAND_MAX), 1250);
    EXPECT_EQ(commands::SimulatedMilliseconds(0.1, RAND_MAX / 2), 112);
}
