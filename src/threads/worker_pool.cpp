/*
 * Runs queued tasks, first in first out, on a fixed set of threads. One mutex guards the queue,
 * the running count and the stop flag; work_ wakes workers for a task or the stop, and idle_ makes
 * waitIdle look again at whether anything is queued or running.
 */
#include "threads/worker_pool.h"

#include <thread>
#include <utility>

unsigned defaultJobCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

WorkerPool::WorkerPool(unsigned workers) {
    if (workers == 0) workers = defaultJobCount();
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.clear();
        stopping_ = true;
    }
    work_.notify_all();
    threads_.clear();  // joins
}

void WorkerPool::submit(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    work_.notify_one();
}

std::size_t WorkerPool::dropPending() {
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped = tasks_.size();
        tasks_.clear();
    }
    // With no task running, no worker would signal that the queue is now empty.
    idle_.notify_all();
    return dropped;
}

void WorkerPool::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void WorkerPool::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Counted under the same lock that took the task off the queue, so waitIdle cannot miss a
        // task in hand.
        ++running_;
        lock.unlock();
        try {
            task();
        } catch (...) {
            // Tasks report their own failures; one that throws must not end the worker.
        }
        // What the task captured is freed before it counts as ended, and outside the lock.
        task = nullptr;
        lock.lock();
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
}
