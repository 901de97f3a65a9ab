#pragma once

// The main of the programs that measure against the limit: checks the limit loop first,
// names in the context how it applies a change and how many cores the machine has, runs
// the benchmarks, and ends with the growth of the cost per row in each family of sizes
// (benchmarks named FAMILY/SIZE): the time a row at the largest size over that at the
// smallest, for the provers and for the limit loop on the same rows.
int runAgainstLimit(int argc, char** argv);
