#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// Room for a touch whose symbols recurse as deep as the SIRIL interpreter's depth limit
// allows. The memory is only reserved: pages are used as the recursion reaches them.
inline constexpr std::size_t kDeepStackBytes = 256u * 1024 * 1024;

// A thread whose stack is kDeepStackBytes deep, joined when the object goes. Where the
// system cannot give a thread such a stack, it runs on an ordinary one and onDeepStack()
// stays false there.
class DeepStackThread {
public:
    explicit DeepStackThread(std::function<void()> body);
    ~DeepStackThread();
    DeepStackThread(DeepStackThread&&) noexcept;
    DeepStackThread& operator=(DeepStackThread&&) noexcept;
    DeepStackThread(const DeepStackThread&) = delete;
    DeepStackThread& operator=(const DeepStackThread&) = delete;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// True on a thread that DeepStackThread started with its deep stack.
bool onDeepStack();

// Runs work to its end on a deep stack: right here on a thread that has one, otherwise on
// a DeepStackThread of its own while the caller waits. Passes on whatever work throws. For
// a command that runs many SIRIL proofs in turn: it enters the deep stack once, where each
// proof started from an ordinary thread would be handed over to another thread.
void runOnDeepStack(const std::function<void()>& work);
