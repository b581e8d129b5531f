// Scoped profiling timers: a ScopedProfileTimer adds the time from its making to its end to the
// figures of its name (count, total, longest). The library times its relayouts, paints, saves,
// restores and drag steps so; the console's code-profiler view shows the figures. Safe from any
// thread; a timer costs two clock readings and a short lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvcore::debug {

struct ProfileFigures {
    std::string name;
    std::uint64_t count = 0;
    std::int64_t totalNanoseconds = 0;
    std::int64_t longestNanoseconds = 0;
};

class ScopedProfileTimer {
public:
    // The name must outlive the timer (a literal, as the library's are).
    explicit ScopedProfileTimer(char const* name);
    ~ScopedProfileTimer();
    ScopedProfileTimer(ScopedProfileTimer const&) = delete;
    ScopedProfileTimer& operator=(ScopedProfileTimer const&) = delete;

private:
    char const* name_;
    std::int64_t start_;
};

// Every name timed so far, in name order.
std::vector<ProfileFigures> GetProfileFigures();
void ResetProfileFigures();

} // namespace orvcore::debug
