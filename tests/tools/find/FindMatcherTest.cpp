// The matcher and the walk over paragraphs of strings: the pattern language's matching rules, the walk's
// directions and limits, and the fast path compared with the plain walk on random texts.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "StringFindSubject.h"
#include "tools/find/FindMatcher.h"

namespace {

constexpr wchar_t kEnDash = 14, kEmDash = 13, kNoBreakHyphen = 12, kNoBreakSpace = 11, kOptionalHyphen = 15;

// Compiles the pattern and searches once with a new engine, so nothing but the caller's walk
// carries over from one call to the next. A pattern that is refused is reported with its message,
// but the search still runs.
TFindResult FindIn(TFindSubject& subject, const std::wstring& pattern, TFindOptions options, TFindWalk walk = {}) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(pattern, {options.wildcards, options.wholeWords, false}, p, error)) << error;
    TFindEngine engine(p, options);
    return engine.Search(subject, walk);
}

// The found text of a one-paragraph search, or "-" for none.
std::wstring Found(const std::wstring& pattern, const std::wstring& text, TFindOptions options = {}) {
    TStringFindSubject subject({{text}});
    const TFindResult r = FindIn(subject, pattern, options);
    if (!r.found) return L"-";
    // The subject has a single paragraph, so both ends lie in it and their difference is the
    // length. The end is exclusive: a match from 4 to 7 gives three characters.
    return text.substr(static_cast<size_t>(r.targetStart.chr), static_cast<size_t>(r.targetEnd.chr - r.targetStart.chr));
}

// With every option off the comparison is loose: a typed hyphen finds an en dash and "cafe" finds
// its accented form. The rows with kExact show the same patterns finding nothing.
const TFindOptions kPlain{}, kWild{.wildcards = true}, kExact{.exactMatch = true}, kWhole{.wholeWords = true};

}  // namespace

TEST(FindMatcher, PatternLanguageMatches) {
    struct {
        const wchar_t* pattern;
        std::wstring text;
        TFindOptions options;
        // Holds the target only, not the context around it. "Mr|Smith" gives "Smith", with "Mr"
        // merely required before it. Lengths show how far a repeat goes: on "xxxx", "x{2,3}" takes
        // three characters, as many as it may, while "x@" stops after one.
        std::wstring found;
    } cases[] = {
        {L"colo?r", L"color colour colo?r", kPlain, L"colo?r"},
        {L"colo?r", L"color colour", kWild, L"colour"},
        {L"colo?r", L"color", kWild, L"-"},
        {L"colou{0,1}r", L"color", kWild, L"color"},
        {L"colou{0,1}r", L"colour", kWild, L"colour"},
        {L"^w", L"a \t  b", kPlain, L" \t  "},
        {L"-", std::wstring(L"a") + kEnDash, kPlain, std::wstring(1, kEnDash)},
        {L"-", std::wstring(L"a") + kEmDash, kPlain, std::wstring(1, kEmDash)},
        {L"-", std::wstring(L"a") + kNoBreakHyphen, kPlain, std::wstring(1, kNoBreakHyphen)},
        {L"-", std::wstring(L"a") + kEnDash + kEmDash + kNoBreakHyphen, kExact, L"-"},
        {L"\"", L"a\x201C", kPlain, L"\x201C"},
        {L"\"", L"a\x00AB", kPlain, L"\x00AB"},
        {L"\"", L"a\x201C\x00AB", kExact, L"-"},
        {L"'", L"a\x2019", kPlain, L"\x2019"},
        {L" ", std::wstring(L"a") + kNoBreakSpace, kPlain, std::wstring(1, kNoBreakSpace)},
        {L"cafe", L"Caf\x00E9", kPlain, L"Caf\x00E9"},
        {L"cafe", L"Caf\x00E9", kExact, L"-"},
        {L"^t", L"a b\tc", kPlain, L"\t"},
        {L"^t", L"a b", kPlain, L"-"},
        {L"^0150", std::wstring(L"a-") + kEnDash, kPlain, std::wstring(1, kEnDash)},
        {L"[a-z]", L"1\x00E6", kWild, L"\x00E6"},
        {L"[a-z]", L"1\x0153", kWild, L"\x0153"},
        {L"[^#^$]", L"-+5", kWild, L"5"},
        {L"[^#^$]", L"-+k", kWild, L"k"},
        {L"[!^#^$ ]", L"5 k-", kWild, L"-"},
        {L"x{2,3}", L"xxxx", kWild, L"xxx"},
        {L"x@", L"xxxx", kWild, L"x"},
        {L"x*z", L"axyz", kWild, L"xyz"},
        {L"Mr|Smith", L"Smith MrSmith", kWild, L"Smith"},
        {L"<Smith|,", L"Smithson Smith,", kWild, L","},  // one mark: the target is what follows it
        {L"<|Smith|,", L"Smithson Smith,", kWild, L"Smith"},
        {L"cat", L"concatenate cat", kWhole, L"cat"},
        {L"cat", L"concatenate", kWhole, L"-"},
        {L"<cat>", L"concatenate cats cat", kWild, L"cat"},
        {L"<<ab", L"xab", kWild, L"-"},
        {L"[a-c-e]", L"xyzd", kWild, L"d"},  // both ranges: a to e
        {L"(a)(b)\\2\\1", L"abab abba", kWild, L"abba"},
        {L"([A-Z])*\\1", L"Otto", kWild, L"Otto"},  // the copy compares without case
        {L"(<[A-Z])*\\1", L"Otto", kWild, L"-"},  // the group's word start holds at the copy too
        {L"a^-b", std::wstring(L"a") + kOptionalHyphen + L"b", kPlain, std::wstring(L"a") + kOptionalHyphen + L"b"},
        {L"ab", std::wstring(L"xa") + kOptionalHyphen + L"b", kPlain, std::wstring(L"a") + kOptionalHyphen + L"b"},
        {L"^u8212", std::wstring(L"a") + kEmDash, kPlain, std::wstring(1, kEmDash)},
        {L"^U^L", L"aBc", kPlain, L"Bc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.pattern, c.text, c.options), c.found) << c.pattern << L" in " << c.text;
}

TEST(FindMatcher, BackwardSearchNeverEndsAfterItsStart) {
    TStringFindSubject subject({{L"abc abc abc"}});
    TFindWalk walk;
    // The second "abc" covers 4 to 7. It starts before the scan position 5 but ends after the
    // reference 6, so it must be passed over and the match at 0 to 3 returned.
    walk.reference = {0, 6};  // inside the second "abc"
    walk.scan = {0, 5};
    const TFindResult r = FindIn(subject, L"abc", {.backward = true}, walk);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{0, 0}));
    EXPECT_EQ(r.targetEnd, (TFindPos{0, 3}));
}

TEST(FindMatcher, ForwardWalkFindsEachMatchInTurn) {
    TStringFindSubject subject({{L"one cat"}, {L"two cats"}});
    TFindWalk walk;
    std::vector<TFindPos> starts;
    for (;;) {
        const TFindResult r = FindIn(subject, L"cat", {}, walk);
        if (!r.found) break;
        starts.push_back(r.targetStart);
        // The scan position is the only thing that moves between rounds. Without this step each
        // search would start from the same place, find the same "cat" again and the loop would not
        // end.
        walk.scan = r.resume;
    }
    EXPECT_EQ(starts, (std::vector<TFindPos>{{0, 4}, {1, 4}}));
}

TEST(FindMatcher, StarSpansAParagraphMarkButNotTablesOrStories) {
    TStringFindSubject plain({{L"xa"}, {L"yb"}});
    const TFindResult r = FindIn(plain, L"a*b", kWild);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{0, 1}));
    EXPECT_EQ(r.targetEnd, (TFindPos{1, 2}));

    // The same texts as above, with only the last field changed, so the cells alone must be what
    // stops the star from reaching the "b".
    TStringFindSubject cells({{L"xa", 0, true}, {L"yb", 0, true}});
    EXPECT_FALSE(FindIn(cells, L"a*b", kWild).found);
    // Here the two paragraphs differ in their second field, the story, and that too must keep the
    // star from crossing.
    TStringFindSubject note({{L"xa", 0}, {L"yb", 1}});
    EXPECT_FALSE(FindIn(note, L"a*b", kWild).found);
}

TEST(FindMatcher, ParagraphCriterionWithEmptyFindWhatGivesWholeParagraphs) {
    TStringFindSubject subject({{L"first"}, {L"second"}, {L"third"}});
    // The empty pattern has no text to tell paragraphs apart, so this list decides: paragraph 0
    // must be skipped and 1 and 2 found in turn.
    subject.criteriaPars = {1, 2};
    TPattern p;
    std::wstring error;
    // Compiled here and not through FindIn, which passes false for the paragraph criterion.
    ASSERT_TRUE(CompileFindWhat(L"", TFindWhatOptions{.paragraphCriteria = true}, p, error));
    TFindEngine engine(p, {});
    TFindWalk walk;
    TFindResult r = engine.Search(subject, walk);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{1, 0}));
    EXPECT_EQ(r.targetEnd, (TFindPos{1, 7}));  // the text and its mark
    walk.scan = r.resume;
    r = engine.Search(subject, walk);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{2, 0}));
    // "third" has five characters and its mark makes six, just as "second" above ends at seven.
    EXPECT_EQ(r.targetEnd, (TFindPos{2, 6}));
}

// One long paragraph and a pattern that backtracks hard: a walk whose deadline has come gives up inside the
// paragraph and says where to resume there, instead of going on until the paragraph is done. (How soon it gives
// up is a figure of the "find" benchmark.)
TEST(FindMatcher, DeadlineStopsInsideALongParagraph) {
    // There is no "b" in the text, so the pattern can never match and the nested stars have a huge
    // number of splits to try.
    TStringFindSubject subject({{std::wstring(20000, L'a')}});
    TFindWalk walk;
    // The deadline is the current tick count, so it has already come when the walk first compares
    // the clock with it.
    walk.deadline = GetTickCount64();
    const TFindResult r = FindIn(subject, L"(a*)@(a*)@b", kWild, walk);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.resume.par, 0);
}

TEST(FindMatcher, CancelTestStopsTheSearch) {
    TStringFindSubject subject({{std::wstring(3000, L'a')}});
    int polls = 0;
    TFindWalk walk;
    // The first two polls answer no and the third answers yes, so the test passes only if the
    // engine polls at least three times during the search. The count lives in the context because
    // a lambda used as a plain function pointer cannot capture.
    walk.cancelled = [](void* c) { return ++*static_cast<int*>(c) > 2; };
    walk.cancelContext = &polls;
    const TFindResult r = FindIn(subject, L"a*a*a*b", kWild, walk);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.cancelled);
}

TEST(FindMatcher, OptionsByteRoundTrips) {
    // The values 0 to 15 are all the combinations of the four low bits.
    for (uint32_t flags = 0; flags < 16; ++flags)
        EXPECT_EQ(FlagsOfFindOptions(FindOptionsOfFlags(flags)), flags & 15);
    // A round trip alone would also succeed if both conversions mixed up two bits in the same way,
    // so two flags are checked by name.
    EXPECT_TRUE(FindOptionsOfFlags(ffWildcards).wildcards);
    EXPECT_TRUE(FindOptionsOfFlags(ffBackward).backward);
}

// The filtered walk with its kept answers finds exactly what the plain walk finds, position by position.
TEST(FindMatcher, FastPathEqualsPlainWalkOnRandomTexts) {
    // The fixed seed, with plain remainders in place of library distributions, gives the same
    // texts and patterns on every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    // A small alphabet makes matches frequent. Accented letters, dashes, a curly quote and a
    // no-break space are in it so that the loose comparison is exercised as well as plain
    // equality.
    const std::wstring alphabet = std::wstring(L"abcABe\x00E9\x00C9-\" '\x201Cxy ") + kEnDash + kNoBreakSpace + kEmDash;
    const std::wstring patternAlphabet = L"abeE-\" x";
    // Each "%" is replaced by a random character from the pattern alphabet, so "%?%" may become
    // "a?e".
    const wchar_t* shapes[] = {L"%", L"%%", L"%?%", L"%*%", L"[%%]@", L"%{1,3}%", L"<%", L"%>", L"(%)?\\1"};
    auto pick = [&](const std::wstring& from) { return from[random() % from.size()]; };
    int matches = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<TStringPar> pars;
        for (int p = 0; p < 3; ++p) {
            std::wstring text;
            for (int i = 0; i < 40; ++i) text += pick(alphabet);
            pars.push_back({text});
        }
        std::wstring pattern;
        for (const wchar_t* s = shapes[random() % std::size(shapes)]; *s; ++s)
            pattern += *s == L'%' ? pick(patternAlphabet) : *s;
        const TFindOptions options{.exactMatch = random() % 3 == 0, .wildcards = pattern.size() > 2};
        TPattern p;
        std::wstring error;
        // Some random patterns are not valid: "[%%]@" filled with "-" and "a" gives "[-a]@", which
        // the compiler refuses. Such a round is skipped.
        if (!CompileFindWhat(pattern, {options.wildcards, false, false}, p, error)) continue;
        TStringFindSubject subject(pars);
        TFindEngine fast(p, options), plain(p, options);
        // Only this engine is switched to the plain walk. Pattern, options and subject are shared,
        // so any difference in the results comes from the fast path.
        plain.SetPlainWalk(true);
        TFindWalk a, b;
        // The bound ends the round even if a walk stops advancing and keeps returning the same
        // match.
        for (int guard = 0; guard < 200; ++guard) {
            const TFindResult ra = fast.Search(subject, a), rb = plain.Search(subject, b);
            ASSERT_EQ(ra.found, rb.found) << pattern;
            if (!ra.found) break;
            ++matches;
            ASSERT_EQ(ra.targetStart, rb.targetStart) << pattern;
            ASSERT_EQ(ra.targetEnd, rb.targetEnd) << pattern;
            // Each walk goes on from its own engine's resume position, so a wrong one shows up as
            // a difference in a later search.
            a.scan = ra.resume;
            b.scan = rb.resume;
        }
    }
    EXPECT_GT(matches, 200);  // the rounds do find things
}

// A group repeated over a long paragraph nests deeper than the stack allows: the attempt fails, the program
// goes on.
TEST(FindMatcher, DeepGroupRepetitionFailsWithoutOverflow) {
    TStringFindSubject subject({{std::wstring(4000, L'a') + L"b"}});
    const TFindResult r = FindIn(subject, L"(a)@b", kWild);
    EXPECT_TRUE(r.found);  // found from a later start, within the nesting limit
    // The "b" stands at 4000, so the match ends at 4001 wherever it starts. The start is not
    // checked, because it depends on how deep the nesting may go.
    EXPECT_EQ(r.targetEnd, (TFindPos{0, 4001}));
}
