#include "siril/deep_stack.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace {

// One thread with the deep stack serves every run made from an ordinary thread, so such a
// run pays for a hand-over, not for making a thread and its stack.
class deep_stack_worker {
public:
    static deep_stack_worker& instance() {
        // Never destroyed: the thread waits for work until the process ends.
        static deep_stack_worker* const worker = new deep_stack_worker;
        return *worker;
    }

    bool run(const std::function<void()>& work) {
        std::lock_guard<std::mutex> one_run_at_a_time(run_mutex_);
        std::exception_ptr failure;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return started_; });
            if (!deep_) return false;
            work_ = &work;
            changed_.notify_all();
            changed_.wait(lock, [this] { return work_ == nullptr; });
            failure = std::exchange(failure_, nullptr);
        }
        if (failure) std::rethrow_exception(failure);
        return true;
    }

private:
    deep_stack_worker() : thread_([this] { serve(); }) {}

    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        deep_ = onDeepStack();
        started_ = true;
        changed_.notify_all();
        if (!deep_) return;
        for (;;) {
            changed_.wait(lock, [this] { return work_ != nullptr; });
            const std::function<void()>& work = *work_;
            lock.unlock();
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            work_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool deep_ = false;
    const std::function<void()>* work_ = nullptr;
    std::exception_ptr failure_;
    DeepStackThread thread_;  // last: it starts serving once the members above exist
};

}  // namespace

bool run_on_deep_stack(const std::function<void()>& work) {
    if (onDeepStack()) {
        work();
        return true;
    }
    return deep_stack_worker::instance().run(work);
}
