// Panels: identity, touch stamps, names and colours that reach the tab, focus on press.
#include "workspace/TabPanel.h"

#include "frames/WorkspaceFrame.h"
#include "host/core/PropList.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"
#include "workspace/Workspace.h"

namespace orvworkspace::workspace {

using namespace orvui::ui;

// Takes a fresh identifier from the workspace (0 without one) and builds the platform window in
// the frame's panel rectangle, or with no parent and an empty rectangle when there is no frame. A
// touch stamp is taken only when both frame and workspace exist; otherwise it stays 0.
TabPanel::TabPanel(Workspace* workspace, WorkspaceFrameBase* frame, bool wantsKeyboardFocus,
                   std::string tabType, std::u16string const& name, OSEventFunction osEventFunc, bool)
    : id_(workspace ? workspace->NewUniqueID() : 0)
    , tabType_(std::move(tabType))
    , wantsKeyboardFocus_(wantsKeyboardFocus)
    , frame_(frame)
    , workspace_(workspace)
    , name_(name) {
    RectT rect = frame ? frame->GetTabPanelRect() : RectT();
    ConstructOSWindow(frame ? frame->GetPlatformWindow() : 0, rect);
    UI_SetNodeID(tabType_);
    if (osEventFunc) {
        UI_SetEventFunction(osEventFunc);
    }
    if (frame && workspace) {
        touchStamp_ = workspace->FreshTabTimeStamp();
    }
    // Last, so that a constructor that throws leaves no node taken for a panel.
    SetNodeFamily(NodeFamily);
}

TabPanel::~TabPanel() {
    // Once this body is done the node is a panel no more; from here Of asks dynamic_cast, which
    // knows that.
    SetNodeFamily(0);
}

// Each of these three answers false without a workspace; otherwise the workspace decides by tab
// type, so all panels of one type behave alike on close.
bool TabPanel::HideWhenClosed() const {
    return workspace_ && workspace_->TabTypeHidesWhenClosed(tabType_);
}
bool TabPanel::ObliterateWhenClosed() const {
    return workspace_ && workspace_->TabTypeObliteratesWhenClosed(tabType_);
}
bool TabPanel::SaveStateWhenObliterated() const {
    return workspace_ && workspace_->TabTypeSavesStateWhenObliterated(tabType_);
}

// Without a frame or workspace the previous stamp is kept.
void TabPanel::Touch() {
    if (frame_ && workspace_) {
        touchStamp_ = workspace_->FreshTabTimeStamp();
    }
}

void TabPanel::SetLocked(bool locked) {
    // Setting the same state again returns early, so the frame hears only of real flips.
    if (locked == locked_) {
        return;
    }
    locked_ = locked;
    // The frame is told only when it is a full WorkspaceFrame and the panel is lockable; otherwise
    // only the flag changes.
    if (auto* frame = dynamic_cast<WorkspaceFrame*>(frame_); frame && IsLockable()) {
        frame->TabPanelLockedChanged(*this);
    }
}

void TabPanel::SnapSizesChanged() {
    // A panel without a frame has no layout to tell.
    if (frame_) {
        frame_->GetLMFrame()->ReportsChanged();
    }
}

// Gathers the subclass's properties through DoSaveStateData into a fresh list and renders it as
// XML; a panel that saves nothing gives an empty list's fragment.
std::string TabPanel::SaveStateText() {
    orvcore::proplist::PropList state;
    SaveStateData(&state);
    std::string text;
    state.OutputAsXMLFragment(text);
    return text;
}

void TabPanel::SetName(std::u16string const& name) {
    name_ = name;
    // The frame is told only while the panel has a parent node; before that the name is just
    // stored.
    if (frame_ && UI_GetParentNode()) {
        frame_->TabPanelNameChanged(*this);
    }
}

void TabPanel::SetTabColor(canvasor::ColorRGBA const& color) {
    tabColor_ = color;
    if (frame_ && UI_GetParentNode()) {
        frame_->TabColorChanged(*this);
    }
}

bool TabPanel::IsFocused() const {
    return workspace_ && workspace_->GetFocusedTabPanel() == this;
}

// False for a frameless panel, a panel whose frame is only a WorkspaceFrameBase, or while the tab
// well's front tab is not valid.
bool TabPanel::IsFrontmost() const {
    auto* frame = dynamic_cast<WorkspaceFrame*>(frame_);
    return frame && frame->GetTabWell()->FrontmostIsValid() &&
           frame->GetTabPanel(frame->GetFrontTabIndex()) == this;
}

void TabPanel::UI_Show(bool show) {
    OS_TabPanel::UI_Show(show);
    // Showing the front tab counts as a touch; showing a back tab or hiding leaves the stamp
    // alone.
    if (show && IsFrontmost()) {
        Touch();
    }
}

bool TabPanel::UI_AreAllParentsVisible() const {
    // A panel behind another tab counts as hidden even when every parent is visible.
    return OS_TabPanel::UI_AreAllParentsVisible() && IsFrontmost();
}

canvasor::SupplierInterface* TabPanel::UI_GetDrawSupplier() const {
    return workspace_ ? workspace_->GetDrawSupplier() : OS_TabPanel::UI_GetDrawSupplier();
}

bool TabPanel::UI_DoMouseEvent(UI_Node*, MouseEvent& event) {
    // A press on a focus-wanting panel not yet focused makes it the workspace's focused panel and
    // consumes the event; every other event passes on unhandled.
    if (event.IsAction(action::Press) && wantsKeyboardFocus_ && !IsFocused() && workspace_) {
        workspace_->SetFocusedTabPanel(this);
        return true;
    }
    return false;
}

bool TabPanel::UI_DoMouseActivate() {
    // Activation is always reported handled; focus moves only for a panel that wants it.
    if (wantsKeyboardFocus_ && workspace_) {
        workspace_->SetFocusedTabPanel(this);
    }
    return true;
}

void TabPanel::UI_FocusChanged(int reason) {
    // A panel may show its focus in what it draws; its frame repaints only its own borders.
    UI_Invalidate();
    // Gaining focus touches the panel and tells the workspace; losing it only repaints.
    if (UI_HasKeyboardFocus(false)) {
        Touch();
        if (workspace_) {
            workspace_->TabPanelGainedFocus(this);
        }
    }
    OS_TabPanel::UI_FocusChanged(reason);
}

void TabPanel::UI_Draw(canvasor::Canvasor& c) {
    c.FillRect(UI_GetLocalBounds(), GetColor(color::PanelBackground));
}

} // namespace orvworkspace::workspace
