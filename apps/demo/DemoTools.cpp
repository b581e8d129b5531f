// The demo's tool palette: icons drawn in code, the tab with its buttons and options view, and the
// active tool for the timeline.
#include "DemoTools.h"

#include "DemoHost.h"
#include "host/core/TextConversion.h"
#include "host/ui/ImageResourceCache.h"
#include "host/ui/NodeManager.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/canvasor/Canvasor.h"
#include "sharedui/ToolMap.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolsTab.h"
#include "workspace/Workspace.h"

#include <functional>
#include <vector>

namespace orvdemo {

using canvasor::Canvasor;
using canvasor::ColorRGBA;
using orvui::ui::PointF;
using orvui::ui::RectF;
using namespace orvworkspace::sharedui;

namespace {

using Glyph = std::function<void(Canvasor&, ColorRGBA const&)>;

// One tool of the palette. The id is shared by the tool, the ToolMap lookups and activeToolId. The
// icon is the base resource name that RegisterToolIcons extends with state suffixes. The options
// text is what ToolOptionsView shows. The glyph draws the icon onto a 20 by 20 canvas in the given
// ink.
struct ToolEntry {
    long id;
    std::u16string name;
    std::u16string shortcut;
    std::string icon;
    std::u16string options;
    Glyph glyph;
};

// Strokes an open polyline through the points in order. The points must not be empty, because
// front() is read before the loop.
void Line(Canvasor& c, std::vector<PointF> const& points, ColorRGBA const& ink, float width = 1.5f) {
    c.NewPath();
    c.MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        c.LineTo(points[i]);
    }
    c.Stroke(canvasor::Pen{width, ink});
}

// Builds the same path as Line but closes it and fills it with the ink, without a stroke.
void Shape(Canvasor& c, std::vector<PointF> const& points, ColorRGBA const& ink) {
    c.NewPath();
    c.MoveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        c.LineTo(points[i]);
    }
    c.ClosePath();
    c.Fill(ink);
}

// The buttons: each inner list one button, its first tool the one it starts with.
std::vector<std::vector<ToolEntry>> const& Buttons() {
    // Built once, on the first call, and kept for the program's life, so FindEntry's pointers into
    // it stay valid. Tool ids run 1 to 12 with no repeats. Every inner list has at least one
    // entry, which the tab's constructor relies on. Glyph coordinates are in the 20 by 20 icon
    // space.
    static std::vector<std::vector<ToolEntry>> const buttons{
        {{1, u"Selection", u"V", "DemoTool_Select", u"Click a clip to select it; drag to move it.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Shape(c, {{6, 3}, {6, 16}, {9, 13}, {11, 18}, {13, 17}, {11, 12}, {15, 12}}, ink);
          }}},
        {{2, u"Track Select Forward", u"A", "DemoTool_TrackForward", u"Selects every clip from here on.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Line(c, {{4, 5}, {4, 15}}, ink);
              Shape(c, {{7, 6}, {16, 10}, {7, 14}}, ink);
          }},
         {3, u"Track Select Backward", u"Shift+A", "DemoTool_TrackBackward",
          u"Selects every clip up to here.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Line(c, {{16, 5}, {16, 15}}, ink);
              Shape(c, {{13, 6}, {4, 10}, {13, 14}}, ink);
          }}},
        {{4, u"Ripple Edit", u"B", "DemoTool_Ripple", u"Trims an edit and moves the rest along.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Line(c, {{10, 3}, {10, 17}}, ink);
              Line(c, {{4, 7}, {8, 10}, {4, 13}}, ink);
          }},
         {5, u"Rolling Edit", u"N", "DemoTool_Rolling", u"Moves an edit point between two clips.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Line(c, {{10, 3}, {10, 17}}, ink);
              Line(c, {{5, 7}, {2, 10}, {5, 13}}, ink);
              Line(c, {{15, 7}, {18, 10}, {15, 13}}, ink);
          }},
         {6, u"Rate Stretch", u"R", "DemoTool_RateStretch", u"Changes a clip's speed to fill a gap.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Line(c, {{3, 10}, {17, 10}}, ink);
              Line(c, {{6, 6}, {3, 10}, {6, 14}}, ink);
              Line(c, {{14, 6}, {17, 10}, {14, 14}}, ink);
          }}},
        {{7, u"Razor", u"C", "DemoTool_Razor", u"Cuts a clip in two where you click.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Shape(c, {{4, 8}, {16, 4}, {16, 12}, {4, 12}}, ink);
              Line(c, {{4, 14}, {16, 14}}, ink);
          }}},
        {{8, u"Slip", u"Y", "DemoTool_Slip", u"Moves a clip's content within its edits.",
          [](Canvasor& c, ColorRGBA const& ink) {
              c.StrokeRect(RectF(5, 6, 10, 8), canvasor::Pen{1.5f, ink});
              Line(c, {{2, 10}, {18, 10}}, ink);
          }},
         {9, u"Slide", u"U", "DemoTool_Slide", u"Moves a clip and trims its neighbours.",
          [](Canvasor& c, ColorRGBA const& ink) {
              c.FillRect(RectF(6, 6, 8, 8), ink);
              Line(c, {{2, 10}, {5, 10}}, ink);
              Line(c, {{15, 10}, {18, 10}}, ink);
          }}},
        {{10, u"Pen", u"P", "DemoTool_Pen", u"Adds keyframes on a clip's lines.",
          [](Canvasor& c, ColorRGBA const& ink) {
              Shape(c, {{10, 3}, {15, 12}, {10, 17}, {5, 12}}, ink);
          }}},
        {{11, u"Hand", u"H", "DemoTool_Hand", u"Drags the timeline's view.",
          [](Canvasor& c, ColorRGBA const& ink) {
              for (float x : {6.0f, 9.0f, 12.0f, 15.0f}) {
                  Line(c, {{x, 4}, {x, 11}}, ink, 2.0f);
              }
              c.FillRect(RectF(5, 10, 11, 7), ink);
          }}},
        {{12, u"Zoom", u"Z", "DemoTool_Zoom", u"Click to zoom in; Alt-click to zoom out.",
          [](Canvasor& c, ColorRGBA const& ink) {
              c.StrokeRect(RectF(4, 4, 9, 9), canvasor::Pen{1.5f, ink});
              Line(c, {{12, 12}, {17, 17}}, ink, 2.5f);
          }}},
    };
    // The tab's constructor, RegisterToolIcons, FindEntry and FindTool all walk this same order.
    return buttons;
}

// Linear search over every button and sub-tool. It returns null for an id no entry has, so callers
// must check.
ToolEntry const* FindEntry(long id) {
    for (auto const& button : Buttons()) {
        for (ToolEntry const& tool : button) {
            if (tool.id == id) {
                return &tool;
            }
        }
    }
    return nullptr;
}

// One cache for the icons of every button built by any tools tab.
orvui::utility::CanvasorImageResourceCache& IconCache() {
    static orvui::utility::CanvasorImageResourceCache cache;
    return cache;
}

// The active tool, kept outside any tab so that a newly created tab starts on it (1 is Selection).
// ToolChanged writes it; the options view and ActiveToolName read it.
long activeToolId = 1;

// Says what the active tool does, in the palette beside the buttons (or under them in a frame).
class ToolOptionsView : public orvui::ui::UI_SubView {
public:
    // Paints the dark background, then writes "name: options" at x 8. Its y places a 13-unit-tall
    // line in the middle: a 30-high view gives y 8.5. It writes no text when activeToolId matches
    // no entry.
    void UI_Draw(Canvasor& c) override {
        RectF r = UI_GetLocalBounds();
        c.FillRect(r, ColorRGBA(0.2f, 0.2f, 0.22f, 1));
        if (ToolEntry const* tool = FindEntry(activeToolId)) {
            std::string text = orvcore::utility::UTF16to8(tool->name + u": " + tool->options);
            c.DrawText(text, PointF(8, (r.height - 13) / 2), canvasor::Font(),
                       ColorRGBA(0.85f, 0.85f, 0.85f, 1));
        }
    }
};

class DemoToolsTab;
// The most recently constructed tab, which FindTool reads; it is null when there is none.
DemoToolsTab* liveTab = nullptr;

class DemoToolsTab : public ToolsTab {
public:
    // Each inner list of Buttons becomes one ToolPictureButton. Its first tool creates the button
    // with the id 100 plus the tool id, so Ripple Edit (4) gives 104. Later tools are added as its
    // sub-tools.
    DemoToolsTab(orvworkspace::workspace::ManagerBase& manager, orvworkspace::workspace::Workspace* workspace,
                 orvworkspace::workspace::WorkspaceFrameBase* frame)
        : ToolsTab(manager, workspace, frame, true, ToolsTabType, u"Tools", nullptr, false, nullptr) {
        orvui::utility::ResourceManager& resources = *orvui::ui::UI_NodeManager::Get()->GetResourceManager();
        for (auto const& tools : Buttons()) {
            ToolPictureButtonP button;
            for (ToolEntry const& entry : tools) {
                ToolP tool(new Tool(entry.id, entry.name, entry.icon));
                tool->SetShortcutString(entry.shortcut);
                // The button is null at the start of each list, so only the first entry constructs
                // it.
                if (!button) {
                    button = new ToolPictureButton(100 + entry.id, tool, resources, IconCache(), false);
                } else {
                    button->AddSubTool(tool);
                }
            }
            button->NotifyWhenChanged([this](orvui::controls::UI_ControlChangedMessage*) { ToolChanged(); });
            map_.AddButtonToToolTab(this, button);
            // Separators follow the Razor button (7) and the Pen button (10), setting them apart
            // from their neighbours.
            if (tools.front().id == 7 || tools.front().id == 10) {
                AddSeparator(); // the cutting tools and the drawing ones in groups of their own
            }
        }
        SetToolOptionsView(new ToolOptionsView, 320);
        // The palette starts on the tool the timeline shows.
        if (map_.IsToolButtonFromToolID(activeToolId)) {
            map_.GetToolButtonFromToolID(activeToolId)
                ->ActivateButton(map_.GetToolIndexFromToolID(activeToolId));
        }
        // This overwrites any earlier tab, so FindTool targets the newest palette.
        liveTab = this;
    }
    // Clears liveTab only when it still points here. Destroying an older tab then leaves a newer
    // one reachable.
    ~DemoToolsTab() override {
        if (liveTab == this) {
            liveTab = nullptr;
        }
    }
    ToolMap const& GetMap() const { return map_; }

private:
    // Copies the tab's active tool into the shared id, then repaints every top-level window so the
    // options view and the timeline show it. Without a workspace, only the id changes.
    void ToolChanged() {
        activeToolId = GetActiveToolID();
        if (GetWorkspace()) {
            GetWorkspace()->InvalidateTopLevelWindows(); // the timeline and the options show it
        }
    }

    ToolMap map_;
};

class ToolsCreator : public orvworkspace::workspace::TabCreator {
public:
    ToolsCreator()
        : TabCreator(ToolsTabType) {}
    // Returns null when the workspace is not a DemoWorkspace or has no manager, since the tab
    // needs the manager.
    boost::intrusive_ptr<orvworkspace::workspace::TabPanel>
    CreateTabPanel(orvworkspace::workspace::Workspace* workspace,
                   orvworkspace::workspace::WorkspaceFrameBase* frame) const override {
        auto* host = dynamic_cast<DemoWorkspace*>(workspace);
        if (!host || !host->GetManager()) {
            return nullptr; // the chooser needs the manager
        }
        boost::intrusive_ptr<DemoToolsTab> tab(new DemoToolsTab(*host->GetManager(), workspace, frame));
        // A null frame means the tab is wanted as a border element rather than inside a frame.
        if (!frame) {
            tab->ConvertToBorderElement(); // made for a window's edge
        }
        return tab;
    }
};

} // namespace

// Draws four PNGs per tool: normal, pressed, and greyed variants of each. That is 48 images for
// the 12 tools. The names are the icon name plus _N or _R, then _D when greyed, for example
// DemoTool_Razor_R_D.
void RegisterToolIcons(orvui::utility::ResourceManager& resources) {
    for (auto const& tools : Buttons()) {
        for (ToolEntry const& tool : tools) {
            for (bool pressed : {false, true}) {
                for (bool greyed : {false, true}) {
                    canvasor::Image icon(20, 20);
                    Canvasor c(icon);
                    // A face of their own, so that the light glyphs read on a light theme as well.
                    c.FillRect(RectF(0, 0, 20, 20),
                               pressed ? ColorRGBA(0.3f, 0.45f, 0.75f, 1) : ColorRGBA(0.2f, 0.2f, 0.22f, 1));
                    // Grey ink takes precedence over pressed, so a greyed pressed icon draws grey
                    // on the blue face.
                    ColorRGBA ink = greyed    ? ColorRGBA(0.5f, 0.5f, 0.5f, 1)
                                    : pressed ? ColorRGBA(1, 1, 1, 1)
                                              : ColorRGBA(0.85f, 0.85f, 0.88f, 1);
                    tool.glyph(c, ink);
                    resources.AddResource("png", tool.icon + (pressed ? "_R" : "_N") + (greyed ? "_D" : ""),
                                          icon.ToPNG());
                }
            }
        }
    }
}

// The creator is allocated here and handed to the workspace's RegisterTabCreator.
void RegisterToolsCreator(orvworkspace::workspace::Workspace& workspace) {
    workspace.RegisterTabCreator(new ToolsCreator);
}

// Returns an empty string when activeToolId matches no entry.
std::u16string ActiveToolName() {
    ToolEntry const* tool = FindEntry(activeToolId);
    return tool ? tool->name : std::u16string();
}

// Matches the exact UTF-16 name against each entry in Buttons order. It returns the first match
// the live tab's map holds. With no live tab, or no match, it returns the default: a null button
// and subTool -1.
ToolPlace FindTool(std::u16string const& name) {
    if (!liveTab) {
        return {};
    }
    for (auto const& tools : Buttons()) {
        for (ToolEntry const& tool : tools) {
            if (tool.name == name && liveTab->GetMap().IsToolButtonFromToolID(tool.id)) {
                ToolMap const& map = liveTab->GetMap();
                return ToolPlace{map.GetToolButtonFromToolID(tool.id), map.GetToolIndexFromToolID(tool.id)};
            }
        }
    }
    return {};
}

} // namespace orvdemo
