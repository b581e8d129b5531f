// The picture a user would have seen of a workspace document: the document restored on the headless
// toolkit, every panel type it names shown by a labelled stand-in (a colour of its own and its
// type's name), every window where it stands.
#pragma once

#include "host/ui/UITypes.h"
#include "host/ui/canvasor/Image.h"

#include <string>
#include <vector>

namespace orvcore::proplist {
class PropList;
}

namespace orvws {

// The stand-in colour of a panel type: the same for the same type, different types told apart.
canvasor::ColorRGBA StandInColor(std::string const& type);

// Every panel type the document names: shown, hidden and closed tabs, placeholders, static bars.
std::vector<std::string> PanelTypes(orvcore::proplist::PropList const& document);

// A frame of the rendered picture: its front panel's type and where it stands on the screen.
struct RenderedFrame {
    std::string frontType;
    orvui::ui::RectT rect;
};

struct RenderOptions {
    // The screen's monitors; none: the monitors the document was saved on, else one of 1920 × 1080.
    std::vector<orvui::ui::RectT> monitors;
    // How thick the static bars are drawn (the document does not say how thick the host's are).
    std::int32_t barThickness = 30;
    // The titles of the main window's menu bar, when the host has one (the document does not say).
    std::vector<std::u16string> menuTitles;
};

// Restores the document on a fresh headless desktop and returns the screen (and, when asked, every
// tabbed frame's place). Raises the library's error for a document a restore refuses.
canvasor::Image Render(orvcore::proplist::PropList const& document, RenderOptions const& options = {},
                       std::vector<RenderedFrame>* frames = nullptr);

} // namespace orvws
