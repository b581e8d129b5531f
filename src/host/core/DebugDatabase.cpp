// The debug settings table.
#include "host/core/DebugDatabase.h"

namespace orvcore::debug {

// A function-local static, built on the first call with thread-safe initialisation; with the
// constructor private, this is the one instance.
DebugDatabase& DebugDatabase::Instance() {
    static DebugDatabase instance;
    return instance;
}

// A setting that is unset and one set to empty text read the same here: both give an empty string.
std::string DebugDatabase::GetEntry(std::string const& section, std::string const& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find({section, key});
    return it == entries_.end() ? std::string() : it->second;
}

void DebugDatabase::SetEntry(std::string const& section, std::string const& key, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] inserts a missing setting or overwrites an existing one.
    entries_[{section, key}] = std::move(value);
}

void DebugDatabase::RemoveEntry(std::string const& section, std::string const& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erasing a setting that is not there does nothing.
    entries_.erase({section, key});
}

void DebugDatabase::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::map<std::pair<std::string, std::string>, std::string> DebugDatabase::GetEntries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy taken under the lock, so callers can walk it without holding mutex_.
    return entries_;
}

} // namespace orvcore::debug
