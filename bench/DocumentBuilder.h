// Builds documents of prose in code, the way the readers deliver them, for the benchmarks and the tests: words
// in paragraphs with bold and italic runs, a size record at each paragraph start that only restates the default,
// and now and then a run that ends and restarts with no text between (work for normalisation).
#pragma once
#include <cstdint>
#include <string>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "foundation/FormatRec.h"

namespace docbench {

struct TProseOptions {
    int paragraphs = 10000;   // about 1,000 pages
    int wordsPerParagraph = 55;
    uint32_t seed = 1;
};

inline uint32_t Next(uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
}

// Fills paragraph 0 and appends the rest to the main story.
inline void BuildProse(TDoc& doc, const TProseOptions& options = {}) {
    static const char* const kWords[] = {
        "the", "of", "and", "a", "to", "in", "is", "you", "that", "it", "he", "was", "for", "on", "are", "as",
        "with", "his", "they", "at", "be", "this", "have", "from", "or", "one", "had", "by", "word", "but",
        "not", "what", "all", "were", "we", "when", "your", "can", "said", "there", "use", "an", "each",
        "which", "she", "do", "how", "their", "if", "will", "up", "other", "about", "out", "many", "then",
        "them", "these", "so", "some", "her", "would", "make", "like", "harbour", "lantern", "weather",
        "quietly", "remember", "distance", "orchard", "midnight", "letters", "river", "garden", "morning"};
    constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    uint32_t x = options.seed;
    for (int p = 0; p < options.paragraphs; ++p) {
        TPar* par = p == 0 ? doc.GetPar(0) : new TPar(&doc);
        par->AppendCharProp(cpSize, 24);
        bool bold = false, italic = false;
        int runLeft = 0;
        for (int w = 0; w < options.wordsPerParagraph; ++w) {
            if (runLeft == 0 && (bold || italic)) {
                const bool restart = Next(x) % 8 == 0;  // off and on again with nothing between
                if (bold) par->AppendCharProp(cpBold, 0);
                if (italic) par->AppendCharProp(cpItalic, 0);
                if (restart) par->AppendCharProp(bold ? cpBold : cpItalic, 1);
                if (!restart) bold = italic = false;
                runLeft = restart ? 1 + static_cast<int>(Next(x) % 3) : 0;
            } else if (runLeft == 0) {
                const uint32_t r = Next(x) % 14;
                if (r == 0) {
                    par->AppendCharProp(cpBold, 1);
                    bold = true;
                } else if (r == 1) {
                    par->AppendCharProp(cpItalic, 1);
                    italic = true;
                }
                if (bold || italic) runLeft = 1 + static_cast<int>(Next(x) % 4);
            }
            std::string word = kWords[Next(x) % kWordCount];
            if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
            par->AppendText(word);
            par->AppendText(w + 1 == options.wordsPerParagraph ? "." : Next(x) % 11 == 0 ? ", " : " ");
            if (runLeft > 0) --runLeft;
        }
        if (bold) par->AppendCharProp(cpBold, 0);
        if (italic) par->AppendCharProp(cpItalic, 0);
        par->AppendParEnd();
        if (p > 0) doc.AppendPar(par);
    }
}

// The layout and editing benchmarks' long document: prose reshaped to single spacing with 12 pt after, widow
// control, and every twentieth paragraph a short 16 pt bold heading that keeps with the next. 9,800 paragraphs
// fill 848 Letter pages, 11,560 about 1,000.
constexpr int kLongDocumentParagraphs = 9800;
constexpr int kLongDocumentHeadingEvery = 20;

// The 1,000 pages of the paint, hit-test and window benchmarks: prose in the default paragraph format with
// 12 pt after each paragraph.
inline void BuildSpacedProse(TDoc& doc) {
    TProseOptions options;
    options.paragraphs = 11400;
    options.wordsPerParagraph = 56;
    BuildProse(doc, options);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->Format = DefaultParFormat;
        par->Format.SpaceAfter = 240;
    }
}

inline void BuildLongDocument(TDoc& doc, int paragraphs = kLongDocumentParagraphs) {
    TProseOptions options;
    options.paragraphs = paragraphs;
    options.wordsPerParagraph = 56;
    BuildProse(doc, options);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->Format = DefaultParFormat;
        par->Format.SpaceAfter = 240;
        par->Format.WidowControl = 1;
        if (i % kLongDocumentHeadingEvery != 0) continue;
        par->SetContent(nullptr, 0);
        par->AppendCharProp(cpSize, 32);
        par->AppendCharProp(cpBold, 1);
        par->AppendText("Chapter " + std::to_string(i / kLongDocumentHeadingEvery + 1) + " of the long harbour story");
        par->AppendCharProp(cpBold, 0);
        par->AppendParEnd();
        par->Format.KeepWithNext = 1;
    }
}

}  // namespace docbench
