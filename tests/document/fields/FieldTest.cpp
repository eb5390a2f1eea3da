// Field markers: handles and partners, note numbers, display names and the formatting of results.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "document/fields/DatePicture.h"
#include "document/fields/Field.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/Section.h"

namespace fieldtest {

namespace {

// Sets only the type and the instruction text; every other member keeps the value TField's
// constructor gives it. The caller owns the field.
std::unique_ptr<TField> MakeField(uint8_t type, const std::wstring& instruction) {
    auto field = std::make_unique<TField>();
    field->Type = type;
    field->Instruction = instruction;
    return field;
}

// Cuts each wide character to one char, so only ASCII comes through unchanged. That is enough for
// failure messages; results are compared as wide strings.
std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

}  // namespace

TEST(Field, MarksReferToItByHandle) {
    // Taken before the field exists, so the last check is relative: handles that other tests hold
    // in the same process do not disturb it.
    const int live = LiveHandleCount();
    auto field = std::make_unique<TField>();
    EXPECT_EQ(field->Kind, fkField);
    const THandle h = HandleOf(field.get());
    EXPECT_EQ(ObjectOf<TField>(h), field.get());
    // A handle is resolved by type as well as by value, so a field's handle asked for as a section
    // gives null instead of a wrongly typed pointer.
    EXPECT_EQ(ObjectOf<TSection>(h), nullptr);
    // The field is given data it owns before it goes, so its destruction is exercised with a drop
    // cap attached.
    field->Kind = fkDropCap;
    field->DropCapData = std::make_unique<TMemory>();
    field->DropCapData->AppendInt(3);
    field.reset();
    // The handle is a plain value that outlives the object; it must now resolve to null, not to
    // freed memory.
    EXPECT_EQ(ObjectOf<TField>(h), nullptr);
    EXPECT_EQ(LiveHandleCount(), live);
}

TEST(Field, ANoteMarkThatGoesLeavesNoDanglingPartner) {
    auto reference = std::make_unique<TField>();
    auto mark = std::make_unique<TField>();
    reference->Kind = fkNoteReference;
    mark->Kind = fkNoteBody;
    reference->Partner = mark.get();
    mark->Partner = reference.get();
    // Partner is a plain pointer that owns nothing. The mark's destructor has to clear the
    // reference's side of the pair, or the reference would keep the address of a freed field.
    mark.reset();
    EXPECT_EQ(reference->Partner, nullptr);
    auto other = std::make_unique<TField>();
    reference->Partner = other.get();
    auto stranger = std::make_unique<TField>();
    stranger->Partner = reference.get();  // not the reference's partner: its partner stays
    stranger.reset();
    EXPECT_EQ(reference->Partner, other.get());
}

TEST(Field, SetNoteNumberUsesTheNoteKindsFormat) {
    TSection section(nullptr);
    section.SetDefaults();  // footnotes decimal, endnotes lower-case Roman
    TField reference, mark;
    reference.Kind = fkNoteReference;
    reference.Partner = &mark;
    mark.Partner = &reference;

    // The result tells whether anything changed: the first call sets number and text, and the
    // repeated call below finds both in place and returns false.
    EXPECT_TRUE(reference.SetNoteNumber(section, 4));
    EXPECT_EQ(reference.NoteNumber, 4);
    EXPECT_EQ(reference.NoteNumberText, "4");
    EXPECT_FALSE(reference.SetNoteNumber(section, 4));

    // The note kind is read from the mark through Partner, not from the reference. The number
    // stays 4, but the text goes from "4" to "iv", and that alone counts as a change.
    mark.Endnote = 1;
    EXPECT_TRUE(reference.SetNoteNumber(section, 4));
    EXPECT_EQ(reference.NoteNumberText, "iv");

    // Four symbols are used in turn and doubled in the second round: 6 is the second symbol of
    // round two, (6 - 1) % 4 = 1 and (6 - 1) / 4 + 1 = 2, so two daggers.
    section.EndnoteOptions.NumberFormat = nfSymbols;
    EXPECT_TRUE(reference.SetNoteNumber(section, 6));
    EXPECT_EQ(reference.NoteNumberText, "\x86\x86");

    TField lonely;  // a reference whose mark is gone: numbered as a footnote
    EXPECT_TRUE(lonely.SetNoteNumber(section, 2));
    EXPECT_EQ(lonely.NoteNumberText, "2");
}

TEST(Field, DisplayNames) {
    struct Case {
        uint8_t Type;
        std::wstring Instruction;
        std::string Name;
    };
    // A type with a known name wins, even with an empty instruction (90). Otherwise the first word
    // of the instruction is the name: leading blanks are skipped and the switches after it are
    // left out. With neither, as for type 11 and no text, the name is empty.
    const Case cases[] = {
        {ftHyperlink, LR"(HYPERLINK "x")", "Hyperlink"},
        {10, L"STYLEREF x", "Style Reference"},
        {90, L"", "List Element"},
        {0, L"MERGEFIELD Name \\* MERGEFORMAT", "MERGEFIELD"},
        {0, L"DOCPROPERTY", "DOCPROPERTY"},
        {95, L"  FILLIN  x", "FILLIN"},
        {11, L"", ""},
    };
    for (const Case& c : cases) {
        auto field = MakeField(c.Type, c.Instruction);
        EXPECT_EQ(GetFieldDisplayName(*field), c.Name) << Narrow(c.Instruction);
    }
    EXPECT_STREQ(FieldTypeName(72), "Note Reference");
    // Null covers both a gap inside the range of types (14) and values outside it (-1 and 96), so
    // a caller has to test the result before using it as a string.
    EXPECT_EQ(FieldTypeName(14), nullptr);
    EXPECT_EQ(FieldTypeName(-1), nullptr);
    EXPECT_EQ(FieldTypeName(96), nullptr);
}

TEST(Field, FormatFieldNumber) {
    struct Case {
        std::wstring Instruction;
        int32_t Number, DefaultStyle;
        std::wstring Text;
    };
    // A format switch in the instruction overrides DefaultStyle. Letters repeat after z: 28 is 26
    // + 2, so "b" twice. A later Upper or Lower changes the case the first switch chose. Style 255
    // gives decimal here, although FormatPageNumber itself writes 255 as upper Roman. In the last
    // row "roman" has no \* before it, so it is an argument and the default style stays.
    const Case cases[] = {
        {LR"(PAGE \* roman)", 4, pnDecimal, L"iv"},
        {LR"(PAGE \* ALPHABETIC \* Lower)", 28, pnDecimal, L"bb"},
        {LR"(PAGE \* alphabetic \* Upper)", 3, pnDecimal, L"C"},
        {L"PAGE", 5, 255, L"5"},
        {L"PAGE", 3, pnUpperRoman, L"III"},
        {LR"(PAGEREF roman \h)", 7, pnDecimal, L"7"},
    };
    for (const Case& c : cases) {
        auto field = MakeField(ftPageNumber, c.Instruction);
        EXPECT_EQ(FormatFieldNumber(*field, c.Number, c.DefaultStyle), c.Text) << Narrow(c.Instruction);
    }
}

TEST(Field, ApplyCaseSwitch) {
    struct Case {
        std::wstring Instruction;
        std::wstring Text;
        std::wstring Result;
    };
    // FirstCap and Caps also lower the remaining letters. Upper beats Caps whichever comes first,
    // and runs of blanks are kept. Lower reaches beyond ASCII. "Upper.htm" is a quoted argument,
    // not a switch, so the text stays as it is, just as it does with no switch at all.
    const Case cases[] = {
        {LR"(X \* FirstCap)", L"hELLO wORLD", L"Hello world"},
        {LR"(X \* Caps)", L"hELLO wORLD-2nd  x", L"Hello World-2nd  X"},
        {LR"(X \* Upper \* Caps)", L"mixed Case", L"MIXED CASE"},
        {LR"(X \* Caps \* Upper)", L"mixed Case", L"MIXED CASE"},
        {LR"(X \* Lower)", L"\x00C9T\x00C9", L"\x00E9t\x00E9"},
        {LR"(X \* FirstCap)", L"", L""},
        {LR"(HYPERLINK "Upper.htm")", L"Keep As Is", L"Keep As Is"},
        {L"X", L"Keep", L"Keep"},
    };
    for (const Case& c : cases) {
        auto field = MakeField(0, c.Instruction);
        EXPECT_EQ(ApplyCaseSwitch(*field, c.Text), c.Result) << Narrow(c.Instruction);
    }
}

TEST(Field, FieldHasHyperlinkSwitch) {
    EXPECT_TRUE(FieldHasHyperlinkSwitch(*MakeField(ftPageRef, LR"(PAGEREF _Toc1 \h)")));
    EXPECT_FALSE(FieldHasHyperlinkSwitch(*MakeField(ftPageRef, LR"(PAGEREF _Toc1)")));
    // In the raw string this is a quoted argument with two backslashes, so the h in it is text and
    // not a switch.
    EXPECT_FALSE(FieldHasHyperlinkSwitch(*MakeField(ftPageRef, LR"(PAGEREF "\\h")")));
    EXPECT_TRUE(FieldHasHyperlinkSwitch(*MakeField(ftNoteRef, LR"(NOTEREF _Ref2 \f \h)")));
    // The switch counts for page and note references only; other field types answer false even
    // when \h is present.
    EXPECT_FALSE(FieldHasHyperlinkSwitch(*MakeField(ftHyperlink, LR"(HYPERLINK \h)")));
    EXPECT_FALSE(FieldHasHyperlinkSwitch(*MakeField(10, LR"(STYLEREF x \h)")));
}

namespace {

constexpr int32_t kEnglishUS = 1033;
constexpr int32_t kFrench = 1036;

// Whole days plus a fraction of a day. Month, day, hour, minute and second all differ and are
// below 10, so a mixed-up month and minute or a missing leading zero shows in the text.
TDateTime SundayMorning() {  // 2012-03-04 05:06:07, a Sunday
    return EncodeDate(2012, 3, 4) + EncodeTime(5, 6, 7, 0);
}

}  // namespace

TEST(Field, FormatFieldDate) {
    struct Case {
        uint8_t Type;
        std::wstring Instruction;
        int32_t Language;
        std::wstring Text;
    };
    // Upper-case M is the month and lower-case m the minute. The case switch works on the finished
    // text: "Sun 4 Mar 12" becomes "SUN 4 MAR 12". Quoted letters are copied, so 'h' is not read
    // as an hour. The last two rows have no picture and fall back to a default form for the
    // language.
    const Case cases[] = {
        {ftCurrentDate, LR"(DATE \@ "yyyy-MM-dd HH:mm:ss")", kEnglishUS, L"2012-03-04 05:06:07"},
        {ftCurrentDate, LR"(DATE \@ "dddd, MMMM d, yyyy")", kEnglishUS, L"Sunday, March 4, 2012"},
        {ftCurrentDate, LR"(DATE \@ "ddd d MMM yy" \* Upper)", kEnglishUS, L"SUN 4 MAR 12"},
        {ftCurrentTime, LR"(TIME \@ "h:mm am/pm")", kEnglishUS, L"5:06 am"},
        {ftCurrentTime, LR"(TIME \@ "hh 'h' mm")", kFrench, L"05 h 06"},
        {ftCurrentDate, LR"(DATE \@ "d MMMM yyyy")", kFrench, L"4 mars 2012"},
        {ftCurrentTime, L"TIME", kFrench, L"05:06"},
        {ftCurrentDate, L"DATE", kFrench, L"04/03/12"},
    };
    for (const Case& c : cases) {
        auto field = MakeField(c.Type, c.Instruction);
        EXPECT_EQ(FormatFieldDate(*field, c.Language, SundayMorning()), c.Text) << Narrow(c.Instruction);
    }
    auto date = MakeField(ftCurrentDate, LR"(DATE \@ "yyyy")");
    EXPECT_EQ(FormatFieldDate(*date, kEnglishUS, 0), L"");  // no date, not 1899
    // Without a picture, the user's own language takes the system's short date.
    const int32_t own = GetUserDefaultLangID();
    auto plain = MakeField(ftCurrentDate, L"DATE");
    const std::wstring shortDate = FormatFieldDate(*plain, own, SundayMorning());
    // The exact text depends on the user's system settings, so only parts are checked: "12" occurs
    // in both a two-digit and a four-digit year, and a remaining "dd" would mean that the picture
    // itself was returned.
    EXPECT_NE(shortDate.find(L"12"), std::wstring::npos) << Narrow(shortDate);
    EXPECT_EQ(shortDate.find(L"dd"), std::wstring::npos) << Narrow(shortDate);
}

TEST(Field, DatePictureLiteralsAndEdges) {
    const TDateTime t = EncodeDate(2001, 12, 31) + EncodeTime(23, 5, 9, 0);
    struct Case {
        std::wstring Picture;
        std::wstring Text;
    };
    // Inside quotes a doubled quote gives one quote, a lone pair gives a quote too, and an
    // unclosed literal runs to the end. Hour 23 is 11 with h, and t is the first letter of tt. A
    // single y is the year without its century and without padding, 2001 giving 1, while more than
    // four y still give the full year. Characters without a meaning are copied.
    const Case cases[] = {
        {L"'Day' d", L"Day 31"},
        {L"'it''s' H:m:s", L"it's 23:5:9"},
        {L"''", L"'"},
        {L"'open", L"open"},
        {L"h tt", L"11 PM"},
        {L"AM/PM t", L"PM P"},
        {L"M/d/y", L"12/31/1"},
        {L"yyyyy", L"2001"},
        {L"x-#", L"x-#"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTimePicture(c.Picture, t, kEnglishUS), c.Text) << Narrow(c.Picture);
    // Out of the calendar's range: zeros, no failure.
    EXPECT_EQ(FormatDateTimePicture(L"yyyy-MM-dd ddddd", 1e9, kEnglishUS), L"0-00-00 ");
}

}  // namespace fieldtest
