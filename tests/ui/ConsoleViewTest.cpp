// The console view through the keyboard: typed commands run and join the history, Up and Down recall
// them, the five views show what they are for, the wheel scrolls back, and text written from a
// worker reaches the view on the main thread.
#include "UiDoubles.h"

#include "host/core/Console.h"
#include "host/core/DebugDatabase.h"
#include "host/core/Profiling.h"
#include "host/core/Trace.h"
#include "host/ui/ConsoleView.h"
#include "support/UserActions.h"

#include <thread>

using namespace orvtest;
using orvui::sharedui::ConsoleView;

namespace {

// Each test gets a fresh window holding one ConsoleView. The process-wide console output is
// cleared in both SetUp and TearDown, so lines from one test cannot show up in another's
// GetShownLines.
class ConsoleViewTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Console::Get() returns one shared instance, so output left by an earlier test would
        // otherwise appear among this view's lines.
        orvcore::console::Console::Get().ClearOutput();
        window = MakeWindow(RectT(100, 100, 500, 300));
        view = new ConsoleView;
        window->ChildPushBack(view);
        view->UI_SetRect(RectF(0, 0, 480, 260));
        // The desktop takes global coordinates. The click at local (10, 10) gives the view
        // keyboard focus, which Type and PressKey need in order to reach it.
        PointT inside = view->UI_LocalToGlobal(PointT(10, 10));
        desktop().MouseDown(inside);
        desktop().MouseUp(inside);
    }
    void TearDown() override {
        // The view is detached from the window before either pointer is released, and only then is
        // the shared output cleared.
        window->ChildRemove(view.get());
        view.reset();
        window.reset();
        orvcore::console::Console::Get().ClearOutput();
        DesktopTest::TearDown();
    }
    boost::intrusive_ptr<orvui::ui::OS_Window> window;
    boost::intrusive_ptr<ConsoleView> view;
};

} // namespace

// Each run command shows as "> " plus the command, followed by its output. Unknown commands still
// join the history, which is why it ends with three entries.
TEST_F(ConsoleViewTest, TypedCommandsRunAndTheHistoryRecallsThem) {
    Type(u"echo first");
    PressKey(orvui::ui::key::Enter);
    Type(u"echo second");
    PressKey(orvui::ui::key::Enter);
    EXPECT_EQ(view->GetShownLines(),
              (std::vector<std::u16string>{u"> echo first", u"first", u"> echo second", u"second"}));
    EXPECT_TRUE(view->GetInputLine().empty());
    // The history is [echo first, echo second]. The first Up recalls the newest entry.
    PressKey(orvui::ui::key::Up);
    EXPECT_EQ(view->GetInputLine(), u"echo second");
    // The second Up reaches "echo first", and the third has nowhere further back to go.
    PressKey(orvui::ui::key::Up);
    PressKey(orvui::ui::key::Up);
    EXPECT_EQ(view->GetInputLine(), u"echo first") << "the oldest stays";
    // From "echo first", one Down gives "echo second" and the next goes past the end.
    PressKey(orvui::ui::key::Down);
    PressKey(orvui::ui::key::Down);
    EXPECT_EQ(view->GetInputLine(), u"") << "past the newest: an empty line";
    Type(u"nonsense");
    PressKey(orvui::ui::key::Enter);
    EXPECT_EQ(view->GetShownLines().back(), u"Unknown command \"nonsense\"; \"help\" lists the commands.");
    EXPECT_EQ(view->GetHistory().size(), 3u);
}

TEST_F(ConsoleViewTest, TheViewsShowSettingsTracesAndFiguresAndTheWheelScrollsBack) {
    // Each of the three views gets one known entry to find. These settings are process-wide and
    // are undone near the end of the test.
    orvcore::debug::DebugDatabase::Instance().SetEntry("Windows", "ORV_test", "1");
    orvcore::debug::SetTraceVolume("views", 2);
    orvcore::debug::ResetProfileFigures();
    { orvcore::debug::ScopedProfileTimer timer("drawing"); }
    view->ShowView(ConsoleView::DebugDatabase);
    auto lines = view->GetShownLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"Windows / ORV_test = 1"), lines.end());
    view->ShowView(ConsoleView::TraceVolume);
    lines = view->GetShownLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"views  2"), lines.end());
    view->ShowView(ConsoleView::CodeProfiler);
    ASSERT_EQ(view->GetShownLines().size(), 1u);
    // rfind with position 0 is a prefix test: only the name and count are fixed, and the rest of
    // the line holds a timing that varies.
    EXPECT_EQ(view->GetShownLines()[0].rfind(u"drawing  1 x", 0), 0u);
    view->ShowView(9);
    EXPECT_EQ(view->GetViewState(), ConsoleView::CodeProfiler) << "no such view: nothing changes";
    // While a non-console view is shown, Enter runs nothing and adds nothing to the history.
    Type(u"echo ignored");
    PressKey(orvui::ui::key::Enter);
    EXPECT_TRUE(view->GetHistory().empty()) << "only the console view takes commands";
    orvcore::debug::DebugDatabase::Instance().RemoveEntry("Windows", "ORV_test");
    orvcore::debug::SetTraceVolume("views", 0);

    view->ShowView(ConsoleView::Output);
    // The letters cycle A to Z, giving enough lines to scroll. One wheel step of 120 moves the
    // view back three lines.
    for (int i = 0; i < 40; ++i) {
        view->PostBuffer("line " + std::string(1, char('A' + i % 26)) + "\n");
    }
    PointT inside = view->UI_LocalToGlobal(PointT(10, 10));
    desktop().MouseWheel(inside, 120);
    EXPECT_EQ(view->GetScroll(), 3u);

    // Text from a worker reaches the view on the main thread.
    std::thread worker([&] { view->PostBuffer("from a worker\n"); });
    // Joining guarantees the post is finished before the queued work runs. The view only takes the
    // text when ProcessPendingWork runs that work on this thread.
    worker.join();
    desktop().ProcessPendingWork();
    EXPECT_EQ(view->GetScroll(), 0u) << "new text brings the view back to the end";
    EXPECT_EQ(view->GetShownLines().back(), u"from a worker");
}

TEST_F(ConsoleViewTest, TheOutputViewHoldsPostedTextAloneAndABurstOfWritesCostsOneRepaint) {
    Type(u"echo typed");
    PressKey(orvui::ui::key::Enter);
    desktop().ProcessPendingWork();
    std::thread worker([&] {
        view->PostBuffer("posted\n");
        // The stream is the thread's own and sends whole lines; wide characters are code points.
        view->Out() << L"rendered " << 12 << L" frames \u00e9\U0001F600" << std::endl;
        for (int i = 0; i < 500; ++i) {
            orvcore::console::Console::Get().Echo(u"busy");
        }
        view->Out() << L"half a line"; // sent when the thread ends
    });
    worker.join();
    EXPECT_EQ(desktop().GetQueuedCallCount(), 1u) << "one repaint on its way for the whole burst";
    desktop().ProcessPendingWork();
    view->ShowView(ConsoleView::Output);
    EXPECT_EQ(view->GetShownLines(), (std::vector<std::u16string>{
                                         u"posted", u"rendered 12 frames \u00e9\U0001F600", u"half a line"}))
        << "neither commands nor echoes";
    view->ShowView(ConsoleView::Console);
    auto lines = view->GetShownLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"> echo typed");
    EXPECT_EQ(lines[1], u"typed");
    EXPECT_EQ(lines[2], u"posted");
    EXPECT_EQ(lines[lines.size() - 2], u"busy");
    EXPECT_EQ(lines.back(), u"half a line");
    // Written after the burst was shown: a new repaint goes out.
    view->Out() << L"more" << std::flush;
    EXPECT_EQ(desktop().GetQueuedCallCount(), 1u);
    desktop().ProcessPendingWork();
}
