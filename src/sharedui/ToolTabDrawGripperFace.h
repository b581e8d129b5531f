// The tools tab's gripper: a vertical gradient from the theme's gripper top colour to its bottom
// colour. (A canvas without gradients would take their mean; ours always has them.)
#pragma once

#include "frames/DrawGripperFace.h"

namespace orvworkspace::sharedui {

struct ToolTabDrawGripperFace : orvworkspace::workspace::DrawGripperFace {
    void Draw(canvasor::Canvasor& c, orvui::ui::RectF const& area) override;
};

} // namespace orvworkspace::sharedui
