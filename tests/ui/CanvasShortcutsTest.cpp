// The canvas draws the common cases itself (opaque rectangles on whole pixels, clips noted until
// cairo needs them, glyphs tinted once, small gradients rendered once). Each scene here is drawn
// through the canvas and again through plain cairo calls, and the two images must agree pixel for
// pixel: the shortcuts may only be faster, never different.
#include "support/ImageCompare.h"

#include "host/ui/canvasor/Canvasor.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using canvasor::Canvasor;
using canvasor::ColorRGBA;
using canvasor::Font;
using canvasor::Image;
using canvasor::LinearGradient;
using orvui::ui::PointF;
using orvui::ui::RectF;

namespace {

// The canvas's operations done the long way, straight through cairo.
class PlainCairo {
public:
    explicit PlainCairo(Image& image)
        : cr_(cairo_create(image.Surface())) {}
    ~PlainCairo() {
        cairo_surface_flush(cairo_get_target(cr_));
        cairo_destroy(cr_);
    }
    PlainCairo(PlainCairo const&) = delete;
    PlainCairo& operator=(PlainCairo const&) = delete;

    void FillRect(RectF const& r, ColorRGBA const& color) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
        Fill(color);
    }
    void FillRect(RectF const& r, LinearGradient const& g) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
        cairo_pattern_t* pattern = cairo_pattern_create_linear(g.from.x, g.from.y, g.to.x, g.to.y);
        cairo_pattern_add_color_stop_rgba(pattern, 0, g.fromColor.r, g.fromColor.g, g.fromColor.b,
                                          g.fromColor.a);
        cairo_pattern_add_color_stop_rgba(pattern, 1, g.toColor.r, g.toColor.g, g.toColor.b, g.toColor.a);
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
        cairo_fill(cr_);
    }
    void NewPath() { cairo_new_path(cr_); }
    void MoveTo(PointF p) { cairo_move_to(cr_, p.x, p.y); }
    void LineTo(PointF p) { cairo_line_to(cr_, p.x, p.y); }
    void ClosePath() { cairo_close_path(cr_); }
    void Fill(ColorRGBA const& c) {
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_fill(cr_);
    }
    void DrawText(std::string const& utf8, PointF p, Font const& font, ColorRGBA const& c) {
        cairo_select_font_face(cr_, font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, font.size);
        cairo_font_extents_t extents;
        cairo_font_extents(cr_, &extents);
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_move_to(cr_, p.x, p.y + extents.ascent);
        cairo_show_text(cr_, utf8.c_str());
        cairo_new_path(cr_);
    }
    void Save() { cairo_save(cr_); }
    void Restore() { cairo_restore(cr_); }
    void Translate(float dx, float dy) { cairo_translate(cr_, dx, dy); }
    void Rotate(float radians) { cairo_rotate(cr_, radians); }
    void ClipRect(RectF const& r) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
        cairo_clip(cr_);
    }
    void PushOpacity() { cairo_push_group(cr_); }
    void PopOpacity(float opacity) {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, opacity);
    }

private:
    cairo_t* cr_;
};

ColorRGBA const Ground(0.16f, 0.17f, 0.2f, 1);
ColorRGBA const Red(0.9f, 0.1f, 0.1f, 1);
ColorRGBA const Green(0.2f, 0.7f, 0.3f, 1);
ColorRGBA const Blue(0.25f, 0.45f, 0.95f, 1);
ColorRGBA const Ink(0.93f, 0.93f, 0.93f, 1);

// Nested translations and clips, with clips noted but not yet needed when their level ends, text
// that must be clipped by what is pending, and everything that must fall back to cairo: rectangles
// and clips off the pixel grid, translucent colours, turned space, opacity layers and paths.
template <class Painter> void Scene(Painter& p) {
    p.FillRect(RectF(0, 0, 320, 120), Ground);
    p.Save();
    p.Translate(10, 20);
    p.ClipRect(RectF(0, 0, 60, 40));
    p.FillRect(RectF(-5, -5, 100, 100), Red);
    p.Save();
    p.Translate(30, 10);
    p.ClipRect(RectF(0, 0, 50, 50)); // inside both: 40..70 × 30..60
    p.FillRect(RectF(0, 0, 200, 200), Green);
    p.DrawText("Clipped", PointF(2, 2), Font(), Ink);
    p.Restore();
    p.DrawText("outer clip only", PointF(0, 24), Font(), Ground);
    p.FillRect(RectF(10.5f, 5, 10, 10), Blue);                // half a pixel off the grid
    p.FillRect(RectF(0, 0, 20, 8), ColorRGBA(0, 0, 1, 0.5f)); // translucent
    p.FillRect(RectF(50, 30, -8, -6), Blue);                  // drawn backwards: the same pixels as forwards
    p.Save();
    p.ClipRect(RectF(100, 100, 10, 10)); // outside the outer clip: nothing shows
    p.FillRect(RectF(0, 0, 200, 200), Blue);
    p.DrawText("hidden", PointF(100, 100), Font(), Ink);
    p.Restore();
    p.Restore();

    p.Save();
    p.Translate(0.5f, 0.25f); // everything after it is off the grid
    p.FillRect(RectF(100, 10, 20, 20), Green);
    p.ClipRect(RectF(100, 10, 10, 10));
    p.FillRect(RectF(100, 10, 20, 20), Red);
    p.Restore();

    p.Save();
    p.ClipRect(RectF(130.5f, 40, 20, 20)); // a soft-edged clip
    p.FillRect(RectF(125, 35, 30, 30), Blue);
    p.Restore();

    p.Save();
    p.Translate(170, 50);
    p.Rotate(0.3f);
    p.FillRect(RectF(0, 0, 20, 10), Red);
    p.DrawText("turned", PointF(0, 12), Font(), Ink);
    p.Restore();

    p.Save();
    p.ClipRect(RectF(200, 0, 40, 40));
    p.PushOpacity();
    p.FillRect(RectF(190, 5, 40, 40), Green);
    p.PopOpacity(0.5f);
    p.Restore();

    for (float x : {250.0f, 280.0f, 280.0f, 300.25f}) { // the same gradient moved, repeated, off the grid
        p.FillRect(RectF(x, 70, 16, 24), LinearGradient{PointF(x, 70), PointF(x, 94), Red, Blue});
    }
    p.Save();
    p.ClipRect(RectF(255, 96, 60, 20)); // gradients reaching far beyond their rectangles, cut by a clip
    p.FillRect(RectF(250, 95, 30, 25), LinearGradient{PointF(-300, -700), PointF(-300, 900), Green, Red});
    p.FillRect(RectF(282, 95, 16, 25), LinearGradient{PointF(-500, 0), PointF(900, 0), Blue, Green});
    p.FillRect(RectF(300, 95, 20, 25), LinearGradient{PointF(-40, -90), PointF(700, 400), Red, Green});
    p.Restore();
    p.Save();
    p.Translate(200, 60);
    p.ClipRect(RectF(0, 0, 30, 30)); // only noted when the inner level begins a path
    p.Save();
    p.NewPath();
    p.MoveTo(PointF(0, 0));
    p.LineTo(PointF(60, 0));
    p.LineTo(PointF(0, 60));
    p.ClosePath();
    p.Restore(); // the path outlives the level it was begun at, as cairo's does
    p.Fill(Red);
    p.Restore();
    p.Save();
    p.Translate(250, 0);
    p.ClipRect(RectF(0, 0, 12, 12)); // a path drawn under a clip still only noted
    p.NewPath();
    p.MoveTo(PointF(0, 0));
    p.LineTo(PointF(30, 0));
    p.LineTo(PointF(0, 30));
    p.ClosePath();
    p.Fill(Blue);
    p.Restore();
    p.Save();
    p.ClipRect(RectF(300, 110, -20, -10)); // a clip drawn backwards
    p.FillRect(RectF(270, 90, 60, 30), Green);
    p.Restore();
    p.DrawText("unclipped at the end", PointF(100, 100), Font(), Ink);
}

// A glyph: a ring of coverage with soft edges.
Image Glyph() {
    Image glyph(9, 9);
    cairo_t* cr = cairo_create(glyph.Surface());
    cairo_arc(cr, 4.5, 4.5, 3.2, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(glyph.Surface());
    return glyph;
}

// Draws a scene through the canvas on one image and through plain cairo on the other.
template <typename DrawScene> void DrawBothWays(Image& fast, Image& plain, DrawScene draw) {
    {
        Canvasor c(fast);
        draw(c);
    }
    {
        PlainCairo p(plain);
        draw(p);
    }
}

// An opaque colour as a pixel holds it (eight bits a channel).
ColorRGBA AsDrawn(ColorRGBA const& color) {
    Image pixel(1, 1);
    {
        PlainCairo p(pixel);
        p.FillRect(RectF(0, 0, 1, 1), color);
    }
    return pixel.Pixel(0, 0);
}

// The largest difference in any channel between two images of one size, in levels of 255.
int LargestDifference(Image const& a, Image const& b) {
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            ColorRGBA p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (float d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}) {
                largest = std::max(largest, int(std::lround(std::fabs(d) * 255)));
            }
        }
    }
    return largest;
}

// The address space the process has mapped, in KiB.
long MappedKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        long kib = 0;
        if (std::sscanf(line.c_str(), "VmSize: %ld kB", &kib) == 1) {
            return kib;
        }
    }
    return -1;
}

} // namespace

TEST(CanvasShortcuts, AgreeWithCairoPixelForPixel) {
    Image fast(320, 120), plain(320, 120);
    DrawBothWays(fast, plain, [](auto& painter) { Scene(painter); });
    EXPECT_EQ(orvtest::PixelsDiffering(fast, plain), 0);
    // The scene is not trivially equal: the nested clip left its green square, the pending clip
    // outside the outer one hid what was drawn under it, and the paths stayed inside their clips.
    EXPECT_NE(fast.Pixel(75, 35), fast.Pixel(45, 35));
    EXPECT_EQ(fast.Pixel(205, 65), plain.Pixel(205, 65));
    EXPECT_NE(fast.Pixel(205, 65), AsDrawn(Ground));
    EXPECT_EQ(fast.Pixel(235, 65), AsDrawn(Ground));
    EXPECT_NE(fast.Pixel(252, 2), AsDrawn(Ground));
    EXPECT_EQ(fast.Pixel(262, 2), fast.Pixel(0, 0));
}

// Each device pixel of two images, which may be denser than their logical size.
int DevicePixelsDiffering(Image const& a, Image const& b) {
    if (a.PixelWidth() != b.PixelWidth() || a.PixelHeight() != b.PixelHeight()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.PixelHeight(); ++y) {
        for (int x = 0; x < a.PixelWidth(); ++x) {
            differing += !(a.DevicePixel(x, y) == b.DevicePixel(x, y));
        }
    }
    return differing;
}

TEST(CanvasShortcuts, AHighDensityImageIsLeftToCairoAndStillAgrees) {
    {
        // The canvas keeps a font's ascent as found on a plain image; a denser one must not use it.
        Image once(8, 8);
        Canvasor c(once);
        c.DrawText("M", PointF(0, 0), Font(), Ink);
    }
    Image fast(320, 120, 2), plain(320, 120, 2);
    DrawBothWays(fast, plain, [](auto& painter) { Scene(painter); });
    EXPECT_EQ(DevicePixelsDiffering(fast, plain), 0);
}

// A transform cairo refuses puts the context in error; so does an unmatched Restore.
template <class Painter> void FailingScene(Painter& p) {
    p.FillRect(RectF(0, 0, 60, 40), Ground);
    p.Save();
    p.Translate(NAN, 0);
    p.Restore();
    p.FillRect(RectF(0, 0, 20, 20), Red);
    p.Restore();
    p.FillRect(RectF(20, 0, 20, 20), Red);
    p.DrawText("Mg", PointF(2, 2), Font{"DejaVu Sans", 17, false}, Ink);
}

TEST(CanvasShortcuts, NothingIsDrawnOnceTheContextFails) {
    Image fast(60, 40), plain(60, 40);
    DrawBothWays(fast, plain, [](auto& painter) { FailingScene(painter); });
    EXPECT_EQ(orvtest::PixelsDiffering(fast, plain), 0);
    EXPECT_EQ(fast.Pixel(5, 5), AsDrawn(Ground));
    EXPECT_EQ(fast.Pixel(25, 5), AsDrawn(Ground));
    // The failed context's label left nothing behind for the next canvas in that font.
    Image label(60, 40), plainLabel(60, 40);
    DrawBothWays(label, plainLabel, [](auto& painter) {
        painter.DrawText("Mg", PointF(2, 2), Font{"DejaVu Sans", 17, false}, Ink);
    });
    EXPECT_EQ(orvtest::PixelsDiffering(label, plainLabel), 0);
}

TEST(CanvasShortcuts, AClipMadeAfterTheContextIsHandedOutHoldsForIt) {
    Image image(60, 40);
    {
        Canvasor c(image);
        c.FillRect(RectF(0, 0, 60, 40), Ground);
        cairo_t* cr = c.Context();
        c.ClipRect(RectF(0, 0, 10, 10));
        cairo_rectangle(cr, 0, 0, 50, 30);
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_fill(cr);
        c.FillRect(RectF(0, 0, 60, 40), Blue); // clipped as well
    }
    EXPECT_EQ(image.Pixel(5, 5), AsDrawn(Blue)) << "drawn inside the clip";
    EXPECT_EQ(image.Pixel(20, 5), AsDrawn(Ground)) << "nothing outside it";
}

TEST(CanvasShortcuts, AGlyphTakesEachInkAndLandsOnWholePixels) {
    Image glyph = Glyph();
    Image tinted(40, 20), masked(40, 20), offGrid(40, 20);
    for (Image* image : {&tinted, &masked, &offGrid}) {
        Canvasor c(*image);
        c.FillRect(RectF(0, 0, 40, 20), Ground);
    }
    {
        Canvasor c(tinted);
        c.DrawImageTinted(glyph, RectF(3, 4, 9, 9), Ink);
        c.DrawImageTinted(glyph, RectF(20, 4, 9, 9), Red); // a second ink on the same glyph
    }
    {
        cairo_t* cr = cairo_create(masked.Surface());
        for (auto [x, ink] : {std::pair<double, ColorRGBA>{3, Ink}, {20, Red}}) {
            cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
            cairo_mask_surface(cr, glyph.Surface(), x, 4);
        }
        cairo_destroy(cr);
        cairo_surface_flush(masked.Surface());
    }
    {
        Canvasor c(offGrid);
        c.DrawImageTinted(glyph, RectF(3.4f, 3.6f, 9, 9), Ink);
        c.DrawImageTinted(glyph, RectF(19.6f, 4.2f, 9, 9), Red);
    }
    // Tinting first rounds once more than painting through the glyph: one level at most.
    EXPECT_LE(LargestDifference(tinted, masked), 1);
    EXPECT_NE(tinted.Pixel(5, 7), AsDrawn(Ground));     // the ring was drawn
    EXPECT_NE(tinted.Pixel(24, 5), tinted.Pixel(7, 5)); // each ink its own
    // A glyph at its own size off the grid is drawn on the nearest whole pixels, sharp.
    EXPECT_EQ(orvtest::PixelsDiffering(offGrid, tinted), 0);
}

TEST(CanvasShortcuts, AGlyphDrawnAgainIsTintedAfresh) {
    Image glyph = Glyph();
    Image first(20, 20), again(20, 20);
    {
        Canvasor c(first);
        c.DrawImageTinted(glyph, RectF(5, 5, 9, 9), Ink);
    }
    {
        Canvasor onGlyph(glyph); // the glyph becomes a solid square
        onGlyph.FillRect(RectF(0, 0, 9, 9), ColorRGBA(0, 0, 0, 1));
    }
    {
        Canvasor c(again);
        c.DrawImageTinted(glyph, RectF(5, 5, 9, 9), Ink);
    }
    EXPECT_EQ(first.Pixel(9, 9), ColorRGBA()) << "the ring's hole";
    EXPECT_EQ(again.Pixel(9, 9), AsDrawn(Ink)) << "the square the glyph became";
    glyph.Clear();
    {
        Canvasor c(again);
        c.FillRect(RectF(0, 0, 20, 20), Ground);
        c.DrawImageTinted(glyph, RectF(5, 5, 9, 9), Ink);
    }
    EXPECT_EQ(again.Pixel(9, 9), AsDrawn(Ground)) << "a cleared glyph shows nothing";
}

namespace {

// Fills an image with premultiplied pixels from a fixed sequence: fully clear, fully opaque and
// translucent ones, and now and then one whose colour exceeds its alpha (which a bad image file
// can hold, and which cairo saturates).
void FillWithNoise(Image& image, unsigned seed) {
    cairo_surface_t* surface = image.Surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned state = seed;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16 & 0xff; };
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            unsigned pick = next() % 8;
            unsigned alpha = pick < 2 ? 0 : pick < 4 ? 0xff : next();
            unsigned ceiling = pick == 7 ? 0xff : alpha;
            auto channel = [&] { return ceiling ? next() % (ceiling + 1) : 0; };
            row[x] = alpha << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Images laid over a background that is itself partly translucent: at their own size on and off
// whole pixels, cut by clips and by the image's edges, and in every case cairo must take (another
// size, an opacity, a turned space, an opacity layer, a denser image).
void ImageScene(Canvasor& c, Image const& picture, Image const& dense, Image const& glyph) {
    RectF own(0, 0, float(picture.Width()), float(picture.Height()));
    auto at = [&own](float x, float y) { return RectF(x, y, own.width, own.height); };
    c.DrawImage(picture, at(4, 3));
    c.DrawImage(picture, at(30.4f, 2.6f)); // to the nearest whole pixels
    c.DrawImage(picture, at(52.5f, 4.5f));
    c.DrawImage(picture, at(-5, -4));  // cut by the image's top-left corner
    c.DrawImage(picture, at(112, 70)); // and by its bottom-right one
    c.Save();
    c.Translate(60, 30);
    c.ClipRect(RectF(3, 2, 9, 7)); // cuts the picture on all sides
    c.DrawImage(picture, at(0, 0));
    c.DrawImageTinted(glyph, RectF(14, 0, 9, 9), ColorRGBA(0.2f, 0.7f, 0.3f, 0.6f)); // outside the clip
    c.Restore();
    c.DrawImageTinted(glyph, RectF(80, 5, 9, 9), ColorRGBA(0.93f, 0.93f, 0.93f, 1));
    c.DrawImageTinted(glyph, RectF(92, 5, 9, 9), ColorRGBA(0.9f, 0.1f, 0.1f, 0.5f));
    c.FillRect(RectF(100, 20, 16, 24), LinearGradient{PointF(100, 20), PointF(100, 44),
                                                      ColorRGBA(0, 0, 1, 0.4f), ColorRGBA(1, 0, 0, 0.9f)});
    c.DrawImage(picture, RectF(4, 40, 26, 18)); // scaled
    c.DrawImage(picture, at(34, 40), 0.5f);     // translucent
    c.DrawImage(dense, RectF(60, 60, float(dense.Width()), float(dense.Height())));
    c.Save();
    c.Translate(0.25f, 0); // every position is off the grid by a quarter: still the nearest pixels
    c.DrawImage(picture, at(80, 40));
    c.Restore();
    c.Save();
    c.Translate(20, 70);
    c.Rotate(0.2f);
    c.DrawImage(picture, at(0, 0));
    c.Restore();
    c.PushOpacity();
    c.DrawImage(picture, at(90, 60));
    c.PopOpacity(0.7f);
}

} // namespace

TEST(CanvasShortcuts, ImagesLaidStraightIntoThePixelsLookAsCairoLaysThem) {
    Image picture(13, 9), dense(7, 5, 2), glyph = Glyph();
    FillWithNoise(picture, 1);
    FillWithNoise(dense, 2);
    Image fast(120, 80), plain(120, 80), before(120, 80);
    for (Image* image : {&fast, &plain, &before}) {
        FillWithNoise(*image, 3);
    }
    {
        Canvasor c(fast);
        ImageScene(c, picture, dense, glyph);
    }
    {
        Canvasor c(plain);
        (void)c.Context(); // from here on the canvas draws everything through cairo
        ImageScene(c, picture, dense, glyph);
    }
    EXPECT_EQ(orvtest::PixelsDiffering(fast, plain), 0);
    EXPECT_GT(orvtest::PixelsDiffering(fast, before), 1500) << "the scene drew";
}

TEST(CanvasShortcuts, LabelsLaidStraightIntoThePixelsLookAsCairoDrawsThem) {
    // Two texts in two fonts and in an opaque and a translucent colour, each at every quarter pixel
    // across and at two heights (the rows that differ only in colour share them), some cut by
    // clips, over a partly translucent background; all of them again half a pixel lower; then so
    // many other labels that what was kept is dropped, and the first ones once more; glyphs that
    // overhang, and a label without ink in the middle of a path. Against the same drawn by a
    // canvas that leaves everything to cairo.
    Font const bold{"DejaVu Sans", 13, true};
    ColorRGBA const translucent(0.9f, 0.5f, 0.2f, 0.55f);
    auto labels = [&](Canvasor& c, float left, float down) {
        int row = 0;
        for (char const* text : {"Plain", "Mg\xC3\xA9 |"}) {
            for (Font const& font : {Font(), bold}) {
                for (ColorRGBA const& color : {Ink, translucent}) {
                    float top = down + 3 + 19.0f * float(row) + 0.5f * float(row / 2 % 2);
                    for (int quarter = 0; quarter < 4; ++quarter) {
                        float x = left + 47.25f * float(quarter);
                        // On whole pixels, clips leave the label to the canvas: one cuts its end,
                        // one its top and bottom, one its start.
                        float wholeX = std::floor(x), wholeY = std::floor(top);
                        c.Save();
                        if (quarter == 1) {
                            c.ClipRect(RectF(wholeX, wholeY, 20, 18));
                        } else if (quarter == 2) {
                            c.ClipRect(RectF(wholeX - 3, wholeY + 6, 60, 5));
                        } else if (quarter == 3) {
                            c.ClipRect(RectF(wholeX + 6, wholeY, 60, 18));
                        }
                        c.Translate(x, top);
                        c.DrawText(text, PointF(0, 0), font, color);
                        c.Restore();
                    }
                    ++row;
                }
            }
        }
    };
    auto scene = [&](Canvasor& c) {
        labels(c, 2, 0);
        labels(c, 203, 0.5f); // from what was kept, and at other heights
        for (int i = 0; i < 600; ++i) {
            c.DrawText(std::to_string(i), PointF(215 + float(i % 10) * 0.1f, 200), Font(), Ink);
        }
        labels(c, 2, 160.75f);
        // Glyphs that reach beyond their advance, in a large font, partly off the image.
        Font const large{"DejaVu Sans", 31, false};
        c.DrawText("fj AVAW", PointF(-7.25f, 296.5f), large, Ink);
        c.DrawText("gjff", PointF(360.75f, 310.25f), large, translucent);
        // A label without ink ends the path begun before it, as cairo's drawing of text does.
        c.MoveTo(PointF(300, 250));
        c.LineTo(PointF(390, 280));
        c.DrawText(" ", PointF(310, 250), Font(), Ink);
        c.LineTo(PointF(300, 280));
        c.Stroke(canvasor::Pen{2, Red});
    };
    Image fast(400, 330), plain(400, 330), before(400, 330);
    for (Image* image : {&fast, &plain, &before}) {
        FillWithNoise(*image, 4);
    }
    {
        Canvasor c(fast);
        scene(c);
    }
    {
        Canvasor c(plain);
        (void)c.Context();
        scene(c);
    }
    EXPECT_EQ(orvtest::PixelsDiffering(fast, plain), 0);
    EXPECT_GT(orvtest::PixelsDiffering(fast, before), 3000) << "the scene drew";
}

TEST(CanvasShortcuts, AFillAroundHolesThatArePaintedOverLooksAsAWholeFill) {
    // Tiled holes with bars between them (rows whose edges do not line up), holes that overlap,
    // reach out of the rectangle or lie outside it, and one off the grid, which must be filled.
    std::vector<RectF> holes;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float top = 4.0f + 22 * float(row) + float(col % 2), left = 3.0f + 19 * float(col);
            holes.emplace_back(left, top, 16.0f, 19.0f - float(col % 3));
        }
    }
    holes.emplace_back(30, 30, 25, 12);    // over four of the tiles and the bars between them
    holes.emplace_back(90, -10, 40, 30);   // out of the rectangle's corner
    holes.emplace_back(200, 10, 10, 10);   // outside it
    holes.emplace_back(10.5f, 95, 20, 10); // off the grid
    RectF area(2, 2, 105, 110);
    ColorRGBA sentinel(1, 0, 1, 1);
    auto scene = [&](Canvasor& c, bool around) {
        c.FillRect(RectF(0, 0, 120, 120), sentinel);
        c.Save();
        c.Translate(3, 2);
        c.ClipRect(RectF(0, 0, 100, 105)); // cuts the area's right and bottom
        if (around) {
            c.FillRectAround(area, holes, Ground);
        } else {
            c.FillRect(area, Ground);
        }
        for (RectF const& hole : holes) {
            c.FillRect(hole, Green);
        }
        c.Restore();
    };
    Image around(120, 120), whole(120, 120), leftOut(120, 120);
    for (auto [image, fillAround] : {std::pair{&around, true}, {&whole, false}}) {
        Canvasor c(*image);
        scene(c, fillAround);
    }
    EXPECT_EQ(orvtest::PixelsDiffering(around, whole), 0);
    EXPECT_EQ(around.Pixel(3 + 19, 2 + 30), AsDrawn(Ground)) << "a bar between tiles";
    {
        Canvasor c(leftOut);
        c.FillRect(RectF(0, 0, 120, 120), sentinel);
        c.Translate(3, 2);
        c.FillRectAround(area, holes, Ground);
    }
    EXPECT_EQ(leftOut.Pixel(3 + 8, 2 + 10), AsDrawn(sentinel)) << "a tile is left alone";
    EXPECT_EQ(leftOut.Pixel(3 + 12, 2 + 100), AsDrawn(Ground)) << "the hole off the grid is filled";

    // Translucent, the colour would show through what is painted over it: everything is filled.
    Image translucent(120, 120);
    {
        Canvasor c(translucent);
        c.FillRectAround(area, holes, ColorRGBA(0, 0, 1, 0.5f));
    }
    EXPECT_NE(translucent.Pixel(11, 12), ColorRGBA());
}

TEST(CanvasShortcuts, AWindowSizedImageStartsClearAndGivesItsMemoryBack) {
    long before = MappedKiB();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 40; ++i) {
        Image image(2560, 1600);
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.Pixel(2559, 1599), ColorRGBA()); // transparent, as a new image is
        {
            Canvasor c(image);
            c.FillRect(RectF(2550, 1590, 10, 10), Red);
        }
        EXPECT_EQ(image.Pixel(2555, 1595), AsDrawn(Red));
        EXPECT_EQ(image.Pixel(2549, 1595), ColorRGBA());
    }
    // Forty images of 16 MB each: kept, they would have added 640 MB.
    EXPECT_LT(MappedKiB() - before, 64 * 1024);
}
