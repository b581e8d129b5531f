// Trace channels: each a name with a volume (0, the default, is silent). A message of a level within
// its channel's volume goes to the console's output, prefixed with the channel's name; the others
// cost a look-up. The console's "trace CHANNEL VOLUME" sets a volume. Safe from any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvcore::debug {

void SetTraceVolume(std::string const& channel, int volume);
int GetTraceVolume(std::string const& channel);
// Every channel that has a volume or has been traced to, by name.
std::vector<std::pair<std::string, int>> ListTraceChannels();
// Writes the message when 0 < level <= the channel's volume; whether it was written.
bool Trace(std::string const& channel, int level, std::string const& utf8);

} // namespace orvcore::debug
