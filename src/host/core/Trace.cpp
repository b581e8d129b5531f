// The trace channels' volumes.
#include "host/core/Trace.h"

#include "host/core/Console.h"

#include <map>
#include <mutex>

namespace orvcore::debug {

namespace {

// Both accessors build their object on first use, and both take it from the heap, so neither is
// ever destroyed.
std::mutex& Mutex() {
    static auto* mutex = new std::mutex; // never destroyed: traces may come at exit
    return *mutex;
}

// A std::map keeps the channels sorted by name, so ListTraceChannels returns them in that order.
std::map<std::string, int>& Volumes() {
    static auto* volumes = new std::map<std::string, int>;
    return *volumes;
}

} // namespace

void SetTraceVolume(std::string const& channel, int volume) {
    std::lock_guard<std::mutex> lock(Mutex());
    Volumes()[channel] = volume;
}

int GetTraceVolume(std::string const& channel) {
    std::lock_guard<std::mutex> lock(Mutex());
    auto found = Volumes().find(channel);
    // A channel never set or traced to reads 0 here, and looking it up does not add it to the map.
    return found == Volumes().end() ? 0 : found->second;
}

std::vector<std::pair<std::string, int>> ListTraceChannels() {
    std::lock_guard<std::mutex> lock(Mutex());
    return {Volumes().begin(), Volumes().end()};
}

bool Trace(std::string const& channel, int level, std::string const& utf8) {
    {
        std::lock_guard<std::mutex> lock(Mutex());
        int& volume = Volumes()[channel]; // a channel traced to is listed, silent until turned up
        // A level of 0 or below never writes. With volume 2, levels 1 and 2 are written and level
        // 3 is not.
        if (level <= 0 || level > volume) {
            return false;
        }
    }
    // The message is posted after the lock is released, so other threads checking volumes do not
    // wait on the console.
    console::Console::Get().PostBuffer("[" + channel + "] " + utf8 + "\n");
    return true;
}

} // namespace orvcore::debug
