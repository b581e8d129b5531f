// A 32-bit premultiplied ARGB image in memory (a cairo image surface): window images, snapshots and
// decoded PNGs. Copies share the pixels.
#pragma once

#include "host/ui/canvasor/Color.h"

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace canvasor {

// An image has a size in logical pixels, the units everything draws in, and a device scale: at 2 it
// holds twice as many pixels each way (cairo's device scale), so that text and lines drawn into it
// are sharp on a high-density screen.
class Image {
public:
    Image() = default;
    Image(int width, int height, double scale = 1);

    // Decodes PNG bytes; an empty image when they are no PNG.
    static Image FromPNG(std::string const& bytes);

    bool IsEmpty() const { return !surface_; }
    // The size in logical pixels.
    int Width() const;
    int Height() const;
    // Device pixels per logical pixel (1 for an image read from a file).
    double Scale() const;
    // The size in device pixels (what a PNG of the image holds).
    int PixelWidth() const;
    int PixelHeight() const;
    // The colour of a logical pixel (its top-left device pixel), unpremultiplied; transparent black
    // outside the image.
    ColorRGBA Pixel(int x, int y) const;
    // The colour of a device pixel.
    ColorRGBA DevicePixel(int x, int y) const;
    // The PNG encoding of the image; empty for an empty image.
    std::string ToPNG() const;
    // Writes the PNG to a file; false when it cannot.
    bool WritePNG(std::string const& path) const;
    cairo_surface_t* Surface() const { return surface_.get(); }
    // Whether another copy shares the pixels.
    bool IsShared() const { return surface_.use_count() > 1; }
    // A copy with pixels of its own.
    Image Clone() const;
    // Makes every pixel transparent, keeping the size (for an image drawn again from scratch).
    void Clear();

private:
    std::shared_ptr<cairo_surface_t> surface_;
    // The logical size, kept as asked: at a fractional scale the device size rounds up, and
    // dividing it back would not always give the same number.
    int width_ = 0;
    int height_ = 0;
};

// A decoded image file, as the draw supplier makes it.
class FileImage {
public:
    explicit FileImage(Image image)
        : image_(std::move(image)) {}
    Image const& GetImage() const { return image_; }
    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }

private:
    Image image_;
};
using FileImageP = std::shared_ptr<FileImage>;

} // namespace canvasor
