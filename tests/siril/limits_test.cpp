#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stop_token>
#include <thread>

#include "siril/run_limits.h"
#include "siril_test_util.h"

namespace {

using siril_test::error_of;
using siril_test::run;

siril_settings small() {
    siril_settings s;
    s.limits.max_rows = 1000;
    s.limits.max_steps = 100000;
    s.limits.max_output = 4096;
    return s;
}

TEST(SirilLimits, RecursionStopsWithAnError) {
    EXPECT_EQ(error_of("4 bells\nx = x\nprove x\n"), "Recursion too deep in symbol x");
    EXPECT_EQ(error_of("4 bells\n1000000 extents\na = +x, b\nb = +x, a\nprove a\n").substr(0, 29),
              "Recursion too deep in symbol ");
    // Recursion through match blocks, each level with a copy of the proof, at the full depth.
    EXPECT_EQ(error_of("4 bells\nx = { /*/ : x }\nprove x\n"), "Recursion too deep in symbol x");
    // An everyrow that rings a change rings another row, which runs everyrow again.
    EXPECT_EQ(error_of("6 bells\neveryrow = +2\nprove 3 (&-1-1-1, +2)\n"),
              "Recursion too deep in symbol everyrow");
    // A chain of 20,000 symbols (a fifth of the depth under the sanitizers), each ringing a
    // row and calling the next, is no runaway: long recursive touches (thousands of leads,
    // a symbol a lead) ring.
    const int links = std::min(20000, kDefaultMaxDepth / 5);
    std::string chain = "4 bells\n1000000 extents\n";
    for (int i = 0; i < links; ++i)
        chain += "s" + std::to_string(i) + " = +x, s" + std::to_string(i + 1) + "\n";
    const std::string last = "s" + std::to_string(links);
    EXPECT_EQ(run(chain + last + " =\nprove s0\n"),
              std::to_string(links) + " rows ending in 1234\nTouch is true\n");
    // Real recursion that ends is fine.
    EXPECT_EQ(run("6 bells\nx = +x.1, { /123456/ : ; x }\nprove x\n"),
              "12 rows ending in 123456\nTouch is true\n");
}

// How deep a run may nest, as README.md counts it: each symbol called is a level, and so
// is each expression running inside one, so a chain of symbols that only call the next may
// be 100,000 levels deep, and one whose symbols ring a change and call the next ("a = +x,
// b": a list and a call) half as long.
TEST(SirilLimits, EverySymbolCalledAndEveryExpressionInsideItIsALevel) {
    const auto chain = [](int symbols, const std::string& before) {
        std::string script = "4 bells\n1000000 extents\n";
        for (int i = 0; i < symbols; ++i)
            script += "s" + std::to_string(i) + " = " + before + "s" + std::to_string(i + 1) + "\n";
        return script + "s" + std::to_string(symbols) + " = +x\nprove s0\n";
    };
    // The prove statement's call of s0 is the first level and the last symbol's change the
    // deepest. The sanitizer builds allow fewer levels than the 100,000 of the others.
    const int depth = run_limits{}.max_depth;
    const auto tooDeep = [](int symbol) {
        return "Recursion too deep in symbol s" + std::to_string(symbol);
    };
    EXPECT_EQ(error_of(chain(depth - 2, "")), "");
    EXPECT_EQ(error_of(chain(depth - 1, "")), tooDeep(depth - 1));
    EXPECT_EQ(error_of(chain(depth / 2 - 1, "+x, ")), "");
    EXPECT_EQ(error_of(chain(depth / 2, "+x, ")), tooDeep(depth / 2 - 1));
}

TEST(SirilLimits, RowsStopAtTheirMemoryBudget) {
    // A budget smaller than the first rows take stops the proof at its first row.
    siril_settings tight;
    tight.limits.max_row_bytes = 1000;
    EXPECT_EQ(error_of("6 bells\nprove +x\n", tight),
              "Touch too large: its rows need more than the memory budget of 1000 bytes");
    siril_settings roomy;
    roomy.limits.max_row_bytes = std::uint64_t{1} << 20;
    EXPECT_EQ(run("6 bells\nprove 5 (&-1-1-1, +2)\n", roomy),
              "60 rows ending in 123456\nTouch is true\n");
}

TEST(SirilLimits, EndlessTouchesStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"4 bells\n100000 extents\nprove repeat +x\n", "Touch stopped: more than 1000 rows rung"},
        {"4 bells\nx =\nprove repeat x\n", "Touch stopped: more than 100000 steps run"},
        {"4 bells\nprove repeat \"output\"\n", "Touch stopped: more than 4096 bytes of output"},
        // A look ahead that never ends is stopped too.
        {"4 bells\n100000 extents\nprove { (repeat +x, /*/) : \"a\" }\n",
         "Touch stopped: more than 1000 rows rung"},
        {"4 bells\nprove { (repeat \"x\", /*/) : \"a\" }\n",
         "Touch stopped: more than 100000 steps run"},
    };
    for (const auto& [script, message] : cases)
        EXPECT_EQ(error_of(script, small()), message) << script;
    // A pass that changes nothing is never run again: its cost is counted up to the limit
    // at once, so the end comes as it would have, without the wait.
    const std::pair<const char*, const char*> counted[] = {
        {"4 bells\nx =\nprove 49996 x, \"done\"\n", "done\n0 rows ending in 1234\nTouch is true\n"},
        {"4 bells\nx =\nprove 49997 x, \"done\"\n",
         "done\nError: Touch stopped: more than 100000 steps run\n"},
        {"4 bells\nx =\nprove 49999 x, \"done\"\n",
         "Error: Touch stopped: more than 100000 steps run\n"},
        {"4 bells\nx = \"\\\"\nprove +x, 2000000000 (x, (y = x)), \"done\"\n",
         "Error: Touch stopped: more than 100000 steps run\n"},
        {"4 bells\nprove repeat { /13*/ : break }, \"done\"\n",
         "Error: Touch stopped: more than 100000 steps run\n"},
        // Rows rung only while looking ahead still use up the row limit first.
        {"4 bells\n100000 extents\nprove repeat { (+x, /3*/) : break }, \"done\"\n",
         "Error: Touch stopped: more than 1000 rows rung\n"},
        // Passes that only write, or only define, change the proof.
        {"4 bells\nprove 3 ((x = \"a\"), x), 2 (x, (x = \"b\"))\n",
         "a\na\na\na\nb\n0 rows ending in 1234\nTouch is true\n"},
        {"4 bells\na = (step = b)\nb = (step = c)\nc = break\nstep = a\nprove repeat step, "
         "\"end\"\n",
         "end\n0 rows ending in 1234\nTouch is true\n"},
    };
    for (const auto& [script, output] : counted) EXPECT_EQ(run(script, small()), output) << script;
    // So even a limit far beyond what could run is reached at once, without hanging.
    siril_settings vast;
    vast.limits.max_steps = 1'000'000'000'000'000;
    vast.limits.max_rows = 1'000'000'000'000;
    EXPECT_EQ(error_of("4 bells\nprove repeat { /13*/ : break }\n", vast),
              "Touch stopped: more than 1000000000000000 steps run");
    EXPECT_EQ(error_of("4 bells\nprove repeat { (+x, /3*/) : break }\n", vast),
              "Touch stopped: more than 1000000000000 rows rung");
    // The rows of every proof of a run count together.
    EXPECT_EQ(error_of("4 bells\n1000 extents\nprove 600 +x\nprove 600 +x\n", small()),
              "Touch stopped: more than 1000 rows rung");
}

TEST(SirilLimits, LongAndDeepScripts) {
    // Long lists and long match blocks need no deep stack.
    std::string list = "4 bells\n100000 extents\nx = +x";
    for (int i = 0; i < 99999; ++i) list += ", +x";
    EXPECT_EQ(run(list + "\nprove x\n"), "100000 rows ending in 1234\nTouch is true\n");
    std::string block = "4 bells\nx = {";
    for (int i = 0; i < 50000; ++i) block += " /2*/ : \"no\" ;";
    EXPECT_EQ(run(block + " \"yes\" }\nprove x\n"), "yes\n0 rows ending in 1234\nTouch is true\n");
    // Deep nesting is refused while parsing.
    const int deep = 20000;
    EXPECT_EQ(
        error_of("4 bells\nx = " + std::string(deep, '(') + "+x" + std::string(deep, ')') + "\n"),
        "Expression nested too deeply");
    std::string repeats = "4 bells\nx = ";
    for (int i = 0; i < deep; ++i) repeats += "1 ";
    EXPECT_EQ(error_of(repeats + "+x\n"), "Expression nested too deeply");
    std::string ands = "4 bells\nx = {/*/";
    for (int i = 0; i < deep; ++i) ands += " && /*/";
    EXPECT_EQ(error_of(ands + " : a}\n"), "Expression nested too deeply");
}

}  // namespace

namespace {

// A script that runs a great many nodes without ringing a row: 2^levels pattern tests.
std::string manyNodes(int levels) {
    std::string script = "6 bells\na0 = { /1*/ : }\n";
    for (int i = 1; i <= levels; ++i)
        script += "a" + std::to_string(i) + " = a" + std::to_string(i - 1) + ", a" +
                  std::to_string(i - 1) + "\n";
    return script + "prove a" + std::to_string(levels) + "\n";
}

// Whoever started a run may ask it to stop: it ends at the next look at its budget with
// ProofStopped, whatever it was doing.
TEST(SirilLimits, ARunStopsWhenAskedTo) {
    std::stop_source asked;
    asked.request_stop();
    siril_settings settings;
    settings.limits.stop = asked.get_token();
    EXPECT_EQ(error_of(manyNodes(4), settings), "Proof stopped");
    // Asked while it runs on another thread; unasked, this would run for minutes.
    std::stop_source later;
    settings.limits.stop = later.get_token();
    std::thread asker([&later] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        later.request_stop();
    });
    std::istringstream in(manyNodes(34));
    std::ostringstream out;
    EXPECT_THROW(run_siril(in, out, settings), ProofStopped);
    asker.join();
    // A stop that is never asked for changes nothing, however often it is looked at.
    std::stop_source never;
    settings.limits.stop = never.get_token();
    settings.limits.stop_interval = 1;
    EXPECT_EQ(run(manyNodes(6), settings), "0 rows ending in 123456\nTouch is true\n");
    settings.limits.max_steps = 50;
    EXPECT_EQ(error_of(manyNodes(6), settings), "Touch stopped: more than 50 steps run");
}

}  // namespace
