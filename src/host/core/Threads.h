// Threads for work that would hold up the user interface: one process-wide pool of workers (one per
// processor, at least two) behind CreateCPUBoundExecutor; sub-executors that run at most n of their
// tasks at once, in the order given; running indices 0..count-1 on the pool and the calling thread
// together; calls handed to the main thread from any thread (through the toolkit's main-thread
// queue once the toolkit registers it), some after a delay and cancellable; gates a thread can wait
// at with a time-out; and a nanosecond clock. When a pool goes (the process-wide one at exit), tasks
// not yet started are dropped and running ones finish, so nothing ever waits on queued work. A task
// that throws is reported on the console; its executor goes on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvcore::threads {

using Task = std::function<void()>;

class Executor {
public:
    virtual ~Executor() = default;
    // Queues the task; it runs some time later on one of the executor's threads.
    virtual void Execute(Task task) = 0;
};

using ExecutorP = std::shared_ptr<Executor>;

// A pool of worker threads taking tasks in the order they come.
class ThreadPool : public Executor {
public:
    // The workers show as "<name> 1", "<name> 2"... in the thread records.
    explicit ThreadPool(std::size_t workers, std::string const& name = "worker");
    // Drops the tasks not started, lets the running ones finish, and joins the workers.
    ~ThreadPool() override;
    // The same, ahead of the pool's end (the process-wide pool at exit, whoever still holds it);
    // tasks given afterwards are dropped.
    void Shutdown();
    bool IsStopping() const;
    ThreadPool(ThreadPool const&) = delete;
    ThreadPool& operator=(ThreadPool const&) = delete;

    void Execute(Task task) override;
    std::size_t GetWorkerCount() const { return workerCount_; }
    // The tasks waiting for a worker.
    std::size_t GetQueuedCount() const;

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::size_t workerCount_ = 0;
    std::vector<std::thread> workers_;
};

// The process-wide pool, as an executor.
ExecutorP CreateCPUBoundExecutor();
// Runs at most maxConcurrent of its tasks at once on the parent, starting them in the order given.
ExecutorP CreateSubExecutor(ExecutorP parent, std::size_t maxConcurrent);
// Runs task(0) .. task(count - 1), each once, on the pool and the calling thread, and returns when
// all are done. The first exception a task throws is raised again here, after every index ran. When
// the pool stops meanwhile (the process ending), indices not started are dropped, as its queue is,
// and a runtime_error says so.
void ExecuteCPUBoundTaskOnAllProcessors(std::function<void(std::size_t index)> const& task,
                                        std::size_t count);

// How calls reach the main thread: the toolkit registers its queue (call, delay in seconds). Until
// one is registered, calls wait in a queue of the core's that RunMainThreadCalls empties as they
// fall due (on the steady clock).
using MainThreadPoster = std::function<void(Task call, double delaySeconds)>;
void RegisterMainThreadPoster(MainThreadPoster poster);
// On the main thread: runs the calls of the core's own queue (without a registered poster) that are
// due; those they queue wait for the next time. Returns how many ran.
std::size_t RunMainThreadCalls();
// Queues a call for the main thread; callable from any thread.
void AsyncCallFromMainThread(Task call);

// Runs the task on the executor (a processor-bound one when none is given) and, once it has
// finished, the completion on the main thread. A task that throws is reported; its completion
// still runs, so that what waits on it is never left waiting.
void CallAsynchronously(Task task, Task completion, ExecutorP executor = nullptr);

// A call that runs later on the main thread unless cancelled first; dropping the last handle
// cancels it too.
class DelayedCall {
public:
    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }
    // Neither run nor cancelled yet.
    bool IsPending() const { return !cancelled_ && !ran_; }

private:
    friend class MainThreadExecutor;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> ran_{false};
};
using DelayedCallP = std::shared_ptr<DelayedCall>;

// The main thread as an executor.
class MainThreadExecutor : public Executor {
public:
    void Execute(Task task) override { AsyncCallFromMainThread(std::move(task)); }
    // Runs the task on the main thread after the delay (milliseconds of the main thread's clock),
    // unless the handle is cancelled or dropped first.
    DelayedCallP ExecuteDelayed(Task task, long milliseconds);
};
using MainThreadExecutorP = std::shared_ptr<MainThreadExecutor>;
// The main thread, as an executor that may be held like any other.
MainThreadExecutorP GetRegisteredMainThread();

// Open, threads pass; closed, they wait (up to a time-out).
class Gate {
public:
    explicit Gate(bool open = false)
        : open_(open) {}
    void Open();
    void Close();
    bool IsOpen() const;
    // Waits until the gate is open or the time is up; whether it passed.
    bool PassThrough(long milliseconds);

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_;
};

// The steady clock in ticks (nanoseconds), for time lines and measuring.
class HighPrecisionTime {
public:
    static std::int64_t Now();
    static std::int64_t ConvertFromNanos(double nanoseconds) { return std::int64_t(nanoseconds); }
    static double ConvertToSeconds(std::int64_t ticks) { return double(ticks) / 1e9; }
};

} // namespace orvcore::threads
