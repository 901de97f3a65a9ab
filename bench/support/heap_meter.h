#pragma once

#include <cstdint>

// Counts the heap a stretch of code takes at its peak: operator new and delete are replaced
// in every benchmark program that links this, and count only while a meter is running.
// The benchmarks run their timed loops with no meter and meter one extra, untimed proof.
class HeapMeter {
public:
    HeapMeter();
    ~HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    // The most bytes held at once since the meter started, beyond what was held before.
    std::int64_t peakBytes() const;
};
