// Every input kept for the fuzzers, replayed through their entry points in the normal sanitizer
// build: the seed corpora (fuzz/corpus) and every input that once found a fault (tests/data/fuzz).
// An input that breaks a rule ends the program with the input's name and what broke.
#include "FuzzTargets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::size_t Replay(std::string const& target, void (*entry)(std::uint8_t const*, std::size_t)) {
    std::vector<fs::path> inputs;
    for (fs::path const& folder :
         {fs::path(ORV_FUZZ_CORPUS_DIR) / target, fs::path(ORV_TEST_DATA_DIR) / "fuzz" / target}) {
        if (fs::is_directory(folder)) {
            for (auto const& file : fs::directory_iterator(folder)) {
                if (file.is_regular_file()) {
                    inputs.push_back(file.path());
                }
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (fs::path const& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        orvfuzz::SetInputName(input.string());
        entry(reinterpret_cast<std::uint8_t const*>(bytes.data()), bytes.size());
    }
    orvfuzz::SetInputName("");
    return inputs.size();
}

} // namespace

TEST(FuzzReplay, PropertyListReader) {
    EXPECT_GT(Replay("proplist", orvfuzz::PropListReader), 5u);
}

TEST(FuzzReplay, WorkspaceRestore) {
    EXPECT_GT(Replay("restore", orvfuzz::WorkspaceRestore), 5u);
}

TEST(FuzzReplay, ManagerStart) {
    EXPECT_GT(Replay("manager", orvfuzz::ManagerStart), 2u);
}
