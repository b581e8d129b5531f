// Default arrangements described with builders and laid onto a live workspace.
#include "workspace/WorkspaceDoubles.h"

#include "layout/Splitter.h"
#include "persistence/NewPanelTypes.h"
#include "persistence/WorkspaceBuilder.h"
#include "persistence/WorkspaceDocument.h"

#include <cstdio>

using namespace orvtest;
using orvui::ui::RectT;

namespace {

using WorkspaceBuilderTest = WorkspaceTest;

// Returns the frame description as a unique_ptr so that it can be moved into a SplitterBuilder
// side or straight into AddWindow as a window's whole tree.
std::unique_ptr<FrameBuilder> Tabs(std::vector<std::string> types) {
    return std::make_unique<FrameBuilder>(std::move(types));
}

} // namespace

TEST_F(WorkspaceBuilderTest, AWindowIsBuiltFromItsTreeReusingPanels) {
    TabPanel* editor = main->CreateRootFrame("editor", true, true)->GetFrontTabPanel();
    auto rightSide = std::make_unique<SplitterBuilder>(false, Tabs({"browser"}), Tabs({"mixer", "editor"}));
    auto root = std::make_unique<SplitterBuilder>(true, Tabs({"editor"}), std::move(rightSide));
    root->SetSplitVal(0.25f);
    WorkspaceBuilder builder(*workspace, false, false);
    builder.AddWindow(std::move(root), RectT(50, 40, 1200, 800), "mixer");
    builder.BuildWorkspace();

    ASSERT_EQ(workspace->GetWindows().size(), 1u);
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), RectT(50, 40, 1200, 800));
    ASSERT_EQ(main->GetFrameCount(), 3u);
    // The build reuses the editor panel that was made before it rather than creating a new one.
    // The frames are numbered in tree order: left side first, then the browser, then the mixer and
    // editor.
    EXPECT_EQ(main->GetFrame(0)->GetFrontTabPanel(), editor); // the existing panel, reused
    Splitter* split = AsSplitter(main->GetLayoutManager()->GetRootSplitter()->GetLeftOrTop());
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->IsVertical());
    EXPECT_NEAR(split->GetPlacement(), 0.25f, 0.005f); // laid out to whole pixels
    // A fresh horizontal splitter gives the default placement that an untouched SplitterBuilder is
    // expected to keep.
    Splitter defaults(main->GetLayoutManager(), false);
    EXPECT_FLOAT_EQ(AsSplitter(split->GetRightOrBottom())->GetPlacement(), defaults.GetPlacement());
    // The second editor in the description finds no spare panel to reuse, so it is created and the
    // frame ends with two tabs.
    EXPECT_EQ(main->GetFrame(2)->GetTabCount(), 2);
    ASSERT_TRUE(main->HasStaticElement(LayoutManager::Top));
    EXPECT_EQ(main->GetStaticElement(LayoutManager::Top)->GetTabType(), "mixer");
}

TEST_F(WorkspaceBuilderTest, FramesClampTheirFrontTabAndRememberClosedOnes) {
    Register({"scope", MixerPaint, /*hides*/ true});
    auto frame = Tabs({"editor", "browser"});
    frame->SetFrontTabIdx(5);
    // With true the tab is remembered as closed rather than shown, so the built frame can
    // reanimate "mixer".
    frame->AddTab("mixer", true);
    // No creator exists for "nothing", so this frame gets no shown tab. Only its kept scope
    // survives, as a hidden frame.
    auto unknown = Tabs({"nothing"});
    unknown->AddTab("scope", true);
    WorkspaceBuilder builder(*workspace, false, true);
    // Passing true as the third constructor argument makes the builder work through its prop list.
    EXPECT_TRUE(builder.UsePropList());
    builder.AddWindow(std::make_unique<SplitterBuilder>(true, std::move(frame), std::move(unknown)),
                      RectT(0, 0, 1000, 700), "");
    builder.BuildWorkspace();

    // The hidden placeholder is not counted as a frame. It is listed in HiddenFrames instead.
    ASSERT_EQ(main->GetFrameCount(), 1u);
    WorkspaceFrame* built = main->GetFrame(0);
    EXPECT_EQ(built->GetFrontTabIndex(), 1);
    EXPECT_TRUE(built->GetFrontTabPanel()->UI_IsShown());
    EXPECT_TRUE(built->CanReanimateTab("mixer"));
    // The frame of an unknown type leaves a hidden side holding the kept scope.
    Splitter* split = AsSplitter(main->GetLayoutManager()->GetRootSplitter()->GetLeftOrTop());
    ASSERT_NE(split, nullptr);
    EXPECT_FALSE(split->IsRightOrBottomSubtreeVisible());
    ASSERT_EQ(main->HiddenFrames().size(), 1u);
    boost::intrusive_ptr<TabPanel> scope = main->HiddenFrames().front()->HiddenTabs().front();
    ASSERT_TRUE(main->ReanimateFrame(scope));
    EXPECT_EQ(main->GetFrameCount(), 2u);
}

TEST_F(WorkspaceBuilderTest, SurplusWindowsGoAndMissingOnesAreMade) {
    LeavesWindows(3);
    BuildTwoFrames();
    // Three windows stand before the build: the main one and these two, each filled with a root
    // frame.
    workspace->AddTopLevelWindow(false, nullptr)->CreateRootFrame("mixer", true, true);
    workspace->AddTopLevelWindow(false, nullptr)->CreateRootFrame("browser", true, true);
    WorkspaceBuilder builder(*workspace, false, false);
    builder.AddWindow(Tabs({"editor"}), RectT(0, 0, 1000, 700), "");
    builder.AddWindow(Tabs({"mixer"}), RectT(200, 200, 400, 300), "");
    builder.BuildWorkspace();
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    // The second window is reused and moved to the described rectangle. The third is removed.
    EXPECT_EQ(workspace->GetWindows()[1]->UI_GetGlobalStructureRect(), RectT(200, 200, 400, 300));
    EXPECT_TRUE(workspace->log.empty()); // no orphaning from a build

    WorkspaceBuilder more(*workspace, false, false);
    // The windows are placed at lefts 0, 100 and 200. There are three descriptions for two
    // windows, so one window is made.
    for (int i = 0; i < 3; ++i) {
        more.AddWindow(Tabs({"editor"}), RectT(100 * i, 100, 400, 300), "");
    }
    more.BuildWorkspace();
    EXPECT_EQ(workspace->GetWindows().size(), 3u);
}

namespace {
// An outline as text: frames as [shown / remembered], splits as V|H(placement)(first, second).
std::string Text(BuiltInOutline::Node const* node) {
    // An absent side of a split prints as "-".
    if (!node) {
        return "-";
    }
    std::string out;
    if (node->frame) {
        out = "[";
        // Each shown type is followed by a space and each remembered type is preceded by one. So a
        // frame with nothing remembered reads "[mixer /]", and one with a closed scope reads
        // "[editor browser / scope]".
        for (std::string const& type : node->shown) {
            out += type + " ";
        }
        out += "/";
        for (std::string const& type : node->remembered) {
            out += " " + type;
        }
        return out + "]";
    }
    char placement[16];
    // The placement is printed to two decimals, so 0.6f reads "0.60".
    std::snprintf(placement, sizeof placement, "%.2f", double(node->placement));
    return std::string(node->vertical ? "V" : "H") + "(" + placement + ")(" + Text(node->first.get()) + ", " +
           Text(node->second.get()) + ")";
}

std::string Text(BuiltInOutline const& outline) {
    std::string out;
    for (auto const& root : outline.windows) {
        out += Text(root.get()) + "\n";
    }
    for (BuiltInOutline::Bar const& bar : outline.bars) {
        // Each bar line holds the window index, the side as an integer and the tab type. The first
        // window's mixer bar reads "bar 0 0 mixer".
        out += "bar " + std::to_string(bar.window) + " " + std::to_string(int(bar.side)) + " " + bar.tabType +
               "\n";
    }
    return out;
}
} // namespace

TEST_F(WorkspaceBuilderTest, ABuiltInReadsTheSameFromItsBuildersAsFromTheDocumentItLaysOut) {
    LeavesWindows(2);
    Register({"scope", MixerPaint});
    auto make = [&](WorkspaceBuilder& builder) {
        auto editorFrame = Tabs({"editor", "browser"});
        editorFrame->AddTab("scope", true); // kept closed
        auto side = std::make_unique<SplitterBuilder>(false, Tabs({"mixer"}),
                                                      std::make_unique<FrameBuilder>("browser"));
        side->SetSplitVal(0.6f);
        auto root = std::make_unique<SplitterBuilder>(true, std::move(editorFrame), std::move(side));
        root->SetSplitVal(0.25f);
        builder.AddWindow(std::move(root), RectT(0, 0, 1000, 700), "mixer");
        builder.AddWindow(Tabs({"scope"}), RectT(1100, 100, 400, 300), "");
    };
    WorkspaceBuilder built(*workspace, false, false);
    make(built);
    built.BuildWorkspace();
    std::string expected = "V(0.25)([editor browser / scope], H(0.60)([mixer /], [browser /]))\n"
                           "[scope /]\n"
                           "bar 0 0 mixer\n";
    // The outline read straight from the builders, before any document exists.
    EXPECT_EQ(Text(OutlineOf(built)), expected);
    // Each type is listed once, in order of first appearance, whether shown or remembered. Browser
    // and scope appear twice in the tree but once here.
    EXPECT_EQ(OutlineOf(built).TabTypes(), (std::vector<std::string>{"editor", "browser", "scope", "mixer"}));

    // The same built-in carried as the document it lays out reads the same.
    WorkspaceBuilder carried(*workspace, false, true);
    // The workspace that `built` laid out is saved into `carried`'s prop list. `carried` is never
    // given builders, so its outline can come only from that document.
    SaveWorkspace(*workspace, carried.GetPropList(), u"");
    EXPECT_EQ(Text(OutlineOf(carried)), expected);
    // This is a set, so the order in which the document names the types does not matter.
    EXPECT_EQ(TabTypesNamedIn(carried.GetPropList()),
              (std::set<std::string>{"editor", "browser", "scope", "mixer"}));
}

// A build that a host's creator breaks off lets its error through and leaves the workspace whole:
// the frame being filled keeps the panel it took, a window not reached shows what it held, and the
// panels of the replaced frames are released.
TEST_F(WorkspaceBuilderTest, ABuildAHostBreaksOffLeavesEveryWindowWhole) {
    workspace->RegisterTabCreator(new FailingCreator);
    BuildTwoFrames("V(editor,browser+mixer)");
    TabPanel* editor = left->GetTabPanel(0);
    boost::intrusive_ptr<TabPanel> browser = right->GetTabPanel(0);
    // The floating window has the same rectangle as the second described window. The build never
    // reaches it, so it keeps its editor.
    TopLevelWindowP floating = Float("editor", RectT(500, 60, 400, 300));
    TabPanel* floatingEditor = floating->GetFrame(0)->GetTabPanel(0);
    WorkspaceBuilder builder(*workspace, false, false);
    builder.AddWindow(std::make_unique<SplitterBuilder>(true, Tabs({"editor", "scope"}), Tabs({"browser"})),
                      RectT(50, 40, 1200, 800), "");
    builder.AddWindow(Tabs({"mixer"}), RectT(500, 60, 400, 300), "");

    EXPECT_THROW(builder.BuildWorkspace(), std::runtime_error);
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    ASSERT_EQ(main->GetFrameCount(), 1u);
    EXPECT_EQ(TabTypes(main->GetFrame(0)), (std::vector<std::string>{"editor"}));
    EXPECT_EQ(main->GetFrame(0)->GetTabPanel(0), editor);
    EXPECT_TRUE(FramesStandInTheTree(*main));
    EXPECT_EQ(browser->GetFrame(), nullptr);
    EXPECT_TRUE(floating->UI_IsShown());
    ASSERT_EQ(floating->GetFrameCount(), 1u);
    EXPECT_EQ(floating->GetFrame(0)->GetTabPanel(0), floatingEditor);
    EXPECT_TRUE(FramesStandInTheTree(*floating));

    // A bar that cannot be made breaks the build off once the tree is in place: it is laid out.
    workspace->RegisterTabCreator(new FailingCreator("tools"));
    WorkspaceBuilder withBar(*workspace, false, false);
    withBar.AddWindow(std::make_unique<SplitterBuilder>(true, Tabs({"editor"}), Tabs({"browser"})),
                      RectT(50, 40, 1200, 800), "tools");
    EXPECT_THROW(withBar.BuildWorkspace(), std::runtime_error);
    ASSERT_EQ(main->GetFrameCount(), 2u);
    EXPECT_TRUE(FramesStandInTheTree(*main));
    EXPECT_GT(main->GetFrame(0)->GetFrameLocalRect().width, 100);
    EXPECT_GT(main->GetFrame(1)->GetFrameLocalRect().left, 100);
}
