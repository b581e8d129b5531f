// The sub-tool menu: its entries, its placement beside the button, and its single closing.
#include "sharedui/ToolPopupMenu.h"

#include "host/core/TextConversion.h"
#include "host/ui/MonitorInfo.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/Controls.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::sharedui {

using namespace orvui::ui;
using orvui::controls::UI_StaticImage;
using orvui::controls::UI_StaticText;

namespace {

// Name of the selection mark image, looked up through the node manager rather than the image cache
// used for tool icons.
constexpr char SelectionMark[] = "SP_PopupToolSelect_5x5_N";

// Width of the text in the default canvas font; the UTF-16 text is converted to UTF-8 for
// measuring.
float TextWidth(std::u16string const& text) {
    return canvasor::Canvasor::Measure(orvcore::utility::UTF16to8(text), canvasor::Font()).width;
}

} // namespace

// --- An entry ---

ToolPopupMenuButton::ToolPopupMenuButton(boost::intrusive_ptr<Tool> tool, bool selected,
                                         orvui::utility::ResourceManager const& resources,
                                         orvui::utility::CanvasorImageResourceCache const& imageCache)
    : tool_(std::move(tool))
    , selected_(selected)
    , resourceManager_(resources)
    , imageCache_(imageCache) {
    UI_SetNodeID("ToolPopupMenuButton");
    boost::intrusive_ptr<UI_StaticImage> mark(new UI_StaticImage);
    // When the image is not found the mark child is still added without one, so the child indices
    // used in UI_SizeChanged hold.
    if (canvasor::FileImageP image = UI_NodeManager::Get()->GetImage(SelectionMark)) {
        mark->SetImage(image->GetImage());
    }
    mark->UI_Show(selected_);
    ChildPushBack(mark);
    boost::intrusive_ptr<UI_StaticImage> icon(new UI_StaticImage);
    if (canvasor::FileImageP image = imageCache_.GetImage(
            resourceManager_, tool_->GetPNGName(orvcore::utility::Flags<unsigned long>()))) {
        icon->SetImage(image->GetImage());
    }
    ChildPushBack(icon);
    ChildPushBack(new UI_StaticText(tool_->GetName()));
    boost::intrusive_ptr<UI_StaticText> shortcut(new UI_StaticText(tool_->GetShortcutString()));
    shortcut->SetRightAligned(true);
    ChildPushBack(shortcut);
}

float ToolPopupMenuButton::GetPreferredWidth() const {
    // Room of 70 for the mark, the icon and padding is added to both text widths, then rounded up:
    // a name 50.2 wide and a shortcut 8.3 wide give 128.5, so 129.
    return std::ceil(TextWidth(tool_->GetName()) + TextWidth(tool_->GetShortcutString()) + 70.0f);
}

void ToolPopupMenuButton::SetHot(bool hot) {
    // Redraws only when the state changes, so repeated moves over the same entry cost nothing.
    if (hot != hot_) {
        hot_ = hot;
        UI_Invalidate();
    }
}

void ToolPopupMenuButton::UI_SizeChanged() {
    RectF r = UI_GetLocalBounds();
    // Fixed places by child index: mark at 8,8 (5 × 5), icon at 20,2, name from x 45 to the right
    // edge, so 84 wide in a 129-wide entry. The shortcut spans the entry less 8 and is
    // right-aligned, so its text ends 8 pixels before the edge.
    ChildGet(0)->UI_SetRect(RectF(8, 8, 5, 5));
    ChildGet(1)->UI_SetRect(RectF(20, 2, 22, 24));
    ChildGet(2)->UI_SetRect(RectF(45, 0, r.left + r.width - 45, r.height));
    ChildGet(3)->UI_SetRect(RectF(r.left, r.top, r.width - 8, r.height));
}

void ToolPopupMenuButton::UI_Draw(canvasor::Canvasor& c) {
    if (hot_) {
        c.FillRect(UI_GetLocalBounds(), GetColor(color::ControlHighlight));
    }
}

void ToolPopupMenuContainer::UI_Draw(canvasor::Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    c.FillRect(r, GetColor(color::ControlBackground));
    c.StrokeRect(r, canvasor::Pen{1.0f, GetColor(color::WindowBorder)});
}

// --- Watching the pointer while the menu is open ---

class ToolPopupMenu::Watch : public InputCapture {
public:
    // Holds a plain pointer to the menu; Close and the destructor call Forget before ending the
    // capture, so the watch never reaches a menu that is gone.
    explicit Watch(ToolPopupMenu& menu)
        : menu_(&menu) {}
    void Forget() { menu_ = nullptr; }
    // Another capture took over (a drag, a modal): the menu closes as if dismissed.
    void CaptureEnded() override {
        if (ToolPopupMenu* menu = menu_) {
            menu->Close(-1);
        }
    }

    bool HandleMouseEvent(MouseEvent& event) override {
        if (!menu_) {
            return false;
        }
        // Keeps the menu alive through this handler, since Close runs the callback, which may drop
        // the owner's reference.
        boost::intrusive_ptr<ToolPopupMenu> keep(menu_);
        long entry = EntryAt(event.GetGlobalPoint());
        // A move highlights only the entry under the pointer and clears the rest; it is consumed
        // only over an entry.
        if (event.IsAction(action::Move)) {
            for (std::size_t i = 0; i < menu_->GetButtonCount(); ++i) {
                menu_->GetButton(i)->SetHot(long(i) == entry);
            }
            return entry >= 0;
        }
        bool press = event.IsAction(action::Press) || event.IsAction(action::DoubleClickPress) ||
                     event.IsAction(action::SecondaryPress);
        // A press or a release over an entry chooses it, so pressing the tool button, dragging
        // onto an entry and releasing picks it just as a plain click does.
        if (entry >= 0 && (press || event.IsAction(action::Release))) {
            menu_->Close(entry);
            return true;
        }
        // A press inside the menu but off every entry (on its border) is neither taken nor closes
        // the menu.
        if (press && !menu_->UI_GetGlobalRect().Contains(event.GetGlobalPoint())) {
            menu_->Close(-1); // and the press goes on to whatever is under it
        }
        return false;
    }

private:
    // The first entry whose global rectangle holds the point, or -1 over no entry.
    long EntryAt(PointT global) const {
        for (std::size_t i = 0; i < menu_->GetButtonCount(); ++i) {
            if (menu_->GetButtonGlobalRect(i).Contains(global)) {
                return long(i);
            }
        }
        return -1;
    }

    ToolPopupMenu* menu_;
};

// --- The menu ---

ToolPopupMenu::ToolPopupMenu(NativeWindow owner, Callback callback)
    : callback_(std::move(callback))
    , container_(new ToolPopupMenuContainer) {
    // Created at a placeholder 10 × 10 at the origin; SetButtons sets the real size and ShowBeside
    // the position.
    UI_CreateWindow(u"", owner, RectT(0, 0, 10, 10), style::Popup, style::ToolWindow);
    UI_SetNodeID("ToolPopupMenu");
    ChildPushBack(container_);
}

ToolPopupMenu::~ToolPopupMenu() {
    // Forget comes first so that CaptureEnded, if it is called for this watch, finds no menu to
    // close.
    if (watch_) {
        watch_->Forget();
        UI_NodeManager::Get()->EndInputCapture(watch_.get());
    }
}

void ToolPopupMenu::SetButtons(std::vector<boost::intrusive_ptr<ToolPopupMenuButton>> const& buttons) {
    // Earlier entries are removed, so SetButtons can be called again.
    while (container_->ChildSize() > 0) {
        container_->ChildRemove(container_->ChildGet(0));
    }
    buttons_ = buttons;
    // Every entry gets the widest preferred width: widths 120, 129 and 98 give three entries 129
    // wide at y 0, 22 and 44, and a 129 × 66 container and window. An empty list gives a 0 × 0
    // window.
    float width = 0;
    for (auto const& button : buttons_) {
        width = std::max(width, button->GetPreferredWidth());
    }
    float y = 0;
    for (auto const& button : buttons_) {
        container_->ChildPushBack(button);
        button->UI_SetRect(RectF(0, y, width, ToolPopupMenuButton::Height));
        y += ToolPopupMenuButton::Height;
    }
    container_->UI_SetRect(RectF(0, 0, width, y));
    RectT structure = UI_GetGlobalStructureRect();
    UI_SetGlobalStructureRect(RectT(structure.left, structure.top, std::int32_t(width), std::int32_t(y)));
}

RectT ToolPopupMenu::GetButtonGlobalRect(std::size_t index) const {
    // Out of range gives an empty rectangle instead of failing.
    if (index >= buttons_.size()) {
        return RectT();
    }
    return buttons_[index]->UI_GetGlobalRect();
}

RectT ToolPopupMenu::Placement(RectF const& button, PointT menuSize) {
    // Corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; (button corner, menu corner).
    static constexpr int Tries[12][2] = {{1, 0}, {2, 3}, {0, 1}, {3, 2}, {3, 0}, {2, 1},
                                         {0, 3}, {1, 2}, {1, 3}, {2, 0}, {3, 1}, {0, 2}};
    // Corner k of r: x at the right for 1 and 2, y at the bottom for 2 and 3.
    auto corner = [](RectF const& r, int k) {
        float x = k == 1 || k == 2 ? r.left + r.width : r.left;
        float y = k == 2 || k == 3 ? r.top + r.height : r.top;
        return PointF(x, y);
    };
    orvui::utility::MonitorInfo monitors;
    RectT rect;
    // Each pair puts the menu's corner m on the button's corner b. For a button at 100,200 of 24 ×
    // 23 and a 129 × 66 menu, the first pair {1, 0} puts the menu's top-left on the button's
    // top-right: 124,200, 129 × 66.
    for (auto const& [b, m] : Tries) {
        PointF at = corner(button, b);
        RectF menu(0, 0, float(menuSize.x), float(menuSize.y));
        PointF offset = corner(menu, m);
        rect = RectT(std::int32_t(std::lround(at.x - offset.x)), std::int32_t(std::lround(at.y - offset.y)),
                     menuSize.x, menuSize.y);
        RectT monitor;
        // A try is kept only if its top-left lies on a monitor and the whole rectangle stays
        // inside that monitor, right and bottom strictly before its edges; a top-left on no
        // monitor rejects the try.
        if (monitors.GetMonitorRectFromPoint(PointT(rect.left, rect.top), monitor) &&
            rect.left >= monitor.left && rect.top >= monitor.top && rect.Right() < monitor.Right() &&
            rect.Bottom() < monitor.Bottom()) {
            return rect;
        }
    }
    // The last pair, {0, 2}, puts the menu's bottom-right on the button's top-left.
    return rect; // none fits: the last one tried
}

void ToolPopupMenu::ShowBeside(RectF const& buttonGlobal) {
    // The size comes from SetButtons, so the entries must be set before showing.
    RectT size = UI_GetGlobalStructureRect();
    UI_SetGlobalStructureRect(Placement(buttonGlobal, PointT(size.width, size.height)));
    UI_Show(true);
    watch_ = std::make_shared<Watch>(*this);
    UI_NodeManager::Get()->BeginInputCapture(watch_);
}

void ToolPopupMenu::Close(long index) {
    // Only the first call acts, so the callback runs once even when a mouse event and a lost
    // capture or deactivation both close the menu.
    if (closed_) {
        return;
    }
    closed_ = true;
    // The reference is taken only when the menu is already referenced, so the callback can release
    // the owner's reference without destroying the menu before Close returns.
    boost::intrusive_ptr<ToolPopupMenu> keep(IsReferenced() ? this : nullptr);
    // The capture ends before the callback, so no further mouse events reach the watch.
    if (watch_) {
        watch_->Forget();
        UI_NodeManager::Get()->EndInputCapture(watch_.get());
    }
    UI_Show(false);
    ToolPopupMenuChangedMessage message;
    message.index = index;
    if (callback_) {
        callback_(&message);
    }
}

void ToolPopupMenu::UI_HandleOSEvent(OS_Event& event) {
    if (event.message == message::ActivateApp && event.wParam == 0) {
        Close(-1); // the application lost activation
        return;
    }
    // Every other message goes to the window's own handling.
    OS_Window::UI_HandleOSEvent(event);
}

} // namespace orvworkspace::sharedui
