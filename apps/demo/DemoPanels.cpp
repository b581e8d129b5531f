// The eleven demo panels, each painting its own recognisable picture, and their creators.
#include "DemoPanels.h"

#include "DemoTools.h"
#include "host/core/PropList.h"
#include "host/core/TextConversion.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/TabPanel.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvdemo {

using canvasor::Canvasor;
using canvasor::ColorRGBA;
using orvui::ui::RectF;
using orvworkspace::workspace::TabPanel;
using orvworkspace::workspace::Workspace;
using orvworkspace::workspace::WorkspaceFrameBase;

namespace {

// A panel's tab type together with the name shown on its tab and in the Window menu.
struct Kind {
    std::string type;
    std::u16string name;
};

std::vector<Kind> const& Kinds() {
    // The eleven editor panel kinds. This order is the order of PanelTypes, of creator
    // registration and of the editor's Window-menu items.
    static std::vector<Kind> const kinds{
        {"project", u"Project"},          {"media", u"Media Browser"}, {"source", u"Source Monitor"},
        {"program", u"Program Monitor"},  {"timeline", u"Timeline"},   {"effects", u"Effects"},
        {"controls", u"Effect Controls"}, {"meters", u"Audio Meters"}, {"info", u"Info"},
        {"history", u"History"},          {"captions", u"Captions"}};
    return kinds;
}

// An opaque grey whose red, green and blue all equal v.
ColorRGBA Grey(float v) {
    return ColorRGBA(v, v, v, 1);
}

// Defaults to 11-point regular text, the size Rows uses for every row.
canvasor::Font TextFont(float size = 11, bool bold = false) {
    canvasor::Font font;
    font.size = size;
    font.bold = bold;
    return font;
}

// A panel that draws its kind over a dark background.
class DemoPanel : public TabPanel {
public:
    // The tab's title is PanelName(type), so it matches the Window menu.
    DemoPanel(Workspace* workspace, WorkspaceFrameBase* frame, std::string const& type)
        : TabPanel(workspace, frame, true, type, PanelName(type)) {}

    void UI_Draw(Canvasor& c) override {
        RectF r = UI_GetLocalBounds();
        // The dark background goes down first and each subclass paints over it. MonitorPanel
        // covers it completely with a darker fill.
        c.FillRect(r, Grey(0.16f));
        Draw(c, r);
    }

protected:
    virtual void Draw(Canvasor& c, RectF const& r) = 0;

    // Rows of text from the top, as lists and trees show them.
    static void Rows(Canvasor& c, RectF const& r, std::vector<std::string> const& rows, float indent = 8) {
        // The first row sits 8 below the panel's top, and rows are 18 apart.
        float y = r.top + 8;
        for (std::string const& row : rows) {
            // A row is drawn only if 14 units of height remain. For a panel 100 high, rows start
            // at offsets 8, 26, 44, 62 and 80; the sixth, at 98, would need to reach 112, so five
            // rows show.
            if (y + 14 > r.top + r.height) {
                break;
            }
            c.DrawText(row, orvui::ui::PointF(r.left + indent, y), TextFont(), Grey(0.82f));
            y += 18;
        }
    }
};

class ProjectPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        // The first row names the bin, which is saved and restored with the panel's state.
        std::vector<std::string> rows{"Bin: " + bin_};
        for (int i = 1; i <= 12; ++i) {
            // Pads numbers below ten with a zero: 1 gives "Clip 01.mov", 12 gives "Clip 12.mov".
            rows.push_back("  Clip " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".mov");
        }
        Rows(c, r, rows);
    }
    // Saves bin_ under the key "Bin", the same key the load below reads.
    void DoSaveStateData(orvcore::proplist::PropList* list) override { list->SetValue("Bin", bin_); }
    void DoLoadStateData(orvcore::proplist::PropList* list) override { list->GetValue("Bin", bin_); }

private:
    // The bin shown until a saved state replaces it.
    std::string bin_ = "Footage";
};

class MediaPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    // A grid of thumbnails in varied hues.
    void Draw(Canvasor& c, RectF const& r) override {
        // Thumbnails are 64 by 40 with gaps of 8. Only whole thumbnails are drawn, so a panel 300
        // wide fits four per row, at x offsets 8, 80, 152 and 224.
        float w = 64, h = 40, gap = 8;
        int index = 0;
        for (float y = r.top + gap; y + h <= r.top + r.height; y += h + gap) {
            // index keeps counting across rows, so the colour cycle of seven runs on from one row
            // to the next instead of restarting.
            for (float x = r.left + gap; x + w <= r.left + r.width; x += w + gap, ++index) {
                // t runs from 0 to 6/7. Red rises from 0.3 to about 0.73 while blue falls from 0.8
                // to about 0.37.
                float t = float(index % 7) / 7.0f;
                c.FillRect(RectF(x, y, w, h), ColorRGBA(0.3f + 0.5f * t, 0.45f, 0.8f - 0.5f * t, 1));
            }
        }
    }
};

// A monitor: a letterboxed picture with a timecode under it.
class MonitorPanel : public DemoPanel {
public:
    MonitorPanel(Workspace* workspace, WorkspaceFrameBase* frame, std::string const& type, ColorRGBA sky)
        : DemoPanel(workspace, frame, type)
        , sky_(sky) {
        // The tab is tinted with the monitor's sky colour, so source and program can be told apart
        // by their tabs.
        SetTabColor(sky);
    }

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        c.FillRect(r, Grey(0.05f));
        // The width starts 16 below the panel's. The height is capped by 16:9 and by the panel's
        // height less 40, which leaves room for the timecode. The width is then taken back from
        // the height so the picture stays 16:9. For a 400 by 200 panel: w is 384, h is min(216,
        // 160), so h is 160 and w becomes about 284.4.
        float w = std::max(0.0f, r.width - 16);
        float h = std::min(w * 9 / 16, std::max(0.0f, r.height - 40));
        w = h * 16 / 9;
        // Centred across the panel and 8 below its top. In the 400-wide example its left edge is
        // at about 57.8.
        RectF picture(r.left + (r.width - w) / 2, r.top + 8, w, h);
        canvasor::LinearGradient sky;
        sky.from = orvui::ui::PointF(picture.left, picture.top);
        sky.to = orvui::ui::PointF(picture.left, picture.top + picture.height);
        sky.fromColor = sky_;
        sky.toColor = ColorRGBA(0.9f, 0.75f, 0.45f, 1);
        c.FillRect(picture, sky);
        // The ground covers the bottom 30% of the picture.
        c.FillRect(
            RectF(picture.left, picture.top + picture.height * 0.7f, picture.width, picture.height * 0.3f),
            ColorRGBA(0.2f, 0.35f, 0.2f, 1));
        // A fixed timecode, 8 below the picture.
        c.DrawText("00:00:12:05", orvui::ui::PointF(r.left + 8, picture.top + picture.height + 8),
                   TextFont(12, true), ColorRGBA(0.4f, 0.8f, 1, 1));
    }

private:
    ColorRGBA sky_;
};

// Tracks with clips and a playhead; it can be locked against edits.
class TimelinePanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;
    // The only panel of these eleven that can be locked.
    bool IsLockable() const override { return true; }

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        // Tracks are 26 high with 2 between them. The first starts 24 below the top, which leaves
        // space for the tool line.
        float track = 26;
        int n = 0;
        for (float y = r.top + 24; y + track <= r.top + r.height; y += track + 2, ++n) {
            c.FillRect(RectF(r.left, y, r.width, track), Grey(0.22f));
            // n counts tracks from the top; from the fourth track on (n of 3 or more), clips are
            // drawn in the audio green.
            bool audio = n >= 3;
            // Clips are 130 wide and start every 170 units. The first clip's offset is 0, 30 or 60
            // by n modulo 3, so neighbouring tracks are staggered. A clip is drawn whenever it
            // starts left of the right edge.
            for (float x = r.left + 20 + float(n % 3) * 30; x < r.left + r.width; x += 170) {
                c.FillRect(RectF(x, y + 3, 130, track - 6),
                           audio ? ColorRGBA(0.3f, 0.65f, 0.4f, 1) : ColorRGBA(0.35f, 0.45f, 0.85f, 1));
            }
        }
        // The playhead sits at 40% of the panel's width.
        float playhead = r.left + r.width * 0.4f;
        c.FillRect(RectF(playhead, r.top, 2, r.height), ColorRGBA(0.95f, 0.3f, 0.3f, 1));
        // The palette's active tool, as an editor shows it by the timeline's ruler.
        c.DrawText("Tool: " + orvcore::utility::UTF16to8(ActiveToolName()),
                   orvui::ui::PointF(r.left + 8, r.top + 5), TextFont(), Grey(0.85f));
    }
};

class EffectsPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        Rows(c, r,
             {"Video Effects", "  Blur & Sharpen", "  Color Correction", "  Distort", "Audio Effects",
              "  Reverb", "  Equalizer"});
    }
};

// Parameters with slider bars.
class ControlsPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        std::vector<std::pair<std::string, float>> params{
            {"Position", 0.5f}, {"Scale", 0.8f}, {"Rotation", 0.1f}, {"Opacity", 1.0f}, {"Volume", 0.65f}};
        // The same stop rule as Rows, but each row needs 16 units and rows are 22 apart.
        float y = r.top + 10;
        for (auto const& [name, value] : params) {
            if (y + 16 > r.top + r.height) {
                break;
            }
            c.DrawText(name, orvui::ui::PointF(r.left + 8, y), TextFont(), Grey(0.82f));
            // Bars run from 96 to 14 short of the right edge. At a width of 300 a bar is 190 long,
            // and Scale at 0.8 fills 152 of it.
            float barWidth = std::max(0.0f, r.width - 110);
            c.FillRect(RectF(r.left + 96, y + 4, barWidth, 6), Grey(0.3f));
            c.FillRect(RectF(r.left + 96, y + 4, barWidth * value, 6), ColorRGBA(0.35f, 0.6f, 0.95f, 1));
            y += 22;
        }
    }
};

// Level bars; it snaps to the widths of one or two channel pairs.
class MetersPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    // Adds two snap sizes with widths 60 and 120 and a height of 0.
    void DoGetSnapSizes(std::vector<orvui::ui::PointT>& sizes) const override {
        sizes.push_back(orvui::ui::PointT(60, 0));
        sizes.push_back(orvui::ui::PointT(120, 0));
    }
    void Draw(Canvasor& c, RectF const& r) override {
        float levels[] = {0.72f, 0.64f, 0.9f, 0.5f};
        float w = 10;
        for (int i = 0; i < 4; ++i) {
            float x = r.left + 10 + float(i) * (w + 6);
            // A bar's height is its level times the panel's height less 20. Bars stand 10 above
            // the bottom, 10 wide and 16 apart.
            float h = (r.height - 20) * levels[i];
            float bottom = r.top + r.height - 10;
            c.FillRect(RectF(x, bottom - h, w, h), ColorRGBA(0.3f, 0.8f, 0.35f, 1));
            // The part of a bar above 75% of the full height is repainted yellow from the bar's
            // top. For a panel 220 high, full is 200: the 0.9 bar is 180 and has 30 of yellow,
            // while bars at 0.72, 0.64 and 0.5 have none.
            float hot = std::max(0.0f, h - (r.height - 20) * 0.75f);
            c.FillRect(RectF(x, bottom - h, w, hot), ColorRGBA(0.95f, 0.75f, 0.2f, 1));
        }
    }
};

class InfoPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        Rows(c, r,
             {"Clip 04.mov", "Type: Movie", "Video: 3840 x 2160 (1.0)", "Audio: 48000 Hz - Stereo",
              "Duration: 00:01:42:10"});
    }
};

// Timed captions, the one under the playhead marked.
class CaptionsPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        Rows(c, r,
             {"00:01:02:05  Where were you last night?", "00:01:04:18  > Out. Walking.",
              "00:01:07:02  In this rain?", "00:01:09:11  [thunder]", "00:01:12:20  It helps me think."});
    }
};

// The list of steps; closing it throws it away, but its position is kept for the next one.
class HistoryPanel : public DemoPanel {
public:
    using DemoPanel::DemoPanel;

protected:
    void Draw(Canvasor& c, RectF const& r) override {
        std::vector<std::string> rows;
        for (int i = 0; i < 8; ++i) {
            // step_ counts from 0, so the default of 3 marks "Step 4". A loaded value outside 0 to
            // 7 marks no row.
            rows.push_back((i == step_ ? "> " : "  ") + std::string("Step ") + std::to_string(i + 1));
        }
        Rows(c, r, rows);
    }
    void DoSaveStateData(orvcore::proplist::PropList* list) override {
        // Saved as a 32-bit integer under "Step".
        list->SetValue("Step", std::int32_t(step_));
    }
    void DoLoadStateData(orvcore::proplist::PropList* list) override {
        std::int32_t step = 0;
        // step_ is overwritten only when the key is found, so a state without it keeps the current
        // step.
        if (list->GetValue("Step", step)) {
            step_ = step;
        }
    }

private:
    int step_ = 3;
};

class DemoCreator : public orvworkspace::workspace::TabCreator {
public:
    explicit DemoCreator(std::string type)
        : TabCreator(std::move(type)) {}

    boost::intrusive_ptr<TabPanel> CreateTabPanel(Workspace* ws, WorkspaceFrameBase* frame) const override {
        // Each creator holds one type and builds the matching panel. A type that matches none of
        // these tests gets a HistoryPanel.
        std::string const& type = tabType;
        if (type == "project") {
            return new ProjectPanel(ws, frame, type);
        }
        if (type == "media") {
            return new MediaPanel(ws, frame, type);
        }
        if (type == "source") {
            // Source and program differ only in their sky colour: blue for source, red for
            // program.
            return new MonitorPanel(ws, frame, type, ColorRGBA(0.35f, 0.55f, 0.9f, 1));
        }
        if (type == "program") {
            return new MonitorPanel(ws, frame, type, ColorRGBA(0.85f, 0.45f, 0.35f, 1));
        }
        if (type == "timeline") {
            return new TimelinePanel(ws, frame, type);
        }
        if (type == "effects") {
            return new EffectsPanel(ws, frame, type);
        }
        if (type == "controls") {
            return new ControlsPanel(ws, frame, type);
        }
        if (type == "meters") {
            return new MetersPanel(ws, frame, type);
        }
        if (type == "info") {
            return new InfoPanel(ws, frame, type);
        }
        if (type == "captions") {
            return new CaptionsPanel(ws, frame, type);
        }
        return new HistoryPanel(ws, frame, type);
    }
    // Of these kinds, only the effects panel hides when closed.
    bool HidesWhenClosed() const override { return tabType == "effects"; }
    // Only the history panel is thrown away when closed, and it alone keeps its saved state for
    // the panel made next.
    bool ObliteratesWhenClosed() const override { return tabType == "history"; }
    bool SavesStateWhenObliterated() const override { return tabType == "history"; }
};

} // namespace

std::vector<std::string> const& PanelTypes() {
    // Built once from Kinds, keeping its order.
    static std::vector<std::string> const types = [] {
        std::vector<std::string> t;
        for (Kind const& kind : Kinds()) {
            t.push_back(kind.type);
        }
        return t;
    }();
    return types;
}

std::u16string PanelName(std::string const& type) {
    for (Kind const& kind : Kinds()) {
        if (kind.type == type) {
            return kind.name;
        }
    }
    // An unknown type becomes its own name, each char widened to one char16_t; an ASCII type such
    // as "ProgressPanel" reads the same.
    return std::u16string(type.begin(), type.end());
}

void RegisterPanelCreators(Workspace& workspace) {
    // Registers one creator for each of the eleven types.
    for (std::string const& type : PanelTypes()) {
        workspace.RegisterTabCreator(new DemoCreator(type));
    }
}

} // namespace orvdemo
