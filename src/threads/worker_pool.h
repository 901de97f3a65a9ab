#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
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
// thread in index order, while later ones are still being made on the pool. At most a few
// results per worker wait to be taken, so memory stays bounded however long the list.
// Items for which onCaller(i) is true are made on the calling thread at their turn, in
// order, and never two at once (for work that shares files, such as an outside prover).
// With jobs 1 everything runs on the calling thread. What make throws is rethrown from
// here at that item's turn, after the items before it have been taken.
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

    struct Slot {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };
    const std::size_t window = static_cast<std::size_t>(jobs) * 4;
    // Not named "slots", which Qt code that includes this header reads as a keyword.
    std::vector<Slot> ring(window);
    std::mutex mutex;
    std::condition_variable ready;
    WorkerPool pool(jobs);

    std::size_t queued = 0;
    const auto queueUpTo = [&](std::size_t end) {
        for (; queued < end && queued < count; ++queued) {
            if (runsHere(queued)) continue;
            const std::size_t i = queued;
            pool.submit([&, i] {
                Slot made;
                try {
                    made.result.emplace(make(i));
                } catch (...) {
                    made.failure = std::current_exception();
                }
                std::lock_guard<std::mutex> lock(mutex);
                Slot& slot = ring[i % window];
                slot.result = std::move(made.result);
                slot.failure = made.failure;
                slot.done = true;
                ready.notify_all();
            });
        }
    };

    // The pool must not go on using the slots once this frame is left by an exception.
    struct DropOnExit {
        WorkerPool& pool;
        ~DropOnExit() {
            pool.dropPending();
            pool.waitIdle();
        }
    } dropOnExit{pool};

    queueUpTo(window);
    for (std::size_t i = 0; i < count; ++i) {
        if (runsHere(i)) {
            Result result = make(i);
            take(i, result);
        } else {
            Slot slot;
            {
                std::unique_lock<std::mutex> lock(mutex);
                Slot& waiting = ring[i % window];
                ready.wait(lock, [&] { return waiting.done; });
                slot = std::move(waiting);
                waiting = Slot{};
            }
            if (slot.failure) std::rethrow_exception(slot.failure);
            take(i, *slot.result);
        }
        queueUpTo(i + 1 + window);
    }
}
