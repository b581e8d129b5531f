// The press-and-hold of a tool button with sub-tools: from the press it waits `delay` seconds on a
// toolkit timer of the button. If the press is still held then, the button's sub-tool menu opens;
// if the button is released first, the button decides what the click meant. Whichever comes first
// ends it, once. It lives for one press, held by the toolkit's input capture.
#pragma once

#include "host/ui/InputCapture.h"

#include <boost/intrusive_ptr.hpp>

namespace orvworkspace::sharedui {

class ToolPictureButton;

class PopupToolDelayCapture : public orvui::ui::InputCapture {
public:
    PopupToolDelayCapture(boost::intrusive_ptr<ToolPictureButton> button, float delay, bool changed);
    ~PopupToolDelayCapture() override;

    // Installs the timer on the button; the toolkit's capture is begun by the caller.
    void Begin();
    unsigned long GetTimerID() const { return timerId_; }
    bool HasFired() const { return fired_; }
    // The button's timer with this capture's identifier went off.
    void TimerFired();

    bool HandleMouseEvent(orvui::ui::MouseEvent& event) override;
    void CaptureEnded() override;

private:
    void End();

    unsigned long timerId_;
    float delay_;
    bool changed_;
    bool fired_ = false;
    boost::intrusive_ptr<ToolPictureButton> button_;
};

} // namespace orvworkspace::sharedui
