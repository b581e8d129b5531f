#include "manager/FaultyDisk.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvtest::faultydisk {
namespace {

std::atomic<std::size_t> failAt{0};
std::atomic<std::size_t> seen{0};
std::atomic<bool> failed{false};
std::atomic<Flush> counted{Flush::File};

} // namespace

void FailWrite(std::size_t n, Flush kind) {
    counted = kind;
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

// Counts one flush; true when it is the one to fail.
static bool FailThisOne(Flush kind) {
    if (kind != counted) {
        return false;
    }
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
    struct stat info {};
    bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    using orvtest::faultydisk::Flush;
    if (orvtest::faultydisk::FailThisOne(folder ? Flush::Folder : Flush::File)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
