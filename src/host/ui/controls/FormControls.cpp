// Text buttons, radio groups and number fields.
#include "host/ui/controls/FormControls.h"

#include "host/core/TextConversion.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace orvui::controls {

using canvasor::Canvasor;
using orvcore::utility::UTF16to8;
using orvcore::utility::UTF8to16;

// --- Text button ---

UI_TextButton::UI_TextButton(std::u16string label)
    : UI_Button(std::move(label)) {
    // Each click is passed on as a changed notice with the value 1.
    SetClickFunction([this] { SendChanged(1); });
}

// --- Radio buttons ---

void UI_RadioButton::SetLabel(std::u16string label) {
    label_ = std::move(label);
    UI_Invalidate();
}

bool UI_RadioButton::IsChosen() const {
    // A button counts as chosen only when its parent is a radio group whose index is in range and
    // names this very button, so a button outside a group is never chosen.
    auto const* group = dynamic_cast<UI_RadioGroup const*>(UI_GetParentNode());
    return group && group->GetIndex() >= 0 && std::size_t(group->GetIndex()) < group->ChildSize() &&
           group->ChildGet(std::size_t(group->GetIndex())) == this;
}

bool UI_RadioButton::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    // A disabled button, or any event other than a press, is handled only when it is a release, so
    // moves and other actions pass on.
    if (!IsEnabled() || !event.IsAction(ui::action::Press)) {
        return event.IsAction(ui::action::Release);
    }
    TakeFocusOnPress(event);
    // The choice goes through the group, which keeps the index; a disabled group leaves it
    // unchanged, though the press still counts as handled.
    if (auto* group = dynamic_cast<UI_RadioGroup*>(UI_GetParentNode()); group && group->IsEnabled()) {
        group->Choose(this);
    }
    return true;
}

void UI_RadioButton::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    // The dot is 12 pixels square, smaller in a row under 14 pixels high: a 10-pixel row gives an
    // 8-pixel dot, and its inner fill, inset 3 on each side, is then 2 pixels square.
    float d = std::min(12.0f, r.height - 2);
    RectF dot(1, (r.height - d) / 2, d, d);
    c.StrokeRect(dot, canvasor::Pen{1, ui::GetColor(ui::color::ControlText)});
    if (IsChosen()) {
        c.FillRect(RectF(dot.left + 3, dot.top + 3, d - 6, d - 6), ui::GetColor(ui::color::ControlHighlight));
    }
    canvasor::ColorRGBA ink = ui::GetColor(ui::color::ControlText);
    if (!IsEnabled()) {
        ink.a = 0.4f;
    }
    c.DrawText(UTF16to8(label_), PointF(d + 6, (r.height - 13) / 2), canvasor::Font(), ink);
}

void UI_RadioGroup::SetIndex(long index) {
    // Every child is redrawn, because IsChosen reads the group's index, so both the old and the
    // new choice change look.
    index_ = index >= 0 && std::size_t(index) < ChildSize() ? index : -1;
    for (std::size_t i = 0; i < ChildSize(); ++i) {
        ChildGet(i)->UI_Invalidate();
    }
}

void UI_RadioGroup::Choose(UI_RadioButton const* button) {
    long index = long(ChildIndex(button));
    // An index past the children is ignored, and so is the button already chosen, so a repeated
    // press sends no notice.
    if (index >= long(ChildSize()) || index == index_) {
        return;
    }
    SetIndex(index);
    // The index is stored before the notice, so a listener that reads GetIndex sees the new
    // choice.
    SendChanged(index);
}

// --- Number field ---

void UI_NumberField::SetRange(double minimum, double maximum) {
    // Swapped bounds are accepted: SetRange(10, 0) gives 0 to 10, and the current value is then
    // held in the new range and rounded again.
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    SetValue(value_);
}

void UI_NumberField::SetValue(double value) {
    if (!std::isfinite(value)) {
        return;
    }
    // With 2 digits the scale is 100, so 3.14159 becomes 314.159, rounds to 314 and is stored as
    // 3.14; a non-finite value is ignored and the old value kept.
    double scale = std::pow(10.0, digits_);
    value_ = std::round(std::clamp(value, minimum_, maximum_) * scale) / scale;
    UI_Invalidate();
}

double UI_NumberField::Step() const {
    // One step is one unit of the last shown digit: 2 digits give 0.01, 0 digits give 1.
    return std::pow(10.0, -digits_);
}

// Numbers are shown and read with a point, whatever locale the host set: a form must not read
// "2.5" as 2 under a locale that writes "2,5".
std::u16string UI_NumberField::GetShownText() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Fixed notation pads to the digits, so 3.1 with 2 digits shows as 3.10, with the unit
    // appended directly after.
    out << std::fixed << std::setprecision(digits_) << value_;
    return UTF8to16(out.str()) + unit_;
}

void UI_NumberField::Commit() {
    // Outside typing a commit only redraws and sends both notices.
    if (typing_) {
        typing_ = false;
        std::istringstream in(UTF16to8(typed_));
        in.imbue(std::locale::classic());
        // Empty text, a lone "-" or a lone "." fail the read, so the field keeps its value.
        double typed = 0;
        if (in >> typed && std::isfinite(typed)) { // what follows the number (a unit) is left
            SetValue(typed);
        } // not a number: the field keeps its value
    }
    UI_Invalidate();
    // The interactive channel hears the commit before the changed notice does.
    Interactive(CommitMessage);
    SendChanged(CommitMessage);
}

void UI_NumberField::Interactive(long message) {
    if (interactive_) {
        UI_ControlChangedMessage changed{this, message};
        interactive_(&changed);
    }
}

bool UI_NumberField::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (!IsEnabled()) {
        return false;
    }
    // Only button 0 starts a press; the press position and value are kept, so a scrub is measured
    // from the press and never accumulates rounding.
    if (event.IsAction(ui::action::Press) && event.GetButton() == 0) {
        TakeFocusOnPress(event);
        pressed_ = true;
        scrubbed_ = false;
        pressX_ = event.GetGlobalPoint().x;
        pressValue_ = value_;
        return true;
    }
    if (event.IsAction(ui::action::Move) && pressed_) {
        int dx = event.GetGlobalPoint().x - pressX_;
        // Once moved, the field stays scrubbing even back at the press point, so returning there
        // restores the value it had at the press.
        if (dx != 0 || scrubbed_) {
            scrubbed_ = true;
            typing_ = false;
            // With 1 digit, dx of -7 gives floor(-7) times 0.1, so the value drops by 0.7; a scrub
            // also ends any typing.
            SetValue(pressValue_ + std::floor(double(dx) / PixelsPerStep) * Step());
            Interactive(ScrubMessage);
        }
        return true;
    }
    // A release without movement is a click: typing starts with empty text, which UI_Draw then
    // shows in place of the value.
    if (event.IsAction(ui::action::Release) && pressed_) {
        pressed_ = false;
        if (scrubbed_) {
            Commit();
        } else {
            typing_ = true; // a click: type a new value
            typed_.clear();
            UI_Invalidate();
        }
        return true;
    }
    return false;
}

bool UI_NumberField::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    // Keys are handled only while typing; otherwise they pass on.
    if (!typing_ || !event.IsKeyDown()) {
        return false;
    }
    unsigned key = event.GetKeyCode();
    if (key == ui::key::Enter) {
        Commit();
    } else if (key == ui::key::Escape) {
        // Escape stops typing without reading the text, so the value is unchanged.
        typing_ = false;
        UI_Invalidate();
    } else if (key == 8) {
        if (!typed_.empty()) {
            typed_.pop_back();
        }
    } else if (char32_t ch = event.GetCharacter();
               (ch >= U'0' && ch <= U'9') || ch == U'.' || (ch == U'-' && typed_.empty())) {
        typed_.push_back(char16_t(ch));
    } else {
        // Other keys are not handled and pass on.
        return false;
    }
    UI_Invalidate();
    return true;
}

void UI_NumberField::UI_FocusChanged(int reason) {
    // When focus leaves during typing, the text is committed before the base class handles the
    // change.
    if (typing_ && !UI_HasKeyboardFocus(false)) {
        Commit(); // leaving the field commits what was typed
    }
    UI_InteractiveControlView::UI_FocusChanged(reason);
}

void UI_NumberField::UI_Draw(Canvasor& c) {
    RectF r = UI_GetLocalBounds();
    std::string text = UTF16to8(typing_ ? typed_ : GetShownText());
    // Typed text is drawn in the plain text colour and the shown value in the highlight colour.
    canvasor::ColorRGBA ink = ui::GetColor(typing_ ? ui::color::ControlText : ui::color::ControlHighlight);
    if (!IsEnabled()) {
        ink.a = 0.4f;
    }
    if (typing_) {
        c.FillRect(r, ui::GetColor(ui::color::WindowBackground));
    }
    canvasor::TextMetrics m = c.MeasureText(text, canvasor::Font());
    c.DrawText(text, PointF(2, (r.height - m.height) / 2), canvasor::Font(), ink);
    if (!typing_) {
        // Hot text is underlined with dots, which says it can be dragged.
        for (float x = 2; x < 2 + m.width; x += 3) {
            // Dots are one pixel every 3 pixels across the text's width, along its bottom edge.
            c.FillRect(RectF(x, (r.height + m.height) / 2, 1, 1), ink);
        }
    }
}

} // namespace orvui::controls
