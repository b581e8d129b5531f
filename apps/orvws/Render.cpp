// Rendering a document: stand-in panels for its types, a host without a layout file (the document
// given is never written), the restore, and the screen.
#include "Render.h"

#include "Examine.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/PropList.h"
#include "host/ui/Desktop.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "hosting/Host.h"
#include "persistence/WorkspaceDocument.h"
#include "workspace/TabPanel.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace orvws {

using orvcore::proplist::PropList;

namespace {

// No picture is drawn wider or taller than this many pixels.
constexpr std::int32_t MaxPictureSide = 16384;

// A panel standing in for one the document names: its colour, and its type written in the middle.
class StandIn : public orvworkspace::workspace::TabPanel {
public:
    StandIn(orvworkspace::workspace::Workspace* ws, orvworkspace::workspace::WorkspaceFrameBase* frame,
            std::string const& type)
        : TabPanel(ws, frame, false, type, std::u16string(type.begin(), type.end())) {}
    void UI_Draw(canvasor::Canvasor& c) override {
        orvui::ui::RectF r = UI_GetLocalBounds();
        c.FillRect(r, StandInColor(GetTabType()));
        canvasor::TextMetrics size = c.MeasureText(GetTabType(), canvasor::Font());
        if (size.width + 8 < r.width && size.height + 8 < r.height) {
            c.DrawText(GetTabType(),
                       orvui::ui::PointF((r.width - size.width) / 2, (r.height - size.height) / 2),
                       canvasor::Font(), canvasor::ColorRGBA(1, 1, 1, 0.9f));
        }
    }
};

// A stand-in along a window edge: as thick as a tool palette usually is (the document does not say
// how thick the host's own bar is).
class BarStandIn : public StandIn {
public:
    BarStandIn(orvworkspace::workspace::Workspace* ws, orvworkspace::workspace::WorkspaceFrameBase* frame,
               std::string const& type, bool across, std::int32_t thickness)
        : StandIn(ws, frame, type)
        , across_(across)
        , thickness_(thickness) {}

private:
    void DoGetSnapSizes(std::vector<orvworkspace::workspace::PointT>& sizes) const override {
        sizes.push_back(across_ ? orvworkspace::workspace::PointT(0, thickness_)
                                : orvworkspace::workspace::PointT(thickness_, 0));
    }
    bool across_;
    std::int32_t thickness_;
};

// The types of the document's static bars, and whether each runs across (top, bottom) or down.
std::map<std::string, bool> Bars(PropList const& document) {
    std::map<std::string, bool> bars;
    for (int i = 0;; ++i) {
        PropList const* window = document.GetSubList("TopLevelFrame-" + std::to_string(i));
        if (!window) {
            break;
        }
        for (auto [key, across] : {std::pair{"ToolBarTabType", true}, std::pair{"StatBarTabType", true},
                                   std::pair{"LeftBarTabType", false}, std::pair{"RightBarTabType", false}}) {
            std::string type;
            if (window->GetValue(key, type) && !type.empty()) {
                bars.emplace(type, across);
            }
        }
    }
    return bars;
}

void Collect(PropList const& list, std::set<std::string>& types, int depth) {
    if (depth > 64) {
        return;
    }
    for (char const* key : {"TabIDs", "ReanimTabs"}) {
        std::vector<std::string> found;
        if (list.GetValue(key, found)) {
            types.insert(found.begin(), found.end());
        }
    }
    for (char const* key : {"ToolBarTabType", "LeftBarTabType", "RightBarTabType", "StatBarTabType"}) {
        std::string type;
        if (list.GetValue(key, type) && !type.empty()) {
            types.insert(type);
        }
    }
    for (std::string const& key : list.Keys()) {
        if (PropList const* sub = list.GetSubList(key)) {
            Collect(*sub, types, depth + 1);
        }
    }
}

} // namespace

canvasor::ColorRGBA StandInColor(std::string const& type) {
    // A hue from the name, at a brightness the label reads on.
    std::size_t hash = std::hash<std::string>()(type);
    float hue = float(hash % 360);
    orvui::ui::ThemeKeyValue key{hue, 0.45f, 0.55f, 1, true};
    return key.ToColor();
}

std::vector<std::string> PanelTypes(PropList const& document) {
    std::set<std::string> types;
    Collect(document, types, 0);
    return std::vector<std::string>(types.begin(), types.end());
}

canvasor::Image Render(PropList const& document, RenderOptions const& given,
                       std::vector<RenderedFrame>* frames) {
    std::vector<orvui::ui::RectT> monitors = given.monitors;
    if (monitors.empty()) {
        for (orvcore::geom::Rect const& m : SavedMonitors(document)) {
            if (m.width > 0 && m.height > 0) {
                monitors.push_back(m);
            }
        }
    }
    // The picture covers every monitor: monitors that would make it absurdly large (a damaged
    // document's, far apart) give way to the usual single screen.
    if (!monitors.empty()) {
        // (Positions are looked at before any arithmetic: a damaged one may be near the integer limit.)
        bool far = false;
        for (orvui::ui::RectT const& m : monitors) {
            far = far || std::abs(std::int64_t(m.left)) > MaxPictureSide * 8 ||
                  std::abs(std::int64_t(m.top)) > MaxPictureSide * 8 || m.width > MaxPictureSide ||
                  m.height > MaxPictureSide;
        }
        orvui::ui::RectT area = monitors.front();
        for (orvui::ui::RectT const& m : monitors) {
            area = far ? area : area.Union(m);
        }
        if (far || area.width > MaxPictureSide || area.height > MaxPictureSide) {
            monitors.clear();
        }
    }
    orvworkspace::hosting::HostOptions options;
    options.display = orvworkspace::hosting::Display::Headless;
    options.monitors = monitors;
    options.menuTitles = given.menuTitles;
    std::u16string name;
    options.title = document.GetValue("UserName", name) && !name.empty() ? name : u"orvws";
    orvworkspace::hosting::Host host(options); // no layout file: nothing is written
    std::map<std::string, bool> bars = Bars(document);
    std::int32_t thickness = given.barThickness;
    for (std::string const& type : PanelTypes(document)) {
        if (auto bar = bars.find(type); bar != bars.end()) {
            bool across = bar->second;
            host.AddPanelType(type, [type, across, thickness](auto* ws, auto* frame) {
                return new BarStandIn(ws, frame, type, across, thickness);
            });
        } else {
            host.AddPanelType(type, [type](auto* ws, auto* frame) { return new StandIn(ws, frame, type); });
        }
    }
    orvworkspace::workspace::RestoreWorkspace(host.GetWorkspace(), document, true, true, false);
    // The document does not say which panel had the keyboard focus: no frame is drawn as focused.
    orvui::ui::UI_NodeManager::Get()->SetFocusLeaf(nullptr, 0);
    if (frames) {
        for (orvworkspace::workspace::TopLevelWindow* window : host.GetWorkspace().GetWindows()) {
            for (unsigned long i = 0; i < window->GetFrameCount(); ++i) {
                orvworkspace::workspace::WorkspaceFrame* frame = window->GetFrame(i);
                if (frame && frame->GetFrontTabPanel()) {
                    frames->push_back({frame->GetFrontTabPanel()->GetTabType(), frame->UI_GetGlobalRect()});
                }
            }
        }
    }
    return orvui::ui::Desktop::Get().Snapshot();
}

} // namespace orvws
