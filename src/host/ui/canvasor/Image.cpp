// Images on cairo image surfaces.
#include "host/ui/canvasor/Image.h"

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace canvasor {

namespace detail {
extern cairo_user_data_key_t tintsKey; // the tinted copies of a glyph (Canvasor.cpp)
} // namespace detail

namespace {

std::shared_ptr<cairo_surface_t> Own(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (surface) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    return std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
}

struct ReadState {
    std::string const* bytes;
    std::size_t offset;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* state = static_cast<ReadState*>(closure);
    if (state->offset + length > state->bytes->size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, state->bytes->data() + state->offset, length);
    state->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WriteBytes(void* closure, unsigned char const* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<char const*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A whole window's image is megabytes. Taken from the heap, its first drawing stops at every
// 4 KiB page for the kernel to supply it, and on a first paint those faults cost about as much as
// the drawing. So a large image gets a mapping of its own, on 2 MiB pages where the system grants
// them, cleared by the kernel as a fresh mapping is (like the heap's, a new image starts
// transparent). A failed mapping falls back to cairo's own allocation.
constexpr std::size_t LargePage = std::size_t(2) << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

cairo_user_data_key_t mappingKey; // not const: cairo tells keys apart by address

void Unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

cairo_surface_t* CreateSurface(int w, int h) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    std::size_t bytes = stride > 0 ? std::size_t(stride) * std::size_t(h) : 0;
    if (bytes < LargePage) {
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    std::size_t length = (bytes + LargePage - 1) / LargePage * LargePage;
    // Mapped a page's worth longer, then trimmed to a start on a large-page boundary.
    void* raw = mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    auto first = reinterpret_cast<std::uintptr_t>(raw);
    std::uintptr_t start = (first + LargePage - 1) & ~(std::uintptr_t(LargePage) - 1);
    if (start > first) {
        munmap(raw, start - first);
    }
    if (std::size_t tail = first + length + LargePage - (start + length); tail > 0) {
        munmap(reinterpret_cast<void*>(start + length), tail);
    }
    auto* data = reinterpret_cast<unsigned char*>(start);
#ifdef MADV_HUGEPAGE
    madvise(data, length, MADV_HUGEPAGE); // advice only: small pages serve as well, more slowly
#endif
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
    auto* mapping = new Mapping{data, length};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &mappingKey, mapping, Unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Unmap(mapping);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    return surface;
}

} // namespace

Image::Image(int width, int height, double scale) {
    if (!(scale > 0)) {
        scale = 1;
    }
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    int w = int(std::ceil(width_ * scale));
    int h = int(std::ceil(height_ * scale));
    surface_ = Own(CreateSurface(w, h));
    cairo_surface_set_device_scale(surface_.get(), scale, scale);
}

Image Image::FromPNG(std::string const& bytes) {
    Image image;
    static unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        return image;
    }
    ReadState state{&bytes, 0};
    image.surface_ = Own(cairo_image_surface_create_from_png_stream(ReadBytes, &state));
    image.width_ = image.PixelWidth();
    image.height_ = image.PixelHeight();
    return image;
}

void Image::Clear() {
    if (!surface_) {
        return;
    }
    cairo_surface_set_user_data(surface_.get(), &detail::tintsKey, nullptr, nullptr); // see Canvasor
    cairo_t* cr = cairo_create(surface_.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_.get());
}

Image Image::Clone() const {
    if (!surface_) {
        return Image();
    }
    Image copy(Width(), Height(), Scale());
    cairo_surface_flush(surface_.get());
    cairo_t* cr = cairo_create(copy.surface_.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy.surface_.get());
    return copy;
}

double Image::Scale() const {
    double x = 1, y = 1;
    if (surface_) {
        cairo_surface_get_device_scale(surface_.get(), &x, &y);
    }
    return x;
}
int Image::PixelWidth() const {
    return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}
int Image::PixelHeight() const {
    return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
}
int Image::Width() const {
    return surface_ ? width_ : 0;
}
int Image::Height() const {
    return surface_ ? height_ : 0;
}

ColorRGBA Image::Pixel(int x, int y) const {
    double scale = Scale();
    return DevicePixel(int(std::floor(x * scale)), int(std::floor(y * scale)));
}

ColorRGBA Image::DevicePixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= PixelWidth() || y >= PixelHeight()) {
        return ColorRGBA();
    }
    cairo_surface_flush(surface_.get());
    unsigned char const* data = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t pixel;
    std::memcpy(&pixel, data + y * stride + x * 4, 4);
    float a = float((pixel >> 24) & 0xFF) / 255.0f;
    if (a == 0) {
        return ColorRGBA();
    }
    auto channel = [&](int shift) { return float((pixel >> shift) & 0xFF) / 255.0f / a; };
    return ColorRGBA(channel(16), channel(8), channel(0), a);
}

std::string Image::ToPNG() const {
    std::string bytes;
    if (surface_) {
        cairo_surface_write_to_png_stream(surface_.get(), WriteBytes, &bytes);
    }
    return bytes;
}

bool Image::WritePNG(std::string const& path) const {
    return surface_ && cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace canvasor
