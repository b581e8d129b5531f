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
    // `press` is the mouse press that began the hold.
    PopupToolDelayCapture(boost::intrusive_ptr<ToolPictureButton> button, float delay, bool changed,
                          orvui::ui::MouseEvent const* press);
    ~PopupToolDelayCapture() override;

    // Installs the timer on the button; the toolkit's capture is begun by the caller.
    void Begin();
    unsigned long GetTimerID() const { return timerId_; }
    bool HasFired() const { return fired_; }
    orvui::ui::PointT GetPressPoint() const { return pressedAt_; }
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
    // Where the press was (the event itself is gone once the press has been handled).
    orvui::ui::PointT pressedAt_;
};

} // namespace orvworkspace::sharedui
