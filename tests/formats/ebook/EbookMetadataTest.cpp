// A book's metadata: the remembered entries, the publication date, the creator's file-as form, the language.
#include <gtest/gtest.h>

#include "formats/ebook/EbookLanguage.h"
#include "formats/ebook/EbookMetadata.h"

namespace {

using F = TSaveDocAsEbook_Options;

// The round trip is checked in both directions: first the exact bytes the writer produces, then
// the fields the reader rebuilds from them.
TEST(EbookMetadata, EntriesGoBackAndForthInTagOrder) {
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = L"T\u00eftle";
    meta[F::Date] = L"2002-05";
    const std::string buffer = EbookMetaToBuffer(meta);
    // "TTL", byte count 10 little-endian, the UTF-16LE title; then "DAT"; nothing for the empty fields.
    ASSERT_EQ(buffer.size(), 7u + 10 + 7 + 14);
    EXPECT_EQ(buffer.substr(0, 7), std::string("TTL\x0a\0\0\0", 7));
    // The count is in bytes, not characters: five characters make 10 (0x0a). Each goes low byte
    // first, so U+00EF is stored as EF 00. The second entry then starts at 7 + 10 = 17.
    EXPECT_EQ(buffer.substr(7, 4), std::string("T\0\xef\0", 4));
    EXPECT_EQ(buffer.substr(17, 3), "DAT");
    TSaveDocAsEbook_Options back;
    // The result is the number of entries stored, here title and date. The loop after it also
    // compares the fields that had no entry, which must come back empty.
    EXPECT_EQ(EbookMetaFromBuffer(buffer, back), 2);
    for (int i = 0; i < F::kFieldCount; ++i) EXPECT_EQ(back[i], meta[i]) << EbookMetaTag(i);
}

TEST(EbookMetadata, DamagedEntriesAreDropped) {
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = L"Kept";
    meta[F::Author] = L"Lost";
    const std::string whole = EbookMetaToBuffer(meta);
    // The lengths are given explicitly because the count bytes contain zeros, at which a plain C
    // string would end.
    const std::string unknown = std::string("XYZ\x02\0\0\0", 7) + "ab";
    // "Kept" takes 7 + 8 = 15 bytes, so substr(0, 15) is the intact title entry, and each damaged
    // author entry follows it. Adding 3 more bytes leaves the author's tag without its count. The
    // huge count is 0x7fffffff, which would overflow if added to a position in signed 32-bit
    // arithmetic.
    const struct {
        const char* what;
        std::string buffer;
        int set;
        const wchar_t* author;
    } cases[] = {
        {"an unknown tag is passed over", unknown + whole, 2, L"Lost"},
        {"a count past the end", whole.substr(0, whole.size() - 1), 1, L""},
        {"a cut header", whole.substr(0, 7 + 8 + 3), 1, L""},
        {"a huge count", whole.substr(0, 15) + std::string("AUT\xff\xff\xff\x7f", 7) + "xx", 1, L""},
        {"an odd count", whole.substr(0, 15) + std::string("AUT\x03\0\0\0", 7) + "abc", 1, L""},
    };
    for (const auto& c : cases) {
        TSaveDocAsEbook_Options back;
        EXPECT_EQ(EbookMetaFromBuffer(c.buffer, back), c.set) << c.what;
        EXPECT_EQ(back[F::Title], L"Kept") << c.what;
        EXPECT_EQ(back[F::Author], c.author) << c.what;
    }
}

TEST(EbookMetadata, PublicationDatesNameARealDay) {
    // Accepted are a year, year-month or year-month-day with fixed digit widths and hyphens. The
    // day is checked against the month and leap year: 2000 has a 29 February, 1900 has none.
    const struct {
        const wchar_t* date;
        bool valid;
    } cases[] = {
        {L"1995", true},        {L"2002-05", true},     {L"2012-07-31", true},  {L"2024-02-29", true},
        {L"2000-02-29", true},  {L"2002-5", false},     {L"2002-13", false},    {L"2023-02-31", false},
        {L"2023-02-29", false}, {L"1900-02-29", false}, {L"2023-04-31", false}, {L"0000", false},
        {L"2002-00", false},    {L"2002-05-00", false}, {L"20x2", false},       {L"2002/05/01", false},
        {L"", false},           {L"2002-05-011", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidEbookDate(c.date), c.valid) << c.date;
}

TEST(EbookMetadata, CreatorsInFileAsForm) {
    // The last word goes in front, with a particle such as "La" or "Le" if a word still precedes
    // it; "Le Guin" alone therefore gives "Guin, Le". One trailing suffix stays at the end, so in
    // "Henry VIII III" the VIII counts as the surname. A comma in the input does not mark a name
    // as already inverted.
    const struct {
        const wchar_t* creator;
        const wchar_t* fileAs;
    } cases[] = {
        {L"Jean de La Fontaine", L"La Fontaine, Jean de"},
        {L"John Smith Jr.", L"Smith, John Jr."},
        {L"John Smith", L"Smith, John"},
        {L"Anonymous", L"Anonymous"},
        {L"Henry VIII III", L"VIII, Henry III"},
        {L"Smith,  John", L"John, Smith"},
        {L"Le Guin", L"Guin, Le"},
        {L"Ursula K. Le Guin", L"Le Guin, Ursula K."},
    };
    for (const auto& c : cases) EXPECT_EQ(EbookFileAsName(c.creator), c.fileAs) << c.creator;
}

TEST(EbookMetadata, TextXmlForbidsIsDropped) {
    // The literal is split after \x01 and \xd800 because a hex escape would swallow the following
    // b or d. Of the nine units, the two control characters, U+FFFE and the lone surrogate go; the
    // tab stays.
    EXPECT_EQ(XmlSafeText(std::wstring(L"a\x01" L"b\tc\x1f\xfffe\xd800" L"d", 9)), L"ab\tcd");
    // A complete surrogate pair is kept, and markup characters pass unchanged, since escaping is
    // not this function's job.
    EXPECT_EQ(XmlSafeText(L"<&]]>\xd83d\xde00"), L"<&]]>\xd83d\xde00");
}

TEST(EbookLanguage, PrimaryLanguagesAndTheirTitlePages) {
    // The low ten bits of the id select the language: 0x0816 and 0x3ff give 0x16, Portuguese,
    // whatever the region. Languages without a title page name of their own get the English one.
    const struct {
        int32_t langId;
        const char* code;
        const wchar_t* titlePage;
    } cases[] = {
        {0x040c, "fr", L"Page titre"},         {0x0407, "de", L"Titelblatt"},
        {0x041a, "hr", L"Title page"},         {0x0476, "la", L"Title page"},
        {0x0456, "gl", L"Title page"},         {0x0804, "zh", L"Title page"},
        {0x041d, "sv", L"Titel siden"},        {0x0816, "pt", L"P\u00e1gina de t\u00edtulo"},
        {0x007f, "en", L"Title page"},         {0x0409, "en", L"Title page"},
        {0x0444, "tt", L"Title page"},         {0x0461, "ne", L"Title page"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EbookLanguageCode(c.langId), c.code) << c.langId;
        EXPECT_EQ(EbookTitlePageName(c.langId), c.titlePage) << c.langId;
    }
}

}  // namespace
