// The desktop's z-order of top-level windows, the window under a point, and activation (of windows
// and of the application). The window table lives in Desktop.cpp, input in DesktopInput.cpp, time
// in DesktopClock.cpp, painting in DesktopDrawing.cpp.
#include "host/ui/Desktop.h"

#include "host/ui/OS_Window.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvui::ui {

void Desktop::LiftOwned(NativeWindow owner) {
    if (auto count = ownedCount_.find(owner); count == ownedCount_.end() || count->second == 0) {
        return;
    }
    // The windows owner owns go to the top in their present order, each followed by the windows it
    // owns in turn (and so on down): worked out in one pass over the stacking order, then moved at
    // once, so that lifting a thousand floating windows costs a thousand moves, not a million.
    std::unordered_map<NativeWindow, std::vector<NativeWindow>> byOwner;
    for (NativeWindow w : zOrder_) {
        if (NativeWindow o = Find(w)->owner) {
            byOwner[o].push_back(w);
        }
    }
    std::vector<NativeWindow> lifted;
    std::unordered_set<NativeWindow> moving;
    std::vector<std::pair<NativeWindow, std::size_t>> stack{{owner, 0}}; // owner, next of its owned
    while (!stack.empty()) {
        auto& [o, next] = stack.back();
        auto it = byOwner.find(o);
        if (it == byOwner.end() || next >= it->second.size()) {
            stack.pop_back();
            continue;
        }
        NativeWindow w = it->second[next++];
        if (moving.insert(w).second) {
            lifted.push_back(w);
            stack.emplace_back(w, 0);
        }
    }
    if (lifted.empty()) {
        return;
    }
    stackingChanges_ += lifted.size();
    zOrder_.erase(
        std::remove_if(zOrder_.begin(), zOrder_.end(), [&](NativeWindow w) { return moving.count(w) != 0; }),
        zOrder_.end());
    zOrder_.insert(zOrder_.end(), lifted.begin(), lifted.end());
}

NativeWindow Desktop::StackedWindowOf(NativeWindow w) const {
    w = TopLevelOf(w);
    // A child window out of any window is not stacked among top-level ones: once destroyed it
    // would stay in their order.
    NativeWindowRecord const* record = Find(w);
    return record && !(record->style & style::Child) ? w : 0;
}

void Desktop::BringToFront(NativeWindow w) {
    w = StackedWindowOf(w);
    if (!w) {
        return;
    }
    if (zOrder_.empty() || zOrder_.back() != w) {
        ++stackingChanges_;
    }
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), w), zOrder_.end());
    zOrder_.push_back(w);
    LiftOwned(w);
}

std::vector<NativeWindow> Desktop::EnumerateWindows() const {
    return std::vector<NativeWindow>(zOrder_.rbegin(), zOrder_.rend());
}

NativeWindow Desktop::DeepestChildAt(NativeWindow w, PointT global) const {
    NativeWindowRecord const* record = Find(w);
    for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
        NativeWindowRecord const* child = Find(*it);
        if (child->shown && !(child->exStyle & style::MouseTransparent) &&
            (!child->object || child->object->UI_AreAllParentsVisible()) &&
            GetWindowRect(*it).Contains(global)) {
            return DeepestChildAt(*it, global);
        }
    }
    return w;
}

bool Desktop::IsOnScreen(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    if (!record || !record->shown) {
        return false;
    }
    // Owners form a short chain (a dialog over a floating window over the main one); the bound
    // keeps a cycle from hanging the walk.
    for (int depth = 0; record && depth < 16; ++depth) {
        if (record->showState == ShowState::Minimized) {
            return false;
        }
        record = record->owner ? Find(record->owner) : nullptr;
    }
    return true;
}

bool Desktop::PassesPointerThrough(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && ((record->exStyle & style::MouseTransparent) || record->opacity < 1.0f);
}

NativeWindow Desktop::WindowFromPoint(PointT global) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        NativeWindowRecord const* record = Find(*it);
        if (PassesPointerThrough(*it) || !record->rect.Contains(global) || !IsOnScreen(*it)) {
            continue;
        }
        return DeepestChildAt(*it, global);
    }
    return 0;
}

void Desktop::SendCaptionActivation(NativeWindow w, bool active, NativeWindow other) {
    SendMessage(w, message::CaptionActivate, active ? 1 : 0, static_cast<std::intptr_t>(other));
    if (OS_Window* object = GetObject(w)) {
        boost::intrusive_ptr<UI_Node> keep(object->IsReferenced() ? object : nullptr);
        object->UI_ActivationChanged(active);
    }
}

void Desktop::Activate(NativeWindow w) {
    w = StackedWindowOf(w);
    if (!w) {
        return;
    }
    BringToFront(w);
    if (!applicationActive_) {
        applicationActive_ = true;
        SendToOwnWindows(message::ActivateApp, 1);
    }
    if (w == active_ || !IsWindow(w)) {
        return;
    }
    NativeWindow previous = active_;
    active_ = w;
    lastActive_ = w;
    if (previous) {
        SendCaptionActivation(previous, false, w);
    }
    if (IsWindow(w)) {
        SendCaptionActivation(w, true, previous);
    }
}

void Desktop::SendToOwnWindows(unsigned msg, std::uintptr_t wParam) {
    // Handlers may destroy windows: every window is looked up again before it is sent to.
    for (NativeWindow top : EnumerateWindows()) {
        NativeWindowRecord const* record = Find(top);
        if (record && record->threadId == CurrentThreadId()) {
            SendMessage(top, msg, wParam, 0);
        }
    }
}

void Desktop::SetApplicationActive(bool active) {
    if (active == applicationActive_) {
        return;
    }
    if (!active) {
        applicationActive_ = false;
        SendToOwnWindows(message::ActivateApp, 0);
        NativeWindow w = active_;
        active_ = 0;
        if (w && IsWindow(w)) {
            SendCaptionActivation(w, false, 0);
        }
        return;
    }
    // Coming back: the window that was active is active again.
    if (lastActive_ && IsWindow(lastActive_)) {
        Activate(lastActive_);
    } else {
        applicationActive_ = true;
        SendToOwnWindows(message::ActivateApp, 1);
    }
}

bool Desktop::IsCaptionActive(NativeWindow w) const {
    NativeWindowRecord const* record = Find(w);
    return record && record->captionActive;
}

void Desktop::SetCaptionActive(NativeWindow w, bool active) {
    // Only a change repaints: a window activated again while it is already active (as each newly
    // focused panel does) must not cost a whole repaint.
    if (NativeWindowRecord* record = Find(w); record && record->captionActive != active) {
        record->captionActive = active;
        SetDirty(*record, true);
    }
}

} // namespace orvui::ui
