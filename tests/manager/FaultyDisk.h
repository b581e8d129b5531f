// A disk that fails one chosen write, for stories that must come through any single failed write.
//
// Every file the library writes goes through a temporary file that is flushed to disk (fsync)
// before it is renamed over its target; this test support stands in for fsync in the test
// program, counts the calls, and makes the chosen one fail with EIO as a full or failing disk
// would. Other calls pass straight to the system.
#pragma once

#include <cstddef>

namespace orvtest::faultydisk {

// From now on, the nth write (1 is the next) fails; 0 fails none. Resets the counts.
void FailWrite(std::size_t n);
// The writes seen since the last FailWrite.
std::size_t WritesSeen();
// Whether the chosen write has come and failed.
bool Failed();

} // namespace orvtest::faultydisk
