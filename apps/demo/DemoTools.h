// The demo's tool palette: a media editor's tools on a tools tab that sits along the top of the main
// window in the built-in workspaces — selection; track select forward and backward; ripple, rolling
// and rate-stretch edit as one button; razor; slip and slide; pen; hand; zoom — with icons drawn in
// code, a tool-options view that follows the active tool, and the active tool's name for the
// timeline to show.
#pragma once

#include "workspace/TabCreator.h"

#include <string>

namespace orvui::utility {
class ResourceManager;
}
namespace orvworkspace::sharedui {
class ToolPictureButton;
}

namespace orvdemo {

// The tools tab's type.
inline constexpr char ToolsTabType[] = "tools";

// Draws every tool's icons (normal, pressed and their greyed variants) into the resources.
void RegisterToolIcons(orvui::utility::ResourceManager& resources);
// Registers the tools tab's creator; the tab asks the workspace's manager for its chooser.
void RegisterToolsCreator(orvworkspace::workspace::Workspace& workspace);
// The name of the tool the palette has active ("Selection" at first).
std::u16string ActiveToolName();
// Where a tool of the palette is, by name, for scripts: its button and its place among the button's
// sub-tools; a null button when no palette shows it.
struct ToolPlace {
    orvworkspace::sharedui::ToolPictureButton* button = nullptr;
    long subTool = -1;
};
ToolPlace FindTool(std::u16string const& name);

} // namespace orvdemo
