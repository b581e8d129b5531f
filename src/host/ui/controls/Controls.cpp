// Buttons, check boxes, text, images, text entry, sliders and list boxes.
#include "host/ui/controls/Controls.h"

#include "host/core/TextConversion.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>

namespace orvui::controls {

using canvasor::Canvasor;
using canvasor::ColorRGBA;
using orvcore::utility::UTF16to8;

namespace {

// Starts from the theme's control text colour and, for a disabled control, replaces its alpha with
// 0.4 (it does not scale it), so disabled text and outlines fade.
ColorRGBA Ink(bool enabled) {
    ColorRGBA c = ui::GetColor(ui::color::ControlText);
    if (!enabled) {
        c.a = 0.4f;
    }
    return c;
}

// A label without its shortcut marks ("&Yes" shows as "Yes"; "&&" is a literal ampersand).
std::string ShownLabel(std::u16string const& label) {
    // Each '&' that has a character after it is dropped and that next character is kept as is. So
    // "&&" gives one '&', and "A&&B" gives "A&B". A trailing '&' is kept because nothing follows
    // it.
    std::u16string shown;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;
        }
        shown.push_back(label[i]);
    }
    return UTF16to8(shown);
}

// The event's point is already in the node's own coordinates, so the node's hit test decides.
bool Inside(ui::UI_Node const& node, ui::MouseEvent const& event) {
    return node.UI_HitTest(event.GetLocalPoint());
}

} // namespace

// --- Button ---

void UI_Button::SetLabel(std::u16string label) {
    label_ = std::move(label);
    UI_Invalidate();
}

void UI_Button::Click() {
    if (IsEnabled() && click_) {
        // While the click function runs, this holds a reference to the button, so a handler that
        // detaches the button cannot free it mid-call. It is only taken when the node is already
        // referenced; otherwise its count would go from zero to one and back, releasing it here.
        boost::intrusive_ptr<ui::UI_Node> keep(IsReferenced() ? this : nullptr);
        click_();
    }
}

bool UI_Button::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    // A disabled button neither takes focus nor claims events. A press arms pressed_; the matching
    // release disarms it and clicks only if the pointer is still inside. A release without an
    // earlier press here is not claimed.
    if (!IsEnabled()) {
        return false;
    }
    TakeFocusOnPress(event);
    if (event.IsAction(ui::action::Press)) {
        pressed_ = true;
        UI_Invalidate();
        return true;
    }
    if (event.IsAction(ui::action::Release) && pressed_) {
        pressed_ = false;
        UI_Invalidate();
        if (Inside(*this, event)) {
            Click();
        }
        return true;
    }
    return false;
}

bool UI_Button::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    // Click itself does nothing while disabled, but the key is still consumed.
    if (event.IsKeyDown() && (event.GetKeyCode() == ui::key::Enter || event.GetKeyCode() == ' ')) {
        Click();
        return true;
    }
    return false;
}

void UI_Button::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    // The border is 2 wide for the default button or while focused. Its colour is the highlight
    // only for the default button.
    c.FillRect(r, ui::GetColor(pressed_ ? ui::color::ControlHighlight : ui::color::ControlBackground));
    c.StrokeRect(
        r, canvasor::Pen{default_ || UI_HasKeyboardFocus(false) ? 2.0f : 1.0f,
                         ui::GetColor(default_ ? ui::color::ControlHighlight : ui::color::WindowBorder)});
    std::string text = ShownLabel(label_);
    canvasor::TextMetrics m = c.MeasureText(text, canvasor::Font());
    // Centres the label using its measured size. Example: bounds 80 wide and text 30 wide give x =
    // 25.
    c.DrawText(text, PointF((r.width - m.width) / 2, (r.height - m.height) / 2), canvasor::Font(),
               Ink(IsEnabled()));
}

unsigned long UI_PictureButton::GetState() const {
    // Bit 2 (value 4) is pressed or held down, and bit 4 (value 16) is disabled. A disabled button
    // that is down reports 20.
    unsigned long state = 0;
    if (IsPressed() || down_) {
        state |= 1UL << 2;
    }
    if (!IsEnabled()) {
        state |= 1UL << 4;
    }
    return state;
}

void UI_PictureButton::SetDown(bool down) {
    // Only a real change redraws.
    if (down != down_) {
        down_ = down;
        UI_Invalidate();
    }
}

void UI_PictureButton::SetToolTip(std::u16string text, long width) {
    toolTip_ = std::move(text);
    toolTipWidth_ = width;
}

void UI_PictureButton::SendButtonChangedMessage(orvcore::utility::Flags<unsigned char> flags) {
    SendChanged(long(flags.Get()));
}

bool UI_PictureButton::UI_DoMouseEvent(ui::UI_Node* target, ui::MouseEvent& event) {
    // A push button keeps the plain button behaviour. A tool button reacts only to button 0 and
    // takes no focus here. Its press reports the low eight modifier bits, and its release is
    // claimed with no action.
    if (kind_ == Kind::Push) {
        return UI_Button::UI_DoMouseEvent(target, event);
    }
    if (!IsEnabled() || event.GetButton() != 0) {
        return false;
    }
    if (event.IsAction(ui::action::Press)) {
        boost::intrusive_ptr<ui::UI_Node> keep(IsReferenced() ? this : nullptr);
        SendButtonChangedMessage(
            orvcore::utility::Flags<unsigned char>(static_cast<unsigned char>(event.GetModifiers() & 0xFF)));
        return true;
    }
    return event.IsAction(ui::action::Release);
}

void UI_PictureButton::UI_Draw(Canvasor& c) {
    // The supply is asked for the current state's picture on every draw. With no supply, or an
    // empty picture, the labelled button is drawn instead.
    canvasor::Image picture = supply_ ? supply_(GetState()) : canvasor::Image();
    if (picture.IsEmpty()) {
        UI_Button::UI_Draw(c);
        return;
    }
    RectF r = UI_GetLocalBounds();
    if (down_) {
        c.FillRect(r, ui::GetColor(ui::color::ControlHighlight));
    }
    // Example: a 24-wide picture in a 28-wide button sits at x = 2, or x = 3 while down or
    // pressed.
    float offset = down_ || IsPressed() ? DownOffset : 0.0f;
    c.DrawImage(picture, RectF((r.width - float(picture.Width())) / 2 + offset,
                               (r.height - float(picture.Height())) / 2 + offset, float(picture.Width()),
                               float(picture.Height())));
}

// --- Check box ---

void UI_Checkbox::SetChecked(bool checked) {
    // Setting from code redraws but does not notify; only Toggle reports the change.
    if (checked != checked_) {
        checked_ = checked;
        UI_Invalidate();
    }
}

void UI_Checkbox::Toggle() {
    SetChecked(!checked_);
    // Reports the new state: 1 for checked, 0 for unchecked.
    SendChanged(checked_ ? 1 : 0);
}

bool UI_Checkbox::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!IsEnabled()) {
        return false;
    }
    TakeFocusOnPress(event);
    // Toggles on a release inside the box. A press is claimed but changes nothing, and a release
    // outside is not claimed.
    if (event.IsAction(ui::action::Release) && Inside(*this, event)) {
        Toggle();
        return true;
    }
    return event.IsAction(ui::action::Press);
}

bool UI_Checkbox::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    // Only space toggles; Enter is left for others.
    if (event.IsKeyDown() && event.GetKeyCode() == ' ') {
        Toggle();
        return true;
    }
    return false;
}

void UI_Checkbox::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    // The 12-pixel box sits 1 pixel from the left, centred vertically. The label starts at x = 18
    // and is centred by an assumed text height of 13.
    RectF box(1, (r.height - 12) / 2, 12, 12);
    c.FillRect(box, ui::GetColor(ui::color::ControlBackground));
    c.StrokeRect(box, canvasor::Pen{1, Ink(IsEnabled())});
    if (checked_) {
        c.NewPath();
        c.MoveTo(PointF(box.left + 2.5f, box.top + 6));
        c.LineTo(PointF(box.left + 5, box.top + 9));
        c.LineTo(PointF(box.left + 10, box.top + 3));
        c.Stroke(canvasor::Pen{1.5f, Ink(IsEnabled())});
    }
    c.DrawText(ShownLabel(label_), PointF(18, (r.height - 13) / 2), canvasor::Font(), Ink(IsEnabled()));
}

// --- Static text, images, dividers ---

void UI_StaticText::SetText(std::u16string text) {
    text_ = std::move(text);
    UI_Invalidate();
}

void UI_StaticText::UI_Draw(Canvasor& c) {
    std::string text = UTF16to8(text_);
    // Right-aligned text starts at the width minus its measured width, so text wider than the
    // control starts at a negative x.
    float x = rightAligned_ ? UI_GetLocalBounds().width - c.MeasureText(text, canvasor::Font()).width : 0.0f;
    c.DrawText(text, PointF(x, 2), canvasor::Font(), Ink(IsEnabled()));
}

void UI_StaticImage::SetImage(canvasor::Image image) {
    image_ = std::move(image);
    UI_Invalidate();
}

void UI_StaticImage::UI_Draw(Canvasor& c) {
    if (!image_.IsEmpty()) {
        // Drawn at the image's own logical size from the top-left corner, without scaling to the
        // bounds.
        c.DrawImage(image_, RectF(0, 0, float(image_.Width()), float(image_.Height())));
    }
}

void UI_Divider::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    // Bounds that are wider than tall, or square, get a one-pixel horizontal line through the
    // middle; taller bounds get a vertical one.
    c.FillRect(r.width >= r.height ? RectF(0, r.height / 2, r.width, 1) : RectF(r.width / 2, 0, 1, r.height),
               ui::GetColor(ui::color::WindowBorder));
}

// --- Text entry ---

void UI_TextEdit::SetText(std::u16string text) {
    // A limit of 0 means none. Longer text is cut to the limit in UTF-16 units. Setting text from
    // code does not call TextChanged.
    if (maxLength_ && text.size() > maxLength_) {
        text.resize(maxLength_);
    }
    text_ = std::move(text);
    allSelected_ = false;
    UI_Invalidate();
}

bool UI_TextEdit::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!IsEnabled()) {
        return false;
    }
    TakeFocusOnPress(event);
    // A double click selects all. Both single and double presses are claimed.
    if (event.IsAction(ui::action::DoubleClickPress)) {
        SelectAll();
        UI_Invalidate();
    }
    return event.IsAction(ui::action::Press) || event.IsAction(ui::action::DoubleClickPress);
}

bool UI_TextEdit::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    if (!event.IsKeyDown() || !IsEnabled()) {
        return false;
    }
    unsigned key = event.GetKeyCode();
    if (key == ui::key::Enter) {
        // Enter hands the current text to the commit function and leaves it unchanged; the key is
        // claimed even with no function set.
        if (commit_) {
            commit_(text_);
        }
        return true;
    }
    // The key code is compared with uppercase 'A'.
    if (key == 'A' && (event.GetModifiers() & ui::modifier::Control)) {
        SelectAll();
        UI_Invalidate();
        return true;
    }
    // Removes the last UTF-16 unit, or everything while all is selected. TextChanged runs even
    // when nothing was deleted.
    if (key == 8) { // Backspace
        if (allSelected_) {
            text_.clear();
        } else if (!text_.empty()) {
            text_.pop_back();
        }
        allSelected_ = false;
        UI_Invalidate();
        TextChanged();
        return true;
    }
    char32_t ch = event.GetCharacter();
    // Control characters below 0x20 and DEL are skipped. The character goes through UTF-8 into
    // UTF-16, so one above 0xFFFF adds two units.
    if (ch >= 0x20 && ch != 0x7F) {
        if (allSelected_) {
            text_.clear();
            allSelected_ = false;
        }
        std::u16string typed = orvcore::utility::UTF8to16([&] {
            std::string utf8;
            orvcore::utility::AppendUTF8(utf8, ch);
            return utf8;
        }());
        // A character that would pass the limit is dropped, yet the key is still claimed and
        // TextChanged still runs.
        if (!maxLength_ || text_.size() + typed.size() <= maxLength_) {
            text_ += typed;
        }
        UI_Invalidate();
        TextChanged();
        return true;
    }
    return false;
}

void UI_TextEdit::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    c.FillRect(r, ui::GetColor(ui::color::WindowBackground));
    c.StrokeRect(r, canvasor::Pen{1, ui::GetColor(UI_HasKeyboardFocus(false) ? ui::color::ControlHighlight
                                                                             : ui::color::WindowBorder)});
    std::string text = UTF16to8(text_);
    canvasor::TextMetrics m = c.MeasureText(text, canvasor::Font());
    if (allSelected_) {
        // The selection box covers the measured text plus 2 pixels. The caret is a one-pixel bar
        // just after the text, shown only while focused with nothing selected.
        c.FillRect(RectF(3, 3, m.width + 2, r.height - 6), ui::GetColor(ui::color::ControlHighlight));
    }
    c.DrawText(text, PointF(4, (r.height - m.height) / 2), canvasor::Font(), Ink(IsEnabled()));
    if (UI_HasKeyboardFocus(false) && !allSelected_) {
        c.FillRect(RectF(5 + m.width, 4, 1, r.height - 8), Ink(true));
    }
}

void UI_SearchBox::TextChanged() {
    // Called after each edit typed by the user, with the text as it now stands.
    if (search_) {
        search_(GetText());
    }
}

void UI_SearchBox::UI_Draw(Canvasor& c) {
    UI_TextEdit::UI_Draw(c);
    RectF r = UI_GetLocalBounds();
    // A small magnifier at the right end.
    c.StrokeRect(RectF(r.width - 15, r.height / 2 - 5, 7, 7), canvasor::Pen{1, Ink(IsEnabled())});
    c.NewPath();
    c.MoveTo(PointF(r.width - 8, r.height / 2 + 2));
    c.LineTo(PointF(r.width - 4, r.height / 2 + 6));
    c.Stroke(canvasor::Pen{1.5f, Ink(IsEnabled())});
}

// --- Slider ---

UI_Slider::UI_Slider(int direction, bool ticks)
    : direction_(direction >= 0 && direction <= 3 ? direction : 0)
    , ticks_(ticks) {}

float UI_Slider::GetDefaultDoublePointerSize(int direction, bool ticks) {
    bool pointed = direction == 2 || direction == 3;
    // Example: direction 3 with ticks gives 18 + 4 = 22.
    return (pointed ? 18.0f : 14.0f) + (ticks ? 4.0f : 0.0f);
}

void UI_Slider::SetRange(float minimum, float maximum) {
    // Reversed bounds are swapped. The current value is then clamped into the new range without
    // notifying.
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    SetValue(value_);
}

void UI_Slider::SetValue(float value) {
    // Clamps and redraws but never notifies; only the user's presses and drags send changes.
    value = std::clamp(value, minimum_, maximum_);
    if (value != value_) {
        value_ = value;
        UI_Invalidate();
    }
}

void UI_Slider::SetFromPoint(PointF p) {
    RectF r = UI_GetRect();
    // The usable track leaves 4 pixels at each end and is at least 1 long, so the division cannot
    // be by zero. Example: a horizontal slider 108 wide has length 100. A point at x = 54 gives
    // along = 50, which is half the range.
    float length = std::max(1.0f, (IsVertical() ? r.height : r.width) - 8);
    // A vertical slider has its minimum at the bottom.
    float along = IsVertical() ? (r.height - 4 - p.y) : (p.x - 4);
    float before = value_;
    SetValue(minimum_ + (maximum_ - minimum_) * std::clamp(along / length, 0.0f, 1.0f));
    if (value_ != before) {
        // Sent only when the value moved, truncated to long. For example, 37.8 is sent as 37.
        SendChanged(long(value_));
    }
}

bool UI_Slider::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!IsEnabled()) {
        return false;
    }
    TakeFocusOnPress(event);
    // A press jumps the value to the pointer and starts a drag. Moves follow it only while
    // dragging, and a release ends it.
    if (event.IsAction(ui::action::Press)) {
        dragging_ = true;
        SetFromPoint(event.GetLocalPoint());
        return true;
    }
    if (event.IsAction(ui::action::Move) && dragging_) {
        SetFromPoint(event.GetLocalPoint());
        return true;
    }
    if (event.IsAction(ui::action::Release) && dragging_) {
        dragging_ = false;
        return true;
    }
    return false;
}

void UI_Slider::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    bool vertical = IsVertical();
    bool pointed = direction_ == 2 || direction_ == 3;
    float length = (vertical ? r.height : r.width) - 8;
    float across = vertical ? r.width : r.height;
    // The track runs through the middle; a pointed thumb leaves room for its point below (or right).
    float middle = pointed ? across / 2 - 3 : across / 2;
    canvasor::ColorRGBA track = ui::GetColor(ui::color::WindowBorder);
    // Positions along the track, from the minimum's end, in the slider's coordinates.
    auto at = [&](float along, float side, float alongSize, float sideSize) {
        // Maps a span along the track and across it into a rectangle. Vertical sliders count along
        // from the bottom, so the span grows upward.
        return vertical ? RectF(side, r.height - 4 - along - alongSize, sideSize, alongSize)
                        : RectF(4 + along, side, alongSize, sideSize);
    };
    c.FillRect(at(0, middle - 1, length, 2), track);
    if (ticks_) {
        for (int i = 0; i <= 10; ++i) {
            c.FillRect(at(length * float(i) / 10 - 0.5f, across - 4, 1, 3), track);
        }
    }
    // An empty range (minimum equal to maximum) puts the thumb at the start. The thumb is 8 by 12,
    // centred on the value; a pointed thumb adds a 4-by-3 point on its far side. A disabled thumb
    // takes the track colour.
    float span = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    float thumb = span * length;
    canvasor::ColorRGBA ink = IsEnabled() ? ui::GetColor(ui::color::ControlHighlight) : track;
    c.FillRect(at(thumb - 4, middle - 6, 8, 12), ink);
    if (pointed) {
        c.FillRect(at(thumb - 2, middle + 6, 4, 3), ink);
    }
}

// --- List box ---

void UI_ListBox::SetItems(std::vector<UI_ListBoxItem> items) {
    items_ = std::move(items);
    // The old selection is clamped to the last item, or set to -1 when the list is empty. This is
    // done without notifying. Node rows are then moved below the new text rows.
    selection_ = items_.empty() ? -1 : std::min<long>(selection_, long(items_.size()) - 1);
    PlaceItemViews();
    UI_Invalidate();
}

void UI_ListBox::SetSelection(long index) {
    // Any out-of-range index clears the selection to -1. The changed function hears of a real
    // change only, with the new index.
    index = index >= 0 && index < long(items_.size()) ? index : -1;
    if (index != selection_) {
        selection_ = index;
        UI_Invalidate();
        SendChanged(index);
    }
}

UI_ListBoxItem const* UI_ListBox::GetSelectedItem() const {
    // Points into items_, so the pointer is no longer valid after SetItems.
    return selection_ >= 0 ? &items_[std::size_t(selection_)] : nullptr;
}

RectT UI_ListBox::GetRowGlobalRect(long index) const {
    if (index < 0 || index >= long(items_.size())) {
        return RectT();
    }
    // Row i spans y = i × 18 to the list's width, converted to global coordinates. Out-of-range
    // rows give an empty rectangle.
    return UI_LocalToGlobal(RectT(0, int(index) * RowHeight, int(UI_GetRect().width), RowHeight));
}

void UI_ListBox::AppendItemView(boost::intrusive_ptr<ui::UI_Node> row) {
    // A null row is ignored.
    if (row) {
        ChildPushBack(std::move(row));
        PlaceItemViews();
    }
}

void UI_ListBox::RemoveAllItemViews() {
    if (ChildSize() > 0) {
        // Every child is removed. Nothing is left to place, so only a redraw follows.
        ChildRemoveIf([](ui::UI_Node*) { return true; });
        UI_Invalidate();
    }
}

void UI_ListBox::UI_SizeChanged() {
    PlaceItemViews();
}

void UI_ListBox::PlaceItemViews() {
    // Node rows come below the text rows, each at its own height, as wide as the list.
    float y = float(items_.size()) * RowHeight;
    float width = UI_GetRect().width;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        ui::UI_Node* row = ChildGet(i);
        float height = row->UI_GetRect().height;
        row->UI_SetRect(RectF(0, y, width, height));
        y += height;
    }
}

bool UI_ListBox::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!IsEnabled() || (!selectable_ && !activatable_)) {
        return false;
    }
    TakeFocusOnPress(event);
    long row = long(event.GetLocalPoint().y) / RowHeight;
    // Integer division turns y = -5 into row 0, so the y >= 0 check keeps points above the list
    // off the first row. Points below the text rows, node rows included, are not claimed here.
    bool onRow = event.GetLocalPoint().y >= 0 && row < long(items_.size());
    if (event.IsAction(ui::action::Press) && onRow && selectable_) {
        SetSelection(row);
        return true;
    }
    if (event.IsAction(ui::action::DoubleClickPress) && onRow && activatable_) {
        // Even a list that is not selectable selects the row it activates.
        SetSelection(row);
        if (activate_) {
            activate_(row);
        }
        return true;
    }
    return false;
}

bool UI_ListBox::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    if (!event.IsKeyDown() || items_.empty() || !selectable_) {
        return false;
    }
    switch (event.GetKeyCode()) {
    case ui::key::Down:
        // With no selection, both Down and Up select row 0, since max(-2, 0) is 0. Either end
        // stops the move.
        SetSelection(std::min<long>(selection_ + 1, long(items_.size()) - 1));
        return true;
    case ui::key::Up:
        SetSelection(std::max<long>(selection_ - 1, 0));
        return true;
    case ui::key::Enter:
        // Enter is claimed only when it actually activates something.
        if (selection_ >= 0 && activate_ && activatable_) {
            activate_(selection_);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void UI_ListBox::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    c.FillRect(r, ui::GetColor(ui::color::WindowBackground));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        float top = float(i) * RowHeight;
        // Rows that start below the visible height are not drawn.
        if (top > r.height) {
            break;
        }
        if (long(i) == selection_) {
            c.FillRect(RectF(0, top, r.width, float(RowHeight)), ui::GetColor(ui::color::ControlHighlight));
        } else if (striped_ && i % 2 == 1) {
            c.FillRect(RectF(0, top, r.width, float(RowHeight)), ui::GetColor(ui::color::PanelBackground));
        }
        c.DrawText(UTF16to8(items_[i].text), PointF(4, top + 2), canvasor::Font(), Ink(IsEnabled()));
    }
    if (striped_) {
        for (std::size_t i = 0; i < ChildSize(); ++i) {
            // Striping of node rows continues the text rows' parity. With three text rows, the
            // first node row counts as the fourth row and is shaded.
            if ((items_.size() + i) % 2 == 1) {
                c.FillRect(ChildGet(i)->UI_GetRect(), ui::GetColor(ui::color::PanelBackground));
            }
        }
    }
    if (framed_) {
        // The frame is drawn last, over the rows.
        c.StrokeRect(r, canvasor::Pen{1, ui::GetColor(ui::color::WindowBorder)});
    }
}

} // namespace orvui::controls
