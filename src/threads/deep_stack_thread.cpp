/*
 * Runs a function on a thread of its own with a stack of kDeepStackBytes, using the system's
 * thread calls and falling back to std::thread where they fail or are not there. The thread works
 * from a raw pointer to the heap-held Handle, so the destructor joins it before the Handle is
 * freed. A thread-local flag, set before the function starts, lets runOnDeepStack do nested work
 * in place.
 */
#include "threads/deep_stack_thread.h"

#include <exception>
#include <thread>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#endif

namespace {

thread_local bool deepStack = false;

}  // namespace

struct DeepStackThread::Handle {
    std::function<void()> body;
#if defined(_WIN32)
    HANDLE thread = nullptr;
#elif defined(__unix__) || defined(__APPLE__)
    pthread_t thread{};
    bool started = false;
#endif
    std::thread fallback;

    // Nothing here catches what body throws, so a body that may throw has to catch it itself, as
    // the one in runOnDeepStack does.
    static void run(Handle& handle, bool deep) {
        deepStack = deep;
        handle.body();
    }

#if defined(_WIN32)
    static DWORD WINAPI startDeep(LPVOID argument) {
        run(*static_cast<Handle*>(argument), true);
        return 0;
    }

    // The stack size is a reservation: pages are committed only as the recursion reaches
    // them, as on the other systems.
    bool startDeepThread() {
        thread = CreateThread(nullptr, kDeepStackBytes, startDeep, this,
                              STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        return thread != nullptr;
    }

    bool joinDeepThread() {
        if (thread == nullptr) return false;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return true;
    }
#elif defined(__unix__) || defined(__APPLE__)
    static void* startDeep(void* argument) {
        run(*static_cast<Handle*>(argument), true);
        return nullptr;
    }

    bool startDeepThread() {
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return false;
        // A refused stack size skips pthread_create and leaves started false, which sends the
        // constructor to the fallback.
        started = pthread_attr_setstacksize(&attributes, kDeepStackBytes) == 0 &&
                  pthread_create(&thread, &attributes, startDeep, this) == 0;
        pthread_attr_destroy(&attributes);
        return started;
    }

    bool joinDeepThread() {
        if (!started) return false;
        pthread_join(thread, nullptr);
        return true;
    }
#else
    bool startDeepThread() {
        return false;
    }
    bool joinDeepThread() {
        return false;
    }
#endif
};

DeepStackThread::DeepStackThread(std::function<void()> body) : handle_(std::make_unique<Handle>()) {
    handle_->body = std::move(body);
    if (handle_->startDeepThread()) return;
    // The lambda holds the Handle's address rather than this, since a move changes the
    // DeepStackThread but leaves the Handle where it is.
    Handle* handle = handle_.get();
    handle_->fallback = std::thread([handle] { Handle::run(*handle, false); });
}

DeepStackThread::~DeepStackThread() {
    if (!handle_) return;
    if (handle_->joinDeepThread()) return;
    if (handle_->fallback.joinable()) handle_->fallback.join();
}

DeepStackThread::DeepStackThread(DeepStackThread&&) noexcept = default;

DeepStackThread& DeepStackThread::operator=(DeepStackThread&& other) noexcept {
    if (this != &other) {
        // The thread held so far is joined when old goes out of scope, so an assignment waits for
        // its body to end.
        DeepStackThread old(std::move(*this));
        handle_ = std::move(other.handle_);
    }
    return *this;
}

bool onDeepStack() {
    return deepStack;
}

void runOnDeepStack(const std::function<void()>& work) {
    if (onDeepStack()) {
        work();
        return;
    }
    // Written on the other thread and read only after the join, so it needs no lock.
    std::exception_ptr failure;
    {
        DeepStackThread thread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }  // joined
    if (failure) std::rethrow_exception(failure);
}
