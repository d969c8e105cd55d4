#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cap {

// The 64-bit Mersenne Twister with the standard library's parameters: seeded alike, it draws
// the same numbers as std::mt19937_64. Ours because that one's state can only be read and
// written through iostreams, whose locale machinery alone would double the memory the program
// needs at its start. Its state text is the one libstdc++'s streams give, so a game kept by
// an earlier version that used them resumes.
class Twister64 {
  public:
    using result_type = std::uint64_t;
    static constexpr std::size_t stateSize = 312;
    static constexpr result_type defaultSeed = 5489;

    explicit Twister64(result_type value = defaultSeed) { seed(value); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }

    void seed(result_type value);
    // From a seed sequence (std::seed_seq or one like it): 624 32-bit words, two a state word,
    // the lower half first.
    template <class SeedSequence>
    void seed(SeedSequence& sequence) {
        std::array<std::uint32_t, 2 * stateSize> words;
        sequence.generate(words.begin(), words.end());
        seedFromWords(words);
    }

    result_type operator()();

    // The state words in decimal and then the position among them, each after a space but the
    // first, with nothing after the last.
    std::string stateText() const;
    // Reads stateText's form back (blanks of any kind around the numbers, as the streams took
    // them), or the other form the streams of a standard library write, the 312 words alone
    // from the oldest on, as the page's journals before this engine hold it. False, with the
    // state unchanged, for anything else.
    bool readStateText(std::string_view text);

    friend bool operator==(const Twister64&, const Twister64&) = default;

  private:
    void seedFromWords(const std::array<std::uint32_t, 2 * stateSize>& words);
    void twist();

    std::array<result_type, stateSize> state_{};
    std::size_t next_ = stateSize;
};

}  // namespace cap
