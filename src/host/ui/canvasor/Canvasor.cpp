// Drawing through cairo.
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace canvasor {

namespace detail {
// The tinted copies of a glyph, kept with its surface (see Tinted below); an image that is drawn
// on again drops them. Not const: cairo tells keys apart by address, and constants may be merged.
cairo_user_data_key_t tintsKey;
} // namespace detail

Canvasor::Canvasor(Image& target)
    : cr_(cairo_create(target.Surface())) {
    State state;
    cairo_surface_t* surface = target.Surface();
    if (surface) {
        cairo_surface_set_user_data(surface, &detail::tintsKey, nullptr, nullptr); // its pixels change
    }
    double sx = 0, sy = 0, ox = 0, oy = 0;
    if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_get_device_scale(surface, &sx, &sy);
        cairo_surface_get_device_offset(surface, &ox, &oy);
        cairo_surface_flush(surface);
        pixels_ = cairo_image_surface_get_data(surface);
        stride_ = cairo_image_surface_get_stride(surface);
        state.clip.right = cairo_image_surface_get_width(surface);
        state.clip.bottom = cairo_image_surface_get_height(surface);
    }
    // A scaled image (a high-density one) is left to cairo.
    state.exact =
        pixels_ && sx == 1 && sy == 1 && ox == 0 && oy == 0 && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    states_.push_back(state);
}

Canvasor::~Canvasor() {
    cairo_surface_flush(cairo_get_target(cr_));
    cairo_destroy(cr_);
}

void Canvasor::SetColor(ColorRGBA const& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvasor::SetGradient(LinearGradient const& g) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(g.from.x, g.from.y, g.to.x, g.to.y);
    cairo_pattern_add_color_stop_rgba(pattern, 0, g.fromColor.r, g.fromColor.g, g.fromColor.b, g.fromColor.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, g.toColor.r, g.toColor.g, g.toColor.b, g.toColor.a);
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
}

cairo_t* Canvasor::Context() const {
    // Whoever holds the context may change cairo's state behind the canvas's back, so from here on
    // everything goes through cairo, clips included.
    ApplyClip();
    for (State& state : states_) {
        state.exact = false;
    }
    return cr_;
}

void Canvasor::ApplyClip() const {
    State& state = states_.back();
    if (state.clipApplied) {
        return;
    }
    // Only an exact state leaves its clip unapplied, so the clip is the rectangle less the
    // translation in user space. Earlier unapplied clips are inside it: it is their intersection.
    // Clipping takes cairo's path, which a Restore does not: a path begun at an inner level and
    // filled after it ended must survive.
    cairo_path_t* path = cairo_has_current_point(cr_) ? cairo_copy_path(cr_) : nullptr;
    cairo_new_path(cr_);
    PixelRect const& c = state.clip;
    cairo_rectangle(cr_, c.left - state.tx, c.top - state.ty, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr_);
    if (path) {
        cairo_append_path(cr_, path);
        cairo_path_destroy(path);
    }
    state.clipApplied = true;
}

std::optional<Canvasor::PixelRect> Canvasor::OnWholePixels(RectF const& r, bool nearest) const {
    State const& state = states_.back();
    // A context in error draws nothing more (an unmatched Restore, say); nor may the canvas.
    if (!state.exact || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    double l = r.left + state.tx, t = r.top + state.ty;
    if (nearest) {
        l = std::floor(l + 0.5);
        t = std::floor(t + 0.5);
    }
    double rr = l + r.width, b = t + r.height;
    // Within the range of cairo's own fixed-point coordinates, beyond which it draws otherwise.
    constexpr double Limit = 1 << 22;
    if (!(std::fabs(l) < Limit && std::fabs(t) < Limit && std::fabs(rr) < Limit && std::fabs(b) < Limit) ||
        l != std::floor(l) || t != std::floor(t) || rr != std::floor(rr) || b != std::floor(b)) {
        return std::nullopt;
    }
    // A rectangle of negative width or height covers the same pixels as its mirror, as in cairo.
    return PixelRect{int(std::min(l, rr)), int(std::min(t, b)), int(std::max(l, rr)), int(std::max(t, b))};
}

namespace {

// The premultiplied pixel cairo writes for an opaque colour, found by letting cairo write it (its
// rounding of a float colour is its own). The few colours a theme uses are kept.
std::uint32_t OpaquePixel(ColorRGBA const& color) {
    struct Known {
        ColorRGBA color;
        std::uint32_t pixel;
    };
    static std::vector<Known> known; // UI thread only, as all drawing
    static std::size_t next = 0;
    constexpr std::size_t MaxKnown = 32;
    for (Known const& k : known) {
        if (k.color == color) {
            return k.pixel;
        }
    }
    std::uint32_t pixel = 0;
    cairo_surface_t* one = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel),
                                                               CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_t* cr = cairo_create(one);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(one);
    cairo_surface_destroy(one);
    if (known.size() < MaxKnown) {
        known.push_back({color, pixel});
    } else {
        known[next] = {color, pixel};
        next = (next + 1) % MaxKnown;
    }
    return pixel;
}

} // namespace

bool Canvasor::FillPixels(RectF const& r, ColorRGBA const& color) {
    std::optional<PixelRect> onPixels = color.a >= 1.0f ? OnWholePixels(r) : std::nullopt;
    if (!onPixels) {
        return false;
    }
    cairo_new_path(cr_); // as a fill through cairo leaves it
    PixelRect area = onPixels->Intersection(states_.back().clip);
    if (area.IsEmpty()) {
        return true;
    }
    std::uint32_t pixel = OpaquePixel(color);
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    for (int y = area.top; y < area.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + std::ptrdiff_t(y) * stride_);
        std::fill(row + area.left, row + area.right, pixel);
    }
    cairo_surface_mark_dirty_rectangle(target, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
    return true;
}

namespace {

// cairo's OVER of one premultiplied pixel on another, rounded as pixman rounds: the destination's
// channels are scaled by the source's transparency, two at a time, and the source's are added to
// them, each stopping at full.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
    std::uint32_t alpha = source >> 24;
    if (alpha == 0xff) {
        return source;
    }
    std::uint32_t const transparency = 0xff - alpha;
    auto scaleAndAdd = [transparency](std::uint32_t d, std::uint32_t s) { // channels at bits 0 and 16
        std::uint32_t t = d * transparency + 0x00800080;
        t = ((t + ((t >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
        t += s;
        t |= 0x01000100 - ((t >> 8) & 0x00ff00ff);
        return t & 0x00ff00ff;
    };
    return scaleAndAdd(destination & 0x00ff00ff, source & 0x00ff00ff) |
           scaleAndAdd((destination >> 8) & 0x00ff00ff, (source >> 8) & 0x00ff00ff) << 8;
}

} // namespace

bool Canvasor::PaintPixels(cairo_surface_t* source, RectF const& r) {
    // An image drawn on itself is left to cairo, which copies it first.
    if (!source || source == cairo_get_target(cr_) ||
        cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32) {
        return false;
    }
    double sx = 0, sy = 0, ox = 1, oy = 1;
    cairo_surface_get_device_scale(source, &sx, &sy);
    cairo_surface_get_device_offset(source, &ox, &oy);
    int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    if (sx != 1 || sy != 1 || ox != 0 || oy != 0 || r.width != float(width) || r.height != float(height)) {
        return false;
    }
    // On the nearest whole pixels, where cairo is asked to put an image at its own size.
    std::optional<PixelRect> onPixels = OnWholePixels(r, true);
    return onPixels && PaintPixelsAt(source, *onPixels);
}

bool Canvasor::PaintPixelsAt(cairo_surface_t* source, PixelRect const& at) {
    PixelRect area = at.Intersection(states_.back().clip);
    if (area.IsEmpty()) {
        return true;
    }
    cairo_surface_flush(source);
    unsigned char const* from = cairo_image_surface_get_data(source);
    if (!from) {
        return false;
    }
    int const fromStride = cairo_image_surface_get_stride(source);
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    for (int y = area.top; y < area.bottom; ++y) {
        auto const* in =
            reinterpret_cast<std::uint32_t const*>(from + std::ptrdiff_t(y - at.top) * fromStride) +
            (area.left - at.left);
        auto* out = reinterpret_cast<std::uint32_t*>(pixels_ + std::ptrdiff_t(y) * stride_) + area.left;
        int const count = area.right - area.left;
        // A row with nothing to blend (a gradient's) is a copy.
        if (std::all_of(in, in + count, [](std::uint32_t pixel) { return pixel >= 0xff000000u; })) {
            std::memcpy(out, in, std::size_t(count) * sizeof *in);
            continue;
        }
        for (int x = 0; x < count; ++x) {
            if (in[x] != 0) { // clear pixels, most of a glyph's, leave the canvas's alone
                out[x] = Over(in[x], out[x]);
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(target, area.left, area.top, area.right - area.left,
                                       area.bottom - area.top);
    return true;
}

void Canvasor::FillRect(RectF const& r, ColorRGBA const& color) {
    if (FillPixels(r, color)) {
        return;
    }
    ApplyClip();
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
    Fill(color);
}

void Canvasor::FillRectAround(RectF const& r, std::vector<RectF> const& holes, ColorRGBA const& color) {
    std::vector<RectF> kept;
    kept.reserve(holes.size());
    bool finite =
        std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.width) && std::isfinite(r.height);
    if (color.a >= 1.0f && finite) {
        for (RectF const& hole : holes) {
            RectF inside = hole.Intersection(r);
            if (!inside.IsEmpty() && OnWholePixels(hole)) {
                kept.push_back(inside);
            }
        }
    }
    if (kept.empty()) {
        FillRect(r, color);
        return;
    }
    // Swept from top to bottom in bands between the holes' edges. In each band the gaps between
    // the holes that span it are filled; a gap that runs on with the same sides through the next
    // band is filled once, when it ends, so that the bars between tiled holes take a rectangle
    // each rather than one per band.
    std::sort(kept.begin(), kept.end(), [](RectF const& a, RectF const& b) { return a.top < b.top; });
    std::vector<float> edges;
    edges.reserve(2 * kept.size() + 2);
    edges.push_back(r.top);
    edges.push_back(r.top + r.height);
    for (RectF const& hole : kept) {
        edges.push_back(hole.top);
        edges.push_back(hole.top + hole.height);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    struct Gap {
        float left, right, top;
    };
    std::vector<Gap> open, next;
    std::vector<RectF const*> spanning;
    std::vector<std::pair<float, float>> spans;
    std::size_t entering = 0;
    auto close = [&](Gap const& gap, float bottom) {
        FillRect(RectF(gap.left, gap.top, gap.right - gap.left, bottom - gap.top), color);
    };
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        float top = edges[band];
        while (entering < kept.size() && kept[entering].top <= top) {
            spanning.push_back(&kept[entering++]);
        }
        spanning.erase(std::remove_if(spanning.begin(), spanning.end(),
                                      [top](RectF const* h) { return h->top + h->height <= top; }),
                       spanning.end());
        spans.clear();
        for (RectF const* hole : spanning) {
            spans.emplace_back(hole->left, hole->left + hole->width);
        }
        std::sort(spans.begin(), spans.end());
        next.clear();
        float x = r.left;
        auto gapTo = [&](float end) {
            if (end > x) {
                next.push_back(Gap{x, end, top});
            }
        };
        for (auto const& [left, right] : spans) {
            gapTo(left);
            x = std::max(x, right);
        }
        gapTo(r.left + r.width);
        // Both lists run left to right: a gap with the same sides as one open above carries it on.
        std::size_t o = 0;
        for (Gap& gap : next) {
            while (o < open.size() && open[o].left < gap.left) {
                close(open[o++], top);
            }
            if (o < open.size() && open[o].left == gap.left && open[o].right == gap.right) {
                gap.top = open[o++].top;
            }
        }
        for (; o < open.size(); ++o) {
            close(open[o], top);
        }
        open.swap(next);
    }
    for (Gap const& gap : open) {
        close(gap, r.top + r.height);
    }
}

namespace {

// A gradient is worked out pixel by pixel, and the same small ones (grippers) come round for every
// frame on every paint; rendered once, a gradient on whole pixels is a plain copy after that. Only
// small rectangles are kept, and only a few (UI thread only).
struct RenderedGradient {
    int width, height;
    double fromX, fromY, toX, toY; // relative to the rectangle
    ColorRGBA fromColor, toColor;
    std::shared_ptr<cairo_surface_t> surface;
};

cairo_surface_t* Rendered(RectF const& r, LinearGradient const& g) {
    constexpr int MaxPixels = 64 * 1024;
    constexpr std::size_t MaxKept = 16;
    static std::vector<RenderedGradient> kept;
    int width = int(r.width), height = int(r.height);
    // Only a vertical gradient is kept: its colour is constant along a row, so a row clipped at
    // any point reads as it would drawn in place. Along a slanted or horizontal one, the colour is
    // stepped from where a clipped row starts, and a copy could differ by a level.
    if (width <= 0 || height <= 0 || width * std::int64_t(height) > MaxPixels || g.from.x != g.to.x) {
        return nullptr;
    }
    RenderedGradient wanted{width,
                            height,
                            double(g.from.x) - r.left,
                            double(g.from.y) - r.top,
                            double(g.to.x) - r.left,
                            double(g.to.y) - r.top,
                            g.fromColor,
                            g.toColor,
                            nullptr};
    for (RenderedGradient const& k : kept) {
        if (k.width == wanted.width && k.height == wanted.height && k.fromX == wanted.fromX &&
            k.fromY == wanted.fromY && k.toX == wanted.toX && k.toY == wanted.toY &&
            k.fromColor == wanted.fromColor && k.toColor == wanted.toColor) {
            return k.surface.get();
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(wanted.fromX, wanted.fromY, wanted.toX, wanted.toY);
    cairo_pattern_add_color_stop_rgba(pattern, 0, g.fromColor.r, g.fromColor.g, g.fromColor.b, g.fromColor.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, g.toColor.r, g.toColor.g, g.toColor.b, g.toColor.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (kept.size() >= MaxKept) {
        kept.clear();
    }
    wanted.surface = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
    kept.push_back(wanted);
    return surface;
}

} // namespace

void Canvasor::FillRect(RectF const& r, LinearGradient const& gradient) {
    if (OnWholePixels(r)) {
        if (cairo_surface_t* rendered = Rendered(r, gradient); rendered && PaintPixels(rendered, r)) {
            cairo_new_path(cr_); // as a fill through cairo leaves it
            return;
        }
    }
    ApplyClip();
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
    Fill(gradient);
}

void Canvasor::StrokeRect(RectF const& r, Pen const& pen) {
    ApplyClip();
    cairo_new_path(cr_);
    // Inside the rectangle, on the pixel grid.
    float h = pen.width / 2;
    cairo_rectangle(cr_, r.left + h, r.top + h, r.width - pen.width, r.height - pen.width);
    Stroke(pen);
}

void Canvasor::NewPath() {
    ApplyClip();
    cairo_new_path(cr_);
}
void Canvasor::MoveTo(PointF p) {
    ApplyClip();
    cairo_move_to(cr_, p.x, p.y);
}
void Canvasor::LineTo(PointF p) {
    ApplyClip();
    cairo_line_to(cr_, p.x, p.y);
}
void Canvasor::ClosePath() {
    ApplyClip();
    cairo_close_path(cr_);
}

void Canvasor::Stroke(Pen const& pen) {
    ApplyClip();
    SetColor(pen.color);
    cairo_set_line_width(cr_, pen.width);
    cairo_stroke(cr_);
}

void Canvasor::Fill(ColorRGBA const& color) {
    ApplyClip();
    SetColor(color);
    cairo_fill(cr_);
}

void Canvasor::Fill(LinearGradient const& gradient) {
    ApplyClip();
    SetGradient(gradient);
    cairo_fill(cr_);
}

namespace {

// A font as cairo draws it: its face, and its ascent where the drawing space is only moved (not
// turned or scaled), which is then the same wherever it is drawn. Choosing a face by name and
// asking for its extents are each a look-up in cairo's tables, and every label on every tab would
// pay for both. A few fonts are kept (a theme uses one or two); UI thread only.
struct KnownFont {
    std::string family;
    float size = 0;
    bool bold = false;
    std::shared_ptr<cairo_font_face_t> face;
    std::optional<double> ascent;
};

KnownFont& SelectFont(cairo_t* cr, Font const& font) {
    static std::vector<KnownFont> known;
    constexpr std::size_t MaxKnown = 8;
    auto found = std::find_if(known.begin(), known.end(), [&](KnownFont const& k) {
        return k.size == font.size && k.bold == font.bold && k.family == font.family;
    });
    if (found == known.end()) {
        if (known.size() >= MaxKnown) {
            known.clear();
        }
        cairo_font_face_t* face =
            cairo_toy_font_face_create(font.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                       font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        known.push_back(KnownFont{font.family, font.size, font.bold,
                                  std::shared_ptr<cairo_font_face_t>(face, cairo_font_face_destroy),
                                  std::nullopt});
        found = known.end() - 1;
    }
    cairo_set_font_face(cr, found->face.get());
    cairo_set_font_size(cr, font.size);
    return *found;
}

} // namespace

namespace {

// How far from the origin, in device pixels, a label's place and corner may lie: well within an
// int once added together.
constexpr double LabelLimit = 1 << 20;

// A label as cairo draws it on a clear image, at a given fraction of a pixel from the image's whole
// pixels: the text's colour already laid over each pixel as the glyphs cover it.
struct DrawnLabel {
    std::shared_ptr<cairo_surface_t> image; // null for a label without ink
    int left = 0, top = 0;  // the image's corner from the whole pixel at or before the text's origin
    bool cairoOnly = false; // laid over the pixels it would not look as cairo draws it
};

// The part of a label's image that holds ink, moving its corner (left, top) along; null when it
// holds none. Every label is laid into the pixels at every paint, and the room left around the ink
// for whatever a glyph's edge may bleed into would be most of what is laid.
cairo_surface_t* TrimmedToInk(cairo_surface_t* image, double& left, double& top, bool& touchesEdge) {
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    unsigned char const* data = cairo_image_surface_get_data(image);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t const*>(data + std::ptrdiff_t(y) * stride);
    };
    int inkLeft = width, inkTop = height, inkRight = 0, inkBottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (row(y)[x] != 0) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y);
                inkBottom = y + 1;
            }
        }
    }
    touchesEdge =
        inkLeft < inkRight && (inkLeft == 0 || inkTop == 0 || inkRight == width || inkBottom == height);
    cairo_surface_t* trimmed = nullptr;
    if (inkLeft < inkRight) {
        trimmed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, inkRight - inkLeft, inkBottom - inkTop);
        if (cairo_surface_status(trimmed) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(trimmed);
            return image; // untrimmed, but whole
        }
        cairo_surface_flush(trimmed);
        unsigned char* to = cairo_image_surface_get_data(trimmed);
        int toStride = cairo_image_surface_get_stride(trimmed);
        for (int y = inkTop; y < inkBottom; ++y) {
            std::memcpy(to + std::ptrdiff_t(y - inkTop) * toStride, row(y) + inkLeft,
                        std::size_t(inkRight - inkLeft) * sizeof *row(y));
        }
        cairo_surface_mark_dirty(trimmed);
        left += inkLeft;
        top += inkTop;
    }
    cairo_surface_destroy(image);
    return trimmed;
}

// One pixel to measure text on: measuring needs a context, which needs a surface.
Image& MeasuringImage() {
    static Image scratch(1, 1);
    return scratch;
}

// Draws text with cairo at (x, baseline) onto a clear image of the given size, or onto an opaque
// white one; null when cairo fails.
cairo_surface_t* DrawnText(std::string const& utf8, Font const& font, ColorRGBA const& color, int width,
                           int height, double x, double baseline, bool onWhite) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(image);
    if (onWhite) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    SelectFont(cr, font);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8.c_str());
    bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(image);
    if (!drawn) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return image;
}

// A label as it is kept: drawn at the given fractions of a pixel, trimmed to its ink. It is marked
// for cairo alone when laying it over the pixels would not give what cairo draws: when its glyphs
// carry a coverage per colour channel (subpixel antialiasing, which the user's font settings may
// ask for), seen by laying it over white beside the same text drawn on white; or when its ink
// reaches the edge of the room measured for it. Nothing when cairo fails.
std::optional<DrawnLabel> DrawLabel(std::string const& utf8, Font const& font, ColorRGBA const& color,
                                    double fractionX, double fractionY) {
    cairo_t* measure = cairo_create(MeasuringImage().Surface());
    SelectFont(measure, font);
    cairo_text_extents_t ink;
    cairo_text_extents(measure, utf8.c_str(), &ink);
    cairo_font_extents_t extents;
    cairo_font_extents(measure, &extents);
    bool measured = cairo_status(measure) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(measure);
    // The ink's box, rounded out and widened by what a glyph's edge may bleed into.
    constexpr double Margin = 3, MaxSide = 4096;
    double baseline = fractionY + extents.ascent;
    double left = std::floor(fractionX + ink.x_bearing) - Margin;
    double top = std::floor(baseline + ink.y_bearing) - Margin;
    double right = std::ceil(fractionX + ink.x_bearing + ink.width) + Margin;
    double bottom = std::ceil(baseline + ink.y_bearing + ink.height) + Margin;
    if (!measured || !(std::fabs(left) < LabelLimit && std::fabs(top) < LabelLimit &&
                       right - left <= MaxSide && bottom - top <= MaxSide)) {
        return std::nullopt;
    }
    int width = int(right - left), height = int(bottom - top);
    cairo_surface_t* image =
        DrawnText(utf8, font, color, width, height, fractionX - left, baseline - top, false);
    cairo_surface_t* onWhite =
        DrawnText(utf8, font, color, width, height, fractionX - left, baseline - top, true);
    if (!image || !onWhite) {
        cairo_surface_destroy(image);
        cairo_surface_destroy(onWhite);
        return std::nullopt;
    }
    DrawnLabel label;
    auto const* laid = reinterpret_cast<std::uint32_t const*>(cairo_image_surface_get_data(image));
    auto const* drawn = reinterpret_cast<std::uint32_t const*>(cairo_image_surface_get_data(onWhite));
    std::size_t const rowPixels = std::size_t(cairo_image_surface_get_stride(image)) / sizeof *laid;
    for (int y = 0; y < height && !label.cairoOnly; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t at = std::size_t(y) * rowPixels + std::size_t(x);
            if (Over(laid[at], 0xffffffffu) != drawn[at]) {
                label.cairoOnly = true;
                break;
            }
        }
    }
    cairo_surface_destroy(onWhite);
    bool touchesEdge = false;
    image = TrimmedToInk(image, left, top, touchesEdge);
    label.cairoOnly = label.cairoOnly || touchesEdge;
    if (label.cairoOnly) {
        cairo_surface_destroy(image); // only the mark is kept
        image = nullptr;
    }
    label.image = std::shared_ptr<cairo_surface_t>(image, cairo_surface_destroy);
    label.left = int(left);
    label.top = int(top);
    return label;
}

} // namespace

bool Canvasor::DrawTextPixels(std::string const& utf8, PointF p, Font const& font, ColorRGBA const& color) {
    State const& state = states_.back();
    if (!state.exact || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    double x = double(p.x) + state.tx, y = double(p.y) + state.ty;
    if (!(std::fabs(x) < LabelLimit && std::fabs(y) < LabelLimit)) {
        return false;
    }
    double wholeX = std::floor(x), wholeY = std::floor(y);
    double fractionX = x - wholeX, fractionY = y - wholeY;
    // cairo draws text moved by whole pixels as the same pixels moved, so a label drawn at the
    // same fraction of a pixel is the same label wherever it lands. Tabs show a few names in a few
    // colours over and over: each is drawn once, and laid into the pixels after that. The labels
    // are dropped all at once when there are too many or they grow too large; UI thread only.
    static std::unordered_map<std::string, DrawnLabel> labels;
    static std::size_t labelPixels = 0;
    constexpr std::size_t MaxLabels = 512, MaxLabelPixels = std::size_t(1) << 21;
    static std::string key; // reused, so that a look-up allocates nothing
    key.clear();
    AppendFontKey(key, font);
    key.append(reinterpret_cast<char const*>(&color), sizeof color);
    key.append(reinterpret_cast<char const*>(&fractionX), sizeof fractionX);
    key.append(reinterpret_cast<char const*>(&fractionY), sizeof fractionY);
    key += utf8;
    auto found = labels.find(key);
    if (found == labels.end()) {
        std::optional<DrawnLabel> drawn = DrawLabel(utf8, font, color, fractionX, fractionY);
        if (!drawn) {
            return false;
        }
        std::size_t pixels = drawn->image
                                 ? std::size_t(cairo_image_surface_get_width(drawn->image.get())) *
                                       std::size_t(cairo_image_surface_get_height(drawn->image.get()))
                                 : 0;
        if (labels.size() >= MaxLabels || labelPixels + pixels > MaxLabelPixels) {
            labels.clear();
            labelPixels = 0;
        }
        labelPixels += pixels;
        found = labels.emplace(key, std::move(*drawn)).first;
    }
    DrawnLabel const& label = found->second;
    if (label.cairoOnly) {
        return false;
    }
    cairo_new_path(cr_); // as drawing the text through cairo leaves it
    if (!label.image) {
        return true; // no ink (spaces, a clear colour)
    }
    int atX = int(wholeX) + label.left, atY = int(wholeY) + label.top;
    return PaintPixelsAt(label.image.get(),
                         PixelRect{atX, atY, atX + cairo_image_surface_get_width(label.image.get()),
                                   atY + cairo_image_surface_get_height(label.image.get())});
}

void Canvasor::DrawText(std::string const& utf8, PointF p, Font const& font, ColorRGBA const& color) {
    if (DrawTextPixels(utf8, p, font, color)) {
        return;
    }
    ApplyClip();
    KnownFont& known = SelectFont(cr_, font);
    // In a space that is only moved, the ascent is the one found the first time (not by a context
    // in error, which answers nothing and draws nothing).
    bool moved = states_.back().exact && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    double ascent = 0;
    if (moved && known.ascent) {
        ascent = *known.ascent;
    } else {
        cairo_font_extents_t extents;
        cairo_font_extents(cr_, &extents);
        ascent = extents.ascent;
        if (moved) {
            known.ascent = ascent;
        }
    }
    SetColor(color);
    cairo_move_to(cr_, p.x, p.y + ascent);
    cairo_show_text(cr_, utf8.c_str());
    cairo_new_path(cr_);
}

TextMetrics Canvasor::MeasureText(std::string const& utf8, Font const& font) {
    SelectFont(cr_, font);
    cairo_text_extents_t text;
    cairo_text_extents(cr_, utf8.c_str(), &text);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    return TextMetrics{float(text.x_advance), float(extents.height), float(extents.ascent)};
}

void AppendFontKey(std::string& key, Font const& font) {
    key += font.family;
    key += '\0';
    key.append(reinterpret_cast<char const*>(&font.size), sizeof font.size); // exact, and no formatting
    key += font.bold ? 'b' : 'r';
}

TextMetrics Canvasor::Measure(std::string const& utf8, Font const& font) {
    // Layout measures the same few labels (panel names) over and over, each time a frame is made;
    // a measurement costs a context and a font selection, so results are kept. The cache is
    // emptied when full rather than grown without bound by, say, names with counters in them.
    static std::unordered_map<std::string, TextMetrics> measured;
    constexpr std::size_t MaxMeasured = 4096;
    static std::string key; // reused, so that a look-up allocates nothing (UI thread only)
    key.clear();
    AppendFontKey(key, font);
    key += utf8;
    if (auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    Canvasor c(MeasuringImage());
    TextMetrics metrics = c.MeasureText(utf8, font);
    if (measured.size() >= MaxMeasured) {
        measured.clear();
    }
    measured.emplace(key, metrics);
    return metrics;
}

namespace {

// Paints a surface of the given logical size into a rectangle. At its own size an image lands on
// whole device pixels: sharp, and a plain copy rather than a resampling.
void PaintSurface(cairo_t* cr, cairo_surface_t* surface, int width, int height, RectF const& r,
                  float opacity) {
    cairo_save(cr);
    if (r.width == float(width) && r.height == float(height)) {
        double x = r.left, y = r.top;
        cairo_user_to_device(cr, &x, &y);
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
        cairo_device_to_user(cr, &x, &y);
        cairo_set_source_surface(cr, surface, x, y);
    } else {
        cairo_translate(cr, r.left, r.top);
        cairo_scale(cr, r.width / width, r.height / height);
        cairo_set_source_surface(cr, surface, 0, 0);
    }
    if (opacity >= 1.0f) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

// Painting a colour through a glyph's coverage sends every glyph down pixman's general path, a
// scanline at a time, and a screenful of tabs draws thousands of them. So a glyph is tinted once
// per ink and the copy drawn as a plain image. The copies live with the glyph's surface and go
// with it; a few inks per glyph are kept (a theme uses two or three; an animated ink would
// otherwise pile copies up). Drawing happens on the UI thread only.
struct Tints {
    struct Tint {
        ColorRGBA ink;
        cairo_surface_t* surface;
    };
    std::vector<Tint> tints;
    ~Tints() {
        for (Tint const& t : tints) {
            cairo_surface_destroy(t.surface);
        }
    }
};

constexpr std::size_t MaxTints = 8;

// The glyph in the ink, or null when no copy can be made (then the glyph is painted as a mask).
cairo_surface_t* Tinted(cairo_surface_t* glyph, ColorRGBA const& ink) {
    if (cairo_surface_get_type(glyph) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    auto* tints = static_cast<Tints*>(cairo_surface_get_user_data(glyph, &detail::tintsKey));
    if (!tints) {
        tints = new Tints;
        if (cairo_surface_set_user_data(glyph, &detail::tintsKey, tints, [](void* data) {
                delete static_cast<Tints*>(data);
            }) != CAIRO_STATUS_SUCCESS) {
            delete tints;
            return nullptr;
        }
    }
    for (Tints::Tint const& t : tints->tints) {
        if (t.ink == ink) {
            return t.surface;
        }
    }
    cairo_surface_t* tinted = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(glyph), cairo_image_surface_get_height(glyph));
    if (cairo_surface_status(tinted) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tinted);
        return nullptr;
    }
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(glyph, &sx, &sy);
    cairo_surface_set_device_scale(tinted, sx, sy);
    cairo_t* cr = cairo_create(tinted);
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
    cairo_mask_surface(cr, glyph, 0, 0);
    cairo_destroy(cr);
    cairo_surface_flush(tinted);
    if (tints->tints.size() >= MaxTints) {
        cairo_surface_destroy(tints->tints.front().surface);
        tints->tints.erase(tints->tints.begin());
    }
    tints->tints.push_back({ink, tinted});
    return tinted;
}

} // namespace

void Canvasor::DrawImage(Image const& image, RectF const& r, float opacity) {
    if (image.IsEmpty() || image.Width() == 0 || image.Height() == 0) {
        return;
    }
    if (opacity >= 1.0f && PaintPixels(image.Surface(), r)) {
        return;
    }
    ApplyClip();
    PaintSurface(cr_, image.Surface(), image.Width(), image.Height(), r, opacity);
}

void Canvasor::DrawImageTinted(Image const& image, RectF const& r, ColorRGBA const& ink) {
    if (image.IsEmpty() || image.Width() == 0 || image.Height() == 0) {
        return;
    }
    if (cairo_surface_t* tinted = Tinted(image.Surface(), ink)) {
        if (!PaintPixels(tinted, r)) {
            ApplyClip();
            PaintSurface(cr_, tinted, image.Width(), image.Height(), r, 1.0f);
        }
        return;
    }
    ApplyClip();
    cairo_save(cr_);
    cairo_translate(cr_, r.left, r.top);
    if (r.width != float(image.Width()) || r.height != float(image.Height())) {
        cairo_scale(cr_, r.width / image.Width(), r.height / image.Height());
    }
    cairo_set_source_rgba(cr_, ink.r, ink.g, ink.b, ink.a);
    cairo_mask_surface(cr_, image.Surface(), 0, 0);
    cairo_restore(cr_);
}

void Canvasor::Save() {
    cairo_save(cr_);
    states_.push_back(states_.back());
}

void Canvasor::Restore() {
    cairo_restore(cr_);
    if (states_.size() > 1) {
        states_.pop_back();
    }
}

void Canvasor::Translate(float dx, float dy) {
    cairo_translate(cr_, dx, dy);
    states_.back().tx += dx;
    states_.back().ty += dy;
}

void Canvasor::Rotate(float radians) {
    ApplyClip();
    cairo_rotate(cr_, radians);
    states_.back().exact = false;
}

void Canvasor::ClipRect(RectF const& r) {
    if (std::optional<PixelRect> onPixels = OnWholePixels(r)) {
        State& state = states_.back();
        cairo_new_path(cr_); // as clipping through cairo leaves it
        PixelRect clip = onPixels->Intersection(state.clip);
        clip.right = std::max(clip.left, clip.right); // an empty clip stays empty, not reversed
        clip.bottom = std::max(clip.top, clip.bottom);
        if (!(clip == state.clip)) {
            state.clip = clip;
            state.clipApplied = false;
        }
        return;
    }
    ApplyClip();
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.width, r.height);
    cairo_clip(cr_);
    states_.back().exact = false; // a clip off the pixel grid has soft edges only cairo draws
}

void Canvasor::PushOpacity() {
    ApplyClip();
    cairo_push_group(cr_);
    // Drawing goes into the layer, not the image, until PopOpacity.
    states_.push_back(states_.back());
    states_.back().exact = false;
}

void Canvasor::PopOpacity(float opacity) {
    cairo_pop_group_to_source(cr_);
    if (states_.size() > 1) {
        states_.pop_back();
    }
    cairo_paint_with_alpha(cr_, opacity);
}

} // namespace canvasor
