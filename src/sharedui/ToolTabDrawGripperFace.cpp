// Painting the tools tab's gripper.
#include "sharedui/ToolTabDrawGripperFace.h"

#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

namespace orvworkspace::sharedui {

void ToolTabDrawGripperFace::Draw(canvasor::Canvasor& c, orvui::ui::RectF const& area) {
    using orvui::ui::PointF;
    canvasor::ColorRGBA top = orvui::ui::GetColor(orvui::ui::color::GripperTop);
    canvasor::ColorRGBA bottom = orvui::ui::GetColor(orvui::ui::color::GripperBottom);
    // Both gradient points share the left x, so the colour changes only from the area's top edge
    // (top colour) to its bottom edge (bottom colour), the same along each row.
    c.FillRect(area, canvasor::LinearGradient{PointF(area.left, area.top),
                                              PointF(area.left, area.top + area.height), top, bottom});
}

} // namespace orvworkspace::sharedui
