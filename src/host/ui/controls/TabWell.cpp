// The tab well: arranging items along the well, scrolling, the gestures and the drawing.
#include "host/ui/controls/TabWell.h"

#include "host/core/TextConversion.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace orvui::controls {

using canvasor::Canvasor;
using canvasor::ColorRGBA;

namespace {
constexpr float Padding = 10;
constexpr float CloseLength = 16;
constexpr float LockLength = 14;
constexpr float MultiLength = 12;
constexpr float IconSize = 11;

// An icon's square, centred across the item, at a position along it.
RectF IconAt(float along, float across, bool vertical) {
    float offset = (float(UI_TabWell::WellHeight) - IconSize) / 2;
    return vertical ? RectF(offset + across, along, IconSize, IconSize)
                    : RectF(along, offset + across, IconSize, IconSize);
}
} // namespace

int GetTabWellMinHeight() {
    return UI_TabWell::WellHeight;
}
float GetFrontmostFocusedStrokeSize() {
    return 2.0f;
}

// --- Items ---

namespace {
// The text room a squeezed item keeps at least: enough for a letter and an ellipsis.
constexpr float LeastText = 20;
// The padding either side of a squeezed item's name shrinks to this before the name is cut.
constexpr float LeastPadding = 4;
} // namespace

float UI_TabItem::IconsLength() const {
    return (canClose ? CloseLength : 0) + (lockable ? LockLength : 0) + (multiTab ? MultiLength : 0);
}

float UI_TabItem::MinimumLength() const {
    return 2 * LeastPadding + IconsLength() + std::min(MeasuredTextLength(), LeastText);
}

void UI_TabItem::TakeLengths() const {
    wantedNow_ = WantedLength(); // measures the name once, when it changed
    leastNow_ = 2 * LeastPadding + IconsLength() + std::min(measuredWidth_, LeastText);
}

float UI_TabItem::NamePadding(float length) const {
    // Full padding while the name fits with it; less as the item is squeezed, down to LeastPadding.
    float spare = length - IconsLength() - MeasuredTextLength();
    return std::clamp(spare / 2, LeastPadding, Padding);
}

float UI_TabItem::MeasuredTextLength() const {
    WantedLength(); // measures the name when it changed
    return measuredWidth_;
}

namespace {
std::string Fit(std::u16string const& name, canvasor::Font const& font, float room) {
    std::string whole = orvcore::utility::UTF16to8(name);
    if (canvasor::Canvasor::Measure(whole, font).width <= room) {
        return whole;
    }
    // The longest start of the name that fits with the ellipsis (whole characters only).
    std::u16string start = name;
    while (!start.empty()) {
        start.pop_back();
        if (!start.empty() && start.back() >= 0xD800 && start.back() <= 0xDBFF) {
            start.pop_back(); // not half a surrogate pair
        }
        std::string shown = orvcore::utility::UTF16to8(start) + "\u2026";
        if (canvasor::Canvasor::Measure(shown, font).width <= room) {
            return shown;
        }
    }
    return std::string();
}
} // namespace

std::string FittedText(std::u16string const& name, canvasor::Font const& font, float room) {
    // Every tab's name is fitted again at every paint, and a cut one is measured a character at a
    // time, so results are kept, keyed by all they depend on; they are dropped all at once when
    // there are too many (names with counters in them). UI thread only.
    static std::unordered_map<std::string, std::string> fitted;
    constexpr std::size_t MaxFitted = 4096;
    static std::string key; // reused, so that a look-up allocates nothing
    key.clear();
    canvasor::AppendFontKey(key, font);
    key.append(reinterpret_cast<char const*>(&room), sizeof room);
    key.append(reinterpret_cast<char const*>(name.data()), name.size() * sizeof(char16_t));
    if (auto found = fitted.find(key); found != fitted.end()) {
        return found->second;
    }
    std::string text = Fit(name, font, room);
    if (fitted.size() >= MaxFitted) {
        fitted.clear();
    }
    fitted.emplace(key, text);
    return text;
}

float UI_TabItem::WantedLength() const {
    if (measuredWidth_ < 0 || measuredName_ != name) {
        measuredWidth_ =
            canvasor::Canvasor::Measure(orvcore::utility::UTF16to8(name), canvasor::Font()).width;
        measuredName_ = name;
    }
    float text = measuredWidth_;
    return 2 * Padding + text + (canClose ? CloseLength : 0) + (lockable ? LockLength : 0) +
           (multiTab ? MultiLength : 0);
}

namespace {
bool ItemIsVertical(UI_TabItem const& item) {
    auto* well = dynamic_cast<UI_TabWell const*>(item.UI_GetParentNode());
    return well && well->GetTabWellIsVertical();
}
float ItemLength(UI_TabItem const& item) {
    RectF r = item.UI_GetRect();
    return ItemIsVertical(item) ? r.height : r.width;
}
} // namespace

// Icons sit at the far end of the item: close box last, then the lock, then the multi-pane mark.
RectF UI_TabItem::CloseBoxRect() const {
    if (!canClose) {
        return RectF();
    }
    return IconAt(ItemLength(*this) - Padding / 2 - CloseLength + (CloseLength - IconSize) / 2, 0,
                  ItemIsVertical(*this));
}

RectF UI_TabItem::LockRect() const {
    if (!lockable) {
        return RectF();
    }
    float end = ItemLength(*this) - Padding / 2 - (canClose ? CloseLength : 0);
    return IconAt(end - LockLength + (LockLength - IconSize) / 2, 0, ItemIsVertical(*this));
}

RectF UI_TabItem::MultiTabRect() const {
    if (!multiTab) {
        return RectF();
    }
    float end = ItemLength(*this) - Padding / 2 - (canClose ? CloseLength : 0) - (lockable ? LockLength : 0);
    return IconAt(end - MultiLength + (MultiLength - IconSize) / 2, 0, ItemIsVertical(*this));
}

RectT UI_TabItem::GetGlobalGripperRect() const {
    RectT whole = UI_GetGlobalRect();
    float icons = (canClose ? CloseLength : 0) + (lockable ? LockLength : 0) + (multiTab ? MultiLength : 0);
    if (ItemIsVertical(*this)) {
        return RectT(whole.left, whole.top, whole.width, std::max(0, whole.height - int(icons)));
    }
    return RectT(whole.left, whole.top, std::max(0, whole.width - int(icons)), whole.height);
}

// --- Flyout ---

RectF UI_TabWellFlyout::GripperRect() const {
    RectF r = UI_GetLocalBounds();
    return r.width >= r.height ? RectF(0, 0, 12, r.height) : RectF(0, 0, r.width, 12);
}

RectF UI_TabWellFlyout::MenuButtonRect() const {
    RectF r = UI_GetLocalBounds();
    return r.width >= r.height ? RectF(12, 0, r.width - 12, r.height) : RectF(0, 12, r.width, r.height - 12);
}

RectT UI_TabWellFlyout::GetGlobalGripperRect() const {
    RectF g = GripperRect();
    return UI_LocalToGlobal(RectT(int(g.left), int(g.top), int(g.width), int(g.height)));
}

RectT UI_TabWellFlyout::GetGlobalMenuButtonRect() const {
    RectF m = MenuButtonRect();
    return UI_LocalToGlobal(RectT(int(m.left), int(m.top), int(m.width), int(m.height)));
}

void UI_TabWellFlyout::UI_Draw(Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), ui::GetColor(ui::color::TabWellBackground));
    RectF g = GripperRect();
    c.FillRect(g, canvasor::LinearGradient{PointF(0, 0), PointF(0, g.height),
                                           ui::GetColor(ui::color::GripperTop),
                                           ui::GetColor(ui::color::GripperBottom)});
    if (canvasor::FileImageP grip = ui::UI_NodeManager::Get()->GetImage("gripper")) {
        c.DrawImageTinted(grip->GetImage(),
                          RectF(g.left + (g.width - grip->Width()) / 2,
                                g.top + (g.height - grip->Height()) / 2, float(grip->Width()),
                                float(grip->Height())),
                          ui::GetColor(ui::color::TabText));
    }
    RectF m = MenuButtonRect();
    if (canvasor::FileImageP arrow = ui::UI_NodeManager::Get()->GetImage("DownArrow")) {
        c.DrawImageTinted(arrow->GetImage(),
                          RectF(m.left + (m.width - arrow->Width()) / 2,
                                m.top + (m.height - arrow->Height()) / 2, float(arrow->Width()),
                                float(arrow->Height())),
                          ui::GetColor(ui::color::TabText));
    }
}

// --- The well ---

UI_TabWell::UI_TabWell(TabActionCallback callback)
    : callback_(std::move(callback))
    , flyout_(new UI_TabWellFlyout) {
    ChildPushBack(flyout_);
    UI_SetNodeID("TabWell");
}

void UI_TabWell::Report(int action, long index, RectT const* rect) {
    if (callback_) {
        boost::intrusive_ptr<ui::UI_Node> keep(
            IsReferenced() ? this : nullptr); // a handler may take the well out of its frame
        callback_(action, index, rect);
    }
}

UI_TabItem* UI_TabWell::GetTab(long index) const {
    return index >= 0 && index < GetTabCount() ? items_[std::size_t(index)].get() : nullptr;
}

long UI_TabWell::AddTab(long index, std::u16string const& name, bool allowTabless, bool canClose) {
    index = std::clamp(index, 0L, GetTabCount());
    boost::intrusive_ptr<UI_TabItem> item(new UI_TabItem);
    item->name = name;
    item->allowTabless = allowTabless;
    item->canClose = canClose;
    if (items_.capacity() == 0) {
        items_.reserve(4); // as a node's children: a few tabs take one allocation
    }
    items_.insert(items_.begin() + index, item);
    ChildInsert(std::size_t(index), item);
    if (itemsLengthKnown_) {
        itemsLength_ += item->WantedLength();
    }
    minimumKnown_ = false;
    if (front_ >= index) {
        ++front_;
    }
    Arrange();
    return index;
}

void UI_TabWell::RemoveTab(long index) {
    if (!GetTab(index)) {
        return;
    }
    if (index == front_) {
        SetFrontmost(-1);
    }
    if (itemsLengthKnown_) {
        itemsLength_ -= items_[std::size_t(index)]->WantedLength();
    }
    minimumKnown_ = false;
    ChildRemove(items_[std::size_t(index)].get());
    items_.erase(items_.begin() + index);
    if (front_ > index) {
        --front_;
    }
    if (hover_ >= GetTabCount()) {
        hover_ = -1;
    }
    Arrange();
}

void UI_TabWell::MoveTab(long from, long to) {
    if (!GetTab(from) || to < 0 || to >= GetTabCount() || from == to) {
        return;
    }
    boost::intrusive_ptr<UI_TabItem> item = items_[std::size_t(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
    ChildMove(item.get(), std::size_t(to));
    if (front_ == from) {
        front_ = to;
    } else if (from < front_ && to >= front_) {
        --front_;
    } else if (from > front_ && to <= front_) {
        ++front_;
    }
    Arrange();
}

void UI_TabWell::UpdateTabName(long index, std::u16string const& name) {
    if (UI_TabItem* item = GetTab(index); item && item->name != name) {
        float before = item->WantedLength();
        item->name = name;
        KeepItemsLength(item->WantedLength() - before);
        Arrange();
    }
}

void UI_TabWell::UpdateTabColor(long index, ColorRGBA const& color) {
    if (UI_TabItem* item = GetTab(index); item && !(item->color == color)) {
        item->color = color;
        UI_Invalidate();
    }
}

void UI_TabWell::SetMultitab(long index, bool multiTab) {
    if (UI_TabItem* item = GetTab(index); item && item->multiTab != multiTab) {
        float before = item->WantedLength();
        item->multiTab = multiTab;
        KeepItemsLength(item->WantedLength() - before);
        Arrange();
    }
}

void UI_TabWell::SetLockable(long index, bool lockable) {
    if (UI_TabItem* item = GetTab(index); item && item->lockable != lockable) {
        float before = item->WantedLength();
        item->lockable = lockable;
        KeepItemsLength(item->WantedLength() - before);
        Arrange();
    }
}

void UI_TabWell::SetLocked(long index, bool locked) {
    if (UI_TabItem* item = GetTab(index); item && item->locked != locked) {
        item->locked = locked;
        UI_Invalidate();
    }
}

void UI_TabWell::SetCanClose(long index, bool canClose) {
    if (UI_TabItem* item = GetTab(index); item && item->canClose != canClose) {
        float before = item->WantedLength();
        item->canClose = canClose;
        KeepItemsLength(item->WantedLength() - before);
        Arrange();
    }
}

void UI_TabWell::SetFrontmost(long index) {
    if (index < -1 || index >= GetTabCount()) {
        index = -1;
    }
    if (index == front_) {
        return;
    }
    long previous = front_;
    front_ = index;
    if (previous >= 0 && previous < GetTabCount()) {
        Report(TabLeftFront, previous);
    }
    if (index >= 0) {
        ScrollToTab(index);
        Report(TabBecameFront, index);
    }
    UI_Invalidate();
}

bool UI_TabWell::SetTabWellIsVertical(bool vertical) {
    if (vertical == vertical_) {
        return false;
    }
    vertical_ = vertical;
    scroll_ = 0;
    Arrange();
    return true;
}

void UI_TabWell::SetTabMargin(float margin) {
    margin_ = std::max(0.0f, margin);
    Arrange();
}

void UI_TabWell::KeepItemsLength(float change) {
    if (itemsLengthKnown_) {
        itemsLength_ += change;
    }
    minimumKnown_ = false;
}

float UI_TabWell::ItemsLength() const {
    if (!itemsLengthKnown_) {
        itemsLength_ = 0;
        for (auto const& item : items_) {
            itemsLength_ += item->WantedLength();
        }
        itemsLengthKnown_ = true;
    }
    return itemsLength_;
}

float UI_TabWell::ItemsRoom() const {
    return Length() - margin_ - FlyoutLength;
}

float UI_TabWell::MinimumItemsLength() const {
    // Kept like the wanted sum: the frame asks for the well's height many times per layout.
    if (!minimumKnown_) {
        minimumItemsLength_ = 0;
        for (auto const& item : items_) {
            minimumItemsLength_ += item->MinimumLength();
        }
        minimumKnown_ = true;
    }
    return minimumItemsLength_;
}

bool UI_TabWell::IsOverflowing() const {
    // Items are squeezed before they scroll: only when even squeezed they do not fit.
    return !items_.empty() && ItemsLength() > ItemsRoom() && MinimumItemsLength() > ItemsRoom();
}

int UI_TabWell::GetTabWellHeight(int width) const {
    if (items_.empty()) {
        return WellHeight;
    }
    float room = float(width) - margin_ - FlyoutLength;
    bool fits = width > 0 && (ItemsLength() <= room || MinimumItemsLength() <= room);
    return WellHeight + (fits ? 0 : ScrollbarHeight);
}

bool UI_TabWell::ShouldDisplayTabless() const {
    return items_.size() == 1 && items_.front()->allowTabless;
}

void UI_TabWell::Arrange(bool lengthsKept) {
    if (batch_ > 0) {
        arrangePending_ = true;
        itemsPlaced_ = false;
        return;
    }
    // Items too long for the room are squeezed, in proportion to what they want but none below its
    // minimum, before any scrolling; only when even squeezed they do not fit, they keep their
    // minimums and the well scrolls. Nothing is stored on the way: a relayout arranges every well.
    // Lengths taken by an arrangement still hold while it stands (every change to the items arranges
    // them again, or marks them unplaced).
    bool measure = !lengthsKept || !itemsPlaced_;
    float total = 0, leastTotal = 0;
    for (auto const& item : items_) {
        if (measure) {
            item->TakeLengths();
        }
        total += item->wantedNow_;
        leastTotal += item->leastNow_;
    }
    minimumItemsLength_ = leastTotal;
    minimumKnown_ = true;
    float room = std::max(0.0f, ItemsRoom());
    Fit mode = FitFor(total, leastTotal, room);
    float factor = 1;
    float extraPixels = 0;
    fit_ = mode;
    // An item's length: what it wants, its minimum, or its share of the room at the factor.
    auto lengthOf = [&](UI_TabItem const& item) {
        switch (mode) {
        case Fit::Wanted:
            return item.wantedNow_;
        case Fit::Least:
            return item.leastNow_;
        case Fit::Squeezed:
        default:
            return std::floor(std::max(item.leastNow_, item.wantedNow_ * factor));
        }
    };
    if (mode == Fit::Squeezed) {
        // Water-filling: items that would go below their minimum stay there; the others share what
        // is left in proportion to what they want. Each round holds more items, so it ends.
        factor = room / total;
        for (std::size_t round = 0; round <= items_.size(); ++round) {
            float held = 0, free = 0;
            for (auto const& item : items_) {
                if (item->wantedNow_ * factor < item->leastNow_) {
                    held += item->leastNow_;
                } else {
                    free += item->wantedNow_;
                }
            }
            float next = free > 0 ? (room - held) / free : factor;
            if (next == factor) {
                break;
            }
            factor = next;
        }
        // Whole pixels, so that the edges are crisp; the pixels rounding takes go to the first
        // items, so that the row still ends where the room does.
        float used = 0;
        for (auto const& item : items_) {
            used += lengthOf(*item);
        }
        extraPixels = std::max(0.0f, std::floor(room) - used);
    }
    float along = margin_ - scroll_;
    for (auto const& item : items_) {
        float length = lengthOf(*item);
        if (extraPixels >= 1) {
            length += 1;
            extraPixels -= 1;
        }
        item->UI_SetRect(vertical_ ? RectF(0, along, float(WellHeight), length)
                                   : RectF(along, 0, length, float(WellHeight)));
        along += length;
    }
    // The sum kept along the way is made exact again, so rounding never piles up.
    itemsLength_ = total;
    itemsLengthKnown_ = true;
    itemsPlaced_ = true;
    PlaceFlyout();
    UI_Invalidate();
}

void UI_TabWell::PlaceFlyout() {
    RectF bounds = UI_GetLocalBounds();
    flyout_->UI_SetRect(
        vertical_ ? RectF(0, std::max(0.0f, bounds.height - FlyoutLength), float(WellHeight), FlyoutLength)
                  : RectF(std::max(0.0f, bounds.width - FlyoutLength), 0, FlyoutLength, float(WellHeight)));
}

void UI_TabWell::UI_SizeChanged() {
    // The scroll position is kept within what the new size allows, and the items are arranged once.
    // Items at the lengths they want, and items at their minimums, sit at offsets from the well's
    // start that its length does not enter: while the scroll position and the way the items fit
    // hold, a resize moves only the flyout. (A relayout resizes every well, and crowded wells are
    // the common case in a crowded window; visiting each item would make it cost what all the tabs
    // cost.) Squeezed items follow the well's length, so they are placed again whenever they are or
    // would be.
    float scroll = std::clamp(scroll_, 0.0f, MostScroll());
    if (scroll == scroll_ && itemsPlaced_ && batch_ == 0 && fit_ != Fit::Squeezed &&
        FitFor(ItemsLength(), MinimumItemsLength(), std::max(0.0f, ItemsRoom())) == fit_) {
        PlaceFlyout();
        if (fit_ == Fit::Least && IsOverflowing() && front_ >= 0) {
            ScrollToTab(front_); // as below: the front tab stays in view of the narrower well
        }
        return;
    }
    scroll_ = scroll;
    Arrange(true);
    if (IsOverflowing() && front_ >= 0) {
        ScrollToTab(front_); // a well that became too narrow keeps its front tab in view
    }
}

float UI_TabWell::MostScroll() const {
    // Squeezed items fit; only items at their minimums scroll.
    float room = std::max(0.0f, ItemsRoom());
    if (ItemsLength() <= room) {
        return 0;
    }
    return std::max(0.0f, MinimumItemsLength() - room);
}

void UI_TabWell::ScrollBy(float delta) {
    float next = std::clamp(scroll_ + delta, 0.0f, MostScroll());
    if (next != scroll_) {
        scroll_ = next;
        Arrange(true);
    }
}

void UI_TabWell::EndBatch() {
    if (batch_ == 0 || --batch_ > 0) {
        return;
    }
    bool arrange = std::exchange(arrangePending_, false);
    bool scroll = std::exchange(scrollPending_, false);
    if (arrange) {
        scroll_ = std::clamp(scroll_, 0.0f, MostScroll());
        Arrange();
    }
    if (scroll) {
        ScrollToTab(front_);
    }
}

void UI_TabWell::EndBatchUnarranged() {
    if (batch_ == 0 || --batch_ > 0) {
        return;
    }
    // An arrangement put off during the batch left the items marked unplaced.
    arrangePending_ = false;
    scrollPending_ = false;
}

void UI_TabWell::ScrollToTab(long index) {
    if (batch_ > 0) {
        scrollPending_ = true; // the front item when the batch ends
        return;
    }
    if (!GetTab(index) || !IsOverflowing()) {
        return;
    }
    RectF r = GetTabRect(index);
    float start = vertical_ ? r.top : r.left;
    float length = vertical_ ? r.height : r.width;
    float room = std::max(0.0f, ItemsRoom());
    // A tab longer than the room shows its start, where its name is: scrolling to its end would
    // hide the name, and a well that narrows and widens again would scroll back and forth.
    if (start < margin_) {
        ScrollBy(start - margin_);
    } else if (start + length > margin_ + room) {
        ScrollBy(std::min(start - margin_, start + length - margin_ - room));
    }
}

RectF UI_TabWell::GetTabRect(long index) const {
    UI_TabItem* item = GetTab(index);
    return item ? item->UI_GetRect() : RectF();
}

RectT UI_TabWell::GetTabGlobalRect(long index) const {
    // What shows of the item: scrolled partly away or under the flyout, only the rest is reported.
    UI_TabItem* item = GetTab(index);
    if (!item) {
        return RectT();
    }
    RectF r = item->UI_GetRect();
    float room = margin_ + std::max(0.0f, ItemsRoom());
    RectF visible = vertical_ ? RectF(0, 0, float(WellHeight), room) : RectF(0, 0, room, float(WellHeight));
    RectF shown = r.Intersection(visible);
    if (shown.IsEmpty()) {
        return RectT();
    }
    return UI_LocalToGlobal(RectT(int(std::floor(shown.left)), int(std::floor(shown.top)),
                                  int(shown.width + 0.5f), int(shown.height + 0.5f)));
}

long UI_TabWell::GetTabIndexFromPoint(PointF local) const {
    float room = margin_ + std::max(0.0f, ItemsRoom());
    if (Along(local) >= room) {
        return -1; // under the flyout
    }
    for (long i = 0; i < GetTabCount(); ++i) {
        if (items_[std::size_t(i)]->UI_GetRect().Contains(local)) {
            return i;
        }
    }
    return -1;
}

long UI_TabWell::GetTabInsertIndexFromPoint(PointF local) const {
    for (long i = 0; i < GetTabCount(); ++i) {
        RectF r = items_[std::size_t(i)]->UI_GetRect();
        float middle = vertical_ ? r.top + r.height / 2 : r.left + r.width / 2;
        if (Along(local) < middle) {
            return i;
        }
    }
    return GetTabCount();
}

void UI_TabWell::SetFocusedLook(bool focused) {
    if (focused != focused_) {
        focused_ = focused;
        UI_Invalidate();
    }
}

void UI_TabWell::ActivateTabByKeyboard(long index) {
    if (GetTab(index)) {
        Report(TabKeyboardActivated, index);
    }
}

bool UI_TabWell::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    namespace action = ui::action;
    PointF local = event.GetLocalPoint();
    if (event.IsAction(action::Wheel)) {
        ScrollBy(-float(event.GetWheelDelta()) / 4);
        return true;
    }
    UI_TabWellFlyout* flyout = flyout_.get();
    PointF inFlyout =
        flyout->UI_GlobalToLocalF(PointF(float(event.GetGlobalPoint().x), float(event.GetGlobalPoint().y)));
    bool overFlyout = flyout->UI_HitTest(inFlyout);
    long index = overFlyout ? -1 : GetTabIndexFromPoint(local);
    if (event.IsAction(action::Move)) {
        // Hover feedback stays as it is while a drag freezes it.
        if (index != hover_ && !ui::UI_NodeManager::Get()->MouseOverUpdatesSuspended()) {
            hover_ = index;
            Report(TabHoverChanged, index);
            UI_Invalidate();
        }
        return false;
    }
    if (event.IsAction(action::Press)) {
        pressed_ = Pressed::Nothing;
        pressedIndex_ = index;
        if (overFlyout) {
            if (flyout->GripperRect().Contains(inFlyout)) {
                RectT grip = flyout->GetGlobalGripperRect();
                Report(FlyoutGripperPressed, front_, &grip);
            } else {
                pressed_ = Pressed::MenuButton;
            }
            return true;
        }
        UI_TabItem* item = GetTab(index);
        if (!item) {
            return false;
        }
        PointF inItem =
            item->UI_GlobalToLocalF(PointF(float(event.GetGlobalPoint().x), float(event.GetGlobalPoint().y)));
        if (item->CloseBoxRect().Contains(inItem)) {
            pressed_ = Pressed::CloseBox;
        } else if (item->LockRect().Contains(inItem)) {
            pressed_ = Pressed::Lock;
        } else if (item->MultiTabRect().Contains(inItem)) {
            pressed_ = Pressed::MultiTab;
        } else {
            RectT rect = item->UI_GetGlobalRect();
            Report(TabPressed, index, &rect);
        }
        return true;
    }
    if (event.IsAction(action::DoubleClickPress)) {
        if (GetTab(index)) {
            Report(TabDoubleClicked, index);
            return true;
        }
        return false;
    }
    if (event.IsAction(action::SecondaryPress)) {
        if (GetTab(index)) {
            RectT rect = GetTabGlobalRect(index);
            Report(TabSecondaryPressed, index, &rect);
            return true;
        }
        return false;
    }
    if (event.IsAction(action::Release)) {
        Pressed pressed = pressed_;
        long pressedIndex = pressedIndex_;
        pressed_ = Pressed::Nothing;
        if (pressed == Pressed::MenuButton && overFlyout && flyout->MenuButtonRect().Contains(inFlyout)) {
            RectT button = flyout->GetGlobalMenuButtonRect();
            Report(FlyoutMenuClicked, front_, &button);
            return true;
        }
        UI_TabItem* item = GetTab(index);
        if (!item || index != pressedIndex) {
            return false;
        }
        PointF inItem =
            item->UI_GlobalToLocalF(PointF(float(event.GetGlobalPoint().x), float(event.GetGlobalPoint().y)));
        RectT rect = item->UI_GetGlobalRect();
        if (pressed == Pressed::CloseBox && item->CloseBoxRect().Contains(inItem)) {
            Report(TabCloseClicked, index, &rect);
        } else if (pressed == Pressed::Lock && item->LockRect().Contains(inItem)) {
            Report(TabLockClicked, index, &rect);
        } else if (pressed == Pressed::MultiTab && item->MultiTabRect().Contains(inItem)) {
            Report(TabMultiPaneClicked, index, &rect);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// --- Drawing ---

void UI_TabWell::DrawItem(Canvasor& c, long index) {
    UI_TabItem& item = *items_[std::size_t(index)];
    RectF r = item.UI_GetRect();
    bool front = index == front_;
    c.Save();
    c.Translate(r.left, r.top);
    RectF local(0, 0, r.width, r.height);
    c.ClipRect(local); // nothing of an item is drawn outside it
    c.FillRect(local, ui::GetColor(front ? ui::color::TabFront : ui::color::TabBackground));
    if (index == hover_ && !front) {
        c.FillRect(local, ColorRGBA(1, 1, 1, 0.06f));
    }
    if (item.color.a > 0) {
        c.FillRect(vertical_ ? RectF(r.width - 3, 0, 3, r.height) : RectF(0, r.height - 3, r.width, 3),
                   item.color);
    }
    if (front && focused_) {
        float s = GetFrontmostFocusedStrokeSize();
        c.FillRect(vertical_ ? RectF(0, 0, s, r.height) : RectF(0, 0, r.width, s),
                   ui::GetColor(ui::color::FocusedFrameBorder));
    }
    // The divider between items.
    c.FillRect(vertical_ ? RectF(0, r.height - 1, r.width, 1) : RectF(r.width - 1, 0, 1, r.height),
               ui::GetColor(ui::color::TabWellBackground));
    canvasor::Font font;
    // A squeezed item shows as much of its name as fits, then an ellipsis.
    float length = vertical_ ? r.height : r.width;
    float pad = item.NamePadding(length);
    std::string text = FittedText(item.name, font, length - 2 * pad - item.IconsLength());
    float textHeight = canvasor::Canvasor::Measure(text.empty() ? std::string("M") : text, font).height;
    if (vertical_) {
        // Vertical wells read from bottom to top.
        c.Save();
        c.Translate((r.width - textHeight) / 2, r.height - pad);
        c.Rotate(-1.5707964f);
        c.DrawText(text, PointF(0, 0), font, ui::GetColor(ui::color::TabText));
        c.Restore();
    } else {
        c.DrawText(text, PointF(pad, (r.height - textHeight) / 2), font, ui::GetColor(ui::color::TabText));
    }
    if (RectF box = item.CloseBoxRect(); box.width > 0) {
        if (canvasor::FileImageP image = ui::UI_NodeManager::Get()->GetImage("closebox")) {
            c.DrawImageTinted(image->GetImage(), box, ui::GetColor(ui::color::TabText));
        }
    }
    if (RectF lock = item.LockRect(); lock.width > 0) {
        ColorRGBA ink = ui::GetColor(ui::color::TabText);
        c.StrokeRect(RectF(lock.left + 2, lock.top + 5, 7, 6), canvasor::Pen{1, ink});
        if (item.locked) {
            c.FillRect(RectF(lock.left + 2, lock.top + 5, 7, 6), ink);
        }
        c.StrokeRect(RectF(lock.left + 3.5f, lock.top + 1, 4, 5), canvasor::Pen{1, ink});
    }
    if (RectF multi = item.MultiTabRect(); multi.width > 0) {
        ColorRGBA ink = ui::GetColor(ui::color::TabText);
        c.StrokeRect(RectF(multi.left, multi.top + 3, 8, 8), canvasor::Pen{1, ink});
        c.StrokeRect(RectF(multi.left + 3, multi.top, 8, 8), canvasor::Pen{1, ink});
    }
    c.Restore();
}

void UI_TabWell::UI_Draw(Canvasor& c) {
    RectF bounds = UI_GetLocalBounds();
    c.FillRect(bounds, ui::GetColor(ui::color::TabWellBackground));
    float room = margin_ + std::max(0.0f, ItemsRoom());
    c.Save();
    c.ClipRect(vertical_ ? RectF(0, 0, bounds.width, room) : RectF(0, 0, room, bounds.height));
    for (long i = 0; i < GetTabCount(); ++i) {
        DrawItem(c, i);
    }
    c.Restore();
    if (IsOverflowing()) {
        // The scroll bar under the items: a track and a thumb in proportion to what is shown.
        float total = MinimumItemsLength();
        float shown = std::max(0.0f, ItemsRoom());
        RectF track = vertical_ ? RectF(float(WellHeight), margin_, float(ScrollbarHeight), shown)
                                : RectF(margin_, float(WellHeight), shown, float(ScrollbarHeight));
        c.FillRect(track, ui::GetColor(ui::color::TabWellBackground));
        float thumbStart = shown * scroll_ / total, thumbLength = shown * shown / total;
        RectF thumb = vertical_ ? RectF(track.left, track.top + thumbStart, track.width, thumbLength)
                                : RectF(track.left + thumbStart, track.top, thumbLength, track.height);
        c.FillRect(thumb, ui::GetColor(ui::color::ControlBackground));
    }
    // The items are drawn here, clipped to the room the flyout leaves; the flyout paints itself.
}

// --- Tabless dragger ---

void UI_TablessDragger::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    c.FillRect(r, ui::GetColor(ui::color::PanelBackground));
    if (gripperShown_) {
        if (face_) {
            face_(c, r);
        } else {
            c.FillRect(r, canvasor::LinearGradient{PointF(0, 0), PointF(0, r.height),
                                                   ui::GetColor(ui::color::GripperTop),
                                                   ui::GetColor(ui::color::GripperBottom)});
        }
        if (canvasor::FileImageP grip = ui::UI_NodeManager::Get()->GetImage("gripper")) {
            c.DrawImageTinted(grip->GetImage(),
                              RectF((r.width - grip->Width()) / 2, (r.height - grip->Height()) / 2,
                                    float(grip->Width()), float(grip->Height())),
                              ui::GetColor(ui::color::TabText));
        }
    }
}

bool UI_TablessDragger::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!event.IsAction(ui::action::Press) || !callback_) {
        return false;
    }
    RectT rect = UI_GetGlobalRect();
    boost::intrusive_ptr<ui::UI_Node> keep(IsReferenced() ? this : nullptr);
    callback_(0, 0, &rect);
    return true;
}

} // namespace orvui::controls
