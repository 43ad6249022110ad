#pragma once
// A word-at-a-time 64-bit digest (multiply-rotate mixing): fast enough to run over a whole
// terrain each time a mesh is asked for. Names cache files and checks that they are whole.
#include <cstdint>
#include <cstring>
#include <vector>

namespace Platform::detail {

class NavDigest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t offset = 0;
        for (; offset + 8 <= size; offset += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + offset, 8);
            Mix(word);
        }
        std::uint64_t tail = 0;
        if (size > offset) std::memcpy(&tail, bytes + offset, size - offset);
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void Value(const T& value) { Bytes(&value, sizeof(T)); }
    template <class T>
    void Values(const std::vector<T>& values) {
        Value(values.size());
        Bytes(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t Finish() const {
        std::uint64_t h = state_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return h;
    }

private:
    static std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }
    void Mix(std::uint64_t word) {
        word *= 0x87c37b91114253d5ULL;
        word = RotateLeft(word, 31);
        word *= 0x4cf5ad432745937fULL;
        state_ ^= word;
        state_ = RotateLeft(state_, 27) * 5 + 0x52dce729;
    }
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

} // namespace Platform::detail
