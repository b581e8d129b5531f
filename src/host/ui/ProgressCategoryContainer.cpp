// The job list and its notices.
#include "host/ui/ProgressCategoryContainer.h"

#include "host/core/Threads.h"

#include <algorithm>

namespace orvui::utility {

// --- A job ---

void ProgressJob::SetFraction(float fraction) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info_.state != JobState::Running) {
            return;
        }
        // Negative values all become -1, which means indeterminate, and values above 1 are capped.
        // For example, -0.2 becomes -1, 1.3 becomes 1 and 0.4 stays 0.4.
        info_.fraction = fraction < 0 ? -1.0f : std::min(fraction, 1.0f);
    }
    // The job's lock is released before notifying, so the container never waits on a job that is
    // waiting on it.
    owner_.Changed();
}

void ProgressJob::SetStatus(std::u16string const& status) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (info_.state != JobState::Running) {
            return;
        }
        info_.status = status;
    }
    owner_.Changed();
}

void ProgressJob::Finish(JobState state, std::u16string const& status) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the first finish counts, and finishing into Running is refused. Either case leaves
        // the job unchanged and sends no notice.
        if (info_.state != JobState::Running || state == JobState::Running) {
            return;
        }
        info_.state = state;
        if (state == JobState::Done) {
            info_.fraction = 1.0f;
        }
        // An empty status keeps the last status reported.
        if (!status.empty()) {
            info_.status = status;
        }
    }
    owner_.Changed();
}

void ProgressJob::RequestCancel() {
    // The exchange returns the previous value, so only the first request sends a notice. The flag
    // is set even on a job that has already finished.
    if (!cancel_.exchange(true)) {
        owner_.Changed();
    }
}

JobInfo ProgressJob::GetInfo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    JobInfo info = info_;
    // Read outside the job's state checks, so cancelRequested reflects the latest request however
    // the job ended.
    info.cancelRequested = cancel_;
    return info;
}

// --- The container ---

ProgressCategoryContainer& ProgressCategoryContainer::GetInstance() {
    // Never destroyed: workers may still report at exit.
    static auto* container = new ProgressCategoryContainer;
    return *container;
}

std::shared_ptr<ProgressJob> ProgressCategoryContainer::StartJob(std::u16string const& category,
                                                                 std::u16string const& name) {
    std::shared_ptr<ProgressJob> job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        JobInfo info;
        // Ids start at 1 and only grow, so an id is never reused, even after the job is removed.
        info.id = nextId_++;
        info.category = category;
        info.name = name;
        job.reset(new ProgressJob(*this, std::move(info)));
        jobs_.push_back(job);
        // A category keeps the position of its first job. RemoveDoneJobs leaves it in place, and
        // only RemoveAllJobs resets the order.
        if (std::find(categories_.begin(), categories_.end(), category) == categories_.end()) {
            categories_.push_back(category);
        }
    }
    Changed();
    return job;
}

std::vector<JobInfo> ProgressCategoryContainer::GetJobs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JobInfo> jobs;
    // Categories come first, then jobs in start order, so every category's jobs are contiguous.
    // The views rely on this to draw one heading per category.
    for (std::u16string const& category : categories_) {
        for (auto const& job : jobs_) {
            JobInfo info = job->GetInfo();
            if (info.category == category) {
                jobs.push_back(std::move(info));
            }
        }
    }
    return jobs;
}

std::shared_ptr<ProgressJob> ProgressCategoryContainer::FindJob(unsigned long id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto const& job : jobs_) {
        // A linear scan. It returns null once the job has been removed, even if its worker still
        // holds it.
        if (job->GetInfo().id == id) {
            return job;
        }
    }
    return nullptr;
}

void ProgressCategoryContainer::RemoveDoneJobs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A removed job still held by its worker stays alive. Its later updates still send
        // notices, but it is no longer listed.
        jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                                   [](auto const& job) { return job->GetInfo().state != JobState::Running; }),
                    jobs_.end());
    }
    Changed();
}

void ProgressCategoryContainer::RemoveAllJobs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.clear();
        categories_.clear();
    }
    Changed();
}

std::size_t ProgressCategoryContainer::AddListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Listener ids start at 1. Removing an unknown id erases nothing.
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void ProgressCategoryContainer::RemoveListener(std::size_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(id);
}

void ProgressCategoryContainer::Changed() {
    // The exchange lets only the first change of a burst queue a notice. Later changes are covered
    // by it until the flag clears.
    if (noticePending_.exchange(true)) {
        return; // one notice is already on its way for this burst
    }
    // A notice dropped unrun (its queue went) must not leave the next ones waiting for it.
    struct Pending {
        std::atomic<bool>& flag;
        ~Pending() { flag = false; }
    };
    std::shared_ptr<Pending> pending(new Pending{noticePending_});
    // The lambda holds pending. When its last copy goes, whether after running or dropped unrun,
    // the flag is cleared.
    orvcore::threads::AsyncCallFromMainThread([this, pending] { NotifyListeners(); });
}

void ProgressCategoryContainer::NotifyListeners() {
    // Cleared before reading, so a change made while the listeners run queues a fresh notice
    // instead of being lost.
    noticePending_ = false;
    std::map<std::size_t, std::function<void()>> listeners;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The listeners are called from a copy, outside the lock, so one of them can add or remove
        // listeners without waiting on this thread's own lock.
        listeners = listeners_;
    }
    for (auto const& [id, listener] : listeners) {
        // A listener may take another away (a panel closing another): that one is not called.
        bool registered = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            registered = listeners_.count(id) != 0;
        }
        if (registered) {
            listener();
        }
    }
}

} // namespace orvui::utility
