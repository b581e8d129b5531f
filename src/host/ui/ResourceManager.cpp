// The library's built-in images, drawn once with the toolkit's own canvas.
#include "host/ui/ResourceManager.h"

#include "host/ui/Desktop.h"
#include "host/ui/canvasor/Canvasor.h"

namespace orvui::utility {

namespace {

using canvasor::Canvasor;
using canvasor::ColorRGBA;
using canvasor::Image;
using canvasor::Pen;
using orvui::ui::PointF;
using orvui::ui::RectF;

std::string CloseBox() {
    // An X made of two strokes between the corners of an 11x11 image. The endpoints sit on pixel
    // centres, so the 1.6-wide pen spreads evenly over the pixels.
    Image image(11, 11);
    Canvasor c(image);
    Pen pen{1.6f, ColorRGBA(0.85f, 0.85f, 0.85f, 1)};
    c.NewPath();
    c.MoveTo(PointF(2.5f, 2.5f));
    c.LineTo(PointF(8.5f, 8.5f));
    c.MoveTo(PointF(8.5f, 2.5f));
    c.LineTo(PointF(2.5f, 8.5f));
    c.Stroke(pen);
    return image.ToPNG();
}

std::string Gripper() {
    Image image(8, 12);
    Canvasor c(image);
    // Two columns of four 2x2 dots at x = 1 and 5, y = 1, 4, 7 and 10. The last row ends exactly
    // at the image's height of 12.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col) {
            c.FillRect(RectF(1.0f + 4 * col, 1.0f + 3 * row, 2, 2), ColorRGBA(0.7f, 0.7f, 0.7f, 1));
        }
    }
    return image.ToPNG();
}

// A filled triangle on a transparent image of the given size.
std::string Triangle(int width, int height, PointF a, PointF b, PointF c, ColorRGBA fill) {
    Image image(width, height);
    Canvasor canvas(image);
    canvas.NewPath();
    canvas.MoveTo(a);
    canvas.LineTo(b);
    canvas.LineTo(c);
    // The path is closed before filling, so the third edge joins c back to a.
    canvas.ClosePath();
    canvas.Fill(fill);
    return image.ToPNG();
}

std::string DownArrow() {
    // The two upper corners and the lower middle point make a downward-pointing arrow on a 9x6
    // image.
    return Triangle(9, 6, PointF(0.5f, 0.5f), PointF(8.5f, 0.5f), PointF(4.5f, 5.5f),
                    ColorRGBA(0.85f, 0.85f, 0.85f, 1));
}

std::string PopupToolSelect() {
    // The right angle sits at the bottom-right corner (5, 5), so the triangle fills the
    // lower-right half of the 5x5 image.
    return Triangle(5, 5, PointF(5, 0), PointF(5, 5), PointF(0, 5), ColorRGBA(0.8f, 0.8f, 0.8f, 1));
}

} // namespace

// Every image is drawn once here and kept as PNG bytes keyed by type and name. Lookups never draw.
ResourceManager::ResourceManager() {
    resources_[{"png", "closebox"}] = CloseBox();
    resources_[{"png", "gripper"}] = Gripper();
    resources_[{"png", "DownArrow"}] = DownArrow();
    resources_[{"png", "SP_PopupToolSelect_5x5_N"}] = PopupToolSelect();
}

std::string ResourceManager::GetResource(std::string const& type, std::string const& name) const {
    auto it = resources_.find({type, name});
    // An unknown key gives an empty string. HasResource tells that apart from a resource that is
    // really empty.
    return it == resources_.end() ? std::string() : it->second;
}

bool ResourceManager::HasResource(std::string const& type, std::string const& name) const {
    return resources_.count({type, name}) != 0;
}

void ResourceManager::SetCursor(int cursor) const {
    // Forwards to the desktop; the manager keeps no cursor state of its own.
    ui::Desktop::Get().SetCursor(cursor);
}

void ResourceManager::AddResource(std::string const& type, std::string const& name, std::string bytes) {
    // A key already present is replaced, so built-in images can be overridden.
    resources_[{type, name}] = std::move(bytes);
}

} // namespace orvui::utility
