// A disk that fails one chosen write, for stories that must come through any single failed write.
//
// Every file the library writes goes through a temporary file that is flushed to disk (fsync)
// before it is renamed over its target, and the folder is flushed after the rename; this test
// support stands in for fsync in the test program, counts the flushes of one kind (files or
// folders), and makes the chosen one fail with EIO as a failing disk would. Other calls pass
// straight to the system.
#pragma once

#include <cstddef>

namespace orvtest::faultydisk {

enum class Flush { File, Folder };

// From now on, the nth flush of that kind (1 is the next) fails; 0 fails none. Resets the counts.
void FailWrite(std::size_t n, Flush kind = Flush::File);
// The flushes of the chosen kind seen since the last FailWrite.
std::size_t WritesSeen();
// Whether the chosen write has come and failed.
bool Failed();

} // namespace orvtest::faultydisk
