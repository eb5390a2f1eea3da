// The syllable pre-pass and the pattern pass. A place's value below zero means no pattern spoke; an even value
// forbids a break there, an odd one favours it.
#include "tools/hyphenation/HyphenationPatterns.h"

#include <algorithm>
#include <cstring>

namespace {

// Breaks a word in two passes. SyllablePrePass guesses hyphens from vowels, consonants and, for
// English, known prefixes; Apply then checks each guess against the values of the patterns found
// in the word and keeps, moves or drops it, but adds none of its own. HyphenPositions turns the
// hyphenated text into character counts. Add files patterns in a letter tree, or in a separate
// list when they contain '?'. Words are compared byte by byte and must come in lower case. Apply
// changes the stamps kept in the object although it is const, so two threads must not run it on
// one object.
struct TPrefix {
    const char* prefix;
    const char* hyphenated;
};
// The first match wins, so a longer prefix has to stand before a shorter one it begins with:
// "under" before "un", "des" before "de".
constexpr TPrefix kEnglishPrefixes[] = {
    {"after", "af-ter-"}, {"air", "air-"},        {"anti", "an-ti-"},  {"under", "un-der-"}, {"over", "over-"},
    {"trans", "trans-"},  {"back", "back-"},      {"un", "un-"},       {"in", "in-"},        {"non", "non-"},
    {"re", "re-"},        {"out", "out-"},        {"per", "per-"},     {"psycho", "psy-cho-"}, {"sub", "sub-"},
    {"sup", "sup-"},      {"para", "para-"},      {"semi", "semi-"},   {"pre", "pre-"},      {"tele", "tele-"},
    {"en", "en-"},        {"des", "des-"},        {"dis", "dis-"},     {"de", "de-"},        {"mis", "mis-"},
    {"micro", "mi-cro-"}, {"stereo", "stereo-"},
};

bool IsVowel(uint8_t c) {
    switch (c) {
        case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return true;
        default: break;
    }
    return (c >= 0xE0 && c <= 0xE6) || (c >= 0xE8 && c <= 0xEF) || (c >= 0xF2 && c <= 0xF6) ||
           (c >= 0xF8 && c <= 0xFD);
}

bool IsConsonant(uint8_t c) {
    return !IsVowel(c);
}

// Neither 0 nor -1 is in any of these groups: both leave a guessed hyphen where it is. So does 1,
// which is too weak to draw a hyphen from elsewhere.
bool Forbids(int v) {
    return v == 2 || v == 4 || v == 6 || v == 8;
}

bool Strong(int v) {
    return v == 5 || v == 7 || v == 9;
}

bool Favours(int v) {
    return v == 3 || Strong(v);
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A consonant before the first vowel cannot end a syllable.
void DropHyphensBeforeFirstVowel(std::string& result) {
    // Stops at the first vowel: "s-tra" becomes "stra", and a word without vowels loses its
    // hyphens.
    for (size_t i = 0; i < result.size(); ++i) {
        const auto c = static_cast<uint8_t>(result[i]);
        if (c == '-') continue;
        if (IsVowel(c)) return;
        if (i + 1 < result.size() && result[i + 1] == '-') result.erase(i + 1, 1);
    }
}

}  // namespace

std::string SyllablePrePass(std::string_view word, bool english) {
    std::string result(word);
    if (word.size() <= 3) return result;
    const std::string_view w = word;
    if (english) {
        for (const TPrefix& p : kEnglishPrefixes) {
            const size_t n = std::strlen(p.prefix);
            // The word must be longer than the prefix, or it would end in a hyphen. The rest goes
            // through the whole pass again and may lose a further prefix: "undergo" gives
            // "un-der-" and "go", which is too short to be split.
            if (w.size() > n && w.substr(0, n) == p.prefix)
                return std::string(p.hyphenated) + SyllablePrePass(word.substr(n), english);
        }
    }
    // 1-based a over w; result holds hyphens only to the right of a, so w[a] is result[a] too.
    auto at = [&](int32_t k) { return static_cast<uint8_t>(w[static_cast<size_t>(k - 1)]); };
    // Takes one syllable per turn off the end. English "window": 'w', the vowel 'o' and one
    // consonant 'd' are passed, a stops at 3 and the hyphen makes "win-dow"; the next turn reaches
    // the start and adds nothing.
    int32_t a = static_cast<int32_t>(w.size());
    while (a > 0) {
        int32_t c = 0;
        while (a > 0 && IsConsonant(at(a))) {
            --a;
            ++c;
        }
        int32_t taken = 0;
        if (english) {
            if (a > 0 && IsVowel(at(a))) --a;
            if (a > 0 && IsConsonant(at(a))) {
                --a;
                ++c;
            }
            taken = c;
        } else {
            while (a > 0 && IsVowel(at(a))) --a;
            // Outside English the syllable takes the consonants before its vowels but leaves the
            // one that follows the previous vowel: in "fenster" it takes 't' and 's', stops at 'n'
            // and gives "fen-ster". A single consonant is always taken.
            while (a > 0 && IsConsonant(at(a))) {
                if (taken == 0 || a == 1 || IsConsonant(at(a - 1))) {
                    --a;
                    ++taken;
                } else {
                    break;
                }
            }
        }
        // Keeps at least two letters before the hyphen and three characters after it.
        if (a > 1 && a < static_cast<int32_t>(result.size()) - 2 && taken > 0)
            result.insert(static_cast<size_t>(a), 1, '-');
    }
    DropHyphensBeforeFirstVowel(result);
    return result;
}

// Gives the 1-based place of the first match, 0 for none. '?' does not match '.', the mark Apply
// puts at both ends of the word, so a wildcard cannot reach past the word.
int32_t FindPatternMatch(std::string_view letters, std::string_view text) {
    if (letters.empty() || text.size() < letters.size()) return 0;
    for (size_t i = 0; i + letters.size() <= text.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < letters.size() && match; ++k)
            match = letters[k] == text[i + k] || (letters[k] == '?' && text[i + k] != '.');
        if (match) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

// Hyphens at either end and doubled ones give no position: "-ab--cd-" yields just 2.
void HyphenPositions(std::string_view hyphenated, std::vector<int32_t>& positions) {
    positions.clear();
    int32_t letters = 0;
    int32_t total = 0;
    for (char c : hyphenated)
        if (c != '-') ++total;
    for (char c : hyphenated) {
        if (c != '-') {
            ++letters;
        } else if (letters > 0 && letters < total && (positions.empty() || positions.back() < letters)) {
            positions.push_back(letters);
        }
    }
}

int32_t THyphPatterns::Child(int32_t node, uint8_t ch) const {
    if (node == 0) return rootReady_ ? rootChildren_[ch] : -1;
    for (int32_t c = nodes_[static_cast<size_t>(node)].firstChild; c >= 0; c = nodes_[static_cast<size_t>(c)].next)
        if (nodes_[static_cast<size_t>(c)].ch == ch) return c;
    return -1;
}

int32_t THyphPatterns::AddChild(int32_t node, uint8_t ch) {
    if (!rootReady_) {
        std::fill(std::begin(rootChildren_), std::end(rootChildren_), -1);
        rootReady_ = true;
    }
    const int32_t found = Child(node, ch);
    if (found >= 0) return found;
    const auto index = static_cast<int32_t>(nodes_.size());
    TNode child;
    child.ch = ch;
    if (node == 0) {
        rootChildren_[ch] = index;
    } else {
        child.next = nodes_[static_cast<size_t>(node)].firstChild;
        nodes_[static_cast<size_t>(node)].firstChild = index;
    }
    nodes_.push_back(child);
    return index;
}

// Splits the pattern into letters and one value for each gap, ends included: "a1b2c" gives "abc"
// and -1, 1, 2, -1. Of several digits in one gap the largest counts. The tree follows exact bytes,
// so a pattern with '?' is kept as text and split again in Apply.
void THyphPatterns::Add(std::string_view pattern) {
    std::string letters;
    std::vector<int8_t> values(1, -1);
    for (char c : pattern) {
        if (IsAsciiDigit(c)) {
            values.back() = std::max<int8_t>(values.back(), static_cast<int8_t>(c - '0'));
        } else {
            letters += c;
            values.push_back(-1);
        }
    }
    if (letters.empty()) return;
    ++count_;
    if (letters.find('?') != std::string::npos) {
        wildcards_.emplace_back(pattern);
        return;
    }
    int32_t node = 0;
    for (char c : letters) node = AddChild(node, static_cast<uint8_t>(c));
    TNode& n = nodes_[static_cast<size_t>(node)];
    if (n.values < 0) {
        n.values = static_cast<int32_t>(values_.size());
        values_.push_back(values);
    } else {
        std::vector<int8_t>& old = values_[static_cast<size_t>(n.values)];
        // The same node means the same letters, so both lists have the same length.
        for (size_t k = 0; k < old.size(); ++k) old[k] = std::max(old[k], values[k]);
    }
}

void THyphPatterns::Raise(std::vector<int8_t>& values, size_t at, const std::vector<int8_t>& given) const {
    // A pattern has one value more than letters; when it ends on the closing dot, that last value
    // falls outside and is left out.
    for (size_t k = 0; k < given.size() && at + k < values.size(); ++k)
        values[at + k] = std::max(values[at + k], given[k]);
}

std::string THyphPatterns::Apply(std::string_view word, bool english) const {
    std::string h = SyllablePrePass(word, english);
    std::string d;
    d.reserve(word.size() + 2);
    d += '.';
    d += word;
    d += '.';
    // values[j]: the value before d's character j (0-based), so values[q] is the one before the word's q-th.
    std::vector<int8_t> values(d.size(), -1);
    if (stamps_.size() != nodes_.size()) {
        stamps_.assign(nodes_.size(), 0);
        generation_ = 0;
    }
    // A new number per word makes all old stamps stale without clearing them. When the counter
    // wraps to 0 they are cleared, as an old stamp could otherwise equal a new number.
    if (++generation_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        generation_ = 1;
    }
    for (size_t i = 0; i < d.size(); ++i) {
        int32_t node = Child(0, static_cast<uint8_t>(d[i]));
        size_t depth = 1;
        while (node >= 0) {
            const TNode& n = nodes_[static_cast<size_t>(node)];
            // A pattern counts at its first place in the word alone, as FindPatternMatch does for
            // wildcards.
            if (n.values >= 0 && stamps_[static_cast<size_t>(node)] != generation_) {
                stamps_[static_cast<size_t>(node)] = generation_;
                Raise(values, i, values_[static_cast<size_t>(n.values)]);
            }
            if (i + depth >= d.size()) break;
            node = Child(node, static_cast<uint8_t>(d[i + depth]));
            ++depth;
        }
    }
    for (const std::string& pattern : wildcards_) {
        std::string letters;
        std::vector<int8_t> given(1, -1);
        for (char c : pattern) {
            if (IsAsciiDigit(c)) {
                given.back() = std::max<int8_t>(given.back(), static_cast<int8_t>(c - '0'));
            } else {
                letters += c;
                given.push_back(-1);
            }
        }
        const int32_t at = FindPatternMatch(letters, d);
        if (at > 0) Raise(values, static_cast<size_t>(at - 1), given);
    }

    const auto n = static_cast<int32_t>(word.size());
    auto value = [&](int32_t q) { return q >= 1 && q <= n ? values[static_cast<size_t>(q)] : -1; };
    // 1-based i over h, q over the word: h[i] is the word's q-th character or the hyphen before it.
    auto at = [&](int32_t i) -> char& { return h[static_cast<size_t>(i - 1)]; };
    auto isHyphen = [&](int32_t i) { return i >= 1 && i <= static_cast<int32_t>(h.size()) && at(i) == '-'; };
    auto letter = [&](int32_t q) { return static_cast<uint8_t>(q >= 1 && q <= n ? word[static_cast<size_t>(q - 1)] : 0); };
    // Drops the hyphen at i and puts one after the word's q-th character, unless the one after it ends in one.
    auto shiftRight = [&](int32_t i) {
        // i and q stay as they are: i now holds the letter, so the walk steps over it and judges
        // the hyphen again in its new place.
        h.erase(static_cast<size_t>(i - 1), 1);
        if (!isHyphen(i + 1) && !isHyphen(i + 2)) h.insert(static_cast<size_t>(i), 1, '-');
    };
    auto moveLeft = [&](int32_t i, int32_t by) {
        // From "win-dow" with i = 4, by 1 gives "wi-ndow" and by 2 "w-indow". Either way i then
        // holds the letter before the old q-th, so callers lower q by one, and the moved hyphen is
        // not judged again.
        h.erase(static_cast<size_t>(i - 1), 1);
        h.insert(static_cast<size_t>(i - 1 - by), 1, '-');
    };
    int32_t i = 1, q = 1;
    for (int guard = 0; i < static_cast<int32_t>(h.size()) && guard < 8 * static_cast<int32_t>(h.size()) + 16;
         ++guard) {
        const auto length = static_cast<int32_t>(h.size());
        if (at(i) != '-') {
            ++i;
            ++q;
        } else if (!Forbids(value(q))) {
            ++i;
        } else if (i > 3 && Strong(value(q - 1)) && !isHyphen(i - 1)) {
            // A strong place to the left is tried first, one letter away, then two. The limits on
            // i here and below keep the margins of SyllablePrePass: two characters before the
            // hyphen, three after.
            moveLeft(i, 1);
            --q;
        } else if (i > 4 && Strong(value(q - 2)) && !isHyphen(i - 3) && !isHyphen(i - 2) && !isHyphen(i - 1)) {
            moveLeft(i, 2);
            --q;
        } else if (english && i < length - 3 && !Forbids(value(q + 1)) &&
                   (IsConsonant(letter(q)) || Strong(value(q + 1)))) {
            // English goes right when that place is not forbidden and the letter passed over is a
            // consonant, or when the place is strong.
            shiftRight(i);
        } else if (english && i > 3 && Favours(value(q - 1)) && !isHyphen(i - 1)) {
            // Strong values were taken above under the same conditions, so what arrives here is a
            // 3.
            moveLeft(i, 1);
            --q;
        } else if (!english && i < length - 3 && Strong(value(q + 1))) {
            shiftRight(i);
        } else if (!english && i > 3 && !Forbids(value(q - 1)) && !isHyphen(i - 1)) {
            // Other languages settle for a place to the left that is merely not forbidden.
            moveLeft(i, 1);
            --q;
        } else {
            // No neighbouring place will do, so the hyphen goes; i now holds the q-th letter and
            // neither counter moves.
            h.erase(static_cast<size_t>(i - 1), 1);
        }
    }
    return h;
}
