// Paragraphs: the content stream and its class bytes, normalisation, formats at positions, wide text, the
// spell-check cache.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "document/DocTestSupport.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInvariants.h"
#include "document/paragraphs/ParServices.h"
#include "document/fonts/FontQueries.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"

using doctest::Append;
using doctest::Classes;
using doctest::Dump;

namespace {

// Runs one notation string through parsing, normalisation and back to notation, so that cases
// compare as text. In the notation, <p=v> is a format record, {n} a character record, and [h and
// ]h the start and end marks of the field with handle h.
std::string Normalized(std::string_view notation) {
    TPar par(nullptr);
    Append(par, notation);
    par.NormalizeContent();
    return Dump(par);
}

}  // namespace

// The mark is stored as a single 7-byte record, so the stream is 7 bytes long for one character,
// and that character starts at offset 0.
TEST(ParContent, AMarkOnlyParagraphHasOneCharacterOfClass2) {
    TPar par(nullptr);
    par.AppendParEnd();
    EXPECT_EQ(par.GetCharCount(), 1);
    EXPECT_EQ(par.GetCharClass(0), 2);
    EXPECT_EQ(par.Content.Length(), 7);
    EXPECT_EQ(par.CharToStreamOffset(0), 0);
}

// Format records and field marks are zero-width: they take 7 stream bytes but add no class byte.
// The nine characters here are a, b, the tab, U+263A, the cell end, the section break, the object,
// c and the mark. A text byte is its own class, while U+263A gets 17 whatever its code.
TEST(ParContent, ClassBytesFollowEveryKindOfCharacter) {
    TPar par(nullptr);
    Append(par, "a<2=1>b{9}{U+263A}{cell}{sect:5}{obj:6}[7c]7{2}");
    EXPECT_EQ(par.GetCharCount(), 9);
    EXPECT_EQ(Classes(par), "ab{9}{17}{4}{3}{10}c{2}");
    // Text bytes below 32 and codes outside the special range are not characters.
    TPar other(nullptr);
    // The control bytes 0x01 and tab are dropped, since in the stream a byte below 32 belongs to a
    // record. A tab has to go in as a character record, {9} in the notation.
    other.AppendText(std::string("x\x01\ty", 4));
    other.AppendSpecialChar(0);
    other.AppendSpecialChar(65);
    EXPECT_EQ(Dump(other), "xy");
    // A code unit below 256 goes in as a text byte.
    other.AppendUnicodeChar(0xE9);
    EXPECT_EQ(Classes(other), "xy\xE9");
}

// An offset is the sum of the items before the character: 1 byte for a text character, 7 for a
// record. Here the two leading records fill 0 to 13, a is at 14, b at 15, <2=0> at 16 to 22, c at
// 23, the tab at 24 to 30, the field start at 31 to 37, d at 38, the field end at 39 to 45 and the
// mark at 46.
TEST(ParContent, CharToStreamOffsetSkipsZeroWidthRecordsAndClamps) {
    TPar par(nullptr);
    Append(par, "<2=1><3=1>ab<2=0>c{9}[5d]5{2}");
    struct Case {
        int32_t c, offset;
    };
    const Case cases[] = {
        {0, 14},   // past the two leading records
        {1, 15},   // inside the run
        {2, 23},   // past <2=0>
        {3, 24},   // the tab record
        {4, 38},   // past the field start
        {5, 46},   // past the field end: the paragraph mark
        {99, 46},  // clamped to the last character
        {-5, 14},  // clamped to the first
    };
    for (const Case& c : cases) EXPECT_EQ(par.CharToStreamOffset(c.c), c.offset) << c.c;
    TPar empty(nullptr);
    EXPECT_EQ(empty.CharToStreamOffset(0), 0);
}

TEST(ParContent, FormatAtAPositionIsThatOfTheCharacterBefore) {
    TPar par(nullptr);
    Append(par, "ab<2=1>cd<2=0>e{2}");
    struct Case {
        int32_t pos, bold;
    };
    // Positions lie between characters, so position p takes the format of character p - 1.
    // Position 2 stands just before the bold c but still reports b's plain format, and position 3
    // is the first to report bold. Position 6 is after the last of the six characters and is
    // valid.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {6, 0}};
    for (const Case& c : cases) {
        TCharFormatRec f;
        par.GetFormatAtPos(c.pos, f);
        EXPECT_EQ(f[cpBold], c.bold) << c.pos;
        // No record sets the size, so 24 is the default. It is also why <1=24> counts as redundant
        // in the normalisation cases.
        EXPECT_EQ(f[cpSize], 24);
    }
    // At position 0 the first character's own format counts.
    TPar first(nullptr);
    Append(first, "<3=1>x{2}");
    TCharFormatRec f;
    first.GetFormatAtPos(0, f);
    EXPECT_EQ(f[cpItalic], 1);
}

TEST(ParNormalize, Cases) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A record survives only if it changes the value in effect at the next character. In the first
    // row bold goes 0, 1, 0 with no character between, so both records go; in the third the size
    // ends at 40 instead of 24, so the later record stays. Records also move to the right past
    // field marks, which have no format of their own to keep.
    const Case cases[] = {
        {"a<2=1><2=0>b{2}", "ab{2}"},                          // the later restores: both go
        {"a<2=1>b<2=0><2=1>c{2}", "a<2=1>bc{2}"},              // the same after a character
        {"a<1=30><1=40>b{2}", "a<1=40>b{2}"},                  // collapse to the later
        {"a<2=1><3=1><2=0>b{2}", "a<3=1>b{2}"},                // another property between
        {"a<2=1><3=1><2=1>b{2}", "a<2=1><3=1>b{2}"},           // equal to the value in effect
        {"a<2=0>b<1=24>c{2}", "abc{2}"},                        // the default in effect
        {"<2=1>a<2=1>b{2}", "<2=1>ab{2}"},
        {"a<2=1>[99b]99{2}", "a[99<2=1>b]99{2}"},              // bold on before a field start goes after it
        {"a<2=1><3=1>]99b{2}", "a]99<2=1><3=1>b{2}"},          // an end mark passes several records
        {"ab{2}<2=1>", "ab{2}"},                                // a trailing record goes
        {"ab{2}<2=1><3=1>", "ab{2}"},
        {"a<3=1>", "a<3=1>"},                                   // 13 bytes or fewer: kept
        {"a<2=1>{9}<2=0>b{2}", "a<2=1>{9}<2=0>b{2}"},          // a character record counts as a character
        {"a<2=1>{U+263A}<2=1>b{2}", "a<2=1>{U+263A}b{2}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out) << c.in;
}

TEST(ParNormalize, SetsTheContentFlagsAndRunsOncePerChange) {
    TPar par(nullptr);
    Append(par, "a<20=3>b{U+263A}{2}");
    par.NormalizeContent();
    EXPECT_TRUE(par.Flags & pfNormalized);
    EXPECT_TRUE(par.Flags & pfHasOffset);
    EXPECT_TRUE(par.Flags & pfSpecialContent);
    // The flag is set by hand as a probe. Normalising clears it when it does its work, so finding
    // it still set after the second call shows that the call returned early because of
    // pfNormalized.
    par.Flags |= pfWideTextValid;
    par.NormalizeContent();  // already normalised: nothing happens
    EXPECT_TRUE(par.Flags & pfWideTextValid);
    par.ContentChanged();
    par.NormalizeContent();
    EXPECT_FALSE(par.Flags & pfWideTextValid);
    TPar plain(nullptr);
    // Property 20 with the value 0 is the default, so the record is redundant and must not raise
    // pfHasOffset as <20=3> did above.
    Append(plain, "a<20=0>b{2}");
    plain.NormalizeContent();
    EXPECT_FALSE(plain.Flags & (pfHasOffset | pfSpecialContent));
}

// Normalisation must never change the format of any character, and a second run must change nothing.
TEST(ParNormalize, KeepsEveryCharactersFormatAndIsIdempotent) {
    // The fixed seed gives the same 400 paragraphs on each run, so a failure can be repeated; the
    // notation printed with it is enough to rebuild the case.
    std::mt19937 rng(20240611);
    // Field starts and ends are drawn independently, so the streams include unpaired and reversed
    // marks. Normalisation has to cope with these as well as with well-formed fields.
    const char* items[] = {"a", "bc", "<2=1>", "<2=0>", "<3=1>", "<3=0>", "<1=20>", "<1=24>", "<1=30>",
                           "{9}", "[7", "]7", "{U+0416}", "<15=255>", "<15=-16777216>"};
    for (int round = 0; round < 400; ++round) {
        std::string notation;
        const int n = 1 + static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) notation += items[rng() % std::size(items)];
        notation += "{2}";
        TPar par(nullptr);
        Append(par, notation);
        // Checks the input first, so that a break reported after normalising can be put down to
        // NormalizeContent and not to the way the paragraph was built.
        ASSERT_STREQ(BrokenParInvariant(par), nullptr) << notation;
        std::vector<std::string> before;
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            TCharFormatRec f;
            par.GetFormatOfChar(c, f);
            // Keeps the whole record as raw bytes, so a change in any property shows up, not only
            // in those the items set.
            before.emplace_back(reinterpret_cast<const char*>(&f), sizeof f);
        }
        const std::string classes = Classes(par);
        par.NormalizeContent();
        ASSERT_STREQ(BrokenParInvariant(par), nullptr) << notation;
        // Must come before the loop below. Equal classes mean an equal number of characters, which
        // keeps before[c] within range, and a fatal assertion leaves the test if they differ.
        ASSERT_EQ(Classes(par), classes) << notation;
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            TCharFormatRec f;
            par.GetFormatOfChar(c, f);
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(&f), sizeof f), before[c]) << notation << " @" << c;
        }
        const std::string once = Dump(par);
        // Without this call the second NormalizeContent would return at once on pfNormalized, and
        // the comparison would prove nothing.
        par.ContentChanged();
        par.NormalizeContent();
        ASSERT_EQ(Dump(par), once) << notation;
    }
}

TEST(ParContent, SetContentCutsAMalformedStream) {
    TPar par(nullptr);
    // Two text bytes, one record and another text byte. The record is a zero byte, the property 2,
    // the value 1 in four bytes with the low byte first, and the closing 0x01.
    const uint8_t good[] = {'a', 'b', 0, 2, 1, 0, 0, 0, 1, 'c'};
    EXPECT_TRUE(par.SetContent(good, sizeof good));
    EXPECT_EQ(Dump(par), "ab<2=1>c");
    EXPECT_EQ(par.GetCharCount(), 3);
    const uint8_t cut[] = {'a', 0, 23, 2, 0, 0};                // a record cut short
    const uint8_t unclosed[] = {'a', 0, 23, 2, 0, 0, 0, 7, 'b'};  // not closed by 0x01
    const uint8_t unknown[] = {'a', 0, 40, 2, 0, 0, 0, 1};       // no such kind
    const std::pair<const uint8_t*, size_t> bad[] = {{cut, sizeof cut}, {unclosed, sizeof unclosed},
                                                     {unknown, sizeof unknown}};
    // SetContent returns false but still keeps the whole items before the first bad one, here just
    // the a. Anything after the bad item is lost too, as the b in unclosed shows. The class bytes
    // are rebuilt to match, and nothing of the earlier content remains.
    for (auto [data, size] : bad) {
        EXPECT_FALSE(par.SetContent(data, static_cast<int32_t>(size)));
        EXPECT_EQ(Dump(par), "a");
        EXPECT_EQ(par.GetCharCount(), 1);
    }
}

TEST(ParContent, WideTextHasOneUnitPerCharacter) {
    TPar par(nullptr);
    Append(par, "a\xE9<2=1>{9}{U+263A}{cell}{row:3}{obj:4}[8x]8{2}");
    par.UpdateWideText();
    EXPECT_TRUE(par.Flags & pfWideTextValid);
    EXPECT_STREQ(BrokenParInvariant(par), nullptr);
    // Character records such as the tab, cell end, row end and object give their class code as the
    // unit. U+263A gives its own code instead, although its class byte is 17. The format record
    // and both field marks give no unit, so a character index works for the text and the classes
    // alike.
    const std::wstring expected = {L'a', 0xE9, 9, 0x263A, 4, 5, 10, L'x', 2};
    EXPECT_EQ(par.GetWideText(), expected);
    EXPECT_EQ(par.GetCharClass(3), 17);
}

namespace {

// Font 7 has the symbol character set.
class SymbolFontFixture : public testing::Test {
protected:
    void SetUp() override {
        TFontServices q;
        q.charset = [](int32_t font) -> uint8_t { return font == 7 ? kSymbolCharset : 0; };
        old_ = Install<TFontServices>(q);
    }
    void TearDown() override { Install<TFontServices>(old_); }

    TFontServices old_;
};

}  // namespace

TEST_F(SymbolFontFixture, SymbolPositionsAndTheirCodePage) {
    TPar par(nullptr);
    // Characters 2 and 3 are symbols because of font 7, and character 5 because it is a Unicode
    // character record. The c at 4 is back in font 0 and does not count.
    Append(par, "ab<0=7>\x80x<0=0>c{U+263A}d{2}");
    TPooledList positions;
    par.GetSymbolCharPositions(*positions);
    EXPECT_TRUE(par.Flags & pfSpecialContent);
    ASSERT_EQ(positions->Count(), 3);
    EXPECT_EQ(positions->IntAt(0), 2);
    EXPECT_EQ(positions->IntAt(1), 3);
    EXPECT_EQ(positions->IntAt(2), 5);
    par.UpdateWideText();
    // Byte 0x80 is the euro sign in code page 1252, which gives U+20AC.
    EXPECT_EQ(par.GetWideText()[2], 0x20AC);  // symbol text reads in code page 1252
    TPar plain(nullptr);
    Append(plain, "abc{2}");
    // The list still holds the three earlier positions, so a count of 0 shows that the method
    // empties it before filling it.
    plain.GetSymbolCharPositions(*positions);
    EXPECT_EQ(positions->Count(), 0);
}

TEST(ParContent, BreakAndNoteQuestions) {
    TPar par(nullptr);
    Append(par, "{8}{6}a{16}{7}b{2}");
    // Nothing comes before position 0, so the answer is true. Before position 2 there are only the
    // records 8 and 6; before position 3 there is also the a, which makes it false.
    EXPECT_TRUE(par.OnlyBreaksBefore(0));
    EXPECT_TRUE(par.OnlyBreaksBefore(2));
    EXPECT_FALSE(par.OnlyBreaksBefore(3));
    EXPECT_TRUE(par.HasNoteReference());
    EXPECT_TRUE(ContainsBreakChars(par.Classes.Data(), par.GetCharCount()));
    EXPECT_TRUE(ContainsPageOrSectionBreak(par.Classes.Data(), 1));
    // Looks at the three classes a, 16 and 7. ContainsBreakChars accepts a wider set than this
    // function, but neither the tab nor the paragraph mark is in it, as the plain paragraph below
    // shows.
    EXPECT_FALSE(ContainsPageOrSectionBreak(par.Classes.Data() + 2, 3));
    TPar plain(nullptr);
    Append(plain, "a{9}b{2}");
    EXPECT_FALSE(plain.HasNoteReference());
    EXPECT_FALSE(ContainsBreakChars(plain.Classes.Data(), plain.GetCharCount()));
}

// A custom mark is plain text inside the reference's field: the field's start record tells the reference.
TEST(ParContent, ANoteReferenceWithACustomMarkIsANoteReference) {
    TField reference, bookmark;
    reference.Kind = fkNoteReference;
    bookmark.Kind = fkBookmark;
    const auto marked = [](const TField& f) {
        const std::string h = std::to_string(f.Handle());
        // The asterisk is the custom mark and also ends the digits of the handle, as the b does
        // after the closing mark. The two paragraphs differ only in the kind of the field the
        // handle names.
        return "a[" + h + "*]" + h + "b{2}";
    };
    TPar custom(nullptr);
    Append(custom, marked(reference));
    EXPECT_TRUE(custom.HasNoteReference());
    TPar other(nullptr);
    Append(other, marked(bookmark));
    EXPECT_FALSE(other.HasNoteReference());
}

TEST(ParContent, ApostrophesBreakWordsOnlyInElidingLanguages) {
    TPar par(nullptr);
    Append(par, "l'a<22=1036>l'a{2}");  // the second half in French
    EXPECT_TRUE(par.IsWordBreakChar(' ', 0));
    EXPECT_FALSE(par.IsWordBreakChar('\'', 1));
    // The character is passed in and the position only supplies the language: position 5 holds an
    // a, yet asking about an apostrophe there gives true, and asking about an a gives false.
    EXPECT_TRUE(par.IsWordBreakChar('\'', 5));
    EXPECT_FALSE(par.IsWordBreakChar('a', 5));
}

namespace {

// The stub reads this on each call, so a test makes the cache stale by assigning a new value.
// SetUp puts it back to 5 because the tests change it.
int32_t gChangeCount = 5;

class SpellFixture : public testing::Test {
protected:
    void SetUp() override {
        TSpellcheckServices q;
        q.changeCount = [] { return gChangeCount; };
        q.spellcheckerCount = [] { return 2; };
        old_ = Install<TSpellcheckServices>(q);
        gChangeCount = 5;
    }
    void TearDown() override { Install<TSpellcheckServices>(old_); }

    TSpellcheckServices old_;
};

}  // namespace

TEST_F(SpellFixture, CheckedSpanGrowsOnlyByTouchingSpans) {
    TPar par(nullptr);
    struct Case {
        int32_t start, end, checkedStart, checkedEnd;
    };
    // The rows build on each other, as all of them run on one paragraph. The span 12 to 15 is
    // ignored because 9 to 12 was never checked, and one start and end cannot record a gap. Once 9
    // to 12 arrives, it shares the edge 9 and the span becomes 4 to 12.
    const Case cases[] = {
        {4, 4, 0, 0},    // empty: ignored
        {4, 9, 4, 9},    // nothing recorded yet: taken
        {12, 15, 4, 9},  // apart: ignored
        {9, 12, 4, 12},  // touching: union
        {2, 5, 2, 12},   // overlapping
        {0, 20, 0, 20},  // covering
    };
    for (const Case& c : cases) {
        par.MarkSpellChecked(c.start, c.end);
        EXPECT_EQ(par.CheckedStart, c.checkedStart) << c.start << "-" << c.end;
        EXPECT_EQ(par.CheckedEnd, c.checkedEnd) << c.start << "-" << c.end;
    }
    EXPECT_TRUE(par.IsSpellCheckedRange(3, 17));
    EXPECT_FALSE(par.IsSpellCheckedRange(3, 21));
    // One entry for each of the two spellcheckers the stub reports.
    EXPECT_EQ(par.SpellArrayA.size(), 2u);
    gChangeCount = 6;  // the manager changed: the cache is stale
    EXPECT_FALSE(par.IsSpellCheckedRange(3, 17));
    // The old span 0 to 20 does not touch 30 to 40, so with a current stamp the call would be
    // ignored. The stale stamp makes it drop the old span and start afresh.
    par.MarkSpellChecked(30, 40);
    EXPECT_EQ(par.CheckedStart, 30);
    EXPECT_EQ(par.CheckedEnd, 40);
}

TEST_F(SpellFixture, MarksAreUniqueAndFlagTheirKinds) {
    TPar par(nullptr);
    par.AddSpellMark(0, 4, 1);
    par.AddSpellMark(0, 4, 9);  // same span: unchanged
    EXPECT_EQ(par.GetSpellMarkCount(), 1);
    EXPECT_EQ(par.SpellMarks[0].kind, 1);
    // SpellMarkCount packs the number of marks in its low 30 bits and the kind flags above them,
    // so read the number through GetSpellMarkCount. Here the flag comes from kind 1; the rejected
    // kind 9 mark leaves the first one as it was.
    EXPECT_EQ(par.SpellMarkCount & kSpellMarkHasOther, kSpellMarkHasOther);
    EXPECT_EQ(par.SpellMarkCount & kSpellMarkHasSpecial, 0u);
    par.AddSpellMark(6, 8, kSpellMarkSpecialKind);
    EXPECT_STREQ(BrokenParInvariant(par), nullptr);
    EXPECT_EQ(par.GetSpellMarkCount(), 2);
    EXPECT_EQ(par.SpellMarkCount & kSpellMarkHasSpecial, kSpellMarkHasSpecial);
    gChangeCount = 7;
    par.ResetSpellCache();
    EXPECT_STREQ(BrokenParInvariant(par), nullptr);
    // The whole word must be zero, so the kind flags go along with the count. The stamp then takes
    // the current change count, which makes the empty cache valid.
    EXPECT_EQ(par.SpellMarkCount, 0u);
    EXPECT_TRUE(par.SpellMarks.empty());
    EXPECT_EQ(par.SpellStamp, 7);
}

// Each paragraph kind through the operations that rewrite its stream or its caches: whole items, a class byte per
// character and the paragraph's end last hold after every one.
TEST(ParInvariants, EveryOperationKeepsTheParagraphSound) {
    // Between them these end in each of the four allowed ways: mark, cell end, row end and section
    // break. The last has a format record after its mark, which is allowed because the rule
    // concerns the last character and not the last item.
    const char* paragraphs[] = {"{2}",     "ab<2=1>c<2=0>{2}", "<1=30>x{U+263A}[4y]4{9}z{2}",   "a{cell}",
                                "{row:3}", "text{sect:5}",     "<2=1><3=1>{obj:6}<3=0>{2}<2=0>"};
    struct Step {
        const char* name;
        void (*run)(TPar& par);
    } steps[] = {
        {"normalise", [](TPar& par) { par.NormalizeContent(); }},
        {"wide text", [](TPar& par) { par.UpdateWideText(); }},
        {"stream set again",
         [](TPar& par) {
             // SetContent rewrites the paragraph's own buffer, so the bytes are copied first to
             // keep the source separate from the target.
             TMemory copy;
             copy.Assign(par.Content);
             par.SetContent(copy.Data(), copy.Length());
         }},
        {"classes rebuilt", [](TPar& par) { par.RebuildClasses(); }},
        {"spell marks",
         [](TPar& par) {
             par.AddSpellMark(0, 1, 1);
             par.AddSpellMark(1, 2, kSpellMarkSpecialKind);
         }},
        {"spell cache reset", [](TPar& par) { par.ResetSpellCache(); }},
        {"layout dropped", [](TPar& par) { par.DropLayout(); }},
    };
    for (const char* notation : paragraphs) {
        TPar par(nullptr);
        Append(par, notation);
        EXPECT_STREQ(BrokenParInvariant(par), nullptr) << notation;
        // The steps run in turn on the same paragraph, so each one meets the caches the earlier
        // ones left. For example, the stream is set again while the wide text is valid, which
        // fails the check if the stale text is kept.
        for (const Step& step : steps) {
            step.run(par);
            EXPECT_STREQ(BrokenParInvariant(par), nullptr) << notation << ": " << step.name;
        }
    }
}

// Each invariant broken through the public fields is reported.
TEST(ParInvariants, TheCheckReportsWhatIsBroken) {
    struct Case {
        const char* what;
        void (*breakIt)(TPar& par);
        const char* expected;
    } cases[] = {
        {"a text byte below 32", [](TPar& par) { par.Content.Data()[0] = 5; },
         "TPar: Content holds whole items (text bytes 32 to 255)"},
        {"a record cut short", [](TPar& par) { par.Content.SetSize(par.Content.Length() - 3); },
         "TPar: Content holds whole items (7-byte records of a known kind closed by 0x01)"},
        {"a record of no kind", [](TPar& par) { par.Content.Data()[par.Content.Length() - 6] = 40; },
         "TPar: Content holds whole items (7-byte records of a known kind closed by 0x01)"},
        {"a class byte too many", [](TPar& par) { par.Classes.AppendByte('x'); },
         "TPar: one class byte per character of Content"},
        {"a class byte missing", [](TPar& par) { par.Classes.SetSize(par.Classes.Length() - 1); },
         "TPar: each class byte is its character's class"},
        {"a wrong class byte", [](TPar& par) { par.Classes.Data()[2] = 'q'; },
         "TPar: each class byte is its character's class"},
        {"no end",
         [](TPar& par) {
             par.Content.SetSize(par.Content.Length() - kRecordSize);
             // Rebuilding the classes keeps them in step with the shortened stream, so that the
             // missing end is the only rule broken. The last character is now d.
             par.RebuildClasses();
         },
         "TPar: the last character ends the paragraph (mark, section break, cell end or row end)"},
        {"a stale wide text",
         [](TPar& par) {
             par.UpdateWideText();
             // The flag stays set while the text drops from six units to five for six characters.
             par.WideText.pop_back();
         },
         "TPar: WideText holds one unit per character while pfWideTextValid"},
        {"a spell mark not counted",
         [](TPar& par) {
             // Goes round AddSpellMark, so the vector holds one mark while the count still says 0.
             par.SpellMarks.push_back({0, 1, 1});
         },
         "TPar: the low 30 bits of SpellMarkCount == SpellMarks.size()"},
    };
    for (const Case& c : cases) {
        TPar par(nullptr);
        Append(par, "abc{9}d{2}");
        ASSERT_STREQ(BrokenParInvariant(par), nullptr);
        c.breakIt(par);
        EXPECT_STREQ(BrokenParInvariant(par), c.expected) << c.what;
    }
    TPar label(nullptr);  // an auxiliary paragraph has no end of its own
    Append(label, "1.");
    // The flag lifts only the rule about the last character; the rules on items and class bytes
    // still apply to a list label like this one.
    label.Flags |= pfAuxiliary;
    EXPECT_STREQ(BrokenParInvariant(label), nullptr);
}
