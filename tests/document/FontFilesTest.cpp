// The font readers: covered characters from 'cmap' tables (built here, and of the installed Liberation fonts
// through GDI) and the index of font files by family and style, with truncated and corrupt fonts.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "FontFixtures.h"
#include "document/fonts/FontFiles.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/List.h"
#include "foundation/strings/StringList.h"
#include "foundation/TestFolder.h"
#include "foundation/strings/UnicodeRanges.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"

using namespace fontfix;

namespace {

// Tests two readers with fonts built in memory and then with real ones taken through GDI. For
// character maps, ReadCmap serves bytes to the reader through a callback, notes reads past the
// claimed size, and returns the listed codes for comparison. For the file index, ReadIndex fills a
// list of names and a list of files: a name's object is a position in the files, and that file
// entry's object is its style. Damaged maps must give the fallback codes, and damaged font files
// must add no entries. The mutation tests use fixed seeds, so a failing round can be repeated.
struct CmapResult {
    std::vector<int32_t> codes;
    uint8_t found = 0;
    bool outOfBounds = false;  // a read the reader let through past the table
    uint32_t bytesRead = 0;    // asked of the source
};

// The reader is told claimedSize while the source holds only the bytes of the table. The two
// differ when a test plays a source that has less than it reports.
CmapResult ReadCmap(const Bytes& table, uint32_t claimedSize) {
    CmapResult r;
    TList list;
    ReadCharRangesFromCmap(
        [&](uint32_t offset, uint32_t count, uint8_t* out) {
            // The sum is formed in 64 bits, because an offset near 0xFFFFFFFF plus a count would
            // wrap in 32 bits and look valid.
            if (static_cast<uint64_t>(offset) + count > table.size()) {
                // A read past the real bytes but within the claimed size is only a failing source.
                // Past the claimed size it is the reader's own mistake, and only that is recorded.
                if (static_cast<uint64_t>(offset) + count > claimedSize) r.outOfBounds = true;
                return false;
            }
            // An empty table may have a null data pointer, which memcpy must not be given even for
            // zero bytes.
            if (count) std::memcpy(out, table.data() + offset, count);
            r.bytesRead += count;
            return true;
        },
        claimedSize, list, r.found);
    for (int i = 0; i < list.Count(); ++i) r.codes.push_back(list.IntAt(i));
    return r;
}

// Claimed and real size are equal here, so every refused read counts as out of bounds.
CmapResult ReadCmap(const Bytes& table) {
    return ReadCmap(table, static_cast<uint32_t>(table.size()));
}

// Both ends of a range are included, and a range whose end is below its start adds nothing.
std::vector<int32_t> Codes(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
    std::vector<int32_t> out;
    for (auto [from, to] : ranges)
        for (int32_t c = from; c <= to; ++c) out.push_back(c);
    return out;
}

// What a font without a usable map covers.
const std::vector<int32_t> kFallbackCodes = Codes({{32, 127}, {161, 172}, {174, 255}});

}  // namespace

// ---------------------------------------------------------------- covered characters

TEST(FontCmap, WithoutATableTheFontCoversThePrintableAnsiRange) {
    const CmapResult r = ReadCmap({});
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.codes, kFallbackCodes);
    // 32 to 127 gives 96 codes, 161 to 172 gives 12 and 174 to 255 gives 82, which makes 190.
    EXPECT_EQ(r.codes.size(), 190u);
}

TEST(FontCmap, SegmentsOfTheFirstWindowsMap) {
    struct Case {
        const char* what;
        std::vector<Segment> segments;
        std::vector<int32_t> expected;
    } const cases[] = {
        {"letters and Cyrillic",
         {{0x20, 0x7E}, {0x410, 0x44F}, {0xFFFF, 0xFFFF}},
         Codes({{0x20, 0x7E}, {0x410, 0x44F}})},
        {"control codes add nothing", {{0x00, 0x1F}, {0x41, 0x41}, {0xFFFF, 0xFFFF}}, {0x41}},
        {"a segment reaching below 32 adds from 32", {{0x10, 0x41}, {0xFFFF, 0xFFFF}}, Codes({{0x20, 0x41}})},
        {"128 to 160 and 173 are never listed",
         {{0x7E, 0xAE}, {0xFFFF, 0xFFFF}},
         Codes({{0x7E, 0x7F}, {0xA1, 0xAC}, {0xAE, 0xAE}})},
        {"the last segment adds nothing", {{0x41, 0x42}, {0x43, 0x44}}, {0x41, 0x42}},
        {"a segment ending at 0xFFFF adds nothing", {{0x100, 0xFFFF}, {0x41, 0x41}, {0xFFFF, 0xFFFF}}, {0x41}},
        {"a reversed segment adds nothing", {{0x50, 0x40}, {0x41, 0x41}, {0xFFFF, 0xFFFF}}, {0x41}},
        {"overlapping segments list each code once",
         {{0x41, 0x43}, {0x42, 0x44}, {0xFFFF, 0xFFFF}},
         Codes({{0x41, 0x44}})},
    };
    // Each case becomes the only map of a table, under platform 3 and encoding 1. The last segment
    // is taken as the terminator whatever it holds, so {0x43, 0x44} in last place is not listed.
    // Of 0x7E to 0xAE only 0x7E, 0x7F, 0xA1 to 0xAC and 0xAE remain.
    for (const Case& c : cases) {
        const CmapResult r = ReadCmap(Cmap({{3, 1, Format4(c.segments)}}));
        EXPECT_EQ(r.found, 1) << c.what;
        EXPECT_EQ(r.codes, c.expected) << c.what;
    }
}

TEST(FontCmap, OnlyTheFirstWindowsRecordCounts) {
    // A Unicode-platform record before it is passed over; the Windows one is used.
    CmapResult r = ReadCmap(
        Cmap({{0, 3, Format4({{0x61, 0x62}, {0xFFFF, 0xFFFF}})}, {3, 1, Format4({{0x41, 0x42}, {0xFFFF, 0xFFFF}})}}));
    EXPECT_EQ(r.found, 1);
    // The passed-over record maps 0x61 and 0x62, so the codes themselves show which map was read.
    EXPECT_EQ(r.codes, (std::vector<int32_t>{0x41, 0x42}));

    // The first Windows record points to a format-6 table: the fallback, even with a format-4 one after it.
    r = ReadCmap(Cmap({{3, 1, Format6()}, {3, 1, Format4({{0x41, 0x42}, {0xFFFF, 0xFFFF}})}}));
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.codes, kFallbackCodes);

    // A Windows record of another encoding (10, full Unicode) is not one of the two that count.
    r = ReadCmap(
        Cmap({{3, 10, Format4({{0x61, 0x62}, {0xFFFF, 0xFFFF}})}, {3, 1, Format4({{0x41, 0x42}, {0xFFFF, 0xFFFF}})}}));
    EXPECT_EQ(r.codes, (std::vector<int32_t>{0x41, 0x42}));
}

TEST(FontCmap, ASymbolFontListsItsPrivateUseCodes) {
    const CmapResult r = ReadCmap(Cmap({{3, 0, Format4({{0xF020, 0xF0FF}, {0xFFFF, 0xFFFF}})}}));
    EXPECT_EQ(r.found, 1);
    // The codes are listed as the map holds them, from 0xF020 on, and are not moved down to 0x20.
    EXPECT_EQ(r.codes, Codes({{0xF020, 0xF0FF}}));
    for (int32_t c : r.codes) EXPECT_TRUE(IsPrivateUseChar(c));
}

TEST(FontCmap, BrokenTablesGiveTheFallbackAndNeverReadPastTheTable) {
    // The header takes 4 bytes and the single record 8, so the subtable starts at byte 12. The
    // patches below rely on this.
    const Bytes good = Cmap({{3, 1, Format4({{0x41, 0x5A}, {0x410, 0x44F}, {0xFFFF, 0xFFFF}})}});
    struct Case {
        const char* what;
        Bytes table;
    };
    std::vector<Case> cases;
    // The cuts fall inside each part in turn: 2 in the header, 4 and 11 before the record is
    // complete, 12 before the subtable, 20 after the segment count, 30 within the end codes. The
    // start codes end at byte 40, so 39 is one byte short.
    for (size_t cut : {2u, 4u, 11u, 12u, 20u, 30u, 39u})
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});
    Bytes farOffset = good;
    PatchU32(farOffset, 8, 0x7FFFFFF0);  // subtable offset past the table (and near overflow)
    cases.push_back({"subtable offset past the end", farOffset});
    Bytes maxOffset = good;
    PatchU32(maxOffset, 8, 0xFFFFFFFF);
    cases.push_back({"subtable offset at the top of 32 bits", maxOffset});
    Bytes hugeSegments = good;
    hugeSegments[12 + 6] = 0xFF;  // segCountX2 = 0xFFFE, far more than the table holds
    hugeSegments[12 + 7] = 0xFE;
    cases.push_back({"segment count beyond the table", hugeSegments});
    Bytes manyRecords = good;
    // The record count sits in bytes 2 and 3. The real record's offset is spoiled as well, since a
    // sound first record could otherwise still supply a map.
    manyRecords[2] = manyRecords[3] = 0xFF;  // 65535 encoding records claimed
    PatchU32(manyRecords, 8, 0x7FFFFFF0);
    cases.push_back({"record count beyond the table", manyRecords});

    for (const Case& c : cases) {
        const CmapResult r = ReadCmap(c.table);
        EXPECT_FALSE(r.outOfBounds) << c.what;
        EXPECT_EQ(r.found, 0) << c.what;
        EXPECT_EQ(r.codes, kFallbackCodes) << c.what;
    }

    // A source that reports a larger table than it holds: reads past the bytes fail, the result is the fallback.
    const CmapResult r = ReadCmap(Bytes(good.begin(), good.begin() + 30), static_cast<uint32_t>(good.size()));
    EXPECT_EQ(r.codes, kFallbackCodes);
}

TEST(FontCmap, AnOddSegmentCountUsesTheWholeSegments) {
    Bytes table = Cmap({{3, 1, Format4({{0x41, 0x42}, {0x43, 0x44}, {0xFFFF, 0xFFFF}})}});
    // segCountX2 = 5: the end codes are read as 5 bytes and the start codes from 16 + 5; two whole segments.
    table[12 + 7] = 5;
    const CmapResult r = ReadCmap(table);
    EXPECT_EQ(r.found, 1);
    // The start codes are now read from 16 + 5 = 21, one byte earlier than their true place at 22,
    // so their values are mixed from neighbouring bytes. The test therefore limits only how many
    // codes are listed.
    EXPECT_LE(r.codes.size(), 0x10000u);
}

TEST(FontCmap, AHostileMapListsEachCodeAtMostOnce) {
    // 200 segments each claiming 0x20-0xFFFE would list 13 million codes without the check.
    std::vector<Segment> segments(200, Segment{0x20, 0xFFFE});
    // The terminator comes last, so all 200 wide segments before it count.
    segments.push_back({0xFFFF, 0xFFFF});
    const CmapResult r = ReadCmap(Cmap({{3, 1, Format4(segments)}}));
    // 0x20 to 0xFFFE is 65503 codes. Leaving out the 33 from 128 to 160 and the single 173 gives
    // 65469.
    EXPECT_EQ(r.codes.size(), static_cast<size_t>(0xFFFE - 0x20 + 1 - 33 - 1));
    // Each code array is read once, whatever its segments claim: the header, the record, the subtable's format
    // and segment count, then the end and start codes.
    EXPECT_EQ(r.bytesRead, 4u + 8 + 2 + 2 + 2 * 2 * segments.size());
}

// Random bytes flipped and tables cut short, a fixed number of times: the reader never reads past the table,
// lists only codes from 32 to 0xFFFE, each once, and ends.
TEST(FontCmap, MutatedTablesStayInBounds) {
    const Bytes seed = Cmap({{0, 3, Format4({{0x20, 0x7E}, {0xFFFF, 0xFFFF}})},
                             {3, 1, Format4({{0x20, 0x7E}, {0xA0, 0x17F}, {0x391, 0x3C9}, {0xFFFF, 0xFFFF}})}});
    // The standard fixes the sequence this generator gives for a seed, so the round number in a
    // failure message is enough to find the same table again.
    std::mt19937 random(20240611);
    for (int rounds = 1; rounds <= 20000; ++rounds) {
        Bytes table = seed;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) table[random() % table.size()] = static_cast<uint8_t>(random());
        // About one table in four is also cut, to a length from 0 to one less than before.
        if (random() % 4 == 0) table.resize(random() % table.size());
        const CmapResult r = ReadCmap(table);
        ASSERT_FALSE(r.outOfBounds) << rounds;
        ASSERT_LE(r.codes.size(), 0x10000u);
        TCharCoverage seen;
        // Each code is looked up before it is added, so a repeated code is caught at its second
        // appearance.
        for (int32_t c : r.codes) {
            ASSERT_GE(c, 32);
            ASSERT_LE(c, 0xFFFE);
            ASSERT_FALSE(seen.Covers(c)) << "listed twice: " << c;
            seen.Add(c);
        }
        ASSERT_STREQ(seen.BrokenInvariant(), nullptr) << rounds;
    }
}

TEST(FontCmap, CoverageSet) {
    TList codes;
    for (int32_t c : {0x41, 0x42, 0xFFFF, 0x41}) codes.AddInt(c);
    const TCharCoverage coverage(codes);
    EXPECT_STREQ(coverage.BrokenInvariant(), nullptr);
    // 0x41 is in the list twice but counts once.
    EXPECT_EQ(coverage.Count(), 3);
    EXPECT_TRUE(coverage.Covers(0x41));
    EXPECT_TRUE(coverage.Covers(0xFFFF));
    EXPECT_FALSE(coverage.Covers(0x43));
    EXPECT_FALSE(coverage.Covers(-1));
    // 0x10041 has the low 16 bits of 0x41, which is covered. Dropping the upper bits would wrongly
    // find it.
    EXPECT_FALSE(coverage.Covers(0x10041));
}

// Codes added at both ends of the range, twice, and outside it keep the count equal to the bits set.
TEST(FontCmap, CoverageKeepsItsInvariantsAsCodesAreAdded) {
    TCharCoverage coverage;
    EXPECT_STREQ(coverage.BrokenInvariant(), nullptr);
    for (int32_t code : {0, 63, 64, 0xFFFF, 0x41, 0x41, -1, 0x10000, 0x7FFFFFFF}) {
        coverage.Add(code);
        EXPECT_STREQ(coverage.BrokenInvariant(), nullptr) << code;
    }
    // The codes that count are 0, 63, 64, 0xFFFF and 0x41. The second 0x41 and the three values
    // outside 0 to 0xFFFF change nothing.
    EXPECT_EQ(coverage.Count(), 5);
}

// Writes the set's count and storage directly, to produce states that adding codes does not lead
// to.
template <>
struct TInvariantProbe<TCharCoverage> {
    static void SetCount(TCharCoverage& c, int count) { c.count_ = count; }
    static void DropWord(TCharCoverage& c) { c.bits_.pop_back(); }
};

TEST(FontCmap, TheCoverageCheckReportsWhatIsBroken) {
    TCharCoverage coverage;
    coverage.Add(0x41);
    TInvariantProbe<TCharCoverage>::SetCount(coverage, 2);
    EXPECT_STREQ(coverage.BrokenInvariant(), "TCharCoverage: count_ is the number of bits set");
    // The count is put right before the next fault, so that the second message can come only from
    // the missing word.
    TInvariantProbe<TCharCoverage>::SetCount(coverage, 1);
    EXPECT_STREQ(coverage.BrokenInvariant(), nullptr);
    // The bit for 0x41 lies far below the last word, so one bit is still set and only the number
    // of words is wrong.
    TInvariantProbe<TCharCoverage>::DropWord(coverage);
    EXPECT_STREQ(coverage.BrokenInvariant(), "TCharCoverage: bits_ holds kWords words");
}

// The real map of the font the prefix gives for "Times New Roman" (Liberation Serif), read through GDI.
TEST(FontCmap, TheInstalledSerifFontThroughTheSystem) {
    const HDC dc = MeasuringDC();
    TGdiObject<HFONT> font(
        CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman"));
    // Declared after the font and so ended before it: a font must not be deleted while it is
    // selected into a device context.
    TSelection selected(dc, font);
    TList list;
    uint8_t found = 0;
    ReadFontCharRanges(dc, list, found);
    EXPECT_EQ(found, 1);
    TCharCoverage coverage(list);
    // Equal counts show that the reader listed no code twice and none outside the set's range.
    EXPECT_EQ(coverage.Count(), list.Count());
    for (int32_t c : {0x41, 0x7A, 0xE9, 0x20AC, 0x0416, 0x03A9, 0x2013})
        EXPECT_TRUE(coverage.Covers(c)) << std::hex << c;
    // 0x1F is below 32, 0x80 and 0xAD are among the codes that are never listed, and 0x4E00 is a
    // Chinese character the font lacks.
    for (int32_t c : {0x1F, 0x80, 0xAD, 0x4E00}) EXPECT_FALSE(coverage.Covers(c)) << std::hex << c;
    // The fallback would give only 190 codes, so a number above 500 shows that the font's own map
    // was read.
    EXPECT_GT(list.Count(), 500);
}

// ---------------------------------------------------------------- the font-file index

namespace {

// The object of a name is a position in files, and the object of that file entry is the style,
// from 0 to 3. The entries hold the same data as text in the form family:file:style.
struct Index {
    TStringList names;
    TStringList files;
    std::vector<std::string> entries;
};

// The entries sorted, as the order of the entries of one family is not part of the index's contract.
std::unique_ptr<Index> ReadIndex(MemoryFontFiles& source) {
    auto index = std::make_unique<Index>();
    ReadFontFileNamesFrom(source, index->names, index->files);
    index->entries = Describe(index->names, index->files);
    std::sort(index->entries.begin(), index->entries.end());
    return index;
}

// Every run of names equal without regard to case has all four styles.
bool EveryFamilyHasFourStyles(const TStringList& names, const TStringList& files) {
    // Each pass takes one run of equal names and then jumps behind it. This relies on the names
    // being sorted, since a family split into two runs would fail. Empty lists pass.
    for (int first = 0; first < names.Count();) {
        int last = first;
        while (last + 1 < names.Count() && CompareTextLoc(names[last + 1], names[first]) == 0) ++last;
        int styles = 0;
        for (int i = first; i <= last; ++i) {
            // The object slot holds a plain number and not a pointer, so it is converted back and
            // checked against the list before it is used as an index.
            const auto file = static_cast<int>(reinterpret_cast<intptr_t>(names.GetObject(i)));
            if (file < 0 || file >= files.Count()) return false;
            // One bit for each style: 0, 1, 2 and 3 together give 0xF. A style missing or outside
            // that range gives another value.
            styles |= 1 << static_cast<int>(reinterpret_cast<intptr_t>(files.GetObject(file)));
        }
        if (styles != 0xF) return false;
        first = last + 1;
    }
    return true;
}

using Entries = std::vector<std::string>;

}  // namespace

TEST(FontFileIndex, ARegularOnlyFamilyGetsFourStylesPointingToItsFile) {
    MemoryFontFiles source;
    source.Add("c:\\fonts\\plain.ttf", Font(L"Plain Sans", 0));
    auto index = ReadIndex(source);
    EXPECT_EQ(index->entries, (Entries{"Plain Sans:c:\\fonts\\plain.ttf:0", "Plain Sans:c:\\fonts\\plain.ttf:1",
                                       "Plain Sans:c:\\fonts\\plain.ttf:2", "Plain Sans:c:\\fonts\\plain.ttf:3"}));
    EXPECT_TRUE(index->names.Sorted());
    // There is one real file but four entries in files, because the style is stored with the file
    // entry and each style needs its own.
    EXPECT_EQ(index->files.Count(), 4);
}

TEST(FontFileIndex, MissingStylesPointToTheSmallestStylePresent) {
    MemoryFontFiles source;
    source.Add("b.ttf", Font(L"Duo", 1));  // bold
    source.Add("i.ttf", Font(L"Duo", 2));  // italic
    source.Add("r.ttf", Font(L"Quad", 0));
    source.Add("rb.ttf", Font(L"Quad", 1));
    source.Add("ri.ttf", Font(L"Quad", 2));
    source.Add("rbi.ttf", Font(L"Quad", 3));
    auto index = ReadIndex(source);
    std::map<std::string, std::string> byStyle;
    for (const std::string& e : index->entries) {
        // The style follows the last colon and the family ends at the first. The path between them
        // may contain a colon of its own.
        const size_t last = e.rfind(':');
        const size_t first = e.find(':');
        byStyle[e.substr(0, first) + "/" + e.substr(last + 1)] = e.substr(first + 1, last - first - 1);
    }
    EXPECT_EQ(byStyle.size(), 8u);
    // Duo has only styles 1 and 2. The missing 0 and 3 both take the file of the smaller one,
    // style 1, which is b.ttf.
    EXPECT_EQ(byStyle["Duo/0"], "b.ttf");
    EXPECT_EQ(byStyle["Duo/1"], "b.ttf");
    EXPECT_EQ(byStyle["Duo/2"], "i.ttf");
    EXPECT_EQ(byStyle["Duo/3"], "b.ttf");
    EXPECT_EQ(byStyle["Quad/0"], "r.ttf");
    EXPECT_EQ(byStyle["Quad/3"], "rbi.ttf");
    EXPECT_EQ(index->files.Count(), 8);
}

TEST(FontFileIndex, NamesDifferingOnlyInCaseAreOneFamily) {
    MemoryFontFiles source;
    source.Add("a.ttf", Font(L"Case Sans", 0));
    source.Add("b.ttf", Font(L"CASE SANS", 1));
    auto index = ReadIndex(source);
    // Two read, two added (italic and bold italic, from the regular file): one group of four.
    EXPECT_EQ(index->names.Count(), 4);
    EXPECT_EQ(index->files.Count(), 4);
    int regularPointers = 0;
    for (const std::string& e : index->entries) regularPointers += e.find(":a.ttf:") != std::string::npos;
    // Styles 0, 2 and 3 point to a.ttf and only style 1 to b.ttf, although the two files spell the
    // family differently.
    EXPECT_EQ(regularPointers, 3);
}

TEST(FontFileIndex, ACollectionAddsEachMemberWithItsOwnStyle) {
    MemoryFontFiles source;
    source.Add("pair.ttc", Collection({{L"Twin Serif", 0}, {L"Twin Serif", 1}}));
    auto index = ReadIndex(source);
    // Both members live in the same file, so only the style tells their entries apart. Styles 2
    // and 3 are filled in from style 0.
    EXPECT_EQ(index->entries, (Entries{"Twin Serif:pair.ttc:0", "Twin Serif:pair.ttc:1", "Twin Serif:pair.ttc:2",
                                       "Twin Serif:pair.ttc:3"}));
    EXPECT_EQ(index->files.Count(), 4);
}

TEST(FontFileIndex, FamilyNamesByPlatformAndEncoding) {
    // The expected names are in the ANSI code page: byte 8E of the Macintosh set and the Unicode
    // letter both come out as E9. The name with a zero character is built with its length of 8, as
    // the string would otherwise end at the zero before reaching the reader.
    struct Case {
        const char* what;
        std::vector<NameRecord> names;
        std::vector<std::string> expected;  // family names of the index, sorted
    } const cases[] = {
        {"Windows Unicode", {WindowsName(L"Caf\u00e9 Sans")}, {"Caf\xE9 Sans"}},
        {"Macintosh Roman, accented letter mapped", {MacName("Caf\x8E Mac")}, {"Caf\xE9 Mac"}},
        {"a Windows symbol-encoded name is UTF-16 like the others", {WindowsName(L"Dingbat One", 0)}, {"Dingbat One"}},
        {"the Unicode platform", {{0, 3, 0, 1, Utf16BE(L"Uni Sans")}}, {"Uni Sans"}},
        {"Macintosh Japanese cannot be read and is passed over", {MacName("\x82\xA0\x82\xA2", 1)}, {}},
        {"a name the ANSI code page cannot hold is passed over", {WindowsName(L"\u65e5\u672c")}, {}},
        {"the same name on two platforms counts once", {MacName("Twice"), WindowsName(L"TWICE")}, {"Twice"}},
        {"two family names: both are indexed",
         {WindowsName(L"Alpha"), {3, 1, 0x407, 1, Utf16BE(L"Beta")}},
         {"Alpha", "Beta"}},
        {"a name is cut at its first zero character", {WindowsName(std::wstring(L"Cut\0Here", 8))}, {"Cut"}},
        {"records of other name ids are not family names", {WindowsName(L"Full Name", 1, 4)}, {}},
        {"an empty name adds nothing", {WindowsName(L"")}, {}},
    };
    for (const Case& c : cases) {
        MemoryFontFiles source;
        source.Add("f.ttf", Font(c.names, 0));
        auto index = ReadIndex(source);
        std::vector<std::string> families;
        // Each family takes four neighbouring places in the sorted names, so every fourth name
        // gives each family once.
        for (int i = 0; i < index->names.Count(); i += 4) families.push_back(index->names[i]);
        EXPECT_EQ(families, c.expected) << c.what;
        EXPECT_EQ(index->names.Count(), static_cast<int>(4 * c.expected.size())) << c.what;
    }
}

TEST(FontFileIndex, BrokenFilesAddNothingAndTheRestIsRead) {
    const Bytes good = Font(L"Good", 0);
    std::vector<std::pair<std::string, Bytes>> broken;
    // The offset table at the start of a font takes 12 bytes, so 11 is one too few.
    broken.push_back({"short", Bytes(good.begin(), good.begin() + 11)});
    broken.push_back({"other signature", Bytes{'w', 'O', 'F', 'F', 0, 1, 0, 0, 0, 2, 0, 0}});
    broken.push_back({"no name table", Sfnt({{"head", HeadTable(0)}})});
    broken.push_back({"no head table", Sfnt({{"name", NameTable({WindowsName(L"Headless")})}})});
    broken.push_back(
        {"head cut short", Sfnt({{"name", NameTable({WindowsName(L"Shorthead")})}, {"head", Bytes(40, 0)}})});
    // The first table record runs from byte 12 to 28, and 20 ends in the middle of it.
    broken.push_back({"table records cut short", Bytes(good.begin(), good.begin() + 20)});
    Bytes farName = good;
    PatchU32(farName, 12 + 16 + 8, 0xFFFFFFF0);  // the 'name' record's offset
    broken.push_back({"name table offset past the end", farName});
    Bytes manyTables = good;
    manyTables[4] = manyTables[5] = 0xFF;  // 65535 table records claimed
    broken.push_back({"table count past the end", manyTables});
    Bytes collection = Collection({{L"Member", 0}});
    Bytes hugeCollection = collection;
    // A collection's member count is at byte 8 and the first member's offset at 12. With one
    // member the header ends at 16, where the member's own signature begins.
    PatchU32(hugeCollection, 8, 0x40000000);  // a billion members claimed
    broken.push_back({"collection count", hugeCollection});
    Bytes farMember = collection;
    PatchU32(farMember, 12, 0xFFFFFFF0);
    broken.push_back({"collection member past the end", farMember});
    Bytes badMember = collection;
    badMember[16] = 'X';  // the member's signature
    broken.push_back({"collection member signature", badMember});

    for (const auto& [what, bytes] : broken) {
        MemoryFontFiles source;
        // The broken file is added before the good one and an unreadable one after it, so the
        // index must get past the first failure and ignore the last.
        source.Add("broken.ttf", bytes);
        source.Add("good.ttf", good);
        source.AddUnreadable("locked.ttf");
        auto index = ReadIndex(source);
        EXPECT_EQ(index->entries, (Entries{"Good:good.ttf:0", "Good:good.ttf:1", "Good:good.ttf:2", "Good:good.ttf:3"}))
            << what;
    }
}

TEST(FontFileIndex, NameRecordsPastTheEndAreReadAsFarAsTheFileGoes) {
    // The name table claims 1000 records; the one real record is still read.
    Bytes font = Font(L"Stretched", 0);
    const size_t nameTable = 12 + 2 * 16 + 56;  // after the offset table, two records and the 54-byte head (aligned)
    // Guards the computed position 12 + 32 + 56 = 100. If the font builder's layout changed, the
    // record count would not be found here and the patch would hit other bytes.
    ASSERT_EQ(font[nameTable + 3], 1);
    // The two bytes 03 E8 are 1000, high byte first as font files store numbers.
    font[nameTable + 2] = 0x03;
    font[nameTable + 3] = 0xE8;
    MemoryFontFiles source;
    source.Add("s.ttf", font);
    EXPECT_EQ(ReadIndex(source)->names.Count(), 4);
}

TEST(FontFileIndex, MutatedFontsNeverBreakTheReader) {
    const Bytes seeds[] = {Font(std::vector<NameRecord>{MacName("Seed"), WindowsName(L"Seed")}, 3),
                           Collection({{L"Pair", 0}, {L"Pair", 2}})};
    std::mt19937 random(7);
    for (int rounds = 1; rounds <= 20000; ++rounds) {
        // Even rounds start from the single font and odd rounds from the collection.
        Bytes font = seeds[rounds % 2];
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < flips; ++i) font[random() % font.size()] = static_cast<uint8_t>(random());
        if (random() % 4 == 0) font.resize(random() % font.size());
        MemoryFontFiles source;
        source.Add("m.ttf", font);
        auto index = ReadIndex(source);
        // Mutated bytes may still hold a readable name, so no content is expected, only the
        // structure. A font that adds nothing leaves empty lists and passes.
        ASSERT_TRUE(EveryFamilyHasFourStyles(index->names, index->files)) << rounds;
        ASSERT_EQ(index->names.Count(), index->files.Count());
    }
}

// The real files of the installed Liberation fonts, taken whole from GDI into a folder and indexed from there.
TEST(FontFileIndex, TheInstalledLiberationFiles) {
    TestFolder folder;
    const HDC dc = MeasuringDC();
    struct {
        const char* face;
        bool bold;
        bool italic;
        const char* file;
    } const fonts[] = {{"Times New Roman", false, false, "serif.ttf"},
                       {"Times New Roman", true, false, "serif-bold.ttf"},
                       {"Times New Roman", false, true, "sub\\serif-italic.ttf"},
                       {"Times New Roman", true, true, "sub\\serif-bolditalic.ttf"},
                       {"Courier New", false, false, "mono.ttf"}};
    // Two of the files go into this subfolder, so the index is complete only if the folder source
    // also looks below its top level.
    CreateDirectoryA(folder.Path("sub").c_str(), nullptr);
    for (const auto& f : fonts) {
        TGdiObject<HFONT> font(CreateFontA(-20, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, 0, 0, DEFAULT_CHARSET,
                                           0, 0, 0, 0, f.face));
        TSelection selected(dc, font);
        // Table 0 stands for the whole font file, and a call without a buffer returns its size.
        const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
        ASSERT_NE(size, GDI_ERROR) << f.file;
        Bytes bytes(size);
        ASSERT_EQ(GetFontData(dc, 0, 0, bytes.data(), size), size);
        HANDLE h = CreateFileA(folder.Path(f.file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), size, &written, nullptr);
        // The file was opened without sharing, so it must be closed before the index can read it.
        CloseHandle(h);
    }
    TFolderFontFiles source(folder.Dir());
    TStringList names;
    TStringList files;
    ReadFontFileNamesFrom(source, names, files);
    std::map<std::string, std::string> byStyle;
    for (const std::string& e : Describe(names, files)) {
        const size_t first = e.find(':');
        const size_t last = e.rfind(':');
        // The test folder's path differs from run to run, so only the part after the last
        // backslash is kept.
        byStyle[e.substr(0, first) + "/" + e.substr(last + 1)] = e.substr(e.rfind('\\') + 1, last - e.rfind('\\') - 1);
    }
    EXPECT_EQ(byStyle["Liberation Serif/0"], "serif.ttf");
    EXPECT_EQ(byStyle["Liberation Serif/1"], "serif-bold.ttf");
    EXPECT_EQ(byStyle["Liberation Serif/2"], "serif-italic.ttf");
    EXPECT_EQ(byStyle["Liberation Serif/3"], "serif-bolditalic.ttf");
    // Only the regular face of this family was written, so its file serves all four styles.
    for (const char* style : {"0", "1", "2", "3"})
        EXPECT_EQ(byStyle[std::string("Liberation Mono/") + style], "mono.ttf");
    // Two families with four styles each. Five files were written, and three of the entries are
    // filled in.
    EXPECT_EQ(names.Count(), 8);
    int found;
    EXPECT_TRUE(names.Find("liberation mono", found));
}

TEST(FontFileIndex, TheSystemFontsFolder) {
    TStringList names;
    TStringList files;
    ReadFontFileNames(names, files);
    EXPECT_TRUE(names.Sorted());
    // The installed fonts differ between machines, so only the structure is checked: four entries
    // for each family and as many files as names.
    EXPECT_EQ(names.Count() % 4, 0);
    EXPECT_EQ(names.Count(), files.Count());
}
