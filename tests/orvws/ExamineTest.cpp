// What orvws reads out of documents built key by key: the outline and the layout line, the JSON,
// and every finding of the check with where it is and how grave.
#include "Examine.h"

#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using orvcore::proplist::PropList;
using orvws::Finding;

namespace {

// Builds a visible "Frame" under the given side with its tab list and front index; the front
// defaults to 0, so the first tab is in front unless a caller passes another index, as the browser
// frame does with 1 to put the mixer in front.
void AddFrame(PropList& side, std::vector<std::string> tabs, std::int32_t front = 0) {
    PropList* frame = side.NewSubList("Frame");
    frame->SetValue("Vis", true);
    frame->SetValue("CurrTab", front);
    frame->SetValue("TabIDs", tabs);
}

// One main window: V(editor, H(browser+mixer, _)) with the tool bar, and a floating window (meters).
PropList Document() {
    // Every test starts from this document and changes only what it checks; Validate finds nothing
    // in it as built, and its "1.2" is the one version a restore accepts, since "1.1" and "1.0"
    // are refused below.
    PropList doc;
    doc.SetValue("ORV_Wrkspce", "1.2");
    doc.SetValue("UserName", std::u16string(u"Grading"));
    PropList* monitors = doc.NewSubList("MonitorInfo");
    monitors->SetValue("Count", std::int32_t(1));
    // The monitor is stored as x, y, width, height, which the outline prints as "0,0 1920x1080".
    monitors->SetValue("Monitor-0", std::vector<std::int32_t>{0, 0, 1920, 1080});
    PropList* main = doc.NewSubList("TopLevelFrame-0");
    // "SzPos" is x, y, width, height ("at 40,30 size 1600x960"), while "NormalPos" holds two
    // corners: the outline prints it as "40,30 - 1640,990", that is 40+1600 and 30+960.
    main->SetValue("SzPos", std::vector<std::int32_t>{40, 30, 1600, 960});
    PropList* state = main->NewSubList("WinState");
    // The outline reads a show command of 3 as "shown maximised".
    state->SetValue("ShowCmd", std::uint32_t(3));
    state->SetValue("NormalPos", std::vector<std::int32_t>{40, 30, 1640, 990});
    main->SetValue("HasToolBar", true);
    // The tool bar's tab type is what the outline and JSON call the top bar; only these keys are
    // known, so an extra key such as "Colour" draws an unknown-key warning.
    main->SetValue("ToolBarTabType", "tools");
    for (char const* flag : {"HasLeftBar", "HasRightBar", "HasStatBar"}) {
        main->SetValue(flag, false);
    }
    main->SetValue("MaxFramePath", "00"); // the hidden root's first side, then its first: the editor
    // The root splitter is the hidden one: it never shows in the layout line, and its first side
    // holds the visible tree. An "Orient" of true prints as V (side by side), false as H (one over
    // the other).
    PropList* root = main->NewSubList("Splitter");
    root->SetValue("Orient", false);
    root->SetValue("Place", 0.5f);
    PropList* top = root->NewSubList("Sub1")->NewSubList("Splitter");
    top->SetValue("Orient", true);
    top->SetValue("Place", 0.25f);
    top->SetValue("Sub1Vis", true);
    top->SetValue("Sub2Vis", true);
    AddFrame(*top->NewSubList("Sub1"), {"editor"});
    // The right side of the top splitter is itself a splitter, giving the nested H(...) in the
    // layout line.
    PropList* right = top->NewSubList("Sub2")->NewSubList("Splitter");
    right->SetValue("Orient", false);
    right->SetValue("Place", 0.5f);
    right->SetValue("Sub1Vis", true);
    right->SetValue("Sub2Vis", true);
    AddFrame(*right->NewSubList("Sub1"), {"browser", "mixer"}, 1);
    // A "FrameProxy" in place of a frame is a closed frame: the layout line shows it as "_", the
    // outline as a placeholder, and the JSON as "closedFrame".
    right->NewSubList("Sub2")
        ->NewSubList("FrameProxy")
        ->SetValue("TabIDs", std::vector<std::string>{"history"});
    // The floating window sets no bar keys, so its JSON carries an empty "bars" object and "main"
    // false; only window 0 is the main one.
    PropList* floating = doc.NewSubList("TopLevelFrame-1");
    floating->SetValue("SzPos", std::vector<std::int32_t>{1700, 200, 300, 400});
    PropList* floatingRoot = floating->NewSubList("Splitter");
    floatingRoot->SetValue("Orient", false);
    floatingRoot->SetValue("Place", 0.5f);
    AddFrame(*floatingRoot->NewSubList("Sub1"), {"meters"});
    // "SerCfgMax" is the window count and matches the two top-level frames; the tests set it to 3
    // for a mismatch warning and remove it for an error.
    doc.SetValue("SerCfgMax", std::int32_t(2));
    return doc;
}

// The path of the main window's first frame, and of the splitter above it.
PropList& MainTop(PropList& doc) {
    // Callers go on from this splitter: its "Sub1" holds the editor's frame, and its "Sub2" holds
    // the splitter with the browser frame and the closed frame. The chain dereferences every step,
    // so the document must still have this shape.
    return *doc.GetSubList("TopLevelFrame-0")
                ->GetSubList("Splitter")
                ->GetSubList("Sub1")
                ->GetSubList("Splitter");
}

// Turns each finding into "severity where: what"; a finding about the whole document has an empty
// place, which gives lines such as "error : ...".
std::vector<std::string> Seen(PropList const& doc) {
    std::vector<std::string> seen;
    for (Finding const& f : orvws::Validate(doc)) {
        seen.push_back(std::string(f.severity == Finding::Severity::Error ? "error " : "warning ") + f.where +
                       ": " + f.what);
    }
    return seen;
}

} // namespace

TEST(Orvws, TheOutlineShowsWindowsTheirTreeBarsAndTheMaximisedFrame) {
    PropList doc = Document();
    // In the layout line a splitter is V(...) or H(...) with its two sides, tabs of one frame are
    // joined by "+", and a closed frame is "_".
    EXPECT_EQ(orvws::LayoutLine(*doc.GetSubList("TopLevelFrame-0")), "V(editor,H(browser+mixer,_))");
    std::ostringstream out;
    // The outline indents one level per splitter and marks the front tab; the maximised path "00"
    // is resolved and named after the frame it reaches.
    orvws::Dump(doc, out);
    EXPECT_EQ(out.str(), "workspace \"Grading\", version 1.2\n"
                         "  saved on 1 monitor(s): 0,0 1920x1080\n"
                         "  window 0 (main) at 40,30 size 1600x960\n"
                         "    shown maximised, restored to 40,30 - 1640,990\n"
                         "    layout: V(editor,H(browser+mixer,_))\n"
                         "    top bar: tools\n"
                         "    maximised frame: path 00 (editor)\n"
                         "    splitter V (side by side) at 0.25\n"
                         "      frame: editor (front)\n"
                         "      splitter H (one over the other) at 0.5\n"
                         "        frame: browser, mixer (front)\n"
                         "        closed frame (placeholder): history\n"
                         "  window 1 (floating) at 1700,200 size 300x400\n"
                         "    layout: meters\n"
                         "    frame: meters (front)\n");
    std::ostringstream json;
    // In the JSON the two sides of a splitter are "first" and "second", and "sideBySide" carries
    // the orientation that the outline prints as V or H.
    orvws::DumpJson(doc, json);
    EXPECT_EQ(json.str(),
              "{\"name\":\"Grading\",\"version\":\"1.2\",\"windows\":["
              "{\"main\":true,\"place\":[40,30,1600,960],\"layout\":\"V(editor,H(browser+mixer,_))\","
              "\"maximisedFramePath\":\"00\",\"bars\":{\"top\":\"tools\"},\"tree\":"
              "{\"splitter\":{\"sideBySide\":true,\"place\":0.25,"
              "\"first\":{\"frame\":{\"tabs\":[\"editor\"],\"front\":0,\"hiddenOrClosed\":[]}},"
              "\"second\":{\"splitter\":{\"sideBySide\":false,\"place\":0.5,"
              "\"first\":{\"frame\":{\"tabs\":[\"browser\",\"mixer\"],\"front\":1,\"hiddenOrClosed\":[]}},"
              "\"second\":{\"closedFrame\":{\"tabs\":[\"history\"]}}}}}}},"
              "{\"main\":false,\"place\":[1700,200,300,400],\"layout\":\"meters\","
              "\"maximisedFramePath\":\"\",\"bars\":{},\"tree\":"
              "{\"frame\":{\"tabs\":[\"meters\"],\"front\":0,\"hiddenOrClosed\":[]}}}]}\n");
}

TEST(Orvws, ASoundDocumentHasNoFindings) {
    EXPECT_EQ(Seen(Document()), std::vector<std::string>{});
}

TEST(Orvws, WhatARestoreRefusesIsAnErrorAndWhatItForgivesAWarning) {
    PropList none;
    // A document without a version gets only this error: nothing else in it is checked.
    EXPECT_EQ(Seen(none), std::vector<std::string>{
                              "error : no document version (\"ORV_Wrkspce\"): not a workspace document"});
    PropList other = Document();
    other.SetValue("ORV_Wrkspce", "1.1");
    EXPECT_EQ(Seen(other), std::vector<std::string>{"error : version 1.1, not 1.2: a restore refuses it"});

    // Each change below should bring one finding; the expected list has document-level findings
    // first, then window 0 from the top down, then window 1.
    PropList doc = Document();
    doc.GetSubList("TopLevelFrame-1")->RemoveValue("SzPos");
    MainTop(doc).SetValue("Place", 1.5f);
    // The expected findings carry none about this front tab of 4, only the error that its side
    // holds two children.
    MainTop(doc).GetSubList("Sub1")->GetSubList("Frame")->SetValue("CurrTab", std::int32_t(4));
    MainTop(doc).GetSubList("Sub1")->NewSubList("FrameProxy");         // two children on one side
    doc.GetSubList("TopLevelFrame-0")->SetValue("MaxFramePath", "01"); // a splitter, not a frame
    doc.GetSubList("TopLevelFrame-0")->SetValue("Colour", "teal");
    doc.SetValue("SerCfgMax", std::int32_t(3));
    std::vector<std::string> seen = Seen(doc);
    // The split value is printed with six decimals, and each finding says what a restore does with
    // it: a warning is forgiven, an error is refused.
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            "warning : \"SerCfgMax\" says 3 windows, the document holds 2",
            "warning TopLevelFrame-0: unknown key \"Colour\" (ignored)",
            "warning TopLevelFrame-0/Splitter/Sub1/Splitter: split value 1.500000 is out of range (brought "
            "within 0 to 1)",
            "error TopLevelFrame-0/Splitter/Sub1/Splitter/Sub1: holds more than one child",
            "warning TopLevelFrame-0: maximised-frame path \"01\" leads to no frame (no frame is maximised)",
            "error TopLevelFrame-1: no place (\"SzPos\" must hold 4 integers)",
        }));
}

TEST(Orvws, EmptyFramesRepeatedPanelsAndFrontTabsOutOfRangeAreForgiven) {
    PropList doc = Document();
    PropList* frame =
        doc.GetSubList("TopLevelFrame-1")->GetSubList("Splitter")->GetSubList("Sub1")->GetSubList("Frame");
    frame->SetValue("TabIDs", std::vector<std::string>{"editor", "meters"});
    frame->SetValue("CurrTab", std::int32_t(-1));
    // Emptying the main window's editor frame also leaves "editor" in just one frame, so no
    // repeated-panel finding appears yet.
    MainTop(doc).GetSubList("Sub1")->GetSubList("Frame")->SetValue("TabIDs", std::vector<std::string>{});
    std::vector<std::string> seen = Seen(doc);
    EXPECT_EQ(
        seen,
        (std::vector<std::string>{
            "warning TopLevelFrame-0/Splitter/Sub1/Splitter/Sub1/Frame: an empty frame (a restore drops it)",
            "warning TopLevelFrame-1/Splitter/Sub1/Frame: front tab -1 is out of range (a restore brings the "
            "nearest "
            "to the front)",
        }));
    // editor now shows only in the floating window: a panel twice is another document.
    MainTop(doc).GetSubList("Sub1")->GetSubList("Frame")->SetValue("TabIDs",
                                                                   std::vector<std::string>{"meters"});
    seen = Seen(doc);
    // Only the last finding is checked here: the repeated panel is reported at the second frame
    // that shows it, the floating one.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(
        seen.back(),
        "warning TopLevelFrame-1/Splitter/Sub1/Frame: panel type \"meters\" is shown in more than one frame");
}

TEST(Orvws, ATreeTooDeepIsAnErrorAndIsNotFollowedFurther) {
    PropList doc = Document();
    // The floating window's frame becomes a chain of 70 splitters, each the first side of the last.
    PropList* side = doc.GetSubList("TopLevelFrame-1")->GetSubList("Splitter")->GetSubList("Sub1");
    side->RemoveValue("Frame");
    // Seventy nested splitters exceed the 64-level limit, so Validate gives exactly one error for
    // this window, and the frame at the bottom of the chain is never reached.
    for (int i = 0; i < 70; ++i) {
        PropList* splitter = side->NewSubList("Splitter");
        splitter->SetValue("Place", 0.5f);
        side = splitter->NewSubList("Sub1");
    }
    AddFrame(*side, {"meters"});
    std::vector<std::string> seen = Seen(doc);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen.front().find("error TopLevelFrame-1/Splitter"), std::string::npos);
    EXPECT_NE(seen.front().find("deeper than 64 levels"), std::string::npos);
    std::ostringstream out;
    // The outline marks where it stopped reading instead of following the chain down.
    orvws::Dump(doc, out); // says so rather than recursing without end
    EXPECT_NE(out.str().find("(deeper than 64 levels: not read)"), std::string::npos);
}

TEST(Orvws, ADiffNamesMovedPanelsChangedLayoutsSplitsAndTheMaximisedFrame) {
    PropList before = Document();
    // A document compared with itself gives no changes.
    EXPECT_EQ(orvws::Diff(before, before), std::vector<std::string>{});

    // The meters join the browser and mixer; the floating window goes.
    PropList joined = Document();
    joined.RemoveValue("TopLevelFrame-1");
    joined.SetValue("SerCfgMax", std::int32_t(1));
    PropList* frame =
        MainTop(joined).GetSubList("Sub2")->GetSubList("Splitter")->GetSubList("Sub1")->GetSubList("Frame");
    frame->SetValue("TabIDs", std::vector<std::string>{"browser", "mixer", "meters"});
    // Changes come in this order: windows removed, then panels moved, then layout changes per
    // window; a moved panel is named with the window and tabs of the frame it left and the one it
    // joined.
    EXPECT_EQ(orvws::Diff(before, joined),
              (std::vector<std::string>{"window 1 removed (it showed meters)",
                                        "panel meters moved from window 1 frame [meters] to window 0 frame "
                                        "[browser+mixer+meters]",
                                        "window 0: layout V(editor,H(browser+mixer,_)) became "
                                        "V(editor,H(browser+mixer+meters,_))"}));

    // Within a window: the editor joins the browser's frame, whose own tabs did not move.
    PropList within = Document();
    PropList* browsers =
        MainTop(within).GetSubList("Sub2")->GetSubList("Splitter")->GetSubList("Sub1")->GetSubList("Frame");
    browsers->SetValue("TabIDs", std::vector<std::string>{"browser", "mixer", "editor"});
    // "notes" was in no frame before, so it counts as added; the browser frame's own tabs stayed
    // where they were and are not reported.
    MainTop(within).GetSubList("Sub1")->GetSubList("Frame")->SetValue("TabIDs",
                                                                      std::vector<std::string>{"notes"});
    std::vector<std::string> changes = orvws::Diff(before, within);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0],
              "panel editor moved from window 0 frame [editor] to window 0 frame [browser+mixer+editor]");
    EXPECT_EQ(changes[1], "panel notes added in window 0 frame [notes]");

    // Same shape: only the split that moved beyond the tolerance, and the maximised frame.
    PropList moved = Document();
    // The first split moves by 0.05 and is reported; the second moves by 0.005, within the default
    // tolerance, so it is not. Splits are named by the same side path as the maximised frame, here
    // "0" for the root's first side.
    MainTop(moved).SetValue("Place", 0.3f);
    MainTop(moved).GetSubList("Sub2")->GetSubList("Splitter")->SetValue("Place", 0.505f);
    moved.GetSubList("TopLevelFrame-0")->RemoveValue("MaxFramePath");
    EXPECT_EQ(orvws::Diff(before, moved),
              (std::vector<std::string>{"window 0: split at path 0 moved from 0.25 to 0.3",
                                        "window 0: maximised frame at path 00 became none"}));
    // With a tolerance of 0.001 the 0.005 move is reported too, so the count rises from 2 to 3.
    EXPECT_EQ(orvws::Diff(before, moved, 0.001f).size(), 3u) << "a finer tolerance sees the second split";

    // The window's place and its bars.
    PropList placed = Document();
    placed.GetSubList("TopLevelFrame-0")->SetValue("SzPos", std::vector<std::int32_t>{0, 0, 1920, 1080});
    // With "HasToolBar" false the top bar counts as none, though "ToolBarTabType" is still
    // present.
    placed.GetSubList("TopLevelFrame-0")->SetValue("HasToolBar", false);
    EXPECT_EQ(orvws::Diff(before, placed),
              (std::vector<std::string>{"window 0: moved or resized from 40,30 1600x960 to 0,0 1920x1080",
                                        "window 0: top bar tools became none"}));
}

TEST(Orvws, AFolderReportNamesWorkspacesArchivesTheCacheAndWhatTheManagerWouldSkip) {
    orvtest::TempDir dir;
    // The folder holds the manager's layout: user workspaces, archives, and the settings cache
    // "WSMgrCfg" at its top.
    std::filesystem::path saved = dir.Path() / "SavedWorkspaces",
                          archived = dir.Path() / "ArchivedWorkspaces";
    std::filesystem::create_directories(saved);
    std::filesystem::create_directories(archived);
    orvcore::proplist::utils::SavePropList((saved / "UserWorkspace1.xml").u16string(), Document());
    orvcore::proplist::utils::SavePropList((archived / "UserWorkspace1.xml").u16string(), Document());
    PropList old = Document();
    old.SetValue("ORV_Wrkspce", "1.0");
    orvcore::proplist::utils::SavePropList((saved / "Old.xml").u16string(), old);
    // A file that is not .xml still counts among the three files listed, but a checked report
    // lists it as skipped.
    std::ofstream(saved / "notes.txt") << "not a workspace";
    PropList settings;
    settings.SetValue("WorkspaceConfigVersion", "1.1");
    settings.SetValue("FilePaths", std::vector<std::u16string>{(saved / "UserWorkspace1.xml").u16string()});
    settings.SetValue("UserNames", std::vector<std::u16string>{u"Grading"});
    // The cached time differs from the file's, so the report counts the one cached record as
    // changed or gone.
    settings.SetValue("ModifiedTimes", std::vector<std::string>{"20200101T000000"}); // the file changed since
    settings.SetValue("WorkspaceTypes", std::vector<std::int32_t>{1});
    settings.SetValue("BuiltIns", std::vector<std::u16string>{u"Editing", u"Review"});
    PropList* known = settings.NewSubList("BuiltInPanelTypes")->NewSubList("Workspace-0");
    known->SetValue("Name", std::u16string(u"Editing"));
    known->SetValue("PanelTypes", std::vector<std::string>{"editor", "browser"});
    orvcore::proplist::utils::SavePropList((dir.Path() / "WSMgrCfg").u16string(), settings);

    std::ostringstream plain;
    // A plain report returns 0 here; with checking on, the same folder returns 1 and lists its
    // skipped files, and a folder that does not exist returns 2.
    EXPECT_EQ(orvws::ManagerReport(dir.Path().string(), false, plain), 0);
    std::string text = plain.str();
    EXPECT_NE(text.find("version 1.1, 1 cached record(s), 1 changed or gone"), std::string::npos) << text;
    EXPECT_NE(text.find("built-in workspaces still offered: Editing, Review"), std::string::npos) << text;
    EXPECT_NE(text.find("panel types the copy of \"Editing\" knows: editor, browser"), std::string::npos)
        << text;
    EXPECT_NE(text.find("user workspaces (SavedWorkspaces): 3 file(s)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    \"Grading\"  UserWorkspace1.xml\n"), std::string::npos) << text;
    EXPECT_NE(text.find("archives (ArchivedWorkspaces): 1 file(s)\n    \"Grading\"  UserWorkspace1.xml"),
              std::string::npos)
        << text;

    std::ostringstream checked;
    EXPECT_EQ(orvws::ManagerReport(dir.Path().string(), true, checked), 1);
    EXPECT_NE(checked.str().find("skipped: Old.xml: version 1.0, not 1.2"), std::string::npos)
        << checked.str();
    EXPECT_NE(checked.str().find("skipped: notes.txt: not an .xml file"), std::string::npos) << checked.str();

    std::ostringstream missing;
    EXPECT_EQ(orvws::ManagerReport((dir.Path() / "nowhere").string(), false, missing), 2);
}

TEST(Orvws, AMonitorCountOfTwoBillionIsNotBelieved) {
    PropList doc = Document();
    // A count this large is not believed: the outline prints the monitor entry that is there and
    // returns.
    doc.GetSubList("MonitorInfo")->SetValue("Count", std::int32_t(2000000000));
    std::ostringstream out;
    orvws::Dump(doc, out); // returns at once, with the monitor the list holds
    EXPECT_NE(out.str().find("0,0 1920x1080"), std::string::npos);
}

TEST(Orvws, WhatARestoreReadsFromAbsentKeysIsWhatTheToolShows) {
    PropList doc = Document();
    // No count: refused.
    doc.RemoveValue("SerCfgMax");
    // Without "SerCfgMax" a restore refuses the document, so this is an error and comes first.
    EXPECT_EQ(Seen(doc).front(), "error : no window count (\"SerCfgMax\"): a restore refuses the document");
    doc.SetValue("SerCfgMax", std::int32_t(2));
    // A place no screen has.
    doc.GetSubList("TopLevelFrame-1")->SetValue("SzPos", std::vector<std::int32_t>{2147483000, 0, 100, 100});
    EXPECT_EQ(Seen(doc).back(),
              "error TopLevelFrame-1: a place no screen has (\"SzPos\" 2147483000,0 100x100)");
    // The tree on the hidden root's second side is read from there.
    PropList moved = Document();
    PropList* root = moved.GetSubList("TopLevelFrame-1")->GetSubList("Splitter");
    // The floating window's tree is copied to the hidden root's second side and removed from the
    // first; the layout line still reads "meters" from there.
    PropList side = *root->GetSubList("Sub1");
    root->RemoveValue("Sub1");
    *root->NewSubList("Sub2") = side;
    EXPECT_EQ(orvws::LayoutLine(*moved.GetSubList("TopLevelFrame-1")), "meters");
    // A split without its value is at 0, and a side without its flag is hidden.
    MainTop(moved).RemoveValue("Place");
    MainTop(moved).RemoveValue("Sub2Vis");
    std::ostringstream out;
    orvws::Dump(moved, out);
    EXPECT_NE(out.str().find("splitter V (side by side) at 0, second side hidden"), std::string::npos)
        << out.str();
}

TEST(Orvws, TheOutlineNamesTheClosedWindowsTheWorkspaceRemembers) {
    PropList doc = Document();
    // Closed windows are remembered under "WSInstanceData" as numbered "FrameReanim-" records,
    // counted by "FrameReanimMax"; the outline names each with its removed and hidden tabs.
    PropList* data = doc.NewSubList("WSInstanceData");
    PropList* record = data->NewSubList("FrameReanim-0");
    record->SetValue("RemovedTabs", std::vector<std::string>{"meters", "scopes"});
    record->SetValue("HiddenTabs", std::vector<std::string>{"scopes"});
    data->SetValue("FrameReanimMax", std::int32_t(1));
    std::ostringstream out;
    orvws::Dump(doc, out);
    EXPECT_NE(out.str().find("  closed window 0 remembered: meters, scopes; kept hidden: scopes\n"),
              std::string::npos)
        << out.str();
}

TEST(Orvws, JsonStaysJsonWhateverTheDocumentHolds) {
    PropList doc = Document();
    // JSON has no NaN, so this split value must come out as null.
    MainTop(doc).SetValue("Place", std::numeric_limits<float>::quiet_NaN());
    MainTop(doc).GetSubList("Sub1")->GetSubList("Frame")->SetValue(
        "TabIDs", std::vector<std::string>{std::string("ed\xffit\x01or")});
    std::ostringstream json;
    orvws::DumpJson(doc, json);
    EXPECT_NE(json.str().find("\"place\":null"), std::string::npos);
    EXPECT_NE(json.str().find("\"ed\xEF\xBF\xBDit\\u0001or\""), std::string::npos) << json.str();
}
