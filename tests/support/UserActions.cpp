// The user actions: points on screen found from what the user sees, and the mouse and key input
// that the desktop receives when a person does each thing.
#include "support/UserActions.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/Menu.h"
#include "host/ui/Modal.h"
#include "host/ui/controls/Controls.h"
#include "host/ui/controls/TabWell.h"
#include "workspace/DropZoneOverlay.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/WorkspaceUtils.h"

#include <functional>

namespace orvtest {

using namespace orvworkspace::workspace;
using orvui::ui::Desktop;
using orvui::ui::PointT;
using orvui::ui::RectT;
using orvui::utility::MenuWindow;

namespace {

// The thing an action is about; a null one cannot be acted on.
template <typename T> T const& Need(T const* thing, char const* what) {
    // A null pointer becomes a UserActionError naming the missing thing, for example "there is no
    // frame to act on".
    if (!thing) {
        throw UserActionError(std::string("there is no ") + what + " to act on");
    }
    return *thing;
}

std::string FrameName(WorkspaceFrame const* frame) {
    // This goes through Need, so a null frame throws the "no frame" error instead of being named.
    return "the frame of " + WorkspaceUtils::FrameLayoutName(Need(frame, "frame"));
}

// Ends a drag that went wrong without docking anything, then says what went wrong.
[[noreturn]] void AbandonDrag(std::string const& what) {
    // Escape comes before the release so the drag ends without docking. The MouseUp then lets the
    // button go, so no tracker is left for LeftBehind to report.
    Desktop::Get().KeyDown(orvui::ui::key::Escape);
    Desktop::Get().MouseUp(Desktop::Get().GetMousePosition());
    throw UserActionError(what);
}

// Runs an action that opens a menu, with a driver that gives the menu's first turn to choose; the
// turns of any later modal (a dialog the item opens) go to later, or unanswered without one.
// Returns what choose returned, false when no menu opened.
bool WithMenu(std::function<bool(MenuWindow&)> const& choose, std::function<void()> const& open,
              std::function<void(orvui::ui::UI_ModalWindow&)> const& later = {}) {
    // The driver lambda captures these by reference. They are set only while open() runs, because
    // the driver lives until this function returns.
    bool opened = false;
    bool chosen = false;
    orvui::ui::ScopedModalDriver driver([&](orvui::ui::UI_ModalWindow& modal) {
        // Only the first modal is treated as the menu. Every later one goes to `later`, or is left
        // alone when none was given.
        if (opened) {
            if (later) {
                later(modal);
            }
            return;
        }
        opened = true;
        auto* menu = dynamic_cast<MenuWindow*>(&modal);
        // A first modal that is not a MenuWindow counts as not chosen. When nothing was clicked,
        // the modal is cancelled so the menu closes.
        chosen = menu && choose(*menu);
        if (!chosen) {
            modal.CancelModal();
        }
    });
    // If open() never produces a modal, chosen stays false, which is the "no menu opened" result.
    open();
    return chosen;
}

// Clicks the first item, separators aside, that the test picks; false when none.
bool ClickFirstItem(MenuWindow& menu,
                    std::function<bool(orvui::utility::OS_Menu::Item const&)> const& wanted) {
    auto const& items = menu.GetMenu().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Separators are skipped, but i is still the index into Items with separators counted,
        // which is what ClickItem expects.
        if (!items[i].separator && wanted(items[i])) {
            ClickItem(menu, i);
            return true;
        }
    }
    return false;
}

std::string Offered(MenuWindow const& menu) {
    std::string offered;
    for (auto const& item : menu.GetMenu().Items()) {
        if (!item.separator) {
            // Texts are joined with ", ". For example, "Close", a separator, then "Float" gives
            // "Close, Float".
            offered += (offered.empty() ? "" : ", ") + orvcore::utility::UTF16to8(item.text);
        }
    }
    // This never returns empty. Callers that see an empty string know no menu opened, because
    // Offered was never called.
    return offered.empty() ? std::string("nothing") : offered;
}

} // namespace

PointT Middle(RectT const& r) {
    // Integer division rounds down. A rect with left 10 and width 5 gives x 12.
    return PointT(r.left + r.width / 2, r.top + r.height / 2);
}

PointT OnTab(orvui::controls::UI_TabWell const* well, long index) {
    return Middle(Need(well, "tab row").GetTabGlobalRect(index));
}

PointT OnTab(WorkspaceFrame const* frame, long index) {
    return OnTab(Need(frame, "frame").GetTabWell(), index);
}

PointT OnCloseBox(orvui::controls::UI_TabWell const* well, long index) {
    auto* item = Need(well, "tab row").GetTab(index);
    if (!item) {
        throw UserActionError("there is no tab " + std::to_string(index) + " to close");
    }
    orvui::ui::RectF box = item->CloseBoxRect();
    // The close box rect is in the tab's local float coordinates. Its centre is truncated to whole
    // pixels before being converted to global.
    return item->UI_LocalToGlobal(PointT(int(box.left + box.width / 2), int(box.top + box.height / 2)));
}

PointT OnCloseBox(WorkspaceFrame const* frame, long index) {
    return OnCloseBox(Need(frame, "frame").GetTabWell(), index);
}

PointT OnMenuButton(WorkspaceFrame const* frame) {
    return Middle(Need(frame, "frame").GetTabWell()->GetFlyout()->GetGlobalMenuButtonRect());
}

PointT OnGripper(WorkspaceFrame const* frame) {
    return Middle(Need(frame, "frame").GetTabWell()->GetFlyout()->GetGlobalGripperRect());
}

PointT OnBar(WorkspaceFrame const* leftOrTop, WorkspaceFrame const* rightOrBottom) {
    RectT a = Need(leftOrTop, "frame").UI_GetGlobalRect(),
          b = Need(rightOrBottom, "frame").UI_GetGlobalRect();
    // If a's right edge is at or before b's left, the frames are side by side. For a spanning
    // 0..100 and b starting at 104, x is 102, with y at a's vertical middle.
    if (a.Right() <= b.left) {
        return PointT((a.Right() + b.left) / 2, a.top + a.height / 2);
    }
    // Otherwise the frames are tested as stacked: x at a's horizontal middle, y midway across the
    // gap below it.
    if (a.Bottom() <= b.top) {
        return PointT(a.left + a.width / 2, (a.Bottom() + b.top) / 2);
    }
    throw UserActionError(FrameName(leftOrTop) + " lies neither left of nor above " +
                          FrameName(rightOrBottom));
}

PointT OnEdge(TopLevelWindow const* window, DropZone::DropType side) {
    RectT edge;
    Need(window, "window").GetEdgeDropZoneRect(side, edge, true);
    return Middle(edge);
}

PointT InZone(DropZoneOverlayWindow const* overlay, DropZone::DropType zone) {
    PointT point;
    // PointInZone fills the point only when it returns true. The error names the zone through
    // ZoneName.
    if (!Need(overlay, "drop-zone overlay").PointInZone(zone, point)) {
        throw UserActionError("the overlay offers no drop zone '" + ZoneName(zone) + "'");
    }
    return point;
}

std::string ZoneName(DropZone::DropType zone) {
    // Lookup is a linear scan of this table. Any type not listed, DropZone::None among them, reads
    // "none".
    static std::pair<DropZone::DropType, char const*> const names[] = {
        {DropZone::Left, "left"},     {DropZone::Right, "right"},   {DropZone::Top, "top"},
        {DropZone::Bottom, "bottom"}, {DropZone::Center, "center"}, {DropZone::TabWell, "tab row"}};
    for (auto const& [type, name] : names) {
        if (type == zone) {
            return name;
        }
    }
    return "none";
}

void Press(PointT at, int button, int clicks) {
    // The pointer moves first, so the press lands where the desktop already has the pointer.
    Desktop::Get().MouseMove(at);
    Desktop::Get().MouseDown(at, button, clicks);
}

void MoveTo(PointT to) {
    Desktop::Get().MouseMove(to);
}

void GlideTo(PointT to, int steps) {
    PointT from = Desktop::Get().GetMousePosition();
    // The last step, where i equals steps, lands exactly on `to`. Gliding from x 0 to x 10 in 8
    // steps visits 1, 2, 3, 5, 6, 7, 8, 10. With steps 0 or fewer, nothing moves.
    for (int i = 1; i <= steps; ++i) {
        Desktop::Get().MouseMove(
            PointT(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    }
}

void Release(PointT at, int button) {
    Desktop::Get().MouseMove(at);
    Desktop::Get().MouseUp(at, button);
}

void Click(PointT at, int button, int clicks) {
    Press(at, button, clicks);
    // The button is released at the pressed point with no move between, so the press and release
    // make a click, not a drag.
    Desktop::Get().MouseUp(at, button);
}

void ClickNode(orvui::ui::UI_Node const* node, int clicks) {
    if (!node) {
        throw UserActionError("there is no such control to click");
    }
    Click(Middle(node->UI_GetGlobalRect()), 0, clicks);
}

bool ChooseFileInDialog(orvui::ui::UI_ModalWindow& dialog, std::u16string const& name) {
    // The list is looked up by the ID "Files". A node that is missing or not a list box makes the
    // loop end at once and the function return false.
    auto* list = dynamic_cast<orvui::controls::UI_ListBox*>(dialog.UI_FindNodeByID("Files"));
    for (std::size_t i = 0; list && i < list->GetItems().size(); ++i) {
        if (list->GetItems()[i].text == name) {
            orvui::ui::RectT row = list->GetRowGlobalRect(long(i));
            // The double click lands 5 pixels into the row from its top-left corner.
            Click(orvui::ui::PointT(row.left + 5, row.top + 5), 0, 2);
            return true;
        }
    }
    return false;
}

void ClickTab(WorkspaceFrame const* frame, long index) {
    Click(OnTab(frame, index));
}

void DragTabToZone(WorkspaceFrame const* from, long tab, WorkspaceFrame const* onto, DropZone::DropType zone,
                   std::function<void()> const& beforeRelease) {
    // onto is checked before anything is pressed, so a null target throws before any drag starts.
    TopLevelWindow* window = Need(onto, "frame").GetTopLevelWindow();
    Press(OnTab(from, tab));
    // Gliding over the middle of the target frame is what brings up its frame overlay. The overlay
    // is looked for only after the pointer arrives.
    GlideTo(Middle(onto->UI_GetGlobalRect()));
    FrameDropZoneOverlayWindow* overlay = window ? window->GetFrameDropZoneOverlay() : nullptr;
    if (!overlay) {
        AbandonDrag("no drop zones were offered over " + FrameName(onto));
    }
    PointT target;
    if (!overlay->PointInZone(zone, target)) {
        AbandonDrag(FrameName(onto) + " offers no drop zone '" + ZoneName(zone) + "'");
    }
    GlideTo(target);
    // The active zone is read from whatever overlay the window shows now. With none shown it is
    // None, and the drag is abandoned with that zone named.
    DropZoneOverlayWindow* shown = window->GetDropZoneOverlay();
    DropZone::DropType active = shown ? shown->GetActiveDropZone() : DropZone::None;
    if (active != zone) {
        AbandonDrag("the pointer is in the drop zone '" + ZoneName(active) + "' of " + FrameName(onto) +
                    ", not in its zone '" + ZoneName(zone) + "'");
    }
    // beforeRelease runs with the button still down and the pointer inside the zone.
    if (beforeRelease) {
        beforeRelease();
    }
    Release(target);
}

void DragTabTo(WorkspaceFrame const* from, long tab, PointT to) {
    // No overlay is checked here: the tab is dropped wherever the point lies.
    Drag(OnTab(from, tab), to);
}

void Drag(PointT from, PointT to) {
    Press(from);
    GlideTo(to);
    Release(to);
}

void ClickItem(MenuWindow& menu, std::size_t position) {
    // The position counts separators, as the index in the menu's Items does.
    Click(Middle(menu.GetItemGlobalRect(position)));
}

bool ClickItemNamed(MenuWindow& menu, std::u16string const& text) {
    return ClickFirstItem(menu, [&](orvui::utility::OS_Menu::Item const& item) { return item.text == text; });
}

bool ClickItemOfCommand(MenuWindow& menu, unsigned long command) {
    return ClickFirstItem(menu,
                          [&](orvui::utility::OS_Menu::Item const& item) { return item.command == command; });
}

void ChooseFlyoutItem(WorkspaceFrame const* frame, unsigned long command) {
    std::string offered;
    // offered stays empty when no menu opened, and the message then says "no menu".
    bool chosen = WithMenu(
        [&](MenuWindow& menu) {
            offered = Offered(menu);
            return ClickItemOfCommand(menu, command);
        },
        [&] { Click(OnMenuButton(frame)); });
    if (!chosen) {
        throw UserActionError("the flyout menu of " + FrameName(frame) + " has no item of command " +
                              std::to_string(command) + " (it offers " +
                              (offered.empty() ? std::string("no menu") : offered) + ")");
    }
}

void ChooseMenuItem(orvui::ui::NativeWindow window, std::size_t title, std::u16string const& item,
                    std::function<void(MenuWindow&)> const& whileOpen,
                    std::function<void(orvui::ui::UI_ModalWindow&)> const& answer) {
    std::string offered;
    bool chosen = WithMenu(
        [&](MenuWindow& menu) {
            offered = Offered(menu);
            if (whileOpen) {
                whileOpen(menu);
            }
            return ClickItemNamed(menu, item);
        },
        [&] { Click(Middle(Desktop::Get().GetMenuBarItemRect(window, title))); }, answer);
    if (!chosen) {
        throw UserActionError("the menu has no item '" + orvcore::utility::UTF16to8(item) + "' (it offers " +
                              (offered.empty() ? std::string("no menu") : offered) + ")");
    }
}

void PressKey(unsigned keyCode) {
    Desktop::Get().KeyDown(keyCode);
}

void Type(std::u16string const& text) {
    for (char16_t ch : text) {
        // Lower-case ASCII letters are sent as upper-case key codes; every other character is sent
        // as its own code. For example, 'a' is sent with code 'A' and the character 'a'.
        unsigned code = (ch >= u'a' && ch <= u'z') ? unsigned(ch - u'a' + u'A') : unsigned(ch);
        Desktop::Get().KeyDown(code, ch);
    }
}

} // namespace orvtest
