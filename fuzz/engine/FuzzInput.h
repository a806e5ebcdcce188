#pragma once

// Splits a fuzzer's byte string into typed values: numbers and choices from
// the front, the rest as a text. Runs out gracefully (zeros, empty texts), so
// every byte string is a valid input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillrow::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size)
    {
    }

    std::uint8_t Byte()
    {
        if (bytes_.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }

    template <typename T> T Raw()
    {
        T value{};
        const std::size_t n = bytes_.size() < sizeof(T) ? bytes_.size() : sizeof(T);
        std::memcpy(&value, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return value;
    }

    // A choice in 0..count-1.
    int Pick(int count) { return static_cast<int>(Byte() % count); }

    // A text whose length is taken from one byte.
    std::string ShortText()
    {
        const std::size_t n = Byte();
        const std::size_t take = n < bytes_.size() ? n : bytes_.size();
        std::string text(bytes_.substr(0, take));
        bytes_.remove_prefix(take);
        return text;
    }

    bool Empty() const { return bytes_.empty(); }

    std::string_view Rest()
    {
        const std::string_view rest = bytes_;
        bytes_ = {};
        return rest;
    }

private:
    std::string_view bytes_;
};

// Stops the run with a message; the fuzzer records the input as a crash.
[[noreturn]] void Fail(const std::string& what);

} // namespace quillrow::fuzz
