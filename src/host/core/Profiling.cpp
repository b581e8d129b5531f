// The profiling figures.
#include "host/core/Profiling.h"

#include "host/core/Threads.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace orvcore::debug {

namespace {

// Allocated once on first use and shared by every timer and by both readers of the figures below.
std::mutex& Mutex() {
    static auto* mutex = new std::mutex; // never destroyed: timers may run at exit
    return *mutex;
}

// Kept on the heap and never freed, like the mutex, so timers ending at exit still find it. The
// map is keyed by the text of the name, not the pointer, so two literals with equal text add to
// one entry, and it iterates in name order.
std::map<std::string, ProfileFigures>& Figures() {
    static auto* figures = new std::map<std::string, ProfileFigures>;
    return *figures;
}

} // namespace

ScopedProfileTimer::ScopedProfileTimer(char const* name)
    : name_(name)
    , start_(threads::HighPrecisionTime::Now()) {}

ScopedProfileTimer::~ScopedProfileTimer() {
    // The clock is read before the lock is taken, so time spent waiting for another thread is not
    // counted.
    std::int64_t took = threads::HighPrecisionTime::Now() - start_;
    std::lock_guard<std::mutex> lock(Mutex());
    // The first timer of a name creates zeroed figures here.
    ProfileFigures& figures = Figures()[name_];
    figures.name = name_;
    ++figures.count;
    figures.totalNanoseconds += took;
    figures.longestNanoseconds = std::max(figures.longestNanoseconds, took);
}

std::vector<ProfileFigures> GetProfileFigures() {
    std::lock_guard<std::mutex> lock(Mutex());
    std::vector<ProfileFigures> list;
    for (auto const& entry : Figures()) {
        // The figures are copied while the lock is held, so the caller gets a consistent snapshot.
        list.push_back(entry.second);
    }
    return list;
}

void ResetProfileFigures() {
    std::lock_guard<std::mutex> lock(Mutex());
    Figures().clear();
}

} // namespace orvcore::debug
