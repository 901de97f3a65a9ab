#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// An allocator whose vectors leave new elements of plain types unset when they grow by
// resize(): for storage that is written in full right after it is made, so that it is not
// cleared first. Elements given a value are made with it as usual.
template <typename T>
class UninitialisedAllocator : public std::allocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this),
                                                            place, std::forward<Args>(args)...);
    }
};
