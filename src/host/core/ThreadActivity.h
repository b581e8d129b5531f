// What threads have been busy with: each worker of the pools and the main thread (its calls, timers,
// input and painting) record their busy spans (start and end on the nanosecond clock, and a label)
// in a ring of their own, the oldest dropped past MaxSpansPerThread. A snapshot lists every live thread with
// its name, kind and spans; the thread panel draws it. Recording costs two clock readings and an uncontended
// lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvcore::threads {

struct ActivitySpan {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string label;
    // Still going when the snapshot was taken (its end is then the snapshot's time).
    bool open = false;
};

enum class ThreadKind { Main, Worker, Other };

struct ThreadActivity {
    std::string name;
    ThreadKind kind = ThreadKind::Other;
    std::vector<ActivitySpan> spans; // oldest first
};

inline constexpr std::size_t MaxSpansPerThread = 4096;

// Names the calling thread in snapshots (threads not named show as "thread").
void NameThisThread(std::string const& name, ThreadKind kind);

// Records the calling thread busy from its making to its end. A snapshot shows it from its start,
// while it lasts. Scopes within a scope on the same thread add nothing: the outermost one is the
// span.
class ActivityScope {
public:
    explicit ActivityScope(char const* label);
    ~ActivityScope();
    ActivityScope(ActivityScope const&) = delete;
    ActivityScope& operator=(ActivityScope const&) = delete;

private:
    char const* label_;
    std::int64_t start_;
};

// Every live thread that has recorded or been named, the main thread first, then by name.
std::vector<ThreadActivity> SnapshotActivity();

} // namespace orvcore::threads
