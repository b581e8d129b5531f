// The tab well driven through the desktop: gestures and their action numbers, the front item,
// moving, overflow and scrolling, the flyout, and what it looks like.
#include "UiDoubles.h"

#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/canvasor/Image.h"
#include "host/ui/controls/TabWell.h"
#include "support/SnapshotOnFailure.h"
#include "support/UserActions.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace orvtest;
using namespace orvui::controls;

namespace {

class TabWellTest : public DesktopScenario {
protected:
    void SetUp() override {
        DesktopScenario::SetUp();
        window = MakeCaptionWindow(u"tabs", RectT(100, 100, 406, 328));
        well = new UI_TabWell([this](int action, long index, RectT const* rect) {
            actions.push_back(std::to_string(action) + ":" + std::to_string(index));
            lastRect = rect ? *rect : RectT();
        });
        window->ChildPushBack(well);
        well->UI_SetRect(RectF(0, 0, 400, 30));
        for (char16_t const* name : {u"Project", u"Media", u"Effects"}) {
            well->AddTab(well->GetTabCount(), name, false, true);
        }
    }
    void CloseWindows() override {
        well.reset();
        window.reset();
    }
    // The global point at a position inside item i (fractions of its width and height).
    PointT InTab(long i, float fx = 0.3f, float fy = 0.5f) const {
        RectT r = well->GetTabGlobalRect(i);
        return PointT(r.left + int(float(r.width) * fx), r.top + int(float(r.height) * fy));
    }
    PointT OnCloseBox(long i) const { return orvtest::OnCloseBox(well.get(), i); }
    // A press and release with no move before: the actions then hold the gesture alone, without
    // the hover a move would report.
    static void Click(PointT p, int button = 0, int clicks = 1) {
        Desktop::Get().MouseDown(p, button, clicks);
        Desktop::Get().MouseUp(p, button);
    }

    boost::intrusive_ptr<RecordingWindow> window;
    boost::intrusive_ptr<UI_TabWell> well;
    std::vector<std::string> actions;
    RectT lastRect;
};

} // namespace

TEST_F(TabWellTest, GesturesReportTheirActionsWithTheIndex) {
    Click(InTab(1));
    EXPECT_EQ(actions, (std::vector<std::string>{"0:1"}));
    EXPECT_EQ(lastRect, well->GetTabGlobalRect(1));
    actions.clear();
    Click(OnCloseBox(2));
    EXPECT_EQ(actions, (std::vector<std::string>{"3:2"}));
    actions.clear();
    // A press on the close box released elsewhere closes nothing.
    Desktop::Get().MouseDown(OnCloseBox(0));
    Desktop::Get().MouseUp(InTab(1));
    EXPECT_TRUE(actions.empty());
    Click(InTab(0), 1);
    EXPECT_EQ(actions, (std::vector<std::string>{"10:0"}));
    actions.clear();
    Click(InTab(2));
    Click(InTab(2), 0, 2);
    EXPECT_EQ(actions, (std::vector<std::string>{"0:2", "11:2"}));
}

TEST_F(TabWellTest, ChangingTheFrontReportsEightThenSeven) {
    well->SetFrontmost(0);
    well->SetFrontmost(2);
    well->SetFrontmost(2); // no change, no report
    well->SetFrontmost(-1);
    EXPECT_EQ(actions, (std::vector<std::string>{"7:0", "8:0", "7:2", "8:2"}));
    EXPECT_FALSE(well->FrontmostIsValid());
    actions.clear();
    well->SetFrontmost(1);
    well->RemoveTab(1); // the front item goes: its panel is hidden
    EXPECT_EQ(actions, (std::vector<std::string>{"7:1", "8:1"}));
    EXPECT_EQ(well->GetFrontmost(), -1);
    well->SetFrontmost(1);
    well->AddTab(0, u"Before", false, true); // the front item keeps its place in the list
    EXPECT_EQ(well->GetFrontmost(), 2);
    EXPECT_EQ(well->GetTab(2)->name, u"Effects");
}

TEST_F(TabWellTest, MovingTabsKeepsItemsAndRectanglesInStep) {
    well->SetFrontmost(0);
    well->MoveTab(0, 2);
    EXPECT_EQ(well->GetTab(0)->name, u"Media");
    EXPECT_EQ(well->GetTab(2)->name, u"Project");
    EXPECT_EQ(well->GetFrontmost(), 2); // still "Project"
    float along = well->GetTabMargin();
    for (long i = 0; i < well->GetTabCount(); ++i) {
        RectF r = well->GetTabRect(i);
        EXPECT_FLOAT_EQ(r.left, along) << "tab " << i;
        along += r.width;
    }
    EXPECT_EQ(well->GetTabIndexFromPoint(PointF(well->GetTabRect(1).left + 2, 10)), 1);
    EXPECT_EQ(well->GetTabInsertIndexFromPoint(PointF(well->GetTabRect(1).left + 1, 10)), 1);
    EXPECT_EQ(well->GetTabInsertIndexFromPoint(PointF(380, 10)), 3);
    Click(InTab(2));
    EXPECT_EQ(actions.back(), "0:2");
}

TEST_F(TabWellTest, OverflowBringsTheScrollBarAndScrolling) {
    EXPECT_EQ(well->GetTabWellHeight(400), 24);
    EXPECT_EQ(well->GetTabWellHeight(0), 30); // a width of 0 never fits an item
    EXPECT_EQ(UI_TabWell::GetTabScrollbarHeight(), 6);
    for (int i = 0; i < 6; ++i) {
        well->AddTab(well->GetTabCount(), u"Another panel", false, true);
    }
    EXPECT_TRUE(well->IsOverflowing());
    EXPECT_EQ(well->GetTabWellHeight(400), 30);
    EXPECT_EQ(well->GetTabWellHeight(4000), 24);
    float before = well->GetTabRect(0).left;
    Desktop::Get().MouseWheel(InTab(0), -120);
    EXPECT_GT(well->GetScrollOffset(), 0);
    EXPECT_LT(well->GetTabRect(0).left, before);
    well->SetFrontmost(well->GetTabCount() - 1); // the front item is scrolled into view
    RectF last = well->GetTabRect(well->GetTabCount() - 1);
    EXPECT_LE(last.Right(), 400 - UI_TabWell::FlyoutLength + 0.5f);
    // Under the flyout there is no tab to press.
    EXPECT_EQ(well->GetTabIndexFromPoint(PointF(395, 10)), -1);
    UI_TabWell empty(nullptr);
    EXPECT_EQ(empty.GetTabWellHeight(0), 24);
}

TEST_F(TabWellTest, FlyoutGripperAndMenuButton) {
    well->SetFrontmost(1);
    actions.clear();
    RectT grip = well->GetFlyout()->GetGlobalGripperRect();
    Click(Middle(grip));
    EXPECT_EQ(actions, (std::vector<std::string>{"2:1"}));
    EXPECT_EQ(lastRect, grip);
    actions.clear();
    RectT menu = well->GetFlyout()->GetGlobalMenuButtonRect();
    Click(Middle(menu));
    EXPECT_EQ(actions, (std::vector<std::string>{"5:1"}));
    EXPECT_EQ(lastRect, menu);
}

TEST_F(TabWellTest, HoverLockAndMultiPaneMarks) {
    Desktop::Get().MouseMove(InTab(0));
    Desktop::Get().MouseMove(InTab(0, 0.4f));
    Desktop::Get().MouseMove(InTab(1));
    Desktop::Get().MouseMove(PointT(103 + 300, 125 + 10)); // past the items
    EXPECT_EQ(actions, (std::vector<std::string>{"6:0", "6:1", "6:-1"}));
    actions.clear();
    {
        UI_NodeManager::SuspendMouseOverUpdates frozen; // a drag freezes hover feedback
        Desktop::Get().MouseMove(InTab(2));
        EXPECT_TRUE(actions.empty());
    }
    well->SetLockable(1, true);
    well->SetMultitab(1, true);
    UI_TabItem* item = well->GetTab(1);
    RectF lock = item->LockRect(), multi = item->MultiTabRect();
    Click(item->UI_LocalToGlobal(PointT(int(lock.left + 5), int(lock.top + 5))));
    Click(item->UI_LocalToGlobal(PointT(int(multi.left + 5), int(multi.top + 5))));
    EXPECT_EQ(actions, (std::vector<std::string>{"9:1", "4:1"}));
    // The gripper of a tab leaves its icons out.
    EXPECT_LT(item->GetGlobalGripperRect().width, item->UI_GetGlobalRect().width);
}

TEST_F(TabWellTest, TablessDisplayAndTheTablessDragger) {
    EXPECT_FALSE(well->ShouldDisplayTabless());
    while (well->GetTabCount() > 1) {
        well->RemoveTab(well->GetTabCount() - 1);
    }
    EXPECT_FALSE(well->ShouldDisplayTabless());
    well->RemoveTab(0);
    well->AddTab(0, u"Toolbar", true, false);
    EXPECT_TRUE(well->ShouldDisplayTabless());

    std::vector<int> pressed;
    boost::intrusive_ptr<UI_TablessDragger> dragger(
        new UI_TablessDragger([&](int action, long, RectT const*) { pressed.push_back(action); }));
    window->ChildPushBack(dragger);
    dragger->UI_SetRect(RectF(0, 100, 12, 80));
    Click(window->UI_LocalToGlobal(PointT(5, 120)));
    EXPECT_EQ(pressed, std::vector<int>{0});
}

TEST_F(TabWellTest, VerticalWellsStackTheirItems) {
    well->UI_SetRect(RectF(0, 0, 30, 280));
    EXPECT_TRUE(well->SetTabWellIsVertical(true));
    EXPECT_FALSE(well->SetTabWellIsVertical(true));
    RectF first = well->GetTabRect(0), second = well->GetTabRect(1);
    EXPECT_FLOAT_EQ(first.left, 0);
    EXPECT_FLOAT_EQ(second.top, first.top + first.height);
    Click(InTab(1, 0.5f, 0.3f));
    EXPECT_EQ(actions.back(), "0:1");
    EXPECT_EQ(well->GetFlyout()->UI_GetRect().top, 280 - UI_TabWell::FlyoutLength);
}

TEST_F(TabWellTest, ThreeTabsWithADistinctFrontOneLookRight) {
    well->SetFrontmost(1);
    well->SetFocusedLook(true);
    well->UpdateTabColor(2, canvasor::ColorRGBA(0.9f, 0.6f, 0.1f, 1));
    canvasor::Image shot = Desktop::Get().Snapshot();
    auto at = [&](long tab, int dx, int dy) {
        RectT r = well->GetTabGlobalRect(tab);
        return shot.Pixel(r.left + dx, r.top + dy);
    };
    auto same = [](canvasor::ColorRGBA a, canvasor::ColorRGBA b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
    };
    EXPECT_TRUE(same(at(1, 3, 12), GetColor(color::TabFront)));
    EXPECT_TRUE(same(at(0, 3, 12), GetColor(color::TabBackground)));
    EXPECT_TRUE(same(at(1, 20, 0), GetColor(color::FocusedFrameBorder))); // the focused front tab's stroke
    EXPECT_TRUE(same(at(2, 20, 22), canvasor::ColorRGBA(0.9f, 0.6f, 0.1f, 1))); // the tab's colour stripe
    // The names are drawn: some pixel in the text area of each tab differs from its background.
    for (long tab = 0; tab < 3; ++tab) {
        bool ink = false;
        RectT r = well->GetTabGlobalRect(tab);
        for (int x = r.left + 10; x < r.left + 40 && !ink; ++x) {
            for (int y = r.top + 6; y < r.top + 18 && !ink; ++y) {
                ink = !same(shot.Pixel(x, y), GetColor(tab == 1 ? color::TabFront : color::TabBackground));
            }
        }
        EXPECT_TRUE(ink) << "no text drawn on tab " << tab;
    }
    // Kept as an artefact for a person to look at.
    char const* folder = std::getenv("ORV_TEST_SNAPSHOTS");
    std::filesystem::path dir = folder && *folder ? folder : "test-snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(shot.WritePNG((dir / "tab-well-three-tabs.png").string()));
}

TEST_F(TabWellTest, ABatchOfChangesEndsArrangedAsTheSameChangesOneByOne) {
    // Two wells side by side get the same changes, one in a batch and one change at a time.
    boost::intrusive_ptr<UI_TabWell> batched = new UI_TabWell([](int, long, RectT const*) {});
    window->ChildPushBack(batched);
    batched->UI_SetRect(RectF(0, 40, 400, 30));
    for (char16_t const* name : {u"Project", u"Media", u"Effects"}) {
        batched->AddTab(batched->GetTabCount(), name, false, true);
    }
    auto change = [](UI_TabWell& w) {
        for (int i = 0; i < 40; ++i) {
            long at = i % 3 == 0 ? 1 : w.GetTabCount(); // some go in the middle
            w.AddTab(at, u"Clip " + std::u16string(1, char16_t(u'A' + i % 26)), false, i % 2 == 0);
            w.SetFrontmost(at);
        }
        w.UpdateTabName(2, u"A much longer name than before");
        w.SetMultitab(3, true);
        w.RemoveTab(5);
        w.SetFrontmost(w.GetTabCount() - 2);
    };
    change(*well);
    {
        UI_TabWell::Batch outer(*batched);
        UI_TabWell::Batch inner(*batched); // batches nest; the outermost one arranges
        change(*batched);
    }
    ASSERT_EQ(batched->GetTabCount(), well->GetTabCount());
    EXPECT_TRUE(well->IsOverflowing());
    EXPECT_EQ(batched->GetScrollOffset(), well->GetScrollOffset());
    EXPECT_EQ(batched->GetFrontmost(), well->GetFrontmost());
    for (long i = 0; i < well->GetTabCount(); ++i) {
        EXPECT_EQ(batched->GetTabRect(i), well->GetTabRect(i)) << "item " << i;
    }
    // The front item is in view and the items sit end to end.
    RectF front = batched->GetTabRect(batched->GetFrontmost());
    EXPECT_GE(front.left, batched->GetTabMargin());
    EXPECT_LE(front.left + front.width, 400 - UI_TabWell::FlyoutLength);
    for (long i = 1; i < batched->GetTabCount(); ++i) {
        EXPECT_FLOAT_EQ(batched->GetTabRect(i).left,
                        batched->GetTabRect(i - 1).left + batched->GetTabRect(i - 1).width);
    }
    EXPECT_EQ(batched->GetTabWellHeight(400), well->GetTabWellHeight(400));
    batched.reset();
}

TEST_F(TabWellTest, AResizeMovesTheItemsOnlyWhenTheScrollPositionMustChange) {
    auto flyoutAtTheEnd = [&] {
        RectF flyout = well->GetFlyout()->UI_GetRect();
        return flyout.left + flyout.width == well->UI_GetRect().width;
    };
    // Tabs that fit stay where they are whatever the well's length; the flyout follows the end.
    std::vector<RectF> fitting;
    for (long i = 0; i < well->GetTabCount(); ++i) {
        fitting.push_back(well->GetTabRect(i));
    }
    for (float width : {380.0f, 600.0f, 400.0f}) {
        well->UI_SetRect(RectF(0, 0, width, 30));
        for (long i = 0; i < well->GetTabCount(); ++i) {
            EXPECT_EQ(well->GetTabRect(i), fitting[std::size_t(i)]) << width;
        }
        EXPECT_TRUE(flyoutAtTheEnd()) << width;
    }

    for (int i = 0; i < 6; ++i) {
        well->AddTab(well->GetTabCount(), u"Another panel", false, true);
    }
    long last = well->GetTabCount() - 1;
    well->SetFrontmost(last); // scrolled to the end
    float scrolled = well->GetScrollOffset();
    ASSERT_GT(scrolled, 0);
    RectF first = well->GetTabRect(0);

    // Narrower: the front tab is kept in view, the flyout follows the end.
    well->UI_SetRect(RectF(0, 0, 360, 30));
    RectF front = well->GetTabRect(last);
    EXPECT_LE(front.left + front.width, 360 - UI_TabWell::FlyoutLength + 0.01f);
    EXPECT_GE(well->GetScrollOffset(), scrolled);
    EXPECT_TRUE(flyoutAtTheEnd());
    scrolled = well->GetScrollOffset();
    first = well->GetTabRect(0);

    // Much wider: less scrolling is possible, so the items move with it, and the last one ends
    // where the room for items ends.
    well->UI_SetRect(RectF(0, 0, 700, 30));
    EXPECT_LT(well->GetScrollOffset(), scrolled);
    EXPECT_GT(well->GetTabRect(0).left, first.left);
    RectF end = well->GetTabRect(last);
    EXPECT_FLOAT_EQ(end.left + end.width, 700 - UI_TabWell::FlyoutLength);
    EXPECT_TRUE(flyoutAtTheEnd());

    // A resize inside a batch, after a change to the items, ends arranged.
    {
        UI_TabWell::Batch batch(*well);
        well->UpdateTabName(0, u"P");
        well->UI_SetRect(RectF(0, 0, 650, 30));
    }
    for (long i = 1; i < well->GetTabCount(); ++i) {
        EXPECT_FLOAT_EQ(well->GetTabRect(i).left,
                        well->GetTabRect(i - 1).left + well->GetTabRect(i - 1).width);
    }
    EXPECT_FLOAT_EQ(well->GetTabRect(0).left, well->GetTabMargin() - well->GetScrollOffset());
    EXPECT_TRUE(flyoutAtTheEnd());
}

TEST_F(TabWellTest, ResizedAcrossEveryWayOfFittingTheItemsStandWhereAnArrangementPutsThem) {
    // A resize may leave items where they are; wherever it does, they must stand as if arranged:
    // end to end from the scrolled start, at the lengths they want while those fit, at their
    // minimums while not even those fit (the front one in view), and otherwise squeezed to end
    // exactly where the room does.
    well->AddTab(well->GetTabCount(), u"Program Monitor", false, true);
    float margin = well->GetTabMargin();
    std::vector<float> widths;
    for (float w = 520; w > 60; w -= 7) {
        widths.push_back(w); // narrowing step by step through every way of fitting
    }
    for (float w = 60; w < 520; w += 11) {
        widths.push_back(w);
    }
    for (float w : {90.0f, 400.0f, 100.0f, 95.0f, 300.0f, 250.0f, 70.0f}) {
        widths.push_back(w); // and jumps between them
    }
    for (std::size_t step = 0; step < widths.size(); ++step) {
        float width = widths[step];
        if (step % 9 == 0) {
            well->SetFrontmost(long(step / 9) % well->GetTabCount());
        }
        well->UI_SetRect(RectF(0, 0, width, 30));
        float room = width - margin - UI_TabWell::FlyoutLength;
        float wanted = 0, least = 0, used = 0;
        for (long i = 0; i < well->GetTabCount(); ++i) {
            wanted += well->GetTab(i)->WantedLength();
            least += well->GetTab(i)->MinimumLength();
            used += well->GetTabRect(i).width;
        }
        EXPECT_FLOAT_EQ(well->GetTabRect(0).left, margin - well->GetScrollOffset()) << width;
        for (long i = 1; i < well->GetTabCount(); ++i) {
            EXPECT_FLOAT_EQ(well->GetTabRect(i).left,
                            well->GetTabRect(i - 1).left + well->GetTabRect(i - 1).width)
                << width;
        }
        for (long i = 0; i < well->GetTabCount(); ++i) {
            float length = well->GetTabRect(i).width;
            UI_TabItem const& item = *well->GetTab(i);
            if (wanted <= room) {
                EXPECT_FLOAT_EQ(length, item.WantedLength()) << width << ": item " << i;
            } else if (least >= room) {
                EXPECT_FLOAT_EQ(length, item.MinimumLength()) << width << ": item " << i;
            } else {
                EXPECT_GE(length, item.MinimumLength() - 0.01f) << width << ": item " << i;
                EXPECT_LE(length, item.WantedLength() + 1) << width << ": item " << i;
            }
        }
        if (wanted > room && least < room) {
            EXPECT_FLOAT_EQ(used, std::floor(room)) << width << ": squeezed items end where the room does";
        }
        if (least > room) {
            RectF front = well->GetTabRect(well->GetFrontmost());
            if (front.width <= room) {
                EXPECT_GE(front.left, margin - 0.01f) << width << ": the front tab is in view";
                EXPECT_LE(front.left + front.width, margin + room + 0.01f)
                    << width << ": the front tab is in view";
            } else {
                EXPECT_FLOAT_EQ(front.left, margin)
                    << width << ": a front tab longer than the room shows its name";
            }
            EXPECT_LE(well->GetScrollOffset(), least - room + 0.01f)
                << width << ": scrolled no further than needed";
        } else {
            EXPECT_EQ(well->GetScrollOffset(), 0) << width << ": nothing to scroll";
        }
        EXPECT_FLOAT_EQ(well->GetFlyout()->UI_GetRect().left, width - UI_TabWell::FlyoutLength) << width;
    }
}

TEST_F(TabWellTest, ChangesToItemsAtTheirMinimumsAreMeasuredAgainBeforeTheNextResizeOrScroll) {
    // A resize or a scroll of a well whose items are at their minimums keeps the lengths the last
    // arrangement took: every change to an item must leave them measured again, done at once or
    // when a batch ends.
    well->AddTab(well->GetTabCount(), u"Program Monitor", false, true);
    well->AddTab(well->GetTabCount(), u"Audio Track Mixer", false, true);
    auto check = [&](char const* what) {
        for (float width : {150.0f, 180.0f, 160.0f}) {
            well->UI_SetRect(RectF(0, 0, width, 30));
            well->ScrollBy(7);
            float least = 0;
            for (long i = 0; i < well->GetTabCount(); ++i) {
                least += well->GetTab(i)->MinimumLength();
            }
            ASSERT_GE(least, width - well->GetTabMargin() - UI_TabWell::FlyoutLength)
                << what << ": not at minimums";
            EXPECT_FLOAT_EQ(well->GetTabRect(0).left, well->GetTabMargin() - well->GetScrollOffset()) << what;
            for (long i = 0; i < well->GetTabCount(); ++i) {
                RectF r = well->GetTabRect(i);
                EXPECT_FLOAT_EQ(r.width, well->GetTab(i)->MinimumLength()) << what << ", item " << i;
                if (i > 0) {
                    RectF before = well->GetTabRect(i - 1);
                    EXPECT_FLOAT_EQ(r.left, before.left + before.width) << what << ", item " << i;
                }
            }
        }
    };
    std::vector<std::pair<char const*, std::function<void()>>> changes{
        {"a shorter name", [&] { well->UpdateTabName(1, u"M"); }},
        {"the multi-pane mark", [&] { well->SetMultitab(2, true); }},
        {"the lock", [&] { well->SetLockable(0, true); }},
        {"no close box", [&] { well->SetCanClose(3, false); }},
        {"a tab added", [&] { well->AddTab(1, u"Lumetri Scopes", false, true); }},
        {"a tab moved", [&] { well->MoveTab(0, well->GetTabCount() - 1); }},
        {"a tab removed", [&] { well->RemoveTab(2); }},
        {"a longer name", [&] { well->UpdateTabName(0, u"Essential Graphics"); }},
    };
    check("at first");
    for (auto const& [what, change] : changes) {
        change();
        check(what);
        {
            UI_TabWell::Batch batch(*well);
            change(); // some changes repeat as no-ops; the others change the items again
            well->UI_SetRect(RectF(0, 0, 170, 30));
        }
        check(what);
    }
}

TEST_F(TabWellTest, NarrowWellsSqueezeTheirTabsAndCutTheNamesInsideThem) {
    boost::intrusive_ptr<UI_TabWell> narrow = new UI_TabWell([](int, long, RectT const*) {});
    window->ChildPushBack(narrow);
    narrow->AddTab(0, u"Audio Meters", false, true);
    narrow->AddTab(1, u"Program Monitor", false, true);
    narrow->SetFrontmost(1);
    float wanted = narrow->GetTab(0)->WantedLength() + narrow->GetTab(1)->WantedLength();
    float least = narrow->GetTab(0)->MinimumLength() + narrow->GetTab(1)->MinimumLength();
    ASSERT_LT(least, wanted);
    float margin = narrow->GetTabMargin();
    for (float width : {400.0f, 260.0f, 200.0f, 160.0f, 140.0f, least + margin + UI_TabWell::FlyoutLength}) {
        narrow->UI_SetRect(RectF(0, 60, width, 30));
        float room = margin + width - margin - UI_TabWell::FlyoutLength; // where the items must end
        RectF first = narrow->GetTabRect(0), second = narrow->GetTabRect(1);
        EXPECT_EQ(first.left, margin) << width << ": squeezed, nothing scrolls";
        EXPECT_EQ(second.left, first.left + first.width) << width;
        EXPECT_LE(second.left + second.width, room + 0.01f) << width << ": no tab under the flyout";
        EXPECT_FALSE(narrow->IsOverflowing()) << width;
        EXPECT_EQ(narrow->GetTabWellHeight(int(width)), UI_TabWell::GetTabWellMinHeight())
            << width << ": no scroll bar";
        for (long i = 0; i < 2; ++i) {
            EXPECT_GE(narrow->GetTabRect(i).width, narrow->GetTab(i)->MinimumLength() - 0.01f) << width;
            // What the well reports is what it draws.
            RectT global = narrow->GetTabGlobalRect(i);
            RectT strip = narrow->UI_GetGlobalRect();
            EXPECT_GE(global.left, strip.left) << width;
            EXPECT_LE(global.left + global.width, strip.left + int(room) + 1) << width;
        }
        if (width < wanted + margin + UI_TabWell::FlyoutLength) {
            EXPECT_LT(first.width + second.width, wanted) << width << ": squeezed";
        }
    }
    // Narrower than the squeezed tabs: they keep their minimums and the well scrolls to the front one.
    narrow->UI_SetRect(RectF(0, 60, least + margin + UI_TabWell::FlyoutLength - 20, 30));
    EXPECT_TRUE(narrow->IsOverflowing());
    RectF front = narrow->GetTabRect(1);
    EXPECT_LE(front.left + front.width, margin + least - 20 + 0.01f) << "the front tab scrolled into view";
    // A cut name ends in an ellipsis and fits; a name that fits is whole.
    canvasor::Font font;
    std::string cut = FittedText(u"Audio Meters", font, 40);
    EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
    EXPECT_LE(canvasor::Canvasor::Measure(cut, font).width, 40);
    EXPECT_EQ(FittedText(u"Audio Meters", font, 400), "Audio Meters");
    canvasor::Font large = font;
    large.size = 2 * font.size;
    EXPECT_LT(FittedText(u"Audio Meters", large, 40).size(), cut.size()) << "a larger font fits less";
    large.bold = true;
    EXPECT_LE(canvasor::Canvasor::Measure(FittedText(u"Audio Meters", large, 60), large).width, 60);

    // On screen: at a squeezed width, the first tab's text stays inside it (the pixels just past its
    // end, in the second tab, are the second tab's background alone at the text's height).
    narrow->UI_SetRect(RectF(0, 60, 160, 30));
    canvasor::Image screen = Desktop::Get().Snapshot();
    RectT firstTab = narrow->GetTabGlobalRect(0);
    int x = firstTab.left + firstTab.width + 2;
    canvasor::ColorRGBA background = screen.Pixel(x, firstTab.top + 2);
    for (int y = firstTab.top + 6; y < firstTab.top + firstTab.height - 6; ++y) {
        canvasor::ColorRGBA p = screen.Pixel(x, y);
        EXPECT_NEAR(p.r, background.r, 0.02f) << "text spilled into the next tab at y " << y;
    }
    if (char const* out = std::getenv("ORV_TEST_SNAPSHOTS")) {
        std::ofstream(std::string(out) + "/narrow-tabs.png", std::ios::binary) << screen.ToPNG();
    }
    narrow.reset();
}

TEST_F(TabWellTest, CloseBoxesGripperAndMenuArrowTakeTheThemesTabInk) {
    // A theme whose tab text is red: the glyph images are painted in it, whatever their own colours,
    // so they read on a light theme as on a dark one.
    auto& editor = dynamic_cast<KeyframeThemeEditor&>(Theme::Get());
    editor.SetColorKeyValue(color::TabText, 0.5f, ThemeKeyValue{0, 1, 1, 1, true});
    struct Restore {
        KeyframeThemeEditor& editor;
        ~Restore() {
            editor.ClearColorKeyValue(color::TabText);
            Theme::Get().Update();
        }
    } restore{editor};
    Theme::Get().Update();
    NotifyThemeChanged();
    canvasor::Image shot = Desktop::Get().Snapshot();
    // Whether an area around a point holds red ink.
    auto inked = [&](PointT at, int reach) {
        for (int y = at.y - reach; y <= at.y + reach; ++y) {
            for (int x = at.x - reach; x <= at.x + reach; ++x) {
                canvasor::ColorRGBA p = shot.Pixel(x, y);
                if (p.r > 0.6f && p.g < 0.35f && p.b < 0.35f) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(OnCloseBox(0), 5)) << "close box";
    EXPECT_TRUE(inked(Middle(well->GetFlyout()->GetGlobalGripperRect()), 5)) << "gripper";
    EXPECT_TRUE(inked(Middle(well->GetFlyout()->GetGlobalMenuButtonRect()), 5)) << "menu arrow";
}
