// A new release of the application puts new panel types into a built-in workspace; users' copies
// of it take them where the built-in puts them, beside the same neighbours, and nothing else moves.
#include "manager/ManagerStories.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/Dir.h"
#include "host/core/PropListUtils.h"
#include "manager/FaultyDisk.h"
#include "persistence/NewPanelTypes.h"
#include "support/UserActions.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace orvtest;
using orvworkspace::workspace::LayoutManager;
using Placement = orvworkspace::workspace::MergedPanelType::Placement;

namespace {

std::unique_ptr<BuilderBase> Tabs(std::vector<std::string> types) {
    return std::make_unique<FrameBuilder>(std::move(types));
}

std::unique_ptr<BuilderBase> Split(bool sideBySide, float placement, std::unique_ptr<BuilderBase> a,
                                   std::unique_ptr<BuilderBase> b) {
    auto splitter = std::make_unique<SplitterBuilder>(sideBySide, std::move(a), std::move(b));
    splitter->SetSplitVal(placement);
    return splitter;
}

// The application's "Editing" workspace as each release describes it; "Mixing" never changes.
class Releases : public BuiltInWorkspaceProviderBase {
public:
    void GetWorkspaces(std::vector<std::u16string>& out) override {
        out.insert(out.end(), {u"Editing", u"Mixing"});
    }
    std::unique_ptr<WorkspaceBuilder> CreateWorkspaceBuilder(std::u16string const& name,
                                                             Workspace& ws) override {
        auto builder = std::make_unique<WorkspaceBuilder>(ws, true, false);
        RectT rect(100, 80, 1000, 700);
        if (name == u"Mixing") {
            builder->AddWindow(Tabs({"mixer"}), rect, "");
            return builder;
        }
        if (name != u"Editing") {
            return nullptr;
        }
        // Release 1: editor and browser | mixer over notes.
        std::vector<std::string> mixerFrame{"mixer"};
        if (release >= 2) {
            mixerFrame.push_back("scopes"); // a tab grouped with the mixer
        }
        std::unique_ptr<BuilderBase> left = Tabs({"editor", "browser"});
        if (release >= 3) {
            // A frame of two new panels under the editor's, with 30 % of its height.
            left = Split(false, 0.7f, std::move(left), Tabs({"captions", "subtitles"}));
        }
        std::unique_ptr<BuilderBase> right = Split(false, 0.6f, Tabs(mixerFrame), Tabs({"notes"}));
        if (release >= 4) {
            right = Split(true, 0.25f, Tabs({"waveform"}), std::move(right)); // left of the mixer
        }
        builder->AddWindow(Split(true, 0.5f, std::move(left), std::move(right)), rect,
                           release >= 6 ? "ruler" : ""); // a tool bar along the top
        if (release >= 5) {
            builder->AddWindow(Tabs({"history"}), RectT(1200, 100, 400, 500), ""); // a window of its own
        }
        return builder;
    }
    int release = 1;
};

// What the user sees: per window, its place, then each frame's place, tabs and front tab.
std::string Picture(Workspace& workspace) {
    std::ostringstream out;
    for (TopLevelWindow* window : workspace.GetWindows()) {
        RectT w = window->UI_GetGlobalStructureRect();
        out << "window " << w.left << ',' << w.top << ' ' << w.width << 'x' << w.height << '\n';
        for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
            WorkspaceFrame* frame = window->GetFrame(f);
            RectT r = frame->GetLMFrame()->GetFrameLocalRect();
            out << "  " << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height << " front "
                << frame->GetFrontTabIndex() << ':';
            for (long i = 0; i < frame->GetTabCount(); ++i) {
                out << ' ' << frame->GetTabPanel(i)->GetTabType();
            }
            out << '\n';
        }
    }
    return out.str();
}

// The picture's lines, without those that mention any of the types.
std::vector<std::string> LinesWithout(std::string const& picture, std::vector<std::string> const& types) {
    std::vector<std::string> kept;
    std::istringstream in(picture);
    for (std::string line; std::getline(in, line);) {
        bool mentions = false;
        for (std::string const& type : types) {
            mentions = mentions || line.find(' ' + type) != std::string::npos;
        }
        if (!mentions) {
            kept.push_back(line);
        }
    }
    return kept;
}

WorkspaceFrame* FrameShowing(Workspace& workspace, std::string const& type, long* index = nullptr) {
    for (TopLevelWindow* window : workspace.GetWindows()) {
        for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
            WorkspaceFrame* frame = window->GetFrame(f);
            for (long i = 0; i < frame->GetTabCount(); ++i) {
                if (frame->GetTabPanel(i)->GetTabType() == type) {
                    if (index) {
                        *index = i;
                    }
                    return frame;
                }
            }
        }
    }
    return nullptr;
}

std::string FileText(std::u16string const& path) {
    std::ifstream in(orvcore::filesupport::ToPath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

namespace orvworkspace::workspace {
// Readable failures.
void PrintTo(MergedPanelType const& m, std::ostream* out) {
    static char const* const placements[] = {"tab", "split", "largest frame", "bar"};
    *out << m.tabType << ": " << placements[int(m.placement)] << " beside '" << m.neighbour << "' side "
         << int(m.side);
}
} // namespace orvworkspace::workspace

class NewPanelTypes : public ManagerStories {
protected:
    void SetUp() override {
        ManagerStories::SetUp();
        for (char const* type :
             {"notes", "scopes", "captions", "subtitles", "waveform", "history", "ruler", "levels"}) {
            Register({type, EditorPaint});
        }
    }
    // The next start of the application (the last one saved its workspace on the way out).
    void NextStart() {
        if (manager && manager->HasCurrentWorkspace()) {
            manager->SaveWorkspace(manager->GetCurrentWorkspace());
        }
        Restart(&releases);
        manager->SetNewPanelTypesNotice(
            [this](std::u16string const& name, std::vector<MergedPanelType> const& merged, bool written) {
                notices.emplace_back(name, merged);
                EXPECT_TRUE(written);
                EXPECT_EQ(manager->GetCurrentWorkspace(), name); // told once it is current
            });
    }
    // The next start, opening the user's Editing (made from the built-in the first time).
    bool StartWithEditing() {
        NextStart();
        return manager->SetCurrentWorkspace(u"Editing");
    }
    // The next start after an update to that release.
    bool UpdateTo(int release) {
        releases.release = release;
        return StartWithEditing();
    }
    std::u16string EditingFile() const { return manager->GetWorkspaceTable().at(u"Editing")->GetFilePath(); }
    std::vector<std::string> Remembered() const {
        PropList doc;
        orvcore::proplist::utils::LoadPropList(settings, doc, true);
        PropList const* list = doc.GetSubList("BuiltInPanelTypes");
        std::vector<std::string> types;
        for (std::string const& key : list ? list->Keys() : std::vector<std::string>()) {
            std::u16string name;
            if (list->GetSubList(key)->GetValue("Name", name) && name == u"Editing") {
                list->GetSubList(key)->GetValue("PanelTypes", types);
            }
        }
        return types;
    }

    Releases releases;
    std::vector<std::pair<std::u16string, std::vector<MergedPanelType>>> notices;
};

TEST_F(NewPanelTypes, ANewPanelJoinsItsNeighbourWhereTheUserMovedItAndNothingElseMoves) {
    LeavesWindows(2);
    ASSERT_TRUE(StartWithEditing());
    EXPECT_EQ(Remembered(), (std::vector<std::string>{"editor", "browser", "mixer", "notes"}));
    // The user floats the mixer into a window of its own and closes the notes.
    WorkspaceFrame* mixerFrame = FrameShowing(*workspace, "mixer");
    RectT outer = main->UI_GetGlobalStructureRect();
    DragTabTo(mixerFrame, 0, PointT(outer.Right() + 150, outer.top + 200));
    ASSERT_EQ(workspace->GetWindows().size(), 2u);
    WorkspaceFrame* notesFrame = FrameShowing(*workspace, "notes");
    ASSERT_NE(notesFrame, nullptr);
    Click(OnCloseBox(notesFrame, 0));
    ASSERT_EQ(FrameShowing(*workspace, "notes"), nullptr);
    std::string before = Picture(*workspace);

    // The next release groups a scopes panel with the mixer.
    ASSERT_TRUE(UpdateTo(2));
    long at = -1;
    WorkspaceFrame* scopes = FrameShowing(*workspace, "scopes", &at);
    ASSERT_NE(scopes, nullptr);
    EXPECT_EQ(scopes, FrameShowing(*workspace, "mixer"));
    EXPECT_NE(scopes->GetTopLevelWindow(), main); // in the user's floating window
    EXPECT_EQ(at, 1);                             // after the mixer, as the built-in has it
    EXPECT_EQ(scopes->GetFrontTabPanel()->GetTabType(), "mixer");
    EXPECT_EQ(FrameShowing(*workspace, "notes"), nullptr); // closed by the user: stays closed
    std::string after = Picture(*workspace);
    // Only the mixer's frame line changed (it gained a tab); every window and frame kept its place.
    EXPECT_EQ(LinesWithout(after, {"mixer"}), LinesWithout(before, {"mixer"}));
    EXPECT_EQ(LinesWithout(after, {"scopes"}).size(), LinesWithout(before, {}).size() - 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, u"Editing");
    EXPECT_EQ(notices[0].second,
              (std::vector<MergedPanelType>{{"scopes", Placement::Tab, "mixer", LayoutManager::Left}}));
    // The merged arrangement is the user's, on disk.
    PropList kept;
    orvcore::proplist::utils::LoadPropList(EditingFile(), kept, true);
    EXPECT_TRUE(TabTypesNamedIn(kept).count("scopes"));
    EXPECT_EQ(Remembered(), (std::vector<std::string>{"editor", "browser", "mixer", "notes", "scopes"}));

    // A second start merges nothing more, and writes nothing.
    std::string file = FileText(EditingFile());
    notices.clear();
    manager->FlushManagerSettings();
    Restart(&releases);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Picture(*workspace), after);
    EXPECT_EQ(FileText(EditingFile()), file);
}

TEST_F(NewPanelTypes, ANewFrameIsSplitOffItsNeighboursOnTheBuiltInsSideWithItsShare) {
    ASSERT_TRUE(StartWithEditing());
    std::string before = Picture(*workspace);
    WorkspaceFrame* editor = FrameShowing(*workspace, "editor");
    WorkspaceFrame* mixer = FrameShowing(*workspace, "mixer");
    RectT editorBefore = editor->GetLMFrame()->GetFrameLocalRect();
    RectT mixerBefore = mixer->GetLMFrame()->GetFrameLocalRect();

    // Release 4 has, as well as the scopes tab: captions and subtitles in a frame under the
    // editor's (30 % of it), and a waveform left of the mixer (25 % of it).
    ASSERT_TRUE(UpdateTo(4));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second, (std::vector<MergedPanelType>{
                                     {"captions", Placement::Split, "editor", LayoutManager::Bottom},
                                     {"subtitles", Placement::Tab, "captions", LayoutManager::Left},
                                     {"waveform", Placement::Split, "mixer", LayoutManager::Left},
                                     {"scopes", Placement::Tab, "mixer", LayoutManager::Left},
                                 }));
    editor = FrameShowing(*workspace, "editor"); // a load makes new frames
    mixer = FrameShowing(*workspace, "mixer");
    // Captions and subtitles share the new frame, in the built-in's order, under the editor's.
    WorkspaceFrame* captions = FrameShowing(*workspace, "captions");
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions, FrameShowing(*workspace, "subtitles"));
    EXPECT_EQ(captions->GetTabPanel(1)->GetTabType(), "subtitles");
    RectT c = captions->GetLMFrame()->GetFrameLocalRect();
    RectT e = editor->GetLMFrame()->GetFrameLocalRect();
    EXPECT_EQ(c.left, editorBefore.left);
    EXPECT_EQ(c.width, editorBefore.width);
    EXPECT_EQ(e.top, editorBefore.top);
    EXPECT_GE(c.top, e.top + e.height);
    EXPECT_EQ(c.top + c.height, editorBefore.top + editorBefore.height);
    EXPECT_NEAR(double(c.height), 0.3 * editorBefore.height, 8.0); // the bar takes a few pixels
    // The waveform stands left of the mixer, with a quarter of the mixer frame's old width.
    WorkspaceFrame* waveform = FrameShowing(*workspace, "waveform");
    ASSERT_NE(waveform, nullptr);
    RectT wv = waveform->GetLMFrame()->GetFrameLocalRect();
    RectT m = mixer->GetLMFrame()->GetFrameLocalRect();
    EXPECT_EQ(wv.left, mixerBefore.left);
    EXPECT_EQ(wv.top, mixerBefore.top);
    EXPECT_EQ(wv.height, mixerBefore.height);
    EXPECT_LE(wv.left + wv.width, m.left);
    EXPECT_EQ(m.left + m.width, mixerBefore.left + mixerBefore.width);
    EXPECT_NEAR(double(wv.width), 0.25 * mixerBefore.width, 8.0);
    // The browser's and notes' frames did not move.
    std::vector<std::string> unmoved = LinesWithout(before, {"editor", "mixer"});
    EXPECT_EQ(LinesWithout(Picture(*workspace), {"editor", "mixer", "captions", "waveform"}), unmoved);
}

TEST_F(NewPanelTypes, WithoutAnyNeighbourLeftANewPanelWaitsInTheLargestFrame) {
    ASSERT_TRUE(StartWithEditing());
    // The largest frame is the editor's (half the width, the whole height).
    ASSERT_TRUE(UpdateTo(5));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second.back(),
              (MergedPanelType{"history", Placement::LargestFrame, "", LayoutManager::Left}));
    WorkspaceFrame* history = FrameShowing(*workspace, "history");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history, FrameShowing(*workspace, "editor"));
    EXPECT_EQ(history->GetFrontTabPanel()->GetTabType(), "editor");
    EXPECT_EQ(workspace->GetWindows().size(), 1u);
}

TEST_F(NewPanelTypes, ACopyMadeBeforeTypesWereRememberedMergesNothingThenLearns) {
    ASSERT_TRUE(StartWithEditing());
    manager->FlushManagerSettings();
    // The settings as an older version left them: every held key, and no record of panel types.
    PropList doc;
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    ASSERT_TRUE(doc.RemoveValue("BuiltInPanelTypes"));
    orvcore::proplist::utils::SavePropList(settings, doc);
    PropList older = doc;

    releases.release = 2;
    NextStart();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Editing", u"Mixing"}));
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_EQ(Remembered(), (std::vector<std::string>{"editor", "browser", "mixer", "scopes", "notes"}));
    // The held keys read and write as before; the record is one key more, which a flush keeps.
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    PropList heldKeys = doc;
    ASSERT_TRUE(heldKeys.RemoveValue("BuiltInPanelTypes"));
    EXPECT_EQ(heldKeys, older);
    manager->FlushManagerSettings();
    EXPECT_EQ(Remembered().size(), 5u);

    // The release after that merges what it adds.
    ASSERT_TRUE(UpdateTo(3));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second.size(), 2u); // captions and subtitles
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), nullptr);

    // Deleting the workspace forgets its record; a reset of the manager starts afresh.
    manager->DeleteUserWorkspace(u"Editing");
    EXPECT_TRUE(Remembered().empty());
}

TEST_F(NewPanelTypes, AHostCanKeepAWorkspaceAsItsUsersLeftIt) {
    ASSERT_TRUE(StartWithEditing());
    std::string before = Picture(*workspace);
    releases.release = 2;
    NextStart();
    manager->SetMergesNewPanelTypes(u"Editing", false);
    EXPECT_FALSE(manager->MergesNewPanelTypes(u"Editing"));
    EXPECT_TRUE(manager->MergesNewPanelTypes(u"Mixing"));
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_EQ(Picture(*workspace), before);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Remembered().size(), 4u); // nothing learnt either: turned on again, it merges

    NextStart();
    manager->SetMergesNewPanelTypes(u"Editing", true);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_NE(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(NewPanelTypes, ATypeTheUserOpenedAndClosedBeforeTheReleaseStaysClosed) {
    ASSERT_TRUE(StartWithEditing());
    // The user opened scopes on their own (a host's Window menu) and closed it again.
    WorkspaceFrame* editor = FrameShowing(*workspace, "editor");
    editor->AddTab("scopes", false);
    Click(OnCloseBox(editor, editor->GetTabCount() - 1));
    ASSERT_EQ(FrameShowing(*workspace, "scopes"), nullptr);
    ASSERT_TRUE(UpdateTo(2));
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Remembered().size(), 5u); // known from now on
}

namespace {
// The same releases with names that follow the user's language.
class LocalizedReleases : public Releases {
public:
    bool SupportsLocalizedWorkspaceNames() override { return true; }
    void GetWorkspaceStringKeys(std::list<std::string>& out) override {
        out.insert(out.end(), {"$$$/Test/Workspace/Editing=Editing", "$$$/Test/Workspace/Mixing=Mixing"});
    }
};
} // namespace

TEST_F(NewPanelTypes, ALocalisedWorkspaceIsRememberedByItsKey) {
    LocalizedReleases localized;
    Start(&localized);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    PropList doc;
    orvcore::proplist::utils::LoadPropList(settings, doc, true);
    PropList const* records = doc.GetSubList("BuiltInPanelTypes");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->Keys().size(), 1u);
    std::u16string recordName;
    records->GetSubList(records->Keys().at(0))->GetValue("Name", recordName);
    EXPECT_EQ(recordName, u"$$$/Test/Workspace/Editing=Editing"); // follows the language
    manager->SaveWorkspace(u"Editing");
    localized.release = 2;
    manager.reset();
    Start(&localized);
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_NE(FrameShowing(*workspace, "scopes"), nullptr);
}

TEST_F(NewPanelTypes, PlacingPanelsBesideAMaximisedFrameKeepsItMaximised) {
    // A host placing a built-in's panels itself, while the user has a frame maximised.
    ASSERT_TRUE(StartWithEditing());
    LayoutManager* layout = main->GetLayoutManager();
    layout->SetMaximizedFrame(FrameShowing(*workspace, "editor")->GetLMFrame());
    releases.release = 4;
    std::unique_ptr<WorkspaceBuilder> builder = releases.CreateWorkspaceBuilder(u"Editing", *workspace);
    std::vector<MergedPanelType> placed =
        PlaceNewTabTypes(*workspace, OutlineOf(*builder), {"captions", "waveform"});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].placement, Placement::Split);
    EXPECT_EQ(layout->GetMaximizedFrame(), FrameShowing(*workspace, "editor")->GetLMFrame());
    EXPECT_FALSE(FrameShowing(*workspace, "captions")->UI_IsShown()); // behind the maximised frame
    layout->SetMaximizedFrame(nullptr);
    EXPECT_TRUE(FrameShowing(*workspace, "captions")->UI_IsShown());
    EXPECT_TRUE(FrameShowing(*workspace, "waveform")->UI_IsShown());
    // A type already shown, or one the built-in does not show, is left alone.
    EXPECT_TRUE(PlaceNewTabTypes(*workspace, OutlineOf(*builder), {"captions", "nothing"}).empty());
}

TEST_F(NewPanelTypes, ANeighbourAcrossABarIsTheFrameNextToIt) {
    // The built-in puts levels left of a side-by-side pair: its neighbour is the pair's left frame.
    ASSERT_TRUE(StartWithEditing());
    WorkspaceBuilder builder(*workspace, true, false);
    builder.AddWindow(Split(true, 0.2f, Tabs({"levels"}),
                            Split(true, 0.5f, Tabs({"editor", "browser"}),
                                  Split(false, 0.6f, Tabs({"mixer"}), Tabs({"notes"})))),
                      RectT(100, 80, 1000, 700), "");
    EXPECT_EQ(PlaceNewTabTypes(*workspace, OutlineOf(builder), {"levels"}),
              (std::vector<MergedPanelType>{{"levels", Placement::Split, "editor", LayoutManager::Left}}));
    // From the other side, the nearest frame of a pair is its right one.
    WorkspaceBuilder mirrored(*workspace, true, false);
    mirrored.AddWindow(Split(true, 0.8f, Split(true, 0.5f, Tabs({"notes"}), Tabs({"editor", "browser"})),
                             Tabs({"waveform"})),
                       RectT(100, 80, 1000, 700), "");
    EXPECT_EQ(PlaceNewTabTypes(*workspace, OutlineOf(mirrored), {"waveform"}),
              (std::vector<MergedPanelType>{{"waveform", Placement::Split, "editor", LayoutManager::Right}}));
}

TEST_F(NewPanelTypes, ANewToolBarTakesAFreeEdgeOfItsWindow) {
    ASSERT_TRUE(StartWithEditing());
    ASSERT_TRUE(UpdateTo(6));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second.back(), (MergedPanelType{"ruler", Placement::Bar, "", LayoutManager::Top}));
    ASSERT_TRUE(main->HasStaticElement(LayoutManager::Top));
    EXPECT_EQ(main->GetStaticElement(LayoutManager::Top)->GetTabType(), "ruler");
    // Placed again by a host, it is already there: nothing changes.
    std::unique_ptr<WorkspaceBuilder> builder = releases.CreateWorkspaceBuilder(u"Editing", *workspace);
    EXPECT_TRUE(PlaceNewTabTypes(*workspace, OutlineOf(*builder), {"ruler", "scopes"}).empty());
}

TEST_F(NewPanelTypes, ATypeWithoutACreatorWaitsUntilItHasOne) {
    ASSERT_TRUE(StartWithEditing());
    releases.release = 2;
    // A plug-in not loaded this time (unregistering hands its creator back).
    std::unique_ptr<TabCreator> plugin(workspace->FindCreator("scopes"));
    workspace->UnregisterTabCreator("scopes");
    ASSERT_TRUE(StartWithEditing());
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Remembered().size(), 4u);
    Register({"scopes", EditorPaint}); // loaded again
    ASSERT_TRUE(StartWithEditing());
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), FrameShowing(*workspace, "mixer"));
}

TEST_F(NewPanelTypes, AMergeTheDiskRefusesStaysOnScreenAndIsNotPlacedTwice) {
    ASSERT_TRUE(StartWithEditing());
    releases.release = 2;
    NextStart();
    std::vector<bool> written;
    manager->SetNewPanelTypesNotice(
        [&](std::u16string const&, std::vector<MergedPanelType> const&, bool w) { written.push_back(w); });
    faultydisk::FailWrite(1); // the merged copy's file
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Editing"));
    EXPECT_TRUE(faultydisk::Failed());
    faultydisk::FailWrite(0);
    EXPECT_EQ(written, std::vector<bool>{false}); // the host is told it is not saved yet
    EXPECT_NE(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_EQ(Remembered().size(), 4u);
    // The next save writes it; the next start finds it there and places nothing again.
    ASSERT_TRUE(StartWithEditing());
    EXPECT_TRUE(notices.empty());
    long count = 0;
    for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
        for (long i = 0; i < main->GetFrame(f)->GetTabCount(); ++i) {
            count += main->GetFrame(f)->GetTabPanel(i)->GetTabType() == "scopes";
        }
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Remembered().size(), 5u);
}

TEST_F(NewPanelTypes, OnlyCopiesOfABuiltInTakeItsTypes) {
    // A workspace the user made under the name of a built-in they deleted is their own.
    ASSERT_TRUE(StartWithEditing());
    manager->DeleteUserWorkspace(u"Editing");
    manager->CreateUserWorkspace(u"Editing");
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mixing"));
    ASSERT_TRUE(UpdateTo(2));
    ASSERT_TRUE(UpdateTo(3));
    EXPECT_EQ(FrameShowing(*workspace, "scopes"), nullptr);
    EXPECT_EQ(FrameShowing(*workspace, "captions"), nullptr);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(Remembered().empty());
}

// A plug-in whose panels cannot be made.
TEST_F(NewPanelTypes, APanelThatCannotBeMadeLeavesTheSwitchDoneAndNoEmptyFrame) {
    ASSERT_TRUE(StartWithEditing());
    std::unique_ptr<TabCreator> scopes(workspace->FindCreator("scopes"));
    workspace->UnregisterTabCreator("scopes");
    workspace->RegisterTabCreator(new FailingCreator("scopes"));
    releases.release = 4; // scopes (a tab) and waveform (a frame split off) among them
    NextStart();
    ASSERT_TRUE(manager->SetCurrentWorkspace(u"Mixing"));
    EXPECT_THROW(manager->SetCurrentWorkspace(u"Editing"), std::runtime_error);
    EXPECT_EQ(manager->GetCurrentWorkspace(), u"Editing"); // the switch took effect before
    EXPECT_FALSE(manager->CheckWorkspaceLoading());
    for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
        EXPECT_GT(main->GetFrame(f)->GetTabCount(), 0);
    }
    EXPECT_NE(FrameShowing(*workspace, "captions"), nullptr); // placed before scopes failed
}

TEST_F(NewPanelTypes, AFirstCopyMadeWithoutAPluginTakesItsPanelOnceItIsThere) {
    std::unique_ptr<TabCreator> captions(workspace->FindCreator("captions"));
    workspace->UnregisterTabCreator("captions");
    ASSERT_TRUE(UpdateTo(3)); // the first copy, made without captions
    EXPECT_EQ(FrameShowing(*workspace, "captions"), nullptr);
    ASSERT_NE(FrameShowing(*workspace, "subtitles"), nullptr);
    Register({"captions", EditorPaint});
    ASSERT_TRUE(StartWithEditing());
    EXPECT_EQ(FrameShowing(*workspace, "captions"), FrameShowing(*workspace, "subtitles"));
}
