// Where a word may break: a rule-based syllable split, refined by Liang-style patterns. Words are 8-bit text in
// the language's code page and already lower-case.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kHyphEnglish = 9;

// The word with a "-" at every syllable boundary the vowels and consonants suggest (English strips its
// prefixes first). Words of 3 characters or fewer come back unchanged.
std::string SyllablePrePass(std::string_view word, bool english);

// The first 1-based position at which letters ("?" standing for any character but ".") occur in text; 0 when
// they never do.
int32_t FindPatternMatch(std::string_view letters, std::string_view text);

// The break positions of a hyphenated word: for each "-", the count of other characters before it.
void HyphenPositions(std::string_view hyphenated, std::vector<int32_t>& positions);

// A language's patterns, indexed by their letters. Each pattern counts at its first match in a word only, and
// the value at a place is the greatest any pattern gives it, so patterns with the same letters fold into one
// entry without changing a result.
class THyphPatterns {
public:
    // In file order; a line without letters is ignored.
    void Add(std::string_view pattern);
    int32_t Count() const { return count_; }

    // The pre-pass split, its hyphens kept, moved or dropped as the pattern values at them allow.
    std::string Apply(std::string_view word, bool english) const;

private:
    struct TNode {
        uint8_t ch = 0;
        int32_t firstChild = -1;
        int32_t next = -1;
        int32_t values = -1;  // index into values_: one value (-1 none) per gap from before the first letter on
    };
    int32_t Child(int32_t node, uint8_t ch) const;
    int32_t AddChild(int32_t node, uint8_t ch);
    void Raise(std::vector<int8_t>& values, size_t at, const std::vector<int8_t>& given) const;

    std::vector<TNode> nodes_{TNode{}};
    int32_t rootChildren_[256];
    bool rootReady_ = false;
    std::vector<std::vector<int8_t>> values_;
    std::vector<std::string> wildcards_;  // patterns with "?" are matched one by one
    int32_t count_ = 0;
    mutable std::vector<uint32_t> stamps_;  // the node counted in the word of this generation already
    mutable uint32_t generation_ = 0;
};
