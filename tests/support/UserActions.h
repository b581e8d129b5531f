// What a user does on the headless desktop, written once for the story tests and the demo's tour:
// pressing, moving and releasing the mouse, clicks on tabs, close boxes, grippers and menu items,
// dragging tabs onto drop zones and splitter bars, typing. An action that cannot be done as asked
// (no drop zone offered, the pointer in another zone, no such menu item) ends what it started
// without docking anything and throws UserActionError, saying what went wrong in a user's terms.
// Frames, windows and controls are taken as the model hands them out, by pointer; a null one is such
// an error too.
#pragma once

#include "host/ui/UITypes.h"
#include "layout/DropZone.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace orvui::controls {
class UI_TabWell;
}
namespace orvui::ui {
class UI_ModalWindow;
class UI_Node;
} // namespace orvui::ui
namespace orvui::utility {
class MenuWindow;
}
namespace orvworkspace::workspace {
class DropZoneOverlayWindow;
class TopLevelWindow;
class WorkspaceFrame;
} // namespace orvworkspace::workspace

namespace orvtest {

class UserActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Where things are on the screen (global points) ---

orvui::ui::PointT Middle(orvui::ui::RectT const& r);
orvui::ui::PointT OnTab(orvui::controls::UI_TabWell const* well, long index);
orvui::ui::PointT OnTab(orvworkspace::workspace::WorkspaceFrame const* frame, long index);
orvui::ui::PointT OnCloseBox(orvui::controls::UI_TabWell const* well, long index);
orvui::ui::PointT OnCloseBox(orvworkspace::workspace::WorkspaceFrame const* frame, long index);
// The flyout's menu button and its gripper, which drags the whole frame.
orvui::ui::PointT OnMenuButton(orvworkspace::workspace::WorkspaceFrame const* frame);
orvui::ui::PointT OnGripper(orvworkspace::workspace::WorkspaceFrame const* frame);
// Halfway along the bar between two frames side by side (left | right) or stacked (top over bottom).
orvui::ui::PointT OnBar(orvworkspace::workspace::WorkspaceFrame const* leftOrTop,
                        orvworkspace::workspace::WorkspaceFrame const* rightOrBottom);
// The middle of a window edge's drop zone, where a dragged tab is offered that edge.
orvui::ui::PointT OnEdge(orvworkspace::workspace::TopLevelWindow const* window,
                         orvworkspace::workspace::DropZone::DropType side);
// A point inside a zone of an overlay; throws when the overlay offers no zone of that type.
orvui::ui::PointT InZone(orvworkspace::workspace::DropZoneOverlayWindow const* overlay,
                         orvworkspace::workspace::DropZone::DropType zone);
// "left", "right", "top", "bottom", "center" or "tab row", for messages and test names.
std::string ZoneName(orvworkspace::workspace::DropZone::DropType zone);

// --- The mouse ---

// Moves the pointer to a point and presses a button there.
void Press(orvui::ui::PointT at, int button = 0, int clicks = 1);
// One move of the pointer, straight to a point.
void MoveTo(orvui::ui::PointT to);
// Moves the pointer from where it is in short steps, as a hand does, so every step of a drag sees it.
void GlideTo(orvui::ui::PointT to, int steps = 8);
// Moves the pointer to a point and lets the button go there.
void Release(orvui::ui::PointT at, int button = 0);
void Click(orvui::ui::PointT at, int button = 0, int clicks = 1);
// A click in the middle of a node; throws when there is no node (a control not found by its ID).
void ClickNode(orvui::ui::UI_Node const* node, int clicks = 1);
// In an open file dialog, double-clicks the file of that name in its list; false (touching
// nothing) when the dialog does not offer it.
bool ChooseFileInDialog(orvui::ui::UI_ModalWindow& dialog, std::u16string const& name);
void ClickTab(orvworkspace::workspace::WorkspaceFrame const* frame, long index);

// --- Drags ---

// Presses a frame's tab, glides over the middle of another frame (or the same), on into the zone of a
// type of the overlay shown there, and releases (calling beforeRelease, when given, with the pointer
// in the zone). Throws, having ended the drag with Escape so nothing docks, when no frame overlay is
// offered or the pointer lands in another zone.
void DragTabToZone(orvworkspace::workspace::WorkspaceFrame const* from, long tab,
                   orvworkspace::workspace::WorkspaceFrame const* onto,
                   orvworkspace::workspace::DropZone::DropType zone,
                   std::function<void()> const& beforeRelease = {});
// Presses a frame's tab, glides to a point of the desktop and releases there: torn off, it floats.
void DragTabTo(orvworkspace::workspace::WorkspaceFrame const* from, long tab, orvui::ui::PointT to);
// Presses at a point (a splitter bar, a gripper), glides to another and releases there.
void Drag(orvui::ui::PointT from, orvui::ui::PointT to);

// --- Menus ---

// Clicks an item of a shown menu: by position, or the first with a text or a command. False, with
// nothing clicked, when there is no such item.
void ClickItem(orvui::utility::MenuWindow& menu, std::size_t position);
bool ClickItemNamed(orvui::utility::MenuWindow& menu, std::u16string const& text);
bool ClickItemOfCommand(orvui::utility::MenuWindow& menu, unsigned long command);
// Opens a frame's flyout menu with a click on its menu button and clicks the item of a command.
// Throws when the menu has no such item (the menu is then cancelled).
void ChooseFlyoutItem(orvworkspace::workspace::WorkspaceFrame const* frame, unsigned long command);
// Presses a title of a window's menu bar and clicks the item of that text in the menu it opens
// (calling whileOpen, when given, with the menu shown). A dialog the item opens is driven by answer,
// called on each turn of its loop as a modal driver is; without one it goes unanswered and is
// cancelled. Throws when the menu has no such item, naming the items it offers.
void ChooseMenuItem(orvui::ui::NativeWindow window, std::size_t title, std::u16string const& item,
                    std::function<void(orvui::utility::MenuWindow&)> const& whileOpen = {},
                    std::function<void(orvui::ui::UI_ModalWindow&)> const& answer = {});

// --- Keys ---

void PressKey(unsigned keyCode);
// Types text into whatever has the keyboard focus, one key a character.
void Type(std::u16string const& text);

} // namespace orvtest
