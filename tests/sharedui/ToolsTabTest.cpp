// The tools tab as a host and a user meet it: tools' tool tips and icon names, the tool map, the
// row's arithmetic and the tab's sizes and layouts, and the buttons pressed, held and chosen from
// through the desktop's input.
#include "manager/ManagerStories.h"

#include "host/core/Error.h"
#include "host/ui/InputCapture.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "sharedui/Tool.h"
#include "sharedui/ToolMap.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolPopupMenu.h"
#include "sharedui/ToolTabDrawGripperFace.h"
#include "sharedui/ToolsTab.h"

#include <cmath>

using namespace orvtest;
using namespace orvworkspace::sharedui;
using orvui::ui::PointT;
using orvui::ui::RectF;

namespace {

class ToolsTabStories : public ManagerStories {
protected:
    void SetUp() override {
        ManagerStories::SetUp();
        Start();
        // The tab is built with all-default optional arguments and held by `tab`, so `TearDown`
        // decides when it goes.
        tab = new ToolsTab(*manager, workspace.get(), nullptr, true, "Tools", u"Tools", nullptr, false,
                           nullptr);
        // Making the tab a root frame of the main window puts it on the desktop, so the mouse
        // helpers below can reach its buttons through their global rects.
        main->CreateRootFrame(tab, false);
    }
    void TearDown() override {
        // The theme is shared between tests and one test switches it to disabled icons; putting it
        // back here keeps later tests from getting "_D" icon names.
        orvui::ui::Theme::Current().SetIconType(orvui::ui::IconTypeNormal, false);
        // The map's entries name this tab, so they are removed before the tab is released.
        map.RemoveAllButtonsFromToolTab(tab.get());
        tab.reset();
        ManagerStories::TearDown();
    }

    // A button of tools (identifier, name), its icons drawn in one colour, indexed by the map.
    ToolPictureButtonP Button(long id, std::vector<std::pair<long, std::u16string>> const& tools) {
        // The first tool makes the button and each later one becomes a sub-tool, so a tool's place
        // in the list is its sub-tool index (index 0 for the first); the list must hold at least
        // one tool.
        ToolPictureButtonP button;
        for (auto const& [toolId, name] : tools) {
            // The base icon name is built from the id, so tool 3 reads its icons as "tool3" plus a
            // state suffix.
            ToolP tool(new Tool(toolId, name, "tool" + std::to_string(toolId)));
            // A tool's icon name ends in "_N" when not pressed and "_R" when pressed (see the
            // first test), so both are registered; for tool 3 that gives "tool3_N" and "tool3_R".
            for (char const* state : {"_N", "_R"}) {
                canvasor::Image icon(16, 16);
                canvasor::Canvasor c(icon);
                c.FillRect(RectF(0, 0, 16, 16), canvasor::ColorRGBA(0.1f, 0.3f, 0.9f, 1));
                // The button built below looks its icons up in `resources` under these names.
                resources.AddResource("png", tool->GetBasePNGName() + state, icon.ToPNG());
            }
            if (!button) {
                button = new ToolPictureButton(id, tool, resources, images, false);
            } else {
                button->AddSubTool(tool);
            }
        }
        // Every change the button reports is counted, and its value is kept so a test can check
        // the flags that came with the last change.
        button->NotifyWhenChanged([this](orvui::controls::UI_ControlChangedMessage* m) {
            ++changes;
            lastFlags = m->value;
        });
        // The map puts the button in the tab's row and also indexes its button id and every tool
        // id, which is what the lookups in the map test rely on.
        map.AddButtonToToolTab(tab.get(), button);
        return button;
    }
    // The centre of the node's global rect, in the desktop coordinates that the `Desktop` mouse
    // calls take.
    static PointT Middle(orvui::ui::UI_Node const& node) {
        orvui::ui::RectT r = node.UI_GetGlobalRect();
        return PointT(r.left + r.width / 2, r.top + r.height / 2);
    }
    // Down and up with no time advanced between them: a quick press, well short of the quarter
    // second after which holding opens a menu.
    static void Click(PointT at) {
        Desktop::Get().MouseDown(at);
        Desktop::Get().MouseUp(at);
    }
    // A closed menu stays attached to its button for about 0.1 s, so the menu's existence alone
    // does not mean it is on screen; all three checks are needed.
    static bool MenuShown(ToolPictureButton const& button) {
        return button.GetPopupMenu() && !button.GetPopupMenu()->IsClosed() &&
               button.GetPopupMenu()->UI_IsShown();
    }

    // Holds the PNGs that `Button` draws, and the buttons read their icons from here.
    orvui::utility::ResourceManager resources;
    orvui::utility::CanvasorImageResourceCache images;
    ToolMap map;
    boost::intrusive_ptr<ToolsTab> tab;
    // Incremented by each change notification from any button made through `Button`.
    int changes = 0;
    // Stays -1 until the first notification arrives.
    long lastFlags = -1;
};

} // namespace

TEST_F(ToolsTabStories, ToolTipsAndIconNamesFollowTheTool) {
    ToolP razor(new Tool(7, u"Razor", "razor"));
    // With no hint and no shortcut, the tool tip is only the name.
    EXPECT_EQ(razor->GetToolTipString(), u"Razor");
    razor->SetToolTipHintString(u"Cuts clips");
    EXPECT_EQ(razor->GetToolTipString(), u"Razor") << "a hint shows only with a shortcut";
    razor->SetShortcutString(u"C");
    // With both set, the form is "name: hint (shortcut)".
    EXPECT_EQ(razor->GetToolTipString(), u"Razor: Cuts clips (C)");
    razor->SetToolTipHintString(u"");
    // An empty hint drops the ": hint" part but keeps the shortcut.
    EXPECT_EQ(razor->GetToolTipString(), u"Razor (C)");

    using State = orvcore::utility::Flags<unsigned long>;
    // Bit 2 of the state selects the pressed icon; adding bit 4 falls back to the normal one, as
    // the message on the next expectation says.
    EXPECT_EQ(razor->GetPNGName(State(0)), "razor_N");
    EXPECT_EQ(razor->GetPNGName(State(1UL << 2)), "razor_R");
    EXPECT_EQ(razor->GetPNGName(State((1UL << 2) | (1UL << 4))), "razor_N")
        << "a disabled press shows normal";
    orvui::ui::Theme::Current().SetIconType(orvui::ui::IconTypeDisabled, false);
    // Under the disabled icon type the name gains "_D"; `TearDown` restores the normal type.
    EXPECT_EQ(razor->GetPNGName(State(1UL << 2)), "razor_R_D");

    // The button's tool tip follows a hint or width at once, a shortcut at the next refresh.
    ToolPictureButtonP button(new ToolPictureButton(1, razor, resources, images, false));
    EXPECT_EQ(button->GetToolTip(), u"Razor (C)");
    razor->SetShortcutString(u"X");
    // The button still shows the shortcut it read when it was built.
    EXPECT_EQ(button->GetToolTip(), u"Razor (C)");
    razor->SetToolTipWidth(120);
    EXPECT_EQ(button->GetToolTip(), u"Razor (X)");
    // A width change refreshes the tool tip, so the "X" set earlier now appears.
    EXPECT_EQ(button->GetToolTipWidth(), 120);
}

TEST_F(ToolsTabStories, TheToolMapFindsEveryToolAndRefusesUnknownOnes) {
    ToolPictureButtonP select = Button(100, {{1, u"Selection"}});
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}, {4, u"Rate Stretch"}});
    // Tool 3 is the second tool given to button 101, so it is that button's sub-tool index 1.
    EXPECT_EQ(map.GetToolButtonFromToolID(3), edits.get());
    EXPECT_EQ(map.GetToolIndexFromToolID(3), 1);
    EXPECT_EQ(map.GetToolFromToolID(4)->GetName(), u"Rate Stretch");
    EXPECT_EQ(map.GetToolButtonIDFromToolID(2), 101);
    EXPECT_EQ(map.GetToolsTabFromToolID(1), tab.get());
    EXPECT_EQ(map.GetToolButtonFromToolButtonID(100), select.get());
    EXPECT_EQ(map.GetToolsTabFromToolButtonID(101), tab.get());

    // The `Is` form answers false for an unknown id, while every `Get` form throws `Error`.
    EXPECT_FALSE(map.IsToolButtonFromToolID(99));
    try {
        map.GetToolFromToolID(99);
        ADD_FAILURE() << "an unknown tool was found";
    } catch (orvcore::config::Error const& e) {
        // Only the facility and code that the map reports are checked, not the message.
        EXPECT_EQ(e.Facility(), 108);
        EXPECT_EQ(e.Code(), 20);
    }
    // The button ids here are 100 and 101, so tool id 1 is not found among the buttons.
    EXPECT_THROW(map.GetToolButtonFromToolButtonID(1), orvcore::config::Error)
        << "tool ids are no button ids";

    // Clearing the tab also clears the map, empties the container and puts the row back at its
    // start, x = 3.
    map.RemoveAllButtonsFromToolTab(tab.get());
    EXPECT_FALSE(map.IsToolButtonFromToolID(1));
    EXPECT_EQ(tab->GetToolsContainer()->ChildSize(), 0u);
    EXPECT_EQ(tab->GetNextX(), 3.0f);
}

TEST_F(ToolsTabStories, EightToolsGiveTheRowAndTheSizesOfTheirNumbers) {
    for (long i = 0; i < 8; ++i) {
        Button(200 + i, {{i + 10, u"Tool"}});
    }
    // Eight one-tool buttons move the row from 3 to 203, so each button takes 25: 3 + 8 × 25.
    EXPECT_EQ(tab->GetNextX(), 203.0f);
    std::int32_t label =
        std::int32_t(std::ceil(canvasor::Canvasor::Measure("Workspace:", canvasor::Font()).width));
    // The tab is as wide as the wider of the row and the label plus 163; a label 60 wide gives
    // max(203, 223) = 223.
    std::int32_t width = std::max(203, label + 163);
    std::vector<orvui::ui::PointT> sizes;
    tab->GetSnapSizes(sizes);
    // Without options there are two snap heights, 50 and 25, both at that width.
    EXPECT_EQ(sizes, (std::vector<orvui::ui::PointT>{{width, 50}, {width, 25}}));

    // Tool options add a taller size between, and the dividers around them.
    tab->SetToolOptionsView(new orvui::ui::UI_SubView, 300);
    ASSERT_TRUE(tab->IsShowing_ToolOptions());
    sizes.clear();
    tab->GetSnapSizes(sizes);
    // With options the tallest size grows by 35 (50 to 85), and 60 comes in between.
    EXPECT_EQ(sizes, (std::vector<orvui::ui::PointT>{{width, 85}, {width, 60}, {width, 25}}));
    tab->RelayoutControls(RectF(0, 0, 600, 100));
    EXPECT_TRUE(tab->ChildGet(ToolsTab::UpperDivider)->UI_IsShown());
    // At 600 × 100 the lower divider sits at y 58, right below the options container, which runs
    // from 27 to 58.
    EXPECT_EQ(tab->ChildGet(ToolsTab::LowerDivider)->UI_GetRect(), RectF(5, 58, 598, 2));
    EXPECT_EQ(tab->GetToolsOptionsContainer()->UI_GetRect(), RectF(3, 27, 600, 31));
    // The workspace label comes 5 below the divider's top (63) and is exactly as wide as the
    // measured text.
    EXPECT_EQ(tab->ChildGet(ToolsTab::WorkspaceStatic)->UI_GetRect(), RectF(3, 63, float(label), 20));
    // The chooser starts at 3 + label + 5, rounded up, and is 140 wide.
    EXPECT_EQ(tab->ChildGet(ToolsTab::WorkspacePopup)->UI_GetRect(),
              RectF(std::ceil(float(label) + 8.0f), 63, 140, 20));
    EXPECT_FALSE(tab->ChildGet(ToolsTab::SearchBox)->UI_IsShown());
    tab->ShowSearchBox(true);
    sizes.clear();
    tab->GetSnapSizes(sizes);
    // Showing the search box widens the first snap size by 189.
    EXPECT_EQ(sizes.front().x, width + 189);

    // As a border strip: one size, and no keyboard focus; IsRegularTab answers the border flag (true).
    tab->ConvertToBorderElement();
    EXPECT_TRUE(tab->IsRegularTab());
    EXPECT_FALSE(tab->UI_WantsKeyboardFocus());
    sizes.clear();
    tab->GetSnapSizes(sizes);
    // As a border strip there is a single size: the row's 203 plus 235, one row high, whatever the
    // label's width.
    EXPECT_EQ(sizes, (std::vector<orvui::ui::PointT>{{203 + 235, 25}}));
    tab->RelayoutControls(RectF(0, 0, 1400, 30));
    EXPECT_EQ(tab->GetToolsContainer()->UI_GetRect(), RectF(0, 0, 248, 30));
    EXPECT_FALSE(tab->ChildGet(ToolsTab::UpperDivider)->UI_IsShown());
    RectF search = tab->ChildGet(ToolsTab::SearchBox)->UI_GetRect();
    RectF chooser = tab->ChildGet(ToolsTab::WorkspacePopup)->UI_GetRect();
    RectF options = tab->GetToolsOptionsContainer()->UI_GetRect();
    // The search box is right-aligned with a margin of 5: 1400 − 5 − 194 = 1201, at y 6.
    EXPECT_EQ(search, RectF(1400 - 5 - 194, 6, 194, 20));
    // The chooser goes 5 to the left of the search box: 1201 − 5 − 140 = 1056.
    EXPECT_EQ(chooser, RectF(search.left - 5 - 140, 6, 140, 20));
    // The options start where the 248-wide tools container ends and must end before the workspace
    // label starts.
    EXPECT_EQ(options.left, 248);
    EXPECT_GE(options.width, 300);
    EXPECT_LE(options.left + options.width, tab->ChildGet(ToolsTab::WorkspaceStatic)->UI_GetRect().left);
    tab->ConvertToRegularTab();
    // Going back to a regular tab takes keyboard focus again.
    EXPECT_TRUE(tab->UI_WantsKeyboardFocus());

    // Separators and spaces move the row on by their own widths.
    tab->AddSeparator();
    // A separator takes 7 (203 to 210).
    EXPECT_EQ(tab->GetNextX(), 210.0f);
    // `AddSpace` returns the x where the space begins and moves the row on by its width, 12.
    EXPECT_EQ(tab->AddSpace(12), 210.0f);
    EXPECT_EQ(tab->GetNextX(), 222.0f);
}

// A frame added to a window passes over the frames it does not move, trusting what they reported
// before; so the tab says whenever what it reports changes, and such an add lays it out by its sizes
// of the moment, as an add that passes over every frame does.
TEST_F(ToolsTabStories, AFrameAddedElsewhereFollowsTheSizesTheTabReportsNow) {
    // The tools' frame in a window of its own, after each change of what the tab reports, each
    // followed by a frame added: the tools beside an editor, a browser beyond the two (below in a
    // column, to the right in a row), frames coming in beyond the browser, so that the pair is
    // passed over but gives up room by what the tools report.
    using Change = void (*)(ToolsTab&);
    // Builds a fresh window for one story and returns the tools' frame rect after each step;
    // `passingOver` chooses whether adds may skip frames that have settled.
    auto places = [&](bool passingOver, LayoutManager::InsertionType side, std::vector<Change> const& steps) {
        LayoutManager::SetSettledSkippingEnabled(passingOver);
        boost::intrusive_ptr<ToolsTab> tools(new ToolsTab(*manager, workspace.get(), nullptr, true, "Tools",
                                                          u"Tools", nullptr, false, nullptr));
        orvui::ui::RectT place(150, 120, 1100, 600);
        TopLevelWindowP window = workspace->AddTopLevelWindow(false, &place);
        window->UI_Show(true);
        WorkspaceFrame* frame = window->CreateRootFrame(tools, false);
        window->AddTabbedFrame(frame, "editor", side);
        WorkspaceFrame* beyond = window->AddTabbedFrame(nullptr, "browser", side);
        // Three layout passes before any change let the layout settle, so that with skipping on,
        // the tools' frame counts as settled when the first mixer is added.
        for (int pass = 0; pass < 3; ++pass) {
            window->GetLayoutManager()->ReLayout(false, true, false);
        }
        std::vector<orvui::ui::RectT> seen;
        for (Change change : steps) {
            change(*tools);
            // The mixer goes beyond the browser each time, so only the room it takes away moves
            // the tools' frame.
            window->AddTabbedFrame(beyond, "mixer", side);
            seen.push_back(frame->GetFrameLocalRect());
        }
        // Skipping is switched back on before returning, whatever `passingOver` was, so the next
        // story and later tests start from the same setting.
        LayoutManager::SetSettledSkippingEnabled(true);
        workspace->RemoveWindow(window.get(), false);
        return seen;
    };
    // Each list of changes, in a column and in a row: every change moves the tools' frame.
    std::vector<std::pair<LayoutManager::InsertionType, std::vector<Change>>> stories{
        {LayoutManager::Bottom,
         {[](ToolsTab& t) { t.SetToolWidthHeight(24, 40); },
          [](ToolsTab& t) { t.SetToolWidthHeight(24, 23); }}},
        {LayoutManager::Right,
         {[](ToolsTab& t) { t.AddSpace(300); }, [](ToolsTab& t) { t.ShowSearchBox(true); },
          [](ToolsTab& t) { t.ShowSearchBox(false); }, [](ToolsTab& t) { t.RemoveAllItems(); }}},
    };
    for (auto const& [side, steps] : stories) {
        // The run that lays out every frame is the reference; the skipping run must record exactly
        // the same rects.
        std::vector<orvui::ui::RectT> everyFrame = places(false, side, steps);
        EXPECT_EQ(places(true, side, steps), everyFrame) << "side " << side;
        // Consecutive rects must differ, otherwise a stale report could not be told apart from a
        // fresh one.
        for (std::size_t i = 1; i < everyFrame.size(); ++i) {
            EXPECT_NE(everyFrame[i - 1], everyFrame[i]) << "side " << side << ", change " << i;
        }
    }
}

TEST_F(ToolsTabStories, AOneToolButtonActivatesOnThePressAndNeverOpensAMenu) {
    ToolPictureButtonP select = Button(100, {{1, u"Selection"}});
    ToolPictureButtonP razor = Button(101, {{2, u"Razor"}});
    // A quick click on an inactive button activates it at once and reports one change.
    Click(Middle(*select));
    EXPECT_TRUE(select->IsDown());
    EXPECT_EQ(tab->GetActiveButtonIndex(), 0);
    EXPECT_EQ(tab->GetActiveToolID(), 1);
    EXPECT_EQ(changes, 1);
    // A one-tool button has no menu to wait for, so it never captures input.
    EXPECT_EQ(orvui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr) << "no hold for one tool";
    Desktop::Get().MouseDown(Middle(*razor));
    // Even a whole second of holding opens no menu when there is a single tool.
    Desktop::Get().AdvanceTime(1.0);
    Desktop::Get().MouseUp(Middle(*razor));
    EXPECT_EQ(razor->GetPopupMenu(), nullptr);
    EXPECT_FALSE(select->IsDown());
    EXPECT_TRUE(razor->IsDown());
    EXPECT_EQ(tab->GetActiveToolID(), 2);
    // Activating razor leaves selection as the previously active tool.
    EXPECT_EQ(tab->GetPreviouslyActiveToolID(), 1);
    EXPECT_EQ(changes, 2);
    // Pressing the active one again changes nothing.
    Click(Middle(*razor));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tab->GetActiveToolID(), 2);
}

TEST_F(ToolsTabStories, TwoQuickPressesActivateAndThenOpenTheMenuOnRelease) {
    Button(100, {{1, u"Selection"}});
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}, {4, u"Rate Stretch"}});
    // The first press on an inactive button with sub-tools only activates it, as a one-tool button
    // would.
    Click(Middle(*edits));
    EXPECT_TRUE(edits->IsDown());
    EXPECT_EQ(tab->GetActiveToolID(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(MenuShown(*edits)) << "the first press only activates";

    // The second press on the now active button arms the menu, and the release opens it.
    Desktop::Get().MouseDown(Middle(*edits));
    EXPECT_FALSE(MenuShown(*edits)) << "the menu waits for the release";
    Desktop::Get().MouseUp(Middle(*edits));
    ASSERT_TRUE(MenuShown(*edits));
    ToolPopupMenu* menu = edits->GetPopupMenu();
    ASSERT_EQ(menu->GetButtonCount(), 3u);
    // The entry for the selected tool (index 0, Ripple) is marked selected.
    EXPECT_TRUE(menu->GetButton(0)->IsSelected());
    EXPECT_FALSE(menu->GetButton(1)->IsSelected());
    // Entries stack 22 high, as wide as the widest wants.
    EXPECT_EQ(menu->GetButton(2)->UI_GetRect().top, 44);
    // The entries share the width of the widest; "Rate Stretch", the longest name, sets it.
    EXPECT_EQ(menu->GetButton(0)->UI_GetRect().width, menu->GetButton(2)->GetPreferredWidth());
    // Beside the button: its top-right corner on the button's, where there is room.
    EXPECT_EQ(menu->UI_GetGlobalRect().left, edits->UI_GetGlobalRect().Right());
    EXPECT_EQ(menu->UI_GetGlobalRect().top, edits->UI_GetGlobalRect().top);

    // Choosing an entry selects its tool and tells once; the menu goes 0.1 s later.
    Click(Middle(*menu->GetButton(2)));
    EXPECT_EQ(edits->GetSelectedToolIndex(), 2);
    EXPECT_EQ(tab->GetActiveToolID(), 4);
    int afterChoice = changes;
    // The menu is hidden at once but stays attached until 0.1 s has passed: at 0.05 s it is still
    // there, at 0.15 s it is gone.
    EXPECT_FALSE(MenuShown(*edits));
    Desktop::Get().AdvanceTime(0.05);
    EXPECT_NE(edits->GetPopupMenu(), nullptr);
    Desktop::Get().AdvanceTime(0.1);
    EXPECT_EQ(edits->GetPopupMenu(), nullptr);
    // Closing the menu adds no notification of its own.
    EXPECT_EQ(changes, afterChoice);
}

TEST_F(ToolsTabStories, HoldingOpensTheMenuAndAClickOutsideDismissesIt) {
    ToolPictureButtonP select = Button(100, {{1, u"Selection"}});
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}});
    Desktop::Get().MouseDown(Middle(*edits));
    Desktop::Get().AdvanceTime(0.2);
    // After 0.2 s of holding there is still no menu; at 0.3 s the quarter-second threshold has
    // passed and it opens.
    EXPECT_FALSE(MenuShown(*edits));
    Desktop::Get().AdvanceTime(0.1);
    ASSERT_TRUE(MenuShown(*edits)) << "held for a quarter of a second";
    EXPECT_EQ(changes, 1) << "the activation is told when the menu opens";
    Desktop::Get().MouseUp(Middle(*edits));
    EXPECT_TRUE(MenuShown(*edits)) << "releasing on the button keeps the menu";

    // The application losing activation closes it; so does a press elsewhere, with nothing chosen.
    Desktop::Get().SetApplicationActive(false);
    EXPECT_FALSE(MenuShown(*edits));
    Desktop::Get().SetApplicationActive(true);
    Desktop::Get().AdvanceTime(0.1);
    EXPECT_EQ(edits->GetPopupMenu(), nullptr);
    // The button became active through the hold, so a quick click on it now opens the menu on
    // release.
    Click(Middle(*edits));
    ASSERT_TRUE(MenuShown(*edits)) << "a click on the active button opens it again";
    EXPECT_EQ(changes, 2) << "a quick click is told even on the active button";
    // A press outside both the menu and the button dismisses the menu and leaves the selection at
    // index 0.
    Desktop::Get().MouseDown(PointT(900, 600));
    Desktop::Get().MouseUp(PointT(900, 600));
    EXPECT_FALSE(MenuShown(*edits));
    EXPECT_EQ(edits->GetSelectedToolIndex(), 0);
    EXPECT_EQ(tab->GetActiveToolID(), 2);
    EXPECT_EQ(changes, 2) << "a dismissal tells nothing";
    Desktop::Get().AdvanceTime(0.1);
    EXPECT_EQ(edits->GetPopupMenu(), nullptr);
    // The button stays down after the dismissal, and the other button stays up.
    EXPECT_TRUE(edits->IsDown());
    EXPECT_FALSE(select->IsDown());
}

TEST_F(ToolsTabStories, AltOnANewlyActivatedButtonStepsToItsNextSubTool) {
    Button(100, {{1, u"Selection"}});
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}});
    // With the modifier held, the click that activates the button also steps it to its next
    // sub-tool instead of leaving it at index 0.
    Desktop::Get().SetModifiers(ToolPictureButton::NextSubToolModifier);
    Click(Middle(*edits));
    Desktop::Get().SetModifiers(0);
    EXPECT_EQ(edits->GetSelectedToolIndex(), 1);
    EXPECT_EQ(tab->GetActiveToolID(), 3);
    EXPECT_EQ(changes, 1);
    // The reported value carries the modifier, so a host can tell this activation apart from a
    // plain one.
    EXPECT_EQ(lastFlags, long(ToolPictureButton::NextSubToolModifier));
    EXPECT_FALSE(MenuShown(*edits));
}

TEST_F(ToolsTabStories, TheMenuFlipsAtEachEdgeOfTheMonitor) {
    Desktop::Get().SetMonitors({orvui::ui::RectT(0, 0, 1920, 1080)});
    PointT size(150, 66);
    // Places a 150 × 66 menu beside a 24 × 23 button at (x, y).
    auto at = [&](float x, float y) { return ToolPopupMenu::Placement(RectF(x, y, 24, 23), size); };
    // There is room on the right: x = 500 + 24 = 524, with the tops level at 500.
    EXPECT_EQ(at(500, 500), orvui::ui::RectT(524, 500, 150, 66)) << "right of the button, tops level";
    // 1050 + 66 would pass 1080, so the bottoms line up instead: 1050 + 23 − 66 = 1007.
    EXPECT_EQ(at(500, 1050), orvui::ui::RectT(524, 1007, 150, 66)) << "bottoms level at the bottom edge";
    // 1904 + 150 would pass 1920, so the menu goes to the left: 1880 − 150 = 1730.
    EXPECT_EQ(at(1880, 500), orvui::ui::RectT(1730, 500, 150, 66)) << "left of the button at the right edge";
    EXPECT_EQ(at(1880, 1050), orvui::ui::RectT(1730, 1007, 150, 66)) << "both at the bottom-right corner";
    // Nowhere to fit (a menu taller than the monitor): the last placement tried.
    EXPECT_EQ(ToolPopupMenu::Placement(RectF(500, 500, 24, 23), PointT(150, 2000)),
              orvui::ui::RectT(500 - 150, 500 - 2000, 150, 2000));
}

TEST_F(ToolsTabStories, AButtonWithSubToolsShowsItsTriangleAndTheGripperItsGradient) {
    ToolPictureButtonP one = Button(100, {{1, u"Selection"}});
    ToolPictureButtonP two = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}});
    canvasor::Image shot = Desktop::Get().Snapshot();
    auto corner = [&](ToolPictureButton const& b) {
        orvui::ui::RectT r = b.UI_GetGlobalRect();
        // Samples 3 pixels in from the button's bottom-right corner, where the sub-tool triangle
        // is drawn.
        return shot.Pixel(r.Right() - 3, r.Bottom() - 3);
    };
    canvasor::ColorRGBA triangle = orvui::ui::GetColor(orvui::ui::color::ToolTriangle);
    EXPECT_TRUE(Looks(corner(*two), triangle));
    EXPECT_FALSE(Looks(corner(*one), triangle));

    canvasor::Image strip(10, 40);
    canvasor::Canvasor c(strip);
    // The gripper face is drawn on its own on a 10 × 40 strip, so its top and bottom rows can be
    // checked against the two gripper colours.
    ToolTabDrawGripperFace().Draw(c, RectF(0, 0, 10, 40));
    EXPECT_TRUE(Looks(strip.Pixel(5, 0), orvui::ui::GetColor(orvui::ui::color::GripperTop), 0.05f));
    EXPECT_TRUE(Looks(strip.Pixel(5, 39), orvui::ui::GetColor(orvui::ui::color::GripperBottom), 0.05f));
}

TEST_F(ToolsTabStories, AMenuStillOpenGoesWithItsButton) {
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}});
    // The first click activates the button and the second opens its menu on release.
    Click(Middle(*edits));
    Click(Middle(*edits));
    ASSERT_TRUE(MenuShown(*edits));
    // The native handle is kept so the menu's window can be looked up after the button is gone.
    orvui::ui::NativeWindow menuWindow = edits->GetPopupMenu()->GetPlatformWindow();
    ASSERT_NE(orvui::ui::OS_Window::FromNative(menuWindow), nullptr);
    map.RemoveAllButtonsFromToolTab(tab.get());
    // The test holds the last reference; releasing it destroys the button, which must also take
    // its open menu and the menu's input capture with it.
    edits.reset();
    EXPECT_EQ(orvui::ui::OS_Window::FromNative(menuWindow), nullptr) << "the menu went with the button";
    EXPECT_EQ(orvui::ui::UI_NodeManager::Get()->GetInputCapture(), nullptr) << "and stopped watching clicks";
}

TEST_F(ToolsTabStories, TheActiveButtonsMenuOpensWithoutTellingAndReopensAtOnce) {
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}});
    Click(Middle(*edits));
    ASSERT_EQ(changes, 1);
    // Held once active: the menu opens and nothing new is told.
    Desktop::Get().MouseDown(Middle(*edits));
    // 0.3 s is past the hold threshold, and since the button is already active no change is
    // reported.
    Desktop::Get().AdvanceTime(0.3);
    ASSERT_TRUE(MenuShown(*edits));
    EXPECT_EQ(changes, 1);
    Desktop::Get().MouseUp(Middle(*edits));
    // Choosing the tool already selected changes nothing, and the menu still goes 0.1 s later.
    Click(Middle(*edits->GetPopupMenu()->GetButton(0)));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tab->GetActiveToolID(), 2);
    Desktop::Get().AdvanceTime(0.15);
    EXPECT_EQ(edits->GetPopupMenu(), nullptr);

    // A click on the button while its menu is open dismisses that menu and opens the next one,
    // which the first one's release must not take away.
    Click(Middle(*edits));
    ASSERT_TRUE(MenuShown(*edits));
    ToolPopupMenu* first = edits->GetPopupMenu();
    // This press dismisses the first menu and the release opens a new one; 0.3 s later the new
    // menu must survive the first menu's delayed close.
    Click(Middle(*edits));
    ASSERT_TRUE(MenuShown(*edits));
    EXPECT_NE(edits->GetPopupMenu(), first);
    Desktop::Get().AdvanceTime(0.3);
    EXPECT_TRUE(MenuShown(*edits)) << "the new menu stays until it is closed";
}

TEST_F(ToolsTabStories, AHostActivatesByIndexAndTheRowRemembersThePreviousTool) {
    ToolPictureButtonP select = Button(100, {{1, u"Selection"}});
    ToolPictureButtonP edits = Button(101, {{2, u"Ripple"}, {3, u"Rolling"}, {4, u"Rate Stretch"}});
    // A host activates sub-tool 2 directly, which makes tool 4 active.
    edits->ActivateButton(2);
    EXPECT_EQ(tab->GetActiveToolID(), 4);
    EXPECT_EQ(edits->GetSelectedToolIndex(), 2);
    edits->ActivateButton(7); // outside the list: the button stays as it is
    EXPECT_EQ(edits->GetSelectedToolIndex(), 2);
    select->ActivateButton();
    EXPECT_FALSE(edits->IsDown());
    // Activating the other button releases this one, and its tool 4 becomes the previous tool.
    EXPECT_EQ(tab->GetPreviouslyActiveToolID(), 4);
    EXPECT_EQ(changes, 0) << "what the host does itself is not told back to it";

    tab->AddSeparator();
    try {
        // Buttons 0 and 1 come first, so index 2 is the separator just added, and asking for a
        // button there throws.
        tab->GetToolPictureButton(2);
        ADD_FAILURE() << "a divider was taken for a button";
    } catch (orvcore::config::Error const& e) {
        EXPECT_EQ(e.Facility(), 105);
        EXPECT_EQ(e.Code(), 21);
    }
    map.RemoveAllButtonsFromToolTab(tab.get());
    // With the row empty, both the active tool and the active index read -1.
    EXPECT_EQ(tab->GetActiveToolID(), -1);
    EXPECT_EQ(tab->GetActiveButtonIndex(), -1);
    EXPECT_EQ(tab->GetPreviouslyActiveToolID(), 4) << "the previous tool outlives the row";
}

TEST_F(ToolsTabStories, TheLumoraButtonAndTheSearchBoxTakeTheirPlacesInATab) {
    std::int32_t label =
        std::int32_t(std::ceil(canvasor::Canvasor::Measure("Workspace:", canvasor::Font()).width));
    tab->ShowLumoraButton(true);
    tab->ShowSearchBox(true);
    tab->RelayoutControls(RectF(0, 0, 900, 60));
    // The button sits at the left margin (3, 27) and is 29 × 20.
    EXPECT_EQ(tab->GetLumoraButton()->UI_GetRect(), RectF(3, 27, 29, 20));
    // The workspace label follows at 34, which is 3 + 29 + 2.
    EXPECT_EQ(tab->ChildGet(ToolsTab::WorkspaceStatic)->UI_GetRect(), RectF(34, 27, float(label), 20));
    // The chooser starts 7 past the label's end (34 + label + 7 = label + 41), rounded up.
    float chooserX = std::ceil(float(label) + 3 + 33 + 5);
    EXPECT_EQ(tab->ChildGet(ToolsTab::WorkspacePopup)->UI_GetRect(), RectF(chooserX, 27, 140, 20));
    // The search box follows the 140-wide chooser with a gap of 5.
    EXPECT_EQ(tab->GetSearchBox()->UI_GetRect(), RectF(chooserX + 145, 27, 194, 20));
    EXPECT_TRUE(tab->GetSearchBox()->UI_IsShown());
    // Too narrow for the box: it moves out of sight.
    tab->RelayoutControls(RectF(0, 0, chooserX + 160, 60));
    // At a width of chooserX + 160 the box, which needs 145 + 194, does not fit, so it is moved
    // 200 further right, outside the tab.
    EXPECT_EQ(tab->GetSearchBox()->UI_GetRect().left, chooserX + 145 + 200);
}
