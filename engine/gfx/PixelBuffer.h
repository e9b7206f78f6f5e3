/*
 * Keeps a growable byte array on the C heap: reserve() gets new room with realloc and the
 * destructor hands the block to free. Copies go through assign(), while moves only swap the three
 * members and leave the source holding a valid state.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

namespace talvi {

// Bytes of pixels in one malloc'd block, with the few vector operations pixel code uses. Unlike a
// vector it can adopt the block a decoder returns, so a decoded picture is never copied: for a large
// sheet the copy doubled the memory it took to load.
class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(std::initializer_list<uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    PixelBuffer(const std::vector<uint8_t>& bytes) { assign(bytes.data(), bytes.data() + bytes.size()); }
    PixelBuffer(const PixelBuffer& o) { assign(o.begin(), o.end()); }
    PixelBuffer(PixelBuffer&& o) noexcept { swap(o); }
    PixelBuffer& operator=(const PixelBuffer& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&& o) noexcept {
        // The temporary takes o's block, trades it for ours and frees our old one as it dies.
        // Moving a buffer onto itself therefore keeps its bytes.
        PixelBuffer(std::move(o)).swap(*this);
        return *this;
    }
    PixelBuffer& operator=(std::initializer_list<uint8_t> bytes) {
        assign(bytes.begin(), bytes.end());
        return *this;
    }
    ~PixelBuffer() { std::free(data_); }

    // Takes ownership of `size` bytes allocated with malloc (as stb_image's are).
    static PixelBuffer adopt(uint8_t* block, size_t size) {
        PixelBuffer b;
        b.data_ = block;
        b.size_ = b.capacity_ = size;
        return b;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    uint8_t& operator[](size_t i) { return data_[i]; }
    const uint8_t& operator[](size_t i) const { return data_[i]; }
    uint8_t* begin() { return data_; }
    uint8_t* end() { return data_ + size_; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }

    void reserve(size_t n) {
        if (n <= capacity_) return;
        auto* grown = static_cast<uint8_t*>(std::realloc(data_, n));
        // When realloc fails the old block is still allocated, so data_ is overwritten only after
        // this check.
        if (!grown) throw std::bad_alloc();
        data_ = grown;
        capacity_ = n;
    }
    void resize(size_t n, uint8_t value = 0) {
        reserve(n);
        if (n > size_) std::memset(data_ + size_, value, n - size_);
        size_ = n;
    }
    void assign(size_t n, uint8_t value) {
        // With the size at zero, resize() fills all n bytes, not just those past the old end.
        size_ = 0;
        resize(n, value);
    }
    void assign(const uint8_t* first, const uint8_t* last) {
        size_t n = size_t(last - first);
        // A range longer than the capacity cannot lie inside this block, so the old block may go
        // before the copy. A shorter one may overlap it, hence memmove.
        if (n > capacity_) {
            PixelBuffer fresh;
            fresh.reserve(n);
            swap(fresh);
        }
        if (n) std::memmove(data_, first, n);
        size_ = n;
    }
    void push_back(uint8_t v) {
        // Capacity goes 0, 64, 128; an adopted block of 100 bytes grows to 200.
        if (size_ == capacity_) reserve(std::max<size_t>(64, capacity_ * 2));
        data_[size_++] = v;
    }
    void clear() { size_ = 0; }
    // Frees memory only after clear() or the like; a buffer with bytes in it keeps its spare
    // capacity.
    void shrink_to_fit() {
        if (size_ == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
        }
    }
    void swap(PixelBuffer& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }
    bool operator==(const PixelBuffer& o) const {
        // Empty buffers are equal without a memcmp, as their pointers may be null.
        return size_ == o.size_ && (size_ == 0 || std::memcmp(data_, o.data_, size_) == 0);
    }

  private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

} // namespace talvi
