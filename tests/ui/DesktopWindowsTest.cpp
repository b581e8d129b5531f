// The desktop's windows: hit testing through z-order, capture, activation, chrome drags, enabling,
// placements.
#include "UiDoubles.h"

#include "host/ui/InputCapture.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "support/UserActions.h"

#include <optional>

using namespace orvtest;

TEST_F(DesktopTest, WindowFromPointFollowsZOrderAndSkipsWhatCannotBeHit) {
    auto back = MakeWindow(RectT(0, 0, 400, 300));
    auto front = MakeWindow(RectT(200, 100, 400, 300));
    EXPECT_EQ(desktop().WindowFromPoint(PointT(250, 150)), front->GetPlatformWindow());
    EXPECT_EQ(desktop().WindowFromPoint(PointT(50, 50)), back->GetPlatformWindow());
    EXPECT_EQ(desktop().WindowFromPoint(PointT(700, 700)), 0u);
    back->UI_Activate(); // to the front
    EXPECT_EQ(desktop().WindowFromPoint(PointT(250, 150)), back->GetPlatformWindow());
    EXPECT_EQ(desktop().EnumerateWindows().front(), back->GetPlatformWindow());

    back->UI_Show(false);
    EXPECT_EQ(desktop().WindowFromPoint(PointT(250, 150)), front->GetPlatformWindow());
    back->UI_Show(true);
    back->UI_SetOpacity(0.5f); // a window following the pointer: the one beneath is the target
    EXPECT_EQ(desktop().WindowFromPoint(PointT(250, 150)), front->GetPlatformWindow());
    back->UI_SetOpacity(1.0f);
    desktop().SetExStyle(back->GetPlatformWindow(), style::Layered | style::MouseTransparent);
    EXPECT_EQ(desktop().WindowFromPoint(PointT(250, 150)), front->GetPlatformWindow());
}

TEST_F(DesktopTest, ChildWindowsResolveToTheDeepestAndKnowTheirThread) {
    auto top = MakeWindow(RectT(100, 100, 400, 300));
    boost::intrusive_ptr<RecordingWindow> frame(new RecordingWindow);
    top->ChildPushBack(frame);
    frame->UI_CreateWindow(u"Frame", top->GetPlatformWindow(), RectT(10, 10, 200, 200),
                           style::Child | style::Visible, 0);
    boost::intrusive_ptr<RecordingWindow> panel(new RecordingWindow);
    frame->ChildPushBack(panel);
    panel->UI_CreateWindow(u"Panel", frame->GetPlatformWindow(), RectT(5, 30, 100, 100), style::Child, 0);
    RectT client = top->UI_GetGlobalClientRect();
    PointT overPanel(client.left + 10 + 5 + 20, client.top + 10 + 30 + 20);
    EXPECT_EQ(desktop().WindowFromPoint(overPanel), frame->GetPlatformWindow()); // the panel starts hidden
    panel->UI_Show(true);
    EXPECT_EQ(desktop().WindowFromPoint(overPanel), panel->GetPlatformWindow());
    EXPECT_EQ(desktop().GetWindowRect(panel->GetPlatformWindow()),
              RectT(overPanel.x - 20, overPanel.y - 20, 100, 100));
    EXPECT_EQ(desktop().GetParent(panel->GetPlatformWindow()), frame->GetPlatformWindow());
    EXPECT_EQ(desktop().GetProperty(panel->GetPlatformWindow(), OS_Window::PropertyName), panel.get());
    frame->UI_Show(false); // a hidden parent hides its children from the pointer
    EXPECT_EQ(desktop().WindowFromPoint(overPanel), top->GetPlatformWindow());

    NativeWindow foreign = desktop().CreateForeignWindow(RectT(1000, 0, 100, 100), 77);
    EXPECT_EQ(desktop().WindowFromPoint(PointT(1050, 50)), foreign);
    EXPECT_EQ(desktop().GetWindowThreadId(foreign), 77u);
    EXPECT_EQ(desktop().GetWindowThreadId(top->GetPlatformWindow()), Desktop::CurrentThreadId());
    EXPECT_EQ(OS_Window::FromNative(foreign), nullptr);
}

TEST_F(DesktopTest, OwnedWindowsStayAboveTheirOwner) {
    auto owner = MakeWindow(RectT(0, 0, 400, 300));
    auto tool = MakeWindow(RectT(100, 100, 100, 100), 0, owner->GetPlatformWindow());
    auto other = MakeWindow(RectT(50, 50, 300, 300));
    owner->UI_Activate();
    std::vector<NativeWindow> order = desktop().EnumerateWindows();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], tool->GetPlatformWindow());
    EXPECT_EQ(order[1], owner->GetPlatformWindow());
    EXPECT_EQ(desktop().GetOwner(tool->GetPlatformWindow()), owner->GetPlatformWindow());
}

TEST_F(DesktopTest, AWindowOwnedThroughAChildIsOwnedByItsTopLevelWindow) {
    auto owner = MakeWindow(RectT(0, 0, 400, 300));
    NativeWindow child = desktop().CreateNativeWindow(u"child", style::Child | style::Visible, 0,
                                                      owner->GetPlatformWindow(), RectT(10, 10, 50, 50));
    NativeWindow popup =
        desktop().CreateNativeWindow(u"popup", style::Popup, 0, child, RectT(20, 20, 30, 30));
    EXPECT_EQ(desktop().GetOwner(popup), owner->GetPlatformWindow());
    desktop().DestroyNativeWindow(child);
    EXPECT_EQ(desktop().GetOwner(popup), owner->GetPlatformWindow());
    NativeWindow ownerWindow = owner->GetPlatformWindow();
    owner.reset(); // destroys its native window
    EXPECT_FALSE(desktop().IsWindow(ownerWindow));
    EXPECT_EQ(desktop().GetOwner(popup), 0u);
}

TEST_F(DesktopTest, PressActivatesWithCaptionAndApplicationMessages) {
    auto a = MakeWindow(RectT(0, 0, 400, 300));
    auto b = MakeWindow(RectT(500, 0, 400, 300));
    desktop().MouseDown(PointT(100, 100));
    desktop().MouseUp(PointT(100, 100));
    EXPECT_EQ(desktop().GetActiveWindow(), a->GetPlatformWindow());
    EXPECT_EQ(a->Messages(message::ActivateApp).size(), 1u);
    EXPECT_EQ(b->Messages(message::ActivateApp).size(), 1u); // every window hears the application wake
    EXPECT_TRUE(desktop().IsCaptionActive(a->GetPlatformWindow()));
    a->messages.clear();
    desktop().MouseDown(PointT(600, 100));
    desktop().MouseUp(PointT(600, 100));
    ASSERT_EQ(a->Messages(message::CaptionActivate).size(), 1u);
    EXPECT_EQ(a->messages.front().wParam, 0u); // a loses the active caption
    EXPECT_FALSE(desktop().IsCaptionActive(a->GetPlatformWindow()));
    EXPECT_TRUE(desktop().IsCaptionActive(b->GetPlatformWindow()));
    EXPECT_EQ(b->activations, (std::vector<bool>{true}));
    EXPECT_EQ(a->activations, (std::vector<bool>{true, false}));
    EXPECT_EQ(b->Messages(message::ActivateApp).size(), 1u); // the application was already active
    desktop().SetApplicationActive(false);
    EXPECT_FALSE(desktop().IsCaptionActive(b->GetPlatformWindow()));
}

TEST_F(DesktopTest, CaptureTakesMovesAndReleaseAndLossIsAnnounced) {
    auto a = MakeWindow(RectT(0, 0, 400, 300));
    auto b = MakeWindow(RectT(500, 0, 400, 300));
    desktop().SetCapture(a->GetPlatformWindow());
    desktop().MouseMove(PointT(600, 100)); // over b
    desktop().MouseUp(PointT(650, 120));
    EXPECT_TRUE(b->Messages(message::MouseMove).empty());
    ASSERT_EQ(a->Messages(message::MouseMove).size(), 1u);
    ASSERT_EQ(a->Messages(message::LeftButtonUp).size(), 1u);
    OS_Event const& up = a->messages.back();
    RectT client = a->UI_GetGlobalClientRect();
    EXPECT_EQ(PointParamX(up.lParam), 650 - client.left); // client coordinates, even outside
    EXPECT_EQ(PointParamY(up.lParam), 120 - client.top);
    desktop().SetCapture(b->GetPlatformWindow()); // taken by another: a hears of the loss
    EXPECT_EQ(a->Messages(message::CaptureLost).size(), 1u);
    desktop().ReleaseCapture();
    EXPECT_EQ(b->Messages(message::CaptureLost).size(), 1u);
    EXPECT_EQ(desktop().GetCapture(), 0u);
}

TEST_F(DesktopTest, TitleBarMovesAndBordersResizeWithNotifications) {
    auto w = MakeWindow(RectT(100, 100, 400, 300));
    std::vector<std::string> heard;
    UI_NodeManager::Get()->InstallUserResizeFunction([&](bool begin, UI_Node* node, bool resize) {
        heard.push_back(std::string(begin ? "begin" : "end") + (resize ? " resize" : " move") +
                        (node == w.get() ? "" : " of another"));
    });
    desktop().MouseDown(PointT(200, 110)); // in the title bar
    desktop().MouseMove(PointT(250, 160));
    desktop().MouseUp(PointT(250, 160));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(150, 150, 400, 300));
    int sizeChanges = w->sizeChanges;
    desktop().MouseDown(PointT(549, 300)); // the right border
    desktop().MouseMove(PointT(599, 300));
    desktop().MouseUp(PointT(599, 300));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(150, 150, 450, 300));
    EXPECT_EQ(w->UI_GetRect().width, 450 - 2 * BorderWidth); // the node is the client area
    EXPECT_GT(w->sizeChanges, sizeChanges);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin move", "end move", "begin resize", "end resize"}));
    EXPECT_TRUE(w->Messages(message::LeftButtonDown).empty()); // chrome presses are not client presses
    UI_NodeManager::Get()->InstallUserResizeFunction(nullptr);
}

TEST_F(DesktopTest, TheCursorOverABorderSaysWhichWayItResizesAndDiagonallyAtCorners) {
    auto w = MakeWindow(RectT(100, 100, 400, 300)); // right edge 499, bottom 399
    auto cursorAt = [&](PointT p) {
        desktop().MouseMove(p);
        return desktop().GetCursor();
    };
    EXPECT_EQ(cursorAt(PointT(100, 250)), cursor::VerticalSplitter) << "left border";
    EXPECT_EQ(cursorAt(PointT(499, 250)), cursor::VerticalSplitter) << "right border";
    EXPECT_EQ(cursorAt(PointT(300, 399)), cursor::HorizontalSplitter) << "bottom border";
    EXPECT_EQ(cursorAt(PointT(499, 399)), cursor::SizeTopLeftBottomRight) << "bottom-right corner";
    EXPECT_EQ(cursorAt(PointT(100, 100)), cursor::SizeTopLeftBottomRight) << "top-left corner";
    EXPECT_EQ(cursorAt(PointT(499, 100)), cursor::SizeTopRightBottomLeft) << "top-right corner";
    EXPECT_EQ(cursorAt(PointT(100, 399)), cursor::SizeTopRightBottomLeft) << "bottom-left corner";
    EXPECT_EQ(cursorAt(PointT(300, 250)), cursor::Arrow) << "inside, the client's own";
}

TEST_F(DesktopTest, CaptionButtonsActOnAReleaseOverThemAndLightUnderThePointer) {
    auto w = MakeWindow(RectT(100, 100, 400, 300)); // nobody owns it: the application's window
    auto owned = MakeWindow(RectT(700, 100, 300, 200), 0, w->GetPlatformWindow());
    boost::intrusive_ptr<RecordingWindow> fixed(new RecordingWindow);
    fixed->UI_CreateWindow(u"fixed", w->GetPlatformWindow(), RectT(700, 400, 300, 200),
                           style::Popup | style::Caption, 0);
    fixed->UI_Show(true);
    auto kinds = [&](OS_Window const& window) {
        std::vector<CaptionButton> out;
        for (auto const& button : desktop().GetCaptionButtons(window.GetPlatformWindow())) {
            out.push_back(button.first);
        }
        return out;
    };
    using B = CaptionButton;
    EXPECT_EQ(kinds(*w), (std::vector<B>{B::Close, B::Maximize, B::Minimize}));
    EXPECT_EQ(kinds(*owned), (std::vector<B>{B::Close, B::Maximize}))
        << "an owned window is not minimised alone";
    EXPECT_EQ(kinds(*fixed), std::vector<B>{B::Close}) << "a window that does not size does not maximise";
    auto at = [&](OS_Window const& window, B kind) {
        for (auto const& [k, r] : desktop().GetCaptionButtons(window.GetPlatformWindow())) {
            if (k == kind) {
                return Middle(r);
            }
        }
        ADD_FAILURE() << "no such button";
        return PointT();
    };
    NativeWindow main = w->GetPlatformWindow();
    // The close button is the title bar's last 30 pixels, inside the border.
    RectT close = desktop().GetCaptionButtons(main).front().second;
    EXPECT_EQ(close, RectT(100 + 400 - BorderWidth - 30, 100 + BorderWidth, 30, TitleBarHeight));

    // Lit under the pointer, the close button in red; nothing lit once the pointer leaves.
    desktop().MouseMove(at(*w, B::Close));
    EXPECT_EQ(desktop().GetHotCaptionButton(main), B::Close);
    canvasor::ColorRGBA lit = desktop().Snapshot().Pixel(close.left + 2, close.top + 2);
    EXPECT_GT(lit.r, 0.6f);
    EXPECT_LT(lit.g, 0.3f);
    desktop().MouseMove(PointT(200, 250));
    EXPECT_EQ(desktop().GetHotCaptionButton(main), B::None);

    // Maximise acts on release over the button: released elsewhere, nothing happens.
    desktop().MouseDown(at(*w, B::Maximize));
    EXPECT_EQ(desktop().GetPressedCaptionButton(main), B::Maximize);
    desktop().MouseMove(PointT(200, 250));
    desktop().MouseUp(PointT(200, 250));
    EXPECT_FALSE(desktop().IsZoomed(main));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(100, 100, 400, 300)) << "a button press is not a move";
    Click(at(*w, B::Maximize));
    EXPECT_TRUE(desktop().IsZoomed(main));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), desktop().GetMonitors().front());
    Click(at(*w, B::Maximize)); // now the restore button
    EXPECT_FALSE(desktop().IsZoomed(main));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(100, 100, 400, 300));
    // A double click on the title does the same.
    desktop().MouseDown(PointT(200, 110));
    desktop().MouseUp(PointT(200, 110));
    desktop().MouseDown(PointT(200, 110), 0, 2);
    desktop().MouseUp(PointT(200, 110));
    EXPECT_TRUE(desktop().IsZoomed(main));
    desktop().MouseDown(PointT(200, 10), 0, 2);
    desktop().MouseUp(PointT(200, 10));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(100, 100, 400, 300));
    EXPECT_TRUE(w->Messages(message::LeftButtonDown).empty()) << "chrome presses are not client presses";

    // Minimised, the window and the windows it owns leave the screen, and the keyboard goes elsewhere.
    w->UI_Activate();
    Click(at(*w, B::Minimize));
    EXPECT_TRUE(desktop().IsIconic(main));
    EXPECT_FALSE(desktop().IsOnScreen(main));
    EXPECT_FALSE(desktop().IsOnScreen(owned->GetPlatformWindow()));
    EXPECT_EQ(desktop().WindowFromPoint(PointT(200, 250)), 0u);
    EXPECT_EQ(desktop().WindowFromPoint(PointT(800, 200)), 0u);
    EXPECT_NE(desktop().GetActiveWindow(), main);
    w->UI_Minimize(false);
    EXPECT_TRUE(desktop().IsOnScreen(owned->GetPlatformWindow()));

    // Close: an owned window is asked to close; the application's window asks the application to quit.
    Click(at(*owned, B::Close));
    EXPECT_EQ(owned->Messages(message::Close).size(), 1u);
    EXPECT_FALSE(desktop().IsQuitRequested());
    Click(at(*w, B::Close));
    EXPECT_TRUE(desktop().IsQuitRequested());
    EXPECT_TRUE(w->Messages(message::Close).empty());

    // A window too narrow for its buttons keeps room for its title and leaves buttons off.
    auto narrow = MakeWindow(RectT(100, 600, 100, 200));
    EXPECT_EQ(kinds(*narrow), std::vector<B>{B::Close});
}

TEST_F(DesktopTest, AModalWindowsCloseButtonCancelsIt) {
    auto owner = MakeWindow(RectT(100, 100, 400, 300));
    UI_ModalWindow modal;
    modal.UI_CreateWindow(u"dialog", owner->GetPlatformWindow(), RectT(150, 150, 200, 120),
                          style::Popup | style::Caption, 0);
    modal.SetCancelResult(7);
    desktop().ClickCaptionButton(modal.GetPlatformWindow(), CaptionButton::Close);
    EXPECT_TRUE(modal.IsModalDone());
    EXPECT_EQ(modal.GetModalResult(), 7);
}

TEST_F(DesktopTest, DisabledWindowsBeepAndEnablingIsAnnounced) {
    auto w = MakeWindow(RectT(0, 0, 400, 300));
    EXPECT_FALSE(desktop().EnableWindow(w->GetPlatformWindow(), false));
    ASSERT_EQ(w->Messages(message::Enable).size(), 1u);
    EXPECT_EQ(w->messages.back().wParam, 0u);
    desktop().MouseDown(PointT(100, 100));
    EXPECT_EQ(desktop().GetBeepCount(), 1);
    EXPECT_TRUE(w->Messages(message::LeftButtonDown).empty());
    EXPECT_TRUE(desktop().EnableWindow(w->GetPlatformWindow(), true));
    EXPECT_EQ(w->Messages(message::Enable).size(), 2u);
}

TEST_F(DesktopTest, PlacementsMaximiseMinimiseAndHide) {
    desktop().SetMonitors({RectT(0, 0, 1920, 1080), RectT(1920, 0, 1280, 1024)});
    auto w = MakeWindow(RectT(100, 100, 400, 300));
    WindowPlacement p = desktop().GetPlacement(w->GetPlatformWindow());
    EXPECT_EQ(p.showCmd, 1u);
    EXPECT_EQ(p.normal, RectT(100, 100, 400, 300));
    p.normal = RectT(2000, 100, 400, 300);
    p.showCmd = 3;
    desktop().SetPlacement(w->GetPlatformWindow(), p);
    EXPECT_TRUE(desktop().IsZoomed(w->GetPlatformWindow()));
    EXPECT_EQ(w->UI_GetGlobalStructureRect(),
              RectT(1920, 0, 1280, 1024)); // on its restored rectangle's monitor
    EXPECT_EQ(desktop().GetPlacement(w->GetPlatformWindow()).flags, 2u);
    p.showCmd = 2;
    desktop().SetPlacement(w->GetPlatformWindow(), p);
    EXPECT_TRUE(w->UI_IsMinimized());
    EXPECT_EQ(desktop().WindowFromPoint(PointT(2100, 200)), 0u);
    w->UI_Minimize(false);
    EXPECT_FALSE(w->UI_IsMinimized());
    p.showCmd = 0;
    desktop().SetPlacement(w->GetPlatformWindow(), p);
    EXPECT_FALSE(w->UI_IsShown());
}

TEST_F(DesktopTest, MonitorsByIndexPointAndVisibility) {
    desktop().SetMonitors({RectT(0, 0, 1920, 1080), RectT(1920, 0, 1280, 1024)});
    orvui::utility::MonitorInfo monitors;
    RectT r;
    EXPECT_TRUE(monitors.GetMonitorRect(1, r));
    EXPECT_EQ(r, RectT(1920, 0, 1280, 1024));
    EXPECT_FALSE(monitors.GetMonitorRect(2, r));
    EXPECT_TRUE(monitors.GetMonitorRectFromPoint(PointT(3500, 10), r)); // off screen: the nearest
    EXPECT_EQ(r.left, 1920);
    RectT lost(5000, 2000, 300, 200);
    EXPECT_TRUE(monitors.EnsureRectIsVisible(lost, false));
    EXPECT_EQ(lost, RectT(2900, 824, 300, 200));
    // Larger than the monitor it lands on: it fits that monitor, unless it may span several.
    RectT huge(-4000, 300, 3000, 1500);
    RectT spanning = huge;
    EXPECT_TRUE(monitors.EnsureRectIsVisible(huge, false));
    EXPECT_EQ(huge, RectT(0, 0, 1920, 1080));
    EXPECT_TRUE(monitors.EnsureRectIsVisible(spanning, true));
    EXPECT_EQ(spanning, RectT(0, 0, 3000, 1500));
    EXPECT_TRUE(monitors.GetMonitorRectFromRect(RectT(1800, 100, 400, 300), r));
    EXPECT_EQ(r.left, 1920); // most of it lies on the second monitor
    RectT fine(10, 10, 300, 200);
    EXPECT_FALSE(monitors.EnsureRectIsVisible(fine, false));
    EXPECT_EQ(fine, RectT(10, 10, 300, 200));
    // A damaged document's rectangle near the integer limit comes onto a monitor (no arithmetic
    // overflows on the way: the sanitizer build would stop); one without a size is left alone.
    RectT farAway(2147483000, 2147483000, 1000, 600);
    EXPECT_TRUE(monitors.EnsureRectIsVisible(farAway, false));
    EXPECT_EQ(farAway, RectT(1920 + 1280 - 1000, 1024 - 600, 1000, 600));
    RectT nothing(-2147483000, 0, -5, 100);
    EXPECT_FALSE(monitors.EnsureRectIsVisible(nothing, false));
}

TEST_F(DesktopTest, ChildWindowsFollowTheirNodesToAnotherWindow) {
    auto first = MakeWindow(RectT(0, 0, 400, 300));
    auto second = MakeWindow(RectT(500, 0, 400, 300));
    boost::intrusive_ptr<RecordingWindow> frame(new RecordingWindow);
    first->ChildPushBack(frame);
    frame->UI_CreateWindow(u"Frame", first->GetPlatformWindow(), RectT(10, 10, 100, 100),
                           style::Child | style::Visible, 0);
    second->ChildPushBack(frame); // a frame dragged to another window
    EXPECT_EQ(desktop().GetParent(frame->GetPlatformWindow()), second->GetPlatformWindow());
    RectT client = second->UI_GetGlobalClientRect();
    EXPECT_EQ(desktop().WindowFromPoint(PointT(client.left + 20, client.top + 20)),
              frame->GetPlatformWindow());
    first.reset(); // the old window goes; the frame lives on in the new one
    EXPECT_TRUE(desktop().IsWindow(frame->GetPlatformWindow()));
    EXPECT_FALSE(frame->IsTopLevel());
    EXPECT_EQ(frame->UI_GetGlobalRect().left, client.left + 10);
}

TEST_F(DesktopTest, DestroyedOrResetWindowsLeaveNoDanglingHandles) {
    auto w = MakeWindow(RectT(0, 0, 400, 300));
    NativeWindow handle = w->GetPlatformWindow();
    desktop().DestroyNativeWindow(handle);
    EXPECT_EQ(w->GetPlatformWindow(), 0u);
    EXPECT_FALSE(w->IsTopLevel());
    auto survivor = MakeWindow(RectT(0, 0, 100, 100));
    Desktop::Reset();                             // a new desktop while the object still lives
    EXPECT_EQ(survivor->GetPlatformWindow(), 0u); // told its window went with the old desktop
    EXPECT_FALSE(survivor->IsTopLevel());
    survivor->UI_Invalidate(); // asks nothing of the old desktop's records
    auto fresh = MakeWindow(RectT(0, 0, 200, 200));
    EXPECT_NE(fresh->GetPlatformWindow(), handle); // handles are never reused
    survivor.reset();                              // must not take the new desktop's window with it
    EXPECT_TRUE(desktop().IsWindow(fresh->GetPlatformWindow()));
}

TEST_F(DesktopTest, AWindowTakenOverByAnotherObjectIsForgottenByTheFirst) {
    auto first = MakeWindow(RectT(0, 0, 400, 300));
    NativeWindow handle = first->GetPlatformWindow();
    boost::intrusive_ptr<RecordingWindow> second(new RecordingWindow);
    second->UI_AttachWindow(handle);
    EXPECT_EQ(second->GetPlatformWindow(), handle);
    EXPECT_EQ(first->GetPlatformWindow(), 0u);
    EXPECT_FALSE(first->IsTopLevel());
    first.reset(); // must not destroy the window it no longer has
    EXPECT_TRUE(desktop().IsWindow(handle));
    second.reset();
    EXPECT_FALSE(desktop().IsWindow(handle));
}

TEST_F(DesktopTest, RaisingOrDestroyingAWindowCountsAsAStackingChange) {
    auto back = MakeWindow(RectT(0, 0, 400, 300));
    auto front = MakeWindow(RectT(100, 100, 400, 300));
    std::uint64_t before = desktop().StackingChanges();
    desktop().BringToFront(front->GetPlatformWindow()); // already in front
    EXPECT_EQ(desktop().StackingChanges(), before);
    desktop().BringToFront(back->GetPlatformWindow());
    EXPECT_GT(desktop().StackingChanges(), before);
    before = desktop().StackingChanges();
    back.reset();
    EXPECT_GT(desktop().StackingChanges(), before);
}

TEST_F(DesktopTest, ApplicationReturningReactivatesItsWindow) {
    auto a = MakeWindow(RectT(0, 0, 400, 300));
    a->UI_Activate();
    desktop().SetApplicationActive(false);
    EXPECT_FALSE(desktop().IsCaptionActive(a->GetPlatformWindow()));
    EXPECT_EQ(desktop().GetActiveWindow(), 0u);
    desktop().SetApplicationActive(true);
    EXPECT_EQ(desktop().GetActiveWindow(), a->GetPlatformWindow());
    EXPECT_TRUE(desktop().IsCaptionActive(a->GetPlatformWindow()));
}

TEST_F(DesktopTest, AMinimisedMaximisedWindowRestoresMaximised) {
    auto w = MakeWindow(RectT(100, 100, 400, 300));
    WindowPlacement p = desktop().GetPlacement(w->GetPlatformWindow());
    p.showCmd = 3;
    desktop().SetPlacement(w->GetPlatformWindow(), p);
    w->UI_Minimize(true);
    EXPECT_TRUE(w->UI_IsMinimized());
    w->UI_Minimize(false);
    EXPECT_TRUE(desktop().IsZoomed(w->GetPlatformWindow()));
}

TEST_F(DesktopTest, APointerCaptureGetsTheReleaseAnywhere) {
    auto w = MakeWindow(RectT(0, 0, 400, 300));
    std::vector<std::string> log;
    boost::intrusive_ptr<RecordingNode> chip(new RecordingNode("chip", &log));
    w->ChildPushBack(chip);
    chip->UI_SetRect(RectF(0, 0, 50, 50));
    {
        PointerCapture capture(chip.get());
        EXPECT_EQ(desktop().GetCapture(), w->GetPlatformWindow());
        desktop().MouseUp(PointT(1500, 900)); // over no window at all
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().substr(0, 7), "chip:2@");
    EXPECT_EQ(desktop().GetCapture(), 0u);
}

TEST_F(DesktopTest, APressOnAMenuBarTitleTellsTheWindowWhichTitle) {
    boost::intrusive_ptr<RecordingWindow> w(new RecordingWindow);
    w->UI_CreateWindow(u"menus", 0, RectT(100, 100, 400, 300), style::Popup | style::Caption | style::Visible,
                       0, true);
    desktop().SetMenuBar(w->GetPlatformWindow(), {u"File", u"Window"});
    RectT file = desktop().GetMenuBarItemRect(w->GetPlatformWindow(), 0);
    RectT window = desktop().GetMenuBarItemRect(w->GetPlatformWindow(), 1);
    EXPECT_EQ(window.left, file.left + file.width); // side by side, left to right
    EXPECT_TRUE(desktop().GetMenuBarItemRect(w->GetPlatformWindow(), 2).IsEmpty());
    // The bar lies between the title bar and the client area.
    EXPECT_EQ(window.top + window.height, desktop().GetClientRect(w->GetPlatformWindow()).top);

    PointT onWindow(window.left + window.width / 2, window.top + window.height / 2);
    desktop().MouseMove(onWindow);
    desktop().MouseDown(onWindow);
    desktop().MouseUp(onWindow);
    ASSERT_EQ(w->Messages(message::MenuBarPressed).size(), 1u);
    for (OS_Event const& e : w->messages) {
        if (e.message == message::MenuBarPressed) {
            EXPECT_EQ(e.wParam, 1u);
        }
    }
    EXPECT_TRUE(w->Messages(message::LeftButtonDown).empty()); // the menu took the press

    // The bar beyond the last title is no title.
    PointT beyond(window.left + window.width + 20, window.top + 5);
    desktop().MouseDown(beyond);
    desktop().MouseUp(beyond);
    EXPECT_EQ(w->Messages(message::MenuBarPressed).size(), 1u);

    // A window made without a menu keeps no titles.
    auto plain = MakeWindow(RectT(600, 100, 200, 200));
    desktop().SetMenuBar(plain->GetPlatformWindow(), {u"File"});
    EXPECT_TRUE(desktop().GetMenuBarItemRect(plain->GetPlatformWindow(), 0).IsEmpty());
}

TEST_F(DesktopTest, ClosingTheActiveFloatingWindowGivesTheKeyboardBackToItsOwner) {
    std::vector<std::string> log;
    auto main = MakeWindow(RectT(0, 0, 800, 600));
    boost::intrusive_ptr<RecordingNode> mainNode(new RecordingNode("main", &log));
    mainNode->consumesKeys = true;
    main->ChildPushBack(mainNode);
    mainNode->UI_SetRect(RectF(0, 0, 100, 100));
    auto floating = MakeWindow(RectT(900, 100, 300, 200), 0, main->GetPlatformWindow());
    boost::intrusive_ptr<RecordingNode> floatingNode(new RecordingNode("floating", &log));
    floatingNode->consumesKeys = true;
    floating->ChildPushBack(floatingNode);
    floatingNode->UI_SetRect(RectF(0, 0, 100, 100));

    mainNode->UI_GainKeyboardFocus(FocusByMouse); // the main window's last focus
    desktop().Activate(floating->GetPlatformWindow());
    floatingNode->UI_GainKeyboardFocus(FocusByMouse);
    desktop().KeyDown(27);
    EXPECT_EQ(log.back(), "floating:key27");

    // Closed (hidden), the floating window gives the keyboard back: its owner is active and the keys
    // reach it, though the focus was left in the floating window.
    floating->UI_Show(false);
    EXPECT_EQ(desktop().GetActiveWindow(), main->GetPlatformWindow());
    log.clear();
    desktop().KeyDown(27);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "main:key27") << "not swallowed by the window nobody sees";
    EXPECT_TRUE(mainNode->UI_HasKeyboardFocus(false)) << "the focus is back where it was in the main window";

    // Destroyed while active, the same.
    floating->UI_Show(true);
    desktop().Activate(floating->GetPlatformWindow());
    auto third = MakeWindow(RectT(900, 400, 300, 200), 0, main->GetPlatformWindow());
    desktop().Activate(third->GetPlatformWindow());
    desktop().DestroyNativeWindow(third->GetPlatformWindow());
    EXPECT_EQ(desktop().GetActiveWindow(), main->GetPlatformWindow());
}

TEST_F(DesktopTest, APlacementOnAMonitorThatIsGoneComesBackOnTheNearestOne) {
    desktop().SetMonitors({RectT(0, 0, 1920, 1080), RectT(1920, 0, 1920, 1080)});
    auto w = MakeWindow(RectT(100, 100, 400, 300));
    WindowPlacement onSecond = desktop().GetPlacement(w->GetPlatformWindow());
    onSecond.normal = RectT(2500, 200, 600, 400);
    desktop().SetPlacement(w->GetPlatformWindow(), onSecond);
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(2500, 200, 600, 400)) << "there while the monitor is";
    desktop().SetMonitors({RectT(0, 0, 1920, 1080)});
    desktop().SetPlacement(w->GetPlatformWindow(), onSecond);
    RectT back = w->UI_GetGlobalStructureRect();
    EXPECT_EQ(back, RectT(1920 - 600, 200, 600, 400)) << "against the nearest edge of the first";
    // A title bar still reachable on a monitor is left alone, even with most of the window off it.
    onSecond.normal = RectT(1800, 500, 600, 400);
    desktop().SetPlacement(w->GetPlatformWindow(), onSecond);
    EXPECT_EQ(w->UI_GetGlobalStructureRect(), RectT(1800, 500, 600, 400));
}

TEST_F(DesktopTest, ATitleThatFollowsItsWindowIsMadeOnlyWhenReadOrPainted) {
    auto window = MakeWindow(RectT(0, 0, 400, 300));
    NativeWindow w = window->GetPlatformWindow();
    int made = 0;
    std::u16string name = u"Effects";
    auto source = [&] {
        ++made;
        return name;
    };
    desktop().SetTitleSource(w, source);
    EXPECT_EQ(made, 0) << "nothing has asked for the title yet";
    EXPECT_EQ(desktop().GetTitle(w), u"Effects");
    EXPECT_EQ(desktop().GetTitle(w), u"Effects");
    EXPECT_EQ(made, 1) << "an unchanged title is not made again";

    // Many changes in a row cost one title, made from the state at the time it is read.
    name = u"Effects, Info";
    for (int i = 0; i < 100; ++i) {
        desktop().SetTitleSource(w, source);
    }
    EXPECT_EQ(desktop().GetTitle(w), u"Effects, Info");
    EXPECT_EQ(made, 2);

    // Painting the title bar makes the title; reading it afterwards does not make it again.
    name = u"Info";
    desktop().SetTitleSource(w, source);
    (void)desktop().WindowImage(w);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(desktop().GetTitle(w), u"Info");
    EXPECT_EQ(made, 3);

    // A fixed title replaces the source until the window follows its contents again.
    desktop().SetTitle(w, u"Fixed");
    name = u"Ignored";
    EXPECT_EQ(desktop().GetTitle(w), u"Fixed");
    EXPECT_EQ(made, 3);
}

TEST_F(DesktopTest, ATitleSourceGoesWithItsObjectAndGivesWayToATitleSetWhileItRuns) {
    auto window = MakeWindow(RectT(0, 0, 400, 300));
    NativeWindow w = window->GetPlatformWindow();
    int made = 0;
    auto source = [&] {
        ++made;
        return std::u16string(u"Made");
    };
    desktop().SetTitleSource(w, source);
    EXPECT_EQ(desktop().GetTitle(w), u"Made");
    // The object leaves its window: the source speaks for it, so it goes too, never asked again,
    // and the window keeps the title it last had.
    desktop().SetTitleSource(w, source);
    NativeWindow kept = window->UI_DetachOSWindow();
    ASSERT_EQ(kept, w);
    EXPECT_EQ(desktop().GetTitle(w), u"Made");
    EXPECT_EQ(made, 1);

    // A source that sets a title of its own while it runs loses to it.
    desktop().SetTitleSource(w, [&] {
        desktop().SetTitle(w, u"Fixed");
        return std::u16string(u"Made");
    });
    EXPECT_EQ(desktop().GetTitle(w), u"Fixed");
    EXPECT_EQ(desktop().GetTitle(w), u"Fixed");
    desktop().DestroyNativeWindow(w);
}

TEST_F(DesktopTest, AWindowClosedByItsTitleSourceWhilePaintedGivesAnEmptyImage) {
    // The source is host code: asked for the title as the window is painted, it may close it.
    NativeWindow w = desktop().CreateNativeWindow(u"Doomed", style::Popup | style::Caption | style::Visible,
                                                  0, 0, RectT(10, 10, 300, 200));
    desktop().SetTitleSource(w, [&] {
        desktop().DestroyNativeWindow(w);
        return std::u16string(u"Gone");
    });
    canvasor::Image image = desktop().WindowImage(w);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_FALSE(desktop().IsWindow(w));
    // The same on the way to the screen, which paints every window shown.
    NativeWindow again = desktop().CreateNativeWindow(
        u"Doomed", style::Popup | style::Caption | style::Visible, 0, 0, RectT(10, 10, 300, 200));
    desktop().SetTitleSource(again, [&] {
        desktop().DestroyNativeWindow(again);
        return std::u16string(u"Gone");
    });
    EXPECT_FALSE(desktop().Snapshot().IsEmpty());
    EXPECT_FALSE(desktop().IsWindow(again));
}

TEST_F(DesktopTest, WindowsMadeWithOneTitleKeepTheirOwnTitlesOnceChanged) {
    // Windows made with the same title share it until one is given another; more distinct titles
    // than the desktop keeps at hand must not mix them up either.
    std::vector<NativeWindow> made;
    std::vector<std::u16string> titles;
    for (int i = 0; i < 12; ++i) {
        std::u16string title =
            i % 2 == 0 ? u"Frame Window" : u"Title " + std::u16string(1, char16_t(u'A' + i % 7));
        made.push_back(desktop().CreateNativeWindow(title, style::Popup, 0, 0, RectT(0, 0, 100, 100)));
        titles.push_back(title);
    }
    made.push_back(desktop().CreateNativeWindow(u"", style::Popup, 0, 0, RectT(0, 0, 100, 100)));
    titles.push_back(u"");
    desktop().SetTitle(made[0], u"Changed");
    titles[0] = u"Changed";
    desktop().SetTitle(made[12], u"Now one");
    titles[12] = u"Now one";
    desktop().SetTitle(made[2], u"");
    titles[2] = u"";
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(desktop().GetTitle(made[i]), titles[i]) << i;
    }
    for (NativeWindow w : made) {
        desktop().DestroyNativeWindow(w);
    }
}

TEST_F(DesktopTest, ChildWindowsStackAndGoRightAfterMovesBetweenParentsAndNone) {
    // Child windows move between parents (panels between frames) and out of any for a while; the
    // last one placed in a parent is on top of its siblings, and a window destroyed wherever it
    // is leaves the others as they were.
    NativeWindow a =
        desktop().CreateNativeWindow(u"A", style::Popup | style::Visible, 0, 0, RectT(0, 0, 300, 300));
    NativeWindow b =
        desktop().CreateNativeWindow(u"B", style::Popup | style::Visible, 0, 0, RectT(400, 0, 300, 300));
    auto child = [&](NativeWindow parent) {
        return desktop().CreateNativeWindow(u"child", style::Child | style::Visible, 0, parent,
                                            RectT(10, 10, 50, 50));
    };
    NativeWindow first = child(a), second = child(a), third = child(a), loose = child(0);
    PointT overA = desktop().ClientToGlobal(a, PointT(30, 30));
    PointT overB = desktop().ClientToGlobal(b, PointT(30, 30));
    EXPECT_EQ(desktop().WindowFromPoint(overA), third);
    EXPECT_EQ(desktop().GetParent(loose), 0u);
    desktop().SetParent(third, b);
    EXPECT_EQ(desktop().WindowFromPoint(overA), second);
    EXPECT_EQ(desktop().WindowFromPoint(overB), third);
    desktop().SetParent(first, 0);
    EXPECT_EQ(desktop().GetParent(first), 0u);
    desktop().SetParent(loose, a);
    desktop().SetParent(first, a); // back, now on top
    EXPECT_EQ(desktop().WindowFromPoint(overA), first);
    desktop().SetParent(third, a);
    EXPECT_EQ(desktop().WindowFromPoint(overA), third);
    EXPECT_EQ(desktop().WindowFromPoint(overB), b);
    desktop().SetParent(second, 0);
    desktop().DestroyNativeWindow(second); // destroyed without a parent
    EXPECT_FALSE(desktop().IsWindow(second));
    desktop().DestroyNativeWindow(third);
    EXPECT_EQ(desktop().WindowFromPoint(overA), first);
    desktop().DestroyNativeWindow(first);
    EXPECT_EQ(desktop().WindowFromPoint(overA), loose);
    desktop().DestroyNativeWindow(a); // takes its remaining child with it
    EXPECT_FALSE(desktop().IsWindow(loose));
    EXPECT_TRUE(desktop().IsWindow(b));
}

TEST_F(DesktopTest, AWindowsObjectIsItsObjectPropertyUnlessSetByName) {
    auto top = MakeWindow(RectT(0, 0, 200, 200));
    NativeWindow w = top->GetPlatformWindow();
    EXPECT_EQ(desktop().GetProperty(w, OS_Window::PropertyName), top.get());
    NativeWindow bare = desktop().CreateNativeWindow(u"bare", style::Popup, 0, 0, RectT(0, 0, 10, 10));
    EXPECT_EQ(desktop().GetProperty(bare, OS_Window::PropertyName), nullptr);
    int marker = 0;
    desktop().SetProperty(w, OS_Window::PropertyName, &marker); // the last setting wins
    EXPECT_EQ(desktop().GetProperty(w, OS_Window::PropertyName), &marker);
    boost::intrusive_ptr<RecordingWindow> other(new RecordingWindow);
    other->UI_AttachWindow(w);
    EXPECT_EQ(desktop().GetProperty(w, OS_Window::PropertyName), other.get());
    EXPECT_EQ(OS_Window::FromNative(w), other.get());
    desktop().SetProperty(w, "another", &marker);
    EXPECT_EQ(desktop().GetProperty(w, "another"), &marker);
    EXPECT_EQ(desktop().GetProperty(w, "absent"), nullptr);
}

TEST_F(DesktopTest, AChildWindowOutOfAnyWindowIsNeitherStackedNorActivated) {
    auto top = MakeWindow(RectT(0, 0, 200, 200));
    desktop().Activate(top->GetPlatformWindow());
    NativeWindow loose =
        desktop().CreateNativeWindow(u"loose", style::Child | style::Visible, 0, 0, RectT(0, 0, 50, 50));
    desktop().BringToFront(loose);
    desktop().Activate(loose);
    EXPECT_EQ(desktop().GetActiveWindow(), top->GetPlatformWindow());
    desktop().DestroyNativeWindow(loose);
    for (NativeWindow w : desktop().EnumerateWindows()) {
        EXPECT_TRUE(desktop().IsWindow(w)) << "a destroyed window is still stacked";
    }
}

namespace {

// How many pixels of two images of the same size differ.
int DifferingPixels(canvasor::Image const& a, canvasor::Image const& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            differing += a.Pixel(x, y) == b.Pixel(x, y) ? 0 : 1;
        }
    }
    return differing;
}

} // namespace

TEST_F(DesktopTest, AWindowPaintedAgainInPlaceLooksAsWhenFirstPainted) {
    // A window keeps its image and paints over it; an opaque one with its chrome covers every pixel
    // and need not clear it first. Translucent colours blend with what lies beneath, so the image
    // must then be cleared, or each paint would darken the last.
    canvasor::Image see;
    auto paintTwice = [&] {
        NativeWindow w = desktop().CreateNativeWindow(
            u"Twice", style::Popup | style::Caption | style::Visible, 0, 0, RectT(10, 10, 120, 90));
        canvasor::Image first = desktop().WindowImage(w).Clone();
        desktop().Invalidate(w);
        canvasor::Image second = desktop().WindowImage(w);
        int differing = DifferingPixels(first, second);
        see = second.Clone();
        desktop().DestroyNativeWindow(w);
        return differing;
    };
    EXPECT_EQ(paintTwice(), 0) << "opaque colours";
    // Every pixel painted: a gap in the chrome or the background would keep the first paint's
    // transparency, which the comparison above cannot see.
    int translucent = 0;
    for (int y = 0; y < see.Height(); ++y) {
        for (int x = 0; x < see.Width(); ++x) {
            translucent += see.Pixel(x, y).a < 1.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(translucent, 0);
    orvui::ui::Theme::Current().SetColor(orvui::ui::color::WindowBorder,
                                         canvasor::ColorRGBA(0.8f, 0.2f, 0.2f, 0.5f), false);
    EXPECT_EQ(paintTwice(), 0) << "a translucent border";
    orvui::ui::Theme::Terminate();
    orvui::ui::Theme::Current().SetColor(orvui::ui::color::WindowBackground,
                                         canvasor::ColorRGBA(0.2f, 0.2f, 0.8f, 0.5f), false);
    EXPECT_EQ(paintTwice(), 0) << "a translucent background";
    orvui::ui::Theme::Terminate();
}

TEST_F(DesktopTest, ARootViewThatPaintsItselfLooksAsIfTheDesktopHadPaintedBeneathIt) {
    // A root view that says it is opaque gets the background only around the segment it paints;
    // the window must look exactly as when the background went under all of it.
    struct PaintsASegment : OS_Window {
        bool opaque = false;
        RectF segment;
        bool UI_IsRootViewOpaque() const override { return opaque; }
        void UI_GetDrawSegments(std::vector<RectF>& segments) const override { segments.push_back(segment); }
        void UI_Draw(canvasor::Canvasor& c) override {
            c.FillRect(segment, canvasor::ColorRGBA(0.1f, 0.7f, 0.3f, 1));
        }
    };
    // With `before`, the window is painted with that segment first and then again in place.
    auto image = [&](bool opaque, RectF segment, bool shown, std::optional<RectF> before = std::nullopt) {
        boost::intrusive_ptr<PaintsASegment> w(new PaintsASegment);
        w->opaque = opaque;
        w->segment = before.value_or(segment);
        w->UI_CreateWindow(u"root", 0, RectT(10, 10, 160, 120), style::Popup | style::Caption, 0);
        w->UI_Show(shown);
        desktop().ShowWindow(w->GetPlatformWindow(), true);
        if (before) {
            (void)desktop().WindowImage(w->GetPlatformWindow());
            w->segment = segment;
            desktop().Invalidate(w->GetPlatformWindow());
        }
        canvasor::Image result = desktop().WindowImage(w->GetPlatformWindow()).Clone();
        desktop().DestroyNativeWindow(w->GetPlatformWindow());
        return result;
    };
    for (RectF segment : {RectF(12, 9, 70, 40), RectF(0, 0, 400, 400), RectF(12.5f, 9, 70, 40)}) {
        for (bool shown : {true, false}) {
            canvasor::Image expected = image(false, segment, shown), actual = image(true, segment, shown);
            ASSERT_EQ(actual.Width(), expected.Width());
            int differing = DifferingPixels(expected, actual);
            EXPECT_EQ(differing, 0) << segment.left << "," << segment.width << (shown ? " shown" : " hidden");
        }
    }
    // Painted again in place after the segment shrank: what the larger one left must not show.
    RectF small(40, 30, 20, 10);
    EXPECT_EQ(DifferingPixels(image(false, small, true), image(true, small, true, RectF(0, 0, 400, 400))), 0);
}
