// The pattern compiler: every refusal with its message, the silent failures, and the symbol table.
#include <gtest/gtest.h>

#include <string>

#include "document/words/FindSymbols.h"
#include "document/words/WritingToolsQueries.h"
#include "tools/find/FindPattern.h"

namespace {

struct TCompileCase {
    const wchar_t* pattern;
    bool wildcards;
    const wchar_t* message;  // nullptr: accepted; L"": refused without a message
};

// Success comes back through ok and not through the text, because a silent refusal also leaves the
// message empty and could not be told from acceptance.
std::wstring CompileMessage(const wchar_t* pattern, bool wildcards, bool* ok) {
    TPattern out;
    std::wstring error;
    *ok = CompileFindWhat(pattern, TFindWhatOptions{.wildcards = wildcards}, out, error);
    return error;
}

}  // namespace

// A message quotes the offending piece and not the whole pattern: "x{3,2}" is answered with
// "{3,2}". Changing the wording or the quoted part in the compiler means changing the rows here.
TEST(FindPattern, FindWhatRefusalsCarryTheirMessages) {
    const TCompileCase cases[] = {
        {L"abc^", false, L"\"^\" must be followed by a character to form a valid special character."},
        {L"abc\\", true, L"\"\\\" must be followed by a character."},
        {L"x{3,2}", true, L"\"{3,2}\" is not allowed."},
        {L"[z-a]", true, L"\"[...z-a...\" is not allowed."},
        {L")", true, L"Closing bracket \")\" with no opening bracket."},
        {L"a]", true, L"Closing bracket \"]\" with no opening bracket."},
        {L"a}", true, L"Closing bracket \"}\" with no opening bracket."},
        {L"(ab", true, L"Missing closing bracket \")\"."},
        {L"[ab", true, L"Missing closing bracket \"]\"."},
        {L"a{2", true, L"Missing closing bracket \"}\"."},
        {L"@", true, L"\"@\" must be preceded by a character."},
        {L"{2}", true, L"\"{\" must be preceded by a character."},
        {L"\\0", true, L"\"\\0\" is not a valid group number."},
        {L"\\1(a)", true, L"\"\\1\" is not a valid group number."},
        {L"^&", false, L"\"^&\" is not allowed."},
        {L"^c", true, L"\"^c\" is not allowed."},
        {L"^5", false, L"\"^5\" is not allowed."},
        {L"^u0", false, L"\"^u0\" is not allowed."},
        {L"^u65536", false, L"\"^u65536\" is not allowed."},  // no UTF-16 unit has that code
        {L"^z", false, L"\"^z\" is not allowed."},
        {L"<>", true, L"\"<>\" is not allowed."},
        {L"a><b", true, L"\"><\" is not allowed."},
        {L"<<<<a", true, L"\"<<<<\" is not allowed."},
        {L"[]", true, L"\"[]\" is not allowed."},
        {L"[-a]", true, L"\"[-\" is not allowed."},
        {L"[a-]", true, L"\"...-]\" is not allowed."},
        {L"[a--c]", true, L"\"[...--\" is not allowed."},
        {L"[^t-z]", true, L"\"[^...-\" is not allowed."},
        {L"[a-^t]", true, L"\"[...-^...\" is not allowed."},
        {L"[a^?]", true, L"\"[...^?...]\" is not allowed."},
        {L"a||b", true, L"\"||\" is not allowed."},
        {L"a|b|c|d", true, L"\"...|...|...|...\" is not allowed."},
        {L"(a(b))", true, L"\"(...(...)...)\" is not allowed."},
        {L"(a|b)", true, L"\"(...|...)\" is not allowed."},
        {L"a|@", true, L"\"|@\" is not allowed."},
        {L"a|{2}", true, L"\"|{\" is not allowed."},
        {L"a{0}", true, L"\"{0}\" is not allowed."},
        {L"a{0,0}", true, L"\"{0,0}\" is not allowed."},
        {L"a{2x3}", true, L"\"{2x3}\" is not allowed."},
        {L"a{,3}", true, L"\"{,3}\" is not allowed."},
        // silent failures
        {L"<<", true, L""},
        {L"()", true, L""},
        {L"(<)", true, L""},
        {L"(x{0,3}){2}", true, L""},
        {L"(*)@", true, L""},
        {L"a\x0001", false, L""},
        {L"a\\\x0001", true, L""},
        // accepted
        {L"colo?r", false, nullptr},
        {L"<<<a", true, nullptr},
        {L"x{2,3}", true, nullptr},
        {L"x{2;}", true, nullptr},
        {L"Mr|Smith", true, nullptr},
        {L"(a)(b)\\2\\1", true, nullptr},
        {L"[a-c-e]", true, nullptr},
        {L"^1^2^u8211", false, nullptr},
    };
    for (const TCompileCase& c : cases) {
        bool ok = false;
        const std::wstring message = CompileMessage(c.pattern, c.wildcards, &ok);
        // Accepted patterns leave the loop early. Their message is a null pointer, which must not
        // reach the string comparison below.
        if (!c.message) {
            EXPECT_TRUE(ok) << c.pattern;
            continue;
        }
        // Both checks are needed for the silent failures: an empty message matches the expected
        // text there even if the pattern was wrongly accepted.
        EXPECT_FALSE(ok) << c.pattern;
        EXPECT_EQ(message, c.message) << c.pattern;
    }
}

// What is valid depends on the box and on the other pattern. "^1" is accepted in "Find what" but
// refused here, and "\2" fails after "(a)" because that has only one group.
TEST(FindPattern, ReplaceWithRefusalsCarryTheirMessages) {
    struct {
        const wchar_t* find;
        const wchar_t* replace;
        bool wildcards;
        const wchar_t* message;
    } cases[] = {
        {L"a", L"^b", false, L"\"^b\" is not allowed."},
        {L"a", L"^1", false, L"\"^1\" is not allowed."},
        {L"a", L"^w", false, L"\"^w\" is not allowed."},
        {L"(a)", L"\\2", true, L"\"\\2\" is not a valid group number."},
        {L"(a)|b", L"\\1", true, L"\"\\1\" is not allowed."},  // the group lies in the leading context
        {L"(a)", L"^&\\1", true, L"\"^&...\\n\" is not allowed."},
        {L"(a)", L"\\1^&", true, L"\"^&...\\n\" is not allowed."},
        {L"a", L"x\\", true, L"\"\\\" must be followed by a character."},
        {L"(a)", L"[\\1]{}", true, nullptr},  // brackets are plain characters in "Replace with"
        {L"a", L"", false, nullptr},
        {L"a", L"^&^c^t", false, nullptr},
    };
    for (const auto& c : cases) {
        TPattern find, replace;
        std::wstring error;
        // The replacement is checked against the compiled find pattern, so the test stops here if
        // there is none.
        ASSERT_TRUE(CompileFindWhat(c.find, TFindWhatOptions{.wildcards = c.wildcards}, find, error)) << c.find;
        const bool ok = CompileReplaceWith(c.replace, c.wildcards, find, replace, error);
        if (!c.message) {
            EXPECT_TRUE(ok) << c.replace;
            continue;
        }
        EXPECT_FALSE(ok) << c.replace;
        EXPECT_EQ(error, c.message) << c.replace;
    }
}

TEST(FindPattern, ReplaceWithMarksTheGroupsItUses) {
    TPattern find, replace;
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"(a)(b)(c)", TFindWhatOptions{.wildcards = true}, find, error));
    // This call also writes to the find pattern: it marks the groups the replacement mentions. The
    // checks on find below therefore hold only after it has run.
    ASSERT_TRUE(CompileReplaceWith(L"\\3x\\1", true, find, replace, error));
    // An entry of groups is an index into the root's children, not a node, hence the double
    // lookup. "\3x\1" uses the first and third groups and leaves the second unmarked.
    EXPECT_TRUE(find.root.children[find.groups[0]].referenced);
    EXPECT_FALSE(find.root.children[find.groups[1]].referenced);
    EXPECT_TRUE(find.root.children[find.groups[2]].referenced);
    // One node each for "\3", "x" and "\1".
    ASSERT_EQ(replace.root.children.size(), 3u);
    // Groups are numbered from 1 in the pattern text but from 0 in the node, so "\3" is stored as
    // 2.
    EXPECT_EQ(replace.root.children[0].groupIndex, 2);
}

// Every symbol is written in pattern notation with its own letter, and each box takes exactly the symbols the
// table allows there, compiling to the symbol's code.
TEST(FindPattern, SymbolTableDrivesNotationAndCompiler) {
    // Pins the size of the table: adding or removing a symbol means changing this number too.
    ASSERT_EQ(FindSymbols().size(), 23u);
    for (const TFindSymbol& s : FindSymbols()) {
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(FindPatternLetter(static_cast<uint8_t>(s.code)), s.letter);
        // The cast through unsigned char keeps a letter above 127 from being sign-extended into a
        // different wide character.
        const std::wstring typed = std::wstring(L"^") + static_cast<wchar_t>(static_cast<unsigned char>(s.letter));
        TPattern find, replace;
        std::wstring error;
        const bool inFind = CompileFindWhat(typed, {}, find, error);
        // Works in both directions: a symbol the table allows must compile, and one it does not
        // allow must be refused.
        EXPECT_EQ(inFind, (s.boxes & fbFindWhat) != 0);
        // White space may be accepted like the others, but it is left out of the check for a
        // single node with the symbol's own code.
        if (inFind && s.code != pcWhiteSpace) {
            ASSERT_EQ(find.root.children.size(), 1u);
            EXPECT_EQ(find.root.children[0].code, s.code);
            EXPECT_TRUE(find.root.children[0].exact);
        }
        // A separate find pattern is used because the typed symbol may just have been refused in
        // "Find what", while the "Replace with" check needs one that compiled.
        TPattern plain;
        ASSERT_TRUE(CompileFindWhat(L"a", {}, plain, error));
        EXPECT_EQ(CompileReplaceWith(typed, false, plain, replace, error), (s.boxes & fbReplaceWith) != 0);
    }
    // The letters the notation had before the table: unchanged.
    for (auto [code, letter] : {std::pair{2, 'p'}, {3, 'b'}, {6, 'n'}, {7, 'l'}, {8, 'm'}, {9, 't'}, {10, 'g'}})
        EXPECT_EQ(FindPatternLetter(static_cast<uint8_t>(code)), letter);
}

TEST(FindPattern, WholeWordsAddsAnchorsBesideWordCharacters) {
    struct {
        const wchar_t* pattern;
        // Whether an anchor is expected at each end. "-cat" begins with a hyphen, which is no word
        // character, so only its end is anchored. "^#x^?" is anchored at both ends, so the digit
        // and any-character symbols count as word characters.
        bool start, end;
    } cases[] = {{L"cat", true, true}, {L"-cat", false, true}, {L"cat-", true, false}, {L"^#x^?", true, true}};
    for (const auto& c : cases) {
        TPattern p;
        std::wstring error;
        ASSERT_TRUE(CompileFindWhat(c.pattern, TFindWhatOptions{.wholeWords = true}, p, error));
        // The anchors are ordinary nodes, added as the first and last children of the root, so
        // looking at the two ends is enough.
        EXPECT_EQ(p.root.children.front().kind == ptWordStart, c.start) << c.pattern;
        EXPECT_EQ(p.root.children.back().kind == ptWordEnd, c.end) << c.pattern;
    }
    TPattern wild;
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"cat", TFindWhatOptions{.wildcards = true, .wholeWords = true}, wild, error));
    // One node for each of "c", "a" and "t"; a pair of anchors would make it five.
    EXPECT_EQ(wild.root.children.size(), 3u);  // with wildcards the option does not apply
}

TEST(FindPattern, EmptyFindWhatBecomesAFormatPattern) {
    TPattern chars, pars;
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"", {}, chars, error));
    EXPECT_TRUE(chars.formatOnly);
    ASSERT_EQ(chars.root.children.size(), 1u);
    EXPECT_TRUE(chars.root.children[0].greedy);  // an unbounded any-character is greedy in a format search
    // The same empty text must compile to another tree when a paragraph criterion is set: two
    // nodes, the first a negated set, in place of the single any-character node.
    ASSERT_TRUE(CompileFindWhat(L"", TFindWhatOptions{.paragraphCriteria = true}, pars, error));
    ASSERT_EQ(pars.root.children.size(), 2u);
    EXPECT_EQ(pars.root.children[0].kind, ptNegatedSet);
}

TEST(FindPattern, OptionalHyphenInPatternStopsSkippingThem) {
    TPattern p;
    std::wstring error;
    ASSERT_TRUE(CompileFindWhat(L"ab", {}, p, error));
    EXPECT_TRUE(p.skipOptionalHyphens);
    // Compiled into the same object, whose flag was true a moment ago, so the compiler must set
    // the flag anew each time. An optional hyphen typed in the pattern has to be met in the text
    // and cannot be skipped there.
    ASSERT_TRUE(CompileFindWhat(L"a^-b", {}, p, error));
    EXPECT_FALSE(p.skipOptionalHyphens);
}
