#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TALVI_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVI_BLOCK_POOL 0
#endif
#endif
#ifndef TALVI_BLOCK_POOL
#define TALVI_BLOCK_POOL 1
#endif

namespace talvi {

// Per-thread free lists of fixed-size blocks, for small objects made and dropped again and again
// (the boxes of loose values, tweens): a freed block is the next one handed out, so a steady frame
// never reaches the general allocator. Blocks are never returned to the system; a block freed on
// another thread joins that thread's list. Under AddressSanitizer the plain allocator is used so
// that use-after-free stays visible.
template <size_t Size> class BlockPool {
  public:
    static void* allocate() {
#if TALVI_BLOCK_POOL
        Local& l = local();
        if (l.free) {
            void* p = l.free;
            l.free = *static_cast<void**>(p);
            return p;
        }
        if (l.cur + Size > l.end) refill(l);
        void* p = l.cur;
        l.cur += Size;
        return p;
#else
        return ::operator new(Size);
#endif
    }
    static void release(void* p) noexcept {
#if TALVI_BLOCK_POOL
        Local& l = local();
        *static_cast<void**>(p) = l.free;
        l.free = p;
#else
        ::operator delete(p);
#endif
    }

  private:
    static_assert(Size % alignof(std::max_align_t) == 0);
    static constexpr size_t kSlab = 64 * 1024;
    struct Local {
        void* free = nullptr;
        char* cur = nullptr;
        char* end = nullptr;
    };
    static Local& local() {
        thread_local Local l;
        return l;
    }
    static void refill(Local& l) {
        // Slabs stay listed so that they remain reachable for leak checkers, and are never freed:
        // values in static storage may be released after every static is gone.
        static auto* m = new std::mutex;
        static auto* slabs = new std::vector<char*>;
        std::lock_guard<std::mutex> lock(*m);
        slabs->push_back(static_cast<char*>(::operator new(kSlab)));
        l.cur = slabs->back();
        l.end = l.cur + kSlab;
    }
};

constexpr size_t poolSize(size_t n) {
    return (n + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

// Class-level new and delete from the pool of the class's size.
template <class T> struct Pooled {
    static void* operator new(size_t n) {
        if (n != sizeof(T)) return ::operator new(n);
        return BlockPool<poolSize(sizeof(T))>::allocate();
    }
    static void operator delete(void* p, size_t n) noexcept {
        if (n != sizeof(T)) return ::operator delete(p);
        BlockPool<poolSize(sizeof(T))>::release(p);
    }
};

// An allocator for std::allocate_shared: the object and its counts in one pooled block, which goes
// back to the pool once the last shared and weak reference is gone (so a weak reference never sees
// a newer object in its place).
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(BlockPool<poolSize(sizeof(T))>::allocate());
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1) return ::operator delete(p);
        BlockPool<poolSize(sizeof(T))>::release(p);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace talvi
