// The writers prove on several workers at once and write the bytes one thread writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "collection/comp_factory.h"
#include "extprove/prover_script.h"
#include "output/collection_export.h"
#include "support/random_collection.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// Each load numbers its compositions from the same start, as a new process would.
CompList load(const std::string& bytes) {
    Comp::counter = 0;
    CompList comps;
    std::istringstream in(bytes);
    while (in.peek() != std::char_traits<char>::eof()) comps.push_back(makeComp(in));
    return comps;
}

std::string records(const CompList& comps) {
    std::ostringstream out;
    for (const auto& comp : comps) comp->write(out);
    return out.str();
}

// The prover the Other compositions run, with chatter of its own on standard output.
void writeProverScript() {
#if defined(_WIN32)
    writeFile(prover_script::kScriptName,
              "@echo chatter from %~1\r\n@>vmprove.out echo %~1:\r\n@type vmprove.in >> "
              "vmprove.out\r\n");
#else
    writeFile(prover_script::kScriptName,
              "echo \"chatter from $1\"\nprintf '%s:\\n' \"$1\" > vmprove.out\n"
              "cat vmprove.in >> vmprove.out\n");
#endif
}

class OnEightWorkers : public ::testing::TestWithParam<unsigned> {
protected:
    OnEightWorkers() { writeProverScript(); }

    testing_support::ScratchWorkingDirectory here_;
};

TEST_P(OnEightWorkers, EveryFormatIsWhatOneThreadWrites) {
    const std::string collection = testing_support::randomCollection(GetParam(), 40);
    for (const ExportFormat format :
         {ExportFormat::Text, ExportFormat::Xml, ExportFormat::Xhtml, ExportFormat::Pdf}) {
        CompList alone = load(collection);
        CompList shared = load(collection);
        std::ostringstream one;
        std::ostringstream eight;
        writeCollectionFile(one, format, alone, "Random", kDefaultDtdSite, 1);
        writeCollectionFile(eight, format, shared, "Random", kDefaultDtdSite, 8);
        ASSERT_EQ(one.str(), eight.str()) << exportExtension(format);
        // What the proofs found is kept in the records as proving in turn keeps it.
        EXPECT_EQ(records(alone), records(shared)) << exportExtension(format);
    }

    // EPS files are written by the workers, or, where an Other composition runs its
    // prover on the calling thread, by the caller.
    for (const bool other : {true, false}) {
        const std::string pictured = testing_support::randomCollection(GetParam(), 40, other);
        CompList alone = load(pictured);
        CompList shared = load(pictured);
        fs::remove_all("one");
        fs::remove_all("eight");
        fs::create_directories("one");
        fs::create_directories("eight");
        EXPECT_TRUE(writeCollectionEps(alone, "one/p.eps", 1).empty());
        EXPECT_TRUE(writeCollectionEps(shared, "eight/p.eps", 8).empty());
        std::size_t pictures = 0;
        for (const auto& entry : fs::directory_iterator("one")) {
            const fs::path name = entry.path().filename();
            EXPECT_EQ(readFile(entry.path().string()),
                      readFile((fs::path("eight") / name).string()))
                << name;
            ++pictures;
        }
        EXPECT_EQ(pictures, static_cast<std::size_t>(std::distance(fs::directory_iterator("eight"),
                                                                   fs::directory_iterator())));
        EXPECT_GT(pictures, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnEightWorkers, ::testing::Range(1u, 7u));

}  // namespace
