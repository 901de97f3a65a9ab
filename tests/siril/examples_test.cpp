/*
 * Runs the example scripts and the example collection from disk and compares what their proofs
 * print with fixed verdicts. For the scripts, examplePath finds the file and verdicts cuts the
 * output down to its row counts. The collection is loaded into a document instead, and its Siril
 * compositions are proved by writing them out as text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "collection/collection_doc.h"
#include "model/comp.h"
#include "output/stream.h"
#include "siril_test_util.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Goes three parents up from the test data path and then down into examples, so it depends on how
// deep the data folder lies.
std::string examplePath(const std::string& name) {
    return (fs::path(testing_support::dataPath("")).parent_path().parent_path().parent_path() /
            "examples" / name)
        .string();
}

// The verdict lines of each example script, in order.
std::string verdicts(const std::string& output) {
    std::istringstream in(output);
    std::string line, all;
    // getline drops the newline, so it is put back; lines such as "Touch is true" are left out.
    while (std::getline(in, line))
        if (line.find(" rows ending in ") != std::string::npos) all += line + '\n';
    return all;
}

TEST(SirilExamples, ScriptsProveAsTheirCommentsSay) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain_bob_minor.siril",
         "60 rows ending in 123456\n108 rows ending in 123456\n72 rows ending in 123456\n"
         "73 rows ending in 214365\n24 rows ending in 156342\n"},
        {"grandsire_triples.siril",
         "70 rows ending in 1234567\n168 rows ending in 1234567\n42 rows ending in 1234567\n"},
        {"cambridge_surprise_minor.siril",
         "120 rows ending in 123456\n121 rows ending in 214365\n240 rows ending in 123456\n"},
    };
    for (const auto& [name, expected] : cases) {
        const std::string script = testing_support::readFile(examplePath(name));
        const std::string output = siril_test::run(script);
        // verdicts leaves out error lines, so an error after the last proof would go unseen
        // without this check.
        EXPECT_EQ(output.find("Error"), std::string::npos) << name << output;
        EXPECT_EQ(verdicts(output), expected) << name;
    }
}

TEST(SirilExamples, CollectionCompositionsProve) {
    testing_support::ScriptedHost host;
    CVelmoraDoc doc(host);
    std::istringstream in(testing_support::readFile(examplePath("collection.cmp")));
    doc.load(in);
    std::string all;
    for (const auto& comp : doc.compositions()) {
        if (comp->prover() != static_cast<int>(ProverKind::Siril)) continue;
        std::ostringstream text;
        Stream out(text);
        comp->output(out, FormText);
        // The stored length agrees with the proof.
        EXPECT_NE(text.str().find(std::to_string(comp->length) + " rows ending in "),
                  std::string::npos)
            << text.str();
        all += text.str();
    }
    // The texts are sought in all the proofs joined, so the collection needs a true touch, a false
    // one and one that does not end in rounds.
    EXPECT_NE(all.find("Touch is true"), std::string::npos);
    EXPECT_NE(all.find("Touch not completed due to false row"), std::string::npos);
    EXPECT_NE(all.find("Is this OK?"), std::string::npos);
}

}  // namespace
