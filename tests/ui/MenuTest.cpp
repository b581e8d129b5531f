// Menus chosen through a real popup window run modally, answered by a driver that clicks and types.
#include "UiDoubles.h"

#include "host/ui/Menu.h"
#include "support/SnapshotOnFailure.h"
#include "support/UserActions.h"

using namespace orvtest;
using orvui::utility::MenuWindow;
using orvui::utility::OS_Menu;
using orvui::utility::UI_DoContextMenu;
using orvui::utility::UI_DoPopupMenu;

namespace {

// Each test gets a five-item menu: positions 0 and 1 enabled, 2 a separator, 3 disabled, and 4
// enabled with command 104.
class MenuTest : public DesktopScenario {
protected:
    void SetUp() override {
        DesktopScenario::SetUp();
        menu.AppendItem(u"New Workspace...", 101);
        // The fourth argument checks the item, as IsChecked(102) confirms in the first test.
        menu.AppendItem(u"Editing", 102, true, true);
        menu.AppendSeparator();
        menu.AppendItem(u"Disabled", 103, false);
        menu.AppendItem(u"Reset Workspace...", 104);
    }
    // Wraps the callbacks in a modal driver. Each callback is handed the open menu window, to
    // click it, press keys or inspect it.
    static orvui::ui::ModalDriver Steps(std::vector<std::function<void(MenuWindow&)>> steps) {
        return orvtest::Steps<MenuWindow>(std::move(steps));
    }
    OS_Menu menu;
};

} // namespace

TEST_F(MenuTest, ItemsByPositionAndCommand) {
    EXPECT_EQ(menu.GetItemCount(), 5u);
    EXPECT_TRUE(menu.IsChecked(102));
    // Items are looked up by command here. An unknown command returns false and changes nothing.
    EXPECT_TRUE(menu.CheckItem(101, true));
    EXPECT_FALSE(menu.CheckItem(999, true));
    menu.InsertItem(0, u"Top", 100);
    menu.InsertSeparator(1);
    EXPECT_EQ(menu.GetItem(0).command, 100u);
    EXPECT_TRUE(menu.GetItem(1).separator);
    EXPECT_TRUE(menu.RemoveItem(0));
    EXPECT_FALSE(menu.RemoveItem(99));
    // Five items, plus Top and a separator, makes seven; removing the item at position 0 leaves
    // six.
    EXPECT_EQ(menu.GetItemCount(), 6u);
}

TEST_F(MenuTest, AClickChoosesAnItemAndDisabledOnesCannotBeChosen) {
    orvui::ui::ScopedModalDriver driver(Steps({[](MenuWindow& m) { ClickItem(m, 4); }}));
    // Clicking position 4 closes the menu and returns that item's command.
    EXPECT_EQ(UI_DoPopupMenu(menu, RectT(100, 100, 80, 20)), 104u);

    orvui::ui::ScopedModalDriver second(Steps({[](MenuWindow& m) { ClickItem(m, 3); }, // disabled
                                               [](MenuWindow& m) { ClickItem(m, 2); }, // separator
                                               [](MenuWindow&) { PressKey(key::Escape); }}));
    // Clicks on the disabled item and the separator leave the menu open, so the Escape step is
    // still needed. The result 0 means nothing was chosen.
    EXPECT_EQ(UI_DoContextMenu(menu, PointT(300, 300)), 0u);
}

TEST_F(MenuTest, KeyboardMovesOverSeparatorsAndDisabledItems) {
    orvui::ui::ScopedModalDriver driver(
        Steps({[](MenuWindow&) { PressKey(key::Down); }, [](MenuWindow&) { PressKey(key::Down); },
               [](MenuWindow& m) {
                   // The first Down highlights position 0, and the second highlights position 1.
                   EXPECT_EQ(m.GetHighlighted(), 1);
                   PressKey(key::Down); // skips 2 and 3
               },
               [](MenuWindow& m) {
                   EXPECT_EQ(m.GetHighlighted(), 4);
                   // Enter chooses the highlighted item and returns its command, 104.
                   PressKey(key::Enter);
               }}));
    EXPECT_EQ(UI_DoContextMenu(menu, PointT(300, 300)), 104u);
}

TEST_F(MenuTest, EscapeAPressOutsideOrNoDriverGiveNothing) {
    {
        orvui::ui::ScopedModalDriver driver(Steps({[](MenuWindow&) { PressKey(key::Escape); }}));
        EXPECT_EQ(UI_DoContextMenu(menu, PointT(300, 300)), 0u);
    }
    {
        orvui::ui::ScopedModalDriver driver(
            Steps({[](MenuWindow&) { Desktop::Get().MouseDown(PointT(1500, 900)); }}));
        // A press far from a menu opened at (300, 300) closes it with nothing chosen.
        EXPECT_EQ(UI_DoContextMenu(menu, PointT(300, 300)), 0u);
    }
    EXPECT_FALSE(orvui::ui::HasModalDriver());
    EXPECT_EQ(UI_DoContextMenu(menu, PointT(300, 300)), 0u); // nobody to answer: closed at once
    // An empty menu also returns 0.
    EXPECT_EQ(UI_DoContextMenu(OS_Menu(), PointT(300, 300)), 0u);
}

TEST_F(MenuTest, TheMenuOpensUnderItsAnchorAndStaysOnScreen) {
    orvui::ui::ScopedModalDriver driver(Steps({[](MenuWindow& m) {
        RectT r = m.UI_GetGlobalStructureRect();
        EXPECT_EQ(r.left, 100);
        // The popup opens flush with the anchor's bottom edge: top 100 plus height 20.
        EXPECT_EQ(r.top, 120);
        EXPECT_TRUE(Desktop::Get().IsVisible(m.GetPlatformWindow()));
        // While the menu is open, its window is the manager's modal window.
        EXPECT_EQ(orvui::ui::UI_NodeManager::Get()->GetModalWindow(), &m);
        m.CancelModal();
    }}));
    UI_DoPopupMenu(menu, RectT(100, 100, 80, 20));
    orvui::ui::ScopedModalDriver corner(Steps({[](MenuWindow& m) {
        RectT r = m.UI_GetGlobalStructureRect();
        // Opened at (1910, 1075), the menu is moved so that it fits inside the 1920 × 1080 screen.
        EXPECT_LE(r.Right(), 1920);
        EXPECT_LE(r.Bottom(), 1080);
        m.CancelModal();
    }}));
    UI_DoContextMenu(menu, PointT(1910, 1075));
    // Both menus have closed, so no modal window remains.
    EXPECT_EQ(orvui::ui::UI_NodeManager::Get()->GetModalWindow(), nullptr);
}

TEST_F(MenuTest, TheOwnerIsDisabledWhileTheMenuIsOpen) {
    boost::intrusive_ptr<RecordingWindow> owner(new RecordingWindow);
    owner->UI_CreateWindow(u"owner", 0, RectT(0, 0, 400, 300), style::Popup | style::Caption | style::Visible,
                           0);
    orvui::ui::ScopedModalDriver driver(Steps({[&](MenuWindow& m) {
        // The owner passed to UI_DoContextMenu is disabled while the menu runs and is enabled
        // again once it returns.
        EXPECT_FALSE(Desktop::Get().IsEnabled(owner->GetPlatformWindow()));
        m.CancelModal();
    }}));
    UI_DoContextMenu(menu, PointT(50, 50), owner->GetPlatformWindow());
    EXPECT_TRUE(Desktop::Get().IsEnabled(owner->GetPlatformWindow()));
    owner.reset();
}
