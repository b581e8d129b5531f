// Tool buttons: activation, sub-tools, the press-and-hold menu, icons and the sub-tool mark.
#include "sharedui/ToolPictureButton.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/ui/InputCapture.h"
#include "host/ui/NodeManager.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "sharedui/PopupToolDelayCapture.h"
#include "sharedui/ToolPopupMenu.h"
#include "sharedui/ToolsTab.h"

namespace orvworkspace::sharedui {

using namespace orvui::ui;

// The first tool becomes sub-tool 0 and is therefore selected. The timer identifier is fetched
// once and reused for every menu's release delay. The picture supply asks the selected tool for
// its PNG name at each draw. A null tool leaves the button with no tools, an empty picture and no
// tool tip.
ToolPictureButton::ToolPictureButton(long id, boost::intrusive_ptr<Tool> tool,
                                     orvui::utility::ResourceManager const& resources,
                                     orvui::utility::CanvasorImageResourceCache const& imageCache, bool flag)
    : id_(id)
    , resourceManager_(resources)
    , imageCache_(imageCache)
    , flag_(flag)
    , timerId_(UI_NodeManager::Get()->GetUniqueTimerID()) {
    UI_SetNodeID("ToolPictureButton");
    SetKind(Kind::Tool);
    AddSubTool(std::move(tool));
    SetPictureSupply([this](unsigned long state) { return GetPictureButtonImage(state); });
    UpdateToolTip();
}

ToolPictureButton::~ToolPictureButton() {
    for (auto const& tool : subTools_) {
        if (tool->parentButton_ == this) { // a tool added to another button since is that one's
            tool->SetParentButton(nullptr);
        }
    }
}

// If a tool is already held by another button, its back pointer moves here while that button still
// holds it.
void ToolPictureButton::AddSubTool(boost::intrusive_ptr<Tool> tool) {
    if (!tool) {
        return;
    }
    tool->SetParentButton(this);
    subTools_.push_back(std::move(tool));
}

Tool* ToolPictureButton::GetTool(long index) const {
    return index >= 0 && index < GetSubToolSize() ? subTools_[std::size_t(index)].get() : nullptr;
}

// The search walks every ancestor, so the button may sit at any depth below the tab. It returns
// null while the button is under no tab.
ToolsTab* ToolPictureButton::FindToolsTab() const {
    for (UI_Node* n = UI_GetParentNode(); n; n = n->UI_GetParentNode()) {
        if (auto* tab = dynamic_cast<ToolsTab*>(n)) {
            return tab;
        }
    }
    return nullptr;
}

ToolsTab* ToolPictureButton::GetToolsTab() const {
    if (ToolsTab* tab = FindToolsTab()) {
        return tab;
    }
    orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
}

// --- Activation ---

bool ToolPictureButton::ChangeButton() {
    // An independent toggle goes down and reports a change without touching the tab's active
    // button.
    if (independentToggle_) {
        SetDown(true);
        return true;
    }
    ToolsTab* tab = GetToolsTab();
    long index = tab->GetToolsContainer()->ChildIndex(this);
    // Pressing the button that is already active only keeps it down and returns false; PopupTool
    // treats that false as a second press and opens the menu.
    if (index != tab->GetActiveButtonIndex()) {
        DeactivateSelectedButton(tab);
        SetDown(true);
        tab->SetActiveButtonIndex(index);
        return true;
    }
    SetDown(true);
    return false;
}

void ToolPictureButton::ToolChanged() {
    // A button taken out of its tab during a press or while its menu was open has no tab to tell.
    ToolsTab* tab = FindToolsTab();
    if (!independentToggle_ && tab) {
        if (Tool* tool = GetSelectedTool()) {
            tab->SetActiveToolID(tool->GetID());
        }
    }
}

void ToolPictureButton::NotifyChanged() {
    UI_PictureButton::SendButtonChangedMessage(pendingFlags_);
}

void ToolPictureButton::Select(long index) {
    selectedToolIndex_ = index;
    UpdateToolTip();
    UI_Invalidate();
}

void ToolPictureButton::ActivateButton() {
    if (ChangeButton()) {
        ToolChanged();
    }
}

void ToolPictureButton::ActivateButton(long index) {
    bool changed = ChangeButton();
    // With three sub-tools, an index of 5, or the index already selected, leaves the selection
    // alone. In that case ToolChanged runs only if the button also became active.
    bool differs = index != selectedToolIndex_ && index >= 0 && index < GetSubToolSize();
    if (differs) {
        Select(index);
    }
    if (changed || differs) {
        ToolChanged();
    }
}

void ToolPictureButton::DeactivateSelectedButton(ToolsTab* tab) {
    long active = tab->GetActiveButtonIndex();
    // The stored index may be -1 or out of range once the container has changed, so it is checked
    // first. The tab is still left with no active button afterwards.
    if (active >= 0 && active < long(tab->GetToolsContainer()->ChildSize())) {
        if (auto* button =
                dynamic_cast<ToolPictureButton*>(tab->GetToolsContainer()->ChildGet(std::size_t(active)));
            button && button->IsDown()) {
            button->SetDown(false);
        }
    }
    tab->SetActiveButtonIndex(-1);
}

// --- Pressing ---

void ToolPictureButton::SendButtonChangedMessage(orvcore::utility::Flags<unsigned char> flags) {
    // The reference keeps the button alive for the rest of this call. An unreferenced button is
    // not wrapped, because dropping that single reference would delete it.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    pendingFlags_ = flags;
    bool changed = ChangeButton();
    // With sub-tools and a live press, the decision is handed to the hold capture, which takes
    // changed and the press event; nothing is notified here.
    if (HasSubTools() && currentMouseEvent_) {
        auto capture =
            std::make_shared<PopupToolDelayCapture>(this, float(HoldDelay), changed, currentMouseEvent_);
        holdCapture_ = capture;
        capture->Begin();
        UI_NodeManager::Get()->BeginInputCapture(capture);
        return;
    }
    // A press on a button without sub-tools that did not change the active button sends no
    // message.
    if (changed) {
        ToolChanged();
        NotifyChanged();
    }
}

bool ToolPictureButton::UI_DoMouseEvent(UI_Node* target, MouseEvent& event) {
    if (event.GetClickCount() != 1) {
        return false; // a double press, a release or a move is left to the nodes above
    }
    if (event.IsAction(action::Press) && event.GetButton() == 0) {
        // The press is visible only while the base class handles it, so a SendButtonChangedMessage
        // made during that handling sees it. The previous value is restored afterwards. A call
        // from anywhere else sees null and starts no hold capture.
        MouseEvent* previous = currentMouseEvent_;
        currentMouseEvent_ = &event;
        bool handled = UI_PictureButton::UI_DoMouseEvent(target, event);
        currentMouseEvent_ = previous;
        return handled;
    }
    return UI_PictureButton::UI_DoMouseEvent(target, event);
}

void ToolPictureButton::PopupTool(bool changed, bool notify) {
    // When the button was already active, the menu opens at once. The hold capture is ended first
    // so it no longer takes input.
    if (!changed) {
        if (auto capture = holdCapture_.lock()) {
            UI_NodeManager::Get()->EndInputCapture(capture.get());
        }
        PopupToolMenu();
    } else if (HasSubTools() && GetCurrentModKeys() == NextSubToolModifier) {
        Select((selectedToolIndex_ + 1) % GetSubToolSize());
        ToolChanged();
        NotifyChanged();
        return;
    }
    if (notify) {
        ToolChanged();
        NotifyChanged();
    }
}

// --- The sub-tool menu ---

void ToolPictureButton::PopupToolMenu() {
    // A menu opened within 0.1 s of the last one's closing must not be released by its timer.
    RemoveTimer(timerId_);
    // Without a containing window, the menu is given 0 as its platform window.
    OS_Window* window = UI_GetContainingWindow();
    // The button owns the menu, so the menu's callback never outlives it; holding the button from
    // the callback would make a cycle that a menu still open when the tab goes would never break.
    popupMenu_ =
        new ToolPopupMenu(window ? window->GetPlatformWindow() : 0,
                          [this](ToolPopupMenuChangedMessage* message) { PopupToolMenuChanged(message); });
    std::vector<boost::intrusive_ptr<ToolPopupMenuButton>> entries;
    // The entry for the selected sub-tool is the one marked.
    for (long i = 0; i < GetSubToolSize(); ++i) {
        entries.emplace_back(new ToolPopupMenuButton(subTools_[std::size_t(i)], i == selectedToolIndex_,
                                                     resourceManager_, imageCache_));
    }
    popupMenu_->SetButtons(entries);
    // The button's top-left corner is converted to global coordinates so the menu is placed beside
    // it.
    RectF local = UI_GetLocalBounds();
    PointF topLeft = UI_LocalToGlobalF(PointF(local.left, local.top));
    popupMenu_->ShowBeside(RectF(topLeft.x, topLeft.y, local.width, local.height));
}

void ToolPictureButton::PopupToolMenuChanged(ToolPopupMenuChangedMessage* message) {
    // A null message, an out-of-range index or the current selection changes nothing, but the
    // release timer starts all the same. Because no press is in progress, the flags are rebuilt
    // from the modifier keys held now.
    boost::intrusive_ptr<UI_Node> keep(IsReferenced() ? this : nullptr);
    long index = message ? message->index : -1;
    if (index >= 0 && index < GetSubToolSize() && index != selectedToolIndex_) {
        pendingFlags_ =
            orvcore::utility::Flags<unsigned char>(static_cast<unsigned char>(GetCurrentModKeys()));
        Select(index);
        ToolChanged();
        NotifyChanged();
    }
    InstallTimer(timerId_, MenuReleaseDelay, false);
}

void ToolPictureButton::UI_DoTimerNotify(unsigned long id) {
    // The menu timer drops the menu and removes itself. A timer matching the live hold capture
    // goes to that capture, and any other timer goes to the base class.
    if (id == timerId_) {
        popupMenu_.reset();
        RemoveTimer(timerId_);
        return;
    }
    if (auto capture = holdCapture_.lock(); capture && id == capture->GetTimerID()) {
        capture->TimerFired();
        return;
    }
    UI_PictureButton::UI_DoTimerNotify(id);
}

// --- Looks ---

canvasor::Image ToolPictureButton::GetPictureButtonImage(unsigned long state) const {
    // No selected tool, or an image the cache cannot supply, gives an empty image.
    Tool* tool = GetSelectedTool();
    if (!tool) {
        return canvasor::Image();
    }
    canvasor::FileImageP image = imageCache_.GetImage(
        resourceManager_, tool->GetPNGName(orvcore::utility::Flags<unsigned long>(state)));
    return image ? image->GetImage() : canvasor::Image();
}

void ToolPictureButton::UpdateToolTip() {
    if (Tool* tool = GetSelectedTool()) {
        SetToolTip(tool->GetToolTipString(), tool->GetToolTipWidth());
    }
}

void ToolPictureButton::UI_Draw(canvasor::Canvasor& c) {
    UI_PictureButton::UI_Draw(c);
    if (!HasSubTools()) {
        return;
    }
    // A small triangle in the bottom-right corner says there are sub-tools to choose from.
    RectF r = UI_GetLocalBounds();
    // The mark shifts by DownOffset while the button is down. On an unpressed 32 by 32 button, the
    // corner is at (30, 30) and the triangle runs to (30, 26.5) and (26.5, 30).
    float offset = IsDown() ? DownOffset : 0.0f;
    float right = r.width - 2.0f + offset, bottom = r.height - 2.0f + offset;
    c.NewPath();
    c.MoveTo(PointF(right, bottom - 3.5f));
    c.LineTo(PointF(right, bottom));
    c.LineTo(PointF(right - 3.5f, bottom));
    c.ClosePath();
    // This is the same pressed bit, bit 2, that GetPNGName reads.
    bool pressed = (GetState() & (1UL << 2)) != 0;
    c.Fill(GetColor(pressed ? color::ToolTriangleDown : color::ToolTriangle));
}

} // namespace orvworkspace::sharedui
