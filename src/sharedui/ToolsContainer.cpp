// The tools row's background.
#include "sharedui/ToolsContainer.h"

#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

namespace orvworkspace::sharedui {

void ToolsContainer::SetBorderMode(bool borderMode) {
    // Redraws only on a real change of mode.
    if (borderMode != borderMode_) {
        borderMode_ = borderMode;
        UI_Invalidate();
    }
}

void ToolsContainer::UI_Draw(canvasor::Canvasor& c) {
    namespace color = orvui::ui::color;
    // The whole row is filled: with the tab well background as a border strip, with the panel
    // background as a tab.
    c.FillRect(UI_GetLocalBounds(),
               orvui::ui::GetColor(borderMode_ ? color::TabWellBackground : color::PanelBackground));
}

} // namespace orvworkspace::sharedui
