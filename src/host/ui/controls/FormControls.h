// The controls forms are built from besides the basic ones: a text button that also reports its
// click as a change, radio buttons in a group that reports the chosen index, and a number field
// ("hot text") that shows a value with its unit, scrubs it by dragging sideways (interactive
// notices), and takes typing after a click (Enter or leaving commits, Escape gives up). A commit
// sends the changed notice with 1.
#pragma once

#include "host/ui/controls/Controls.h"

#include <algorithm>
#include <string>

namespace orvui::controls {

class UI_TextButton : public UI_Button {
public:
    explicit UI_TextButton(std::u16string label = {});
};

class UI_RadioButton : public UI_InteractiveControlView {
public:
    explicit UI_RadioButton(std::u16string label = {})
        : label_(std::move(label)) {}
    std::u16string const& GetLabel() const { return label_; }
    void SetLabel(std::u16string label);
    bool IsChosen() const;
    bool UI_DoMouseEvent(ui::UI_Node* target, ui::MouseEvent& event) override;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    std::u16string label_;
};

// Its radio buttons are its children, in order; exactly one is chosen once an index is set.
class UI_RadioGroup : public UI_ControlView {
public:
    long GetIndex() const { return index_; }
    // Chooses without a notice (the host setting the form up).
    void SetIndex(long index);
    // A radio button was pressed: chooses it and notices the change.
    void Choose(UI_RadioButton const* button);
    void UI_Draw(canvasor::Canvasor&) override {}

private:
    long index_ = -1;
};

class UI_NumberField : public UI_InteractiveControlView {
public:
    // The messages of the interactive channel: a value while the user scrubs, and the commit.
    static constexpr long ScrubMessage = 0;
    static constexpr long CommitMessage = 1;

    void SetRange(double minimum, double maximum);
    void SetDigits(int digits) { digits_ = std::clamp(digits, 0, 9); }
    void SetUnit(std::u16string unit) { unit_ = std::move(unit); }
    double GetMinimum() const { return minimum_; }
    double GetMaximum() const { return maximum_; }
    int GetDigits() const { return digits_; }
    std::u16string const& GetUnit() const { return unit_; }
    double GetValue() const { return value_; }
    // Sets the value (held in the range, rounded to the digits) without a notice.
    void SetValue(double value);
    // The interactive channel: told of every value while the user scrubs (ScrubMessage), then of
    // the commit (CommitMessage) on release, Enter or leaving the field. NotifyWhenChanged hears
    // the commits alone.
    void NotifyWhenInteractivelyChanged(ChangedFunction f) { interactive_ = std::move(f); }
    // The value as shown: its digits and the unit.
    std::u16string GetShownText() const;
    bool IsTyping() const { return typing_; }

    // Scrubbing: each pixel sideways moves the value by this much.
    static constexpr double PixelsPerStep = 1.0;

    bool UI_DoMouseEvent(ui::UI_Node* target, ui::MouseEvent& event) override;
    bool UI_DoKeyboardEvent(ui::KeyboardEvent& event) override;
    void UI_FocusChanged(int reason) override;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    double Step() const;
    void Commit();
    void Interactive(long message);

    double minimum_ = 0, maximum_ = 100, value_ = 0;
    int digits_ = 0;
    std::u16string unit_;
    ChangedFunction interactive_;
    bool pressed_ = false, scrubbed_ = false, typing_ = false;
    int pressX_ = 0;
    double pressValue_ = 0;
    std::u16string typed_;
};

} // namespace orvui::controls
