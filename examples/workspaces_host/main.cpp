// workspaces_host: named workspaces kept by the library's manager. Two built-in arrangements are
// described in code; the user's changes to them are kept in a preferences folder, so the next start
// opens a workspace as it was left (and the main window where it was). It lists the workspaces.
//
//   workspaces_host PREFERENCES_FOLDER [WORKSPACE]     (headless without a screen)
#include <orvworkspace/host/core/TextConversion.h>
#include <orvworkspace/host/ui/canvasor/Canvasor.h>
#include <orvworkspace/hosting/Host.h>
#include <orvworkspace/manager/Manager.h>
#include <orvworkspace/manager/WorkspaceProviders.h>
#include <orvworkspace/persistence/WorkspaceBuilder.h>
#include <orvworkspace/workspace/TabPanel.h>

#include <cstdio>
#include <string>

using namespace orvworkspace;
using workspace::FrameBuilder;
using workspace::SplitterBuilder;

// A panel that fills itself with a grey of its own.
class Panel : public workspace::TabPanel {
public:
    Panel(workspace::Workspace* ws, workspace::WorkspaceFrameBase* frame, std::string const& type, float grey)
        : TabPanel(ws, frame, false, type, std::u16string(type.begin(), type.end()))
        , grey_(grey) {}
    void UI_Draw(canvasor::Canvasor& c) override {
        c.FillRect(UI_GetLocalBounds(), canvasor::ColorRGBA(grey_, grey_, grey_, 1));
    }

private:
    float grey_;
};

// "Editing": the viewer over the timeline, the browser beside them. "Review": the viewer alone
// beside the notes.
class BuiltIns : public workspace::BuiltInWorkspaceProviderBase {
public:
    void GetWorkspaces(std::vector<std::u16string>& out) override {
        out.insert(out.end(), {u"Editing", u"Review"});
    }
    std::unique_ptr<workspace::WorkspaceBuilder> CreateWorkspaceBuilder(std::u16string const& name,
                                                                        workspace::Workspace& ws) override {
        auto builder = std::make_unique<workspace::WorkspaceBuilder>(ws, true, false);
        std::unique_ptr<workspace::BuilderBase> root;
        auto frame = [](char const* type) { return std::make_unique<FrameBuilder>(type); };
        // Side by side (true) or one over the other (false).
        auto split = [](bool sideBySide, auto first, auto second) {
            return std::make_unique<SplitterBuilder>(sideBySide, std::move(first), std::move(second));
        };
        if (name == u"Editing") {
            root = split(true, frame("browser"), split(false, frame("viewer"), frame("timeline")));
        } else if (name == u"Review") {
            root = split(true, frame("viewer"), frame("notes"));
        } else {
            return nullptr;
        }
        builder->AddWindow(std::move(root), orvui::ui::RectT(40, 30, 1280, 800), "");
        return builder;
    }
};

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: workspaces_host PREFERENCES_FOLDER [WORKSPACE]\n");
        return 2;
    }
    BuiltIns builtIns; // outlives the host, which keeps a pointer to it
    hosting::HostOptions options;
    options.title = u"Workspaces";
    options.preferencesFolder = argv[1];
    hosting::Host host(options);
    float grey = 0.2f; // each type a little lighter
    for (char const* type : {"browser", "viewer", "timeline", "notes"}) {
        grey += 0.15f;
        host.AddPanelType(type, [type = std::string(type), grey](auto* ws, auto* frame) {
            return new Panel(ws, frame, type, grey);
        });
    }
    workspace::Manager& manager = host.UseManager(&builtIns);
    // A panel type a later release puts into a built-in reaches the users' own copies of it.
    manager.SetNewPanelTypesNotice([](std::u16string const& name, auto const& merged, bool) {
        for (workspace::MergedPanelType const& panel : merged) {
            std::printf("%s now has %s\n", orvcore::utility::UTF16to8(name).c_str(), panel.tabType.c_str());
        }
    });
    std::string wanted = argc > 2 ? argv[2] : "Editing";
    if (!host.StartWorkspace(std::u16string(wanted.begin(), wanted.end()))) {
        std::fprintf(stderr, "workspaces_host: no workspace called %s\n", wanted.c_str());
        return 1;
    }
    std::vector<std::u16string> names;
    manager.GetWorkspaces(names);
    for (std::u16string const& name : names) {
        std::printf("%s%s\n", std::string(name.begin(), name.end()).c_str(),
                    name == manager.GetCurrentWorkspace() ? " (current)" : "");
    }
    return host.Run();
}
