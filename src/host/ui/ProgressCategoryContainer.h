// The process's running jobs, by category: each has a name, a fraction done (or none: an
// indeterminate job), a status text, a state (running, done, failed, cancelled) and a cancel
// request its worker reads. Any thread may start and update jobs; listeners (the progress views)
// hear of changes on the main thread, one notice for a burst of changes. Jobs that are no longer
// running stay listed until RemoveDoneJobs.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvui::utility {

enum class JobState { Running, Done, Failed, Cancelled };

// What a view shows of a job.
struct JobInfo {
    unsigned long id = 0;
    std::u16string category;
    std::u16string name;
    float fraction = -1; // below 0: indeterminate
    std::u16string status;
    JobState state = JobState::Running;
    bool cancelRequested = false;
};

class ProgressCategoryContainer;

// A job's handle, held by the worker that does it (and by the container while listed).
class ProgressJob {
public:
    void SetFraction(float fraction);
    void SetIndeterminate() { SetFraction(-1); }
    void SetStatus(std::u16string const& status);
    // Ends the job in a state other than running; later updates are ignored.
    void Finish(JobState state, std::u16string const& status = {});
    // Asked by the user (the view's cancel button); the worker reads it and stops.
    void RequestCancel();
    bool IsCancelRequested() const { return cancel_; }
    JobInfo GetInfo() const;

private:
    friend class ProgressCategoryContainer;
    ProgressJob(ProgressCategoryContainer& owner, JobInfo info)
        : owner_(owner)
        , info_(std::move(info)) {}

    ProgressCategoryContainer& owner_;
    mutable std::mutex mutex_;
    JobInfo info_;
    std::atomic<bool> cancel_{false};
};

class ProgressCategoryContainer {
public:
    static ProgressCategoryContainer& GetInstance();

    std::shared_ptr<ProgressJob> StartJob(std::u16string const& category, std::u16string const& name);
    // Every listed job, by category (in the order categories first appeared), then by start.
    std::vector<JobInfo> GetJobs() const;
    std::shared_ptr<ProgressJob> FindJob(unsigned long id) const;
    // Forgets the jobs that are no longer running.
    void RemoveDoneJobs();
    void RemoveAllJobs();

    std::size_t AddListener(std::function<void()> listener);
    void RemoveListener(std::size_t id);

private:
    friend class ProgressJob;
    ProgressCategoryContainer() = default; // one per process: notices reach it on the main thread later
    // A job changed: the listeners hear of it on the main thread (once for changes made meanwhile).
    void Changed();
    void NotifyListeners();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ProgressJob>> jobs_;
    std::vector<std::u16string> categories_;
    unsigned long nextId_ = 1;
    std::map<std::size_t, std::function<void()>> listeners_;
    std::size_t nextListener_ = 1;
    std::atomic<bool> noticePending_{false};
};

} // namespace orvui::utility
