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

// Restores the document on a fresh headless desktop with the given monitors (none: the monitors it
// was saved on, else one of 1920 × 1080) and returns the screen. Raises the library's error for a
// document a restore refuses.
canvasor::Image Render(orvcore::proplist::PropList const& document, std::vector<orvui::ui::RectT> monitors);

} // namespace orvws
