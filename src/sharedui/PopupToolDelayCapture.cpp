// Waiting for a held press to become a menu.
#include "sharedui/PopupToolDelayCapture.h"

#include "host/ui/NodeManager.h"
#include "sharedui/ToolPictureButton.h"

namespace orvworkspace::sharedui {

PopupToolDelayCapture::PopupToolDelayCapture(boost::intrusive_ptr<ToolPictureButton> button, float delay,
                                             bool changed, orvui::ui::MouseEvent const* press)
    : timerId_(orvui::ui::UI_NodeManager::Get()->GetUniqueTimerID())
    , delay_(delay)
    , changed_(changed)
    , button_(std::move(button))
    , pressedAt_(press ? press->GetGlobalPoint() : orvui::ui::PointT()) {}

PopupToolDelayCapture::~PopupToolDelayCapture() = default;

void PopupToolDelayCapture::Begin() {
    button_->InstallTimer(timerId_, delay_, false);
}

void PopupToolDelayCapture::End() {
    button_->RemoveTimer(timerId_);
    orvui::ui::UI_NodeManager::Get()->EndInputCapture(this);
}

void PopupToolDelayCapture::TimerFired() {
    if (fired_) {
        return;
    }
    fired_ = true;
    boost::intrusive_ptr<ToolPictureButton> button = button_;
    End();
    if (!button->FindToolsTab()) {
        return; // the button was taken out of its tab while held
    }
    button->PopupToolMenu();
    if (changed_) {
        button->ToolChanged();
        button->NotifyChanged();
    }
}

bool PopupToolDelayCapture::HandleMouseEvent(orvui::ui::MouseEvent& event) {
    if (fired_ || !event.IsAction(orvui::ui::action::Release) || event.GetButton() != 0) {
        return false;
    }
    fired_ = true;
    boost::intrusive_ptr<ToolPictureButton> button = button_;
    button->RemoveTimer(timerId_);
    if (!button->FindToolsTab()) {
        orvui::ui::UI_NodeManager::Get()->EndInputCapture(this);
        return true; // the button was taken out of its tab while held
    }
    button->PopupTool(changed_, true);
    // PopupTool ends this capture when it opens the menu; otherwise the press is over here.
    orvui::ui::UI_NodeManager::Get()->EndInputCapture(this);
    return true;
}

void PopupToolDelayCapture::CaptureEnded() {
    // Ended by another capture before anything fired: the press simply stops.
    button_->RemoveTimer(timerId_);
}

} // namespace orvworkspace::sharedui
