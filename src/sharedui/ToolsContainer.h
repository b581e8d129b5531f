// The row of a tools tab that holds its buttons, the row's dividers and spaces. The tab keeps its
// border mode equal to its own; as a border strip the row draws on the strip's colour, as a tab on
// the panel's.
#pragma once

#include "host/ui/UI_Container.h"

namespace orvworkspace::sharedui {

class ToolsContainer : public orvui::ui::UI_SubView {
public:
    ToolsContainer() { UI_SetNodeID("ToolsContainer"); }
    bool GetBorderMode() const { return borderMode_; }
    void SetBorderMode(bool borderMode);
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    bool borderMode_ = false;
};

} // namespace orvworkspace::sharedui
