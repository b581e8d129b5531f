// Frames without tabs and the static border elements they carry, snap sizes through the frame's
// chrome, mega zoom, and the library's images.
#include "WorkspaceDoubles.h"

#include "frames/TablessWorkspaceFrame.h"
#include "frames/WorkspaceBorderElement.h"
#include "host/core/Error.h"
#include "host/core/Profiling.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/controls/TabWell.h"
#include "layout/Splitter.h"

#include <functional>
#include <random>
#include <sstream>

using namespace orvtest;
using orvui::ui::PointT;
using orvui::ui::RectF;
using orvui::ui::RectT;

namespace {

using WindowFeatures = WorkspaceTest;

} // namespace

// An empty tabless frame reports no tabs, no front panel, a zero minimum and an empty local
// rectangle, and detaching index 0 from it yields null rather than failing.
TEST_F(WindowFeatures, ATablessFrameHoldsAtMostOnePanelAndAddsNoChrome) {
    boost::intrusive_ptr<TablessWorkspaceFrame> frame = main->CreateTablessFrame(RectT(0, 0, 400, 40));
    EXPECT_EQ(frame->GetTabCount(), 0);
    EXPECT_EQ(frame->GetFrontTabPanel(), nullptr);
    EXPECT_EQ(frame->GetMinimumSize(), PointT(0, 0));
    EXPECT_EQ(frame->GetFrameLocalRect(), RectT());
    EXPECT_EQ(frame->DetachTabPanel(0), nullptr);

    // The sized panel asks for heights 36 and 60; the frame's minimum, (0,36), and its snap sizes
    // equal the panel's own, so the frame adds nothing to them, and its three tab data lists stay
    // empty.
    boost::intrusive_ptr<TabPanel> first(new SizedPanel(workspace.get(), {PointT(0, 36), PointT(0, 60)}));
    frame->AddTab(first);
    EXPECT_EQ(frame->GetTabCount(), 1);
    EXPECT_EQ(frame->GetTabPanel(0), first.get());
    EXPECT_EQ(frame->GetTabPanel(1), nullptr);
    EXPECT_EQ(frame->GetMinimumSize(), PointT(0, 36));
    std::vector<PointT> sizes;
    frame->GetSnapSizes(sizes);
    EXPECT_EQ(sizes, (std::vector<PointT>{PointT(0, 36), PointT(0, 60)}));
    TabDataList visible, removed, hidden;
    frame->DoGetTabData(visible, removed, hidden);
    EXPECT_TRUE(visible.empty() && removed.empty() && hidden.empty());

    // A second panel replaces the first, which leaves the frame.
    TabPanel* second = frame->AddTab("editor");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame->GetTab(), second);
    EXPECT_EQ(first->GetFrame(), nullptr);
    EXPECT_EQ(first->UI_GetParentNode(), nullptr);
    // An unregistered type yields null and leaves the current panel in place.
    EXPECT_EQ(frame->AddTab("no such type"), nullptr);
    EXPECT_EQ(frame->GetTab(), second);

    // Detaching hands the panel back through the intrusive pointer, leaves the frame with no tabs
    // and hides the panel.
    boost::intrusive_ptr<TabPanel> out = frame->DetachTabPanel(0);
    EXPECT_EQ(out.get(), second);
    EXPECT_EQ(frame->GetTabCount(), 0);
    EXPECT_FALSE(out->UI_IsShown());
}

TEST_F(WindowFeatures, ARippableElementLeavesItsLeftStripToTheGripper) {
    BuildTwoFrames();
    main->SetStaticElement(new ToolBar(workspace.get(), false), LayoutManager::Top, true);
    TabPanel* plain = main->GetStaticElement(LayoutManager::Top);
    ASSERT_NE(plain, nullptr);
    auto* frame = dynamic_cast<TablessWorkspaceFrame*>(plain->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsGripperShown());
    // A bar that cannot be ripped fills its frame's whole local bounds.
    EXPECT_EQ(plain->UI_GetRect(), frame->UI_GetLocalBounds());

    main->SetStaticElement(new ToolBar(workspace.get(), true), LayoutManager::Bottom, true);
    TabPanel* rippable = main->GetStaticElement(LayoutManager::Bottom);
    auto* ripFrame = dynamic_cast<TablessWorkspaceFrame*>(rippable->GetFrame());
    ASSERT_NE(ripFrame, nullptr);
    EXPECT_TRUE(ripFrame->IsGripperShown());
    RectF whole = ripFrame->UI_GetLocalBounds();
    // The gripper takes an 8-pixel strip at the left, so in a frame 400 wide the panel would start
    // at x 8 and be 392 wide, and the dragger covers x 0 to 8 at full height.
    EXPECT_EQ(rippable->UI_GetRect(), RectF(8, 0, whole.width - 8, whole.height));
    EXPECT_EQ(ripFrame->GetDragger()->UI_GetRect(), RectF(0, 0, 8, whole.height));
}

TEST_F(WindowFeatures, StaticElementsTakeAWindowEdgeFromTheFramesAndTheDropZones) {
    BuildTwoFrames();
    RectT client = main->UI_GetGlobalClientRect();
    RectT before = left->UI_GetGlobalRect();
    main->SetStaticElement(new ToolBar(workspace.get(), false), LayoutManager::Top, true);

    EXPECT_TRUE(main->HasStaticElement(LayoutManager::Top));
    EXPECT_FALSE(main->HasStaticElement(LayoutManager::Left));
    EXPECT_EQ(main->GetStaticElement(LayoutManager::Left), nullptr);
    EXPECT_EQ(main->GetFrameCount(), 2u); // the tool bar's frame is no tabbed frame
    // The tool bar's single snap height of 30 gives it a strip 30 high across the full client
    // width at the top.
    EXPECT_EQ(main->GetStaticElement(LayoutManager::Top)->UI_GetGlobalRect(),
              RectT(client.left, client.top, client.width, 30));
    RectT after = left->UI_GetGlobalRect();
    // The left frame is pushed down by the bar's 30 pixels and shortened by the same amount, so
    // its bottom edge stays put.
    EXPECT_EQ(after.top, before.top + 30);
    EXPECT_EQ(after.height, before.height - 30);

    RectT zone;
    main->GetEdgeDropZoneRect(DropZone::Top, zone, true);
    // The top drop zone now begins under the bar rather than at the client top, 7 high.
    EXPECT_EQ(zone, RectT(client.left, client.top + 30, client.width, 7));
    main->GetEdgeDropZoneRect(DropZone::Left, zone, true);
    // The left drop zone starts 1 pixel left of the client and 11 wide, and runs from the bar's
    // lower edge down the remaining client height.
    EXPECT_EQ(zone, RectT(client.left - 1, client.top + 30, 11, client.height - 30));

    main->RemoveStaticElement(LayoutManager::Top, true);
    EXPECT_FALSE(main->HasStaticElement(LayoutManager::Top));
    // Removing the element gives the frames their earlier rectangles back exactly.
    EXPECT_EQ(left->UI_GetGlobalRect(), before);
}

TEST_F(WindowFeatures, PressingTheGripperTearsTheElementOffIntoAFloatingWindow) {
    BuildTwoFrames();
    boost::intrusive_ptr<ToolBar> bar(new ToolBar(workspace.get(), true));
    main->SetStaticElement(bar, LayoutManager::Bottom, true);
    auto* frame = dynamic_cast<TablessWorkspaceFrame*>(bar->GetFrame());
    ASSERT_NE(frame, nullptr);
    // A click at the centre of the dragger is enough to tear a rippable element off.
    Click(Middle(frame->GetDragger()->UI_GetGlobalRect()));
    // The torn-off bar stays in a second, floating window, which the fixture would otherwise
    // report as left behind.
    LeavesWindows(2);

    // ToolBar counts calls to ConvertToRegularTab, so exactly one conversion happened during the
    // tear-off.
    EXPECT_EQ(bar->conversions, 1);
    EXPECT_FALSE(main->HasStaticElement(LayoutManager::Bottom));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    TopLevelWindow* floating = workspace->GetWindows()[1];
    EXPECT_EQ(floating->GetRootFrame()->GetFrontTabPanel(), bar.get());
    EXPECT_TRUE(floating->UI_IsShown());
}

TEST_F(WindowFeatures, SnapSizesPassThroughTheFramesChromeKeepingNoWish) {
    WorkspaceFrame* frame =
        main->CreateRootFrame(new SizedPanel(workspace.get(), {PointT(0, 300), PointT(500, 0)}), true);
    std::vector<PointT> sizes;
    frame->GetSnapSizes(sizes);
    PointT chrome(0, 0);
    // Converting a zero size yields the chrome alone: the width and height the frame adds around
    // its panel.
    frame->ConvertTabToFrameSize(chrome);
    ASSERT_EQ(sizes.size(), 2u);
    // Chrome is added only on the axis a snap size wishes for: height 300 becomes 300 plus
    // chrome.y while the zero width stays zero, and the 500 width likewise keeps its zero height.
    EXPECT_EQ(sizes[0], PointT(0, 300 + chrome.y));
    EXPECT_EQ(sizes[1], PointT(500 + chrome.x, 0));
    EXPECT_GT(chrome.y, chrome.x); // the tab well is part of the vertical chrome

    // Frame and panel sizes convert back and forth.
    PointT size(640, 480);
    // The two conversions are inverses, so a round trip returns 640 by 480 unchanged.
    frame->ConvertTabToFrameSize(size);
    frame->ConvertFrameToTabSize(size);
    EXPECT_EQ(size, PointT(640, 480));
}

TEST_F(WindowFeatures, TheRootFrameIsTheFirstShownOneOrElseTheLast) {
    LeavesWindows(2);
    BuildTwoFrames();
    EXPECT_EQ(main->GetRootFrame(), left);
    // Hiding the first frame makes the next shown one the root.
    left->ShowFrame(false);
    EXPECT_EQ(main->GetRootFrame(), right);
    right->ShowFrame(false);
    // With no frame shown, the last frame is still returned rather than null.
    EXPECT_EQ(main->GetRootFrame(), right);
    auto empty = workspace->AddTopLevelWindow(false, nullptr);
    // A window with no frames has no root and yields null for frame 0.
    EXPECT_EQ(empty->GetRootFrame(), nullptr);
    EXPECT_EQ(empty->GetFrame(0), nullptr);
}

TEST_F(WindowFeatures, MegaZoomCyclesFitContentAndPreferredSize) {
    LeavesWindows(2);
    RectT start(300, 200, 500, 400);
    auto floating = workspace->AddTopLevelWindow(false, &start);
    floating->UI_Show(true);
    WorkspaceFrame* frame = floating->CreateRootFrame(
        new SizedPanel(workspace.get(), {PointT(400, 300), PointT(200, 150)}), true);
    RectT monitor(0, 0, 1920, 1080);
    // The headless desktop's monitor for this window is 1920 by 1080.
    ASSERT_EQ(floating->GetMegaZoomMonitor(true), monitor);

    // The first toggle fits the window's structure rectangle to the monitor.
    floating->MegaZoomToggle(true);
    EXPECT_EQ(floating->UI_GetGlobalStructureRect(), monitor);
    EXPECT_TRUE(floating->IsMegaZoomedToWindow());

    // The second toggle zooms to content: the panel area alone matches the monitor, pushing the
    // frame's chrome outside it.
    floating->MegaZoomToggle(true); // the panel now covers the monitor exactly
    EXPECT_EQ(frame->UI_LocalToGlobal(frame->GetTabPanelRect()), monitor);
    EXPECT_FALSE(floating->IsMegaZoomedToWindow());

    // The third toggle uses the panel's greatest snap size, 400 by 300, and centres the window, so
    // its middle lands at 960 by 540, half of 1920 by 1080.
    floating->MegaZoomToggle(true); // the preferred (greatest) panel size, centred
    RectT preferred = floating->UI_GetGlobalStructureRect();
    RectT panel = frame->GetTabPanelRect();
    EXPECT_EQ(panel.width, 400);
    EXPECT_GE(panel.height, 300); // room for a tab-well scroll bar is kept
    EXPECT_LT(preferred.width, monitor.width);
    EXPECT_EQ(preferred.left + preferred.width / 2, 960);
    EXPECT_EQ(preferred.top + preferred.height / 2, 540);

    // The fourth toggle cycles back to fitting the monitor.
    floating->MegaZoomToggle(true);
    EXPECT_EQ(floating->UI_GetGlobalStructureRect(), monitor);

    // Without a preferred size, content zoom is followed by fitting again.
    BuildTwoFrames();
    // The main window's panels have no snap sizes, so after fitting and content zoom the next
    // toggle returns straight to fitting.
    main->MegaZoom(TopLevelWindow::FitToMonitor, true);
    main->MegaZoomToggle(true);
    RectT client = main->UI_GetGlobalClientRect();
    // In content zoom the main window keeps a menu bar's height between the monitor top and its
    // client area.
    EXPECT_EQ(client.top, monitor.top + orvui::ui::MenuBarHeight); // room left for a menu bar
    EXPECT_EQ(client.width, monitor.width);
    main->MegaZoomToggle(true);
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), monitor);
}

TEST_F(WindowFeatures, TheLibrarysImagesComeFromItsResources) {
    for (auto image : {Workspace::CloseBox, Workspace::Gripper, Workspace::DownArrow}) {
        canvasor::FileImageP picture = workspace->GetImage(image);
        // The image value is streamed as an int so a failure names which image was missing.
        ASSERT_TRUE(picture) << int(image);
        // A second request returns the same pointer, so each image is made once and kept.
        EXPECT_EQ(workspace->GetImage(image), picture); // made once
    }
    // GetImage yields an empty pointer for this value rather than throwing.
    EXPECT_FALSE(workspace->GetImage(Workspace::WorkspaceImage(7)));
}

TEST_F(WindowFeatures, TheNearestShownNeighbourIsFoundAcrossTheBars) {
    BuildTwoFrames(); // editor | browser
    // The mixer goes below the browser, so the right half splits into browser over mixer.
    WorkspaceFrame* bottom = main->AddTabbedFrame(right, "mixer", LayoutManager::Bottom);
    long side = 0;
    EXPECT_EQ(left->GetNearestVisibleSibling(side), right); // the first shown frame across the bar
    // The side reported for each frame is checked along with the neighbour found.
    EXPECT_EQ(side, 4);
    EXPECT_EQ(bottom->GetNearestVisibleSibling(side), right);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(right->GetNearestVisibleSibling(side), bottom);
    EXPECT_EQ(side, 3);

    long count = 0;
    // The count is passed by reference and accumulates, so it is set back to 0 before the second
    // walk.
    left->RecurseCountVisibleFrames(left->GetLMFrame()->GetParent(), count);
    EXPECT_EQ(count, 2);
    right->ShowFrame(false);
    count = 0;
    left->RecurseCountVisibleFrames(left->GetLMFrame()->GetParent(), count);
    EXPECT_EQ(count, 1);
    // With the browser hidden the mixer has no shown neighbour, and the editor now finds the
    // mixer.
    EXPECT_EQ(bottom->GetNearestVisibleSibling(side), nullptr);
    EXPECT_EQ(left->GetNearestVisibleSibling(side), bottom);
}

TEST_F(WindowFeatures, AWorkspaceWithoutResourcesSaysSoAndKeepsWorking) {
    BuildTwoFrames();
    workspace->SetResourceManager(nullptr);
    try {
        // With no resource manager set, asking for it throws an orvcore config Error carrying
        // facility 105 and code 20.
        workspace->GetResourceManager();
        ADD_FAILURE() << "no error without resources";
    } catch (orvcore::config::Error const& e) {
        EXPECT_EQ(e.Facility(), 105);
        EXPECT_EQ(e.Code(), 20);
    }
    // Images then come back empty instead of throwing, so painting can go on.
    EXPECT_FALSE(workspace->GetImage(Workspace::CloseBox));

    // The bar between the frames still shows its cursor.
    MoveTo(OnBar(left, right));
    // The splitter cursor still appears when hovering the bar between the two frames.
    EXPECT_EQ(Desktop::Get().GetCursor(), orvui::ui::cursor::VerticalSplitter);
}

namespace {

// Panels of a type that wants a width or a height, so that frames have wishes to distribute.
class SizedPanelCreator : public TabCreator {
public:
    SizedPanelCreator(std::string type, PointT size)
        : TabCreator(type)
        , size_(size) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase*) const override {
        // Every panel of this creator's type gets the single size the creator was given.
        return new SizedPanel(ws, {size_});
    }

private:
    PointT size_;
};

// Every bar (its fraction to the bit, saved state and flags) and every frame (rectangle and wish)
// of a window's layout.
std::string LayoutState(TopLevelWindow& window) {
    std::ostringstream out;
    // A std::function holds the lambda so it can call itself for the splitter's children.
    std::function<void(LayoutManagerElement*)> walk = [&](LayoutManagerElement* e) {
        if (Splitter* s = AsSplitter(e)) {
            RectT l = s->GetLocation();
            // Hexfloat prints each placement exactly, so the two windows compare to the last bit;
            // " c" marks a constrained bar and " part" one that is not visible.
            out << std::hexfloat << s->GetStoredPlacement() << "/" << s->GetPrevPlacement() << " " << l.left
                << "," << l.top << "," << l.width << "," << l.height << (s->GetConstrained() ? " c" : "")
                << (s->IsVisible() ? "" : " part") << " (";
            // Children are written in parentheses, left or top first, so the string also encodes
            // the tree's shape.
            walk(s->GetLeftOrTop());
            out << ", ";
            walk(s->GetRightOrBottom());
            out << ")";
        } else if (Frame* f = AsFrame(e)) {
            RectT r = f->GetFrameLocalRect();
            PointT c = f->GetConstraintSize();
            // Each frame contributes its rectangle, its constraint size and whether it is hidden.
            out << r.left << "," << r.top << "," << r.width << "," << r.height << " wants " << c.x << "x"
                << c.y << (f->IsFrameShown() ? "" : " hidden");
        }
    };
    walk(window.GetLayoutManager()->GetRootSplitter());
    return out.str();
}

} // namespace

TEST_F(WindowFeatures, FramesAddedOneByOneAreLaidOutAsByFullPasses) {
    // The layout after an add passes over parts of the tree it knows to be settled. Two windows
    // take the same random adds, tab changes, hidden frames and resizes, one with full passes;
    // after every step both must look the same to the last bit.
    LeavesWindows(3);
    workspace->RegisterTabCreator(new SizedPanelCreator("wide", PointT(320, 0)));
    workspace->RegisterTabCreator(new SizedPanelCreator("tall", PointT(0, 180)));
    std::vector<std::string> types{"editor", "browser", "wide", "tall"};
    RectT place(50, 50, 1200, 800);
    TopLevelWindowP windows[2] = {workspace->AddTopLevelWindow(false, &place),
                                  workspace->AddTopLevelWindow(false, &place)};
    // A fixed seed keeps the run repeatable, so a failing step number stays meaningful.
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) {
        return std::size_t(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng));
    };
    for (auto const& window : windows) {
        window->CreateRootFrame("editor", false, true);
    }
    for (int step = 0; step < 160; ++step) {
        // All random draws are made once per step, before the window loop, so both windows receive
        // the same operation; drawing inside the loop would make them diverge.
        std::size_t what = pick(10), which = pick(1000), type = pick(types.size()), side = pick(4);
        for (int w = 0; w < 2; ++w) {
            // Only window 0 skips settled parts; window 1 always gets full passes and serves as
            // the reference.
            LayoutManager::SetSettledSkippingEnabled(w == 0);
            TopLevelWindow& window = *windows[w];
            std::vector<WorkspaceFrame*> frames;
            for (std::size_t i = 0; i < window.ChildSize(); ++i) {
                // Children that are not workspace frames are skipped.
                if (auto* frame = dynamic_cast<WorkspaceFrame*>(window.ChildGet(i))) {
                    frames.push_back(frame);
                }
            }
            // The same frame index is chosen in both windows, as long as their frame lists match,
            // which the comparison after each step keeps true.
            WorkspaceFrame* frame = frames[which % frames.size()];
            // Six of the ten values of what add a frame, on a side given by side cast to an
            // insertion type.
            if (what < 6) {
                window.AddTabbedFrame(frame, types[type], static_cast<LayoutManager::InsertionType>(side));
            } else if (what == 6) {
                frame->AddTab(types[type], true);
            } else if (what == 7 && frame->GetTabCount() > 1) {
                frame->BringTabToFront(which % frame->GetTabCount());
            } else if (what == 8) {
                frame->UI_Show(!frame->UI_IsShown());
            } else if (what == 9 && which % 4 == 0) {
                RectT r(50, 50, 900 + long(which % 500), 600 + long(which % 300));
                Desktop::Get().SetWindowRect(window.GetPlatformWindow(), r);
            } else if (what == 9 && which % 4 == 1 && frame->GetTabCount() > 1) {
                // Detaching the last tab, often one behind the front, checks that a hidden panel's
                // removal also reaches the layout.
                frame->DetachTabPanel(frame->GetTabCount() - 1); // often behind the front one
            } else if (what == 9 && which % 4 == 2) {
                if (auto* sized = dynamic_cast<SizedPanel*>(frame->GetFrontTabPanel())) {
                    sized->SetSnapSizes({PointT(long(which % 7) * 60, long(which % 5) * 50)});
                }
            } else if (what == 9 && w == 0) {
                // The host's tab width changes without a word, both windows are laid out again with
                // it, and it changes back: what settled under the other width must not count.
                workspace->tabMinWidth = 50;
                // This branch runs only when w is 0, yet relays out both windows, so each step
                // changes the tab width once.
                for (auto const& each : windows) {
                    each->GetLayoutManager()->ReLayout(false, true, false);
                }
                // The width goes back to 35, the HostWorkspace default.
                workspace->tabMinWidth = 35;
            }
        }
        // Skipping is turned back on, so later tests start from the normal setting.
        LayoutManager::SetSettledSkippingEnabled(true);
        ASSERT_EQ(LayoutState(*windows[0]), LayoutState(*windows[1])) << "step " << step;
    }
    // The resizes were timed for the console's profiler.
    auto figures = orvcore::debug::GetProfileFigures();
    // The resizes must have recorded at least one "relayout window" profile figure.
    EXPECT_TRUE(std::any_of(figures.begin(), figures.end(),
                            [](auto const& f) { return f.name == "relayout window" && f.count > 0; }));
}
