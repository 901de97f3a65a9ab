#include "siril/deep_stack.h"

#include <exception>

#if defined(__unix__) || defined(__APPLE__) || defined(_WIN32)
#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// One thread with the deep stack serves every run, so a run pays for a hand-over, not
// for making a thread and its stack.
class deep_stack_worker {
public:
    static deep_stack_worker* instance() {
        // Never destroyed: the thread waits for work until the process ends.
        static deep_stack_worker* const worker = make();
        return worker;
    }

    void run(const std::function<void()>& work) {
        std::lock_guard<std::mutex> one_run_at_a_time(run_mutex_);
        std::exception_ptr failure;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_ = &work;
            changed_.notify_all();
            changed_.wait(lock, [this] { return work_ == nullptr; });
            failure = std::exchange(failure_, nullptr);
        }
        if (failure) std::rethrow_exception(failure);
    }

private:
    static deep_stack_worker* make() {
        auto* worker = new deep_stack_worker;
        if (!start_thread(worker)) {
            delete worker;
            return nullptr;
        }
        return worker;
    }

#if defined(_WIN32)
    // The stack size is a reservation: pages are committed only as the recursion
    // reaches them, as on the other systems.
    static bool start_thread(deep_stack_worker* worker) {
        const HANDLE thread = CreateThread(nullptr, kDeepStackBytes, serve_thread, worker,
                                           STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread == nullptr) return false;
        CloseHandle(thread);
        return true;
    }

    static DWORD WINAPI serve_thread(LPVOID argument) {
        serve(argument);
        return 0;
    }
#else
    static bool start_thread(deep_stack_worker* worker) {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return false;
        pthread_t thread;
        const bool started = pthread_attr_setstacksize(&attributes, kDeepStackBytes) == 0 &&
                             pthread_create(&thread, &attributes, serve, worker) == 0;
        pthread_attr_destroy(&attributes);
        if (started) pthread_detach(thread);
        return started;
    }
#endif

    static void* serve(void* argument) {
        auto* worker = static_cast<deep_stack_worker*>(argument);
        std::unique_lock<std::mutex> lock(worker->mutex_);
        for (;;) {
            worker->changed_.wait(lock, [worker] { return worker->work_ != nullptr; });
            const std::function<void()>& work = *worker->work_;
            lock.unlock();
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            worker->failure_ = failure;
            worker->work_ = nullptr;
            worker->changed_.notify_all();
        }
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* work_ = nullptr;
    std::exception_ptr failure_;
};

}  // namespace

bool run_on_deep_stack(const std::function<void()>& work) {
    deep_stack_worker* worker = deep_stack_worker::instance();
    if (worker == nullptr) return false;
    worker->run(work);
    return true;
}

#else

bool run_on_deep_stack(const std::function<void()>&) {
    return false;
}

#endif
