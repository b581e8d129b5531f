/*
 * Three fuzz targets and a writer of their seeds. PropListReader checks that the one-pass reader
 * and the element tree agree, and that writing a read document settles after its first write.
 * WorkspaceRestore restores a document into a headless Host whose workspace already has a layout.
 * A refused document must leave that workspace as it was, and a save, restore and save must keep
 * the same panel objects and the same document. ManagerStart splits its input into manager
 * settings and workspace files in a preferences folder, switches through every listed workspace,
 * and checks that a second Manager lists the same names. Every finding goes through Fail, which
 * prints the input's name and aborts.
 */
#include "FuzzTargets.h"

#include "host/core/Error.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/core/PropListXml.h"
#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "layout/LayoutManager.h"
#include "manager/Manager.h"
#include "persistence/WorkspaceBuilder.h"
#include "persistence/WorkspaceDocument.h"
#include "support/BuiltInWorkspaces.h"
#include "support/LayoutBuilder.h"
#include "workspace/TabCreator.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace orvfuzz {

using namespace orvworkspace::workspace;
using orvcore::proplist::PropList;
using orvui::ui::RectT;
namespace utils = orvcore::proplist::utils;

namespace {

// A function-local static, so the name set by SetInputName lasts across calls; while it is empty,
// Fail leaves out the " in " part of its message.
std::string& InputName() {
    static std::string name;
    return name;
}

// Aborting turns every finding into a crash that the fuzzing engine records with its input; detail
// goes on a line of its own and is usually the document text.
[[noreturn]] void Fail(std::string const& what, std::string const& detail = "") {
    std::fprintf(stderr, "fuzz finding%s%s: %s\n%s\n", InputName().empty() ? "" : " in ", InputName().c_str(),
                 what.c_str(), detail.c_str());
    std::abort();
}

// The one writer used both for messages and for the text comparisons, so both always see the same
// form.
std::string Text(PropList const& list) {
    return utils::DocumentText(list);
}

// A panel that keeps a line of state, so that documents carry panel state through a restore.
class StatePanel : public TabPanel {
public:
    StatePanel(Workspace* ws, WorkspaceFrameBase* frame, std::string const& type)
        : TabPanel(ws, frame, true, type, orvcore::utility::UTF8to16(type)) {}

private:
    // Saving and loading under the same key carries a panel's state through a save and a restore,
    // so a round trip that dropped panel state would change the saved document.
    void DoSaveStateData(PropList* list) override { list->SetValue("state", state_); }
    void DoLoadStateData(PropList* list) override { list->GetValue("state", state_); }
    std::string state_ = "fresh";
};

// Returns the two flags as given, so this one creator makes the plain, the hiding and the
// obliterated kinds that Host registers.
class StatePanelCreator : public TabCreator {
public:
    StatePanelCreator(std::string type, bool hides, bool obliterates)
        : TabCreator(std::move(type))
        , hides_(hides)
        , obliterates_(obliterates) {}
    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        return new StatePanel(ws, frame, tabType);
    }
    bool HidesWhenClosed() const override { return hides_; }
    bool ObliteratesWhenClosed() const override { return obliterates_; }

private:
    bool hides_;
    bool obliterates_;
};

// A host application window on a fresh headless desktop with a workspace attached to it and the
// panel kinds documents name: plain ones, one that hides when closed, one that is obliterated.
struct Host {
    // The desktop is reset first, so each Host starts from a fresh headless desktop whatever an
    // earlier input left there.
    Host() {
        orvui::ui::Desktop::Reset();
        namespace style = orvui::ui::style;
        app = orvui::ui::Desktop::Get().CreateNativeWindow(
            u"Fuzz", style::Popup | style::Caption | style::SizingFrame | style::Visible, 0, 0,
            orvui::ui::RectT(100, 80, 1000, 700));
        workspace = new Workspace;
        for (char const* type : {"editor", "browser", "mixer"}) {
            workspace->RegisterTabCreator(new StatePanelCreator(type, false, false));
        }
        workspace->RegisterTabCreator(new StatePanelCreator("scope", true, false));
        workspace->RegisterTabCreator(new StatePanelCreator("notes", false, true));
        workspace->AttachToClientApp(nullptr, nullptr, app, nullptr, false);
    }
    // The workspace is released before the window it was attached to is destroyed, and the desktop
    // is reset last.
    ~Host() {
        workspace.reset();
        orvui::ui::Desktop::Get().DestroyNativeWindow(app);
        orvui::ui::Desktop::Reset();
    }
    // A copy would destroy the same window and reset the desktop a second time.
    Host(Host const&) = delete;
    Host& operator=(Host const&) = delete;

    // Stays 0 until the constructor creates the window.
    orvui::ui::NativeWindow app = 0;
    boost::intrusive_ptr<Workspace> workspace;
};

// Every panel the workspace holds: tabs, hidden tabs (of frames, of placeholders and of closed
// windows) and static bars.
std::set<TabPanel*> Panels(Workspace& workspace) {
    // A set compares panels by address, so a panel reached twice is counted once, and two panels
    // of the same type are still told apart.
    std::set<TabPanel*> panels;
    auto frame = [&](WorkspaceFrame& f) {
        for (long t = 0; t < f.GetTabCount(); ++t) {
            panels.insert(f.GetTabPanel(t));
        }
        for (auto const& hidden : f.HiddenTabs()) {
            panels.insert(hidden.get());
        }
    };
    for (TopLevelWindow* window : workspace.GetWindows()) {
        for (unsigned long f = 0; f < window->GetFrameCount(); ++f) {
            frame(*window->GetFrame(f));
        }
        // Hidden frames go through the same lambda, so their tabs and hidden tabs count too.
        for (auto const& hidden : window->HiddenFrames()) {
            frame(*hidden);
        }
        for (auto side :
             {LayoutManager::Top, LayoutManager::Left, LayoutManager::Right, LayoutManager::Bottom}) {
            if (window->HasStaticElement(side)) {
                panels.insert(window->GetStaticElement(side));
            }
        }
    }
    // Panels held only by the records of closed windows, which no window reaches.
    for (auto const& record : workspace.GetRemovedWindowData()) {
        for (auto const& hidden : record->hiddenPanels) {
            panels.insert(hidden.get());
        }
    }
    return panels;
}

// What the user sees: every window's layout string.
std::string Screen(Workspace& workspace) {
    // One layout string per window, in the order GetWindows gives, each ending in a newline.
    std::string screen;
    for (TopLevelWindow* window : workspace.GetWindows()) {
        screen += WorkspaceUtils::LayoutString(*window) + "\n";
    }
    return screen;
}

void CheckStructure(Workspace& workspace, char const* when) {
    for (TopLevelWindow* window : workspace.GetWindows()) {
        // While a frame is maximised the others are hidden without their branches changing.
        LayoutManager* layout = window->GetLayoutManager();
        std::string problem = layout->StructureProblem(layout->GetMaximizedFrame() == nullptr);
        if (!problem.empty()) {
            // The message carries the window's layout, its sizes and whether it is main, hidden or
            // minimised, enough to rebuild the case by hand.
            RectT client = window->GetLayoutManager()->GetContainingRect();
            Fail(std::string("a split tree is broken ") + when,
                 problem + "\nwindow " + WorkspaceUtils::LayoutString(*window) +
                     (window->IsMain() ? " (main)" : "") + ", layout rectangle " +
                     std::to_string(client.width) + " x " + std::to_string(client.height) +
                     (window->UI_IsShown() ? "" : ", hidden") + ", client " +
                     std::to_string(window->UI_GetLocalBounds().width) + " x " +
                     std::to_string(window->UI_GetLocalBounds().height) +
                     (window->UI_IsMinimized() ? ", minimised" : ""));
        }
    }
}

} // namespace

// Set before a target runs, so that a later Fail names the input.
void SetInputName(std::string const& name) {
    InputName() = name;
}

void PropListReader(std::uint8_t const* data, std::size_t size) {
    std::string text(reinterpret_cast<char const*>(data), size);
    // What the one-pass reader accepts, the element tree reads the same.
    PropList fast;
    // Only texts the one-pass reader accepts are compared; a text it refuses skips this check.
    if (orvcore::proplist::detail::ReadAsWritten(text, fast, false)) {
        PropList full;
        try {
            orvcore::proplist::detail::ReadWithElementTree(text, full, u"", false);
        } catch (orvcore::config::Error const& error) {
            Fail("read in one pass, refused by the element tree: " +
                     orvcore::utility::UTF16to8(error.Message()),
                 text);
        }
        // A text both readers accept must give equal lists.
        if (full != fast) {
            Fail("the one pass and the element tree read a text differently", text);
        }
    }
    PropList list;
    try {
        // Only the library's Error counts as a refusal; any other exception is left to escape as a
        // finding.
        utils::ReadPropList(text, list);
    } catch (orvcore::config::Error const&) {
        return; // refused with the library's error: fine
    }
    std::string written = Text(list);
    PropList again;
    try {
        utils::ReadPropList(written, again);
    } catch (orvcore::config::Error const& error) {
        Fail("a written document is refused: " + orvcore::utility::UTF16to8(error.Message()), written);
    }
    // Numbers are written with six significant digits, so a value read with more comes back
    // rounded; from the first write on, the text is a fixed point.
    if (Text(again) != written) {
        Fail("writing a read document again changes it", written);
    }
}

void WorkspaceRestore(std::uint8_t const* data, std::size_t size) {
    PropList document;
    try {
        utils::ReadPropList(std::string(reinterpret_cast<char const*>(data), size), document);
    } catch (orvcore::config::Error const&) {
        return;
    }
    // The Host is made only after the parse succeeds, so unreadable inputs never set up a desktop.
    Host host;
    Workspace& workspace = *host.workspace;
    // The layout includes scope, which hides when closed, so the restore has a real workspace with
    // such a panel to replace.
    orvtest::BuildLayout(*workspace.GetMainTopLevelWindow(), "V(editor,H(browser+scope,mixer))");
    std::set<TabPanel*> before = Panels(workspace);
    std::string screenBefore = Screen(workspace);
    try {
        RestoreWorkspace(workspace, document, true, true, false);
    } catch (orvcore::config::Error const&) {
        // A refusal must leave both the screen and the panel objects, compared by address, exactly
        // as they were.
        if (Screen(workspace) != screenBefore || Panels(workspace) != before) {
            Fail("a refused document changed the workspace", screenBefore + "--\n" + Screen(workspace));
        }
        return;
    }
    CheckStructure(workspace, "after a restore");
    PropList saved;
    // This save of the restored state becomes the reference for the round trip.
    SaveWorkspace(workspace, saved, u"");
    std::set<TabPanel*> panels = Panels(workspace);
    // Held, so that a panel the restore drops can still be named.
    std::vector<boost::intrusive_ptr<TabPanel>> held(panels.begin(), panels.end());
    // The workspace already holds everything the saved document describes, so the panel objects
    // are expected to stay the same.
    RestoreWorkspace(workspace, saved, true, true, false);
    CheckStructure(workspace, "after restoring a saved document");
    // Since the comparison is by address, a panel replaced by a new one of the same type appears
    // under both lost and made.
    if (std::set<TabPanel*> now = Panels(workspace); now != panels) {
        std::string lost, made;
        for (TabPanel* panel : panels) {
            lost += now.count(panel) ? "" : panel->GetTabType() + " ";
        }
        for (TabPanel* panel : now) {
            made += panels.count(panel) ? "" : panel->GetTabType() + " ";
        }
        Fail("restoring a saved document lost or made panels",
             "lost: " + lost + "\nmade: " + made + "\n" + Text(saved));
    }
    PropList again;
    SaveWorkspace(workspace, again, u"");
    // A second save after the round trip must give the same document as the first.
    if (!(again == saved)) {
        Fail("save, restore and save again differ", Text(saved) + "\n-- then --\n" + Text(again));
    }
}

namespace {

// A preferences folder of the process's own, emptied for each input.
std::filesystem::path const& PrefsFolder() {
    // Made once per process: mkdtemp replaces the XXXXXX with a unique name and creates the
    // folder, or returns null, and then Fail aborts.
    static std::filesystem::path const folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvfuzz-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        if (!made) {
            Fail("no temporary folder");
        }
        std::filesystem::path path = made;
        // The lambda captures nothing; it calls PrefsFolder again, which by then returns the
        // static already made.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(PrefsFolder(), ec);
        });
        return path;
    }();
    return folder;
}

std::u16string U16(std::filesystem::path const& path) {
    return orvcore::utility::UTF8to16(path.string());
}

} // namespace

void ManagerStart(std::uint8_t const* data, std::size_t size) {
    namespace fs = std::filesystem;
    fs::path prefs = PrefsFolder();
    std::error_code ec;
    // Everything from the last input is removed and both subfolders are made again, so each input
    // starts from an empty folder.
    fs::remove_all(prefs, ec);
    fs::create_directories(prefs / "SavedWorkspaces");
    fs::create_directories(prefs / "ArchivedWorkspaces");
    std::string input(reinterpret_cast<char const*>(data), size);
    std::vector<std::string> parts;
    // The input is split on PartSeparator into at most 16 parts, and anything after the 16th part
    // is dropped. Input with no separator gives one part, and empty input gives one empty part, so
    // parts[0] always exists.
    for (std::size_t at = 0;;) {
        std::size_t next = input.find(PartSeparator, at);
        parts.push_back(input.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos || parts.size() == 16) {
            break;
        }
        at = next + std::string(PartSeparator).size();
    }
    auto write = [](fs::path const& path, std::string const& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    write(prefs / "WSMgrCfg", parts[0]);
    // Odd parts go to saved and even parts to archived, numbered (i+1)/2: parts 1 and 2 become
    // UserWorkspace1.xml in each folder, and parts 3 and 4 become UserWorkspace2.xml.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        fs::path folder = prefs / (i % 2 ? "SavedWorkspaces" : "ArchivedWorkspaces");
        write(folder / ("UserWorkspace" + std::to_string((i + 1) / 2) + ".xml"), parts[i]);
    }
    Host host;
    orvtest::BuildLayout(*host.workspace->GetMainTopLevelWindow(), "V(editor,browser)");
    orvtest::BuiltIns builtIns;
    std::vector<std::u16string> listed;
    {
        Manager manager(*host.workspace, U16(prefs / "SavedWorkspaces"), U16(prefs / "ArchivedWorkspaces"),
                        U16(prefs / "WSMgrCfg"), &builtIns, false);
        manager.Initialize();
        manager.GetWorkspaces(listed);
        // A refused switch is fine, but the split trees are checked after every switch, refused or
        // not.
        for (std::u16string const& name : listed) {
            try {
                manager.SetCurrentWorkspace(name);
            } catch (orvcore::config::Error const&) {
                // a workspace that cannot be opened is refused: fine
            }
            CheckStructure(*host.workspace, "after a switch");
        }
        try {
            manager.FlushManagerSettings();
        } catch (orvcore::config::Error const&) {
        }
        // The list after the flush is what the next start is expected to show.
        std::vector<std::u16string> after;
        manager.GetWorkspaces(after);
        listed = after;
    }
    Manager again(*host.workspace, U16(prefs / "SavedWorkspaces"), U16(prefs / "ArchivedWorkspaces"),
                  U16(prefs / "WSMgrCfg"), &builtIns, false);
    again.Initialize();
    std::vector<std::u16string> relisted;
    again.GetWorkspaces(relisted);
    // The vectors are compared element by element, so the next start must list the same names in
    // the same order.
    if (relisted != listed) {
        // Each name ends in "|" so that empty names and where one name stops still show in the
        // message.
        std::string a, b;
        for (auto const& n : listed) {
            a += orvcore::utility::UTF16to8(n) + "|";
        }
        for (auto const& n : relisted) {
            b += orvcore::utility::UTF16to8(n) + "|";
        }
        Fail("the next start lists other workspaces", a + "\n" + b);
    }
}

} // namespace orvfuzz

namespace orvfuzz {

// Writes one subfolder of seed files for each target.
void WriteSeeds(std::string const& folder) {
    namespace fs = std::filesystem;
    for (char const* target : {"proplist", "restore", "manager"}) {
        fs::create_directories(fs::path(folder) / target);
    }
    auto write = [&](char const* target, std::string const& name, std::string const& bytes) {
        std::ofstream(fs::path(folder) / target / name, std::ios::binary) << bytes;
    };
    std::vector<std::string> documents;
    struct Arrangement {
        char const* name;
        char const* layout;
        void (*extra)(Workspace&);
    };
    // Each arrangement is a layout string plus an optional step for what a layout string cannot
    // express: floating windows, static bars, a maximised frame and closed items.
    Arrangement const arrangements[] = {
        {"one-frame", "editor", nullptr},
        {"tabs", "editor+browser+mixer+notes", nullptr},
        {"splits", "V(editor,H(browser+scope,V(mixer,notes)))", nullptr},
        {"floating", "V(editor,browser)",
         [](Workspace& ws) {
             orvui::ui::RectT rect(300, 200, 400, 300);
             TopLevelWindowP floating = ws.AddTopLevelWindow(false, &rect);
             floating->UI_Show(true);
             orvtest::BuildLayout(*floating, "H(mixer,scope)");
         }},
        {"bar-and-maximised", "V(editor,H(browser,mixer))",
         [](Workspace& ws) {
             TopLevelWindow* main = ws.GetMainTopLevelWindow();
             // A static bar on top, then frame 1 maximised, so the seed carries both.
             main->SetStaticElement("notes", LayoutManager::Top, true);
             main->GetLayoutManager()->SetMaximizedFrame(main->GetFrame(1)->GetLMFrame());
         }},
        {"closed", "V(editor+scope,H(browser,mixer+notes))",
         [](Workspace& ws) {
             TopLevelWindow* main = ws.GetMainTopLevelWindow();
             ws.RemoveTab(main->GetFrame(0), 1L, true, true); // a hidden tab
             ws.RemoveTab(main->GetFrame(2), 1L, true, true); // remembered closed tab
             ws.RemoveTab(main->GetFrame(1), 0L, true, true); // a whole frame closed: a placeholder
             // The floating window is shown and given a layout before it is removed, so that the
             // removed window is remembered with a frame and its panel.
             orvui::ui::RectT rect(300, 200, 400, 300);
             TopLevelWindowP floating = ws.AddTopLevelWindow(false, &rect);
             floating->UI_Show(true);
             orvtest::BuildLayout(*floating, "scope");
             ws.RemoveWindow(floating.get(), true); // a closed window remembered
         }},
    };
    // Each arrangement gets its own Host; its saved text seeds both the restore and the proplist
    // targets and is kept, in order, for the manager seeds.
    for (Arrangement const& arrangement : arrangements) {
        Host host;
        orvtest::BuildLayout(*host.workspace->GetMainTopLevelWindow(), arrangement.layout);
        if (arrangement.extra) {
            arrangement.extra(*host.workspace);
        }
        PropList document;
        SaveWorkspace(*host.workspace, document, orvcore::utility::UTF8to16(arrangement.name));
        std::string text = Text(document);
        write("restore", std::string(arrangement.name) + ".xml", text);
        write("proplist", std::string(arrangement.name) + ".xml", text);
        documents.push_back(text);
    }
    // One value of every kind, with markup characters, non-ASCII text and bytes including a zero,
    // so the reader starts from each form.
    PropList kinds;
    kinds.SetValue("text", std::string("caf\xc3\xa9 <&>"));
    kinds.SetValue("wide", std::u16string(u"\u00e9t\u00e9"));
    kinds.SetByteString("bytes", std::string("\x00\x01\xff", 3));
    kinds.SetValue("signed", std::int32_t(-7));
    kinds.SetValue("unsigned", std::uint32_t(4000000000u));
    kinds.SetValue("float", 0.25f);
    kinds.SetValue("double", 1e300);
    kinds.SetValue("flag", true);
    kinds.SetValue("names", std::vector<std::string>{"a", "b"});
    kinds.SetValue("wide names", std::vector<std::u16string>{u"x"});
    kinds.SetValue("numbers", std::vector<std::int32_t>{1, -2, 3});
    kinds.NewSubList("nested")->NewSubList("deeper")->SetValue("leaf", false);
    write("proplist", "kinds.xml", Text(kinds));

    PropList settings;
    settings.SetValue("WorkspaceConfigVersion", std::string("1.1"));
    settings.SetValue("BuiltIns", std::vector<std::u16string>{u"Editing", u"Mixing"});
    std::string settingsText = Text(settings);
    write("proplist", "settings.xml", settingsText);
    std::string separator = PartSeparator;
    write("manager", "settings-only", settingsText);
    // In order: settings, saved workspace 1 from "splits", archived workspace 1 from "splits",
    // saved workspace 2 from "floating".
    write("manager", "two-workspaces",
          settingsText + separator + documents[2] + separator + documents[2] + separator + documents[3]);
    // The settings part is empty, followed by "closed" as both saved and archived workspace 1.
    write("manager", "no-settings", separator + documents[5] + separator + documents[5]);
}

} // namespace orvfuzz
