// libFuzzer's entry for the restore target (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    orvfuzz::WorkspaceRestore(data, size);
    return 0;
}
