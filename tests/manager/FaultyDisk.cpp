#include "manager/FaultyDisk.h"

#include <atomic>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvtest::faultydisk {
namespace {

std::atomic<std::size_t> failAt{0};
std::atomic<std::size_t> seen{0};
std::atomic<bool> failed{false};

} // namespace

void FailWrite(std::size_t n) {
    failAt = n;
    seen = 0;
    failed = false;
}

std::size_t WritesSeen() {
    return seen;
}

bool Failed() {
    return failed;
}

// Counts one write; true when it is the one to fail.
static bool FailThisOne() {
    std::size_t n = ++seen;
    if (failAt != 0 && n == failAt) {
        failed = true;
        return true;
    }
    return false;
}

} // namespace orvtest::faultydisk

// Linked into the test program, this definition is the one the library's calls reach.
extern "C" int fsync(int fd) {
    if (orvtest::faultydisk::FailThisOne()) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
