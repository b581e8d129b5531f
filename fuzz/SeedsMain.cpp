// Writes the seed corpora (see FuzzTargets.h): fuzz_seeds FOLDER.
#include "FuzzTargets.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    orvfuzz::WriteSeeds(argv[1]);
    return 0;
}
