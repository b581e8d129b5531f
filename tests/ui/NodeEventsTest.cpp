// Nodes: event routing and bubbling, input capture, cursors, focus and its grouping, coordinates,
// timers and queued calls under virtual time.
#include "UiDoubles.h"

#include "host/core/Threads.h"
#include "host/ui/InputCapture.h"
#include "host/ui/Theme.h"

#include <atomic>
#include <thread>

using namespace orvtest;

namespace {

// Each test starts with a window holding outer at (10, 20), 200 × 100 in client space, and inner
// at (5, 5), 50 × 40 inside outer. Both nodes record their events into log.
class NodeTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        window = MakeWindow(RectT(100, 100, 406, 328)); // client 400 × 300 at (103, 125)
        outer = new RecordingNode("outer", &log);
        inner = new RecordingNode("inner", &log);
        window->ChildPushBack(outer);
        outer->ChildPushBack(inner);
        outer->UI_SetRect(RectF(10, 20, 200, 100));
        inner->UI_SetRect(RectF(5, 5, 50, 40));
    }
    void TearDown() override {
        // Capture and focus are cleared before the window goes, so no test leaves the manager
        // pointing at its nodes.
        UI_NodeManager::Get()->BeginInputCapture(nullptr);
        UI_NodeManager::Get()->SetFocusLeaf(nullptr, 0);
        window.reset();
        DesktopTest::TearDown();
    }
    // A global point at a position inside the window's client area.
    PointT At(int x, int y) const { return PointT(103 + x, 125 + y); }

    std::vector<std::string> log;
    boost::intrusive_ptr<RecordingWindow> window;
    boost::intrusive_ptr<RecordingNode> outer, inner;
};

// Logs every mouse event and handles presses and Escape. Returning true stops those events; every
// other event passes on to the nodes.
class SwallowingCapture : public InputCapture {
public:
    explicit SwallowingCapture(std::vector<std::string>* l)
        : log(l) {}
    bool HandleMouseEvent(MouseEvent& event) override {
        log->push_back("capture:" + std::to_string(event.GetAction()));
        return event.IsAction(action::Press);
    }
    bool HandleKeyboardEvent(KeyboardEvent& event) override { return event.GetKeyCode() == key::Escape; }
    // Logged when EndInputCapture ends this capture.
    void CaptureEnded() override { log->push_back("capture:ended"); }
    std::vector<std::string>* log;
};

} // namespace

TEST_F(NodeTest, EventsGoToTheDeepestNodeAndBubbleUntilHandled) {
    // Client (20, 30) is (10, 10) in outer; subtracting inner's (5, 5) gives (5, 5). Inner does
    // not consume the event, so it bubbles to outer, marked "via".
    desktop().MouseDown(At(20, 30)); // inside inner: local (5, 5)
    EXPECT_EQ(log, (std::vector<std::string>{"inner:1@5,5", "outer:1@10,10 via"}));
    log.clear();
    // A consuming node stops the bubbling at itself.
    inner->consumes = true;
    desktop().MouseUp(At(20, 30));
    EXPECT_EQ(log, (std::vector<std::string>{"inner:2@5,5"}));
    log.clear();
    // Inner covers client x 15 to 65 and y 25 to 65, so (100, 80) hits only outer, at (90, 60).
    desktop().MouseDown(At(100, 80)); // outer only
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1@90,60"}));
    log.clear();
    inner->UI_Show(false);
    desktop().MouseDown(At(20, 30)); // a hidden node is not hit
    // With inner hidden, the point lands on outer directly, so there is no "via".
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1@10,10"}));
    log.clear();
    // The extra arguments and the wheel each produce a different action. All of them go to outer
    // while inner is hidden.
    desktop().MouseDown(At(20, 30), 0, 2);
    desktop().MouseDown(At(20, 30), 1);
    desktop().MouseWheel(At(20, 30), -120);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:3@10,10", "outer:4@10,10", "outer:6@10,10"}));
}

TEST_F(NodeTest, InputCaptureSeesEventsFirst) {
    auto capture = std::make_shared<SwallowingCapture>(&log);
    UI_NodeManager::Get()->BeginInputCapture(capture);
    desktop().MouseDown(At(20, 30));
    desktop().MouseUp(At(20, 30));
    // The capture sees both events first. It handles the press, so only the release reaches inner
    // and bubbles to outer.
    EXPECT_EQ(log, (std::vector<std::string>{"capture:1", "capture:2", "inner:2@5,5", "outer:2@10,10 via"}));
    log.clear();
    inner->UI_GainKeyboardFocus(FocusByProgram);
    // Drops the focus notifications, so only key events are compared.
    log.clear();
    desktop().KeyDown(key::Escape);
    desktop().KeyDown('A');
    // Escape is handled by the capture, while 'A' (code 65) goes to the focused inner and bubbles.
    // The capture logs no keys.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:key65", "outer:key65"}));
    log.clear();
    UI_NodeManager::Get()->EndInputCapture(capture.get());
    EXPECT_EQ(log, (std::vector<std::string>{"capture:ended"}));
    EXPECT_EQ(UI_NodeManager::Get()->GetInputCapture(), nullptr);
}

TEST_F(NodeTest, PointerCaptureSendsEveryMouseEventToOneNode) {
    {
        // While this guard lives, every mouse event goes to inner, even at (300, 200) far outside
        // it: (285, 175) in inner and (290, 180) in outer.
        PointerCapture capture(inner.get());
        desktop().MouseMove(At(300, 200));
        EXPECT_EQ(log, (std::vector<std::string>{"inner:5@285,175", "outer:5@290,180 via"}));
    }
    log.clear();
    desktop().MouseMove(At(300, 200));
    EXPECT_TRUE(log.empty()); // over the window itself, which does not log
}

TEST_F(NodeTest, CursorComesFromTheNodesUnderThePointer) {
    outer->cursorToSet = cursor::VerticalSplitter;
    desktop().MouseMove(At(20, 30));
    EXPECT_EQ(desktop().GetCursor(), cursor::VerticalSplitter); // inner passes, outer sets it
    inner->cursorToSet = cursor::DragTab;
    // One pixel of movement is enough to ask the nodes again, and inner's own cursor now wins.
    desktop().MouseMove(At(21, 30));
    EXPECT_EQ(desktop().GetCursor(), cursor::DragTab);
    desktop().MouseMove(At(300, 250));
    // (300, 250) lies outside outer, which ends at client y 120, so the default arrow shows.
    EXPECT_EQ(desktop().GetCursor(), cursor::Arrow);
}

TEST_F(NodeTest, FocusChangesNotifyTheNodesThatGainedAndLost) {
    inner->UI_GainKeyboardFocus(FocusByMouse);
    // Gaining focus is announced to the leaf and to each ancestor that now holds it; "+" marks a
    // gain.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:focus1+", "outer:focus1+"}));
    // With true, focus held by a descendant counts; with false, only focus held by the node itself
    // counts.
    EXPECT_TRUE(outer->UI_HasKeyboardFocus(true));
    EXPECT_FALSE(outer->UI_HasKeyboardFocus(false));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), inner.get());
    log.clear();
    outer->UI_GainKeyboardFocus(FocusByKeyboard); // within outer: only inner lost it
    // Outer stays on the focus path, so only inner, which left it, hears a loss.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:focus2-"}));
    log.clear();
    outer->UI_LoseKeyboardFocus(FocusByProgram);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:focus3-"}));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), nullptr);
}

TEST_F(NodeTest, AWindowForgetsTheFocusItRememberedWhenThatNodeGoes) {
    // A node remembered by two windows (focused in one, then moved to the other and focused there)
    // is forgotten by both when it goes; a node still remembered by one is not forgotten by it when
    // another node goes.
    auto second = MakeWindow(RectT(600, 100, 406, 328));
    UI_NodeManager& manager = *UI_NodeManager::Get();
    boost::intrusive_ptr<RecordingNode> moving(new RecordingNode("moving", &log));
    boost::intrusive_ptr<RecordingNode> staying(new RecordingNode("staying", &log));
    window->ChildPushBack(moving);
    second->ChildPushBack(staying);
    // Focusing a node makes its window remember it. Clearing the leaf afterwards keeps that
    // memory.
    manager.SetFocusLeaf(moving.get(), FocusByProgram);
    manager.SetFocusLeaf(nullptr, 0);
    window->ChildRemove(moving.get());
    second->ChildPushBack(moving);
    manager.SetFocusLeaf(moving.get(), FocusByProgram);
    manager.SetFocusLeaf(staying.get(), FocusByProgram); // the second window now remembers staying,
    manager.SetFocusLeaf(nullptr, 0);                    // the first still moving
    second->ChildRemove(moving.get());
    // The last reference goes while the first window still remembers the node.
    moving.reset();
    manager.RestoreFocusIn(second->GetPlatformWindow());
    EXPECT_EQ(manager.GetFocusLeaf(), staying.get()) << "the second window's own memory was kept";
    manager.SetFocusLeaf(nullptr, 0);
    manager.RestoreFocusIn(window->GetPlatformWindow());
    EXPECT_EQ(manager.GetFocusLeaf(), window.get()) << "the node that went is no longer remembered";
    manager.SetFocusLeaf(nullptr, 0);
    second->ChildRemove(staying.get());
    staying.reset();
    manager.RestoreFocusIn(second->GetPlatformWindow());
    // With staying gone too, the second window falls back to itself.
    EXPECT_EQ(manager.GetFocusLeaf(), second.get());
    manager.SetFocusLeaf(nullptr, 0);
}

TEST_F(NodeTest, ANodeGoneWhileAnotherManagerIsCurrentIsForgottenByTheOneBelowToo) {
    // A host's own manager stands in front of the first one for a while; a node that goes meanwhile
    // must not stay in the first one's memory (its focus, its windows' remembered focus).
    class SecondManager : public UI_NodeManager {};
    // SecondManager becomes current when constructed and hands back to the first manager when
    // destroyed, as the asserts around the block show.
    UI_NodeManager& first = *UI_NodeManager::Get();
    boost::intrusive_ptr<RecordingNode> doomed(new RecordingNode("doomed", &log));
    window->ChildPushBack(doomed);
    first.SetFocusLeaf(doomed.get(), FocusByProgram);
    {
        SecondManager second;
        ASSERT_EQ(UI_NodeManager::Get(), &second);
        window->ChildRemove(doomed.get());
        // Released while the second manager is current, yet the first manager must forget it.
        doomed.reset();
    }
    ASSERT_EQ(UI_NodeManager::Get(), &first);
    // The first manager's focus leaf no longer points at the released node.
    EXPECT_EQ(first.GetFocusLeaf(), nullptr);
    first.SetFocusLeaf(inner.get(), FocusByProgram); // replaces the window's memory of the node
    first.SetFocusLeaf(nullptr, 0);
    first.RestoreFocusIn(window->GetPlatformWindow());
    EXPECT_EQ(first.GetFocusLeaf(), inner.get());
    first.SetFocusLeaf(nullptr, 0);
}

TEST_F(NodeTest, GroupedFocusChangesAreDeliveredOnceAtTheEnd) {
    boost::intrusive_ptr<RecordingNode> other(new RecordingNode("other", &log));
    window->ChildPushBack(other);
    {
        // Focus changes inside nested groups are held until the outermost group ends, and only the
        // net change is then delivered.
        UI_NodeManager::GroupingFocusChanges outerGroup;
        inner->UI_GainKeyboardFocus(FocusByProgram);
        {
            UI_NodeManager::GroupingFocusChanges innerGroup;
            other->UI_GainKeyboardFocus(FocusByProgram);
        }
        outer->UI_GainKeyboardFocus(FocusByProgram);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"outer:focus3+"})); // nobody had it before; outer has it now
}

TEST_F(NodeTest, CoordinatesRoundTripThroughNestedNodes) {
    // (7, 9) in inner, plus inner's (5, 5), plus outer's (10, 20), is client (22, 34).
    PointT global = inner->UI_LocalToGlobal(PointT(7, 9));
    EXPECT_EQ(global, At(10 + 5 + 7, 20 + 5 + 9));
    EXPECT_EQ(inner->UI_GlobalToLocal(global), PointT(7, 9));
    // Converting to float and back both ways returns the same point exactly.
    PointF f = inner->UI_GlobalToLocalF(inner->UI_LocalToGlobalF(PointF(1.25f, 2.5f)));
    EXPECT_FLOAT_EQ(f.x, 1.25f);
    EXPECT_FLOAT_EQ(f.y, 2.5f);
    // The global rect starts at client (15, 25) and has inner's size, 50 × 40.
    EXPECT_EQ(inner->UI_GetGlobalRect(), RectT(At(15, 25).x, At(15, 25).y, 50, 40));
    Matrix m = inner->UI_GetSelfToParentMatrix();
    // The self-to-parent matrix adds inner's offset of 5, so x 1 becomes 6.
    EXPECT_FLOAT_EQ(m.Apply(PointF(1, 1)).x, 6.0f);
    // Moving the window moves every node with it.
    window->UI_Move(PointT(0, 0));
    // With the window at (0, 0), its client starts at (3, 25). Inner sits at client (15, 25),
    // which gives (18, 50).
    EXPECT_EQ(inner->UI_LocalToGlobal(PointT(0, 0)), PointT(3 + 15, 25 + 25));
    // Parents are listed nearest first, up to the window.
    EXPECT_EQ(inner->UI_GetNodeParents(), (std::vector<UI_Node*>{outer.get(), window.get()}));
}

TEST_F(NodeTest, TimersFireInTimeOrderUnderVirtualTime) {
    // Timer 1 repeats every 0.5; timers 2 and 3 fire once, at 0.3.
    inner->InstallTimer(1, 0.5, true);
    outer->InstallTimer(2, 0.3, false);
    inner->InstallTimer(3, 0.3, false);
    desktop().AdvanceTime(0.2);
    EXPECT_TRUE(log.empty());
    // After 1.2 in all, both one-shots fire at 0.3 in install order, then the repeater at 0.5 and
    // 1.0. Its 1.5 firing is not yet due.
    desktop().AdvanceTime(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:timer2@0.300000", "inner:timer3@0.300000",
                                             "inner:timer1@0.500000", "inner:timer1@1.000000"}));
    EXPECT_DOUBLE_EQ(desktop().Now(), 1.2);
    // Removing the repeater leaves no timer, so five more seconds log nothing.
    inner->RemoveTimer(1);
    log.clear();
    desktop().AdvanceTime(5);
    EXPECT_TRUE(log.empty());
    // A node that goes away takes its timers with it.
    inner->InstallTimer(4, 0.1, true);
    EXPECT_TRUE(desktop().HasTimer(inner.get(), 4));
    RecordingNode* raw = inner.get();
    outer->ChildRemove(inner.get());
    inner.reset();
    // The timer leaves the desktop together with the node, and nothing fires afterwards.
    EXPECT_FALSE(desktop().HasTimer(raw, 4));
    desktop().AdvanceTime(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, QueuedCallsRunWhenDueInOrderWithTimers) {
    std::vector<std::string> order;
    desktop().PostToMainThread([&] { order.push_back("later"); }, 0.4);
    desktop().PostToMainThread([&] { order.push_back("now"); });
    outer->InstallTimer(9, 0.2, false);
    // Only due work runs: the immediate call, but neither the call delayed by 0.4 nor the timer at
    // 0.2.
    desktop().ProcessPendingWork();
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    desktop().AdvanceTime(1);
    // Advancing the clock runs due work in time order: the timer at 0.2, then the call at 0.4.
    EXPECT_EQ(order, (std::vector<std::string>{"now", "later"}));
    EXPECT_EQ(log, std::vector<std::string>{"outer:timer9@0.200000"});
    // Calls queued by calls wait for the next turn, so a call that queues itself cannot hang a turn.
    desktop().PostToMainThread([&] { desktop().PostToMainThread([&] { order.push_back("chained"); }); });
    desktop().ProcessPendingWork();
    // The call posted from inside a call waits for the next turn.
    EXPECT_EQ(order.back(), "later");
    desktop().ProcessPendingWork();
    EXPECT_EQ(order.back(), "chained");
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        desktop().PostToMainThread(again);
    };
    desktop().PostToMainThread(again);
    desktop().ProcessPendingWork();
    desktop().AdvanceTime(1);
    // Each turn runs the self-posting call once: once in ProcessPendingWork and once during
    // AdvanceTime, 2 in total.
    EXPECT_EQ(runs, 2);
}

TEST_F(NodeTest, ThreadsPostingWhileTheDesktopIsReplacedReachALiveQueue) {
    // Workers keep posting while the main thread replaces its desktop again and again: each call
    // lands in the queue of a desktop that is alive, or in none once that desktop has gone.
    std::atomic<bool> stop{false};
    // posted counts the calls that were made; ran counts those that ran on some desktop.
    std::atomic<int> ran{0}, posted{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 2; ++t) {
        posters.emplace_back([&] {
            while (!stop) {
                // Posts to whichever desktop is current at that moment.
                orvcore::threads::AsyncCallFromMainThread([&] { ++ran; });
                ++posted;
            }
        });
    }
    // Replaces the desktop 200 times while the workers post, draining each new queue.
    for (int i = 0; i < 200; ++i) {
        Desktop::Reset();
        Desktop::Get().ProcessPendingWork();
    }
    // Calls posted to the desktop that stays run on it.
    for (int mark = posted.load(); posted.load() < mark + 10;) {
        // Waits until ten more calls have been posted after the last reset, so some of them reach
        // the desktop that stays.
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& poster : posters) {
        poster.join();
    }
    Desktop::Get().ProcessPendingWork();
    // At least one call ran. The count is not exact, because calls went away with the desktops
    // that were replaced.
    EXPECT_GT(ran.load(), 0);
}

TEST_F(NodeTest, TheCoresMainThreadCallsRunOnTheDesktopsClockFromAnyThread) {
    // A worker hands calls to the main thread; delayed ones run in time order, a cancelled one never.
    std::vector<std::string> order;
    orvcore::threads::DelayedCallP late, early, dropped;
    std::thread worker([&] {
        orvcore::threads::AsyncCallFromMainThread([&] { order.push_back("now"); });
        auto main = orvcore::threads::GetRegisteredMainThread();
        // The delays here are in milliseconds (500, 200 and 300), set against the desktop clock,
        // which is advanced in seconds below.
        late = main->ExecuteDelayed([&] { order.push_back("late"); }, 500);
        early = main->ExecuteDelayed([&] { order.push_back("early"); }, 200);
        dropped = main->ExecuteDelayed([&] { order.push_back("dropped"); }, 300);
    });
    worker.join();
    // Cancelled on the main thread after the worker has finished posting.
    dropped->Cancel();
    desktop().ProcessPendingWork();
    // Only the immediate call runs while the clock stands still.
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    EXPECT_FALSE(dropped->IsPending());
    EXPECT_TRUE(early->IsPending());
    desktop().AdvanceTime(0.25);
    // 0.25 s passes 200 ms but not 500 ms. The cancelled 300 ms call never runs.
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early"}));
    EXPECT_FALSE(early->IsPending());
    EXPECT_TRUE(late->IsPending());
    desktop().AdvanceTime(1);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early", "late"}));
    EXPECT_FALSE(late->IsPending());
    // A call that throws is reported; the event loop goes on.
    orvcore::threads::AsyncCallFromMainThread([] { throw std::runtime_error("a bad call"); });
    orvcore::threads::AsyncCallFromMainThread([&] { order.push_back("after"); });
    // The loop catches and reports the throwing call, so the next call still runs.
    EXPECT_NO_THROW(desktop().ProcessPendingWork());
    EXPECT_EQ(order.back(), "after");
}

TEST_F(NodeTest, ChildrenCanBeReorderedAndFound) {
    boost::intrusive_ptr<RecordingNode> second(new RecordingNode("second", &log));
    second->UI_SetNodeID("second");
    window->ChildPushBack(second);
    EXPECT_EQ(window->ChildSize(), 2u);
    // Moves second to position 0, ahead of outer.
    window->ChildMove(second.get(), 0);
    EXPECT_EQ(window->ChildGet(0), second.get());
    EXPECT_EQ(window->UI_FindNodeByID("second"), second.get());
    // Setting a parent moves the node: it leaves the window, which again holds only outer.
    second->UI_SetParent(outer.get());
    EXPECT_EQ(second->UI_GetParentNode(), outer.get());
    EXPECT_EQ(window->ChildSize(), 1u);
    // A null parent detaches the node, and outer keeps only inner.
    second->UI_SetParent(nullptr);
    EXPECT_EQ(outer->ChildSize(), 1u);
    // second is no longer a child, so removal reports false.
    EXPECT_FALSE(window->ChildRemove(second.get()));
    // Removing many at once keeps the order of the rest and leaves the removed ones parentless.
    std::vector<boost::intrusive_ptr<RecordingNode>> many;
    for (char const* name : {"a", "b", "c", "d"}) {
        many.emplace_back(new RecordingNode(name, &log));
        window->ChildPushBack(many.back());
    }
    std::size_t before = window->ChildSize();
    // Returns how many children were removed: 2 here.
    EXPECT_EQ(window->ChildRemoveIf([&](UI_Node* n) { return n == many[0].get() || n == many[2].get(); }),
              2u);
    EXPECT_EQ(window->ChildSize(), before - 2);
    // b and d stay next to each other, in their old order.
    EXPECT_EQ(window->ChildIndex(many[3].get()), window->ChildIndex(many[1].get()) + 1);
    EXPECT_EQ(many[0]->UI_GetParentNode(), nullptr);
    EXPECT_EQ(many[2]->UI_GetParentNode(), nullptr);
    EXPECT_EQ(many[1]->UI_GetParentNode(), window.get());
    // A predicate that matches nothing removes nothing and returns 0.
    EXPECT_EQ(window->ChildRemoveIf([](UI_Node*) { return false; }), 0u);
}

TEST_F(NodeTest, TabMovesFocusThroughTheWindowAndShiftTabBack) {
    boost::intrusive_ptr<RecordingNode> third(new RecordingNode("third", &log));
    window->ChildPushBack(third);
    // A Tab press with no modifier.
    KeyboardEvent tab(key::Tab, true, 0);
    // With no focus, Tab goes to the first node in tree order.
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), outer.get()); // tree order: outer, inner, third
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), inner.get());
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab));
    // From third, the next Tab wraps back to outer.
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab)); // wraps round
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), outer.get());
    KeyboardEvent backTab(key::Tab, true, modifier::Shift);
    // From outer, Shift+Tab wraps back to third.
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(backTab));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), third.get());
    KeyboardEvent other('A', true, 0);
    // Any key but Tab is left unhandled.
    EXPECT_FALSE(window->UI_DoAdvanceKeyboardFocus(other));
    third->UI_Show(false); // hidden nodes are skipped
    // Even with focus on the hidden third, Tab moves on to outer.
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab));
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), outer.get());
}

TEST_F(NodeTest, PressesOfferMouseActivationBeforeTheEvent) {
    struct Activating : RecordingNode {
        using RecordingNode::RecordingNode;
        // Logs the activation and accepts it, before the press it precedes.
        bool UI_DoMouseActivate() override {
            log->push_back(name + ":activate");
            return true;
        }
    };
    boost::intrusive_ptr<Activating> panel(new Activating("panel", &log));
    inner->ChildPushBack(panel);
    panel->UI_SetRect(RectF(0, 0, 10, 10));
    // Client (16, 26) is (6, 6) in outer, (1, 1) in inner, and the same in panel.
    desktop().MouseDown(At(16, 26));
    // A move offers no activation; only the press did.
    desktop().MouseMove(At(17, 26));
    // The panel sits at inner's origin, so both see the same local point.
    EXPECT_EQ(log,
              (std::vector<std::string>{"panel:activate", "panel:1@1,1", "inner:1@1,1 via", "outer:1@6,6 via",
                                        "panel:5@2,1", "inner:5@2,1 via", "outer:5@7,6 via"}));
}

TEST_F(NodeTest, GuardsAndThemeNotifications) {
    UI_NodeManager* manager = UI_NodeManager::Get();
    EXPECT_FALSE(manager->MouseOverUpdatesSuspended());
    {
        UI_NodeManager::SuspendMouseOverUpdates freeze;
        // The guards nest: updates stay suspended until the last one ends.
        UI_NodeManager::SuspendMouseOverUpdates again;
        EXPECT_TRUE(manager->MouseOverUpdatesSuspended());
    }
    EXPECT_FALSE(manager->MouseOverUpdatesSuspended());
    std::vector<std::string> heard;
    // The function is called with the node, with begin true when the guard is made and false when
    // it goes.
    manager->InstallUserResizeFunction([&](bool begin, UI_Node* node, bool) {
        heard.push_back((begin ? "begin " : "end ") + node->UI_GetNodeID());
    });
    window->UI_SetNodeID("window");
    { UI_NodeManager::NotifyUserResizing resizing(window.get()); }
    EXPECT_EQ(heard, (std::vector<std::string>{"begin window", "end window"}));
    manager->InstallUserResizeFunction(nullptr);
    // Each call hands out a new timer id.
    EXPECT_NE(manager->GetUniqueTimerID(), manager->GetUniqueTimerID());

    int changes = 0;
    InstallThemeChangedFunction([&] { ++changes; });
    Theme::Current().SetColor(color::WindowBackground, canvasor::ColorRGBA(1, 1, 1, 1));
    Theme::Current().SetName("Light", false);
    Theme::Current().SetName("Light", true);
    // Only two of these three calls reach the installed function.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(GetColor(color::WindowBackground), canvasor::ColorRGBA(1, 1, 1, 1));
    EXPECT_EQ(GetColor(9999), canvasor::ColorRGBA(1, 0, 1, 1)); // a missing number shows
    InstallThemeChangedFunction(nullptr);
    Theme::Terminate();
    EXPECT_NE(GetColor(color::WindowBackground), canvasor::ColorRGBA(1, 1, 1, 1)); // defaults again
    // The default normal font after a reset.
    EXPECT_EQ(Theme::Current().GetFontName(FontKind::Normal), "DejaVu Sans");
    EXPECT_EQ(WINtoORV(ORVtoWIN(RectT(10, 20, 30, 40))), RectT(10, 20, 30, 40));
    // ORVtoWIN turns a width into a right edge, 10 + 30 = 40, and WINtoORV turns it back.
    EXPECT_EQ(ORVtoWIN(RectT(10, 20, 30, 40)).right, 40);
}

TEST_F(NodeTest, KeysGoToTheFocusOrTheActiveWindowAndStopThere) {
    // A window that logs its keys and reports them unhandled.
    struct KeyWindow : RecordingWindow {
        std::vector<std::string>* log = nullptr;
        bool UI_DoKeyboardEvent(KeyboardEvent& e) override {
            log->push_back("window:key" + std::to_string(e.GetKeyCode()));
            return false;
        }
    };
    // A recording node sits above the window, through a container, to show that keys do not bubble
    // past the window.
    boost::intrusive_ptr<UI_Container> host(new UI_Container);
    boost::intrusive_ptr<RecordingNode> above(new RecordingNode("above", &log));
    above->ChildPushBack(host);
    boost::intrusive_ptr<KeyWindow> keyed(new KeyWindow);
    keyed->log = &log;
    host->ChildPushBack(keyed);
    keyed->UI_CreateWindow(u"keys", 0, RectT(600, 100, 300, 200),
                           style::Popup | style::Caption | style::Visible, 0);
    // Activating the window makes it receive keys when no node has focus.
    keyed->UI_Activate();
    desktop().KeyDown('K');                                   // no focus: the active window
    EXPECT_EQ(log, std::vector<std::string>{"window:key75"}); // and not the nodes above the window
    keyed.reset();
    // Releases the window and the container's children, so nothing of this tree outlives the test.
    host->DeleteChildren();
}

TEST_F(NodeTest, AContainerCanKeepFocusAmongItsChildren) {
    // A frame that takes no focus itself and keeps Tab among its children.
    struct Frame : UI_Container {
        bool UI_WantsKeyboardFocus() const override { return false; }
        bool AllowFocusToAdvanceFromChildren() const override { return false; }
    };
    boost::intrusive_ptr<Frame> frame(new Frame);
    window->ChildPushBack(frame);
    frame->UI_SetRect(RectF(0, 150, 200, 100));
    boost::intrusive_ptr<RecordingNode> a(new RecordingNode("a", &log)), b(new RecordingNode("b", &log));
    frame->ChildPushBack(a);
    frame->ChildPushBack(b);
    a->UI_GainKeyboardFocus(FocusByProgram);
    KeyboardEvent tab(key::Tab, true, 0);
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab));
    // From a, Tab goes to b, the frame's next child.
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), b.get());
    EXPECT_TRUE(window->UI_DoAdvanceKeyboardFocus(tab)); // wraps within the frame, never to outer
    EXPECT_EQ(UI_Node::UI_GetKeyboardFocusLeafNode(), a.get());
}

TEST_F(NodeTest, ADelayedCallItsQueueDropsIsNoLongerPending) {
    // A call 100 ms away, on the current desktop's queue.
    auto call = orvcore::threads::GetRegisteredMainThread()->ExecuteDelayed([] {}, 100);
    EXPECT_TRUE(call->IsPending());
    Desktop::Reset(); // its queue goes with the old desktop
    EXPECT_FALSE(call->IsPending()) << "a holder rescheduling when none is pending must not wait forever";
    // Dropping the queue counts as cancelling the call.
    EXPECT_TRUE(call->IsCancelled());
}
