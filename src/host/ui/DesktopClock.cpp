// The desktop's virtual time: node timers and calls posted to the main thread, run in due-time
// order as time advances. The window table lives in Desktop.cpp, z-order and activation in
// DesktopActivation.cpp, input in DesktopInput.cpp, painting in DesktopDrawing.cpp.
#include "host/ui/Desktop.h"

#include "host/ui/UI_Node.h"

#include <algorithm>

namespace orvui::ui {

void Desktop::InstallTimer(UI_Node* node, unsigned long id, double seconds, bool repeat) {
    RemoveTimer(node, id);
    double interval = std::max(seconds, 0.0);
    timers_.push_back(Timer{now_.load() + interval, ++sequence_, node, id, interval, repeat});
}

void Desktop::RemoveTimer(UI_Node* node, unsigned long id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](Timer const& t) { return t.node == node && t.id == id; }),
                  timers_.end());
}

void Desktop::RemoveTimers(UI_Node* node) {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [&](Timer const& t) { return t.node == node; }),
        timers_.end());
}

bool Desktop::HasTimer(UI_Node const* node, unsigned long id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](Timer const& t) { return t.node == node && t.id == id; });
}

void Desktop::PostToMainThread(std::function<void()> call, double delaySeconds) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(QueuedCall{now_.load() + std::max(delaySeconds, 0.0), ++callSequence_, std::move(call)});
}

bool Desktop::RunNextDue(double until, unsigned long newestCall) {
    // The earliest due timer or call (by due time, then by when it was made).
    auto timer = std::min_element(timers_.begin(), timers_.end(), [](Timer const& a, Timer const& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    std::function<void()> call;
    double callDue = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Only calls queued before this turn began are eligible; later ones wait for the next turn.
        auto next = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->sequence <= newestCall && (next == queue_.end() || it->due < next->due ||
                                               (it->due == next->due && it->sequence < next->sequence))) {
                next = it;
            }
        }
        bool callFirst =
            next != queue_.end() && next->due <= until && (timer == timers_.end() || next->due <= timer->due);
        if (callFirst) {
            callDue = next->due;
            call = std::move(next->call);
            queue_.erase(next);
        }
    }
    if (call) {
        now_ = std::max(now_.load(), callDue);
        call();
        return true;
    }
    if (timer == timers_.end() || timer->due > until) {
        return false;
    }
    now_ = std::max(now_.load(), timer->due);
    UI_Node* node = timer->node;
    unsigned long id = timer->id;
    if (timer->repeat) {
        // A repeating timer fires at most once a millisecond, so a zero interval cannot spin.
        timer->due = now_ + std::max(timer->interval, 0.001);
        timer->sequence = ++sequence_;
    } else {
        timers_.erase(timer);
    }
    boost::intrusive_ptr<UI_Node> keep(node->IsReferenced() ? node : nullptr);
    node->UI_DoTimerNotify(id);
    return true;
}

unsigned long Desktop::NewestCall() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return callSequence_;
}

void Desktop::AdvanceTime(double seconds) {
    double until = now_.load() + std::max(seconds, 0.0);
    unsigned long newest = NewestCall();
    while (RunNextDue(until, newest)) {
    }
    now_ = until;
}

void Desktop::ProcessPendingWork() {
    unsigned long newest = NewestCall();
    while (RunNextDue(now_.load(), newest)) {
    }
}

void Desktop::ForgetNode(UI_Node* node) {
    RemoveTimers(node);
}

} // namespace orvui::ui
