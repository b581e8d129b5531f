// Monitors.
#include "host/ui/MonitorInfo.h"

#include "host/core/PropList.h"
#include "host/ui/Desktop.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace orvui::utility {

// The monitor list is read once here; later changes to the desktop need Refresh.
MonitorInfo::MonitorInfo() {
    Refresh();
}

void MonitorInfo::Refresh() {
    monitors_ = ui::Desktop::Get().GetMonitors();
}

bool MonitorInfo::GetMonitorRect(std::size_t index, RectT& out) const {
    if (index >= monitors_.size()) {
        return false;
    }
    out = monitors_[index];
    return true;
}

namespace {
// In 64 bits throughout: a rectangle read from a damaged document may lie near the integer limits.
long long DistanceSquared(RectT const& r, PointT const& p) {
    // Right and bottom are exclusive, so a point on them is already 1 away: for left 0 and width
    // 100, x 100 gives dx 1, x -5 gives dx 5, and any x from 0 to 99 gives 0.
    long long left = r.left, top = r.top, right = left + r.width, bottom = top + r.height;
    long long dx = p.x < left ? left - p.x : (p.x >= right ? p.x - right + 1 : 0);
    long long dy = p.y < top ? top - p.y : (p.y >= bottom ? p.y - bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// Clamps a 64-bit value into the int32 range.
std::int32_t ToInt32(long long v) {
    return std::int32_t(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

// std::min_element keeps the first of equal distances, so a point inside two overlapping monitors
// gets the earlier monitor.
bool MonitorInfo::GetMonitorRectFromPoint(PointT const& point, RectT& out) const {
    if (monitors_.empty()) {
        return false;
    }
    auto nearest = std::min_element(monitors_.begin(), monitors_.end(), [&](RectT const& a, RectT const& b) {
        return DistanceSquared(a, point) < DistanceSquared(b, point);
    });
    out = *nearest;
    return true;
}

// Only a positive overlap counts, and the strict comparison keeps the earlier monitor when two
// overlaps tie. With no overlap it falls back to the monitor nearest the middle; with no monitors
// it returns false and out is untouched.
bool MonitorInfo::GetMonitorRectFromRect(RectT const& rect, RectT& out) const {
    long long best = 0;
    for (RectT const& m : monitors_) {
        RectT common = m.Intersection(rect);
        long long area = static_cast<long long>(common.width) * common.height;
        if (area > best) {
            best = area;
            out = m;
        }
    }
    return best > 0 ||
           GetMonitorRectFromPoint(PointT(rect.left + rect.width / 2, rect.top + rect.height / 2), out);
}

// Returns false, with rect untouched, when the rectangle's top strip overlaps any monitor or when
// there is no monitor.
bool MonitorInfo::EnsureRectIsVisible(RectT& rect, bool maySpanMonitors) const {
    if (rect.width <= 0 || rect.height <= 0) {
        return false; // nothing to show; the caller keeps what it had
    }
    // The title strip's overlap with each monitor, in 64 bits (see DistanceSquared).
    long long stripLeft = rect.left, stripTop = rect.top;
    long long stripRight = stripLeft + rect.width;
    // The strip is the rectangle's top TitleBarHeight pixels, or all of it when it is shorter.
    long long stripBottom = stripTop + std::min<std::int32_t>(rect.height, ui::TitleBarHeight);
    for (RectT const& m : monitors_) {
        long long right = static_cast<long long>(m.left) + m.width,
                  bottom = static_cast<long long>(m.top) + m.height;
        // Strict comparisons mean a strip that only touches a monitor's edge does not count as on
        // it.
        if (stripLeft < right && m.left < stripRight && stripTop < bottom && m.top < stripBottom) {
            return false;
        }
    }
    RectT monitor;
    // The middle is summed in 64 bits and clamped back into int32.
    PointT middle(ToInt32(static_cast<long long>(rect.left) + rect.width / 2),
                  ToInt32(static_cast<long long>(rect.top) + rect.height / 2));
    if (!GetMonitorRectFromPoint(middle, monitor)) {
        return false;
    }
    // When the rectangle may not span monitors, it is cut to the monitor's size before it is
    // placed.
    if (!maySpanMonitors) {
        rect.width = std::min(rect.width, monitor.width);
        rect.height = std::min(rect.height, monitor.height);
    }
    // For a monitor at 0 with width 1920, a window 800 wide at left 3000 goes to 1120. The
    // std::max handles a window wider than the monitor, which goes to the monitor's left edge.
    std::int32_t left =
        std::clamp(rect.left, monitor.left, std::max(monitor.left, monitor.Right() - rect.width));
    std::int32_t top =
        std::clamp(rect.top, monitor.top, std::max(monitor.top, monitor.Bottom() - rect.height));
    rect = RectT(left, top, rect.width, rect.height);
    return true;
}

// For two monitors this writes Count 2, then Monitor-0 and Monitor-1, each as left, top, width and
// height.
void MonitorInfo::SaveToPropList(orvcore::proplist::PropList& list) const {
    list.SetValue("Count", static_cast<std::int32_t>(monitors_.size()));
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        RectT const& m = monitors_[i];
        list.SetValue("Monitor-" + std::to_string(i),
                      std::vector<std::int32_t>{m.left, m.top, m.width, m.height});
    }
}

} // namespace orvui::utility
