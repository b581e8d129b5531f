// The workspace document: its exact keys, restoring into the same or a fresh workspace, versions,
// frames without creators, the maximised path, window reuse, and documents built to hurt.
#include "workspace/WorkspaceDoubles.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/PropListUtils.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/controls/TabWell.h"
#include "layout/Splitter.h"
#include "persistence/WorkspaceDocument.h"
#include "workspace/WorkspaceUtils.h"

using namespace orvtest;
using orvcore::proplist::PropList;
using orvui::ui::RectF;
using orvui::ui::RectT;

namespace {

class WorkspaceDocument : public WorkspaceTest {
protected:
    static std::string Xml(PropList const& list) {
        std::string text;
        list.OutputAsXMLFragment(text);
        return text;
    }
};

} // namespace

// The state text a painted panel saves.
std::string StateText(std::string const& state) {
    PropList list;
    list.SetValue("state", state);
    std::string text;
    list.OutputAsXMLFragment(text);
    return text;
}

TEST_F(WorkspaceDocument, ASmallWorkspaceIsWrittenKeyByKey) {
    BuildTwoFrames("V(editor,browser+mixer)");
    Painted(right->GetTabPanel(0))->state = "bookmarks";
    right->AddRemovedTabData("scope", "<prop.list/>");
    PropList doc;
    SaveWorkspace(*workspace, doc, u"Editing");

    PropList expected;
    expected.SetValue("ORV_Wrkspce", std::string("1.2"));
    expected.SetValue("UserName", std::u16string(u"Editing"));
    workspace->ORV_GetMonitorInfo()->SaveToPropList(*expected.NewSubList("MonitorInfo"));
    expected.SetValue("SerCfgMax", std::int32_t(1));
    PropList* window = expected.NewSubList("TopLevelFrame-0");
    RectT outer = main->UI_GetGlobalStructureRect();
    window->SetValue("SzPos", std::vector<std::int32_t>{outer.left, outer.top, outer.width, outer.height});
    main->SaveWindowStateData(*window->NewSubList("WinState"));
    for (char const* key : {"HasToolBar", "HasLeftBar", "HasRightBar", "HasStatBar"}) {
        window->SetValue(key, false);
    }
    // The root splitter holds the vertical split of the two frames on its left or top side.
    PropList* root = window->NewSubList("Splitter");
    root->SetValue("Orient", false);
    root->SetValue("Place", 0.5f);
    root->SetValue("Sub1Vis", true);
    root->SetValue("Sub2Vis", false);
    PropList* split = root->NewSubList("Sub1")->NewSubList("Splitter");
    split->SetValue("Orient", true);
    split->SetValue("Place",
                    AsSplitter(main->GetLayoutManager()->GetRootSplitter()->GetLeftOrTop())->GetPlacement());
    split->SetValue("Sub1Vis", true);
    split->SetValue("Sub2Vis", true);
    PropList* editor = split->NewSubList("Sub1")->NewSubList("Frame");
    editor->SetValue("Vis", true);
    editor->SetValue("CurrTab", std::int32_t(0));
    editor->SetValue("TabIDs", std::vector<std::string>{"editor"});
    editor->SetValue("VisTabState-0", StateText("fresh"));
    PropList* tabs = split->NewSubList("Sub2")->NewSubList("Frame");
    tabs->SetValue("Vis", true);
    tabs->SetValue("CurrTab", std::int32_t(1));
    tabs->SetValue("TabIDs", std::vector<std::string>{"browser", "mixer"});
    tabs->SetValue("VisTabState-0", StateText("bookmarks"));
    tabs->SetValue("VisTabState-1", StateText("fresh"));
    tabs->SetValue("ReanimTabs", std::vector<std::string>{"scope"});
    tabs->SetValue("HidTabState-0", std::string("<prop.list/>"));

    expected.NewSubList("WSInstanceData")->SetValue("FrameReanimMax", std::int32_t(0));

    EXPECT_TRUE(doc == expected) << Xml(doc) << "\n-- expected --\n" << Xml(expected);
    EXPECT_EQ(GetWorkspaceUserName(doc), u"Editing");
    EXPECT_TRUE(IsCompatibleVersion(doc));
}

TEST_F(WorkspaceDocument, RestoringIntoTheSameWorkspaceReusesEveryPanel) {
    auto frames = Build("V(H(editor,mixer),browser+mixer)");
    left = frames[0];
    WorkspaceFrame* bottom = frames[1];
    right = frames[2];
    TabPanel* mixer = right->GetTabPanel(1);
    right->BringTabToFront(0L);
    Painted(bottom->GetFrontTabPanel())->state = "bus 2";
    TabPanel* editor = left->GetFrontTabPanel();
    // The mixer that comes first in the window's order of frames and tabs, which is the pool's.
    TabPanel* firstMixer = nullptr;
    for (unsigned long f = 0; f < main->GetFrameCount() && !firstMixer; ++f) {
        for (long t = 0; t < main->GetFrame(f)->GetTabCount() && !firstMixer; ++t) {
            if (main->GetFrame(f)->GetTabPanel(t)->GetTabType() == "mixer") {
                firstMixer = main->GetFrame(f)->GetTabPanel(t);
            }
        }
    }
    PropList before;
    SaveWorkspace(*workspace, before, u"");

    ASSERT_TRUE(RestoreWorkspace(*workspace, before, true, true, false));
    PropList after;
    SaveWorkspace(*workspace, after, u"");
    EXPECT_TRUE(before == after) << Xml(after);
    // The same panel objects, in their old places.
    ASSERT_EQ(main->GetFrameCount(), 3u);
    std::vector<TabPanel*> panels;
    for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
        for (long t = 0; t < main->GetFrame(f)->GetTabCount(); ++t) {
            panels.push_back(main->GetFrame(f)->GetTabPanel(t));
        }
    }
    EXPECT_NE(std::find(panels.begin(), panels.end(), editor), panels.end());
    EXPECT_NE(std::find(panels.begin(), panels.end(), mixer), panels.end());
    EXPECT_EQ(editor->GetFrame()->GetTopLevelWindow(), main);
    // Of two panels of a type, the first in the pool goes to the first place the document names:
    // the bottom frame, which the document holds before the right one.
    ASSERT_NE(firstMixer, nullptr);
    ASSERT_NE(firstMixer->GetFrame(), nullptr);
    EXPECT_EQ(firstMixer->GetFrame()->GetTabCount(), 1);
}

// The frames a restore replaces skip laying out again as their panels leave; one its host keeps
// past the restore is in order again afterwards: its tab row arranges and its panels fit it.
TEST_F(WorkspaceDocument, AFrameItsHostKeepsThroughARestoreIsInOrderAfterwards) {
    BuildTwoFrames("V(editor+browser+mixer,mixer)");
    left->BringTabToFront(1L);
    boost::intrusive_ptr<WorkspaceFrame> kept(left);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(Layout(), "V(editor+browser+mixer,mixer)");
    // Its panels went to the new frames.
    EXPECT_EQ(kept->GetTabCount(), 0);
    EXPECT_EQ(kept->GetFrontTabIndex(), -1);

    TabPanel* added = kept->AddTab("browser", true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(kept->GetFrontTabPanel(), added);
    EXPECT_TRUE(added->UI_IsShown());
    RectF tab = kept->GetTabWell()->GetTabRect(0);
    EXPECT_GT(tab.width, 0);
    EXPECT_GT(tab.height, 0);
    RectT room = kept->GetTabPanelRect();
    EXPECT_EQ(added->UI_GetRect(), RectF(0, 0, float(room.width), float(room.height)));
    kept->DetachTabPanel(0);
}

TEST_F(WorkspaceDocument, AFreshWorkspaceRestoresTheSameDocument) {
    BuildTwoFrames("V(editor,browser+mixer)");
    Painted(right->GetTabPanel(1))->state = "solo";
    Float("browser", TopLevelWindow::DefaultRect);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"Mixing");

    CloseWindows();
    Desktop::Reset();
    SetUp();
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    PropList again;
    SaveWorkspace(*workspace, again, u"Mixing");
    EXPECT_TRUE(doc == again) << Xml(again);
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    EXPECT_EQ(Painted(workspace->GetWindows()[0]->GetFrame(1)->GetTabPanel(1))->state, "solo");
    // The floating window, made anew, is titled from the panel it shows once it is filled.
    TopLevelWindow* floating = workspace->GetWindows()[1];
    EXPECT_EQ(Desktop::Get().GetTitle(floating->GetPlatformWindow()),
              floating->GetFrame(0)->GetFrontTabPanel()->GetDisplayName());
}

TEST_F(WorkspaceDocument, OtherVersionsAreRefusedAndChangeNothing) {
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    main->AddTabbedFrame(right, "mixer", LayoutManager::Bottom);
    PropList now;
    SaveWorkspace(*workspace, now, u"");

    // The error the restore raises, which the check alone raises as well (0 for none).
    auto code = [&](PropList const& list) {
        auto raised = [](auto&& step) {
            try {
                step();
            } catch (orvcore::config::Error const& e) {
                return e.Facility() * 1000 + e.Code();
            }
            return 0;
        };
        int checked = raised([&] { CheckRestorable(list); });
        int restored = raised([&] { RestoreWorkspace(*workspace, list, true, true, false); });
        EXPECT_EQ(checked, restored);
        return restored;
    };
    for (char const* version : {"1.20", "1.1", ""}) {
        PropList other = doc;
        other.SetValue("ORV_Wrkspce", std::string(version));
        EXPECT_EQ(code(other), 102023) << version;
        EXPECT_FALSE(IsCompatibleVersion(other));
    }
    // A version that is there but not a text is another version, not a missing one; a document with
    // one can still be told where its first window opens.
    PropList number = doc;
    number.SetValue("ORV_Wrkspce", std::int32_t(12));
    EXPECT_EQ(code(number), 102023);
    EXPECT_FALSE(IsCompatibleVersion(number));
    EXPECT_NO_THROW(SetMainWindowGlobalRect(number, RectT(10, 10, 500, 400)));
    std::vector<std::int32_t> placed;
    EXPECT_TRUE(number.GetSubList("TopLevelFrame-0")->GetValue("SzPos", placed));
    EXPECT_EQ(placed, (std::vector<std::int32_t>{10, 10, 500, 400}));
    PropList none = doc;
    none.RemoveValue("ORV_Wrkspce");
    EXPECT_EQ(code(none), 102022);
    EXPECT_FALSE(IsCompatibleVersion(none));
    EXPECT_EQ(GetWorkspaceUserName(none), u"");

    PropList unchanged;
    SaveWorkspace(*workspace, unchanged, u"");
    EXPECT_TRUE(unchanged == now);
    EXPECT_NO_THROW(CheckRestorable(now));
    EXPECT_EQ(orvworkspace::config::GetVersionString(), u"2.0.0.420171");
}

TEST_F(WorkspaceDocument, FrontTabsAreClampedAndFramesWithoutCreatorsGiveWay) {
    BuildTwoFrames();
    std::vector<std::string> added{"mixer", "editor"};
    right->AddTabs(added);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* split =
        doc.GetSubList("TopLevelFrame-0")->GetSubList("Splitter")->GetSubList("Sub1")->GetSubList("Splitter");
    split->GetSubList("Sub2")->GetSubList("Frame")->SetValue("CurrTab", std::int32_t(7));
    PropList* gone = split->GetSubList("Sub1")->GetSubList("Frame");
    gone->SetValue("TabIDs", std::vector<std::string>{"unknown", "also unknown"});

    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    ASSERT_EQ(main->GetFrameCount(), 1u);
    WorkspaceFrame* kept = main->GetFrame(0);
    EXPECT_EQ(kept->GetTabCount(), 3);
    EXPECT_EQ(kept->GetFrontTabIndex(), 2);
    EXPECT_FALSE(main->HasReanimatableFrames());

    // With remembered tabs, a placeholder keeps the dropped frame's place, its side hidden.
    gone->SetValue("ReanimTabs", std::vector<std::string>{"browser"});
    gone->SetValue("HidTabState-0", StateText("history"));
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(main->GetFrameCount(), 1u);
    ASSERT_TRUE(main->CanReanimateFrame("browser"));
    ASSERT_TRUE(main->ReanimateFrame("browser"));
    EXPECT_EQ(main->GetFrameCount(), 2u);
}

TEST_F(WorkspaceDocument, TheMaximisedFrameIsFoundByItsPathBothWays) {
    BuildTwoFrames();
    Splitter* root = main->GetLayoutManager()->GetRootSplitter();
    EXPECT_EQ(GetMaximizedFramePath(left->GetLMFrame()), "00");
    EXPECT_EQ(GetMaximizedFramePath(right->GetLMFrame()), "01");
    EXPECT_EQ(FindFrameByPath("00", root), left->GetLMFrame());
    EXPECT_EQ(FindFrameByPath("01", root), right->GetLMFrame());
    EXPECT_EQ(FindFrameByPath("0", root), nullptr); // a splitter, not a frame
    EXPECT_EQ(FindFrameByPath("1", root), nullptr); // nothing there
    EXPECT_EQ(FindFrameByPath("02", root), nullptr);
    EXPECT_EQ(FindFrameByPath("", root), nullptr);
    EXPECT_EQ(FindFrameByPath("000", root), nullptr);

    main->GetLayoutManager()->SetMaximizedFrame(right->GetLMFrame());
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    std::string path;
    ASSERT_TRUE(doc.GetSubList("TopLevelFrame-0")->GetValue("MaxFramePath", path));
    EXPECT_EQ(path, "01");
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_FALSE(main->GetLayoutManager()->HasMaximizedFrame());
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    Frame* maximised = main->GetLayoutManager()->GetMaximizedFrame();
    ASSERT_NE(maximised, nullptr);
    EXPECT_EQ(GetMaximizedFramePath(maximised), "01");
}

TEST_F(WorkspaceDocument, WindowsAreReusedInOrderAndTheRestRemovedOrMade) {
    LeavesWindows(3);
    BuildTwoFrames();
    auto second = workspace->AddTopLevelWindow(false, nullptr);
    second->CreateRootFrame("mixer", true, true);
    PropList two;
    SaveWorkspace(*workspace, two, u"");
    auto third = workspace->AddTopLevelWindow(false, nullptr);
    third->CreateRootFrame("browser", true, true);
    ASSERT_EQ(workspace->GetWindows().size(), 3u);

    ASSERT_TRUE(RestoreWorkspace(*workspace, two, true, false, false));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    EXPECT_EQ(workspace->GetWindows()[1], second.get());

    // Three saved windows into one: two are made.
    auto extra = workspace->AddTopLevelWindow(false, nullptr);
    extra->CreateRootFrame("editor", true, true);
    PropList three;
    SaveWorkspace(*workspace, three, u"");
    workspace->RemoveWindow(extra.get(), false);
    workspace->RemoveWindow(second.get(), false);
    ASSERT_EQ(workspace->GetWindows().size(), 1u);
    ASSERT_TRUE(RestoreWorkspace(*workspace, three, true, false, false));
    ASSERT_EQ(workspace->GetWindows().size(), 3u);
    EXPECT_EQ(workspace->GetWindows()[2]->GetRootFrame()->GetFrontTabPanel()->GetTabType(), "editor");
}

namespace {

// A host's own frame and window, overriding the slots hosts are written against with their exact
// signatures (a signature that drifts fails to build here); the window notes every frame it is asked
// to make and the frame every tab that comes in through its slots.
class HostFrame : public WorkspaceFrame {
public:
    using WorkspaceFrame::WorkspaceFrame;
    void AddTab(boost::intrusive_ptr<TabPanel> panel, bool select) override {
        WorkspaceFrame::AddTab(std::move(panel), select);
    }
    void AddTab(boost::intrusive_ptr<TabPanel> panel, long index, bool select) override {
        ++tabsAdded;
        WorkspaceFrame::AddTab(std::move(panel), index, select);
    }
    TabPanel* AddTab(std::string const& tabType, bool select) override {
        return WorkspaceFrame::AddTab(tabType, select);
    }
    void AddTabs(WorkspaceFrame* other) override { WorkspaceFrame::AddTabs(other); }
    void AddTabs(std::vector<boost::intrusive_ptr<TabPanel>> panels) override {
        WorkspaceFrame::AddTabs(std::move(panels));
    }
    void AddTabs(std::vector<std::string>& tabTypes) override { WorkspaceFrame::AddTabs(tabTypes); }
    void RemoveAllTabs(bool obliteratingOnly) override { WorkspaceFrame::RemoveAllTabs(obliteratingOnly); }
    void RemoveOtherSimilarTabs(long index, bool obliteratingOnly) override {
        WorkspaceFrame::RemoveOtherSimilarTabs(index, obliteratingOnly);
    }
    void BringTabToFront(TabPanel* panel) override { WorkspaceFrame::BringTabToFront(panel); }
    void BringTabToFront(long index) override { WorkspaceFrame::BringTabToFront(index); }
    void MoveTabPanel(long from, long to) override { WorkspaceFrame::MoveTabPanel(from, to); }
    RectT GetTabWellRect() const override { return WorkspaceFrame::GetTabWellRect(); }
    bool GetTabRect(long index, RectT& out) const override { return WorkspaceFrame::GetTabRect(index, out); }
    void HandleTabItemAction(int action, long index, RectT const* rect) override {
        WorkspaceFrame::HandleTabItemAction(action, index, rect);
    }
    int tabsAdded = 0;
};

class HostWindow : public TopLevelWindow {
public:
    using TopLevelWindow::TopLevelWindow;
    void ConstructWindow(RectT const* rect) override { TopLevelWindow::ConstructWindow(rect); }
    void SetDragPosition(PointT const& point, bool wholeFrame) override {
        TopLevelWindow::SetDragPosition(point, wholeFrame);
    }
    boost::intrusive_ptr<WorkspaceFrame> CreateWorkspaceFrame(RectT const& rect) override {
        orvui::ui::RectF area = UI_GetLocalBounds();
        made.push_back(rect);
        areas.push_back(RectT(0, 0, std::int32_t(area.width), std::int32_t(area.height)));
        boost::intrusive_ptr<HostFrame> frame(new HostFrame(this, rect));
        ChildPushBack(frame);
        return frame;
    }
    using TopLevelWindow::CreateWorkspaceFrame;
    boost::intrusive_ptr<WorkspaceFrame> CreateWorkspaceFrame(std::vector<std::string>& tabTypes) override {
        return TopLevelWindow::CreateWorkspaceFrame(tabTypes);
    }
    using TopLevelWindow::CreateRootFrame;
    WorkspaceFrame* CreateRootFrame(std::vector<std::string>& tabTypes, bool select) override {
        return TopLevelWindow::CreateRootFrame(tabTypes, select);
    }
    void RemoveFrame(boost::intrusive_ptr<OS_WorkspaceFrame> frame, bool keepPlace) override {
        TopLevelWindow::RemoveFrame(std::move(frame), keepPlace);
    }
    DropZoneOverlayWindow* CreateDropZoneOverlay(TabDragger* dragger, PointT const& point,
                                                 WorkspaceFrame* frame) override {
        return TopLevelWindow::CreateDropZoneOverlay(dragger, point, frame);
    }
    DropZoneOverlayWindow* CreateEdgeDropZoneOverlay(TabDragger* dragger, PointT const& point) override {
        return TopLevelWindow::CreateEdgeDropZoneOverlay(dragger, point);
    }
    DropZoneOverlayWindow* CreateFrameDropZoneOverlay(TabDragger* dragger, PointT const& point,
                                                      WorkspaceFrame* frame) override {
        return TopLevelWindow::CreateFrameDropZoneOverlay(dragger, point, frame);
    }
    std::vector<RectT> made;  // the rectangle of each frame made, in order
    std::vector<RectT> areas; // the window's own area as each was made
};

} // namespace

// A window the restore makes has no frames yet: its first frame is made over the whole window, the
// others (made while that one stands) without area; every tab comes in through the frames' slots.
TEST_F(WorkspaceDocument, AWindowMadeByTheRestoreMakesItsFirstFrameOverItsArea) {
    LeavesWindows(2);
    BuildTwoFrames();
    Float("H(mixer,editor+browser)", RectT(300, 200, 500, 400));
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    std::vector<boost::intrusive_ptr<HostWindow>> hostWindows;
    workspace->makeWindow = [&](bool interim, RectT const* rect) {
        hostWindows.push_back(new HostWindow(workspace.get(), interim, rect));
        return hostWindows.back();
    };
    workspace->RemoveWindow(workspace->GetWindows()[1], false);

    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    ASSERT_EQ(hostWindows.size(), 1u);
    HostWindow& made = *hostWindows.front();
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    EXPECT_EQ(workspace->GetWindows()[1], &made);
    ASSERT_EQ(made.made.size(), 2u);
    EXPECT_EQ(made.made[0], made.areas[0]);
    EXPECT_GT(made.made[0].width, 0);
    EXPECT_EQ(made.made[1].width, 0);
    int tabs = 0;
    for (unsigned long f = 0; f < made.GetFrameCount(); ++f) {
        auto* frame = dynamic_cast<HostFrame*>(made.GetFrame(f));
        ASSERT_NE(frame, nullptr);
        tabs += frame->tabsAdded;
    }
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(WorkspaceUtils::LayoutString(made), "H(mixer,editor+browser)");
    workspace->makeWindow = nullptr;
}

TEST_F(WorkspaceDocument, TheFirstWindowCanBeToldWhereToOpen) {
    LeavesWindows(2);
    BuildTwoFrames();
    workspace->AddTopLevelWindow(false, nullptr)->CreateRootFrame("mixer", true, true);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList second = *doc.GetSubList("TopLevelFrame-1");
    SetMainWindowGlobalRect(doc, RectT(40, 30, 900, 600));
    PropList const* first = doc.GetSubList("TopLevelFrame-0");
    std::vector<std::int32_t> sz;
    ASSERT_TRUE(first->GetValue("SzPos", sz));
    EXPECT_EQ(sz, (std::vector<std::int32_t>{40, 30, 900, 600}));
    EXPECT_FALSE(first->HasKey("WinState"));
    EXPECT_TRUE(*doc.GetSubList("TopLevelFrame-1") == second);
    std::int32_t count = 0;
    EXPECT_TRUE(doc.GetValue("SerCfgMax", count) && count == 2);

    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), RectT(40, 30, 900, 600));

    PropList empty;
    EXPECT_THROW(SetMainWindowGlobalRect(empty, RectT(0, 0, 10, 10)), orvcore::config::Error);
    empty.SetValue("ORV_Wrkspce", std::string("1.2"));
    EXPECT_THROW(SetMainWindowGlobalRect(empty, RectT(0, 0, 10, 10)), orvcore::config::Error);
}

TEST_F(WorkspaceDocument, HostileDocumentsRestoreWithoutHarm) {
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    // Splitters nested far deeper than any screen could show (as deep as a read document may go).
    PropList* window = doc.GetSubList("TopLevelFrame-0");
    PropList* level = window->NewSubList("Splitter");
    for (int i = 0; i < 250; ++i) {
        level->SetValue("Sub1Vis", true);
        level = level->NewSubList("Sub1")->NewSubList("Splitter");
    }
    // Wrong kinds and missing keys everywhere else.
    doc.SetValue("SerCfgMax", std::int32_t(3));
    PropList* odd = doc.NewSubList("TopLevelFrame-1");
    odd->SetValue("SzPos", std::string("not a rectangle"));
    odd->NewSubList("Splitter")
        ->NewSubList("Sub2")
        ->NewSubList("Frame")
        ->SetValue("TabIDs", std::string("editor"));
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, true));
    EXPECT_EQ(workspace->GetWindows().size(), 1u);
    EXPECT_EQ(main->GetFrameCount(), 0u);
}

TEST_F(WorkspaceDocument, ATreeOnTheHiddenSideOfAWindowsRootIsShownAndASecondOneIsNotRead) {
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    // One renamed key: the window's tree under "Sub2" of its root splitter instead of "Sub1".
    PropList* root = doc.GetSubList("TopLevelFrame-0")->GetSubList("Splitter");
    PropList tree = *root->GetSubList("Sub1");
    root->RemoveValue("Sub1");
    *root->NewSubList("Sub2") = tree;
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
    for (char const* type : {"editor", "browser"}) {
        TabPanel* panel = WorkspaceUtils::FindFirstTabOfType(*workspace, type);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->UI_GetGlobalRect().IsEmpty()) << panel->GetTabType() << " is not on screen";
    }

    // Beside a first tree, a second has no place: only the first is restored.
    root = doc.GetSubList("TopLevelFrame-0")->GetSubList("Splitter");
    *root->NewSubList("Sub1") = tree;
    PropList* extra = root->GetSubList("Sub2");
    extra->Clear();
    extra->NewSubList("Frame")->SetValue("TabIDs", std::vector<std::string>{"mixer"});
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
}

TEST_F(WorkspaceDocument, StaticBarsAreSavedByTypeAndPanelsNobodyNamesAreOrphaned) {
    BuildTwoFrames();
    main->SetStaticElement("mixer", LayoutManager::Top, true);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList const* window = doc.GetSubList("TopLevelFrame-0");
    bool has = false;
    std::string type;
    ASSERT_TRUE(window->GetValue("HasToolBar", has) && has);
    ASSERT_TRUE(window->GetValue("ToolBarTabType", type));
    EXPECT_EQ(type, "mixer");
    EXPECT_FALSE(window->HasKey("StatBarTabType"));
    // Only the two tabbed frames are in the tree.
    std::string xml = Xml(*window);
    std::size_t frames = 0;
    for (std::size_t at = xml.find("<key>Frame</key>"); at != std::string::npos;
         at = xml.find("<key>Frame</key>", at + 1)) {
        ++frames;
    }
    EXPECT_EQ(frames, 2u);

    // A document without the browser frame: the browser panel is orphaned, while the bar keeps
    // its panel (bars come through the pool like tabs).
    TabPanel* bar = main->GetStaticElement(LayoutManager::Top);
    PropList* split =
        doc.GetSubList("TopLevelFrame-0")->GetSubList("Splitter")->GetSubList("Sub1")->GetSubList("Splitter");
    split->RemoveValue("Sub2");
    split->SetValue("Sub2Vis", false);
    workspace->log.clear();
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(workspace->log, (std::vector<std::string>{"pre-orphaning browser", "orphaning browser"}));
    EXPECT_EQ(main->GetFrameCount(), 1u);
    ASSERT_TRUE(main->HasStaticElement(LayoutManager::Top));
    EXPECT_EQ(main->GetStaticElement(LayoutManager::Top), bar);
    EXPECT_EQ(bar->GetTabType(), "mixer");
}

TEST_F(WorkspaceDocument, AWindowRestoredAtItsSavedPlaceShowsTheLayoutItWasSavedWith) {
    auto frames = Build("V(editor,H(browser,mixer))");
    main->SetStaticElement("mixer", LayoutManager::Top, true);
    AsSplitter(main->GetLayoutManager()->GetRootSplitter()->GetLeftOrTop())->SetPlacement(0.3f);
    main->GetLayoutManager()->Layout(main->GetLayoutManager()->GetContainingRect(), false, true, false);
    auto places = [&] {
        std::vector<RectT> rects;
        for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
            RectT r = main->GetFrame(f)->UI_GetGlobalRect();
            rects.push_back(r);
        }
        return rects;
    };
    RectT savedPlace = main->UI_GetGlobalStructureRect();
    std::vector<RectT> savedFrames = places();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    // Without a saved placement the window's rectangle is what places it.
    doc.GetSubList("TopLevelFrame-0")->RemoveValue("WinState");

    for (RectT elsewhere : {RectT(300, 200, 640, 420), RectT(0, 0, 1600, 1000)}) {
        main->UI_SetGlobalStructureRect(elsewhere);
        ASSERT_NE(places(), savedFrames);
        for (bool forceRelayout : {false, true}) {
            ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, forceRelayout));
            EXPECT_EQ(main->UI_GetGlobalStructureRect(), savedPlace);
            EXPECT_EQ(places(), savedFrames) << "from " << elsewhere.width << "x" << elsewhere.height
                                             << (forceRelayout ? ", second pass" : "");
            EXPECT_EQ(main->GetLayoutManager()->GetContainingRect().width,
                      std::int32_t(main->UI_GetRect().width));
        }
    }

    // Saved on a larger monitor that is gone: the window comes back whole on the one there is.
    RectT monitor;
    ASSERT_TRUE(workspace->ORV_GetMonitorInfo()->GetMonitorRect(0, monitor));
    doc.GetSubList("TopLevelFrame-0")
        ->SetValue("SzPos", std::vector<std::int32_t>{monitor.Right() + 500, 0, monitor.width + 600,
                                                      monitor.height + 300});
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), monitor);
    EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
}

TEST_F(WorkspaceDocument, ADocumentThatNamesWindowsItDoesNotHoldIsRefusedAndChangesNothing) {
    BuildTwoFrames();
    std::string shown = WorkspaceUtils::LayoutString(*main);
    PropList before;
    SaveWorkspace(*workspace, before, u"");
    // The smallest: the version alone; then a count whose records are missing, and one below zero.
    PropList versionOnly;
    versionOnly.SetValue("ORV_Wrkspce", std::string("1.2"));
    PropList missing = versionOnly;
    missing.SetValue("SerCfgMax", std::int32_t(2));
    PropList negative = versionOnly;
    negative.SetValue("SerCfgMax", std::int32_t(-1));
    for (PropList const* doc : {&versionOnly, &missing, &negative}) {
        EXPECT_THROW(CheckRestorable(*doc), orvcore::config::Error);
        workspace->log.clear();
        try {
            RestoreWorkspace(*workspace, *doc, true, true, false);
            ADD_FAILURE() << "restored " << Xml(*doc);
        } catch (orvcore::config::Error const& e) {
            EXPECT_EQ(e.Facility(), orvcore::config::errors::InvalidWorkspace.facility);
            EXPECT_EQ(e.Code(), orvcore::config::errors::InvalidWorkspace.code);
        }
        EXPECT_EQ(WorkspaceUtils::LayoutString(*main), shown);
        EXPECT_TRUE(left->GetFrontTabPanel()->UI_IsShown());
        for (std::string const& line : workspace->log) {
            EXPECT_EQ(line.find("orphaning"), std::string::npos) << line;
        }
        PropList after;
        SaveWorkspace(*workspace, after, u"");
        EXPECT_TRUE(after == before) << Xml(after);
    }
}

TEST_F(WorkspaceDocument, AWorkspaceWithoutWindowsRestoresToAnEmptyMainWindow) {
    LeavesWindows(1);
    BuildTwoFrames();
    Float("mixer", TopLevelWindow::DefaultRect);
    // What a workspace that has no window saves: a count of none.
    PropList empty;
    empty.SetValue("ORV_Wrkspce", std::string("1.2"));
    empty.SetValue("SerCfgMax", std::int32_t(0));
    workspace->log.clear();
    ASSERT_TRUE(RestoreWorkspace(*workspace, empty, true, true, false));
    ASSERT_EQ(workspace->GetWindows().size(), 1u);
    EXPECT_EQ(main->GetFrameCount(), 0u);
    EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
    std::vector<std::string> orphaned;
    for (std::string const& line : workspace->log) {
        if (line.rfind("orphaning ", 0) == 0) {
            orphaned.push_back(line.substr(10));
        }
    }
    std::sort(orphaned.begin(), orphaned.end());
    EXPECT_EQ(orphaned, (std::vector<std::string>{"browser", "editor", "mixer"}));
    // Saved again, no frame without tabs is written.
    PropList again;
    SaveWorkspace(*workspace, again, u"");
    EXPECT_EQ(Xml(again).find("CurrTab"), std::string::npos) << Xml(again);
}

TEST_F(WorkspaceDocument, ARecordMissingFromTheNumberingLeavesItsWindowEmptyAndTheNextInItsOwn) {
    LeavesWindows(2);
    BuildTwoFrames();
    Float("mixer", TopLevelWindow::DefaultRect);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    // The main window's record is lost; the floating window's stays under its number.
    doc.RemoveValue("TopLevelFrame-0");
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    EXPECT_EQ(main->GetFrameCount(), 0u);
    EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
    TopLevelWindow* floating = workspace->GetWindows()[1];
    EXPECT_FALSE(floating->IsMain());
    EXPECT_EQ(WorkspaceUtils::LayoutString(*floating), "mixer");
}

TEST_F(WorkspaceDocument, CountsADocumentStatesAreBoundedByTheRecordsItHolds) {
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList expected = doc;
    // Two billion windows and closed windows announced in a few hundred bytes: the records there
    // are restore, in order, with no time spent on the ones that are not.
    doc.SetValue("SerCfgMax", std::int32_t(2000000000));
    doc.GetSubList("WSInstanceData")->SetValue("FrameReanimMax", std::int32_t(2000000000));
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    EXPECT_EQ(workspace->GetWindows().size(), 1u);
    EXPECT_EQ(WorkspaceUtils::LayoutString(*main), "V(editor,browser)");
    PropList again;
    SaveWorkspace(*workspace, again, u"");
    EXPECT_TRUE(again == expected) << Xml(again);

    // Records are taken by number, only as the writer spells them, and only below the count.
    PropList* second = doc.NewSubList("TopLevelFrame-07");
    *second = *doc.GetSubList("TopLevelFrame-0");
    doc.SetValue("SerCfgMax", std::int32_t(1));
    *doc.NewSubList("TopLevelFrame-1") = *second;
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    EXPECT_EQ(workspace->GetWindows().size(), 1u);
}

TEST_F(WorkspaceDocument, AFrameOfManyTabsIsRestoredWithItsRowArrangedAndItsFrontTabInView) {
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* frame = doc.GetSubList("TopLevelFrame-0")
                          ->GetSubList("Splitter")
                          ->GetSubList("Sub1")
                          ->GetSubList("Splitter")
                          ->GetSubList("Sub2")
                          ->GetSubList("Frame");
    std::vector<std::string> tabs;
    for (int i = 0; i < 600; ++i) {
        tabs.push_back(i % 2 ? "mixer" : "browser");
    }
    frame->SetValue("TabIDs", tabs);
    frame->SetValue("CurrTab", std::int32_t(450));
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    WorkspaceFrame* restored = main->GetFrame(1);
    ASSERT_EQ(restored->GetTabCount(), 600);
    EXPECT_EQ(restored->GetFrontTabIndex(), 450);
    orvui::controls::UI_TabWell* well = restored->GetTabWell();
    ASSERT_TRUE(well->IsOverflowing());
    RectF front = well->GetTabRect(450);
    RectF row = well->UI_GetLocalBounds();
    EXPECT_GE(front.left, 0.0f);
    EXPECT_LE(front.left + front.width, row.width);
    for (long i = 1; i < 600; ++i) {
        ASSERT_FLOAT_EQ(well->GetTabRect(i).left,
                        well->GetTabRect(i - 1).left + well->GetTabRect(i - 1).width);
    }
    // Only the front panel shows, filling the frame's panel area.
    EXPECT_TRUE(restored->GetFrontTabPanel()->UI_IsShown());
    EXPECT_FALSE(restored->GetTabPanel(449)->UI_IsShown());
    EXPECT_EQ(restored->GetFrontTabPanel()->UI_GetRect().width, float(restored->GetTabPanelRect().width));
}

TEST_F(WorkspaceDocument, AWindowSavedTooSmallToShowItsFramesGrowsUntilTheyFit) {
    Build("V(editor,H(browser,mixer))");
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* window = doc.GetSubList("TopLevelFrame-0");
    window->RemoveValue("WinState");
    // A window a user narrowed below its frames' minimum size keeps its size: they are squeezed.
    window->SetValue("SzPos", std::vector<std::int32_t>{100, 80, 60, 600});
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), RectT(100, 80, 60, 600));
    // One with no room below its title bar at all shows nothing: it grows.
    for (std::vector<std::int32_t> place :
         {std::vector<std::int32_t>{100, 80, 900, 12}, std::vector<std::int32_t>{100, 80, 4, 600}}) {
        window->SetValue("SzPos", place);
        ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, false, false));
        EXPECT_EQ(main->GetLayoutManager()->StructureProblem(true), "");
        PointT least = main->GetLayoutManager()->GetRootSplitter()->GetMinimumSize();
        EXPECT_GE(main->UI_GetRect().width, float(least.x));
        EXPECT_GE(main->UI_GetRect().height, float(least.y));
        // Every frame has at least its minimum size, inside the window: its tabs can be seen.
        RectT client(0, 0, std::int32_t(main->UI_GetRect().width), std::int32_t(main->UI_GetRect().height));
        for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
            WorkspaceFrame* frame = main->GetFrame(f);
            RectT r = frame->GetFrameLocalRect();
            PointT m = frame->GetMinimumSize();
            EXPECT_TRUE(r.width >= m.x && r.height >= m.y && client.Intersection(r) == r)
                << frame->GetFrontTabPanel()->GetTabType() << " at " << r.left << "," << r.top << " "
                << r.width << "x" << r.height;
        }
    }
}

TEST_F(WorkspaceDocument, TabTypesAndStatesStoredAsOtherKindsRestoreTheSame) {
    // A document written by another tool may hold a frame's tab types as UTF-16 texts and a
    // panel's state as bytes; they read as the library's own kinds do.
    BuildTwoFrames("V(editor,browser+mixer)");
    Painted(right->GetTabPanel(1))->state = "solo";
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    std::function<PropList*(PropList&)> frameWithMixer = [&](PropList& list) -> PropList* {
        std::vector<std::string> types;
        if (list.GetValue("TabIDs", types) && types.size() == 2) {
            return &list;
        }
        for (std::string const& key : list.Keys()) {
            if (PropList* sub = list.GetSubList(key)) {
                if (PropList* found = frameWithMixer(*sub)) {
                    return found;
                }
            }
        }
        return nullptr;
    };
    PropList* frame = frameWithMixer(doc);
    ASSERT_NE(frame, nullptr);
    std::string state;
    ASSERT_TRUE(frame->GetValue("VisTabState-1", state));
    frame->SetByteString("VisTabState-1", state);
    frame->SetValue("TabIDs", std::vector<std::u16string>{u"browser", u"mixer"});

    CloseWindows();
    Desktop::Reset();
    SetUp();
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    ASSERT_EQ(main->GetFrameCount(), 2u);
    WorkspaceFrame* restored = main->GetFrame(1);
    ASSERT_EQ(restored->GetTabCount(), 2);
    EXPECT_EQ(restored->GetTabPanel(0)->GetTabType(), "browser");
    EXPECT_EQ(restored->GetTabPanel(1)->GetTabType(), "mixer");
    EXPECT_EQ(Painted(restored->GetTabPanel(1))->state, "solo");
}

namespace {

// A panel that refuses a state it judges damaged, as hosts do through the library's errors.
class FussyPanel : public PaintedPanel {
public:
    FussyPanel(Workspace* ws, WorkspaceFrameBase* frame, std::string const& type)
        : PaintedPanel(ws, frame, type, MixerPaint, nullptr) {}
    std::string loaded = "nothing";

private:
    void DoLoadStateData(PropList* list) override {
        std::string text;
        list->GetValue("state", text);
        if (text == "damaged") {
            orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
        }
        if (text == "unreadable") {
            throw std::runtime_error("the panel's reader failed"); // host code's own failure
        }
        loaded = text;
    }
};

class FussyCreator : public TabCreator {
public:
    explicit FussyCreator(std::string const& type = "fussy", bool hides = false)
        : TabCreator(type)
        , hides_(hides) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        return new FussyPanel(ws, frame, GetTabType());
    }
    bool HidesWhenClosed() const override { return hides_; }

private:
    bool hides_;
};

} // namespace

// A host's code that throws in the middle of a restore breaks it off, and the caller hears the
// error; what was rebuilt so far stands in its window's tree, windows not reached yet keep what
// they showed, and the panels that no window holds any more are orphaned as at a restore's end.
TEST_F(WorkspaceDocument, ARestoreAHostBreaksOffLeavesEveryWindowWholeAndEveryPanelAccountedFor) {
    workspace->RegisterTabCreator(new FailingCreator);
    BuildTwoFrames("V(editor,browser+mixer)");
    TabPanel* editor = left->GetTabPanel(0);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    FrameRecordNaming(doc, "editor")->SetValue("TabIDs", std::vector<std::string>{"editor", "scope"});

    workspace->log.clear();
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_EQ(workspace->restoresEnded, workspace->restoresBegun); // the host hears that it ended
    // The frame being filled keeps the panel it had taken; the frames it replaced are gone, and
    // their panels with them, told as orphans.
    ASSERT_EQ(main->GetFrameCount(), 1u);
    EXPECT_EQ(main->GetFrame(0)->GetTabPanel(0), editor);
    EXPECT_TRUE(FramesStandInTheTree(*main));
    EXPECT_EQ(workspace->log, (std::vector<std::string>{"pre-orphaning browser", "pre-orphaning mixer",
                                                        "orphaning browser", "orphaning mixer"}));
    // The workspace is whole: it saves, and restores what it saves.
    PropList after;
    SaveWorkspace(*workspace, after, u"");
    ASSERT_TRUE(RestoreWorkspace(*workspace, after, true, true, false));
    EXPECT_EQ(main->GetFrameCount(), 1u);
    EXPECT_EQ(main->GetFrame(0)->GetTabPanel(0), editor);
}

// A break in the first frame of a nested tree leaves no splitter that holds nothing, and the empty
// window takes a frame as any empty window does.
TEST_F(WorkspaceDocument, ARestoreBrokenOffBeforeItsFirstFrameLeavesAnEmptyTree) {
    workspace->RegisterTabCreator(new FailingCreator);
    Build("V(H(editor,browser),mixer)");
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    FrameRecordNaming(doc, "editor")->SetValue("TabIDs", std::vector<std::string>{"scope"});
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_EQ(main->GetFrameCount(), 0u);
    EXPECT_EQ(main->GetLayoutManager()->GetRootSplitter()->GetLeftOrTop(), nullptr) << Layout();
    main->CreateRootFrame("mixer", true, true);
    EXPECT_EQ(Layout(), "mixer");
}

// Across windows: the main window is rebuilt, the first floating window breaks off half way and
// the others are not reached. Those show what they held, with their hidden tabs given back; one
// the main window emptied is gone, as at a restore's end, and the hidden tab it kept is orphaned.
TEST_F(WorkspaceDocument, AWindowABrokenRestoreDidNotReachKeepsWhatItShowed) {
    workspace->RegisterTabCreator(new FailingCreator);
    Register({"ghost", MixerPaint, /*hides*/ true});
    Register({"piano", BrowserPaint});
    Register({"shade", EditorPaint, /*hides*/ true});
    BuildTwoFrames("V(editor,browser)");
    TopLevelWindowP first = Float("mixer", RectT(60, 60, 400, 300));
    TopLevelWindowP second = Float("editor+browser+ghost", RectT(500, 60, 400, 300));
    TopLevelWindowP third = Float("piano+shade", RectT(500, 400, 400, 300));
    ASSERT_TRUE(workspace->RemoveTab(third->GetFrame(0), third->GetFrame(0)->GetTabPanel(1), true, true));
    TabPanel* secondEditor = second->GetFrame(0)->GetTabPanel(0);
    boost::intrusive_ptr<TabPanel> ghost = second->GetFrame(0)->GetTabPanel(2);
    ASSERT_TRUE(workspace->RemoveTab(second->GetFrame(0), ghost.get(), true, true));
    TabPanel* mixer = first->GetFrame(0)->GetTabPanel(0);
    TabPanel* piano = third->GetFrame(0)->GetTabPanel(0);
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    FrameRecordNaming(*doc.GetSubList("TopLevelFrame-0"), "browser")
        ->SetValue("TabIDs", std::vector<std::string>{"browser", "piano"});
    FrameRecordNaming(*doc.GetSubList("TopLevelFrame-1"), "mixer")
        ->SetValue("TabIDs", std::vector<std::string>{"mixer", "scope", "editor"});
    workspace->log.clear();
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_EQ(workspace->GetWindows(), (std::vector<TopLevelWindow*>{main, first.get(), second.get()}));
    for (TopLevelWindow* window : workspace->GetWindows()) {
        EXPECT_TRUE(window->UI_IsShown());
        EXPECT_TRUE(FramesStandInTheTree(*window));
    }
    EXPECT_EQ(Layout(), "V(editor,browser+piano)");
    EXPECT_EQ(main->GetFrame(1)->GetTabPanel(1), piano);
    ASSERT_EQ(first->GetFrameCount(), 1u);
    EXPECT_EQ(first->GetFrame(0)->GetTabCount(), 1);
    EXPECT_EQ(first->GetFrame(0)->GetTabPanel(0), mixer);
    ASSERT_EQ(second->GetFrameCount(), 1u);
    EXPECT_EQ(TabTypes(second->GetFrame(0)), (std::vector<std::string>{"editor", "browser"}));
    EXPECT_EQ(second->GetFrame(0)->GetTabPanel(0), secondEditor);
    EXPECT_TRUE(second->GetFrame(0)->CanReanimateTab(ghost.get()));
    EXPECT_EQ(workspace->log, (std::vector<std::string>{"pre-orphaning shade", "orphaning shade"}));
}

// A floating window whose record keeps only closed tabs (a placeholder, no frame) is removed, and
// the panels its placeholder kept are orphaned, not dropped without a word. It is not filled again
// by a later record: the windows stand in the order of their records, so the next save writes them
// in the same order.
TEST_F(WorkspaceDocument, AWindowLeftWithOnlyAPlaceholderGoesAndItsKeptPanelsAreOrphaned) {
    LeavesWindows(3);
    Register({"ghost", MixerPaint, /*hides*/ true});
    BuildTwoFrames();
    TopLevelWindowP floating = Float("mixer+ghost", RectT(500, 60, 400, 300));
    TopLevelWindowP second = Float("browser", RectT(60, 400, 300, 200));
    TopLevelWindowP third = Float("editor", RectT(500, 400, 300, 200));
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* record = FrameRecordNaming(*doc.GetSubList("TopLevelFrame-1"), "ghost");
    record->SetValue("TabIDs", std::vector<std::string>{});
    record->SetValue("ReanimTabs", std::vector<std::string>{"ghost"});
    record->SetValue("HidTabState-0", std::string());
    workspace->RemoveWindow(third.get(), false); // the third record needs a window made for it
    workspace->log.clear();
    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    std::vector<TopLevelWindow*> windows = workspace->GetWindows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[1], second.get());
    EXPECT_EQ(TabTypes(windows[1]->GetFrame(0)), (std::vector<std::string>{"browser"}));
    EXPECT_EQ(TabTypes(windows[2]->GetFrame(0)), (std::vector<std::string>{"editor"}));
    EXPECT_EQ(workspace->log, (std::vector<std::string>{"pre-orphaning mixer", "pre-orphaning ghost",
                                                        "orphaning mixer", "orphaning ghost"}));
}

// A panel a restore took is not lost when host code breaks the restore off before the panel found
// its new place: while its state is read, while it is kept as a closed tab of a frame that has no
// others, or while the memory of closed windows is read. It stays in view or is orphaned.
TEST_F(WorkspaceDocument, APanelTakenBeforeABreakIsShownOrOrphaned) {
    workspace->RegisterTabCreator(new FailingCreator);
    workspace->RegisterTabCreator(new FailingCreator("phantom", /*hides*/ true));
    workspace->RegisterTabCreator(new FussyCreator);
    Register({"ghost", MixerPaint, /*hides*/ true});
    BuildTwoFrames("V(editor+fussy,browser+ghost)");
    boost::intrusive_ptr<TabPanel> fussy = left->GetTabPanel(1);
    boost::intrusive_ptr<TabPanel> ghost = right->GetTabPanel(1);
    PropList saved;
    SaveWorkspace(*workspace, saved, u"");
    auto orphaned = [&](std::string const& type) {
        return std::count(workspace->log.begin(), workspace->log.end(), "orphaning " + type) == 1;
    };

    // A state whose reading throws: the panel joins the frame being filled.
    PropList doc = saved;
    FrameRecordNaming(doc, "fussy")->SetValue("VisTabState-1", StateText("unreadable"));
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    ASSERT_NE(FrameHolding(fussy.get()), nullptr);
    EXPECT_EQ(FrameHolding(fussy.get())->GetTopLevelWindow(), main);
    EXPECT_TRUE(FramesStandInTheTree(*main));

    // The ghost kept by a frame record without tabs, whose next closed tab cannot be made.
    doc = saved;
    PropList* record = FrameRecordNaming(doc, "ghost");
    record->SetValue("TabIDs", std::vector<std::string>{});
    record->SetValue("ReanimTabs", std::vector<std::string>{"ghost", "phantom"});
    record->SetValue("HidTabState-0", std::string());
    record->SetValue("HidTabState-1", std::string());
    workspace->log.clear();
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_TRUE(orphaned("ghost")) << Layout();
    EXPECT_TRUE(FramesStandInTheTree(*main));

    // A closed tab kept by a frame, whose state reading throws.
    workspace->RegisterTabCreator(new FussyCreator("wary", /*hides*/ true));
    doc = saved;
    record = FrameRecordNaming(doc, "browser");
    record->SetValue("ReanimTabs", std::vector<std::string>{"wary"});
    record->SetValue("HidTabState-0", StateText("unreadable"));
    workspace->log.clear();
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_TRUE(orphaned("wary"));
    EXPECT_TRUE(FramesStandInTheTree(*main));

    // The ghost taken into the memory of a closed window, whose next panel cannot be made.
    ASSERT_TRUE(RestoreWorkspace(*workspace, saved, true, true, false));
    ghost = nullptr; // the one orphaned above is made again
    for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
        for (long t = 0; t < main->GetFrame(f)->GetTabCount(); ++t) {
            if (main->GetFrame(f)->GetTabPanel(t)->GetTabType() == "ghost") {
                ghost = main->GetFrame(f)->GetTabPanel(t);
            }
        }
    }
    ASSERT_NE(ghost, nullptr);
    doc = saved;
    FrameRecordNaming(doc, "ghost")->SetValue("TabIDs", std::vector<std::string>{"browser"});
    PropList* instance = doc.GetSubList("WSInstanceData");
    ASSERT_NE(instance, nullptr);
    PropList* closed = instance->NewSubList("FrameReanim-0");
    closed->SetValue("RemovedTabs", std::vector<std::string>{"ghost", "phantom"});
    closed->SetValue("WinSerData", std::string());
    closed->SetValue("HiddenTabs", std::vector<std::string>{"ghost", "phantom"});
    instance->SetValue("FrameReanimMax", std::int32_t(1));
    workspace->log.clear();
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    EXPECT_TRUE(orphaned("ghost"));
    EXPECT_EQ(ghost->GetFrame(), nullptr);
    EXPECT_EQ(main->GetFrameCount(), 2u); // no frame of the reading left behind
    EXPECT_TRUE(FramesStandInTheTree(*main));
}

// A bar whose panel cannot be made breaks the restore off after the window's tree is in place: the
// frames are laid out all the same.
TEST_F(WorkspaceDocument, ABarThatCannotBeMadeLeavesTheFramesLaidOut) {
    workspace->RegisterTabCreator(new FailingCreator("tools"));
    BuildTwoFrames();
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* window = doc.GetSubList("TopLevelFrame-0");
    window->SetValue("HasToolBar", true);
    window->SetValue("ToolBarTabType", std::string("tools"));
    EXPECT_THROW(RestoreWorkspace(*workspace, doc, true, true, false), std::runtime_error);
    ASSERT_EQ(main->GetFrameCount(), 2u);
    EXPECT_TRUE(FramesStandInTheTree(*main));
    RectT leftRect = main->GetFrame(0)->GetFrameLocalRect();
    RectT rightRect = main->GetFrame(1)->GetFrameLocalRect();
    EXPECT_GT(leftRect.width, 100);
    EXPECT_GT(leftRect.height, 100);
    EXPECT_GT(rightRect.left, leftRect.left + leftRect.width - 1);
}

// A panel that refuses the state a document gives it is left as it is, like one whose state text is
// damaged, and the rest of the document restores.
TEST_F(WorkspaceDocument, APanelThatRefusesItsStateKeepsItsOwnAndTheRestRestores) {
    workspace->RegisterTabCreator(new FussyCreator);
    BuildTwoFrames("V(editor+fussy,browser)");
    Painted(left->GetTabPanel(0))->state = "chapter 3";
    PropList doc;
    SaveWorkspace(*workspace, doc, u"");
    PropList* frame = FrameRecordNaming(doc, "fussy");
    frame->SetValue("VisTabState-1", StateText("damaged"));
    CloseWindows();
    Desktop::Reset();
    SetUp();
    workspace->RegisterTabCreator(new FussyCreator);

    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
    ASSERT_EQ(main->GetFrameCount(), 2u);
    WorkspaceFrame* restored = main->GetFrame(0);
    ASSERT_EQ(TabTypes(restored), (std::vector<std::string>{"editor", "fussy"}));
    EXPECT_EQ(Painted(restored->GetTabPanel(0))->state, "chapter 3");
    EXPECT_EQ(dynamic_cast<FussyPanel*>(restored->GetTabPanel(1))->loaded, "nothing");
    EXPECT_EQ(TabTypes(main->GetFrame(1)), (std::vector<std::string>{"browser"}));
}

namespace {

// A panel whose state holds a save of the workspace it is in, made while that workspace is being
// saved, as a host's panel that keeps a snapshot of the arrangement might. The save inside saves
// this panel with a plain state.
class SnapshotPanel : public PaintedPanel {
public:
    SnapshotPanel(Workspace* ws, WorkspaceFrameBase* frame)
        : PaintedPanel(ws, frame, "snapshot", MixerPaint, nullptr) {}

private:
    void DoSaveStateData(PropList* list) override {
        if (saving_) {
            list->SetValue("state", std::string("inside"));
            return;
        }
        saving_ = true;
        PropList inner;
        SaveWorkspace(*GetWorkspace(), inner, u"inner");
        saving_ = false;
        std::string text;
        inner.OutputAsXMLFragment(text);
        list->SetValue("snapshot", text);
    }
    bool saving_ = false;
};

class SnapshotCreator : public TabCreator {
public:
    SnapshotCreator()
        : TabCreator("snapshot") {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        return new SnapshotPanel(ws, frame);
    }
};

} // namespace

TEST_F(WorkspaceDocument, APanelThatSavesTheWorkspaceWhileItIsSavedLeavesEveryFrameItsOwnTabs) {
    workspace->RegisterTabCreator(new SnapshotCreator);
    BuildTwoFrames("V(editor+snapshot,browser+mixer)");
    Painted(left->GetTabPanel(0))->state = "chapter 3";
    Painted(right->GetTabPanel(0))->state = "bookmarks";
    Painted(right->GetTabPanel(1))->state = "solo";
    PropList doc;
    SaveWorkspace(*workspace, doc, u"outer");

    auto tabsOf = [](PropList const* frame) {
        std::vector<std::string> tabs;
        frame->GetValue("TabIDs", tabs);
        return tabs;
    };
    PropList const* first = FrameRecordNaming(doc, "snapshot");
    PropList const* second = FrameRecordNaming(doc, "mixer");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(tabsOf(first), (std::vector<std::string>{"editor", "snapshot"}));
    EXPECT_EQ(tabsOf(second), (std::vector<std::string>{"browser", "mixer"}));
    std::string state;
    EXPECT_TRUE(first->GetValue("VisTabState-0", state));
    EXPECT_EQ(state, StateText("chapter 3"));
    EXPECT_TRUE(second->GetValue("VisTabState-0", state));
    EXPECT_EQ(state, StateText("bookmarks"));
    EXPECT_TRUE(second->GetValue("VisTabState-1", state));
    EXPECT_EQ(state, StateText("solo"));

    // The snapshot is a whole document of its own, the same as a save made outside.
    ASSERT_TRUE(first->GetValue("VisTabState-1", state));
    PropList snapshotState, snapshot;
    orvcore::proplist::utils::ReadPropList(state, snapshotState);
    std::string snapshotText;
    ASSERT_TRUE(snapshotState.GetValue("snapshot", snapshotText));
    orvcore::proplist::utils::ReadPropList(snapshotText, snapshot);
    PropList* inside = FrameRecordNaming(snapshot, "snapshot");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(tabsOf(inside), (std::vector<std::string>{"editor", "snapshot"}));
    EXPECT_TRUE(inside->GetValue("VisTabState-0", state));
    EXPECT_EQ(state, StateText("chapter 3"));
    PropList* insideSecond = FrameRecordNaming(snapshot, "mixer");
    ASSERT_NE(insideSecond, nullptr);
    EXPECT_TRUE(insideSecond->GetValue("VisTabState-1", state));
    EXPECT_EQ(state, StateText("solo"));
}
