// The stand-in widget of a previewed frame.
#include "layout/internal/FrameHostProxy.h"

namespace orvworkspace::workspace {

// The three rectangles are read from the real host only here; from then on they change only by the
// shifts SetSizeAndPos applies, so the real widget is not asked again.
FrameHostProxy::FrameHostProxy(FrameHostInterface* realHost)
    : realHost_(realHost)
    , shown_(realHost->IsFrameShown())
    , tabPanelFrameGlobalRect_(realHost->GetTabPanelFrameGlobalRect())
    , frameLocalRect_(realHost->GetFrameLocalRect())
    , tabWellGlobalRect_(realHost->GetTabWellGlobalRect()) {}

void FrameHostProxy::SetSizeAndPos(FrameZones const& zones) {
    RectT next = zones[FrameZones::Whole];
    // The shift is measured from the previous whole rectangle, so a frame moved from left 100 to
    // 140 moves every stored rectangle 40 to the right.
    std::int32_t dx = next.left - rect_.left;
    std::int32_t dy = next.top - rect_.top;
    rect_ = next;
    tabPanelFrameGlobalRect_ = tabPanelFrameGlobalRect_.Offset(dx, dy);
    frameLocalRect_ = frameLocalRect_.Offset(dx, dy);
    tabWellGlobalRect_ = tabWellGlobalRect_.Offset(dx, dy);
}

} // namespace orvworkspace::workspace
