// A tool's tool tip and icon names.
#include "sharedui/Tool.h"

#include "host/core/Localizer.h"
#include "host/core/StringUtils.h"
#include "host/ui/Theme.h"
#include "sharedui/ToolPictureButton.h"

namespace orvworkspace::sharedui {

// The shortcut and hint start empty, the width at 0 and the back pointer null; the pointer is set
// only when a button's AddSubTool takes the tool.
Tool::Tool(long id, std::u16string const& name, std::string const& basePNGName)
    : id_(id)
    , name_(name)
    , basePNGName_(basePNGName) {}

// A copy describes the same tool but belongs to no button yet.
Tool::Tool(Tool const& other)
    : boost::intrusive_ref_counter<Tool>()
    , id_(other.id_)
    , name_(other.name_)
    , shortcutString_(other.shortcutString_)
    , toolTipHint_(other.toolTipHint_)
    , toolTipWidth_(other.toolTipWidth_)
    , basePNGName_(other.basePNGName_) {}

// The back pointer is left as it is, and that button, if any, is asked to rebuild its tool tip
// from its selected tool, so a reassigned name or hint shows there at once.
Tool& Tool::operator=(Tool const& other) {
    id_ = other.id_;
    name_ = other.name_;
    shortcutString_ = other.shortcutString_;
    toolTipHint_ = other.toolTipHint_;
    toolTipWidth_ = other.toolTipWidth_;
    basePNGName_ = other.basePNGName_;
    UpdateToolTip();
    return *this;
}

// Unlike SetShortcutString, this pushes the change to the button straight away.
void Tool::SetToolTipHintString(std::u16string const& hint) {
    toolTipHint_ = hint;
    UpdateToolTip();
}

void Tool::SetToolTipWidth(long width) {
    toolTipWidth_ = width;
    UpdateToolTip();
}

void Tool::UpdateToolTip() {
    if (parentButton_) {
        parentButton_->RefreshToolTip();
    }
}

std::u16string Tool::GetToolTipString() const {
    using orvcore::config::Localized;
    using orvcore::utility::ReplaceInString;
    // Without a shortcut the plain name is returned and any hint is dropped.
    if (shortcutString_.empty()) {
        return name_;
    }
    // With the default format, name "Brush", hint "paint" and shortcut "B" give "Brush: paint
    // (B)"; with no hint the result is "Brush (B)".
    if (!toolTipHint_.empty()) {
        return ReplaceInString(
            Localized("$$$/orvworkspace/sharedui/Tools/ToolButton/ToolTipHintFormatString=@0: @1 (@2)"),
            name_, toolTipHint_, shortcutString_);
    }
    return ReplaceInString(
        Localized("$$$/orvworkspace/sharedui/Tools/ToolButton/ToolTipFormatString=@0 (@1)"), name_,
        shortcutString_);
}

std::string Tool::GetPNGName(orvcore::utility::Flags<unsigned long> state) const {
    std::string name = basePNGName_;
    // A state that is pressed but disabled falls back to "_N". For example, stem "brush" while
    // pressed gives "brush_R", or "brush_R_D" under the disabled icon set.
    name += state.IsSet(2) && !state.IsSet(4) ? "_R" : "_N";
    if (orvui::ui::GetIconType() == orvui::ui::IconTypeDisabled) {
        name += "_D";
    }
    return name;
}

} // namespace orvworkspace::sharedui
