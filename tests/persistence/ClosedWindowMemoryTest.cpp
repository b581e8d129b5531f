// Closed floating windows remembered by the workspace: recording, reopening by type or by kept
// panel, the instance data written and read back, and the whole story through a file.
#include "workspace/WorkspaceDoubles.h"

#include "host/core/PropListUtils.h"
#include "persistence/WorkspaceDocument.h"
#include "support/TempDir.h"

using namespace orvtest;
using orvcore::proplist::PropList;
using orvui::ui::RectT;

namespace {

class ClosedWindowMemory : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // The scope kind is registered as one that hides its panels when closed, so closing keeps
        // the scope panel itself, while the mixer is remembered only by type and state.
        Register({"scope", MixerPaint, /*hides*/ true});
    }
    // A floating window: mixer | scope, closed by the user.
    TopLevelWindow* OpenFloating() {
        // Frame 0 holds the mixer and frame 1 the scope; the rectangle is the one the reopened
        // window is later compared against.
        TopLevelWindow* floating = Float("V(mixer,scope)", RectT(300, 250, 600, 400)).get();
        // Giving the mixer a state shows that reopening brings back what the panel held, not just
        // its type.
        Painted(floating->GetFrame(0)->GetFrontTabPanel())->state = "bus 4";
        return floating;
    }
};

} // namespace

TEST_F(ClosedWindowMemory, AClosedWindowComesBackForItsPanelTypes) {
    LeavesWindows(2);
    BuildTwoFrames();
    TopLevelWindow* floating = OpenFloating();
    // Holding a reference keeps the scope alive after the window goes, so its identity can be
    // checked against the kept record.
    boost::intrusive_ptr<TabPanel> scope(floating->GetFrame(1)->GetFrontTabPanel());
    // With true, the removal is recorded in the closed-window memory; with false, as later in this
    // file, nothing is remembered.
    ASSERT_TRUE(workspace->RemoveWindow(floating, true));
    ASSERT_EQ(workspace->GetWindows().size(), 1u);

    ASSERT_EQ(workspace->GetRemovedWindowData().size(), 1u);
    auto const& record = *workspace->GetRemovedWindowData().front();
    EXPECT_EQ(record.tabTypes, (std::set<std::string>{"mixer", "scope"}));
    ASSERT_EQ(record.hiddenPanels.size(), 1u); // the hiding panel lives on, out of every tree
    EXPECT_EQ(record.hiddenPanels.front(), scope);
    EXPECT_EQ(scope->GetFrame(), nullptr);
    EXPECT_EQ(scope->UI_GetParentNode(), nullptr);
    EXPECT_TRUE(workspace->CanReanimateWindow("mixer"));
    // The check works both by type and by the kept panel object. A fresh scope of the same type
    // does not match, so a match means the very same panel.
    EXPECT_TRUE(workspace->CanReanimateWindow(scope));
    boost::intrusive_ptr<TabPanel> otherScope(
        workspace->FindCreator("scope")->CreateTabPanel(workspace.get(), nullptr));
    EXPECT_FALSE(workspace->CanReanimateWindow(otherScope));
    EXPECT_FALSE(workspace->CanReanimateWindow("browser"));

    // Reopening the mixer rebuilds the window with the mixer in its old frame and state.
    ASSERT_TRUE(workspace->ReanimateWindow("mixer"));
    // Reopening uses up the record, which is also why the last call in this test returns false.
    EXPECT_FALSE(workspace->CanReanimateWindow("mixer"));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    // The reopened window is appended after the main window.
    TopLevelWindow* back = workspace->GetWindows()[1];
    EXPECT_EQ(back->UI_GetGlobalStructureRect(), RectT(300, 250, 600, 400));
    ASSERT_EQ(back->GetFrameCount(), 1u);
    EXPECT_EQ(Painted(back->GetFrame(0)->GetFrontTabPanel())->state, "bus 4");
    // Titled once it is rebuilt, from the panel it shows.
    EXPECT_EQ(Desktop::Get().GetTitle(back->GetPlatformWindow()),
              back->GetFrame(0)->GetFrontTabPanel()->GetDisplayName());
    // The scope's frame waits in its place, the kept panel in it.
    EXPECT_TRUE(back->CanReanimateFrame(scope));
    // The scope returns into the waiting frame of the rebuilt window, not into a window of its
    // own.
    ASSERT_TRUE(back->ReanimateFrame(scope));
    EXPECT_EQ(scope->GetFrame()->GetTopLevelWindow(), back);
    EXPECT_FALSE(workspace->ReanimateWindow("mixer"));
}

TEST_F(ClosedWindowMemory, AKeptPanelReopensItsWindowAndUnrecordedRemovalsLeaveNoMemory) {
    TopLevelWindow* floating = OpenFloating();
    boost::intrusive_ptr<TabPanel> scope(floating->GetFrame(1)->GetFrontTabPanel());
    ASSERT_TRUE(workspace->RemoveWindow(floating, true));
    // Reopening through the kept panel also uses up the record, leaving the memory empty.
    ASSERT_TRUE(workspace->ReanimateWindow(scope));
    EXPECT_EQ(scope->GetFrame()->GetTopLevelWindow(), workspace->GetWindows()[1]);
    EXPECT_TRUE(workspace->GetRemovedWindowData().empty());

    ASSERT_TRUE(workspace->RemoveWindow(workspace->GetWindows()[1], false));
    EXPECT_TRUE(workspace->GetRemovedWindowData().empty());
}

TEST_F(ClosedWindowMemory, TheMemoryIsWrittenAndReadBackInOrder) {
    // A second hiding kind, whose creator is unregistered below to show a record read back without
    // its panel.
    Register({"ghost", MixerPaint, /*hides*/ true});
    BuildTwoFrames();
    ASSERT_TRUE(workspace->RemoveWindow(OpenFloating(), true));
    RectT rect(50, 50, 300, 200);
    // This window is removed after the first, so its record comes second: FrameReanim-0 is the
    // mixer and scope window, and FrameReanim-1 is the ghost's.
    auto second = workspace->AddTopLevelWindow(false, &rect);
    second->CreateRootFrame("ghost", true, true);
    ASSERT_TRUE(workspace->RemoveWindow(second.get(), true));

    PropList data;
    workspace->SaveWorkspaceData(data);
    std::int32_t count = 0;
    // The count written matches the number of records, each in its own numbered sublist.
    ASSERT_TRUE(data.GetValue("FrameReanimMax", count));
    EXPECT_EQ(count, 2);
    std::vector<std::string> removed, hidden;
    ASSERT_TRUE(data.GetSubList("FrameReanim-0")->GetValue("RemovedTabs", removed));
    EXPECT_EQ(removed, (std::vector<std::string>{"mixer", "scope"}));
    ASSERT_TRUE(data.GetSubList("FrameReanim-1")->GetValue("HiddenTabs", hidden));
    EXPECT_EQ(hidden, std::vector<std::string>{"ghost"});

    // Read back where the ghost's creator is gone: its record keeps no panel.
    std::unique_ptr<TabCreator> ghostCreator(workspace->FindCreator("ghost"));
    workspace->UnregisterTabCreator("ghost");
    ReusableTabPool pool;
    // Reading back restores both records in order. The scope's record gets a scope panel again.
    // The ghost's record has none, because no creator of that type is registered.
    workspace->ReadWorkspaceData(data, pool);
    ASSERT_EQ(workspace->GetRemovedWindowData().size(), 2u);
    auto first = workspace->GetRemovedWindowData().front();
    auto last = workspace->GetRemovedWindowData().back();
    EXPECT_EQ(first->tabTypes, (std::set<std::string>{"mixer", "scope"}));
    ASSERT_EQ(first->hiddenPanels.size(), 1u);
    EXPECT_EQ(first->hiddenPanels.front()->GetTabType(), "scope");
    EXPECT_TRUE(last->hiddenPanels.empty());
    // Main keeps its two frames from the earlier build, so reading back adds no frame to it.
    EXPECT_EQ(main->GetFrameCount(), 2u); // no scratch frame left behind

    PropList none;
    // Reading a document without records leaves the memory empty rather than keeping the old
    // records.
    workspace->ReadWorkspaceData(none, pool);
    EXPECT_TRUE(workspace->GetRemovedWindowData().empty());
}

TEST_F(ClosedWindowMemory, AClosedPanelComesBackInItsOldWindowAfterARestart) {
    LeavesWindows(2);
    BuildTwoFrames();
    TopLevelWindow* floating = OpenFloating();
    ASSERT_TRUE(workspace->RemoveWindow(floating, true));
    TempDir dir;
    PropList saved;
    SaveWorkspace(*workspace, saved, u"Session");
    // The document goes through an XML file, so the record must survive being written out and
    // parsed.
    orvcore::proplist::utils::SavePropList(dir.U16("session.xml"), saved);

    // A fresh start of the application.
    CloseWindows();
    Desktop::Reset();
    SetUp();
    PropList loaded;
    ASSERT_TRUE(orvcore::proplist::utils::LoadPropList(dir.U16("session.xml"), loaded, true));
    ASSERT_TRUE(RestoreWorkspace(*workspace, loaded, true, true, false));
    ASSERT_EQ(workspace->GetWindows().size(), 1u);
    // After the restart the closed window exists only as a record read from the file, yet it can
    // still be reopened by type.
    ASSERT_TRUE(workspace->CanReanimateWindow("mixer"));

    ASSERT_TRUE(workspace->ReanimateWindow("mixer"));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    TopLevelWindow* back = workspace->GetWindows()[1];
    EXPECT_EQ(back->UI_GetGlobalStructureRect(), RectT(300, 250, 600, 400));
    ASSERT_EQ(back->GetFrameCount(), 1u);
    EXPECT_EQ(back->GetFrame(0)->GetFrontTabPanel()->GetTabType(), "mixer");
    EXPECT_EQ(Painted(back->GetFrame(0)->GetFrontTabPanel())->state, "bus 4");
    // Its old slot: the left of the window's split, the scope still waiting on the right.
    EXPECT_EQ(GetMaximizedFramePath(back->GetFrame(0)->GetLMFrame()), "00");
    // The scope waits in a hidden frame of the rebuilt window. The panel is taken from there,
    // because after the restart it is a new object read from the file.
    ASSERT_EQ(back->HiddenFrames().size(), 1u);
    ASSERT_EQ(back->HiddenFrames().front()->HiddenTabs().size(), 1u);
    boost::intrusive_ptr<TabPanel> scope = back->HiddenFrames().front()->HiddenTabs().front();
    EXPECT_EQ(scope->GetTabType(), "scope");
    ASSERT_TRUE(back->ReanimateFrame(scope));
    EXPECT_EQ(GetMaximizedFramePath(scope->GetFrame()->GetLMFrame()), "01");
}
