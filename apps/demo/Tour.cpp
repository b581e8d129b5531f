// The scripted tour: each script line read, checked and carried out through the desktop's real input
// (the shared user actions), a snapshot after every step, and the final document and layout graph.
#include "Tour.h"

#include "DemoHost.h"
#include "DemoTools.h"
#include "frames/WorkspaceFrame.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/Menu.h"
#include "host/ui/Modal.h"
#include "host/ui/ProgressCategoryContainer.h"
#include "host/ui/controls/Controls.h"
#include "layout/DropZone.h"
#include "layout/Frame.h"
#include "layout/FrameDataProxy.h"
#include "layout/LayoutWalk.h"
#include "layout/Splitter.h"
#include "persistence/WorkspaceDocument.h"
#include "sharedui/ConsolePanel.h"
#include "sharedui/ThemeColorEditorPanel.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolPopupMenu.h"
#include "support/UserActions.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/WorkspaceUtils.h"

#include <chrono>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>

namespace orvdemo {

using namespace orvworkspace::workspace;
using orvui::ui::Desktop;
using orvui::ui::PointT;
using orvui::ui::RectT;
namespace utils = orvworkspace::workspace::WorkspaceUtils;

namespace {

std::vector<std::string> Words(std::string const& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

std::string Rest(std::string const& line, std::string const& command) {
    std::size_t at = line.find(command) + command.size();
    std::size_t begin = line.find_first_not_of(" \t", at);
    std::size_t end = line.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : line.substr(begin, end - begin + 1);
}

DropZone::DropType ZoneNamed(std::string const& name) {
    for (auto zone : {DropZone::Left, DropZone::Right, DropZone::Top, DropZone::Bottom, DropZone::Center}) {
        if (orvtest::ZoneName(zone) == name) {
            return zone;
        }
    }
    throw TourError("unknown drop zone '" + name + "' (left, right, top, bottom or center)");
}

// The user's actions say what went wrong in an error of their own; the tour reports it as its own.
template <typename Action> void AsTourStep(Action&& action) {
    try {
        action();
    } catch (orvtest::UserActionError const& e) {
        throw TourError(e.what());
    }
}

struct TabPlace {
    WorkspaceFrame* frame = nullptr;
    long index = -1;
};

TabPlace Find(Workspace const& workspace, std::string const& type) {
    long index = -1;
    TabPanel* panel = utils::FindFirstTabOfType(workspace, type, &index);
    auto* frame = panel ? dynamic_cast<WorkspaceFrame*>(panel->GetFrame()) : nullptr;
    if (!frame) {
        throw TourError("no panel of type '" + type + "' is shown");
    }
    return {frame, index};
}

// One window's split tree as Graphviz nodes and edges: splitters with their orientation, frames
// with their tabs, placeholders dashed. Node numbers continue across windows.
class DotWriter : public LayoutVisitor {
public:
    DotWriter(std::ostream& out, int& next)
        : out_(out)
        , next_(next) {}
    void EnterSplitter(Splitter& s) override {
        int id = Node(std::string("shape=diamond,label=\"") + (s.IsVertical() ? "|" : "--") + "\"");
        parents_.push_back(id);
    }
    void LeaveSplitter(Splitter&) override { parents_.pop_back(); }
    void VisitPlaceholder(FrameDataProxy&) override { Node("shape=box,style=dashed,label=\"closed frame\""); }
    void VisitFrame(Frame& f) override {
        std::string label;
        if (auto* tabbed = dynamic_cast<WorkspaceFrame*>(f.GetHostInterface())) {
            for (long i = 0; i < tabbed->GetTabCount(); ++i) {
                label += (i ? "\\n" : "") + tabbed->GetTabPanel(i)->GetTabType();
            }
        }
        Node("shape=box,label=\"" + label + "\"");
    }

private:
    int Node(std::string const& attributes) {
        int id = next_++;
        out_ << "  n" << id << " [" << attributes << "];\n";
        if (!parents_.empty()) {
            out_ << "  n" << parents_.back() << " -> n" << id << ";\n";
        }
        return id;
    }
    std::ostream& out_;
    int& next_;
    std::vector<int> parents_;
};

} // namespace

Tour::Tour(DemoApp& app, std::filesystem::path outFolder)
    : app_(app)
    , out_(std::move(outFolder)) {
    std::filesystem::create_directories(out_);
    Snapshot("start");
}

char const* Tour::BuiltInScript() {
    return "# The diagnostics: commands typed in the console start jobs in the progress panel,\n"
           "# whose work shows in the thread panel; then back to editing.\n"
           "menu Diagnostics\n"
           "# A light theme, loaded with the theme editor's file dialog; dark again after.\n"
           "theme light.xml\n"
           "console render.previews 3\n"
           "console audio.conform 1\n"
           "theme dark.xml\n"
           "menu Editing\n"
           "# Split a frame: the effect controls go to the right of the program monitor.\n"
           "drag controls onto program right\n"
           "# Float the info panel, then dock it back under the timeline.\n"
           "float info 1700 400\n"
           "drag info onto timeline bottom\n"
           "maximize timeline\n"
           "maximize timeline\n"
           "# Close the meters from the Window menu and bring them back in their place.\n"
           "menu Audio Meters\n"
           "menu Audio Meters\n"
           "# Pick the razor on the palette, then the rolling edit from its button's menu.\n"
           "tool Razor\n"
           "tool Rolling Edit\n"
           "new My Edit\n"
           "menu Color\n"
           "# An update puts a Captions panel into Editing, after the effect controls; the\n"
           "# user's copy takes it beside them, where the user moved them.\n"
           "release captions\n"
           "menu Editing\n"
           "switch My Edit\n"
           "reset\n";
}

void Tour::Run(std::string const& line) {
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') {
        return;
    }
    DemoWorkspace& workspace = app_.GetWorkspace();
    Manager& manager = app_.GetManager();
    std::string const& command = w[0];
    auto need = [&](std::size_t n, char const* usage) {
        if (w.size() != n) {
            throw TourError(std::string("usage: ") + usage);
        }
    };
    // Opens the Window menu with a press on its title and clicks an item, as a hand would; the first
    // time, a snapshot shows the menu open. A dialog the item opens is answered by answer.
    auto choose = [&](std::u16string const& item,
                      std::function<void(orvui::ui::UI_ModalWindow&)> answer = {}) {
        bool first = !menuShown_;
        menuShown_ = true;
        AsTourStep([&] {
            orvtest::ChooseMenuItem(
                app_.GetAppWindow(), 0, item,
                [&](orvui::utility::MenuWindow&) {
                    if (first) {
                        Snapshot("window-menu");
                    }
                },
                answer);
        });
    };
    // A dialog's button clicked, or the dialog cancelled when it has no such button.
    auto press = [](orvui::ui::UI_ModalWindow& dialog, char const* button) {
        if (orvui::ui::UI_Node* node = dialog.UI_FindNodeByID(button)) {
            orvtest::ClickNode(node);
        } else {
            dialog.CancelModal();
        }
    };
    if (command == "switch" || command == "new") {
        std::u16string name = orvcore::utility::UTF8to16(Rest(line, command));
        if (name.empty()) {
            throw TourError("usage: " + command + " NAME");
        }
        if (command == "new") {
            // The name typed into the library's dialog and confirmed (and a workspace of that name
            // replaced when it asks).
            int turn = 0;
            choose(u"New Workspace...", [&](orvui::ui::UI_ModalWindow& dialog) {
                if (turn++ == 0) {
                    orvtest::Type(name);
                    Snapshot("new-workspace-dialog");
                } else {
                    press(dialog, "OK");
                }
            });
            if (manager.GetCurrentWorkspace() != name) {
                throw TourError("the workspace '" + Rest(line, command) + "' was not made");
            }
        } else {
            if (!manager.HasNamedWorkspace(name)) {
                throw TourError("no workspace called '" + Rest(line, command) + "'");
            }
            choose(name); // the workspaces head the Window menu
        }
    } else if (command == "drag") {
        need(5, "drag TYPE onto TYPE ZONE");
        DropZone::DropType zone = ZoneNamed(w[4]);
        TabPlace from = Find(workspace, w[1]);
        TabPlace onto = Find(workspace, w[3]);
        // A snapshot with the pointer in the zone: the overlay and where the panel would land.
        AsTourStep([&] {
            orvtest::DragTabToZone(from.frame, from.index, onto.frame, zone, [&] { Snapshot("drag-over"); });
        });
    } else if (command == "float") {
        need(4, "float TYPE X Y");
        TabPlace from = Find(workspace, w[1]);
        PointT target;
        try {
            target = PointT(std::stoi(w[2]), std::stoi(w[3]));
        } catch (std::logic_error const&) {
            throw TourError("usage: float TYPE X Y (X and Y whole numbers)");
        }
        AsTourStep([&] { orvtest::DragTabTo(from.frame, from.index, target); });
    } else if (command == "maximize") {
        // The pointer over the frame, then the ` key, taken as the display takes it.
        need(2, "maximize TYPE");
        TabPlace place = Find(workspace, w[1]);
        orvtest::MoveTo(orvtest::Middle(place.frame->UI_GetGlobalRect()));
        if (!app_.HandleShortcut(U'`')) {
            throw TourError("the frame of '" + w[1] + "' cannot be maximised");
        }
    } else if (command == "toggle") {
        need(2, "toggle TYPE");
        std::u16string item = DemoApp::WindowMenuItemOf(w[1]);
        if (item.empty()) {
            throw TourError("unknown panel type '" + w[1] + "'");
        }
        choose(item);
    } else if (command == "reset") {
        // The Window menu's reset, confirmed in the library's dialog.
        need(1, "reset");
        if (!manager.HasCurrentWorkspace()) {
            throw TourError("no current workspace to reset");
        }
        bool asked = false;
        choose(u"Reset Workspace...", [&](orvui::ui::UI_ModalWindow& dialog) {
            if (!asked) {
                asked = true;
                Snapshot("reset-dialog");
            }
            press(dialog, "OK");
        });
        if (!asked) {
            throw TourError("the reset was not offered");
        }
    } else if (command == "release") {
        need(2, "release captions");
        if (w[1] != "captions") {
            throw TourError("no release brings '" + w[1] + "'");
        }
        app_.ReleaseCaptions();
    } else if (command == "menu") {
        // A press on the menu bar's Window title, then a click on the item, as a hand would.
        choose(orvcore::utility::UTF8to16(Rest(line, command)));
    } else if (command == "tool") {
        // Clicks on the palette, as a hand would: a button not yet active is activated by a click;
        // a sub-tool not yet selected is chosen from the menu a second click opens.
        std::string name = Rest(line, command);
        ToolPlace place = FindTool(orvcore::utility::UTF8to16(name));
        if (!place.button) {
            throw TourError("no tool called '" + name + "' on the palette");
        }
        AsTourStep([&] {
            orvworkspace::sharedui::ToolPictureButton& button = *place.button;
            bool active = button.IsDown();
            if (!active) {
                orvtest::Click(orvtest::Middle(button.UI_GetGlobalRect()));
            }
            if (button.GetSelectedToolIndex() != place.subTool) {
                orvtest::Click(orvtest::Middle(button.UI_GetGlobalRect()));
                if (auto* menu = button.GetPopupMenu()) {
                    Snapshot("tool-menu"); // the menu open, before the choice
                    orvtest::Click(orvtest::Middle(menu->GetButtonGlobalRect(std::size_t(place.subTool))));
                }
            }
        });
    } else if (command == "console") {
        // A click into the console's command line, the line typed key by key, then Enter, as a
        // hand would; then time for the jobs it starts to show in the other panels.
        std::string text = Rest(line, command);
        if (text.empty()) {
            throw TourError("usage: console TEXT");
        }
        TabPlace place = Find(workspace, orvworkspace::sharedui::ConsolePanel::GetTabType());
        auto* console =
            dynamic_cast<orvworkspace::sharedui::ConsolePanel*>(place.frame->GetTabPanel(place.index));
        if (!console || !console->GetConsoleView()->UI_IsShown()) {
            throw TourError("the console is not shown");
        }
        AsTourStep([&] {
            orvtest::ClickTab(place.frame, place.index);
            orvtest::Click(orvtest::Middle(console->GetConsoleView()->UI_GetGlobalRect()));
            orvtest::Type(orvcore::utility::UTF8to16(text));
            orvtest::PressKey(orvui::ui::key::Enter);
        });
        LetJobsRun();
    } else if (command == "theme") {
        // The theme editor's tab brought to the front, its Load button pressed and the file dialog
        // answered with a double click on the file's row, then its Reload button: as a hand would.
        need(2, "theme FILE");
        TabPlace place = Find(workspace, orvworkspace::sharedui::ThemeColorEditorPanel::GetTabType());
        auto* editor = dynamic_cast<orvworkspace::sharedui::ThemeColorEditorPanel*>(
            place.frame->GetTabPanel(place.index));
        std::u16string file = orvcore::utility::UTF8to16(w[1]);
        bool listed = false;
        orvui::ui::ScopedModalDriver driver([&](orvui::ui::UI_ModalWindow& modal) {
            listed = orvtest::ChooseFileInDialog(modal, file);
            if (!listed) {
                modal.CancelModal();
            }
        });
        AsTourStep([&] {
            orvtest::ClickTab(place.frame, place.index);
            orvtest::ClickNode(editor->UI_FindNodeByID("LoadThemeFileButton"));
            if (!listed) {
                throw TourError("the theme file dialog offers no '" + w[1] + "'");
            }
            orvtest::ClickNode(editor->UI_FindNodeByID("ReloadThemeFileButton"));
        });
    } else if (command == "snapshot") {
        need(2, "snapshot NAME");
        Snapshot(w[1]);
        return;
    } else {
        throw TourError("unknown command '" + command + "'");
    }
    Snapshot(command);
}

void Tour::LetJobsRun() {
    // Until every job is a third of the way (or done), at most two seconds: the main thread takes
    // the jobs' reports, and the desktop's clock moves so that the thread panel refreshes.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        Desktop::Get().AdvanceTime(0.1);
        bool going = false;
        for (auto const& job : orvui::utility::ProgressCategoryContainer::GetInstance().GetJobs()) {
            going = going || (job.state == orvui::utility::JobState::Running && job.fraction < 0.34f);
        }
        if (!going || std::chrono::steady_clock::now() > until) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Desktop::Get().AdvanceTime(0.1);
}

void Tour::RunScript(std::istream& script) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        ++number;
        try {
            Run(line);
        } catch (TourError const& e) {
            throw TourError("line " + std::to_string(number) + ": " + e.what());
        }
    }
}

void Tour::Snapshot(std::string const& name) {
    std::ostringstream file;
    file << std::setw(2) << std::setfill('0') << step_++ << "-" << name << ".png";
    std::filesystem::path path = out_ / file.str();
    Desktop::Get().Snapshot().WritePNG(path.string());
    snapshots_.push_back(path);
    if (!describe_.empty()) {
        std::ofstream where(describe_);
        app_.Describe(where);
    }
}

void Tour::SetDescribeFile(std::filesystem::path file) {
    describe_ = std::move(file);
    if (!describe_.empty()) {
        std::ofstream where(describe_);
        app_.Describe(where);
    }
}

void Tour::WriteFinalDocuments() {
    DemoWorkspace& workspace = app_.GetWorkspace();
    orvcore::proplist::PropList document;
    SaveWorkspace(workspace, document, app_.GetManager().GetCurrentWorkspace());
    std::ofstream(out_ / "workspace.xml") << orvcore::proplist::utils::DocumentText(document);
    std::ofstream dot(out_ / "layout.dot");
    dot << "digraph layout {\n";
    int next = 0;
    for (TopLevelWindow* window : workspace.GetWindows()) {
        // The window's layout in one line heads its part of the graph, for reading without a viewer.
        dot << "  // " << utils::LayoutString(*window) << "\n";
        DotWriter writer(dot, next);
        WalkLayout(window->GetLayoutManager()->GetRootSplitter(), writer);
    }
    dot << "}\n";
}

} // namespace orvdemo
