#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "threads/deep_stack_thread.h"

// Worker threads for proving many compositions at once. Every worker runs on a deep
// stack (deep_stack_thread.h), so a SIRIL proof runs where it is started instead of being
// handed to the one shared deep-stack thread.
class WorkerPool {
public:
    // workers 0: one per core.
    explicit WorkerPool(unsigned workers = 0);
    // Drops the tasks not yet started and waits for the running ones.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    // Queues a task. A task must not throw: what it throws is dropped.
    void submit(std::function<void()> task);
    // Drops every task not yet started; returns how many were dropped.
    std::size_t dropPending();
    // Waits until every task submitted so far has ended or been dropped.
    void waitIdle();

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    unsigned running_ = 0;
    bool stopping_ = false;
    std::vector<DeepStackThread> threads_;
};

// The number of cores, at least 1.
unsigned defaultJobCount();

// Makes make(i) for every i below count and hands each to take(i, result) on the calling
// thread in index order, while later ones are still being made on the pool. At most
// kResultsPerWorker results per worker wait to be taken, so memory stays bounded however
// long the list; that many keep the workers busy while one slow item holds up the taking.
// Items for which onCaller(i) is true are made on the calling thread at their turn, in
// order, and never two at once (for work that shares files, such as an outside prover);
// onCaller is asked for every item on the calling thread before any is made.
// With jobs 1 everything runs on the calling thread. What make throws is rethrown from
// here at that item's turn, after the items before it have been taken.
inline constexpr std::size_t kResultsPerWorker = 32;

template <typename Result>
void forEachInOrder(std::size_t count, unsigned jobs,
                    const std::function<Result(std::size_t)>& make,
                    const std::function<void(std::size_t, Result&)>& take,
                    const std::function<bool(std::size_t)>& onCaller = {}) {
    const auto runsHere = [&](std::size_t i) { return onCaller && onCaller(i); };
    if (jobs == 0) jobs = defaultJobCount();
    if (jobs <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            Result result = make(i);
            take(i, result);
        }
        return;
    }

    // Each worker claims the next item not yet claimed and makes it, as long as it lies
    // within the window of results that may wait; the caller takes them in order. The
    // common path takes no lock: a result is published by its slot's flag and the room in
    // the window by the count taken, and a thread that finds what it needs not there yet
    // looks again for a few microseconds before it sleeps. Threads only lock and wake one
    // another when one sleeps: the caller for the item it needs next, a worker for room in
    // the window. (Each side publishes before it looks whether the other sleeps, and sleeps
    // only after saying so under the lock, so no wake is missed.)
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr failure;
        std::atomic<bool> done{false};
    };
    const std::size_t window = static_cast<std::size_t>(jobs) * kResultsPerWorker;
    const std::size_t wakeEvery = window / 8;
    // Not named "slots", which Qt code that includes this header reads as a keyword.
    std::vector<Slot> ring(window);
    // Asked here, on the calling thread, once for each item.
    std::vector<bool> callerMakes(count);
    for (std::size_t i = 0; i < count; ++i) callerMakes[i] = runsHere(i);
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> taken{0};        // items taken
    std::atomic<std::size_t> awaited{count};  // the item the caller sleeps for, if any
    std::atomic<unsigned> workersWaiting{0};  // workers sleeping for room
    std::atomic<bool> stopping{false};
    const auto soon = [](const auto& ready) {
        for (int look = 0; look < 200; ++look) {
            if (ready()) return true;
            std::this_thread::yield();
        }
        return false;
    };

    const auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            const auto room = [&] { return stopping.load() || i < taken.load() + window; };
            if (!room() && !soon(room)) {
                std::unique_lock<std::mutex> lock(mutex);
                ++workersWaiting;
                changed.wait(lock, room);
                --workersWaiting;
            }
            if (stopping.load()) return;
            if (callerMakes[i]) continue;
            Slot& slot = ring[i % window];
            slot.result.reset();  // what the caller took from here last
            try {
                slot.result.emplace(make(i));
            } catch (...) {
                slot.failure = std::current_exception();
            }
            slot.done.store(true);
            if (awaited.load() == i) {
                { std::lock_guard<std::mutex> lock(mutex); }
                changed.notify_all();
            }
        }
    };

    WorkerPool pool(jobs);
    // The workers must not go on using the slots once this frame is left by an exception.
    struct StopOnExit {
        WorkerPool& pool;
        std::mutex& mutex;
        std::condition_variable& changed;
        std::atomic<bool>& stopping;
        ~StopOnExit() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping.store(true);
            }
            changed.notify_all();
            pool.waitIdle();
        }
    } stopOnExit{pool, mutex, changed, stopping};
    for (unsigned w = 0; w < jobs; ++w) pool.submit(work);

    for (std::size_t i = 0; i < count; ++i) {
        if (callerMakes[i]) {
            Result result = make(i);
            take(i, result);
        } else {
            Slot& waiting = ring[i % window];
            const auto made = [&] { return waiting.done.load(); };
            if (!made() && !soon(made)) {
                std::unique_lock<std::mutex> lock(mutex);
                awaited.store(i);
                changed.wait(lock, made);
                awaited.store(count);
            }
            if (waiting.failure) std::rethrow_exception(waiting.failure);
            // Taken where it lies: the worker that next uses the slot frees it, so what a
            // worker allocated is mostly freed on a worker, not all on this thread. The
            // slot is reused only once the count below moves on.
            take(i, *waiting.result);
            waiting.done.store(false);
        }
        taken.store(i + 1);
        // Sleeping workers are woken when an eighth of the window has room, not for every
        // item taken, so that they go on in a batch.
        if (workersWaiting.load() > 0 && (i + 1) % wakeEvery == 0) {
            { std::lock_guard<std::mutex> lock(mutex); }
            changed.notify_all();
        }
    }
}
