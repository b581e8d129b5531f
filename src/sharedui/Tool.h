// One tool of the host application as a tool button shows it: its identifier, name, shortcut and
// tool-tip hint, and the stem of its icon resources. A button holds its tools' references; a tool
// points back to the button it was added to, without owning it.
#pragma once

#include "host/core/Flags.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>
#include <string>

namespace orvworkspace::sharedui {

class ToolPictureButton;

class Tool : public boost::intrusive_ref_counter<Tool> {
public:
    Tool(long id, std::u16string const& name, std::string const& basePNGName);
    Tool(Tool const& other);
    // Takes the other's description; stays with its own button.
    Tool& operator=(Tool const& other);
    virtual ~Tool() = default;

    long GetID() const { return id_; }
    std::u16string const& GetName() const { return name_; }
    std::u16string const& GetShortcutString() const { return shortcutString_; }
    // Stored only: the button's tool tip follows at its next refresh.
    void SetShortcutString(std::u16string const& shortcut) { shortcutString_ = shortcut; }
    std::u16string const& GetToolTipHintString() const { return toolTipHint_; }
    void SetToolTipHintString(std::u16string const& hint);
    long GetToolTipWidth() const { return toolTipWidth_; }
    void SetToolTipWidth(long width);
    std::string const& GetBasePNGName() const { return basePNGName_; }

    // The name, with the hint and the shortcut when there is a shortcut.
    std::u16string GetToolTipString() const;
    // The icon resource for a button state: the stem, "_R" while pressed (bit 2) and not disabled
    // (bit 4), else "_N"; then "_D" when the toolkit draws the disabled icon set.
    std::string GetPNGName(orvcore::utility::Flags<unsigned long> state) const;

protected:
    friend class ToolPictureButton;
    void SetParentButton(ToolPictureButton* button) { parentButton_ = button; }
    // Asks the button, if any, to refresh its tool tip.
    void UpdateToolTip();

private:
    long id_;
    std::u16string name_;
    std::u16string shortcutString_;
    std::u16string toolTipHint_;
    long toolTipWidth_ = 0;
    std::string basePNGName_;
    ToolPictureButton* parentButton_ = nullptr;
};

using ToolP = boost::intrusive_ptr<Tool>;

} // namespace orvworkspace::sharedui
