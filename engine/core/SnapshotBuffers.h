#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace talvi {

// Storage for snapshot walks (a list walked as it was when the walk began, so its members may add
// or remove members while it runs). Each nesting depth keeps its buffer between walks, so a steady
// frame copies into storage that is already there and allocates nothing. Main thread only.
template <class T> class SnapshotBuffers {
  public:
    // Calls fn(const T&) on each element of `from` as it stood when the walk began. The snapshot holds
    // its elements (shared pointers keep members alive) until the walk ends.
    template <class Range, class Fn> void walk(const Range& from, Fn&& fn) {
        if (depth_ == buffers_.size()) buffers_.emplace_back(); // a deque keeps outer buffers in place
        auto& buffer = buffers_[depth_];
        // As much room as the list has: a list made roomy up front (the notes of a song) makes its
        // walks roomy too, and one that grows costs one allocation here for each of its own.
        if constexpr (requires { from.capacity(); })
            if (buffer.capacity() < from.capacity()) buffer.reserve(from.capacity());
        buffer.assign(std::begin(from), std::end(from));
        ++depth_;
        struct Done {
            SnapshotBuffers* self;
            std::vector<T>* buffer;
            ~Done() {
                buffer->clear(); // keeps the capacity
                --self->depth_;
            }
        } done{this, &buffer};
        for (const auto& item : buffer)
            fn(item);
    }

  private:
    std::deque<std::vector<T>> buffers_;
    size_t depth_ = 0;
};

} // namespace talvi
