// The Word binary reader: modifier lengths and packed modifiers, files written by LibreOffice compared with
// antiword's text of them, and mutation loops over whole files with fixed seeds.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DocCraft.h"
#include "FormatsTestSupport.h"
#include "WordsInOrder.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/DocProps.h"
#include "document/HandleTable.h"
#include "document/DocInvariants.h"
#include "document/fields/Field.h"
#include "document/fonts/FontManager.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/zip/Compression.h"
#include "foundation/streams/Stream.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/doc/DocReader.h"
#include "formats/doc/DocSprms.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"

namespace docreadertest {

namespace {

// The name is a resource id, and the fixtures share the resource type "DOCFIX". A new fixture
// therefore needs an entry of that type in the test program's resources before a test can name it.
std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "DOCFIX");
}

// What is left of one load. Doc is set even when the load failed, so tests look at Ok before they
// look into it. The record owns the document: pointers to its paragraphs, fields and shapes hold
// only while the TDocRead lives, which is why the tests keep it in a local.
struct TDocRead {
    std::unique_ptr<TDoc> Doc;
    bool Ok = false;
    std::vector<std::string> Messages;
};

// Loads the bytes the way a user's file is loaded: they go to a temporary file with the Word
// extension, and TDoc::Open has to detect the format itself. ReadDoc is thus reached through
// detection, not called directly, so a file that is not recognised as Word shows up as Ok false.
TDocRead ReadDocBytes(const std::string& bytes) {
    formatstest::TReaderScope reader(ffWord, ReadDoc);
    formatstest::TMessageCapture messages(mrOK);
    formatstest::TTempFile file(bytes, doccraft::DocExt());
    TDocRead r;
    r.Doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.FormatId = kFormatDetect;
    options.FileName = file.Path();
    r.Ok = r.Doc->Open(options);
    // The document outlives this function but the temporary file does not, so the document lets go
    // of the file here, while the file object still exists. The message texts are likewise fetched
    // before the capture goes out of scope.
    r.Doc->CloseFile();
    r.Messages = messages.Texts();
    return r;
}

// Gives the main story as text for word comparison. Classes below 32 are marks, not letters;
// turning them into spaces keeps the words on both sides of a mark apart, so that two table cells
// do not run together into one word. The last paragraph index is inclusive.
std::string MainStoryText(const TDoc& doc) {
    std::string out;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last; ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            out += cls >= 32 ? static_cast<char>(cls) : ' ';
        }
        out += '\n';
    }
    return out;
}

// ---- modifier lengths and packed modifiers

TEST(DocSprmsTest, LengthsFollowTheOperandSize) {
    // In Word 97 the top three bits of the little-endian code give the operand size: 0x35 0x08 is
    // 0x0835 and 0x0835 >> 13 is 0, 0x4A43 gives 2, 0x6412 gives 3 and 0xC64D gives 6, a variable
    // length. Expected lengths include the code itself; 0 says that the modifier does not fit into
    // the bytes given.
    struct TCase {
        std::vector<uint8_t> bytes;
        bool word97;
        size_t expected;
    } cases[] = {
        {{0x35, 0x08, 0x01}, true, 3},                    // spra 0: one byte
        {{0x43, 0x4A, 0x18, 0x00}, true, 4},              // spra 2: two bytes
        {{0x12, 0x64, 1, 2, 3, 4}, true, 6},              // spra 3: four bytes
        {{0x4D, 0xC6, 2, 9, 9}, true, 5},                 // variable: length byte + 3
        {{0x08, 0xD6, 3, 0, 1, 2, 3}, true, 6},           // sprmTDefTable: 16-bit length + 3
        {{0x4D, 0xC6, 200, 9, 9}, true, 0},               // runs past its block: ends the block
        {{0x12, 0x64, 1}, true, 0},                       // cut short
        {{0x15, 0xC6, 255, 1, 0, 0, 0, 0, 2}, true, 0},   // change tabs: 2 + 3 + 4 + 3 * 2 = 15 bytes
        {{85, 1}, false, 2},                              // Word 6 sprmCFBold: one byte
        {{20, 1, 2, 3, 4}, false, 5},                     // Word 6 sprmPDyaLine: four bytes
        {{3, 2, 7, 7}, false, 4},                         // Word 6 255: length byte + 2
        {{190, 2, 0, 5, 5}, false, 4},                    // Word 6 sprmTDefTable: 16-bit length + 2
        {{210}, false, 1},                                // Word 6 codes 201-255: no operand
        {{187, 1, 2}, false, 0},                          // sprmTTableBorders: 12 bytes, cut short
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.expected, SprmLength(c.bytes.data(), c.bytes.size(), c.word97))
            << "first byte " << int(c.bytes[0]) << (c.word97 ? " (97)" : " (6)");
    // The change-tabs modifier of the table above with its bytes complete. A length byte of 255 is
    // no length here, so the size comes from the two counts: code 2, length byte 1, count 1, one
    // deleted tab of 4 bytes, count 1, two added tabs of 3 bytes, together 15.
    std::vector<uint8_t> tabs = {0x15, 0xC6, 255, 1, 0, 0, 0, 0, 2, 1, 0, 2, 0, 0, 0};
    EXPECT_EQ(15u, SprmLength(tabs.data(), tabs.size(), true));
}

TEST(DocSprmsTest, Word6SizeTableMatchesItsCheckpoints) {
    // Sizes count the operand without the one-byte code, and 255 marks a length stored in the
    // modifier itself. Several checkpoints are neighbours with different sizes (2 and 3, 187 and
    // 188, 200 and 201), so an entry lost or doubled in the table moves at least one of them.
    struct TCase {
        int code;
        uint8_t size;
    } cases[] = {{0, 0}, {2, 2}, {3, 255}, {23, 255}, {52, 0}, {68, 255}, {73, 3}, {95, 3}, {136, 3},
                 {187, 12}, {188, 255}, {193, 5}, {200, 4}, {201, 0}, {255, 0}};
    for (const TCase& c : cases) EXPECT_EQ(c.size, kWord6SprmSizes[c.code]) << c.code;
}

TEST(DocSprmsTest, PackedPieceModifiers) {
    // Three bytes are the most a packed modifier unpacks to: a two-byte Word 97 code, low byte
    // first, and its one-byte operand. Word 6 has one-byte codes and fills two. The return value
    // is the number of bytes written, 0 when there is nothing to apply.
    uint8_t out[3] = {};
    EXPECT_EQ(0u, UnpackPrm(0x0000, true, out));  // none
    EXPECT_EQ(0u, UnpackPrm(0x0003, true, out));  // odd: a clxtGrpprl by number, nothing packed
    // Bit 0 clear means packed, bits 1 to 7 hold the isprm and bits 8 to 15 the operand. Here 0x55
    // << 1 is 0xAA and 1 << 8 is 0x100, so the value is 0x1AA; the isprm is looked up and gives
    // code 0x0835.
    ASSERT_EQ(3u, UnpackPrm(static_cast<uint16_t>(0x55 << 1 | 1 << 8), true, out));  // isprm 0x55, operand 1
    EXPECT_EQ(0x35, out[0]);
    EXPECT_EQ(0x08, out[1]);  // sprmCFBold
    EXPECT_EQ(1, out[2]);
    // The same 0x1AA as above, because 0x55 is 85. The flag alone decides whether the seven bits
    // are an index into the Word 97 codes or a Word 6 code.
    ASSERT_EQ(2u, UnpackPrm(static_cast<uint16_t>(85 << 1 | 1 << 8), false, out));  // Word 6: the code itself
    EXPECT_EQ(85, out[0]);
    // An isprm without a modifier behind it gives code 0. The two after it are spot checks of the
    // mapping, and 0x2416 is the in-table modifier that the crafted table tests below write.
    EXPECT_EQ(0x0000, IsprmToSprm(0x7F));
    EXPECT_EQ(0x2A3E, IsprmToSprm(0x5E));
    EXPECT_EQ(0x2416, IsprmToSprm(0x18));
}

// ---- files written by LibreOffice, compared with antiword

TEST(DocReaderFixturesTest, WordsAndParagraphOrderAgreeWithAntiword) {
    // Pairs of resources: the Word file and antiword's text of that file. Both have to be made
    // again when a fixture changes, or the comparison is against the text of another document.
    struct TCase {
        const char* doc;
        const char* text;
    } cases[] = {{"LO_TEXT", "LO_TEXT_TXT"},   {"LO_TABLE", "LO_TABLE_TXT"},     {"LO_NOTES", "LO_NOTES_TXT"},
                 {"LO_LISTS", "LO_LISTS_TXT"}, {"LO_SCRIPTS", "LO_SCRIPTS_TXT"}, {"LO_TOC", "LO_TOC_TXT"},
                 {"LO_PROPS", "LO_PROPS_TXT"},   {"CRAFTED_WORD6", "CRAFTED_WORD6_TXT"},
                 {"CRAFTED_EIGHTBIT", "CRAFTED_EIGHTBIT_TXT"}, {"CRAFTED_FASTSAVED", "CRAFTED_FASTSAVED_TXT"}};
    for (const TCase& c : cases) {
        const TDocRead r = ReadDocBytes(Fixture(c.doc));
        ASSERT_TRUE(r.Ok) << c.doc;
        // BrokenDocInvariant gives null when the document's invariants hold. It is checked apart
        // from the text because a document can show the right words and still be inconsistent
        // inside.
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.doc;
        const std::vector<std::string> ours = formatstest::Words(MainStoryText(*r.Doc));
        const std::vector<std::string> theirs = formatstest::Words(Fixture(c.text));
        // Our words, in order, are antiword's words in order (antiword adds note texts and markers).
        size_t j = 0;
        // One forward pass with j never moving back. For ours "a c" and theirs "a b c", "a"
        // matches at 0, "b" is skipped and "c" matches at 2. If ours were "c a", "c" would match
        // at 2 and "a" would run off the end, which reports the wrong order.
        for (const std::string& w : ours) {
            while (j < theirs.size() && theirs[j] != w) ++j;
            EXPECT_LT(j, theirs.size()) << c.doc << ": \"" << w << "\" out of order or missing";
            // Once j is at the end, the remaining words would fail as well; stopping leaves one
            // message that names the first word out of place.
            if (j == theirs.size()) break;
            ++j;
        }
        // The pass above is content with a document of no words, so this asks for at least 70
        // percent of antiword's count: for 100 words of theirs, 70 of ours pass and 69 fail.
        // Multiplying both sides avoids the rounding of an integer division.
        EXPECT_GE(ours.size() * 10, theirs.size() * 7) << c.doc << ": too few words read";
    }
}

TEST(DocReaderFixturesTest, ParagraphAndCharacterFormats) {
    const TDocRead r = ReadDocBytes(Fixture("LO_TEXT"));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    // Fatal on purpose: the lines below index paragraphs 0 to 3 without a further check.
    ASSERT_GE(doc.GetParCount(), 4);
    const TPar& heading = *doc.GetPar(0);
    ASSERT_NE(nullptr, heading.GetStyle());
    std::string name = heading.GetStyle()->Name;
    // Only the spelling of the style name matters here, not its case. The cast to unsigned char is
    // needed because tolower is undefined for negative values, and a char above 127 may be
    // negative.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ("heading 1", name);
    EXPECT_EQ(1, doc.GetPar(1)->Format.Alignment);
    EXPECT_EQ(2, doc.GetPar(2)->Format.Alignment);
    // Indents are in twips, and the first-line indent is relative to the left one: 720 and -360
    // make a hanging paragraph whose first line starts at 360.
    EXPECT_EQ(720, doc.GetPar(2)->Format.LeftIndent);
    EXPECT_EQ(-360, doc.GetPar(2)->Format.FirstIndent);
    EXPECT_EQ(3, doc.GetPar(3)->Format.Alignment);
    EXPECT_EQ(240, doc.GetPar(3)->Format.SpaceBefore);
    EXPECT_EQ(120, doc.GetPar(3)->Format.SpaceAfter);
    // "bold", "italic", "underline" and "red" carry their formats; the words around them do not.
    struct TCase {
        int par;
        const char* word;
        int prop;
        int32_t value;
    } cases[] = {{1, "bold", cpBold, 1},       {1, "italic", cpItalic, 1}, {1, "underline", cpUnderline, 1},
                 {1, "Centred", cpBold, 0},    {2, "red", cpColor, 0x0000FF}, {2, "Right", cpColor, kUndefined}};
    for (const TCase& c : cases) {
        TPar& par = *doc.GetPar(c.par);
        std::string text;
        // One char is added for each character index, marks included, so that a position found in
        // the string is also the character index in the paragraph. Leaving out the classes below
        // 32 would shift the positions after them.
        for (int32_t i = 0; i < par.GetCharCount(); ++i) text += static_cast<char>(par.GetCharClass(i));
        const size_t at = text.find(c.word);
        ASSERT_NE(std::string::npos, at) << c.word;
        TCharFormatRec f;
        // Asks about the word's second character, which lies inside the run and not on its edge.
        par.GetFormatOfChar(static_cast<int32_t>(at) + 1, f);
        // kUndefined is used as a marker in the table, not as the expected value: for "Right" the
        // exact colour does not matter as long as it is not the red, 0x0000FF, of the word beside
        // it.
        if (c.value == kUndefined)
            EXPECT_NE(0x0000FF, f[c.prop]) << c.word;
        else
            EXPECT_EQ(c.value, f[c.prop]) << c.word;
    }
}

TEST(DocReaderFixturesTest, ListParagraphsReferToTheirLists) {
    const TDocRead r = ReadDocBytes(Fixture("LO_LISTS"));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    ASSERT_GE(doc.GetParCount(), 5);
    // AutoList holds a handle, with 0 for no list. The paragraphs before and after the lists are
    // checked as well, so that list membership leaking into its neighbours is noticed.
    EXPECT_EQ(0, doc.GetPar(0)->Format.AutoList);
    // Handle values depend on what was created before, so they are compared with 0 and with each
    // other but not with fixed numbers.
    const int32_t numbered = doc.GetPar(1)->Format.AutoList;
    const int32_t bullets = doc.GetPar(3)->Format.AutoList;
    EXPECT_NE(0, numbered);
    EXPECT_EQ(numbered, doc.GetPar(2)->Format.AutoList);
    EXPECT_NE(0, bullets);
    EXPECT_NE(numbered, bullets);
    EXPECT_EQ(0, doc.GetPar(4)->Format.AutoList);
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(numbered));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, list->Levels[0].NumberFormat);  // decimal
    EXPECT_EQ(720, doc.GetPar(1)->Format.LeftIndent);
    const auto* bullet = ObjectOf<TAutoList>(static_cast<THandle>(bullets));
    ASSERT_NE(nullptr, bullet);
    // 23 is the number format of bullets. A bullet's sign is held in its level text, hence the
    // check that this text is not empty.
    EXPECT_EQ(23, bullet->Levels[0].NumberFormat);
    EXPECT_FALSE(bullet->Levels[0].LevelText.empty());
}

TEST(DocReaderFixturesTest, TableRowsAreBuilt) {
    const TDocRead r = ReadDocBytes(Fixture("LO_TABLE"));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->TableRows.Count());
    int rowEnds = 0, cellEnds = 0;
    for (int32_t i = 0; i <= r.Doc->GetStoryLastPar(stMain); ++i) {
        const TPar& par = *r.Doc->GetPar(i);
        const int32_t n = par.GetCharCount();
        // Cell and row marks end their paragraph, so the last character tells what kind of
        // paragraph it is: class 5 ends a row and class 4 a cell. The test on n keeps an empty
        // paragraph from being indexed at -1.
        if (n > 0 && par.GetCharClass(n - 1) == 5) {
            ++rowEnds;
            EXPECT_EQ(1, n);  // a row-end paragraph holds its row mark only
            // Byte 0 of the content is the 0 that opens a record and byte 1 is the record's kind;
            // 27 is the row mark.
            EXPECT_EQ(27, par.Content.Data()[1]);
        }
        if (n > 0 && par.GetCharClass(n - 1) == 4) ++cellEnds;
    }
    EXPECT_EQ(2, rowEnds);
    EXPECT_EQ(5, cellEnds);  // three cells, then two: the second row merges its first two cells
}

TEST(DocReaderFixturesTest, SectionsFollowTheBreaks) {
    const TDocRead notes = ReadDocBytes(Fixture("LO_NOTES"));
    ASSERT_TRUE(notes.Ok);
    EXPECT_EQ(2, notes.Doc->Sections.Count());
    const TDocRead columns = ReadDocBytes(Fixture("LO_SCRIPTS"));
    ASSERT_TRUE(columns.Ok);
    ASSERT_EQ(2, columns.Doc->Sections.Count());
    const auto* first = static_cast<const TSection*>(columns.Doc->Sections[0]);
    const auto* second = static_cast<const TSection*>(columns.Doc->Sections[1]);
    EXPECT_EQ(1, first->Format.ColumnCount);
    EXPECT_EQ(2, second->Format.ColumnCount);
    // The break kind belongs to the section that ends at the break, so a continuous start of the
    // second section is found on the first one. SectionBreaks below shows the same with an
    // odd-page break.
    EXPECT_EQ(sbContinuous, first->Format.BreakKind);
}

// Writes a story so that it can be searched: characters as they are, a paragraph end as "|" and
// other marks as "#" with their class. Paragraphs follow one another without a separator of their
// own, and a story whose last paragraph index is below its first gives an empty string.
std::string StoryText(const TDoc& doc, TStory story) {
    std::string out;
    const int32_t first = doc.GetStoryFirstPar(story);
    for (int32_t i = first; i <= doc.GetStoryLastPar(story); ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            out += cls >= 32 ? std::string(1, static_cast<char>(cls)) : cls == 2 ? "|" : "#" + std::to_string(cls);
        }
    }
    return out;
}

using formatstest::CountFields;

TEST(DocReaderFixturesTest, NotesHeadersAndBookmarks) {
    const TDocRead r = ReadDocBytes(Fixture("LO_NOTES"));
    ASSERT_TRUE(r.Ok);
    const TDoc& doc = *r.Doc;
    // One footnote and one endnote, each with a field for the reference in the body and one for
    // the note's own text, hence two of either kind.
    EXPECT_EQ(2, CountFields(doc, fkNoteReference));
    EXPECT_EQ(2, CountFields(doc, fkNoteBody));
    EXPECT_EQ(1, CountFields(doc, fkBookmark));
    EXPECT_NE(std::string::npos, StoryText(doc, stFootnotes).find("Footnote body"));
    EXPECT_NE(std::string::npos, StoryText(doc, stEndnotes).find("Endnote body"));
    const std::string headers = StoryText(doc, stHeadersFooters);
    EXPECT_NE(std::string::npos, headers.find("First section header"));
    EXPECT_NE(std::string::npos, headers.find("Second section header"));
    EXPECT_NE(std::string::npos, headers.find("Footer text"));
    ASSERT_EQ(2, doc.Sections.Count());
    const auto* second = static_cast<const TSection*>(doc.Sections[1]);
    EXPECT_NE(nullptr, second->HeadersFooters[hfOddHeader]);
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        // A note body without a partner could not be followed to its other end, so the link is
        // checked for both notes; fields of other kinds are passed over.
        if (f->Kind == fkNoteBody) EXPECT_NE(nullptr, f->Partner);
    }
    // The PAGE field and the DATE field of the body.
    EXPECT_EQ(2, CountFields(doc, fkField));
}

// ---- crafted files

namespace formatstest_dump {
// One letter per item of a paragraph's stream: "m" a field mark, "t" text, "r" another record.
inline std::string Kinds(const TPar& par) {
    std::string out;
    const uint8_t* p = par.Content.Data();
    for (int32_t i = 0; i < par.Content.Length();) {
        // A record is seven bytes: 0, its kind, four bytes of handle and a closing 1. The bound on
        // i + 6 comes before the read of that byte, so a 0 near the end of the content is counted
        // as text instead of being read past. Kinds 29 and 30 are the two field marks.
        if (p[i] == 0 && i + 6 < par.Content.Length() && p[i + 6] == 1) {
            out += p[i + 1] == 29 || p[i + 1] == 30 ? 'm' : 'r';
            i += 7;
        } else {
            out += 't';
            ++i;
        }
    }
    return out;
}
}  // namespace formatstest_dump

// The main story in the notation the crafted tests compare against: a two-cell row reads
// "a#4b#4#5", where #4 ends a cell and #5 the row, and a plain paragraph ends in "|". A last
// paragraph that has no mark of its own shows no "|".
std::string Paragraphs(const TDoc& doc) {
    std::string out;
    for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            out += cls >= 32 ? std::string(1, static_cast<char>(cls)) : cls == 2 ? "|" : "#" + std::to_string(cls);
        }
    }
    return out;
}

TEST(DocReaderCraftedTest, EightBitPiecesReadAsTheirSixteenBitCopy) {
    doccraft::TWord97 compressed;
    compressed.Text(0x600, "One\rTwo words\r");
    // "One" and its mark are 4 characters, "Two words" and its mark 10. The count is in
    // characters, so it is the same for the 16-bit copy below although that takes 28 bytes.
    compressed.ccpText = 14;
    compressed.pieces = {{0, 14, 0x40000C00u}};  // bit 30: 8-bit text at 0xC00 / 2
    doccraft::TWord97 wide;
    wide.Text16(0x600, "One\rTwo words\r");
    wide.ccpText = 14;
    // Without bit 30 the offset is the byte position as it stands, here 0x600, and each character
    // takes two bytes. The 8-bit piece above has to state its position doubled to reach the same
    // place.
    wide.pieces = {{0, 14, 0x600}};
    const TDocRead a = ReadDocBytes(compressed.Build());
    const TDocRead b = ReadDocBytes(wide.Build());
    ASSERT_TRUE(a.Ok);
    ASSERT_TRUE(b.Ok);
    EXPECT_EQ("One|Two words|", Paragraphs(*a.Doc));
    EXPECT_EQ(Paragraphs(*a.Doc), Paragraphs(*b.Doc));
}

TEST(DocReaderCraftedTest, PiecesFollowTheirCpsNotTheFileOrder) {
    doccraft::TWord97 f;
    f.Text(0x600, "back\r");
    f.Text(0x700, "Front ");
    // "Front " has 6 characters and "back" with its mark 5. The pieces' offsets are doubled as for
    // other 8-bit text: 0xE00 / 2 is 0x700 and 0xC00 / 2 is 0x600.
    f.ccpText = 11;
    f.pieces = {{0, 6, 0x40000E00u}, {6, 11, 0x40000C00u}};  // fast-saved: the first text lies later in the file
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("Front back|", Paragraphs(*r.Doc));
}

TEST(DocReaderCraftedTest, BrokenPieceTables) {
    // A case changes one thing about a sound file. Where cps is not empty it gives the CP list of
    // the table apart from the pieces: 0, 4, 2, 8 makes the second piece run from 4 back to 2, so
    // only the first piece's "abcd" is read. A null text means that the text is not compared.
    struct TCase {
        const char* name;
        std::vector<doccraft::TPiece> pieces;
        std::vector<uint32_t> cps;
        uint32_t ccpText;
        uint32_t lcb;
        bool ok;
        const char* text;
    } cases[] = {
        {"backward CPs end the table", {{0, 4, 0x40000C00u}, {4, 8, 0x40000C00u}, {8, 9, 0x40000C00u}}, {0, 4, 2, 8},
         9, 0, true, "abcd"},
        {"an empty piece ends the table", {{0, 4, 0x40000C00u}, {4, 4, 0x40000C00u}}, {0, 4, 4}, 8, 0, true, "abcd"},
        {"story longer than the pieces", {{0, 5, 0x40000C00u}}, {}, 0x7FFFFFFF, 0, true, "abcd|"},
        {"piece beyond the stream is cut", {{0, 5, 0x40000C00u}, {5, 900000, 0x40000C00u}}, {}, 900000, 0, true,
         nullptr},
        {"lcb 0xFFFFFFFF: no piece table", {{0, 5, 0x40000C00u}}, {}, 5, 0xFFFFFFFFu, false, nullptr},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "abcd\r");
        f.ccpText = c.ccpText;
        f.pieces = c.pieces;
        f.cps = c.cps;
        f.clxLcbOverride = c.lcb;
        const TDocRead r = ReadDocBytes(f.Build());
        EXPECT_EQ(c.ok, r.Ok) << c.name;
        if (!c.ok) {
            // A refused file has to tell the user once, neither silently nor with a message for
            // each step that failed.
            ASSERT_EQ(1u, r.Messages.size()) << c.name;
            EXPECT_NE(std::string::npos, r.Messages[0].find("Error opening document")) << c.name;
        }
        // The piece cut at the stream's end takes in whatever bytes follow the text, so that case
        // has no text to compare and rests on the invariant check.
        if (r.Ok && c.text) EXPECT_EQ(c.text, Paragraphs(*r.Doc)) << c.name;
        if (r.Ok) EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
    }
}

TEST(DocReaderCraftedTest, ManyPiecesOverTheSameTextStayWithinTheStory) {
    doccraft::TWord97 f;
    f.Text(0x600, "x\r");
    f.ccpText = 10;
    // Each piece covers one CP and points at the same "x" in the file. With ccpText 10 the first
    // ten pieces give ten letters and the other 99990 must add nothing. No piece reaches the
    // paragraph mark, so the expected text has no "|".
    for (uint32_t i = 0; i < 100000; ++i) f.pieces.push_back({i, i + 1, 0x40000C00u});
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("xxxxxxxxxx", Paragraphs(*r.Doc));
}

// Needs a first paragraph with at least one character in it. Used where a modifier covers the
// whole text, so that one character speaks for all of them.
TCharFormatRec FormatOfFirstChar(const TDoc& doc) {
    TCharFormatRec f;
    doc.GetPar(0)->GetFormatOfChar(0, f);
    return f;
}

TEST(DocReaderCraftedTest, PieceModifiers) {
    // An odd prm is a block number shifted left by one with bit 0 set: 1 << 1 | 1 is 3 and picks
    // block 1, counted from 0, while 7 << 1 | 1 is 15 and asks for block 7 of a file that has two.
    struct TCase {
        const char* name;
        uint16_t prm;
        int prop;
        int32_t value;
    } cases[] = {
        {"prm 0 adds nothing", 0x0000, cpBold, 0},
        {"isprm 0x55 with operand 1 is bold", static_cast<uint16_t>(0x55 << 1 | 1 << 8), cpBold, 1},
        {"an odd prm picks clxtGrpprl 1", static_cast<uint16_t>(1 << 1 | 1), cpItalic, 1},
        {"an odd prm beyond the blocks adds nothing", static_cast<uint16_t>(7 << 1 | 1), cpItalic, 0},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "abc\r");
        f.ccpText = 4;
        // The two blocks set different properties so that a wrong index is noticed: taking block 0
        // for number 1 would turn on small caps and leave italic at 0.
        f.grpprls = {std::string("\x3A\x08\x01", 3), std::string("\x36\x08\x01", 3)};  // small caps, italic
        f.pieces = {{0, 4, 0x40000C00u, c.prm}};
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(c.value, FormatOfFirstChar(*r.Doc)[c.prop]) << c.name;
    }
}

TEST(DocReaderCraftedTest, CharacterPages) {
    doccraft::TWord97 f;
    f.Text(0x600, "abc\r");
    f.ccpText = 4;
    f.pieces = {{0, 4, 0x40000C00u}};
    f.charGrpprl = std::string("\x35\x08\x01", 3);
    const TDocRead bold = ReadDocBytes(f.Build());
    ASSERT_TRUE(bold.Ok);
    EXPECT_EQ(1, FormatOfFirstChar(*bold.Doc)[cpBold]);
    // Starts from a fresh file, so that nothing but crun differs from the bold case above: the
    // same text and the same modifier, now expected to be left out while the text is still read.
    f = doccraft::TWord97();
    f.Text(0x600, "abc\r");
    f.ccpText = 4;
    f.pieces = {{0, 4, 0x40000C00u}};
    f.charGrpprl = std::string("\x35\x08\x01", 3);
    f.crun = 255;  // the offsets would leave the page: the run has no properties
    const TDocRead broken = ReadDocBytes(f.Build());
    ASSERT_TRUE(broken.Ok);
    EXPECT_EQ("abc|", Paragraphs(*broken.Doc));
    EXPECT_EQ(0, FormatOfFirstChar(*broken.Doc)[cpBold]);
}

TEST(DocReaderCraftedTest, DeeplyNestedFieldsAreCapped) {
    doccraft::TWord97 f;
    const int depth = 10000;
    // Ten thousand field starts, one instruction, then as many field ends. A reader that recursed
    // once per level would use up the stack here.
    std::string text(depth, '\x13');
    text += "PAGE ";
    text += std::string(depth, '\x15');
    f.Text(0x600, text + "\r");
    f.ccpText = static_cast<uint32_t>(text.size() + 1);
    f.pieces = {{0, f.ccpText, 0x40000C00u}};
    f.charGrpprl = std::string("\x55\x08\x01", 3);  // sprmCFSpec over the whole text
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
    // An upper bound and not an exact count: the test fixes that nesting stops turning into fields
    // at some depth, not what becomes of the marks beyond it.
    EXPECT_LE(CountFields(*r.Doc, fkField), 32);
}

// One inline picture: character 1 marked special with its PICF at 0 of "Data".
TDocRead ReadPicture(const std::string& picf) {
    doccraft::TWord97 f;
    // The text has no paragraph mark, so the one paragraph holds the picture's character or
    // nothing at all, which is what OnlyShape relies on.
    f.Text(0x600, "\x01");
    f.ccpText = 1;
    f.pieces = {{0, 1, 0x40000C00u}};
    // Two modifiers in a row: 0x0855 with a one-byte operand takes 3 bytes and 0x6A03 with a
    // four-byte operand takes 6. The length 9 is given because the zeros of the operand would
    // otherwise end the string early.
    f.charGrpprl = std::string("\x55\x08\x01\x03\x6A\x00\x00\x00\x00", 9);  // sprmCFSpec, sprmCPicLocation 0
    f.data.Put(0, picf);
    return ReadDocBytes(f.Build());
}

// Returns the shape when the first paragraph is exactly one shape character, and null for anything
// else, so null also covers a picture that was dropped. The pointer belongs to the document and
// must not outlive it.
const TShape* OnlyShape(const TDoc& doc) {
    const TPar& par = *doc.GetPar(0);
    if (par.GetCharCount() != 1 || par.GetCharClass(0) != 10) return nullptr;
    // Character indexes and stream positions differ, since records take seven bytes of the
    // content. After the 0 and the kind 28 the shape's handle follows at byte 2; it is copied with
    // memcpy because it need not be aligned there.
    const uint8_t* p = par.Content.Data() + par.CharToStreamOffset(0);
    if (p[0] != 0 || p[1] != 28) return nullptr;
    int32_t handle;
    std::memcpy(&handle, p + 2, 4);
    return ObjectOf<TShape>(static_cast<THandle>(handle));
}

TEST(DocReaderCraftedTest, InlinePictures) {
    const std::string wmf(40, '\x01');
    const std::string png("\x89PNG\r\n\x1a\n0000", 12);
    // The 34 bytes that stand before metafile data in a blip: the uncompressed size at 0 and the
    // compression method at 32. The deflated variant below leaves byte 32 at 0, which means
    // deflate, so the same 40 bytes of picture can be offered both ways.
    std::string emfHeader(34, '\0');
    emfHeader[0] = 40;  // the uncompressed size
    emfHeader[32] = static_cast<char>(0xFE);  // stored as it stands
    const std::string emfRaw = emfHeader + std::string(40, '\x02');
    const std::string deflated = [&] {
        const std::string plain(40, '\x03');
        std::unique_ptr<TMemoryStream> z = DeflateToStream(plain.data(), plain.size());
        std::string header(34, '\0');
        header[0] = 40;
        return header + std::string(static_cast<const char*>(z->Memory()), static_cast<size_t>(z->Size()));
    }();
    // A packed DIB: a 40-byte information header for 2 x 2 pixels of 24 bits, then two rows of 8 bytes.
    std::string dib(40 + 16, '\x7F');
    // The fourth value packs two 16-bit fields, 1 plane in the low half and 24 bits per pixel in
    // the high half. A row of 2 pixels takes 6 bytes, padded to 8, so the pixel data is 16 bytes
    // and the whole DIB 56.
    const uint32_t dibHeader[10] = {40, 2, 2, 1 | 24u << 16, 0, 16, 0, 0, 0, 0};
    std::memcpy(&dib[0], dibHeader, sizeof dibHeader);
    // Shape containers with a property table: a horizontal rule with its fill colour, and a fill colour alone.
    auto shapeWith = [](const std::vector<std::pair<uint16_t, uint32_t>>& props) {
        // A property entry is six bytes, a 16-bit id and a 32-bit value, so entry i starts at 6 *
        // i. The record's first word carries the number of entries above its low four bits: two
        // entries give 2 << 4 | 3, which is 0x23.
        doccraft::TBytes opt;
        for (size_t i = 0; i < props.size(); ++i) {
            opt.Put16(6 * i, props[i].first);
            opt.Put32(6 * i + 2, props[i].second);
        }
        const std::string table = doccraft::Record(static_cast<uint16_t>(props.size() << 4 | 3), 0xF00B, opt.b);
        return doccraft::Record(0x000F, 0xF004, table);
    };
    const std::string rule = shapeWith({{948, 1}, {385, 0x0000FF}}), fillOnly = shapeWith({{385, 0x0000FF}});
    std::string bombHeader(34, '\0');
    bombHeader[0] = 10;  // claims 10 bytes, inflates to 40
    // Takes over the compressed bytes behind the 34-byte header, so that the only thing wrong with
    // this picture is the size it claims.
    const std::string bomb = bombHeader + deflated.substr(34);
    struct TCase {
        const char* name;
        std::string picf;
        bool shape;
        TPictureKind kind;
        // Scales are percent in the document and tenths of a percent in the file: 1000 becomes
        // 100. The limits are 1 and 1000, so 50000, which would be 5000 percent, comes out as
        // 1000, and 0 as 1.
        int32_t scaleX, scaleY;
    } cases[] = {
        {"WMF mapping mode 8", doccraft::Picf(8, 1000, 1000, wmf), true, pkMetafile, 100, 100},
        {"scales 50000 and 0", doccraft::Picf(8, 50000, 0, wmf), true, pkMetafile, 1000, 1},
        {"mapping mode 98 loads nothing", doccraft::Picf(98, 1000, 1000, wmf), false, pkNone, 0, 0},
        {"PNG blip", doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x6E00, 0xF01E, "\xFF" + png)), true, pkPng,
         100, 100},
        {"EMF stored raw (0xFE)", doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x3D40, 0xF01A, emfRaw)), true,
         pkMetafile, 100, 100},
        {"EMF deflated", doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x3D40, 0xF01A, deflated)), true,
         pkMetafile, 100, 100},
        {"inflating past the header's size", doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x3D40, 0xF01A, bomb)),
         false, pkNone, 0, 0},
        {"a zero-length record ends the walk", doccraft::Picf(100, 1000, 1000, std::string(16, '\0')), false, pkNone,
         0, 0},
        {"a horizontal line shows its fill colour", doccraft::Picf(100, 1000, 1000, rule), true, pkPng, 100, 100},
        {"a fill colour alone makes no shape", doccraft::Picf(100, 1000, 1000, fillOnly), false, pkNone, 0, 0},
        {"a DIB becomes PNG", doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x7A80, 0xF01F, "\xFF" + dib)), true,
         pkPng, 100, 100},
        {"a DIB that cannot be loaded leaves no picture",
         doccraft::Picf(100, 1000, 1000, doccraft::BseWithBlip(0x7A80, 0xF01F, "\xFF" + std::string(12, '\x05'))), false,
         pkNone, 0, 0},
    };
    for (const TCase& c : cases) {
        const TDocRead r = ReadPicture(c.picf);
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
        const TShape* shape = OnlyShape(*r.Doc);
        EXPECT_EQ(c.shape, shape != nullptr) << c.name;
        // The line above has already reported a mismatch. Without a shape there is nothing to look
        // at, and for an unexpected one the remaining columns hold no real values.
        if (!shape || !c.shape) continue;
        EXPECT_EQ(c.kind, shape->Picture->GetKind()) << c.name;
        EXPECT_EQ(c.scaleX, shape->Props->ScaleX) << c.name;
        EXPECT_EQ(c.scaleY, shape->Props->ScaleY) << c.name;
        // The natural width stays as it is whatever the scale, even in the case scaled to 1000
        // percent.
        EXPECT_EQ(1440, shape->Props->NaturalWidth) << c.name;
        // Saves a column: the case is a horizontal line exactly when its picture data contains the
        // rule's shape container.
        EXPECT_EQ(c.picf.find(rule) != std::string::npos, shape->IsHorizontalLine()) << c.name;
    }
}

// sprmTDefTable for cells of 1000 twips.
std::string RowDefSprm(int cells) {
    // The operand is the cell count followed by the cell edges, one more than there are cells. Two
    // cells give 2, 0, 1000 and 2000, which is 7 bytes.
    std::string op(1, static_cast<char>(cells));
    for (int i = 0; i <= cells; ++i) {
        op.push_back(static_cast<char>((i * 1000) & 0xFF));
        op.push_back(static_cast<char>((i * 1000) >> 8));
    }
    // The stored length is one more than the bytes that follow it. For two cells it is 8, and the
    // whole modifier is 2 + 2 + 7 = 11 bytes, which agrees with the length + 3 rule tested for
    // SprmLength.
    const uint16_t length = static_cast<uint16_t>(op.size() + 1);
    return std::string("\x08\xD6", 2) + static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) + op;
}

TEST(DocReaderCraftedTest, RowsMatchTheirCellCount) {
    // A row end carries both modifiers, 0x2416 for being in a table and 0x2417 for ending the row,
    // and then the row's definition when it has one.
    const std::string inTable("\x16\x24\x01", 3), rowEnd = inTable + std::string("\x17\x24\x01", 3);
    struct TCase {
        const char* name;
        // The literals are written in pieces because a hex escape takes as many hex digits as
        // follow: "\x07b" in one literal would be the single character 0x7B and not a cell mark
        // and a "b".
        std::string text;
        // Paragraph runs as the CP where each ends, and its modifiers. With "a", mark, "b", mark,
        // row mark, the first cell ends at 2, the second at 4 and the row at 5. The closing plain
        // paragraph gets its run in the loop.
        std::vector<std::pair<uint32_t, std::string>> runs;
        const char* expected;
        int rows;
    } cases[] = {
        {"two cells", "a\x07" "b\x07\x07", {{2, inTable}, {4, inTable}, {5, rowEnd + RowDefSprm(2)}}, "a#4b#4#5", 1},
        {"missing cells become empty cells", "a\x07\x07", {{2, inTable}, {3, rowEnd + RowDefSprm(3)}}, "a#4#4#4#5", 1},
        {"surplus marks end paragraphs in the last cell", "a\x07" "b\x07\x07",
         {{2, inTable}, {4, inTable}, {5, rowEnd + RowDefSprm(1)}}, "a|b#4#5", 1},
        {"no definition: plain paragraphs", "a\x07" "b\x07\x07", {{2, inTable}, {4, inTable}, {5, rowEnd}}, "a|b|", 0},
        {"a page break in a cell is a line break", "a\x0C" "b\x07\x07", {{4, inTable}, {5, rowEnd + RowDefSprm(1)}},
         "a#7b#4#5", 1},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, c.text + "\r");
        f.ccpText = static_cast<uint32_t>(c.text.size() + 1);
        f.pieces = {{0, f.ccpText, 0x40000C00u}};
        f.parRuns = c.runs;
        f.parRuns.push_back({f.ccpText, std::string()});
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        // The "|" added here is the plain paragraph behind the table. Without a row definition the
        // row mark leaves nothing, so that case reads "a|b||", the last paragraph being empty.
        EXPECT_EQ(std::string(c.expected) + "|", Paragraphs(*r.Doc)) << c.name;
        EXPECT_EQ(c.rows, r.Doc->TableRows.Count()) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
    }
}

TEST(DocReaderCraftedTest, SectionBreaks) {
    doccraft::TWord97 f;
    f.Text(0x600, "one\x0Ctwo\r");
    f.ccpText = 8;
    f.pieces = {{0, 8, 0x40000C00u}};
    // Sections are given by the CP where they end: "one" with its break ends at 4, "two" with its
    // mark at 8. The modifier is 0x3009 with operand 4.
    f.sections = {{4, std::string()}, {8, std::string("\x09\x30\x04", 3)}};  // the second starts on an odd page
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("one#3two|", Paragraphs(*r.Doc));
    ASSERT_EQ(2, r.Doc->Sections.Count());
    // The file states the odd-page start on the second section, the one that begins there. The
    // document keeps the break kind on the section before the break, so it has to arrive at index
    // 0.
    EXPECT_EQ(sbOddPage, static_cast<const TSection*>(r.Doc->Sections[0])->Format.BreakKind);
}

TEST(DocReaderCraftedTest, AnEmptyLastParagraphAfterASectionBreakGoes) {
    doccraft::TWord97 f;
    f.Text(0x600, "one\x0C");
    f.ccpText = 4;
    f.pieces = {{0, 4, 0x40000C00u}};
    // The break is the last character of the text, so the section after it has nothing in it. An
    // empty paragraph kept for it would bring a second section along; instead the break turns into
    // an ordinary paragraph end.
    f.sections = {{4, std::string()}, {5, std::string()}};
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("one|", Paragraphs(*r.Doc));
    EXPECT_EQ(1, r.Doc->Sections.Count());
}

TEST(DocReaderCraftedTest, BookmarkEndingAtAnEmptyParagraphEndsBeforeIt) {
    doccraft::TWord97 f;
    f.Text(0x600, "ab\r\rc\r");
    f.ccpText = 6;
    f.pieces = {{0, 6, 0x40000C00u}};
    // The CPs are a 0, b 1, mark 2, empty paragraph 3, c 4, mark 5. The bookmark starts before
    // "b", and its end at 3 is moved back into the paragraph that ends at 2.
    f.bookmarks = {{"mark", 1, 3}};  // ends where the empty paragraph starts
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, CountFields(*r.Doc, fkBookmark));
    // Both marks stand in the first paragraph; the empty one holds no mark.
    const std::string first = formatstest_dump::Kinds(*r.Doc->GetPar(0));
    EXPECT_EQ(2, static_cast<int>(std::count(first.begin(), first.end(), 'm')));
    EXPECT_EQ(std::string::npos, formatstest_dump::Kinds(*r.Doc->GetPar(1)).find('m'));
}

TEST(DocReaderCraftedTest, AnEmptyFieldResultIsOneSpace) {
    doccraft::TWord97 f;
    // Field start, instruction, separator and field end with nothing between the last two. The
    // space gives the result a character to stand on; the instruction itself does not show in the
    // paragraph.
    f.Text(0x600, "\x13PAGE\x14\x15");
    f.ccpText = 7;
    f.pieces = {{0, 7, 0x40000C00u}};
    f.charGrpprl = std::string("\x55\x08\x01", 3);
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, CountFields(*r.Doc, fkField));
    EXPECT_EQ(" ", Paragraphs(*r.Doc));
}

TEST(DocReaderCraftedTest, Word6WithoutPieceTableIsOnePieceFromFcMin) {
    const TDocRead r = ReadDocBytes(doccraft::Word6("Word six\rsecond\r"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ("Word six|second|", Paragraphs(*r.Doc));
}

// ---- bad input

TEST(DocReaderRobustnessTest, MutatedFilesGiveAnErrorOrASoundDocument) {
    for (const char* name : {"LO_TABLE", "LO_NOTES"}) {
        const std::string valid = Fixture(name);
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            // The seed decides the mutation, so a failure can be repeated. The message prints the
            // loop's number; the mutator's own seed is that number times 7919.
            TMutator m(seed * 7919u);
            const std::string bytes = m.Mutate(valid);
            const TDocRead r = ReadDocBytes(bytes);
            // A refusal is a good outcome for damaged bytes. What must not happen is a crash, or a
            // load that reports success and leaves a document whose invariants do not hold.
            if (r.Ok) EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << name << " seed " << seed;
        }
    }
}

// The fixture with one stream replaced, written through the structured-storage layer: the Word structures
// themselves are hit, not the compound file around them.
std::string WithStream(const std::string& fixture, const wchar_t* name, const std::string& content) {
    formatstest::TTempFile source(fixture, doccraft::DocExt());
    const std::string target = GetUniqueTempFileName(doccraft::DocExt());
    const std::wstring sourcePath(source.Path().begin(), source.Path().end());
    const std::wstring targetPath(target.begin(), target.end());
    IStorage* in = nullptr;
    IStorage* out = nullptr;
    std::string bytes;
    // The target is created only when the source could be opened. Both pointers start as null, so
    // the releases at the end are right whichever of the two calls failed.
    if (SUCCEEDED(StgOpenStorage(sourcePath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &in)) &&
        SUCCEEDED(StgCreateDocfile(targetPath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &out))) {
        // The copy comes first and the one stream is then replaced, since creating it with
        // STGM_CREATE discards the copied stream of that name. The other way round the copy would
        // bring the old content back.
        in->CopyTo(0, nullptr, nullptr, out);
        IStream* stream = nullptr;
        if (SUCCEEDED(out->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
            ULONG written = 0;
            stream->Write(content.data(), static_cast<ULONG>(content.size()), &written);
            stream->Release();
        }
        out->Commit(STGC_DEFAULT);
    }
    // The target was opened for exclusive use, so it has to be released before its bytes can be
    // loaded from disk below, and the file is deleted only after that.
    if (out) out->Release();
    if (in) in->Release();
    TMemory m;
    m.LoadFromFile(target);
    DeleteFileA(target.c_str());
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Length());
}

// Gives an empty string when the storage or the stream cannot be opened, so the caller checks for
// that before mutating it; otherwise a missing stream would pass for a tested one.
std::string StreamOf(const std::string& fixture, const wchar_t* name) {
    formatstest::TTempFile source(fixture, doccraft::DocExt());
    const std::wstring path(source.Path().begin(), source.Path().end());
    IStorage* in = nullptr;
    std::string bytes;
    if (SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &in))) {
        IStream* stream = nullptr;
        if (SUCCEEDED(in->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
            char buffer[4096];
            // The count ends the loop, not the result code: reading at the end of a stream still
            // succeeds and delivers 0 bytes.
            ULONG got = 0;
            while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) bytes.append(buffer, got);
            stream->Release();
        }
        in->Release();
    }
    return bytes;
}

TEST(DocReaderRobustnessTest, MutatedWordStreamsGiveAnErrorOrASoundDocument) {
    const std::string valid = Fixture("LO_NOTES");
    for (const wchar_t* name : {L"WordDocument", L"1Table"}) {
        const std::string stream = StreamOf(valid, name);
        ASSERT_FALSE(stream.empty());
        const TDocRead same = ReadDocBytes(WithStream(valid, name, stream));  // the rewrite alone changes nothing
        ASSERT_TRUE(same.Ok);
        EXPECT_NE(std::string::npos, MainStoryText(*same.Doc).find("Second section body"));
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            TMutator m(seed * 104729u);
            std::string mutated = m.Mutate(stream);
            // The first letter tells the two streams apart. The table stream has no magic to keep
            // and goes in as the mutator left it; the size check guards the two writes against a
            // stream cut to almost nothing.
            if (name[0] == L'W' && mutated.size() >= 4) {
                mutated[0] = stream[0];  // keep the FIB's magic so that the file is still read as Word
                mutated[1] = stream[1];
            }
            const TDocRead r = ReadDocBytes(WithStream(valid, name, mutated));
            if (r.Ok) EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << "seed " << seed;
        }
    }
}

TEST(DocReaderRobustnessTest, EncryptedFileIsRefusedWithItsMessage) {
    std::string bytes = Fixture("LO_TEXT");
    // fEncrypted lives in the FIB's flags word at offset 0x0A of "WordDocument"; find the FIB by its magic.
    const size_t fib = bytes.find(std::string("\xEC\xA5", 2));
    ASSERT_NE(std::string::npos, fib);
    // The flags word is little-endian, so its bit 8, 0x0100, is bit 0 of the second byte, at 0x0A
    // + 1. Setting it with an or leaves the other flags as LibreOffice wrote them.
    bytes[fib + 0x0B] = static_cast<char>(bytes[fib + 0x0B] | 0x01);
    const TDocRead r = ReadDocBytes(bytes);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(1u, r.Messages.size());
    EXPECT_NE(std::string::npos, r.Messages[0].find("doesn't support MS Word encrypted documents"));
}

}  // namespace


// Level texts: characters of the symbol-font range lose their high byte when read; with no symbol font on the
// level no later step moves them back.
TEST(DocReaderCraftedTest, LevelTextSymbolCharactersLoseTheirHighByte) {
    struct TCase {
        const char* name;
        // The number format decides what the text is: 23 is a bullet and 0 a decimal number. Both
        // go through the same change, so the table has cases of either kind.
        uint8_t nfc;
        std::vector<uint16_t> text;
        // Characters from 0xF000 to 0xF0FF keep their low byte: 0xF0B7 becomes 0xB7 and 0xF02E a
        // full stop, while 0xF100 is past the end and stays. The expected texts with a zero in
        // them are built from character lists, because a literal would end there.
        std::wstring expected;
    } cases[] = {
        {"symbol bullet", 23, {0xF0B7}, std::wstring(1, L'\xB7')},
        {"range ends", 23, {0xF000, 0xF0FF}, std::wstring{L'\0', L'\xFF'}},
        {"number text", 0, {0x0000, 0xF02E}, std::wstring{L'\0', L'.'}},
        {"ordinary bullet stays", 23, {0x2022}, std::wstring(1, L'\x2022')},
        {"beyond the range stays", 23, {0xF100}, std::wstring(1, L'\xF100')},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "item\r");
        f.ccpText = 5;
        f.pieces = {{0, 5, 0x40000C00u}};
        f.lists = {{c.nfc, c.text}};
        // The modifier is 0x460B with a 16-bit operand of 1, low byte first. The length 4 keeps
        // the operand's zero byte.
        f.parRuns = {{5, std::string("\x0B\x46\x01\x00", 4)}};  // in the list of LFO 1
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(r.Doc->GetPar(0)->Format.AutoList));
        ASSERT_NE(nullptr, list) << c.name;
        EXPECT_EQ(c.expected, list->Levels[0].LevelText) << c.name;
    }
}

// LibreOffice writes its bullet as the Symbol font's 0xF0B7: read as 0xB7, the load's last steps give the
// symbol-font level its private-use character again.
// A floating picture LibreOffice wrote: its drawing stands after a one-byte label behind the drawing group, and the
// picture floats in its rectangle with its square wrapping.
TEST(DocReaderFixturesTest, AFloatingPictureComesFromTheDrawingAfterItsLabel) {
    const TDocRead r = ReadDocBytes(Fixture("LO_FLOATING_PICTURE"));
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->Shapes.Count());
    const TShape& shape = *static_cast<const TShape*>(r.Doc->Shapes[0]);
    EXPECT_NE(lkInline, shape.Props->LayoutKind);
    EXPECT_NEAR(1440, shape.Props->FloatRect.right - shape.Props->FloatRect.left, 1);  // LibreOffice rounds to 1439
}

TEST(DocReaderFixturesTest, SymbolBulletEndsInThePrivateUseRange) {
    const TDocRead r = ReadDocBytes(Fixture("LO_LISTS"));
    ASSERT_TRUE(r.Ok);
    const auto* bullet = ObjectOf<TAutoList>(static_cast<THandle>(r.Doc->GetPar(3)->Format.AutoList));
    ASSERT_NE(nullptr, bullet);
    ASSERT_FALSE(bullet->Levels[0].LevelText.empty());
    // The counterpart of the test with crafted lists above: there the level names no symbol font
    // and the text stays at 0xB7, here the font is known and the character ends up in the
    // private-use range.
    EXPECT_EQ(0xF0B7, static_cast<int>(bullet->Levels[0].LevelText[0]));
}

// LibreOffice writes its property sets in code page 65001: the strings are UTF-8.
TEST(DocReaderFixturesTest, PropertySetsGiveTheDocumentProperties) {
    const TDocRead r = ReadDocBytes(Fixture("LO_PROPS"));
    ASSERT_TRUE(r.Ok);
    const TDocProps& p = r.Doc->DocProps;
    // The last three characters are Cyrillic and take two bytes each in UTF-8, so reading the set
    // in a single-byte code page would give six characters instead.
    EXPECT_EQ(L"Title \x041F\x0440\x0438", p.Title);
    EXPECT_EQ(L"Subj", p.Subject);
    EXPECT_EQ(L"Ann Author", p.Author);
    EXPECT_EQ(L"kw1 kw2", p.Keywords);
    EXPECT_EQ(L"Some comment", p.Comments);
}

TEST(DocReaderCraftedTest, SummaryStringsAndPropertySets) {
    static const uint8_t kSummary[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                         0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    static const uint8_t kDocSummary[16] = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                            0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
    const std::wstring summaryName = L"\005SummaryInformation", docName = L"\005DocumentSummaryInformation";
    // Property ids depend on the set they are in: 2 is the title in the summary and the category
    // in the document summary. The cases also use 4 for the author, 9 for the revision, 14 for the
    // pages, 15 for the company and 29 for the version.
    struct TCase {
        const char* name;
        std::vector<std::pair<std::wstring, std::string>> streams;
        // The expected strings are UTF-16, so the four UTF-8 bytes F0 9F 98 80, character U+1F600,
        // come out as the pair D83D DE00. In the company the one bad byte is replaced and the
        // letters around it stay.
        std::wstring title, author, company, category, version;
        // The revision is stored as a string, "12", and has to arrive as a number. In the case
        // with code page 437 the page count is an integer and needs no code page, yet it stays 0:
        // the whole set is passed over, not just its strings.
        int32_t pages, revision;
    } cases[] = {
        {"code page 1251",
         {{summaryName, doccraft::PropertySet(kSummary, 1251, {{2, "\xCF\xF0\xE8"}, {4, "Ann"}, {9, "12"}},
                                              {{14, 7}})}},
         L"\x041F\x0440\x0438", L"Ann", L"", L"", L"", 7, 12},
        {"code page 1252", {{summaryName, doccraft::PropertySet(kSummary, 1252, {{2, "Caf\xE9"}}, {})}},
         L"Caf\xE9", L"assoc author", L"", L"", L"", 0, 0},
        {"a code page outside the range is left", {{summaryName, doccraft::PropertySet(kSummary, 437, {{2, "X"}}, {{14, 7}})}},
         L"assoc title", L"assoc author", L"", L"", L"", 0, 0},
        {"UTF-8, a bad byte becomes U+FFFD",
         {{docName, doccraft::PropertySet(kDocSummary, 65001,
                                          {{2, "Cat \xE2\x82\xAC"}, {15, "A\xFF" "B"}, {29, "\xF0\x9F\x98\x80"}}, {})}},
         L"assoc title", L"assoc author", L"A\xFFFD" L"B", L"Cat \x20AC", L"\xD83D\xDE00", 0, 0},
        {"no sets: the associated strings", {}, L"assoc title", L"assoc author", L"", L"", L"", 0, 0},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "text\r");
        f.ccpText = 5;
        f.pieces = {{0, 5, 0x40000C00u}};
        // Entry 2 is the title and entry 6 the author. They are present in all cases and give way
        // to a property set that has the value: the code page 1252 case has a title of its own but
        // takes its author from here.
        f.assoc = {L"", L"", L"assoc title", L"", L"", L"", L"assoc author", L""};
        f.extraStreams = c.streams;
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        const TDocProps& p = r.Doc->DocProps;
        EXPECT_EQ(c.title, p.Title) << c.name;
        EXPECT_EQ(c.author, p.Author) << c.name;
        EXPECT_EQ(c.company, p.Company) << c.name;
        EXPECT_EQ(c.category, p.Category) << c.name;
        EXPECT_EQ(c.version, p.Auto.Version) << c.name;
        EXPECT_EQ(c.pages, p.Auto.Pages) << c.name;
        EXPECT_EQ(c.revision, p.Auto.RevisionNumber) << c.name;
    }
}

// Character styles go to the imported styles: the note reference formats come from them, by the built-in name
// of a built-in style's id or by a user style's own name.
TEST(DocReaderCraftedTest, CharacterStylesGiveTheNoteReferenceFormats) {
    doccraft::TWord97 f;
    f.Text(0x600, "text\r");
    f.ccpText = 5;
    f.pieces = {{0, 5, 0x40000C00u}};
    const std::string bold("\x35\x08\x01", 3), italic("\x36\x08\x01", 3);
    // A style is given as its id, its kind (1 paragraph, 2 character), its base, its name and its
    // modifier blocks. 38 is a built-in id, so the name beside it must not matter. 4094 is the id
    // of user styles, where the name counts, and only up to the comma that starts its aliases.
    f.styles = {
        {0, 1, 0x0FFF, "Normal", {std::string("\0\0", 2), std::string()}},
        {38, 2, 0x0FFF, "Whatever the file calls it", {bold}},
        {4094, 2, 0x0FFF, "Endnote Reference,ER", {italic}},
    };
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(1, r.Doc->FootnoteRefFormat[cpBold]);
    // Bold and italic are used to tell the two apart: if the endnote style were applied to
    // footnotes as well, italic would be 1 here.
    EXPECT_NE(1, r.Doc->FootnoteRefFormat[cpItalic]);
    EXPECT_EQ(1, r.Doc->EndnoteRefFormat[cpItalic]);
    // No character style lands among the paragraph styles.
    EXPECT_LT(r.Doc->GetStyles().IndexOfName("Endnote Reference"), 0);
}

// The crafted files hold plain paragraphs: ours are antiword's lines, one for one.
TEST(DocReaderFixturesTest, CraftedFilesReadAsAntiwordReadsThem) {
    for (const char* name : {"CRAFTED_WORD6", "CRAFTED_EIGHTBIT", "CRAFTED_FASTSAVED"}) {
        const TDocRead r = ReadDocBytes(Fixture(name));
        ASSERT_TRUE(r.Ok) << name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << name;
        std::string theirs;
        const std::string text = Fixture((std::string(name) + "_TXT").c_str());
        size_t start = 0;
        // Goes through the text line by line and drops the empty ones; a last line without a
        // newline ends at the text's size. Empty paragraphs are dropped from ours below in the
        // same way, so blank lines that antiword puts in do not count as differences.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) theirs += text.substr(start, end - start) + "\n";
            start = end + 1;
        }
        std::string ours;
        const TDoc& doc = *r.Doc;
        for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
            std::string line;
            const TPar& par = *doc.GetPar(i);
            for (int32_t c = 0; c < par.GetCharCount(); ++c)
                if (par.GetCharClass(c) >= 32) line += static_cast<char>(par.GetCharClass(c));
            if (!line.empty()) ours += line + "\n";
        }
        EXPECT_EQ(theirs, ours) << name;
        // Two empty texts would be equal too. Asking for 40 lines makes sure that the comparison
        // had something to compare.
        EXPECT_GE(std::count(ours.begin(), ours.end(), '\n'), 40) << name;
    }
}

// A special character with a symbol value becomes a SYMBOL field holding the character; codes below 32 go.
TEST(DocReaderCraftedTest, SymbolCharactersBecomeSymbolFields) {
    struct TCase {
        const char* name;
        uint16_t code;
        int fields;
    } cases[] = {
        {"a byte", 0x41, 1},
        {"a private-use character", 0xF04A, 1},
        {"below 32", 0x10, 0},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        // The bracket is a placeholder in the text; the real character is in the modifier, and the
        // bracket must not show in the document.
        f.Text(0x600, "(");
        f.ccpText = 1;
        f.pieces = {{0, 1, 0x40000C00u}};
        // sprmCSymbol: font number 0 (none in the font list: the current font), then the character.
        f.charGrpprl = std::string("\x09\x6A\x00\x00", 4) + static_cast<char>(c.code & 0xFF) +
                       static_cast<char>(c.code >> 8);
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        ASSERT_EQ(c.fields, CountFields(*r.Doc, fkField)) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
        if (c.fields == 0) {
            EXPECT_EQ(0, r.Doc->GetPar(0)->GetCharCount()) << c.name;
            continue;
        }
        const TField* field = nullptr;
        for (int i = 0; i < r.Doc->Fields.Count(); ++i)
            if (static_cast<const TField*>(r.Doc->Fields[i])->Kind == fkField) field = static_cast<const TField*>(r.Doc->Fields[i]);
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(ftSymbol, field->Type) << c.name;
        // The field's instruction keeps the full 16-bit code. A character class is one byte, so
        // the paragraph's own character is compared further down only for codes below 256.
        EXPECT_EQ(c.code, ParseSymbolInstr(field->Instruction).Code) << c.name;
        EXPECT_EQ(1, r.Doc->GetPar(0)->GetCharCount()) << c.name;
        if (c.code < 256) EXPECT_EQ(c.code, r.Doc->GetPar(0)->GetCharClass(0)) << c.name;
    }
}

// A SYMBOL field written without a separator holds its character in the font it names.
TEST(DocReaderCraftedTest, SymbolFieldWithoutSeparatorHoldsItsCharacter) {
    doccraft::TWord97 f;
    const std::string text = "\x13 SYMBOL 65 \\f \"Wingdings\" \x15";
    f.Text(0x600, text);
    f.ccpText = static_cast<uint32_t>(text.size());
    f.pieces = {{0, f.ccpText, 0x40000C00u}};
    f.charGrpprl = std::string("\x55\x08\x01", 3);  // field characters are special
    // The field table names the start and the end by their CPs. There is no separator entry, so
    // there is no stored result to read and the character has to come from the instruction, where
    // 65 is "A".
    f.fields = {{0, 0x13, 57}, {static_cast<uint32_t>(text.size() - 1), 0x15, 0}};
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, CountFields(*r.Doc, fkField));
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
    const TPar& par = *r.Doc->GetPar(0);
    ASSERT_EQ(1, par.GetCharCount());
    EXPECT_EQ('A', par.GetCharClass(0));
    const TField* field = nullptr;
    for (int i = 0; i < r.Doc->Fields.Count(); ++i)
        if (static_cast<const TField*>(r.Doc->Fields[i])->Kind == fkField) field = static_cast<const TField*>(r.Doc->Fields[i]);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(ftSymbol, field->Type);
    TCharFormatRec format;
    par.GetFormatOfChar(0, format);
    // The font is held as an index into the font manager's list, which depends on what was
    // registered before, so the expected index is looked up by name.
    EXPECT_EQ(FontManager().IndexOfRegFont("Wingdings"), format[cpFont]);
}

// A drop-cap paragraph and the body text after it become one paragraph whose content starts with the drop-cap
// field enclosing the letter.
TEST(DocReaderCraftedTest, DropCapParagraphJoinsTheNextOne) {
    struct TCase {
        const char* name;
        // The low three bits are the kind and the five above them the number of lines: 1 | 3 << 3
        // is 25. Kinds 1 and 2 make a drop cap, others do not. The line count is brought into 1 to
        // 10, so 31 is kept as 10 and 0 as 1.
        uint16_t value;
        bool dropped;
        uint8_t lines;  // as the record keeps them: 1 to 10
    } cases[] = {
        {"dropped, three lines", 1 | 3 << 3, true, 3},
        {"in the margin, two lines", 2 | 2 << 3, true, 2},
        {"none", 0, false, 0},
        {"another kind", 3 | 2 << 3, false, 0},
        {"thirty-one lines are ten", 1 | 31 << 3, true, 10},
        {"no lines are one", 2, true, 1},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "W\rord\r");
        f.ccpText = 6;
        f.pieces = {{0, 6, 0x40000C00u}};
        std::string dcs("\x2C\x44", 2);
        dcs += static_cast<char>(c.value & 0xFF);
        dcs += static_cast<char>(c.value >> 8);
        dcs += std::string("\x2F\x84\x90\x00", 4);  // 144 twips from the text
        // The first run covers the letter and its paragraph mark, CPs 0 and 1, so the frame
        // modifiers do not touch the body text that the letter is joined to.
        f.parRuns = {{2, dcs}, {6, std::string()}};
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
        EXPECT_EQ(c.dropped ? 1 : 0, CountFields(*r.Doc, fkDropCap)) << c.name;
        EXPECT_EQ(c.dropped ? "Word|" : "W|ord|", Paragraphs(*r.Doc)) << c.name;
        if (!c.dropped) continue;
        const TField* field = nullptr;
        for (int i = 0; i < r.Doc->Fields.Count(); ++i)
            if (static_cast<const TField*>(r.Doc->Fields[i])->Kind == fkDropCap) field = static_cast<const TField*>(r.Doc->Fields[i]);
        // The order of the tests matters, each pointer being checked before it is used. The eight
        // bytes begin with the kind, the line count and the distance from the text as a 16-bit
        // value, low byte first.
        ASSERT_TRUE(field && field->DropCapData && field->DropCapData->Length() == 8) << c.name;
        const uint8_t* d = static_cast<const uint8_t*>(field->DropCapData->Data());
        EXPECT_EQ(c.value & 7, d[0]) << c.name;
        EXPECT_EQ(c.lines, d[1]) << c.name;
        EXPECT_EQ(144, d[2] | d[3] << 8) << c.name;
        EXPECT_EQ('m', formatstest_dump::Kinds(*r.Doc->GetPar(0))[0]) << c.name;  // the field's start comes first
    }
}

namespace {

// A drawing with one blip store entry (a PNG) and one shape: its id, shape type and property table.
std::string Drawing(uint32_t spid, uint16_t shapeType, uint32_t pib, uint32_t txid = 0) {
    const std::string png("\x89PNG\r\n\x1a\n0000", 12);
    const std::string store = doccraft::Record(0x000F, 0xF001, doccraft::BseWithBlip(0x6E00, 0xF01E, "\xFF" + png));
    const std::string dgg = doccraft::Record(0x000F, 0xF000, store);
    doccraft::TBytes fsp, opt;
    fsp.Put32(0, spid);
    fsp.Put32(4, 0);
    // A pib other than 0 makes a picture, and 0 makes a text box by way of the text id. Blip
    // numbers count from 1, so with one entry in the store 1 finds the PNG and 2 is beyond it. The
    // second property lies at offset 6, behind the first one's two and four bytes.
    opt.Put16(0, pib ? 0x4104 : 128);  // pib, a blip id, or lTxid
    opt.Put32(2, pib ? pib : txid);
    opt.Put16(6, 901);     // dyWrapDistTop
    opt.Put32(8, 90);
    const std::string sp = doccraft::Record(0x000F, 0xF004,
                                            doccraft::Record(static_cast<uint16_t>(shapeType << 4 | 2), 0xF00A, fsp.b) +
                                                doccraft::Record(0x0023, 0xF00B, opt.b));
    // The nesting is what the reader walks: the drawing group with its store first, then the
    // drawing, its group container and in that the shape. The shape record's first word holds the
    // shape type above its low four bits, 75 for a picture frame.
    return dgg + doccraft::Record(0x000F, 0xF002, doccraft::Record(0x000F, 0xF003, sp));
}

// One anchor at CP 1: its shape id, the rectangle 100, 200, 1540, 920 and the flags word.
std::string Anchors(uint32_t spid, uint16_t flags, uint32_t end) {
    doccraft::TBytes t;
    // One anchor needs two CPs, its own and the closing one, then an entry of 26 bytes: shape id
    // 4, rectangle 16, flags 2 and 4 more left as they are. The flags therefore lie at 28 and the
    // table ends at 34. The rectangle is 1440 wide and 720 high.
    t.Put32(0, 1);
    t.Put32(4, end);
    t.Put32(8, spid);
    t.Put32(12, 100);
    t.Put32(16, 200);
    t.Put32(20, 1540);
    t.Put32(24, 920);
    t.Put16(28, flags);
    t.Grow(8 + 26);
    return t.b;
}

}  // namespace

// The wrap side is read in the file's numbers: 0 both sides, 1 left only, 2 right, 3 the largest.
TEST(DocReaderCraftedTest, TheWrapSideIsReadInTheFilesNumbers) {
    const struct {
        uint16_t fileSide;
        int32_t side;
    } cases[] = {{0, wsBothSides}, {1, wsLeftOnly}, {2, wsRightOnly}, {3, wsLargestSide}};
    for (const auto& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "a\x08" "b\r");
        f.ccpText = 4;
        f.pieces = {{0, 4, 0x40000C00u}};
        f.charGrpprl = std::string("\x55\x08\x01", 3);
        // The wrapping kind starts at bit 5 of the flags and the side at bit 9. For side 3 the
        // word is 64 + 1536 = 1600.
        f.plcSpaMom = Anchors(1026, static_cast<uint16_t>(2 << 5 | c.fileSide << 9), 4);  // square wrapping
        f.dggInfo = Drawing(1026, 75, 1);
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.fileSide;
        ASSERT_EQ(1, r.Doc->Shapes.Count()) << c.fileSide;
        EXPECT_EQ(c.side, static_cast<const TShape*>(r.Doc->Shapes[0])->Props->WrapSide) << c.fileSide;
    }
}

TEST(DocReaderCraftedTest, DrawnObjectsBecomePictureShapes) {
    // Put together from its fields: 96 for the wrapping, 1024 for the side, 2 and 16 for what the
    // position is measured from, and 0x4000 for behind the text, 0x4472 in all. The side, the two
    // origins and the last bit are looked for again in the shape's properties below.
    const uint16_t wr3 = 3 << 5 | 2 << 9 | 1 << 1 | 2 << 3 | 0x4000;  // no wrap, right side, page, paragraph, behind
    struct TCase {
        const char* name;
        std::string dgg;
        // The id the anchor asks for, which need not be the id in the drawing: 2 and 1026 differ
        // by 1024 and still match, whereas 7 and 1026 do not.
        uint32_t fspaSpid;
        uint16_t flags;
        bool shape;
        int32_t layout;
    } cases[] = {
        {"floating (wr 3)", Drawing(1026, 75, 1), 1026, wr3, true, 3},
        {"wr 0 is inline", Drawing(1026, 75, 1), 1026, 0, true, 0},
        {"shape ids 1024 apart", Drawing(2, 75, 1), 1026, wr3, true, 3},
        {"not a picture frame", Drawing(1026, 202, 1), 1026, wr3, false, 0},
        {"a blip number beyond the store", Drawing(1026, 75, 2), 1026, wr3, false, 0},
        {"no shape of that id", Drawing(7, 75, 1), 1026, wr3, false, 0},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        f.Text(0x600, "a\x08" "b\r");
        f.ccpText = 4;
        f.pieces = {{0, 4, 0x40000C00u}};
        f.charGrpprl = std::string("\x55\x08\x01", 3);  // special characters: only the 8 means anything
        f.plcSpaMom = Anchors(c.fspaSpid, c.flags, 4);
        f.dggInfo = c.dgg;
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
        ASSERT_EQ(c.shape ? 1 : 0, r.Doc->Shapes.Count()) << c.name;
        const TShape* shape = c.shape ? static_cast<const TShape*>(r.Doc->Shapes[0]) : nullptr;
        // A floating shape is tied to its place by an anchor field and has no character of its
        // own. An inline one is a character and needs no field.
        EXPECT_EQ(c.shape && c.layout != 0 ? 1 : 0, CountFields(*r.Doc, fkObjectAnchor)) << c.name;
        if (!shape) continue;
        const TShapeProps& p = *shape->Props;
        EXPECT_EQ(pkPng, shape->Picture->GetKind()) << c.name;
        EXPECT_EQ(c.layout, p.LayoutKind) << c.name;
        // The size comes from the anchor's rectangle, 1540 - 100 and 920 - 200, and not from the
        // PNG, whose bytes here are little more than a signature.
        EXPECT_EQ(1440, p.NaturalWidth) << c.name;
        EXPECT_EQ(720, p.NaturalHeight) << c.name;
        EXPECT_EQ(90, p.GetProp(901)) << c.name;
        EXPECT_EQ(c.layout == 0 ? "#10" : "", Paragraphs(*r.Doc)) << c.name;  // an inline shape is a character
        if (c.layout == 0) continue;
        EXPECT_EQ(100, p.FloatRect.left) << c.name;
        EXPECT_EQ(920, p.FloatRect.bottom) << c.name;
        EXPECT_EQ(2, p.WrapSide) << c.name;
        // These three come from the flags word: 912 is the horizontal origin written as 1 << 1,
        // 914 the vertical one written as 2 << 3, and 954 the bit 0x4000.
        EXPECT_EQ(1, p.GetProp(912)) << c.name;
        EXPECT_EQ(2, p.GetProp(914)) << c.name;
        EXPECT_EQ(1, p.GetProp(954)) << c.name;
    }
}

// A text box anchored by a picture frame shows its paragraphs at the anchor; one of another shape type is not
// shown, and its paragraphs go.
TEST(DocReaderCraftedTest, TextBoxesAreLaidInAtTheirAnchors) {
    struct TCase {
        const char* name;
        uint16_t shapeType;
        // The box number is in the high half: 1u << 16 asks for the first box, and 5u << 16 for
        // one that the file does not have.
        uint32_t txid;
        const char* paragraphs;
    } cases[] = {
        {"a picture frame with a text id", 75, 1u << 16, "aBox one|second|b|"},
        {"another shape type", 202, 1u << 16, "ab|"},
        {"a text id beyond the boxes", 75, 5u << 16, "ab|"},
    };
    for (const TCase& c : cases) {
        doccraft::TWord97 f;
        const std::string main = "a\x08" "b\r", box = "Box one\rsecond\r\r";
        f.Text(0x600, main + box);
        f.ccpText = static_cast<uint32_t>(main.size());
        f.ccpTxbx = static_cast<uint32_t>(box.size());
        // The text box story follows the main story directly in the CPs and also in the file, so
        // one piece covers both. CPs of character and paragraph runs count from the start of the
        // main story, those in textBoxCps from the start of the text boxes.
        f.pieces = {{0, static_cast<uint32_t>(main.size() + box.size()), 0x40000C00u}};
        // Only CP 1, the anchor, is marked special. Marking the whole text, as the picture tests
        // do, would take the letters away that this test compares.
        f.charRuns = {{1, std::string()}, {2, std::string("\x55\x08\x01", 3)},
                      {static_cast<uint32_t>(main.size() + box.size()), std::string()}};
        f.textBoxCps = {0, 15, 16};
        f.plcSpaMom = Anchors(1026, 3 << 5, 4);
        f.dggInfo = Drawing(1026, c.shapeType, 0, c.txid);
        const TDocRead r = ReadDocBytes(f.Build());
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc)) << c.name;
        EXPECT_EQ(c.paragraphs, Paragraphs(*r.Doc)) << c.name;
        EXPECT_EQ(0, r.Doc->Shapes.Count()) << c.name;
    }
}

// Tables are off in text boxes: each cell is a plain paragraph and the row end ends nothing.
TEST(DocReaderCraftedTest, TablesInTextBoxesBecomePlainParagraphs) {
    const std::string inTable("\x16\x24\x01", 3), rowEnd = inTable + std::string("\x17\x24\x01", 3);
    doccraft::TWord97 f;
    const std::string main = "a\x08" "b\r", box = "x\x07" "y\x07" "\x07" "z\r" "\r";
    f.Text(0x600, main + box);
    f.ccpText = 4;
    f.ccpTxbx = static_cast<uint32_t>(box.size());
    const uint32_t all = static_cast<uint32_t>(main.size() + box.size());
    f.pieces = {{0, all, 0x40000C00u}};
    f.charRuns = {{1, std::string()}, {2, std::string("\x55\x08\x01", 3)}, {all, std::string()}};
    // Box text starts at CP 4, so "x" and its mark end at 6, "y" at 8, the row mark at 9 and the
    // rest at 12. The row has a proper definition for two cells: in the main story it would become
    // a table row, so what is tested is the text box and not a missing definition.
    f.parRuns = {{4, std::string()}, {6, inTable}, {8, inTable}, {9, rowEnd + RowDefSprm(2)}, {all, std::string()}};
    f.textBoxCps = {0, 7, 8};
    f.plcSpaMom = Anchors(1026, 3 << 5, 4);
    f.dggInfo = Drawing(1026, 75, 0, 1u << 16);
    const TDocRead r = ReadDocBytes(f.Build());
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(nullptr, BrokenDocInvariant(*r.Doc));
    EXPECT_EQ("ax|y|z|b|", Paragraphs(*r.Doc));
    EXPECT_EQ(0, r.Doc->TableRows.Count());
}

}  // namespace docreadertest
