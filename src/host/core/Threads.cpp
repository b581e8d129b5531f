// The worker pool, sub-executors, the main thread's calls and gates.
#include "host/core/Threads.h"

#include "host/core/Console.h"
#include "host/core/ThreadActivity.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <stdexcept>

namespace orvcore::threads {

namespace {

// A task's exception must not take its worker down: it is reported, and the worker goes on.
void RunReporting(Task const& task) {
    try {
        task();
    } catch (std::exception const& e) {
        console::Console::Get().PostBuffer(std::string("a background task failed: ") + e.what() + "\n");
    } catch (...) {
        console::Console::Get().PostBuffer("a background task failed\n");
    }
}

} // namespace

// --- The pool ---

namespace {
// Set on a worker that destroyed its own pool (compared, never followed).
thread_local ThreadPool const* poolGoneUnderThisWorker = nullptr;
} // namespace

ThreadPool::ThreadPool(std::size_t workers, std::string const& name)
    : workerCount_(std::max<std::size_t>(workers, 1)) {
    for (std::size_t i = 0; i < workerCount_; ++i) {
        workers_.emplace_back([this, i, name] {
            NameThisThread(name + " " + std::to_string(i + 1), ThreadKind::Worker);
            Work();
        });
    }
}

ThreadPool::~ThreadPool() {
    Shutdown();
}

bool ThreadPool::IsStopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

void ThreadPool::Shutdown() {
    std::deque<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && workers_.empty()) {
            return;
        }
        stopping_ = true;
        dropped.swap(tasks_); // not started: dropped (outside the lock: what they hold may be a pool)
    }
    dropped.clear();
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        // The last holder of a pool may be one of its own tasks (say, a sub-executor a task kept):
        // that worker cannot wait for itself. It leaves on its own once the task returns, touching
        // nothing of the pool that is going.
        if (worker.get_id() == std::this_thread::get_id()) {
            poolGoneUnderThisWorker = this;
            worker.detach();
        } else {
            worker.join();
        }
    }
    workers_.clear();
}

void ThreadPool::Execute(Task task) {
    if (!task) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            return;
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

std::size_t ThreadPool::GetQueuedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void ThreadPool::Work() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        {
            ActivityScope busy("task");
            RunReporting(task);
            task = nullptr; // what the task held goes now: it may have been this pool's last holder
        }
        if (poolGoneUnderThisWorker == this) {
            return; // destroyed by this very worker: nothing of the pool may be touched
        }
    }
}

namespace {

std::shared_ptr<ThreadPool> ProcessPool() {
    // Destroyed at exit, which drops what is queued and lets running tasks finish; a holder that
    // outlives it keeps it alive instead.
    static std::shared_ptr<ThreadPool> pool =
        std::make_shared<ThreadPool>(std::max(2u, std::thread::hardware_concurrency()), "worker");
    // Holders may outlive the static (a sub-executor a queued task keeps keeps its parent): at exit
    // the pool stops all the same, dropping what waits and letting what runs finish.
    static struct StopAtExit {
        ~StopAtExit() { pool->Shutdown(); }
    } stopAtExit;
    return pool;
}

// Runs at most n tasks at once on its parent, starting them in order.
class SubExecutor : public Executor, public std::enable_shared_from_this<SubExecutor> {
public:
    SubExecutor(ExecutorP parent, std::size_t n)
        : parent_(std::move(parent))
        , limit_(std::max<std::size_t>(n, 1)) {}

    void Execute(Task task) override {
        if (!task) {
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        pending_.push_back(std::move(task));
        StartWhatMay(lock);
    }

private:
    void StartWhatMay(std::unique_lock<std::mutex>& lock) {
        std::vector<Task> starting;
        while (running_ < limit_ && !pending_.empty()) {
            ++running_;
            starting.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        lock.unlock();
        // Each task holds the sub-executor, so one dropped by its maker still runs what it was given.
        std::shared_ptr<SubExecutor> self = shared_from_this();
        for (Task& task : starting) {
            parent_->Execute([self, task = std::move(task)] {
                RunReporting(task);
                self->Finished();
            });
        }
    }

    void Finished() {
        std::unique_lock<std::mutex> lock(mutex_);
        --running_;
        StartWhatMay(lock);
    }

    ExecutorP parent_;
    std::size_t limit_;
    std::mutex mutex_;
    std::deque<Task> pending_;
    std::size_t running_ = 0;
};

} // namespace

ExecutorP CreateCPUBoundExecutor() {
    return ProcessPool();
}

ExecutorP CreateSubExecutor(ExecutorP parent, std::size_t maxConcurrent) {
    return std::make_shared<SubExecutor>(parent ? std::move(parent) : CreateCPUBoundExecutor(),
                                         maxConcurrent);
}

void ExecuteCPUBoundTaskOnAllProcessors(std::function<void(std::size_t index)> const& task,
                                        std::size_t count) {
    if (count == 0 || !task) {
        return;
    }
    struct Shared {
        std::function<void(std::size_t)> task;
        std::size_t count;
        std::size_t next = 0;
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t done = 0;
        std::size_t dropped = 0;
        std::exception_ptr failure;
    };
    auto shared = std::make_shared<Shared>();
    shared->task = task;
    shared->count = count;
    std::shared_ptr<ThreadPool> pool = ProcessPool();
    ThreadPool* runningOn = pool.get();
    // Each helper takes indices until none is left; so does the caller, so the work moves on even
    // when every worker is busy elsewhere. Once the pool stops, nobody starts another index.
    auto take = [runningOn](Shared& s) {
        for (;;) {
            std::size_t i = 0;
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                if (s.next >= s.count) {
                    return;
                }
                if (runningOn->IsStopping()) {
                    s.dropped += s.count - s.next;
                    s.next = s.count;
                    s.finished.notify_all();
                    return;
                }
                i = s.next++;
            }
            std::exception_ptr failure;
            try {
                s.task(i);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(s.mutex);
            if (failure && !s.failure) {
                s.failure = failure;
            }
            if (++s.done + s.dropped == s.count) {
                s.finished.notify_all();
            }
        }
    };
    std::size_t helpers = std::min(pool->GetWorkerCount(), count - 1);
    for (std::size_t h = 0; h < helpers; ++h) {
        pool->Execute([shared, take] { take(*shared); });
    }
    take(*shared);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done + shared->dropped == shared->count; });
    if (shared->failure) {
        std::rethrow_exception(shared->failure);
    }
    if (shared->dropped > 0) {
        throw std::runtime_error("the processor pool stopped before every index ran");
    }
}

// --- The main thread ---

namespace {

struct MainThreadQueue {
    std::mutex mutex;
    MainThreadPoster poster;
    // By due time, then in the order posted.
    std::multimap<std::int64_t, Task> calls;
};

MainThreadQueue& Queue() {
    // Never destroyed: workers still running at exit may post.
    static auto* queue = new MainThreadQueue;
    return *queue;
}

void Post(Task call, double delaySeconds) {
    MainThreadPoster poster;
    {
        std::lock_guard<std::mutex> lock(Queue().mutex);
        poster = Queue().poster;
        if (!poster) {
            std::int64_t due = HighPrecisionTime::Now() +
                               HighPrecisionTime::ConvertFromNanos(std::max(delaySeconds, 0.0) * 1e9);
            Queue().calls.emplace(due, std::move(call));
            return;
        }
    }
    poster(std::move(call), delaySeconds);
}

} // namespace

void RegisterMainThreadPoster(MainThreadPoster poster) {
    std::multimap<std::int64_t, Task> waiting;
    {
        std::lock_guard<std::mutex> lock(Queue().mutex);
        Queue().poster = std::move(poster);
        if (Queue().poster) {
            waiting.swap(Queue().calls);
        }
    }
    // What waited moves over with the delay it has left.
    std::int64_t now = HighPrecisionTime::Now();
    for (auto& [due, call] : waiting) {
        Post(std::move(call), due > now ? HighPrecisionTime::ConvertToSeconds(due - now) : 0.0);
    }
}

std::size_t RunMainThreadCalls() {
    std::vector<Task> due;
    {
        std::lock_guard<std::mutex> lock(Queue().mutex);
        auto& calls = Queue().calls;
        auto end = calls.upper_bound(HighPrecisionTime::Now());
        for (auto it = calls.begin(); it != end; ++it) {
            due.push_back(std::move(it->second));
        }
        calls.erase(calls.begin(), end);
    }
    for (Task& call : due) {
        RunReporting(call);
    }
    return due.size();
}

void AsyncCallFromMainThread(Task call) {
    if (call) {
        Post(
            [call = std::move(call)] {
                ActivityScope busy("main-thread call");
                RunReporting(call); // an exception must not leave the event loop
            },
            0);
    }
}

void CallAsynchronously(Task task, Task completion, ExecutorP executor) {
    if (!executor) {
        executor = CreateCPUBoundExecutor();
    }
    executor->Execute([task = std::move(task), completion = std::move(completion)]() mutable {
        if (task) {
            RunReporting(task);
        }
        AsyncCallFromMainThread(std::move(completion));
    });
}

DelayedCallP MainThreadExecutor::ExecuteDelayed(Task task, long milliseconds) {
    auto handle = std::make_shared<DelayedCall>();
    // A call its queue drops unrun (a desktop replaced, the process ending) is cancelled, so that
    // its holder never waits for it as pending.
    struct Runner {
        std::weak_ptr<DelayedCall> handle;
        Task task;
        bool ran = false;
        ~Runner() {
            if (auto call = handle.lock(); call && !ran) {
                call->Cancel();
            }
        }
    };
    auto runner = std::make_shared<Runner>();
    runner->handle = handle;
    runner->task = std::move(task);
    Post(
        [runner] {
            runner->ran = true;
            auto alive = runner->handle.lock();
            if (alive && !alive->IsCancelled()) {
                alive->ran_ = true;
                ActivityScope busy("main-thread call");
                RunReporting(runner->task);
            }
        },
        double(std::max(milliseconds, 0L)) / 1000.0);
    return handle;
}

MainThreadExecutorP GetRegisteredMainThread() {
    static auto* main = new MainThreadExecutorP(std::make_shared<MainThreadExecutor>());
    return *main;
}

// --- Gates and time ---

void Gate::Open() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

void Gate::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

bool Gate::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

bool Gate::PassThrough(long milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return opened_.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0L)),
                            [this] { return open_; });
}

std::int64_t HighPrecisionTime::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace orvcore::threads
