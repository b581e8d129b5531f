// Where the tools tab's controls go, as a tab and as a border strip, and the sizes it asks of its
// frame.
#include "sharedui/ToolsTab.h"

#include "host/core/TextConversion.h"
#include "host/ui/canvasor/Canvasor.h"
#include "host/ui/controls/Controls.h"
#include "sharedui/ToolsContainer.h"

#include <algorithm>
#include <cmath>

namespace orvworkspace::sharedui {

using namespace orvui::ui;

namespace {

constexpr float RowHeight = 25.0f;     // the tools row of a regular tab
constexpr float ControlHeight = 20.0f; // the chooser, label, search box and Lumora button
constexpr float SearchBoxWidth = 194.0f;
constexpr float LumoraWidth = 29.0f;
constexpr float Gap = 5.0f;

// A zero or negative width or height counts as no area; Place hides such a control.
bool HasArea(RectF const& r) {
    return r.width > 0 && r.height > 0;
}

float Right(RectF const& r) {
    return r.left + r.width;
}

} // namespace

float ToolsTab::GetWSPopupStaticSize() const {
    auto const* label = static_cast<orvui::controls::UI_StaticText const*>(ChildGet(WorkspaceStatic));
    // Rounded up so the control after the label starts on a whole pixel.
    return std::ceil(
        canvasor::Canvasor::Measure(orvcore::utility::UTF16to8(label->GetText()), canvasor::Font()).width);
}

RectF ToolsTab::GetControlRect(ControlIndexType index, RectF const& bounds) const {
    // The label's strip place is computed as for a strip whatever the mode.
    if (index == BorderLabelPlace) {
        return BorderRect(index, bounds);
    }
    return borderMode_ ? BorderRect(index, bounds) : RegularRect(index, bounds);
}

RectF ToolsTab::RegularRect(ControlIndexType index, RectF const& bounds) const {
    bool options = IsShowing_ToolOptions();
    // With options the line of controls moves from under the 25-high row to 61, giving controlY 27
    // or 63.
    float rowY = options ? 61.0f : RowHeight;
    float lumoraW = lumoraButtonShown_ ? 33.0f : 0.0f;
    float controlY = std::ceil(rowY) + 2.0f;
    switch (index) {
    case ToolsContainerControl:
        return RectF(0, 0, bounds.width, RowHeight);
    case LumoraButton:
        // The button's y: ceil(25 + 2.5) - 1 = 27 without options, ceil(63.5) - 1 = 63 with them.
        return lumoraButtonShown_ ? RectF(3.0f, std::ceil(rowY + 2.5f) - 1.0f, LumoraWidth, ControlHeight)
                                  : RectF();
    case WorkspaceStatic: {
        if (!workspacePopupShown_) {
            return RectF();
        }
        // After a 29-wide Lumora button at 3, the label starts at 34.
        float x = lumoraButtonShown_ ? Right(RegularRect(LumoraButton, bounds)) + 2.0f : 3.0f;
        return RectF(x, controlY, GetWSPopupStaticSize(), ControlHeight);
    }
    case WorkspacePopup: {
        if (!workspacePopupShown_) {
            return RectF();
        }
        float labelW = RegularRect(WorkspaceStatic, bounds).width;
        // With a 70-wide label and the button shown, ceil(70 + 3 + 33 + 5) = 111, 7 past the
        // label's end at 104; without the button 78, 5 past its end at 73.
        return RectF(std::ceil(labelW + 3.0f + lumoraW + 5.0f), controlY, std::ceil(workspacePopupWidth_),
                     ControlHeight);
    }
    case SearchBox: {
        if (!searchBoxShown_) {
            return RectF(Right(bounds) - 1.0f, controlY, 1.0f, ControlHeight); // a sliver out of the way
        }
        // From a chooser at 78, 140 wide, the box starts at 223; in a tab 400 wide it gets
        // min(194, 400 - 5 - 223) = 172. With the chooser hidden its empty rectangle puts the box
        // at 5.
        float x = Right(RegularRect(WorkspacePopup, bounds)) + Gap;
        RectF box(x, controlY, std::min(SearchBoxWidth, Right(bounds) - Gap - x), ControlHeight);
        if (box.width < box.height) {
            box.left += 200.0f; // too narrow to use: out of sight
        }
        return box;
    }
    case UpperDivider:
    case LowerDivider:
        if (!options) {
            return RectF();
        }
        // The upper divider lies at 25, on the row's lower edge, the lower one at 58; the options
        // view fills 27 to 58 between them.
        return RectF(5.0f, RowHeight + (index == LowerDivider ? 33.0f : 0.0f), bounds.width - 2.0f, 2.0f);
    case ToolOptions:
        return RectF(3.0f, RowHeight + 2.0f, std::max(bounds.width, workspacePopupWidth_), 31.0f);
    default:
        return RectF();
    }
}

RectF ToolsTab::BorderRect(ControlIndexType index, RectF const& bounds) const {
    // Controls are centred vertically, one pixel low: a 25-high strip gives ceil(2.5) + 1 = 4.
    float y = std::ceil((bounds.height - ControlHeight) * 0.5f) + 1.0f;
    float right = Right(bounds);
    // The row ends 45 past its last item: containerRight 245 for nextX 200.
    float containerRight = nextX_ + 45.0f;
    if (index == ToolsContainerControl) {
        return RectF(0, 0, containerRight, bounds.height);
    }
    bool options = IsShowing_ToolOptions();
    float optionsMin = options ? std::max(toolOptionsMinWidth_, 0.0f) : 0.0f;
    float leftLimit = containerRight + optionsMin; // nothing to the right of the options may start before
    float labelW = GetWSPopupStaticSize();

    // From the right edge leftwards: search box, chooser, label, Lumora button.
    RectF search;
    // Example: nextX 200, width 800, label 70, no options: the limit is 245, the box fits at 601
    // to 795 since 601 ≥ 250, and the chooser's right becomes 596.
    if (searchBoxShown_ && right - Gap - SearchBoxWidth >= leftLimit + Gap) {
        search = RectF(right - Gap - SearchBoxWidth, y, SearchBoxWidth, ControlHeight);
    }
    float chooserRight = HasArea(search) ? search.left - Gap : right - Gap;
    RectF chooser;
    RectF labelPlace;
    if (workspacePopupShown_) {
        float fullLeft = chooserRight - workspacePopupWidth_;
        // Room is what lies between the chooser's right and the limit, one gap and the label; the
        // chooser narrows from its left to fit, down to 0. In the example room is 271, so it keeps
        // 140 and starts at 456.
        float room = chooserRight - (leftLimit + Gap + (labelW > 0 ? labelW + Gap : 0.0f));
        float width = std::clamp(room, 0.0f, workspacePopupWidth_);
        chooser = RectF(chooserRight - width, y, width, ControlHeight);
        // The label's place is taken from the chooser's full width even when it has narrowed: 456
        // - 5 - 70 = 381, rounded outward to whole pixels.
        float labelLeft = fullLeft - Gap - labelW;
        float left = std::floor(labelLeft), top = std::floor(y);
        labelPlace =
            RectF(left, top, std::ceil(labelLeft + labelW) - left, std::ceil(y + ControlHeight) - top);
    }
    if (index == BorderLabelPlace) {
        return labelPlace;
    }
    RectF label = labelPlace;
    // The label is dropped when it has no width or, with options, when it would start within a gap
    // of the limit.
    if (labelW <= 0 || (options && label.left < leftLimit + Gap)) {
        label = RectF();
    }
    RectF lumora;
    if (lumoraButtonShown_) {
        // The button goes 2 plus a gap left of the label, else left of the search box when the
        // chooser is hidden, else left of the chooser, else at the right edge; in the example 381
        // - 2 - 29 - 5 = 345, kept since it is at least 250.
        float x = HasArea(label)                             ? label.left - 2.0f - LumoraWidth - Gap
                  : !workspacePopupShown_ && HasArea(search) ? search.left - Gap - LumoraWidth
                  : HasArea(chooser)                         ? chooser.left - Gap - LumoraWidth
                                                             : right - Gap - LumoraWidth;
        if (x >= leftLimit + Gap) {
            lumora = RectF(x, y, LumoraWidth, ControlHeight);
        }
    }
    switch (index) {
    case SearchBox:
        return search;
    case WorkspacePopup:
        return chooser;
    case WorkspaceStatic:
        return label;
    case LumoraButton:
        return lumora;
    case ToolOptions: {
        float end = right;
        for (RectF const& r : {search, chooser, label, lumora}) {
            if (HasArea(r)) {
                end = std::min(end, r.left);
            }
        }
        // The options start where the row ends and reach a gap before the leftmost shown control,
        // never under their minimum: 345 - 5 - 245 = 95 in the example.
        float width = std::max(end - Gap - containerRight, optionsMin);
        return RectF(containerRight, 0, width, bounds.height);
    }
    default:
        return RectF(); // no dividers in a strip
    }
}

void ToolsTab::Place(ControlIndexType index, RectF const& rect, bool show) {
    UI_Node* control = ChildGet(std::size_t(index));
    control->UI_SetRect(rect);
    // A control is shown only when asked and its rectangle has area, so an empty rectangle from
    // the rules above hides it.
    control->UI_Show(show && HasArea(rect));
}

void ToolsTab::RelayoutControls(RectF const& bounds) {
    bool options = IsShowing_ToolOptions();
    // Dividers appear only in a tab with options; the options view gets its rectangle but keeps
    // the visibility SetToolOptionsView gave it.
    bool dividers = !borderMode_ && options;
    Place(UpperDivider, GetControlRect(UpperDivider, bounds), dividers);
    Place(LowerDivider, GetControlRect(LowerDivider, bounds), dividers);
    if (options) {
        ChildGet(ToolOptions)->UI_SetRect(GetControlRect(ToolOptions, bounds));
    }
    // The label's own rectangle decides: it is empty when the chooser is hidden or, in a strip,
    // when there is no room.
    Place(WorkspaceStatic, GetControlRect(WorkspaceStatic, bounds), true);
    Place(SearchBox, GetControlRect(SearchBox, bounds), searchBoxShown_);
    toolsContainer_->UI_SetRect(GetControlRect(ToolsContainerControl, bounds));
    Place(WorkspacePopup, GetControlRect(WorkspacePopup, bounds), workspacePopupShown_);
    Place(LumoraButton, GetControlRect(LumoraButton, bounds), lumoraButtonShown_);
    ReportSnapSizes(); // a control shown or hidden, the options or border mode changed
}

void ToolsTab::DoGetSnapSizes(std::vector<PointT>& sizes) const {
    auto whole = [](float v) { return std::int32_t(v); };
    // Truncated to whole pixels: the default tool height 23 gives a 25-high row.
    std::int32_t rowH = whole(toolHeight_ + 2.0f);
    if (borderMode_) {
        // A strip reports one size: the row's end plus 235 for the controls beside it.
        sizes.emplace_back(whole(nextX_) + 235, rowH);
        return;
    }
    std::int32_t width =
        std::max(whole(nextX_), whole(GetWSPopupStaticSize() + 3.0f + 20.0f + workspacePopupWidth_));
    if (IsShowing_SearchBox()) {
        width += 194 - 5;
    }
    bool options = IsShowing_ToolOptions();
    // Sizes go from tallest to the plain row: with defaults and no options 233 × 50 then 233 × 25;
    // with options 233 × 85, 233 × 60 and 233 × 25.
    sizes.emplace_back(width, rowH + (options ? 60 : 25));
    if (options) {
        sizes.emplace_back(width, rowH + 35);
    }
    sizes.emplace_back(width, rowH);
}

} // namespace orvworkspace::sharedui
