// The thread services under real threads: sub-executors' limit and order, running every index on
// all processors with a failure raised again, the main thread's calls without a toolkit, gates
// opened from another thread, and a pool that goes without waiting for its queue.
#include "host/core/Threads.h"
#include "host/core/Profiling.h"
#include "host/core/ThreadActivity.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace orvcore::threads;

namespace {

// Waits (bounded) until the condition holds.
template <typename Condition> bool WaitFor(Condition condition, int milliseconds = 5000) {
    // The deadline is fixed once, and the condition is checked before the clock, so even a zero
    // limit tests it once; false comes only after the deadline has passed with the condition still
    // unmet.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace

TEST(Threads, ASubExecutorNeverRunsMoreThanItsLimitAndStartsInOrder) {
    // Each limit gets a fresh sub-executor over its own CPU-bound executor, so no task of one
    // round can overlap the next.
    for (std::size_t limit : {1u, 2u, 3u}) {
        ExecutorP sub = CreateSubExecutor(CreateCPUBoundExecutor(), limit);
        std::atomic<int> running{0}, most{0}, finished{0};
        std::mutex mutex;
        std::vector<int> started;
        constexpr int tasks = 120;
        for (int i = 0; i < tasks; ++i) {
            sub->Execute([&, i] {
                // The value after the increment is how many tasks are inside at once, this one
                // included.
                int now = ++running;
                // Raises most to now only when now is larger; on a failed swap
                // compare_exchange_weak reloads seen, so the loop ends once most is at least now.
                // With most at 1 and now at 2, seen is 1 and the swap stores 2.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    started.push_back(i);
                }
                // The pause keeps tasks overlapping long enough for a limit above one to be
                // reached and measured.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                --running;
                ++finished;
            });
        }
        // Every task must finish before the peak and the order are read; on a time-out the
        // assertion ends the test here.
        ASSERT_TRUE(WaitFor([&] { return finished == tasks; })) << "limit " << limit;
        EXPECT_LE(most.load(), int(limit));
        if (limit > 1) {
            EXPECT_GT(most.load(), 1) << "the pool has at least two workers to share";
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (limit == 1) {
            // Only a limit of one fixes the start order; with more slots two tasks may push their
            // index in either order.
            for (int i = 0; i < tasks; ++i) {
                ASSERT_EQ(started[std::size_t(i)], i) << "one at a time runs in the order given";
            }
        }
    }
}

TEST(Threads, EveryIndexRunsOnceOnAllProcessorsAndAFailureComesBack) {
    constexpr std::size_t count = 5000;
    // The vector value-initialises its atomics, so each index starts at zero, and a final value
    // other than one means an index was missed or repeated.
    std::vector<std::atomic<int>> runs(count);
    std::atomic<int> threadsSeen{0};
    std::mutex mutex;
    std::vector<std::thread::id> ids;
    Gate another; // opened once a second thread takes an index
    ExecuteCPUBoundTaskOnAllProcessors(
        [&](std::size_t i) {
            ++runs[i];
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A thread is recorded the first time it takes any index.
                if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end()) {
                    ids.push_back(std::this_thread::get_id());
                    // The second distinct thread opens the gate; later ones change nothing.
                    if (++threadsSeen == 2) {
                        another.Open();
                    }
                }
            }
            // Whichever thread takes index 0 is held until a second thread has taken an index, so
            // the rest cannot all run on one thread and threadsSeen reaches two unless the wait
            // runs out.
            if (i == 0) {
                another.PassThrough(5000); // the first index waits for help to arrive
            }
        },
        count);
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(runs[i].load(), 1) << i;
    }
    EXPECT_GE(threadsSeen.load(), 2) << "the work was shared with the pool";

    // A second, smaller run in which one index throws.
    std::vector<std::atomic<int>> again(100);
    // The exception from index 37 is raised again by the call itself, yet every other index is
    // expected to have run once before it comes back.
    EXPECT_THROW(ExecuteCPUBoundTaskOnAllProcessors(
                     [&](std::size_t i) {
                         ++again[i];
                         if (i == 37) {
                             throw std::runtime_error("index 37");
                         }
                     },
                     again.size()),
                 std::runtime_error);
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].load(), 1) << "every index still runs: " << i;
    }
}

TEST(Threads, ASubExecutorDroppedByItsMakerStillRunsEverythingItWasGiven) {
    std::atomic<int> done{0};
    {
        // The test keeps no other handle, so leaving the block drops the sub-executor while most
        // of its 25 tasks are still waiting.
        ExecutorP sub = CreateSubExecutor(CreateCPUBoundExecutor(), 2);
        for (int i = 0; i < 25; ++i) {
            sub->Execute([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
        }
    }
    // The tasks touch only done, which outlives the block, so they can finish after the
    // sub-executor is gone.
    EXPECT_TRUE(WaitFor([&] { return done == 25; })) << "only " << done << " of 25 ran";
}

TEST(Threads, AGateOpenedFromAnotherThreadLetsTheWaiterThrough) {
    Gate gate;
    // A closed gate keeps the caller until the given time-out and then answers false.
    EXPECT_FALSE(gate.PassThrough(20)) << "closed: the time runs out";
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gate.Open();
    });
    // The wait is timed to tell an opening by the other thread from the 5000 time-out running out.
    std::int64_t before = HighPrecisionTime::Now();
    EXPECT_TRUE(gate.PassThrough(5000));
    std::int64_t waited = HighPrecisionTime::Now() - before;
    opener.join();
    EXPECT_LT(waited, std::int64_t(4'000'000'000)) << "through long before the time-out";
    // An open gate lets the caller through at once, even with no time to wait.
    EXPECT_TRUE(gate.PassThrough(0));
    gate.Close();
    EXPECT_FALSE(gate.IsOpen());
}

TEST(Threads, APoolThatGoesDropsItsQueueAndLetsTheRunningTasksFinish) {
    std::atomic<int> started{0}, ran{0};
    // The gate and the opener thread are declared outside the pool's block so they outlive the
    // pool: its destruction happens while both workers still wait on the gate.
    Gate release;
    std::thread opener;
    auto begun = std::chrono::steady_clock::now();
    {
        // Two workers, so exactly two tasks can start and the rest stay queued.
        ThreadPool pool(2);
        for (int i = 0; i < 100000; ++i) {
            pool.Execute([&] {
                ++started;
                // Both workers block here, leaving almost all of the 100000 tasks in the queue.
                release.PassThrough(10000); // held until the pool is going
                ++ran;
            });
        }
        // Both workers are known to be held before the queue is measured.
        ASSERT_TRUE(WaitFor([&] { return started.load() == 2; }));
        EXPECT_GT(pool.GetQueuedCount(), 90000u);
        // The running tasks are let go only once the pool has begun to go and dropped its queue.
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release.Open();
        });
    }
    // Joined only after the pool has gone, since the opener is what lets its workers end.
    opener.join();
    auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_EQ(ran.load(), 2) << "the two running tasks finished; the queued ones were dropped";
    EXPECT_EQ(started.load(), 2);
    // Dropping the queue is what keeps this short; running the queued tasks would need each one to
    // pass the open gate in turn.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(Threads, APoolWhoseLastHolderIsOneOfItsOwnTasksGoesQuietly) {
    // A task keeps its pool (as a task holding a sub-executor does); its maker lets go. The pool
    // then goes on its own worker, which must neither wait for itself nor touch the pool after.
    std::weak_ptr<ThreadPool> watch;
    std::atomic<int> ran{0};
    Gate go; // the tasks end only after the maker let go
    {
        auto pool = std::make_shared<ThreadPool>(2, "keeper");
        watch = pool;
        for (int i = 0; i < 2; ++i) {
            // Each task captures its own shared_ptr copy of the pool, so once the block ends these
            // two tasks are the pool's only holders.
            pool->Execute([keep = pool, &ran, &go] {
                // The tasks hold here so the maker's pointer is surely dropped before either task
                // ends.
                go.PassThrough(5000);
                ++ran;
            });
        }
    }
    go.Open();
    // The pool expires only when the last task, running on one of its own workers, releases its
    // captured copy.
    ASSERT_TRUE(WaitFor([&] { return watch.expired(); }));
    EXPECT_EQ(ran.load(), 2);
}

TEST(Threads, CallsForTheMainThreadWaitForItAndACancelledOneNeverRuns) {
    RegisterMainThreadPoster(nullptr); // no toolkit here: the core's own queue, on the steady clock
    std::vector<int> order;
    // Posted from another thread and joined, so the call is queued before the main thread takes
    // any calls.
    std::thread worker([&] { AsyncCallFromMainThread([&] { order.push_back(1); }); });
    worker.join();
    MainThreadExecutorP main = GetRegisteredMainThread();
    // Both delayed calls become due after 30; the handle of the first is kept to watch it.
    DelayedCallP kept = main->ExecuteDelayed([&] { order.push_back(2); }, 30);
    DelayedCallP cancelled = main->ExecuteDelayed([&] { order.push_back(3); }, 30);
    cancelled->Cancel();
    // Its handle is dropped at once; the final order shows that this call never appends 4 either.
    main->ExecuteDelayed([&] { order.push_back(4); }, 30); // handle dropped at once
    EXPECT_TRUE(order.empty()) << "nothing runs before the main thread takes its calls";
    // Only the call posted by the worker thread runs; the delayed ones are not due.
    EXPECT_EQ(RunMainThreadCalls(), 1u) << "the delayed calls are not due yet";
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(kept->IsPending());
    EXPECT_FALSE(cancelled->IsPending());
    // Longer than the 30 delay, so every delayed entry is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // The count of three takes in the three delayed entries now due, though only the kept one
    // appends to the order.
    EXPECT_EQ(RunMainThreadCalls(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(kept->IsPending());
    // Nothing is left queued, the cancelled and dropped calls included.
    EXPECT_EQ(RunMainThreadCalls(), 0u);
}

TEST(Threads, ProfileTimersAddUpTheirTimesByNameFromAnyThread) {
    // The figures are shared process-wide by name, so they are cleared before counting.
    orvcore::debug::ResetProfileFigures();
    {
        orvcore::debug::ScopedProfileTimer timer("sleeping");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One hundred timers named quick, run from whichever threads take the indices, all add to one
    // figure.
    ExecuteCPUBoundTaskOnAllProcessors([](std::size_t) { orvcore::debug::ScopedProfileTimer timer("quick"); },
                                       100);
    auto figures = orvcore::debug::GetProfileFigures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].name, "quick");
    EXPECT_EQ(figures[0].count, 100u);
    EXPECT_EQ(figures[1].name, "sleeping");
    EXPECT_EQ(figures[1].count, 1u);
    EXPECT_GE(figures[1].totalNanoseconds, 20'000'000);
    // With one timing, the longest equals the total.
    EXPECT_EQ(figures[1].longestNanoseconds, figures[1].totalNanoseconds);
    orvcore::debug::ResetProfileFigures();
    EXPECT_TRUE(orvcore::debug::GetProfileFigures().empty());
}

TEST(Threads, BusySpansAreRecordedPerThreadInABoundedRingAndGoWithTheirThread) {
    std::thread recorder([] {
        NameThisThread("recorder", ThreadKind::Other);
        // Ten more empty scopes than the ring holds; only the last one is labelled last.
        for (std::size_t i = 0; i < MaxSpansPerThread + 10; ++i) {
            ActivityScope busy(i == MaxSpansPerThread + 9 ? "last" : "work");
        }
        // Taken from inside the thread, since a thread's record is dropped once it ends.
        auto snapshot = SnapshotActivity();
        auto mine = std::find_if(snapshot.begin(), snapshot.end(),
                                 [](auto const& t) { return t.name == "recorder"; });
        ASSERT_NE(mine, snapshot.end());
        EXPECT_EQ(mine->spans.size(), MaxSpansPerThread) << "the oldest spans were dropped";
        EXPECT_EQ(mine->spans.back().label, "last");
        for (std::size_t i = 1; i < mine->spans.size(); ++i) {
            // The kept spans are in time order and do not overlap.
            ASSERT_LE(mine->spans[i - 1].end, mine->spans[i].start);
        }
    });
    recorder.join();
    {
        // The workers are named from the pool's name with a number, as "recorded 1" and "recorded
        // 2".
        ThreadPool pool(2, "recorded");
        std::atomic<int> done{0};
        for (int i = 0; i < 50; ++i) {
            pool.Execute([&] { ++done; });
        }
        ASSERT_TRUE(WaitFor([&] { return done == 50; }));
        std::size_t spans = 0, workers = 0;
        for (auto const& thread : SnapshotActivity()) {
            if (thread.kind == ThreadKind::Worker &&
                (thread.name == "recorded 1" || thread.name == "recorded 2")) {
                ++workers;
                spans += thread.spans.size();
            }
        }
        EXPECT_GE(workers, 1u);
        // At least one span for each of the 50 tasks across the workers.
        EXPECT_GE(spans, 50u);
    }
    // Checked after the pool's block has ended and the recorder thread was joined.
    for (auto const& thread : SnapshotActivity()) {
        EXPECT_NE(thread.name, "recorder") << "a thread that ended is dropped";
        // rfind at position 0 tests for the "recorded" prefix.
        EXPECT_NE(thread.name.rfind("recorded", 0), 0u) << "so are the workers of a pool that went";
    }
}

TEST(Threads, ASpanShowsWhileItLastsAndScopesWithinItAddNothing) {
    Gate finish, started;
    std::thread runner([&] {
        NameThisThread("long job", ThreadKind::Other);
        // The outer scope stays open while the thread waits on finish, so the snapshot sees it
        // unfinished.
        ActivityScope busy("render");
        { ActivityScope inner("inner step"); }
        started.Open();
        finish.PassThrough(5000);
    });
    // The main thread reads the snapshot only after both scopes were entered.
    ASSERT_TRUE(started.PassThrough(5000));
    auto findMine = [] {
        for (auto const& thread : SnapshotActivity()) {
            if (thread.name == "long job") {
                return thread;
            }
        }
        // An empty record when the thread is not found, so the size assertion fails instead of
        // reading nothing.
        return ThreadActivity{};
    };
    // Taken before the snapshot, so an open span's end must be at or after it.
    std::int64_t before = HighPrecisionTime::Now();
    ThreadActivity mine = findMine();
    ASSERT_EQ(mine.spans.size(), 1u) << "the inner scope is part of the outer one";
    EXPECT_TRUE(mine.spans[0].open);
    EXPECT_EQ(mine.spans[0].label, "render");
    EXPECT_GE(mine.spans[0].end, before) << "an open span reaches the snapshot's time";
    // Opened before the join, or the runner would stay until its time-out.
    finish.Open();
    runner.join();
}

TEST(Threads, RunningOnAllProcessorsFromEveryWorkerAtOnceNeverDeadlocks) {
    // Each worker is busy with a task that itself shares work out: the callers take their own
    // indices, so every one finishes even though no worker is free to help.
    std::size_t workers = std::max(2u, std::thread::hardware_concurrency());
    ExecutorP pool = CreateCPUBoundExecutor();
    std::atomic<std::size_t> finished{0}, indices{0};
    // Twice as many tasks as workers, so every worker can be busy inside its own call at once.
    for (std::size_t t = 0; t < workers * 2; ++t) {
        pool->Execute([&] {
            ExecuteCPUBoundTaskOnAllProcessors([&](std::size_t) { ++indices; }, 50);
            ++finished;
        });
    }
    ASSERT_TRUE(WaitFor([&] { return finished == workers * 2; }));
    // Each of the workers * 2 calls runs 50 indices; with 8 workers that is 16 * 50 = 800.
    EXPECT_EQ(indices.load(), workers * 2 * 50);
}
