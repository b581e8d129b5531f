// The per-thread rings of busy spans.
#include "host/core/ThreadActivity.h"

#include "host/core/Threads.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace orvcore::threads {

namespace {

// The owning thread writes through ActivityScope and a snapshotting thread reads; every field is
// touched only under mutex. The thread-local Holder and the registry share ownership, so a record
// outlives its thread until a snapshot drops it.
struct Record {
    std::mutex mutex;
    std::string name = "thread";
    ThreadKind kind = ThreadKind::Other;
    std::deque<ActivitySpan> spans;
    bool alive = true;
    // The outermost scope going on now, and how deep the scopes are.
    int depth = 0;
    ActivitySpan current;
};

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Record>> records;
};

Registry& TheRegistry() {
    static auto* registry = new Registry; // never destroyed: workers record until they stop
    return *registry;
}

// The calling thread's record, made on first use and marked gone when the thread ends.
struct Holder {
    std::shared_ptr<Record> record;
    // Runs when the thread ends. The record stays in the registry, marked dead, until the next
    // SnapshotActivity erases it.
    ~Holder() {
        if (record) {
            std::lock_guard<std::mutex> lock(record->mutex);
            record->alive = false;
        }
    }
};

// Only the first call on a thread takes the registry lock to register the new record; later calls
// return the cached record.
Record& ThisThread() {
    thread_local Holder holder;
    if (!holder.record) {
        holder.record = std::make_shared<Record>();
        std::lock_guard<std::mutex> lock(TheRegistry().mutex);
        TheRegistry().records.push_back(holder.record);
    }
    return *holder.record;
}

} // namespace

void NameThisThread(std::string const& name, ThreadKind kind) {
    Record& record = ThisThread();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.name = name;
    record.kind = kind;
}

ActivityScope::ActivityScope(char const* label)
    : label_(label)
    , start_(HighPrecisionTime::Now()) {
    Record& record = ThisThread();
    std::lock_guard<std::mutex> lock(record.mutex);
    // Only the outermost scope sets current. An inner scope on the same thread raises depth from 1
    // to 2 and leaves the outer label and start untouched.
    if (record.depth++ == 0) {
        record.current = ActivitySpan{start_, start_, label_, true};
    }
}

ActivityScope::~ActivityScope() {
    std::int64_t end = HighPrecisionTime::Now();
    Record& record = ThisThread();
    std::lock_guard<std::mutex> lock(record.mutex);
    // Inner scopes only count down. The span is closed and stored when depth returns to 0.
    if (--record.depth > 0) {
        return;
    }
    record.current.end = end;
    record.current.open = false;
    record.spans.push_back(std::move(record.current));
    // The ring holds at most MaxSpansPerThread spans: the 4097th push drops the oldest.
    if (record.spans.size() > MaxSpansPerThread) {
        record.spans.pop_front();
    }
}

std::vector<ThreadActivity> SnapshotActivity() {
    std::vector<ThreadActivity> snapshot;
    std::lock_guard<std::mutex> lock(TheRegistry().mutex);
    auto& records = TheRegistry().records;
    // Threads that have ended are dropped here, so pools made and gone leave nothing behind.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](std::shared_ptr<Record> const& r) {
                                     // Here a record's lock is taken while the registry lock is
                                     // held, the same order as in the loop below.
                                     std::lock_guard<std::mutex> recordLock(r->mutex);
                                     return !r->alive;
                                 }),
                  records.end());
    std::int64_t now = HighPrecisionTime::Now();
    for (auto const& record : records) {
        std::lock_guard<std::mutex> recordLock(record->mutex);
        snapshot.push_back(
            ThreadActivity{record->name, record->kind, {record->spans.begin(), record->spans.end()}});
        // An open outermost scope is reported as a copy ending now with open still true. The
        // record itself is left unchanged.
        if (record->depth > 0) {
            ActivitySpan going = record->current;
            going.end = now;
            snapshot.back().spans.push_back(std::move(going));
        }
    }
    // stable_sort keeps registration order among threads with equal names.
    std::stable_sort(snapshot.begin(), snapshot.end(), [](ThreadActivity const& a, ThreadActivity const& b) {
        if ((a.kind == ThreadKind::Main) != (b.kind == ThreadKind::Main)) {
            return a.kind == ThreadKind::Main;
        }
        return a.name < b.name;
    });
    return snapshot;
}

} // namespace orvcore::threads
