// Where line breaking meets the writing tools' hyphenator: the seam that finds a word's hyphenation points, the
// word line breaking last considered, and the state the interactive hyphenation command shares with it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/words/Words.h"
#include "foundation/Seam.h"

class TDoc;
class TPar;

// The longest word the hyphenator is asked about.
constexpr int32_t kMaxHyphenatedWordLength = 48;

// What line breaking asks of the writing tools' hyphenator, installed when they are created. Until then no
// language has hyphenation data: every word answers "no break".
struct THyphenatorServices {
    // Appends to points (cleared by the caller) the hyphenation points of word (character counts after which a
    // hyphen may stand) in the language's primary language; false when the language has neither patterns nor
    // user words. The word has 1 to kMaxHyphenatedWordLength characters.
    bool (*hyphenateWord)(int32_t language, std::string_view word, std::vector<int32_t>& points) = nullptr;
};
bool HyphenateWord(int32_t language, std::string_view word, std::vector<int32_t>& points);

// Installs a hyphenator for the length of a scope (tests, the command that hyphenates with other data).
using THyphenatorScope = TSeamScope<THyphenatorServices>;

// The word line breaking considered last for hyphenation (the interactive command reads it).
struct THyphenationWord {
    const TDoc* doc = nullptr;
    TWordRec word{};       // length 0: none
    int32_t language = 0;
};
THyphenationWord& LastHyphenationWord();

// The interactive hyphenation command's share of line breaking. While running, the command's paragraph and
// line are hyphenated even with automatic hyphenation off; line breaking notes whether the word at the line
// end is to be offered and where it starts.
struct THyphenationCommandState {
    bool running = false;
    const TPar* par = nullptr;
    int32_t line = -1;         // index of the line in par
    int32_t wordStart = 0;     // paragraph character index of the word being offered
    int32_t wordLength = 0;
    bool offer = false;        // the word at the line end is to be offered
    int32_t breakIndex = -1;   // where the command would break the word (characters of the word), -1 none
    int32_t partOffset = 0;    // where the hyphenated part starts in the word (after an elided article)
    int32_t fitting = -1;      // characters of the word (optional hyphens not counted) that fit with a hyphen
    std::vector<int32_t> points;  // the hyphenated part's points
};
THyphenationCommandState& HyphenationCommand();

// What the interactive command offers for one line: the word at the line end, where its hyphenated part starts,
// that part's points and how much of the word fits on the line with a hyphen.
struct THyphenationProbe {
    bool offer = false;
    int32_t wordStart = 0, wordLength = 0;
    int32_t partOffset = 0;
    int32_t fitting = 0;
    std::vector<int32_t> points;
};
// Lays the line out again on the side, as the command sees it; the paragraph's own lines stay as they are.
THyphenationProbe ProbeHyphenationLine(TDoc& doc, TPar& par, int32_t lineIndex);
