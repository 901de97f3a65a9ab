#include "threads/deep_stack_thread.h"

#include <system_error>
#include <thread>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#define VELMORA_PTHREADS 1
#endif

namespace {

thread_local bool deepStack = false;

}  // namespace

struct DeepStackThread::Handle {
    std::function<void()> body;
#if defined(VELMORA_PTHREADS)
    pthread_t thread{};
    bool started = false;
#endif
    std::thread fallback;

    static void run(Handle& handle, bool deep) {
        deepStack = deep;
        handle.body();
    }

    static void* startDeep(void* argument) {
        run(*static_cast<Handle*>(argument), true);
        return nullptr;
    }
};

DeepStackThread::DeepStackThread(std::function<void()> body)
    : handle_(std::make_unique<Handle>()) {
    handle_->body = std::move(body);
#if defined(VELMORA_PTHREADS)
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        handle_->started = pthread_attr_setstacksize(&attributes, kDeepStackBytes) == 0 &&
                           pthread_create(&handle_->thread, &attributes, Handle::startDeep,
                                          handle_.get()) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (handle_->started) return;
#endif
    Handle* handle = handle_.get();
    handle_->fallback = std::thread([handle] { Handle::run(*handle, false); });
}

DeepStackThread::~DeepStackThread() {
    if (!handle_) return;
#if defined(VELMORA_PTHREADS)
    if (handle_->started) {
        pthread_join(handle_->thread, nullptr);
        return;
    }
#endif
    if (handle_->fallback.joinable()) handle_->fallback.join();
}

DeepStackThread::DeepStackThread(DeepStackThread&&) noexcept = default;
DeepStackThread& DeepStackThread::operator=(DeepStackThread&& other) noexcept {
    if (this != &other) {
        DeepStackThread old(std::move(*this));
        handle_ = std::move(other.handle_);
    }
    return *this;
}

bool onDeepStack() {
    return deepStack;
}
