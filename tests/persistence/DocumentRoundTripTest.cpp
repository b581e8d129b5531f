// Random workspaces saved, restored and saved again: into a fresh workspace the second document must
// equal the first, and into the same workspace every panel object must come back.
#include "workspace/WorkspaceDoubles.h"

#include "layout/LayoutManager.h"
#include "persistence/WorkspaceDocument.h"

#include <random>
#include <set>

using namespace orvtest;
using orvcore::proplist::PropList;
using orvui::ui::RectT;

namespace {

constexpr char const* Types[] = {"editor", "browser", "mixer", "scope", "notes"};

class DocumentRoundTrip : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // One kind hides its panels when closed, one obliterates them but keeps their state.
        Register({"scope", {0.5f, 0.5f, 0.1f, 1}, true});
        Register({"notes", {0.1f, 0.5f, 0.5f, 1}, false, true, true});
    }

    static std::string Xml(PropList const& list) {
        std::string text;
        list.OutputAsXMLFragment(text);
        return text;
    }

    std::string Pick(std::mt19937& rng) { return Types[rng() % std::size(Types)]; }

    // Every tabbed frame of every window, shown or not.
    std::vector<WorkspaceFrame*> AllFrames() const {
        std::vector<WorkspaceFrame*> frames;
        for (TopLevelWindow* window : workspace->GetWindows()) {
            for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
                frames.push_back(window->GetFrame(f));
            }
        }
        return frames;
    }

    // Every panel the workspace holds: tabs, hidden tabs (of frames, of placeholders and of closed
    // windows) and static bars. Panels of one type may trade places; none may be lost or made.
    std::set<TabPanel*> AllPanels() const {
        std::set<TabPanel*> panels;
        for (WorkspaceFrame* frame : AllFrames()) {
            for (long t = 0; t < frame->GetTabCount(); ++t) {
                panels.insert(frame->GetTabPanel(t));
            }
            for (auto const& hidden : frame->HiddenTabs()) {
                panels.insert(hidden.get());
            }
        }
        for (TopLevelWindow* window : workspace->GetWindows()) {
            for (auto const& frame : window->HiddenFrames()) {
                for (auto const& hidden : frame->HiddenTabs()) {
                    panels.insert(hidden.get());
                }
            }
            for (auto side :
                 {LayoutManager::Top, LayoutManager::Left, LayoutManager::Bottom, LayoutManager::Right}) {
                if (window->HasStaticElement(side)) {
                    panels.insert(window->GetStaticElement(side));
                }
            }
        }
        for (auto const& record : workspace->GetRemovedWindowData()) {
            for (auto const& hidden : record->hiddenPanels) {
                panels.insert(hidden.get());
            }
        }
        return panels;
    }

    // A workspace made by a random series of what users do.
    void BuildRandomWorkspace(std::mt19937& rng) {
        main->CreateRootFrame(Pick(rng), true, true);
        int steps = 4 + int(rng() % 14);
        for (int step = 0; step < steps; ++step) {
            std::vector<WorkspaceFrame*> frames = AllFrames();
            WorkspaceFrame* frame = frames.empty() ? nullptr : frames[rng() % frames.size()];
            switch (rng() % 10) {
            case 0:
            case 1:
                if (frame) {
                    frame->GetTopLevelWindow()->AddTabbedFrame(frame, Pick(rng),
                                                               LayoutManager::InsertionType(rng() % 4));
                }
                break;
            case 2:
            case 3:
                if (frame) {
                    frame->AddTab(Pick(rng), rng() % 2 == 0);
                }
                break;
            case 4:
                if (frame && frame->GetTabCount() > 0) {
                    Painted(frame->GetTabPanel(long(rng() % frame->GetTabCount())))->state =
                        "state " + std::to_string(rng() % 1000);
                }
                break;
            case 5:
                // Closing a tab: hidden, obliterated with its state kept, or remembered by type.
                if (frame && frame->GetTabCount() > 0) {
                    workspace->RemoveTab(frame, long(rng() % frame->GetTabCount()), true, true);
                }
                break;
            case 6:
                // A closed panel remembered by type and state (kinds that hide keep their panel).
                if (std::string type = Pick(rng); frame && type != "scope") {
                    PropList state;
                    state.SetValue("state", "kept " + std::to_string(rng() % 100));
                    std::string text;
                    state.OutputAsXMLFragment(text);
                    frame->AddRemovedTabData(type, text);
                }
                break;
            case 7: {
                RectT rect(200 + int(rng() % 300), 150 + int(rng() % 200), 300 + int(rng() % 200),
                           200 + int(rng() % 150));
                auto floating = workspace->AddTopLevelWindow(false, &rect);
                floating->UI_Show(true);
                floating->CreateRootFrame(Pick(rng), true, true);
                break;
            }
            case 8: {
                // Bars belong to the main window; only its bars are restored.
                auto side = LayoutManager::InsertionType(rng() % 4);
                if (!main->HasStaticElement(side)) {
                    main->SetStaticElement(Pick(rng), side, true);
                }
                break;
            }
            case 9:
                if (frame && frame->GetTabCount() > 1) {
                    frame->BringTabToFront(long(rng() % frame->GetTabCount()));
                }
                break;
            }
        }
        // Now and then one window shows a single frame maximised.
        if (rng() % 3 == 0) {
            TopLevelWindow* window = workspace->GetWindows()[rng() % workspace->GetWindows().size()];
            if (window->GetFrameCount() > 1) {
                WorkspaceFrame* frame = window->GetFrame(rng() % window->GetFrameCount());
                window->GetLayoutManager()->SetMaximizedFrame(frame->GetLMFrame());
            }
        }
    }
};

} // namespace

TEST_F(DocumentRoundTrip, RandomWorkspacesComeBackExactlyAndKeepTheirPanels) {
    int placeholders = 0, maximised = 0, hidden = 0, floating = 0, bars = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        BuildRandomWorkspace(rng);
        PropList first;
        SaveWorkspace(*workspace, first, u"Random");
        std::string text = Xml(first);
        // A save that works each splitter's minimum size out again at every level writes the same.
        LayoutManager::SetReportCacheEnabled(false);
        PropList uncached;
        SaveWorkspace(*workspace, uncached, u"Random");
        LayoutManager::SetReportCacheEnabled(true);
        EXPECT_TRUE(uncached == first) << "remembered:\n" << text << "\nworked out again:\n" << Xml(uncached);
        placeholders += text.find("<key>FrameProxy</key>") != std::string::npos;
        maximised += text.find("<key>MaxFramePath</key>") != std::string::npos;
        hidden += text.find("<key>ReanimTabs</key>") != std::string::npos;
        floating += text.find("<key>TopLevelFrame-1</key>") != std::string::npos;
        bars += text.find("BarTabType") != std::string::npos;

        // The same workspace: nothing new is made and nothing is lost.
        std::set<TabPanel*> before = AllPanels();
        ASSERT_TRUE(RestoreWorkspace(*workspace, first, true, true, false));
        PropList same;
        SaveWorkspace(*workspace, same, u"Random");
        EXPECT_TRUE(first == same) << "first:\n" << text << "\nagain:\n" << Xml(same);
        std::set<TabPanel*> after = AllPanels();
        EXPECT_EQ(before, after);

        // A fresh workspace, as after a restart.
        CloseWindows();
        Desktop::Reset();
        SetUp();
        ASSERT_TRUE(RestoreWorkspace(*workspace, first, true, true, false));
        PropList fresh;
        SaveWorkspace(*workspace, fresh, u"Random");
        EXPECT_TRUE(first == fresh) << "first:\n" << text << "\nfresh:\n" << Xml(fresh);

        CloseWindows();
        Desktop::Reset();
        SetUp();
        if (HasFailure()) {
            break;
        }
    }
    // The seeds cover what the documents can hold.
    EXPECT_GT(placeholders, 0);
    EXPECT_GT(maximised, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_GT(floating, 0);
    EXPECT_GT(bars, 0);
}

// A window's document with a chain of splits depth deep, each with a frame on one side and the rest
// of the chain on the other, at random fractions.
PropList ChainDocument(PropList doc, int depth, bool alternating, bool chainFirst, RectT place,
                       std::mt19937& rng) {
    PropList* window = doc.GetSubList("TopLevelFrame-0");
    window->SetValue("SzPos", std::vector<std::int32_t>{place.left, place.top, place.width, place.height});
    window->RemoveValue("WinState");
    PropList* root = window->NewSubList("Splitter");
    root->SetValue("Orient", false);
    root->SetValue("Sub1Vis", true);
    PropList* side = root->NewSubList("Sub1");
    for (int i = 0; i < depth; ++i) {
        PropList* split = side->NewSubList("Splitter");
        split->SetValue("Orient", alternating ? i % 2 == 1 : true);
        split->SetValue("Place", float(rng() % 1000) / 1000.0f);
        split->SetValue("Sub1Vis", true);
        split->SetValue("Sub2Vis", true);
        split->NewSubList(chainFirst ? "Sub2" : "Sub1")
            ->NewSubList("Frame")
            ->SetValue("TabIDs", std::vector<std::string>{Types[i % 3]});
        side = split->NewSubList(chainFirst ? "Sub1" : "Sub2");
    }
    side->NewSubList("Frame")->SetValue("TabIDs", std::vector<std::string>{"editor"});
    return doc;
}

TEST_F(DocumentRoundTrip, DeepChainsOfSqueezedFramesSaveTheSameAfterEveryRestore) {
    PropList empty;
    SaveWorkspace(*workspace, empty, u"");
    std::mt19937 rng(7);
    for (int depth : {16, 24}) {
        for (bool alternating : {true, false}) {
            for (bool chainFirst : {false, true}) {
                for (RectT place : {RectT(100, 80, 700, 500), RectT(100, 80, 300, 200)}) {
                    SCOPED_TRACE(std::to_string(depth) + (alternating ? " alternating" : " vertical") +
                                 (chainFirst ? ", chain first, " : ", chain second, ") +
                                 std::to_string(place.width) + " wide");
                    PropList doc = ChainDocument(empty, depth, alternating, chainFirst, place, rng);
                    ASSERT_TRUE(RestoreWorkspace(*workspace, doc, true, true, false));
                    PropList saved;
                    SaveWorkspace(*workspace, saved, u"");
                    for (int cycle = 1; cycle <= 3; ++cycle) {
                        ASSERT_TRUE(RestoreWorkspace(*workspace, saved, true, true, false));
                        PropList again;
                        SaveWorkspace(*workspace, again, u"");
                        ASSERT_TRUE(again == saved) << "cycle " << cycle << " moved a splitter";
                    }
                }
            }
        }
    }
}
