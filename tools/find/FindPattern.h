// The compiled form of "Find what" and "Replace with": a tree of pattern elements (the root sequence, its
// groups one level down), and the compiler of the pattern language that fills it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TTokenKind : uint8_t {
    ptSequence,  // the root and every group
    ptChar,
    ptSet,
    ptNegatedSet,
    ptBackReference,
    ptWordStart,
    ptWordEnd,
    ptParStart,
};

constexpr int32_t kUnboundedRepeat = 2147483647;
constexpr int32_t kNoContextMark = INT32_MIN;

// One entry of a set: a code or a range of codes (low == high for one character).
struct TSetEntry {
    uint16_t low;
    uint16_t high;
    bool exact;  // written as a "^" sequence: compared by code only
};

struct TToken {
    TTokenKind kind = ptSequence;
    bool greedy = false;
    bool exact = false;
    int32_t minimum = 1;
    int32_t maximum = 1;  // kUnboundedRepeat for no limit
    uint16_t code = 0;    // character elements: the element code
    std::vector<TSetEntry> entries;
    std::vector<TToken> children;  // sequences: the elements in order
    int32_t groupIndex = -1;       // back-references: 0-based group, -1 the whole found text
    bool referenced = false;       // groups: "Replace with" uses the group's text
    int32_t memoSlot = -1;         // character elements: the search's table of answers per character

    bool IsAnchor() const { return kind == ptWordStart || kind == ptWordEnd || kind == ptParStart; }
};

enum TPatternMode : uint8_t { pmFindWhat, pmReplaceWith };

// A compiled pattern. The groups are children of the root (groups cannot nest).
struct TPattern {
    TToken root;
    std::vector<int32_t> groups;  // group n (1-based) is root.children[groups[n - 1]]
    int32_t firstMark = kNoContextMark;   // children before the first "|"
    int32_t secondMark = kNoContextMark;  // children before the second "|"
    bool formatOnly = false;              // an empty "Find what" replaced by a format pattern
    bool skipOptionalHyphens = true;      // off when "Find what" names "^-"
    bool usesFoundText = false;           // "Replace with" holds "^&"
    bool usesClipboard = false;           // "Replace with" holds "^c"

    // The part between the context marks: [TargetFirst, TargetEnd) of the root's children.
    int32_t TargetFirst() const { return firstMark == kNoContextMark ? 0 : firstMark; }
    int32_t TargetEnd() const {
        return secondMark == kNoContextMark ? static_cast<int32_t>(root.children.size()) : secondMark;
    }
};

struct TFindWhatOptions {
    bool wildcards = false;
    bool wholeWords = false;
    bool paragraphCriteria = false;  // the find format names paragraph properties or a style
};

// The outcome of reading one character or "^" sequence.
struct TPatternChar {
    uint16_t code = 0;  // 0: invalid
    bool exact = false;
};

// Compiles "Find what"; false with the message in error (empty for a silent failure).
bool CompileFindWhat(std::wstring_view text, const TFindWhatOptions& options, TPattern& out, std::wstring& error);
// Compiles "Replace with" against the compiled "Find what", marking the groups it uses as referenced.
bool CompileReplaceWith(std::wstring_view text, bool wildcards, TPattern& find, TPattern& out, std::wstring& error);

// Reads one character or "^" sequence at pos (advanced past it); code 0 on error, the message in error.
TPatternChar ParseCaretSequence(std::wstring_view text, size_t& pos, TPatternMode mode, std::wstring& error);
// The code of "^" and a letter in the box, or 0 when the box does not take it.
uint16_t SpecialSymbolCode(wchar_t letter, TPatternMode mode);
