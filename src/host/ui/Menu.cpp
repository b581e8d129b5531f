// Menus and their popup window.
#include "host/ui/Menu.h"

#include "host/core/TextConversion.h"
#include "host/ui/Desktop.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>

namespace orvui::utility {

using namespace orvui::ui;

// Appended items are never separators; separators come only from AppendSeparator and
// InsertSeparator.
void OS_Menu::AppendItem(std::u16string const& text, unsigned long command, bool enabled, bool checked) {
    items_.push_back(Item{text, command, enabled, checked, false});
}

// A separator has command 0 and is disabled, so Choose and MoveHighlight skip it.
void OS_Menu::AppendSeparator() {
    items_.push_back(Item{u"", 0, false, false, true});
}

// The position is clamped to the item count, so a position past the end appends. Inserted items
// start enabled and unchecked.
void OS_Menu::InsertItem(std::size_t position, std::u16string const& text, unsigned long command) {
    items_.insert(items_.begin() + long(std::min(position, items_.size())),
                  Item{text, command, true, false, false});
}

void OS_Menu::InsertSeparator(std::size_t position) {
    items_.insert(items_.begin() + long(std::min(position, items_.size())), Item{u"", 0, false, false, true});
}

// Returns false and changes nothing when there is no item at the position.
bool OS_Menu::RemoveItem(std::size_t position) {
    if (position >= items_.size()) {
        return false;
    }
    items_.erase(items_.begin() + long(position));
    return true;
}

// Sets every item that has the command, since several items may share one. Separators are skipped
// even though their command is 0. Returns whether any item matched.
bool OS_Menu::CheckItem(unsigned long command, bool checked) {
    bool found = false;
    for (Item& item : items_) {
        if (!item.separator && item.command == command) {
            item.checked = checked;
            found = true;
        }
    }
    return found;
}

// Same matching as CheckItem: every non-separator with the command is changed, and the result
// tells whether any was found.
bool OS_Menu::EnableItem(unsigned long command, bool enabled) {
    bool found = false;
    for (Item& item : items_) {
        if (!item.separator && item.command == command) {
            item.enabled = enabled;
            found = true;
        }
    }
    return found;
}

// True when any non-separator item with the command is checked.
bool OS_Menu::IsChecked(unsigned long command) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](Item const& i) { return !i.separator && i.command == command && i.checked; });
}

// --- The popup window ---

MenuWindow::MenuWindow(OS_Menu const& menu, PointT const& topLeft, NativeWindow owner)
    : menu_(menu) {
    // Rows start 2 px down for the top border, and each row's top is kept for hit testing and
    // drawing. The width is at least 120 and otherwise the widest text plus 40 (text is drawn at x
    // 24): a 150 px label gives 190.
    int width = 120, y = 2;
    for (OS_Menu::Item const& item : menu_.Items()) {
        tops_.push_back(y);
        y += item.separator ? SeparatorHeight : RowHeight;
        if (!item.separator) {
            float text =
                canvasor::Canvasor::Measure(orvcore::utility::UTF16to8(item.text), canvasor::Font()).width;
            width = std::max(width, int(text) + 40);
        }
    }
    // The extra 2 is the bottom border, which matches the 2 px top offset.
    RectT rect(topLeft.x, topLeft.y, width, y + 2);
    MonitorInfo monitors;
    // With false, a menu larger than its monitor shrinks to it. The clamps below then keep the
    // whole menu on the monitor under topLeft, not only its top strip.
    monitors.EnsureRectIsVisible(rect, false);
    RectT monitor;
    if (monitors.GetMonitorRectFromPoint(topLeft, monitor)) {
        // The std::max keeps the clamp's upper bound at or above its lower one; when the menu is
        // wider than the monitor, the menu goes to the monitor's left edge.
        rect.left = std::clamp(rect.left, monitor.left, std::max(monitor.left, monitor.Right() - rect.width));
        rect.top = std::clamp(rect.top, monitor.top, std::max(monitor.top, monitor.Bottom() - rect.height));
    }
    UI_CreateWindow(u"", owner, rect, style::Popup, style::ToolWindow);
    UI_SetNodeID("Menu");
    // The cancel answer 0 is also what Run returns for an empty menu, so callers read 0 as nothing
    // chosen.
    SetCancelResult(0);
}

MenuWindow::~MenuWindow() = default;

// An empty rectangle for a position with no item. Otherwise the row's rectangle is in global
// coordinates.
RectT MenuWindow::GetItemGlobalRect(std::size_t position) const {
    if (position >= tops_.size()) {
        return RectT();
    }
    RectT client = UI_GetGlobalClientRect();
    int height = menu_.GetItem(position).separator ? SeparatorHeight : RowHeight;
    return RectT(client.left, client.top + tops_[position], client.width, height);
}

// The y value is in client coordinates. Returns -1 in the 2 px borders and below the last row.
// Separator rows are returned too; Choose and the drawing code treat them apart.
long MenuWindow::ItemAt(int y) const {
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        int height = menu_.GetItem(i).separator ? SeparatorHeight : RowHeight;
        if (y >= tops_[i] && y < tops_[i] + height) {
            return long(i);
        }
    }
    return -1;
}

// A negative or out-of-range position, a separator or a disabled item does nothing, so the modal
// stays open. The command becomes the modal's int result.
void MenuWindow::Choose(long position) {
    if (position < 0 || std::size_t(position) >= menu_.GetItemCount()) {
        return;
    }
    OS_Menu::Item const& item = menu_.GetItem(std::size_t(position));
    if (!item.separator && item.enabled) {
        EndModal(int(item.command));
    }
}

// With no highlight (-1), a step of 1 starts at the first row and -1 at the last. Adding count
// keeps the modulo non-negative: with 3 rows, at 0 and step -1 give (0 - 1 + 3) % 3 = 2. At most
// count rows are tried, so a menu with no enabled item keeps its highlight.
void MenuWindow::MoveHighlight(int step) {
    long count = long(menu_.GetItemCount());
    long at = highlighted_;
    for (long tried = 0; tried < count; ++tried) {
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        OS_Menu::Item const& item = menu_.GetItem(std::size_t(at));
        if (!item.separator && item.enabled) {
            highlighted_ = at;
            UI_Invalidate();
            return;
        }
    }
}

// Losing the capture (which Run takes) cancels the menu. Messages from MouseMove to MouseWheel are
// treated as one range of mouse messages; all others go to the base window.
void MenuWindow::UI_HandleOSEvent(OS_Event& event) {
    unsigned msg = event.message;
    if (msg == message::CaptureLost) {
        CancelModal();
        return;
    }
    bool mouse = msg >= message::MouseMove && msg <= message::MouseWheel;
    if (!mouse) {
        OS_Window::UI_HandleOSEvent(event);
        return;
    }
    int x = PointParamX(event.lParam), y = PointParamY(event.lParam);
    RectF bounds = UI_GetLocalBounds();
    bool inside = x >= 0 && y >= 0 && x < bounds.width && y < bounds.height;
    long at = inside ? ItemAt(y) : -1;
    // Moving sets the highlight to whatever row is under the pointer, -1 outside or in a border,
    // even over a disabled row. UI_Draw paints no highlight for a disabled row.
    if (msg == message::MouseMove) {
        if (at != highlighted_) {
            highlighted_ = at;
            UI_Invalidate();
        }
    } else if (msg == message::LeftButtonDown || msg == message::RightButtonDown ||
               msg == message::LeftButtonDoubleClick) {
        // A press inside does nothing; the choice is made on release, so pressing on one row and
        // releasing on another picks the second.
        if (!inside) {
            CancelModal(); // a press anywhere else closes the menu
        }
    } else if (msg == message::LeftButtonUp || msg == message::RightButtonUp) {
        // A release outside is ignored. With at -1 in a border, or on a separator or disabled row,
        // Choose does nothing.
        if (inside) {
            Choose(at);
        }
    }
}

// Returns true for every keyboard event, whether it is handled, ignored or a key release.
bool MenuWindow::UI_DoKeyboardEvent(KeyboardEvent& event) {
    if (!event.IsKeyDown()) {
        return true;
    }
    switch (event.GetKeyCode()) {
    case key::Escape:
        CancelModal();
        break;
    case key::Down:
        MoveHighlight(1);
        break;
    case key::Up:
        MoveHighlight(-1);
        break;
    case key::Enter:
        Choose(highlighted_);
        break;
    default:
        break;
    }
    return true;
}

void MenuWindow::UI_Draw(canvasor::Canvasor& c) {
    RectF bounds = UI_GetLocalBounds();
    c.FillRect(bounds, GetColor(color::ControlBackground));
    c.StrokeRect(bounds, canvasor::Pen{1, GetColor(color::WindowBorder)});
    for (std::size_t i = 0; i < tops_.size(); ++i) {
        OS_Menu::Item const& item = menu_.GetItem(i);
        float top = float(tops_[i]);
        if (item.separator) {
            c.FillRect(RectF(6, top + 3, bounds.width - 12, 1), GetColor(color::WindowBorder));
            continue;
        }
        if (long(i) == highlighted_ && item.enabled) {
            c.FillRect(RectF(2, top, bounds.width - 4, float(RowHeight)), GetColor(color::ControlHighlight));
        }
        canvasor::ColorRGBA ink = GetColor(color::ControlText);
        if (!item.enabled) {
            ink.a = 0.4f;
        }
        if (item.checked) {
            c.NewPath();
            c.MoveTo(PointF(7, top + 10));
            c.LineTo(PointF(10, top + 14));
            c.LineTo(PointF(16, top + 6));
            c.Stroke(canvasor::Pen{1.5f, ink});
        }
        c.DrawText(orvcore::utility::UTF16to8(item.text), PointF(24, top + 3), canvasor::Font(), ink);
    }
}

namespace {
// An empty menu returns 0 without making a window. The capture sends presses outside the menu to
// it, which closes it.
unsigned long Run(OS_Menu const& menu, PointT topLeft, NativeWindow owner) {
    if (menu.GetItemCount() == 0) {
        return 0;
    }
    // The intrusive pointer keeps the window alive through RunModal and the capture checks after
    // it.
    boost::intrusive_ptr<MenuWindow> window(new MenuWindow(menu, topLeft, owner));
    Desktop& desktop = Desktop::Get();
    desktop.SetCapture(window->GetPlatformWindow());
    int result = window->RunModal();
    // The capture is released only if the menu still holds it, so a capture taken by something
    // else in the meantime is left alone.
    if (desktop.GetCapture() == window->GetPlatformWindow()) {
        desktop.ReleaseCapture();
    }
    return static_cast<unsigned long>(result);
}
} // namespace

// The menu opens below the anchor, at its left edge.
unsigned long UI_DoPopupMenu(OS_Menu const& menu, RectT const& anchor, NativeWindow owner) {
    return Run(menu, PointT(anchor.left, anchor.Bottom()), owner);
}

unsigned long UI_DoContextMenu(OS_Menu const& menu, PointT const& point, NativeWindow owner) {
    return Run(menu, point, owner);
}

} // namespace orvui::utility
