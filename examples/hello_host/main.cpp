// hello_host: three docked panels; their arrangement is saved on the way out and restored at start.
// On a screen it is interactive (drag tabs, split, float, close); headless it starts and stops.
#include <orvworkspace/host/ui/canvasor/Canvasor.h>
#include <orvworkspace/hosting/Host.h>
#include <orvworkspace/workspace/TabPanel.h>
#include <orvworkspace/workspace/TopLevelWindow.h>

using namespace orvworkspace;

// A panel that fills itself with its colour.
class Swatch : public workspace::TabPanel {
public:
    Swatch(workspace::Workspace* ws, workspace::WorkspaceFrameBase* frame, std::string type,
           canvasor::ColorRGBA c)
        : TabPanel(ws, frame, false, type, std::u16string(type.begin(), type.end()))
        , color_(c) {}
    void UI_Draw(canvasor::Canvasor& c) override { c.FillRect(UI_GetLocalBounds(), color_); }

private:
    canvasor::ColorRGBA color_;
};

int main(int argc, char** argv) {
    hosting::HostOptions options;
    options.title = u"Hello";
    options.layoutFile = argc > 1 ? argv[1] : "hello-layout.xml";
    hosting::Host host(options);
    for (auto [type, color] : {std::pair{"editor", canvasor::ColorRGBA(0.8f, 0.3f, 0.3f, 1)},
                               std::pair{"browser", canvasor::ColorRGBA(0.3f, 0.6f, 0.3f, 1)},
                               std::pair{"mixer", canvasor::ColorRGBA(0.3f, 0.3f, 0.8f, 1)}}) {
        host.AddPanelType(type, [type = std::string(type), color = color](auto* ws, auto* frame) {
            return new Swatch(ws, frame, type, color);
        });
    }
    host.Start([](workspace::TopLevelWindow& main) {
        auto* editor = main.CreateRootFrame("editor", true, true);
        main.AddTabbedFrame(editor, "browser", workspace::LayoutManager::Right);
        main.AddTabbedFrame(editor, "mixer", workspace::LayoutManager::Bottom);
    });
    return host.Run();
}
