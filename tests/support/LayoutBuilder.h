// Builds a window's frames from a layout string, the inverse of WorkspaceUtils::LayoutString, so a
// test says the arrangement it starts from in one line instead of a series of splits.
#pragma once

#include <string>
#include <vector>

namespace orvworkspace::workspace {
class TopLevelWindow;
class WorkspaceFrame;
} // namespace orvworkspace::workspace

namespace orvtest {

// Fills an empty window with the layout "V(editor,H(browser,mixer+editor))": V splits left | right,
// H top over bottom, a frame is named by its tab types in tab order joined with "+" (the last one in
// front, as adding them one by one leaves it) and "-" is a frame without tabs. Returns the frames in
// the order the string names them. Throws std::invalid_argument for a string it cannot read, a
// placeholder ("_", which only closing a frame makes), a type without a creator, a window that is not
// empty, or a window whose LayoutString then differs from the string.
std::vector<orvworkspace::workspace::WorkspaceFrame*>
BuildLayout(orvworkspace::workspace::TopLevelWindow& window, std::string const& layout);

} // namespace orvtest
