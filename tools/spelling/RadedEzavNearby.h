// The use of Raded Ezav's candidates in the text around the caret: the words and space-joined phrases of the
// document that equal a candidate. Reading a long document on every keystroke costs the whole time budget, so
// each paragraph's words are remembered (folded to lower case, counted) until its content changes, and a
// keystroke reads again only the paragraphs that changed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// Apostrophes separate words, except in the passes that join them.
bool RadedEzavSeparator(char ch, bool apostrophesJoin);

// A paragraph's text in the code page, one byte per character (a paragraph with other characters reads as
// spaces, which completes nothing), apostrophe variants straightened.
std::string RadedEzavParagraphText(TDoc& doc, int32_t par, uint32_t codePage);

// Adds to scores[k] the use of candidates[k] in one text, compared ignoring case in the current locale: 3 for
// each word (hyphens inside it) equal to it; 1 for each run of words joined by single spaces, at most
// kRadedEzavNearbyPhrase characters, equal to it, which also takes back the 3 of its first word.
void ScoreNearbyText(std::string_view text, bool apostrophesJoin, const std::vector<std::string_view>& candidates,
                     std::vector<int64_t>& scores);

// What one question of the remembered words reads.
struct TNearbyQuestion {
    TDoc* doc = nullptr;
    int32_t caretPar = 0;
    std::string_view caretText;  // the caret's paragraph as it is scored (the typed phrase left out)
    uint32_t codePage = 0;
    bool apostrophesJoin = false;
    uint32_t budgetMs = 49;  // reading paragraphs not remembered yet stops here; they count from a later keystroke
};

// The remembered words of one document in one code page and locale; another document or locale starts afresh.
class TRadedEzavNearbyUse {
public:
    TRadedEzavNearbyUse();
    ~TRadedEzavNearbyUse();
    TRadedEzavNearbyUse(const TRadedEzavNearbyUse&) = delete;
    TRadedEzavNearbyUse& operator=(const TRadedEzavNearbyUse&) = delete;

    // The same sums as ScoreNearbyText over the caret text and every other paragraph, from what is remembered;
    // paragraphs changed since are read again first, nearest the caret first, within the budget. False (and
    // nothing added) when the locale's code page is not one byte a character.
    bool Score(const TNearbyQuestion& question, const std::vector<std::string_view>& candidates,
               std::vector<int64_t>& scores);

    // Paragraphs whose words are remembered and current (for tests).
    int32_t RememberedParagraphs() const;
    int32_t ParagraphsReadLastTime() const;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// The one the typing path uses.
TRadedEzavNearbyUse& RadedEzavNearbyUse();
