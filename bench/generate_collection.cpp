// Writes the collection the whole-process benchmarks prove and export (see
// cases/collection_generator.h): generate_collection [--seed N] [--count N] OUTPUT.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "cases/collection_generator.h"

// Takes options and OUTPUT in any order. A second OUTPUT, an unknown option or an option without
// its value prints the usage and returns 1. Numbers go through strtoull unchecked, so text that is
// no number counts as 0.
int main(int argc, char** argv) {
    std::uint64_t seed = kCollectionSeed;
    std::size_t count = kCollectionSize;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--count" && i + 1 < argc) {
            count = std::strtoull(argv[++i], nullptr, 10);
        } else if (output.empty() && !arg.starts_with("--")) {
            output = arg;
        } else {
            std::cerr << "usage: generate_collection [--seed N] [--count N] OUTPUT\n";
            return 1;
        }
    }
    if (output.empty()) {
        std::cerr << "usage: generate_collection [--seed N] [--count N] OUTPUT\n";
        return 1;
    }
    std::ofstream out(output, std::ios::binary);
    const GeneratedCollection made = writeCollection(out, seed, count, false);
    out.close();
    // One test after close() is enough: a failed open or write leaves the stream in a failed
    // state, and close() reports what goes wrong in the last flush. Exit status 2 tells this from
    // a usage error.
    if (!out) {
        std::cerr << "generate_collection: cannot write " << output << '\n';
        return 2;
    }
    std::cerr << made.compositions << " compositions (" << made.peals << " peals, "
              << made.falseOnes << " false or not round), " << made.bytes << " bytes\n";
    return 0;
}
