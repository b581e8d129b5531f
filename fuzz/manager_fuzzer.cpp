// libFuzzer's entry for the manager target (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    orvfuzz::ManagerStart(data, size);
    return 0;
}
