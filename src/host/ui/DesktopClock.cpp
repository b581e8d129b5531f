// The desktop's virtual time: node timers and calls posted to the main thread, run in due-time
// order as time advances. The window table lives in Desktop.cpp, z-order and activation in
// DesktopActivation.cpp, input in DesktopInput.cpp, painting in DesktopDrawing.cpp.
#include "host/core/ThreadActivity.h"
#include "host/ui/Desktop.h"

#include "host/ui/UI_Node.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace orvui::ui {

void Desktop::InstallTimer(UI_Node* node, unsigned long id, double seconds, bool repeat) {
    RemoveTimer(node, id);
    double interval = std::max(seconds, 0.0);
    timers_.push_back(Timer{Now() + interval, ++sequence_, node, id, interval, repeat});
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
    std::lock_guard<std::mutex> lock(calls_->mutex);
    double due = calls_->now.load() + std::max(delaySeconds, 0.0);
    calls_->calls.emplace(std::make_pair(due, ++calls_->sequence), std::move(call));
}

bool Desktop::RunNextDue(double until, unsigned long newestCall) {
    // The earliest due timer or call (by due time, then by when it was made).
    auto timer = std::min_element(timers_.begin(), timers_.end(), [](Timer const& a, Timer const& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    std::function<void()> call;
    double callDue = 0;
    {
        std::lock_guard<std::mutex> lock(calls_->mutex);
        // Only calls queued before this turn began are eligible; later ones wait for the next turn.
        // The queue is in due order, so the search passes over only calls queued during this turn.
        auto next = calls_->calls.begin();
        while (next != calls_->calls.end() && next->first.first <= until && next->first.second > newestCall) {
            ++next;
        }
        bool callFirst = next != calls_->calls.end() && next->first.first <= until &&
                         (timer == timers_.end() || next->first.first <= timer->due);
        if (callFirst) {
            callDue = next->first.first;
            call = std::move(next->second);
            calls_->calls.erase(next);
        }
    }
    std::atomic<double>& now_ = calls_->now;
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
    orvcore::threads::ActivityScope busy("timer");
    node->UI_DoTimerNotify(id);
    return true;
}

std::size_t Desktop::GetQueuedCallCount() const {
    std::lock_guard<std::mutex> lock(calls_->mutex);
    return calls_->calls.size();
}

unsigned long Desktop::NewestCall() {
    std::lock_guard<std::mutex> lock(calls_->mutex);
    return calls_->sequence;
}

void Desktop::AdvanceTime(double seconds) {
    double until = Now() + std::max(seconds, 0.0);
    unsigned long newest = NewestCall();
    while (RunNextDue(until, newest)) {
    }
    calls_->now = until;
}

void Desktop::ProcessPendingWork() {
    unsigned long newest = NewestCall();
    while (RunNextDue(Now(), newest)) {
    }
}

void Desktop::ForgetNode(UI_Node* node) {
    RemoveTimers(node);
}

double CurrentTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WaitBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace orvui::ui
