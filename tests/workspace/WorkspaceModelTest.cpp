// The workspace's rules with sharp edges: identity and touch stamps, the counters, creator
// registration, windows that may or may not go, closing panels (cached, hidden, obliterated) and what
// empties out after them, focus after a removal, detaching tabs, and the edge drop zones.
#include "WorkspaceDoubles.h"

#include "frames/FrameRetirement.h"

#include <algorithm>

using namespace orvtest;
using orvui::ui::PointT;
using orvui::ui::RectF;
using orvui::ui::RectT;

namespace {

bool IsChildOf(orvui::ui::UI_Container const& parent, orvui::ui::UI_Node const* node) {
    for (std::size_t i = 0; i < parent.ChildSize(); ++i) {
        if (parent.ChildGet(i) == node) {
            return true;
        }
    }
    return false;
}

// A host's panel and workspace, overriding their slots with the signatures hosts are written
// against (a signature that drifts fails to build here).
class HostPanel : public TabPanel {
public:
    explicit HostPanel(Workspace* workspace)
        : TabPanel(workspace, nullptr, true, "host", u"Waveform") {}
    std::u16string GetDisplayName() override { return u"[" + GetName() + u"]"; }
    MegaZoomContentTrim GetMegaZoomContentTrim() override { return {1, 2, 3, 4}; }
};

// A host panel whose panel part does not start the object.
struct PanelExtras {
    virtual ~PanelExtras() = default;
    int extra = 7;
};
class MixedPanel : public PanelExtras, public TabPanel {
public:
    explicit MixedPanel(Workspace* workspace, TabPanel** seenWhileGoing)
        : TabPanel(workspace, nullptr, true, "mixed", u"Mixed")
        , seenWhileGoing_(seenWhileGoing) {}
    ~MixedPanel() override { *seenWhileGoing_ = TabPanel::Of(this); }

private:
    TabPanel** seenWhileGoing_;
};

class SlotsWorkspace : public Workspace {
public:
    boost::intrusive_ptr<TopLevelWindow>
    CreateDragSrcWindow(RectT const& rect, PointT const& point,
                        boost::intrusive_ptr<WorkspaceFrame> frame) override {
        return Workspace::CreateDragSrcWindow(rect, point, std::move(frame));
    }
    boost::intrusive_ptr<TopLevelWindow>
    CreateDragSrcWindow(RectT const& rect, PointT const& point,
                        std::vector<boost::intrusive_ptr<TabPanel>>& panels) override {
        return Workspace::CreateDragSrcWindow(rect, point, panels);
    }
    boost::intrusive_ptr<TopLevelWindow> CreateTopLevelWindow(bool interim, RectT const* rect) override {
        return Workspace::CreateTopLevelWindow(interim, rect);
    }
    bool RemoveWindow(TopLevelWindow* window, bool record) override {
        return Workspace::RemoveWindow(window, record);
    }
    void NewTabInFocused(std::string const& tabType) override { Workspace::NewTabInFocused(tabType); }
    WorkspaceFrame* NewFrameInFocused(std::string const& tabType,
                                      LayoutManager::InsertionType side) override {
        return Workspace::NewFrameInFocused(tabType, side);
    }
    bool RemoveTab(WorkspaceFrame* frame, long index, bool cacheData, bool honourObliterate) override {
        return Workspace::RemoveTab(frame, index, cacheData, honourObliterate);
    }
    bool RemoveTab(WorkspaceFrame* frame, TabPanel* panel, bool cacheData, bool honourObliterate) override {
        return Workspace::RemoveTab(frame, panel, cacheData, honourObliterate);
    }
    canvasor::SupplierInterface* GetDrawSupplier() override { return Workspace::GetDrawSupplier(); }
    canvasor::SupplierInterface* GetDrawSupplier() const override { return Workspace::GetDrawSupplier(); }
    void ResetDisplaySettings() override { Workspace::ResetDisplaySettings(); }
    Tracker* AcquireSplitterDragger(TopLevelWindow* window, PointT const& point) override {
        return Workspace::AcquireSplitterDragger(window, point);
    }
    Tracker* AcquireTabDragger(WorkspaceFrame* frame, bool wholeFrame, unsigned long tabIndex) override {
        return Workspace::AcquireTabDragger(frame, wholeFrame, tabIndex);
    }
};

} // namespace

using WorkspaceModel = WorkspaceTest;

// The frame names a tab, and the window its title, by what the host's panel answers, also when the
// panel is renamed.
TEST_F(WorkspaceModel, AHostPanelNamesItsTabThroughItsOwnSlot) {
    LeavesWindows(2);
    boost::intrusive_ptr<HostPanel> panel(new HostPanel(workspace.get()));
    RectT place(200, 150, 400, 300);
    TopLevelWindowP floating = workspace->AddTopLevelWindow(false, &place);
    floating->UI_Show(true);
    WorkspaceFrame* frame = floating->CreateRootFrame(panel, true);
    EXPECT_EQ(frame->GetTabWell()->GetTab(0)->name, u"[Waveform]");
    EXPECT_EQ(Desktop::Get().GetTitle(floating->GetPlatformWindow()), u"[Waveform]");
    panel->SetName(u"Spectrum");
    EXPECT_EQ(frame->GetTabWell()->GetTab(0)->name, u"[Spectrum]");
    EXPECT_EQ(Desktop::Get().GetTitle(floating->GetPlatformWindow()), u"[Spectrum]");
    TabPanel& asTabPanel = *panel;
    EXPECT_EQ(asTabPanel.GetMegaZoomContentTrim().bottom, 4);
}

TEST_F(WorkspaceModel, PanelsGetDistinctIdentifiersAndOnlyFramedPanelsAreStamped) {
    LeavesWindows(2);
    BuildTwoFrames();
    TabPanel* editor = left->GetFrontTabPanel();
    TabPanel* browser = right->GetFrontTabPanel();
    EXPECT_NE(editor->GetID(), browser->GetID());
    EXPECT_GT(browser->GetTouchStamp(), editor->GetTouchStamp());

    // A panel made without a frame has no stamp and touching it gives it none.
    boost::intrusive_ptr<TabPanel> loose =
        workspace->FindCreator("mixer")->CreateTabPanel(workspace.get(), nullptr);
    EXPECT_EQ(loose->GetTouchStamp(), 0u);
    loose->Touch();
    EXPECT_EQ(loose->GetTouchStamp(), 0u);
    EXPECT_GT(loose->GetID(), browser->GetID());

    // The last touched panel is the newest stamp over every window.
    EXPECT_EQ(workspace->GetLastTouchedTabPanel(), browser);
    editor->Touch();
    EXPECT_EQ(workspace->GetLastTouchedTabPanel(), editor);
    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    TabPanel* mixer = floating->CreateRootFrame("mixer", false, true)->GetFrontTabPanel();
    EXPECT_EQ(workspace->GetLastTouchedTabPanel(), mixer);
    EXPECT_EQ(main->GetLastTouchedTabPanel(), editor);

    // Restoring a document may set the stamp counter back; later stamps continue from there.
    workspace->SetFreshTabTimeStamp(100);
    browser->Touch();
    EXPECT_EQ(browser->GetTouchStamp(), 101u);
}

TEST_F(WorkspaceModel, CountersNestAndTheFirstCreatorForATypeWins) {
    workspace->SetLayoutEnabled(false);
    workspace->SetLayoutEnabled(false);
    workspace->SetLayoutEnabled(true);
    EXPECT_FALSE(workspace->GetLayoutEnabled());
    EXPECT_FALSE(main->GetLayoutEnabled());
    workspace->SetLayoutEnabled(true);
    EXPECT_TRUE(main->GetLayoutEnabled());

    workspace->SetCreateTabPanelAssertionMode(true);
    workspace->SetCreateTabPanelAssertionMode(true);
    workspace->SetCreateTabPanelAssertionMode(false);
    EXPECT_TRUE(workspace->GetCreateTabPanelAssertionMode());
    workspace->SetCreateTabPanelAssertionMode(false);
    EXPECT_FALSE(workspace->GetCreateTabPanelAssertionMode());

    TabCreator* first = workspace->FindCreator("editor");
    auto second = std::make_unique<PaintedPanelCreator>(PanelKind{"editor", MixerPaint, true}, nullptr);
    workspace->RegisterTabCreator(second.get());
    EXPECT_EQ(workspace->FindCreator("editor"), first);
    EXPECT_FALSE(workspace->TabTypeHidesWhenClosed("editor"));
    EXPECT_EQ(workspace->FindCreator("nothing"), nullptr);

    // Unregistering hands the creator back; a type without a creator adds nothing.
    std::unique_ptr<TabCreator> returned(workspace->FindCreator("mixer"));
    workspace->UnregisterTabCreator("mixer");
    EXPECT_EQ(workspace->FindCreator("mixer"), nullptr);
    WorkspaceFrame* root = main->CreateRootFrame("editor", true, true);
    EXPECT_EQ(root->AddTab("mixer", true), nullptr);
    EXPECT_EQ(root->GetTabCount(), 1);
}

TEST_F(WorkspaceModel, TheMainWindowStaysAndAFloatingWindowGoes) {
    LeavesWindows(2);
    BuildTwoFrames();
    EXPECT_FALSE(workspace->RemoveWindow(main, true) && !IsChildOf(*workspace, main));
    EXPECT_TRUE(IsChildOf(*workspace, main));
    EXPECT_EQ(workspace->GetMainTopLevelWindow(), main);

    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    floating->CreateRootFrame("mixer", true, true);
    EXPECT_EQ(workspace->GetWindows().size(), 2u);
    EXPECT_TRUE(workspace->RemoveWindow(floating.get(), true));
    EXPECT_EQ(workspace->GetWindows().size(), 1u);

    // A floating window whose panel refuses to close stays.
    auto stubborn = workspace->AddTopLevelWindow(false, nullptr);
    Painted(stubborn->CreateRootFrame("mixer", true, true)->GetFrontTabPanel())->allowClose = false;
    EXPECT_FALSE(workspace->RemoveWindow(stubborn.get(), true));
    EXPECT_TRUE(IsChildOf(*workspace, stubborn.get()));
}

TEST_F(WorkspaceModel, ClosingAPanelRemembersItInItsFrame) {
    BuildTwoFrames("V(editor,browser+mixer)");
    Painted(right->GetTabPanel(0))->state = "scrolled to bar 12";
    ASSERT_TRUE(workspace->RemoveTab(right, 0L, true, true));
    EXPECT_EQ(TabTypes(right), std::vector<std::string>{"mixer"});
    ASSERT_EQ(right->GetRemovedTabData().size(), 1u);
    EXPECT_EQ(right->GetRemovedTabData()[0].first, "browser");

    // Reopened in place, the panel gets its state back and the entry is used up.
    TabPanel* back = right->ReanimateTab("browser");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Painted(back)->state, "scrolled to bar 12");
    EXPECT_FALSE(right->HasRemovedTabData());
    EXPECT_EQ(right->ReanimateTab("browser"), nullptr);

    // Without caching nothing is remembered.
    ASSERT_TRUE(workspace->RemoveTab(right, back, false, true));
    EXPECT_FALSE(right->HasRemovedTabData());
    EXPECT_FALSE(workspace->RemoveTab(right, 7L, true, true));
}

TEST_F(WorkspaceModel, HidingAndObliteratingPanelsFollowTheirCreators) {
    Register({"scope", MixerPaint, /*hides*/ true});
    Register({"render", MixerPaint, false, /*obliterates*/ true});
    Register({"meter", MixerPaint, false, /*obliterates*/ true, /*savesState*/ true});
    BuildTwoFrames();
    TabPanel* scope = right->AddTab("scope", true);
    right->AddTab("render", true);
    right->AddTab("meter", true);

    ASSERT_TRUE(workspace->RemoveTab(right, scope, true, true));
    ASSERT_EQ(right->HiddenTabs().size(), 1u);
    EXPECT_EQ(right->HiddenTabs().front().get(), scope);
    EXPECT_FALSE(right->HasRemovedTabData());

    ASSERT_TRUE(workspace->RemoveTab(right, right->GetTabPanel(1), true, true));
    EXPECT_EQ(workspace->log, std::vector<std::string>{"obliterating render"});
    EXPECT_FALSE(right->HasRemovedTabData()); // obliterated without its state

    ASSERT_TRUE(workspace->RemoveTab(right, right->GetTabPanel(1), true, true));
    ASSERT_EQ(right->GetRemovedTabData().size(), 1u);
    EXPECT_EQ(right->GetRemovedTabData()[0].first, "meter");

    // Ignoring obliteration caches as for any panel.
    TabPanel* render = right->AddTab("render", true);
    ASSERT_TRUE(workspace->RemoveTab(right, render, true, false));
    EXPECT_EQ(right->GetRemovedTabData().back().first, "render");
    EXPECT_TRUE(right->ReanimateTab(right->HiddenTabs().front()));
    EXPECT_EQ(right->GetFrontTabPanel(), scope);
}

TEST_F(WorkspaceModel, AnEmptiedFrameKeepsItsPlaceOnlyWhileItRemembersPanels) {
    Register({"scope", MixerPaint, /*hides*/ true});
    auto frames = Build("V(H(editor,scope),browser)");
    WorkspaceFrame* bottom = frames[1];
    right = frames[2];
    ASSERT_EQ(main->GetFrameCount(), 3u);
    boost::intrusive_ptr<WorkspaceFrame> keepBottom(bottom);

    // The hiding panel's frame goes out of the window but is kept, hidden, to come back.
    TabPanel* scope = bottom->GetFrontTabPanel();
    ASSERT_TRUE(workspace->RemoveTab(bottom, 0L, true, true));
    EXPECT_FALSE(IsChildOf(*main, bottom));
    ASSERT_EQ(main->HiddenFrames().size(), 1u);
    EXPECT_TRUE(main->CanReanimateFrame(boost::intrusive_ptr<TabPanel>(scope)));
    EXPECT_TRUE(main->ReanimateFrame(boost::intrusive_ptr<TabPanel>(scope)));
    EXPECT_EQ(scope->GetFrame()->GetTopLevelWindow(), main);
    EXPECT_EQ(main->GetFrameCount(), 3u);

    // A closed frame with cached data keeps a placeholder that brings it back by tab type.
    ASSERT_TRUE(workspace->RemoveTab(right, 0L, true, true));
    EXPECT_EQ(main->GetFrameCount(), 2u);
    EXPECT_TRUE(main->HasReanimatableFrames());
    EXPECT_TRUE(main->CanReanimateFrame("browser"));
    EXPECT_TRUE(main->ReanimateFrame("browser"));
    EXPECT_EQ(main->GetFrameCount(), 3u);

    // Without caching the frame is simply gone.
    WorkspaceFrame* gone = main->GetFrame(main->GetFrameCount() - 1);
    std::string goneType = gone->GetFrontTabPanel()->GetTabType();
    ASSERT_TRUE(workspace->RemoveTab(gone, 0L, false, true));
    EXPECT_EQ(main->GetFrameCount(), 2u);
    EXPECT_FALSE(main->CanReanimateFrame(goneType));
}

TEST_F(WorkspaceModel, AnEmptiedFloatingWindowGoesAndFocusReturnsToTheMainWindow) {
    BuildTwoFrames();
    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    floating->UI_Show(true);
    WorkspaceFrame* frame = floating->CreateRootFrame("mixer", true, true);
    workspace->SetFocusedTabPanel(frame->GetFrontTabPanel());
    ASSERT_EQ(workspace->GetFocusedTabPanel(), frame->GetFrontTabPanel());

    ASSERT_TRUE(workspace->RemoveTab(frame, 0L, false, true));
    EXPECT_FALSE(IsChildOf(*workspace, floating.get()));
    TabPanel* focused = workspace->GetFocusedTabPanel();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->GetFrame()->GetTopLevelWindow(), main);
    EXPECT_EQ(focused, main->GetRootFrame()->GetFrontTabPanel());
}

TEST_F(WorkspaceModel, ClosingTheFocusedPanelFocusesTheNextOneInItsFrame) {
    BuildTwoFrames("V(editor,browser+mixer)");
    TabPanel* mixer = right->GetTabPanel(1);
    ASSERT_EQ(workspace->GetFocusedTabPanel(), mixer);
    ASSERT_TRUE(workspace->RemoveTab(right, mixer, true, true));
    EXPECT_EQ(workspace->GetFocusedTabPanel(), right->GetFrontTabPanel());
    EXPECT_EQ(right->GetFrontTabPanel()->GetTabType(), "browser");
}

TEST_F(WorkspaceModel, DetachingATabKeepsTheFrontIndex) {
    WorkspaceFrame* frame = main->CreateRootFrame("editor", true, true);
    std::vector<std::string> added{"browser", "mixer"};
    frame->AddTabs(added);
    TabPanel* r = frame->GetTabPanel(2);

    frame->BringTabToFront(1);
    boost::intrusive_ptr<TabPanel> q = frame->DetachTabPanel(1);
    EXPECT_EQ(q->GetFrame(), nullptr);
    EXPECT_FALSE(q->UI_IsShown());
    EXPECT_EQ(frame->GetFrontTabIndex(), 1);
    EXPECT_EQ(frame->GetFrontTabPanel(), r);

    frame->AddTab(q, 1, true); // editor, browser, mixer again
    frame->BringTabToFront(2);
    boost::intrusive_ptr<TabPanel> last = frame->DetachTabPanel(2);
    EXPECT_EQ(frame->GetFrontTabPanel(), q.get());

    frame->AddTabs(std::vector<boost::intrusive_ptr<TabPanel>>{last});
    frame->AddTab("editor", true);
    frame->BringTabToFront(2);
    TabPanel* shown = frame->GetFrontTabPanel();
    TabPanel* next = frame->GetTabPanel(3);
    // Taking out a tab before the front one keeps the front index: of four tabs with the front at
    // 2, taking out tab 0 leaves index 2 in front, which is now the tab that followed.
    frame->DetachTabPanel(0);
    EXPECT_EQ(frame->GetTabCount(), 3);
    EXPECT_EQ(frame->GetFrontTabIndex(), 2);
    EXPECT_EQ(frame->GetFrontTabPanel(), next);
    EXPECT_TRUE(next->UI_IsShown());
    EXPECT_FALSE(shown->UI_IsShown());
    EXPECT_EQ(frame->DetachTabPanel(9), nullptr);
}

namespace {

// What a frame shows of its tabs: which is in front, which panels are shown, and where the tab row
// and the panels sit.
struct TabsSeen {
    long front = -1;
    std::vector<bool> shown;
    std::vector<RectF> tabs;
    std::vector<RectF> panels;
    bool operator==(TabsSeen const& o) const {
        return front == o.front && shown == o.shown && tabs == o.tabs && panels == o.panels;
    }
};

TabsSeen SeenOf(WorkspaceFrame const& frame) {
    TabsSeen seen;
    seen.front = frame.GetFrontTabIndex();
    for (long i = 0; i < frame.GetTabCount(); ++i) {
        seen.shown.push_back(frame.GetTabPanel(i)->UI_IsShown());
        seen.tabs.push_back(frame.GetTabWell()->GetTabRect(i));
        seen.panels.push_back(frame.GetTabPanel(i)->UI_GetRect());
    }
    return seen;
}

} // namespace

// A rebuild of the workspace retires the frames it replaces: panels taken out of them leave without
// the frame passing its front on or laying out again. One that stays after all ends as if its panels
// had left it one by one the usual way, whether the retirement ends or unwinds.
TEST_F(WorkspaceModel, ARetiredFrameThatStaysEndsAsIfItsPanelsHadLeftTheUsualWay) {
    struct Case {
        long front;
        std::vector<long> taken;
    };
    std::vector<Case> cases{
        {1, {1}},       // the front one: the next comes forward
        {3, {0}},       // one before the front: the front's place is kept, so the panel changes
        {3, {3}},       // the last one in front: the one before comes forward
        {0, {2, 0}},    // one after the front, then the front
        {1, {0, 0, 0}}, // down to one left
        {2, {1, 2}},    // before the front, then the new last one in front
    };
    int n = 0;
    for (Case const& c : cases) {
        for (bool unwinding : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << n << (unwinding ? ", unwinding" : ""));
            RectT place(60, 60, 700, 400);
            TopLevelWindowP usual = Float("editor+browser+mixer+editor", place);
            TopLevelWindowP retired = Float("editor+browser+mixer+editor", place);
            WorkspaceFrame* expected = usual->GetRootFrame();
            WorkspaceFrame* frame = retired->GetRootFrame();
            expected->BringTabToFront(c.front);
            frame->BringTabToFront(c.front);
            for (long index : c.taken) {
                expected->DetachTabPanel(index);
            }
            {
                FrameRetirement retirement;
                retirement.Add(*frame);
                retirement.Add(*frame); // once is enough
                for (long index : c.taken) {
                    boost::intrusive_ptr<TabPanel> panel = frame->DetachTabPanel(index);
                    ASSERT_TRUE(panel);
                    EXPECT_FALSE(panel->UI_IsShown());
                    EXPECT_EQ(panel->GetFrame(), nullptr);
                }
                if (!unwinding) {
                    retirement.End();
                }
            }
            EXPECT_EQ(TabTypes(frame), TabTypes(expected));
            TabsSeen seen = SeenOf(*frame);
            TabsSeen wanted = SeenOf(*expected);
            EXPECT_TRUE(seen == wanted) << "front " << seen.front << ", wanted " << wanted.front;
            // Its tab row arranges again as tabs come.
            frame->AddTab("browser", true);
            expected->AddTab("browser", true);
            EXPECT_TRUE(SeenOf(*frame) == SeenOf(*expected));
            workspace->RemoveWindow(usual.get(), false);
            workspace->RemoveWindow(retired.get(), false);
            ++n;
        }
    }
}

// A retiring frame may go before its retirement ends (as every replaced frame of a restore does);
// a retirement inside another leaves the outer one's frames alone.
TEST_F(WorkspaceModel, ARetirementForgetsTheFramesThatGoAndNestsInsideAnother) {
    WorkspaceFrame* frame = Build("mixer+editor")[0];
    TopLevelWindowP floating = Float("editor+browser", RectT(60, 60, 500, 300));
    TopLevelWindowP other = Float("browser+mixer", RectT(90, 90, 500, 300));
    {
        FrameRetirement outer;
        outer.Add(*floating->GetRootFrame());
        outer.Add(*frame);
        floating->GetRootFrame()->DetachTabPanel(1);
        {
            FrameRetirement inner;
            inner.Add(*frame); // the outer one's
            inner.Add(*other->GetRootFrame());
            frame->DetachTabPanel(1);
            other->GetRootFrame()->DetachTabPanel(1);
            // The floating window's frame goes while the inner retirement, which holds a frame in
            // the same place of its list, is the one to ask.
            workspace->RemoveWindow(floating.get(), false);
            floating.reset();
            inner.End();
            EXPECT_EQ(frame->GetFrontTabIndex(), -1); // still retiring
        }
        EXPECT_EQ(TabTypes(other->GetRootFrame()), std::vector<std::string>{"browser"});
        EXPECT_EQ(other->GetRootFrame()->GetFrontTabIndex(), 0);
        outer.End();
    }
    EXPECT_EQ(TabTypes(frame), std::vector<std::string>{"mixer"});
    EXPECT_EQ(frame->GetFrontTabIndex(), 0);
    EXPECT_TRUE(frame->GetTabPanel(0)->UI_IsShown());
}

// What a host brings forward in a retiring frame is not undone when the frame is put back in order.
TEST_F(WorkspaceModel, ARetiredFrameKeepsTheFrontItsHostChose) {
    WorkspaceFrame* frame = Build("editor+browser+mixer")[0];
    frame->BringTabToFront(0L);
    {
        FrameRetirement retirement;
        retirement.Add(*frame);
        frame->DetachTabPanel(0); // the front one: by the usual rule the browser would come forward
        TabPanel* added = frame->AddTab("editor", true);
        ASSERT_NE(added, nullptr);
        retirement.End();
        EXPECT_EQ(frame->GetFrontTabPanel(), added);
        EXPECT_TRUE(added->UI_IsShown());
    }
    {
        FrameRetirement retirement;
        retirement.Add(*frame);
        frame->DetachTabPanel(2); // the front one, the last: the one before would come forward
        retirement.End();
        EXPECT_EQ(frame->GetFrontTabIndex(), 1);
        EXPECT_EQ(TabTypes(frame), (std::vector<std::string>{"browser", "mixer"}));
    }
}

TEST_F(WorkspaceModel, MovingAFramesTabsKeepsTheirOrderAndAppendsWhatItRemembers) {
    Register({"scope", MixerPaint, /*hides*/ true});
    BuildTwoFrames();
    std::vector<std::string> added{"scope"};
    left->AddTabs(added);
    workspace->RemoveTab(left, left->GetTabPanel(1), true, true); // hidden
    left->AddTab("mixer", true);
    left->AddTab("browser", true);
    left->AddRemovedTabData("mixer", "");
    right->AddRemovedTabData("editor", "");
    boost::intrusive_ptr<TabPanel> ownHidden = right->AddTab("scope", true);
    workspace->RemoveTab(right, ownHidden.get(), true, true);
    TabPanel* scope = left->HiddenTabs().front().get();

    right->AddTabs(left);
    EXPECT_EQ(TabTypes(right), (std::vector<std::string>{"browser", "editor", "mixer", "browser"}));
    EXPECT_EQ(left->GetTabCount(), 0);
    ASSERT_EQ(right->GetRemovedTabData().size(), 2u);
    EXPECT_EQ(right->GetRemovedTabData()[0].first, "editor");
    EXPECT_EQ(right->GetRemovedTabData()[1].first, "mixer");
    ASSERT_EQ(right->HiddenTabs().size(), 2u);
    EXPECT_EQ(right->HiddenTabs().front(), ownHidden);
    EXPECT_EQ(right->HiddenTabs().back().get(), scope);
    EXPECT_TRUE(right->ReanimateTab(right->HiddenTabs().back()));
    EXPECT_EQ(scope->GetFrame(), right);
    EXPECT_FALSE(left->HasRemovedTabData() || left->HasHiddenTabs());
}

TEST_F(WorkspaceModel, RemovingOnlyObliteratingTabsLeavesTheOthers) {
    Register({"render", MixerPaint, false, /*obliterates*/ true});
    BuildTwoFrames();
    std::vector<std::string> added{"render", "mixer", "render"};
    right->AddTabs(added);
    right->RemoveAllTabs(true);
    EXPECT_EQ(TabTypes(right), (std::vector<std::string>{"browser", "mixer"}));
    EXPECT_EQ(std::count(panelLog.begin(), panelLog.end(), "render: frame closing"), 2);
    EXPECT_EQ(std::count(panelLog.begin(), panelLog.end(), "browser: frame closing"), 1);

    right->RemoveAllTabs(false);
    EXPECT_EQ(main->GetFrameCount(), 1u);
}

TEST_F(WorkspaceModel, EdgeDropZonesLieAlongTheClientArea) {
    BuildTwoFrames();
    RectT client = main->UI_GetGlobalClientRect();
    RectT r;
    main->GetEdgeDropZoneRect(DropZone::Left, r, true);
    EXPECT_EQ(r, RectT(client.left - 1, client.top, 11, client.height));
    main->GetEdgeDropZoneRect(DropZone::Left, r, false);
    EXPECT_EQ(r, RectT(client.left - 1, client.top, 21, client.height));
    main->GetEdgeDropZoneRect(DropZone::Top, r, true);
    EXPECT_EQ(r, RectT(client.left, client.top, client.width, 7));
    main->GetEdgeDropZoneRect(DropZone::Top, r, false);
    EXPECT_EQ(r.height, 12);
    main->GetEdgeDropZoneRect(DropZone::Bottom, r, true);
    EXPECT_EQ(r, RectT(client.left, client.Bottom() - 10, client.width, 11));
    main->GetEdgeDropZoneRect(DropZone::Right, r, false);
    EXPECT_EQ(r, RectT(client.Right() - 20, client.top, 21, client.height));
    RectT untouched(1, 2, 3, 4);
    main->GetEdgeDropZoneRect(DropZone::None, untouched, true);
    EXPECT_EQ(untouched, RectT(1, 2, 3, 4));

    // The top-left corner is in both the left and the top zones: left wins.
    std::vector<PointT> polygon;
    EXPECT_EQ(main->GetEdgeDropZone(PointT(client.left + 2, client.top + 2), r, polygon), DropZone::Left);
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[1], PointT(r.left + r.width, r.top + r.width));
    polygon.clear();
    EXPECT_EQ(main->GetEdgeDropZone(PointT(client.left + 300, client.top + 6), r, polygon), DropZone::Top);
    polygon.clear();
    EXPECT_EQ(main->GetEdgeDropZone(PointT(client.left + 300, client.top + 7), r, polygon), DropZone::None);
    EXPECT_EQ(main->GetEdgeDropZone(PointT(client.Right() - 1, client.top + 300), r, polygon),
              DropZone::Right);

    // A frame in the left half: its left edge yields to the window's zone, its right edge not.
    std::vector<long> exclusions{42};
    RectT frameRect(client.left, client.top, 300, client.height);
    main->CalculateDropZoneExclusionsForEdges(frameRect, exclusions);
    EXPECT_EQ(exclusions, (std::vector<long>{42, 6, 9, 9, 0}));
}

TEST_F(WorkspaceModel, TheWindowUnderAPointIsFoundThroughFramesAndPanels) {
    BuildTwoFrames();
    RectT panel = right->GetFrontTabPanel()->UI_GetGlobalRect();
    PointT inPanel(panel.left + panel.width / 2, panel.top + panel.height / 2);
    EXPECT_EQ(workspace->GetTopLevelWindowFromPos(inPanel), main);
    EXPECT_EQ(workspace->GetTabPanelFromPos(inPanel), right->GetFrontTabPanel());
    EXPECT_EQ(main->GetFrameFromPos(inPanel), right);
    EXPECT_EQ(workspace->GetTopLevelWindowFromPos(PointT(5, 1070)), nullptr);

    // Another thread's window over ours is never taken for a workspace window.
    Desktop::Get().CreateForeignWindow(RectT(inPanel.x - 10, inPanel.y - 10, 40, 40), 77);
    EXPECT_EQ(workspace->GetTopLevelWindowFromPos(inPanel), nullptr);
    EXPECT_EQ(workspace->GetTabPanelFromPos(inPanel), nullptr);
}

TEST_F(WorkspaceModel, SavedPlacementsRestoreSafely) {
    LeavesWindows(2);
    orvcore::proplist::PropList saved;
    main->SaveWindowStateData(saved);
    for (char const* key : {"ShowCmd", "MinPos", "MaxPos", "NormalPos"}) {
        EXPECT_TRUE(saved.HasKey(key)) << key;
    }

    // A window saved minimised comes back normal, at its normal rectangle.
    orvcore::proplist::PropList minimised = saved;
    minimised.SetValue("ShowCmd", std::uint32_t(2));
    minimised.SetValue("NormalPos", std::vector<std::int32_t>{200, 150, 900, 650});
    ASSERT_TRUE(main->RestoreWindowStateData(minimised));
    auto placement = Desktop::Get().GetPlacement(main->GetPlatformWindow());
    EXPECT_EQ(placement.showCmd, 1u);
    EXPECT_FALSE(Desktop::Get().IsIconic(main->GetPlatformWindow()));
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), RectT(200, 150, 700, 500));

    // Malformed lists change nothing.
    orvcore::proplist::PropList shortList = saved;
    shortList.SetValue("NormalPos", std::vector<std::int32_t>{1, 2, 3});
    EXPECT_FALSE(main->RestoreWindowStateData(shortList));
    orvcore::proplist::PropList wrongKind = saved;
    wrongKind.SetValue("MinPos", std::string("0,0"));
    EXPECT_FALSE(main->RestoreWindowStateData(wrongKind));
    EXPECT_EQ(main->UI_GetGlobalStructureRect(), RectT(200, 150, 700, 500));

    // A floating tool window keeps its own placement.
    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    EXPECT_FALSE(floating->RestoreWindowStateData(saved));

    // With visibility delayed, a maximised placement waits to be shown later.
    orvcore::proplist::PropList maximised = saved;
    maximised.SetValue("ShowCmd", std::uint32_t(3));
    main->SetDelayWindowVisibility(true);
    ASSERT_TRUE(main->RestoreWindowStateData(maximised));
    EXPECT_TRUE(main->GetDelayedShowMaximized());
    EXPECT_FALSE(Desktop::Get().IsZoomed(main->GetPlatformWindow()));
}

TEST_F(WorkspaceModel, FloatingWindowsAreOwnedToolWindowsAtTheirRectangle) {
    LeavesWindows(2);
    RectT rect(300, 200, 500, 400);
    auto floating = workspace->AddTopLevelWindow(true, &rect);
    NativeWindow w = floating->GetPlatformWindow();
    EXPECT_EQ(Desktop::Get().GetStyle(w) & ~style::Visible, TopLevelWindow::FloatingStyle & ~style::Visible);
    EXPECT_TRUE(Desktop::Get().GetExStyle(w) & style::ToolWindow);
    EXPECT_EQ(Desktop::Get().GetOwner(w), appWindow);
    EXPECT_EQ(floating->UI_GetGlobalStructureRect(), rect);
    EXPECT_TRUE(floating->IsInterim());
    workspace->MakeWindowPermanent(floating);
    EXPECT_FALSE(floating->IsInterim());
}

TEST_F(WorkspaceModel, ClearingTheWorkspaceTellsPanelsAndEmptiesEveryWindow) {
    Register({"scope", MixerPaint, /*hides*/ true});
    BuildTwoFrames();
    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    floating->UI_Show(true);
    floating->CreateRootFrame("mixer", true, true);
    right->AddTab("scope", true);

    workspace->RemoveTabPanels();
    EXPECT_EQ(std::count(panelLog.begin(), panelLog.end(), "editor: window closing"), 1);
    EXPECT_EQ(std::count(panelLog.begin(), panelLog.end(), "mixer: window closing"), 1);
    EXPECT_EQ(main->GetFrameCount(), 0u);
    EXPECT_TRUE(workspace->GetLayoutEnabled());
    // The hiding panel is kept with its frame, out of the layout, to come back.
    ASSERT_EQ(main->HiddenFrames().size(), 1u);
    EXPECT_EQ(main->HiddenFrames().front()->HiddenTabs().size(), 1u);
    EXPECT_FALSE(floating->UI_IsShown());

    workspace->DestroyTabPanels();
    EXPECT_TRUE(main->HiddenFrames().empty());
    EXPECT_EQ(main->GetRootFrame(), nullptr);
}

TEST_F(WorkspaceModel, APanelAnnouncedAsDestroyedIsNeverKeptHidden) {
    Register({"probe", MixerPaint, /*hides*/ true, /*obliterates*/ true});
    Register({"logger", MixerPaint, /*hides*/ true, /*obliterates*/ true, /*savesState*/ true});
    BuildTwoFrames();
    boost::intrusive_ptr<TabPanel> probe(right->AddTab("probe", true));
    ASSERT_TRUE(workspace->RemoveTab(right, probe.get(), true, true));
    EXPECT_FALSE(right->HasHiddenTabs());
    EXPECT_FALSE(right->HasRemovedTabData());
    EXPECT_EQ(probe->GetFrame(), nullptr);

    right->AddTab("logger", true);
    ASSERT_TRUE(workspace->RemoveTab(right, 1L, true, true));
    EXPECT_FALSE(right->HasHiddenTabs());
    ASSERT_EQ(right->GetRemovedTabData().size(), 1u);
    EXPECT_EQ(right->GetRemovedTabData()[0].first, "logger");
    EXPECT_EQ(workspace->log, (std::vector<std::string>{"obliterating probe", "obliterating logger"}));
}

TEST_F(WorkspaceModel, AWindowThatRefusesToCloseKeepsAllItsPanels) {
    LeavesWindows(2);
    Register({"render", MixerPaint, false, /*obliterates*/ true});
    auto floating = workspace->AddTopLevelWindow(false, nullptr);
    WorkspaceFrame* frame = floating->CreateRootFrame("render", true, true);
    Painted(frame->AddTab("mixer", true))->allowClose = false;
    EXPECT_FALSE(workspace->RemoveWindow(floating.get(), true));
    EXPECT_EQ(TabTypes(frame), (std::vector<std::string>{"render", "mixer"}));
    EXPECT_TRUE(workspace->log.empty());
}

TEST_F(WorkspaceModel, ReopeningWithoutACreatorChangesNothing) {
    BuildTwoFrames();
    right->AddRemovedTabData("gone", "");
    EXPECT_EQ(right->ReanimateTab("gone"), nullptr);
    EXPECT_TRUE(right->CanReanimateTab("gone")); // the state waits for a creator

    // A closed frame whose panel type lost its creator does not come back empty.
    ASSERT_TRUE(workspace->RemoveTab(right, 0L, true, true));
    std::unique_ptr<TabCreator> browserCreator(workspace->FindCreator("browser"));
    workspace->UnregisterTabCreator("browser");
    EXPECT_FALSE(main->ReanimateFrame("browser"));
    EXPECT_EQ(main->GetFrameCount(), 1u);
    workspace->RegisterTabCreator(browserCreator.release());
    EXPECT_TRUE(main->ReanimateFrame("browser"));
    EXPECT_EQ(main->GetFrameCount(), 2u);
}

TEST_F(WorkspaceModel, APanelIsToldFromOtherNodesWhateverItsClass) {
    // Frames read their panels from plain nodes without a dynamic_cast; the answer must be the
    // same as one would give, for a panel of any layout and for nodes that are no panel.
    TabPanel* seenWhileGoing = nullptr;
    boost::intrusive_ptr<MixedPanel> panel(new MixedPanel(workspace.get(), &seenWhileGoing));
    TabPanel* asPanel = panel.get();
    ASSERT_NE(static_cast<void*>(asPanel), static_cast<void*>(panel.get()));
    WorkspaceFrame* frame = workspace->GetMainTopLevelWindow()->CreateRootFrame(panel, true);
    EXPECT_EQ(frame->GetTabPanel(0), asPanel);
    EXPECT_EQ(TabPanel::Of(panel.get()), asPanel);
    EXPECT_EQ(TabPanel::Of(frame->GetTabWell()), nullptr);
    EXPECT_EQ(TabPanel::Of(frame), nullptr);
    EXPECT_EQ(TabPanel::Of(frame->GetContainer()), nullptr);
    EXPECT_EQ(TabPanel::Of(nullptr), nullptr);

    (void)frame->DetachTabPanel(0);
    panel.reset();
    EXPECT_EQ(seenWhileGoing, asPanel); // still a panel while its own destructor runs
}

TEST_F(WorkspaceModel, PanelsThatOutliveTheirFrameForgetIt) {
    BuildTwoFrames();
    boost::intrusive_ptr<TabPanel> held(right->GetFrontTabPanel());
    boost::intrusive_ptr<TabPanel> bar(
        workspace->FindCreator("mixer")->CreateTabPanel(workspace.get(), nullptr));
    main->SetStaticElement(bar, LayoutManager::Top, true);
    ASSERT_NE(bar->GetFrame(), nullptr);
    main->RemoveStaticElement(LayoutManager::Top, true);
    EXPECT_EQ(bar->GetFrame(), nullptr);
    bar->SetName(u"renamed"); // reaches no frame

    main->RemoveFrame(boost::intrusive_ptr<WorkspaceFrameBase>(right), false);
    right = nullptr;
    EXPECT_EQ(held->GetFrame(), nullptr);
    held->SetTabColor(canvasor::ColorRGBA(1, 0, 0, 1));
}

TEST_F(WorkspaceModel, FocusGivenToAFrameGoesOnToItsFrontPanel) {
    BuildTwoFrames();
    workspace->SetFocusedTabPanel(left->GetFrontTabPanel());
    right->UI_GainKeyboardFocus(orvui::ui::FocusByProgram);
    EXPECT_EQ(workspace->GetFocusedTabPanel(), right->GetFrontTabPanel());
    EXPECT_TRUE(right->GetTabWell()->GetFocusedLook());
    EXPECT_FALSE(left->GetTabWell()->GetFocusedLook());
}

TEST_F(WorkspaceModel, ALayoutStringBuildsTheWindowItNamesAndNothingElse) {
    struct Case {
        char const* layout;
        char const* lastFrame; // the frame named last, the last of the frames handed back
    };
    for (Case const& c :
         {Case{"editor", "editor"}, Case{"browser+mixer+editor", "browser+mixer+editor"}, Case{"-", "-"},
          Case{"V(editor,browser)", "browser"}, Case{"H(V(editor,-),browser+mixer)", "browser+mixer"},
          Case{"V(editor,H(browser,V(mixer,editor+browser)))", "editor+browser"}}) {
        SCOPED_TRACE(c.layout);
        TopLevelWindowP window = workspace->AddTopLevelWindow(false, nullptr);
        std::vector<WorkspaceFrame*> frames = BuildLayout(*window, c.layout);
        EXPECT_EQ(frames.size(), window->GetFrameCount());
        EXPECT_EQ(WorkspaceUtils::FrameLayoutName(*frames.back()), c.lastFrame);
        ASSERT_TRUE(workspace->RemoveWindow(window.get(), false));
    }
    // What it cannot read or make it refuses, having built nothing, or in a window already built.
    for (char const* bad : {"_", "V(editor,", "V(editor,browser))", "H(+editor,mixer)", ""}) {
        EXPECT_THROW(Build(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(main->GetFrameCount(), 0u);
    BuildTwoFrames();
    EXPECT_THROW(Build("editor"), std::invalid_argument);
    TopLevelWindowP other = workspace->AddTopLevelWindow(false, nullptr);
    EXPECT_THROW(BuildLayout(*other, "V(editor,unknown)"), std::invalid_argument);
    EXPECT_EQ(other->GetFrameCount(), 0u); // the unknown type is found before anything is built
    LeavesWindows(2);
}
