// The picture of a document: each frame shows its front panel's stand-in colour where the layout
// puts the frame, floating windows where they stand, and the document is never written.
#include "Render.h"

#include "host/core/PropList.h"

#include <cmath>
#include <gtest/gtest.h>

using orvcore::proplist::PropList;

namespace {

void AddFrame(PropList& side, std::string const& type) {
    PropList* frame = side.NewSubList("Frame");
    frame->SetValue("CurrTab", std::int32_t(0));
    frame->SetValue("TabIDs", std::vector<std::string>{type});
}

PropList* Window(PropList& doc, int index, std::vector<std::int32_t> place) {
    PropList* window = doc.NewSubList("TopLevelFrame-" + std::to_string(index));
    window->SetValue("SzPos", place);
    PropList* root = window->NewSubList("Splitter");
    root->SetValue("Orient", false);
    root->SetValue("Place", 0.5f);
    return root;
}

bool Near(canvasor::ColorRGBA a, canvasor::ColorRGBA b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

} // namespace

TEST(OrvwsRender, EachFrameShowsItsPanelsStandInWhereTheLayoutPutsIt) {
    PropList doc;
    doc.SetValue("ORV_Wrkspce", "1.2");
    // The main window: editor on the left quarter, browser on the rest.
    PropList* split = Window(doc, 0, {100, 100, 1200, 800})->NewSubList("Sub1")->NewSubList("Splitter");
    split->SetValue("Orient", true);
    split->SetValue("Place", 0.25f);
    AddFrame(*split->NewSubList("Sub1"), "editor");
    AddFrame(*split->NewSubList("Sub2"), "browser");
    // A floating window with the meters, beside it.
    AddFrame(*Window(doc, 1, {1400, 200, 400, 500})->NewSubList("Sub1"), "meters");
    doc.SetValue("SerCfgMax", std::int32_t(2));
    PropList before = doc;

    EXPECT_EQ(orvws::PanelTypes(doc), (std::vector<std::string>{"browser", "editor", "meters"}));
    EXPECT_FALSE(Near(orvws::StandInColor("editor"), orvws::StandInColor("browser")));
    orvws::RenderOptions options;
    options.monitors = {orvui::ui::RectT(0, 0, 1920, 1080)};
    std::vector<orvws::RenderedFrame> frames;
    canvasor::Image screen = orvws::Render(doc, options, &frames);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frontType, "editor");
    EXPECT_EQ(frames[2].frontType, "meters");
    // The editor's frame takes about a quarter of the main window's width, at its left.
    EXPECT_NEAR(frames[0].rect.width, 1200 / 4, 12);
    EXPECT_LT(frames[0].rect.left, frames[1].rect.left);
    ASSERT_EQ(screen.Width(), 1920);
    // Below the tab rows and off the labels in the middle of each frame.
    EXPECT_TRUE(Near(screen.Pixel(100 + 150, 700), orvws::StandInColor("editor")));
    EXPECT_TRUE(Near(screen.Pixel(100 + 300 + 450, 700), orvws::StandInColor("browser")));
    EXPECT_TRUE(Near(screen.Pixel(1400 + 200, 600), orvws::StandInColor("meters")));
    EXPECT_TRUE(Near(screen.Pixel(1900, 1000), canvasor::ColorRGBA(0, 0, 0, 1))) << "no window there";
    EXPECT_TRUE(doc == before) << "rendering changes nothing in the document";
}

TEST(OrvwsRender, MonitorsFarApartGiveWayToOneScreen) {
    PropList doc;
    doc.SetValue("ORV_Wrkspce", "1.2");
    PropList* monitors = doc.NewSubList("MonitorInfo");
    monitors->SetValue("Count", std::int32_t(2));
    monitors->SetValue("Monitor-0", std::vector<std::int32_t>{0, 0, 1920, 1080});
    monitors->SetValue("Monitor-1", std::vector<std::int32_t>{900000000, 0, 1920, 1080});
    AddFrame(*Window(doc, 0, {100, 100, 800, 600})->NewSubList("Sub1"), "editor");
    doc.SetValue("SerCfgMax", std::int32_t(1));
    canvasor::Image screen = orvws::Render(doc);
    EXPECT_EQ(screen.Width(), 1920);
    EXPECT_EQ(screen.Height(), 1080);
}
