// Drawing on an image: rectangles, paths stroked with a pen or filled with a colour or a linear
// gradient, text in a font, and images. Coordinates are floats in the canvas's current space, which
// Translate, clipping and opacity layers change until the matching Restore or PopOpacity.
#pragma once

#include "host/ui/UITypes.h"
#include "host/ui/canvasor/Color.h"
#include "host/ui/canvasor/Image.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace canvasor {

using orvui::ui::PointF;
using orvui::ui::RectF;

struct Pen {
    float width = 1.0f;
    ColorRGBA color;
};

// A linear gradient from one colour at `from` to another at `to`.
struct LinearGradient {
    PointF from;
    PointF to;
    ColorRGBA fromColor;
    ColorRGBA toColor;
};

struct Font {
    std::string family = "DejaVu Sans";
    float size = 11.0f;
    bool bold = false;
};

// Appends to a key what tells the font apart from every other, for caches of text laid out in it.
void AppendFontKey(std::string& key, Font const& font);

// The extent of a text in a font: advance width, and the height of the font's line.
struct TextMetrics {
    float width = 0;
    float height = 0;
    float ascent = 0;
};

class Canvasor {
public:
    // Draws on the image for the canvas's lifetime.
    explicit Canvasor(Image& target);
    ~Canvasor();
    Canvasor(Canvasor const&) = delete;
    Canvasor& operator=(Canvasor const&) = delete;

    void FillRect(RectF const& rect, ColorRGBA const& color);
    void FillRect(RectF const& rect, LinearGradient const& gradient);
    // Fills the rectangle but its holes, for a caller that paints every hole over with opaque colour
    // next (children that fill themselves): a window of many frames is then not written twice. A
    // hole is left out only where the canvas can tell that gives the pixels the whole fill would:
    // the colour opaque, and the hole on whole pixels of an image the canvas writes directly (see
    // FillPixels; a denser image is always filled whole). Otherwise it is filled with the rest.
    void FillRectAround(RectF const& rect, std::vector<RectF> const& holes, ColorRGBA const& color);
    void StrokeRect(RectF const& rect, Pen const& pen);

    // The current path.
    void NewPath();
    void MoveTo(PointF p);
    void LineTo(PointF p);
    void ClosePath();
    void Stroke(Pen const& pen);
    void Fill(ColorRGBA const& color);
    void Fill(LinearGradient const& gradient);

    // Text with its top-left corner at p (UTF-8).
    void DrawText(std::string const& utf8, PointF p, Font const& font, ColorRGBA const& color);
    TextMetrics MeasureText(std::string const& utf8, Font const& font);
    // Measures without a canvas at hand (layout code).
    static TextMetrics Measure(std::string const& utf8, Font const& font);

    // An image scaled into a rectangle, at an opacity.
    void DrawImage(Image const& image, RectF const& rect, float opacity = 1.0f);
    // Paints a colour through the image's coverage (its alpha), ignoring its own colours: a glyph
    // image (a close box, an arrow, a gripper's dots) takes the theme's ink, so it reads on a light
    // theme as on a dark one.
    void DrawImageTinted(Image const& image, RectF const& rect, ColorRGBA const& ink);

    // The drawing state: Save and Restore pair up, as do PushOpacity and PopOpacity.
    void Save();
    void Restore();
    void Translate(float dx, float dy);
    // Turns the drawing space by an angle in radians (positive turns clockwise on screen).
    void Rotate(float radians);
    void ClipRect(RectF const& rect);
    // Drawing up to the matching PopOpacity is blended in at this opacity.
    void PushOpacity();
    void PopOpacity(float opacity);

    // The cairo context, for drawing the canvas does not offer. Whatever is drawn through it must
    // leave its transform and clip as it found them (Save and Restore around it do) and set its
    // own source. Once it is handed out, the canvas draws everything through cairo.
    cairo_t* Context() const;

private:
    void SetColor(ColorRGBA const& color);
    void SetGradient(LinearGradient const& gradient);
    // Hands cairo the clip the canvas has so far only noted (see State).
    void ApplyClip() const;
    // Fills whole device pixels straight into the image; false when the canvas cannot (the
    // transform turns or scales, the clip or the rectangle is not on whole pixels, the colour is
    // not opaque, or drawing goes into an opacity layer).
    bool FillPixels(RectF const& rect, ColorRGBA const& color);
    // Lays a plain image (ARGB pixels, one to a device pixel, as large as the rectangle) over the
    // canvas's pixels at the whole device pixels nearest the rectangle, straight into the image and
    // to the level as cairo would; false when cairo must draw it (as for FillPixels, or another
    // kind of image, or another size).
    bool PaintPixels(cairo_surface_t* source, RectF const& rect);
    // A label laid into the pixels as cairo drew it once before at the same fraction of a pixel;
    // false when cairo must draw it (as for FillPixels).
    bool DrawTextPixels(std::string const& utf8, PointF p, Font const& font, ColorRGBA const& color);
    // A rectangle of whole device pixels, from its left and top edges to (not including) its right
    // and bottom ones; empty when they do not lie that way round.
    struct PixelRect {
        int left = 0, top = 0, right = 0, bottom = 0;
        PixelRect Intersection(PixelRect const& o) const {
            return PixelRect{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                             std::min(bottom, o.bottom)};
        }
        bool IsEmpty() const { return left >= right || top >= bottom; }
        bool operator==(PixelRect const& o) const {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };
    // The rectangle in device pixels when the transform is a translation that puts it on whole
    // pixels; nothing otherwise. Moved to the nearest whole pixels first when asked, as cairo puts
    // an image drawn at its own size.
    std::optional<PixelRect> OnWholePixels(RectF const& rect, bool nearest = false) const;
    // PaintPixels of an ARGB image (one pixel per unit) at whole device pixels already found, as
    // large as the image, in an exact state.
    bool PaintPixelsAt(cairo_surface_t* source, PixelRect const& at);

    // What the canvas knows of cairo's state. Most drawing is rectangles on whole pixels under a
    // translation, clipped to whole-pixel rectangles (a node's bounds): while that holds ("exact"),
    // a clip is only noted and handed to cairo when something cairo draws needs it, and opaque
    // rectangles are filled without cairo. Saved and restored with cairo's own state.
    struct State {
        bool exact = false;      // the transform a translation, the clip a whole-pixel rectangle
        double tx = 0, ty = 0;   // the translation, in device pixels
        PixelRect clip;          // in device pixels
        bool clipApplied = true; // cairo clips to the rectangle already
    };
    cairo_t* cr_;
    unsigned char* pixels_ = nullptr; // the image's pixels when they can be written directly
    int stride_ = 0;
    mutable std::vector<State> states_; // the current state last
};

} // namespace canvasor
