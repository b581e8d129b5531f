// The thread services' costs: posting 100 000 small tasks to the process pool and to a sub-executor
// of it, against a plain queue served by std::threads in the same run (the ratio says what the
// pool's bookkeeping costs), and how long a call handed to the main thread from a worker waits
// before the main thread runs it. Prints tasks per second, the ratios, and latencies (median and
// slowest of 1000 calls).
#include "host/core/Threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace orvcore::threads;

namespace {

constexpr int Tasks = 100000;

// The baseline: one mutex, one condition variable, a deque and the same number of std::threads.
class PlainQueue {
public:
    explicit PlainQueue(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            threads_.emplace_back([this] {
                for (;;) {
                    std::function<void()> task;
                    {
                        std::unique_lock<std::mutex> lock(mutex_);
                        wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
                        if (tasks_.empty()) {
                            return;
                        }
                        task = std::move(tasks_.front());
                        tasks_.pop_front();
                    }
                    task();
                }
            });
        }
    }
    ~PlainQueue() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) {
            t.join();
        }
    }
    void Post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Seconds to post `Tasks` tasks and see them all done.
double TimeTasks(std::function<void(std::function<void()>)> const& post) {
    std::atomic<int> done{0};
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Tasks; ++i) {
        post([&done] { done.fetch_add(1, std::memory_order_relaxed); });
    }
    while (done.load() < Tasks) {
        std::this_thread::yield();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Best(int runs, std::function<double()> const& measure) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        best = std::min(best, measure());
    }
    return best;
}

} // namespace

int main() {
    std::size_t workers = std::max(2u, std::thread::hardware_concurrency());
    ExecutorP pool = CreateCPUBoundExecutor();
    ExecutorP sub = CreateSubExecutor(pool, workers);
    double poolSeconds =
        Best(5, [&] { return TimeTasks([&](std::function<void()> t) { pool->Execute(t); }); });
    double subSeconds = Best(5, [&] { return TimeTasks([&](std::function<void()> t) { sub->Execute(t); }); });
    double plainSeconds = Best(5, [&] {
        PlainQueue plain(workers);
        return TimeTasks([&](std::function<void()> t) { plain.Post(std::move(t)); });
    });
    std::printf("%d tasks on %zu workers (best of 5)\n", Tasks, workers);
    std::printf("  plain std::thread queue  %10.0f tasks/s\n", Tasks / plainSeconds);
    std::printf("  process pool             %10.0f tasks/s  (%.2f of the plain queue)\n", Tasks / poolSeconds,
                plainSeconds / poolSeconds);
    std::printf("  sub-executor of %zu       %10.0f tasks/s  (%.2f of the plain queue)\n", workers,
                Tasks / subSeconds, plainSeconds / subSeconds);

    // A worker hands a call to the main thread, which takes its calls as soon as they come.
    std::vector<double> latencies;
    for (int i = 0; i < 1000; ++i) {
        std::atomic<std::int64_t> posted{0};
        std::atomic<bool> ran{false};
        std::int64_t runAt = 0;
        pool->Execute([&] {
            posted = HighPrecisionTime::Now();
            AsyncCallFromMainThread([&] {
                runAt = HighPrecisionTime::Now();
                ran = true;
            });
        });
        while (!ran.load()) {
            RunMainThreadCalls();
        }
        latencies.push_back(double(runAt - posted.load()) / 1000.0);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf(
        "main-thread call from a worker: median %.1f us, slowest %.1f us (1000 calls, main thread polling)\n",
        latencies[latencies.size() / 2], latencies.back());
    return 0;
}
