#include "platform/twister64.h"

#include <charconv>
#include <system_error>

namespace cap {

namespace {

// The parameters of the 64-bit engine: word size 64, degree 312, middle word 156, 31 bits in the
// lower part of a word, and the twist matrix's bottom row, tempering shifts and masks and the
// seeding multiplier.
constexpr std::size_t middle = 156;
constexpr std::uint64_t lowerMask = (std::uint64_t{1} << 31) - 1;
constexpr std::uint64_t upperMask = ~lowerMask;
constexpr std::uint64_t twistRow = 0xb5026f5aa96619e9ULL;
constexpr std::uint64_t seedMultiplier = 6364136223846793005ULL;

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

void Twister64::seed(result_type value) {
    state_[0] = value;
    for (std::size_t i = 1; i < stateSize; ++i) {
        const std::uint64_t before = state_[i - 1];
        state_[i] = seedMultiplier * (before ^ (before >> 62)) + i;
    }
    next_ = stateSize;
}

void Twister64::seedFromWords(const std::array<std::uint32_t, 2 * stateSize>& words) {
    bool allZero = true;
    for (std::size_t i = 0; i < stateSize; ++i) {
        state_[i] = words[2 * i] | (std::uint64_t{words[2 * i + 1]} << 32);
        allZero = allZero && (state_[i] & (i == 0 ? upperMask : ~std::uint64_t{0})) == 0;
    }
    // Only the upper bits of the first word take part in the recurrence: with them and every
    // other word zero, the engine would draw zeros for ever.
    if (allZero) state_[0] = std::uint64_t{1} << 63;
    next_ = stateSize;
}

void Twister64::twist() {
    // In place: a word's partners further on are still the old generation's, those behind it
    // (from the wrap) already the new one's, as the recurrence wants.
    for (std::size_t i = 0; i < stateSize; ++i) {
        const std::uint64_t joined =
            (state_[i] & upperMask) | (state_[(i + 1) % stateSize] & lowerMask);
        state_[i] =
            state_[(i + middle) % stateSize] ^ (joined >> 1) ^ ((joined & 1) != 0 ? twistRow : 0);
    }
    next_ = 0;
}

Twister64::result_type Twister64::operator()() {
    if (next_ >= stateSize) twist();
    std::uint64_t z = state_[next_++];
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    z ^= z >> 43;
    return z;
}

std::string Twister64::stateText() const {
    std::string text;
    text.reserve((stateSize + 1) * 21);
    char digits[24];
    const auto put = [&](std::uint64_t value) {
        if (!text.empty()) text += ' ';
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, result.ptr);
    };
    for (const std::uint64_t word : state_)
        put(word);
    put(next_);
    return text;
}

bool Twister64::readStateText(std::string_view text) {
    std::array<std::uint64_t, stateSize + 1> numbers{};
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        while (at != end && isBlank(*at))
            ++at;
        if (at == end) break;
        if (count == numbers.size()) return false;
        const auto [stop, error] = std::from_chars(at, end, numbers[count]);
        if (error != std::errc{}) return false;
        // Numbers run together only with a blank between them.
        if (stop != end && !isBlank(*stop)) return false;
        at = stop;
        ++count;
    }
    // The page's standard library wrote the words alone, the oldest first, which is the state
    // right before a twist.
    if (count == stateSize) numbers[stateSize] = stateSize;
    if (count < stateSize || numbers[stateSize] > stateSize) return false;
    for (std::size_t i = 0; i < stateSize; ++i)
        state_[i] = numbers[i];
    next_ = static_cast<std::size_t>(numbers[stateSize]);
    return true;
}

}  // namespace cap
