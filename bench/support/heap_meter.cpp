/*
 * Replaces the global operator new and delete to measure how far the heap grows while a HeapMeter
 * exists. Counted blocks add their usable size to a running total and take it off when released;
 * the highest total is the peak. The counters are shared by the whole program, so only one meter
 * should run at a time.
 */
#include "support/heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> metering{false};
std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> peak{0};

void count(std::int64_t bytes) {
    const std::int64_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once peak is at least now, whichever thread
    // raised it.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

HeapMeter::HeapMeter() {
    held = 0;
    peak = 0;
    metering = true;
}

HeapMeter::~HeapMeter() {
    metering = false;
}

std::int64_t HeapMeter::peakBytes() const {
    return peak.load();
}

// The array and nothrow forms of the standard library forward to these.
void* operator new(std::size_t size) {
    // malloc may return null for zero bytes, which would look like exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (metering.load(std::memory_order_relaxed))
        count(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}

void operator delete(void* block) noexcept {
    // The size has to be read before the block is freed.
    if (block != nullptr && metering.load(std::memory_order_relaxed))
        count(-static_cast<std::int64_t>(malloc_usable_size(block)));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    ::operator delete(block);
}
