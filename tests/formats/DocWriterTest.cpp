// The Word binary writer: the file's structure, the property encoding, the pages, and round trips through the
// Word binary reader.
#include <windows.h>
#include <objbase.h>
#include <propidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "DocWriterSupport.h"
#include "document/formatting/BorderSet.h"
#include "document/paragraphs/Par.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/HandleTable.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "document/fonts/FontManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/program/Resources.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/fields/Field.h"
#include "foundation/settings/Options.h"
#include "document/formatting/TabTable.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/doc/DocWriterInternal.h"
#include "formats/doc/DocWriterPages.h"
#include "formats/doc/DocWriterSprms.h"

namespace {

using docwrite::Hex;

// Byte offsets in the FIB, the header of the WordDocument stream, of fc/lcb pairs: the 32-bit
// value at the offset says where a table starts in the table stream, and the one four bytes
// further says how long it is. The pairs start at byte 154 and take 8 bytes each, so 0xA2 is 154 +
// 8 * 1 and kFibClx, 0x1A2, is 154 + 8 * 33.
constexpr size_t kFibStshf = 0xA2, kFibSttbfFfn = 0x112, kFibSttbfBkmk = 0x142, kFibSttbfAssoc = 0x19A,
                 kFibClx = 0x1A2, kFibPlcfSed = 0xCA, kFibBteChpx = 0xFA, kFibBtePapx = 0x102, kFibBteLvc = 0x34A;

// Wraps a body so that it can count on \f0 being Times New Roman, \f1 Arial and \cf1 red; the
// empty first entry of the colour table is colour 0, the automatic one. Normal is the one style,
// at 12 points, because \fs counts half-points.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
           "{\\stylesheet{\\f0\\fs24 Normal;}}" +
           body + "}";
}

// A failed read is recorded with EXPECT and the function still returns, because ASSERT needs a
// function that returns void.
std::unique_ptr<TDoc> FromRtf(const std::string& body) {
    auto r = rtftest::ReadRtfText(Rtf(body));
    EXPECT_TRUE(r.Ok);
    return std::move(r.Doc);
}

// Goes from RTF to a document, from there to bytes, and from the bytes to separate streams. The
// document is gone on return, so tests that change it first, or save just a range of it, call
// FromRtf and the save functions themselves.
docwrite::TDocFile Saved(const std::string& body) {
    auto doc = FromRtf(body);
    const std::string bytes = docwrite::SaveDocBytes(*doc);
    EXPECT_FALSE(bytes.empty());
    return docwrite::OpenDocFile(bytes);
}

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

// Every story's characters, paragraph ends as "|". Empty paragraphs outside the main story are left out: the
// file closes each header and the notes story with one more mark, which the reader keeps as a paragraph.
std::string AllText(const TDoc& doc) {
    std::string out;
    const int32_t mainLast = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar& par = *doc.GetPar(i);
        // A paragraph of one character with class 2 holds nothing but its end mark. In the main
        // story such paragraphs are kept, so an empty line lost there still shows up as a
        // difference.
        if (i > mainLast && par.GetCharCount() == 1 && par.GetCharClass(0) == 2) continue;
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            const uint8_t cls = par.GetCharClass(c);
            // Other control classes all become "#": a comparison sees that a tab, field mark or
            // object is there, but not which one it is.
            out += cls == 2 ? '|' : cls < 32 ? '#' : static_cast<char>(cls);
        }
    }
    return out;
}

// ---- file structure

TEST(DocWriterFileTest, FibConstantsAndStreams) {
    const docwrite::TDocFile f = Saved("\\pard plain\\par");
    ASSERT_FALSE(f.Word.empty());
    ASSERT_FALSE(f.Table.empty());
    EXPECT_EQ(0u, f.Streams.count(L"Data"));  // no picture, no huge properties
    EXPECT_EQ(0xA5EC, f.Fib16(0));
    EXPECT_EQ(0x00C1, f.Fib16(2));
    // Two bits are set: 0x0200 says that the table stream in use is the one named 1Table, and
    // 0x1000 is the extended-character bit that this format requires. With pictures the value
    // becomes 0x1208, as the picture test checks.
    EXPECT_EQ(0x1200, f.Fib16(0x0A));
    // The number of fc/lcb pairs, 164. They fill the header from byte 154 to 154 + 8 * 164 = 1466,
    // and the next two checks read the words that follow them there.
    EXPECT_EQ(0x00A4, f.Fib16(152));
    EXPECT_EQ(2, f.Fib16(154 + 8 * 0xA4));
    EXPECT_EQ(0x010C, f.Fib16(156 + 8 * 0xA4));
    EXPECT_EQ(f.Word.size(), f.Fib32(0x40));  // cbMac
    EXPECT_EQ(0u, f.Fib32(kFibStshf) % 512);  // the style sheet opens the table stream on a page boundary
}

// The writer picks one width for the whole text. If every character exists in cp1252, the piece is
// 8-bit: bit 30 of its fc is set and the position is doubled, so text at 0x600 gives 0x40000000 +
// 2 * 0x600 = 0x40000C00. One character outside cp1252, such as U+2003, turns everything to 16
// bits, and the fc is then plainly 0x600; the em dash is then stored as U+2014 instead of 0x97.
TEST(DocWriterFileTest, TextEncodingAndPieceFc) {
    struct TCase {
        const char* body;
        uint32_t pieceFc;
        std::u16string text;
    } cases[] = {
        {"\\pard abc\\par", 0x40000C00u, u"abc\r"},
        {"\\pard a\\emdash b\\par", 0x40000C00u, u"a\u0097b\r"},
        {"\\pard a\\emdash b\\u8195 \\par", 0x600u, u"a\u2014b\u2003\r"},
        {"\\pard caf\\'e9\\par", 0x40000C00u, u"caf\u00e9\r"},  // cp1252 text stays 8-bit
    };
    for (const TCase& c : cases) {
        const docwrite::TDocFile f = Saved(c.body);
        const std::string clx = f.Pair(kFibClx);
        // The size proves that there is a single piece: a type byte, a 4-byte length, two 4-byte
        // CPs and one 8-byte piece descriptor make 21 bytes. The fc lies 2 bytes into the
        // descriptor, hence the offset 1 + 4 + 8 + 2 below.
        ASSERT_EQ(1 + 4 + 8 + 8u, clx.size()) << c.body;
        EXPECT_EQ(2, clx[0]);
        EXPECT_EQ(c.pieceFc, f.U32(clx, 1 + 4 + 8 + 2)) << c.body;
        // The header counts characters and not bytes, so the length is the same for 8-bit and
        // 16-bit text.
        EXPECT_EQ(c.text.size(), f.Fib32(0x4C)) << c.body;
        std::u16string text = docwrite::StoredText(f);
        // 8-bit bytes read as Latin-1 units: the em dash of cp1252 is 0x97.
        EXPECT_EQ(c.text, text) << c.body;
    }
}

TEST(DocWriterFileTest, NoNotesNoHeadersNoExtraMark) {
    const docwrite::TDocFile f = Saved("\\pard one\\par two\\par");
    // These three lengths belong to the footnote, header and endnote stories. As soon as one of
    // them is not zero, the text gets a further closing mark that no story counts, so all must be
    // zero for the piece to end with the main text.
    EXPECT_EQ(0u, f.Fib32(0x50));
    EXPECT_EQ(0u, f.Fib32(0x54));
    EXPECT_EQ(0u, f.Fib32(0x60));
    const std::string clx = f.Pair(kFibClx);
    EXPECT_EQ(f.Fib32(0x4C), f.U32(clx, 1 + 4 + 4));  // the piece ends with the main text
    EXPECT_EQ(u"one\rtwo\r", docwrite::StoredText(f));
}

TEST(DocWriterFileTest, SeparatorSlotsMakeTheHeaderStory) {
    auto doc = FromRtf("\\pard body\\par");
    // With this value the note separators are written, which creates a header story although the
    // document has neither headers nor notes.
    doc->NoteSeparators = 0;
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    // Six separator stories of two characters each start at 0, 2, 4, 6, 8 and 10. The six header
    // and footer slots of the single section are empty, so they all start at 12, as does the end
    // of the last one. The final 13 takes in the closing mark and equals the length of the header
    // story.
    const std::vector<uint32_t> expected = {0, 2, 4, 6, 8, 10, 12, 12, 12, 12, 12, 12, 12, 13};
    EXPECT_EQ(expected, f.PlcCps(0xF2, 0));
    EXPECT_EQ(13u, f.Fib32(0x54));
    // One more mark closes all text: ccpText + ccpHdd + 1 characters.
    const std::string clx = f.Pair(kFibClx);
    EXPECT_EQ(f.Fib32(0x4C) + 13 + 1, f.U32(clx, 1 + 4 + 4));
}

TEST(DocWriterFileTest, NotesStoryAndTables) {
    const docwrite::TDocFile f =
        Saved("\\pard one{\\chftn{\\footnote\\pard\\chftn  first note\\par}} two"
              "{\\chftn{\\footnote\\pard\\chftn  second note\\par}}\\par");
    const uint32_t ccpText = f.Fib32(0x4C), ccpFtn = f.Fib32(0x50);
    // Each note: its mark, " first note" or " second note", its paragraph and its end; then the closing mark.
    EXPECT_EQ(30u, ccpFtn);
    // Each reference carries 2 bytes of data, and the list has one CP more than it has references.
    // That last CP is the end of all text, including the mark that no story counts.
    const std::vector<uint32_t> refs = f.PlcCps(0xAA, 2);
    ASSERT_EQ(3u, refs.size());
    EXPECT_EQ(ccpText + ccpFtn + 1, refs[2]);
    const std::u16string text = docwrite::StoredText(f);
    EXPECT_EQ(u'\x02', text[refs[0]]);  // the reference marks
    EXPECT_EQ(u'\x02', text[refs[1]]);
    // Text CPs: each note, the end, the end + 3.
    const std::string txt = f.Pair(0xB2);
    ASSERT_EQ(4u * 4, txt.size());
    EXPECT_EQ(0u, f.U32(txt, 0));
    EXPECT_EQ(ccpFtn - 1, f.U32(txt, 8));
    EXPECT_EQ(ccpFtn + 2, f.U32(txt, 12));
    EXPECT_EQ(u'\x02', text[ccpText]);  // the body starts with its own mark
    const std::string clx = f.Pair(kFibClx);
    EXPECT_EQ(ccpText + ccpFtn + 1, f.U32(clx, 1 + 4 + 4));
}

// ---- runs, fields and bookmarks

TEST(DocWriterTextTest, StateBookmarks) {
    struct TCase {
        const char* body;
        int32_t caretPar, caretChar;
        uint32_t optionFlags;
        std::vector<std::wstring> names;
    } cases[] = {
        {"\\pard\\outlinelevel0\\collapsedh one\\par\\pard\\outlinelevel0\\collapsedh two\\par", 0, 0, 0,
         {L"_collapsedh_1", L"_collapsedh_2"}},
        // A name the document holds is skipped.
        {"\\pard\\outlinelevel0\\collapsedh {\\*\\bkmkstart _collapsedh_1}x{\\*\\bkmkend _collapsedh_1}\\par", 0, 0, 0,
         {L"_collapsedh_2", L"_collapsedh_1"}},
        {"\\pard one\\par two\\par", 0, 0, 8, {}},  // the caret at the very start: no bookmark
        {"\\pard one\\par two\\par", 1, 2, 8, {L"_CursorPos_1_2"}},
        {"\\pard one\\par two\\par", 1, 2, 0, {}},  // not asked for
    };
    TOptionsScope options;
    // The flags are read once before the loop, so that each case starts from the same settings and
    // not from those the previous case left.
    const uint32_t flags = Options().loadSave.flags;
    for (const TCase& c : cases) {
        auto doc = FromRtf(c.body);
        doc->CaretPos.ParIndex = c.caretPar;
        doc->CaretPos.CharIndex = c.caretChar;
        // Bit 8 is cleared before the case's own value goes in; the other save flags keep their
        // settings.
        Options().loadSave.flags = (flags & ~8u) | c.optionFlags;
        const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
        // The order counts in the comparison: in the second case the bookmark made for the heading
        // comes before the one from the document.
        std::vector<std::wstring> names = docwrite::BookmarkNames(f);
        EXPECT_EQ(c.names, names) << c.body;
    }
}

TEST(DocWriterTextTest, IndexEntriesAndFieldsCutByTheRange) {
    // An index entry: begin, the instruction hidden between two spaces, end; no separator, no field table.
    {
        const docwrite::TDocFile f = Saved("\\pard a{\\field{\\*\\fldinst XE \"entry\"}{\\fldrslt }}b\\par");
        const std::u16string text = docwrite::StoredText(f);
        // The literal is split before the b because a hexadecimal escape takes every hex digit
        // that follows: \x15b would be a single character.
        EXPECT_EQ(u"a\x13 XE \"entry\" \x15" u"b\r", text);
        // The second half of the pair at 0x11A is the length of the main story's field table. Zero
        // means that the XE entry is marked in the text alone.
        EXPECT_EQ(0u, f.Fib32(0x11A + 4));
        bool vanished = false;
        // The bytes 02 08 01 are modifier 0x0802 with the value 1, which marks field text as
        // hidden. One run that carries it is enough here.
        for (const auto& run : docwrite::Runs(f, false))
            vanished |= Hex(run.props).find("02 08 01") != std::string::npos;
        EXPECT_TRUE(vanished);
    }
    // A field that the range cuts is closed at the end of what is written.
    {
        // The range ends inside the result, so the end mark of the field lies outside it. Without
        // a closing mark the file would hold a begin and a separator that nothing ends.
        auto doc = FromRtf("\\pard a{\\field{\\*\\fldinst PAGE }{\\fldrslt 12}}b\\par");
        TDocRangeRec range{};
        range.StartPos = {0, 0};
        range.EndPos = {0, 2};  // "a" and the first result character
        const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocRange(*doc, range));
        const std::u16string text = docwrite::StoredText(f);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(std::u16string::npos, text.find(u'\x15'));
        const std::vector<uint32_t> cps = f.PlcCps(0x11A, 2);
        ASSERT_EQ(4u, cps.size());  // begin, separator, end and the story's length
        EXPECT_EQ(u'\x15', text[cps[2]]);
        const std::string plc = f.Pair(0x11A);
        // After four CPs, 16 bytes, comes a 2-byte descriptor for each mark. The low five bits of
        // its first byte are the mark's character: 0x94 and 0x95 are the separator 0x14 and the
        // end 0x15 with the high bit set. The begin carries the field type, 0x21 = 33, and the
        // 0x80 on the end says that the field has a separator.
        EXPECT_EQ("13 21 94 FF 95 80", Hex(plc.substr(16)));  // PAGE is type 33
    }
    // A bookmark that starts before the range is left out.
    {
        auto doc = FromRtf("\\pard a{\\*\\bkmkstart mark}bc{\\*\\bkmkend mark}d\\par");
        // The characters are "abcd" and the bookmark covers "bc". A range from 2 to 4 takes "cd",
        // so the bookmark's end falls inside it and its start before it. The range stops ahead of
        // the paragraph mark, yet the stored text still ends with one.
        TDocRangeRec range{};
        range.StartPos = {0, 2};
        range.EndPos = {0, 4};
        const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocRange(*doc, range));
        EXPECT_TRUE(docwrite::BookmarkNames(f).empty());
        EXPECT_EQ(u"cd\r", docwrite::StoredText(f));
    }
}

// In the stored text a cell mark and a row mark are both 0x07, so a closed row shows as two of
// them in a row after the last cell. The two flags switch off, one after the other, what is added
// to the cut text: the paragraph mark after the row, or the closing of the row itself.
TEST(DocWriterTextTest, ARangeEndingInACellClosesItsRow) {
    struct TCase {
        uint8_t flags;
        std::u16string text;
    } cases[] = {
        {0, u"a\x07" u"b\x07\x07\r"},               // the row mark and one more paragraph mark
        {dsNoParEndAfterRow, u"a\x07" u"b\x07\x07"},  // the row closed, no mark after it
        {dsOpenLastRow, u"a\x07" u"b\x07"},            // the row stays open
    };
    for (const TCase& c : cases) {
        auto doc = FromRtf("\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par");
        TDocRangeRec range{};
        range.StartPos = {0, 0};
        // The end lies behind everything in the second cell, including its cell mark. The row's
        // own end is the paragraph after it and stays outside the range.
        range.EndPos = {1, doc->GetPar(1)->GetCharCount()};
        const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocRange(*doc, range, c.flags));
        EXPECT_EQ(c.text, docwrite::StoredText(f)) << int(c.flags);
    }
}

// The field is built by hand so that its end mark comes after the paragraph's end mark. Text
// written after the last paragraph mark would belong to no paragraph, so the writer has to follow
// it with another mark.
TEST(DocWriterTextTest, FieldEndAfterTheLastMarkGetsOneMoreMark) {
    auto doc = FromRtf("\\pard a\\par");
    // The field is created in the document that is saved, because the marks in the paragraph carry
    // just its handle and the instruction and type are looked up through it.
    TField* field = doc->CreateField(fkField, 33, L"PAGE");
    TPar fresh(nullptr);
    fresh.AppendFieldMark(ckFieldStart, field->Handle());
    fresh.AppendText("a");
    fresh.AppendParEnd();
    fresh.AppendFieldMark(ckFieldEnd, field->Handle());
    TPar& par = *doc->GetPar(0);
    par.SetContent(fresh.Content.Data(), fresh.Content.Length());
    par.ContentChanged();
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    const std::u16string text = docwrite::StoredText(f);
    // Up to and including the first paragraph mark this is 1 + 6 + 1 + 1 + 1 = 10 characters, and
    // the field end and added mark make it 12. At one byte each, these are the two run ends
    // checked below.
    EXPECT_EQ(u"\x13 PAGE \x14" u"a\r\x15\r", text);
    const auto papx = docwrite::Runs(f, true);
    ASSERT_EQ(2u, papx.size());
    EXPECT_EQ(0x600u + 10, papx[0].end);  // the paragraph ends at its own mark
    EXPECT_EQ(0x600u + 12, papx[1].end);  // the field end and the added mark
}

// ---- property encoding

TEST(DocWriterSprmsTest, RunsAgainstTheirStyle) {
    const docwrite::TDocFile f = Saved("\\pard plain {\\b bold}{\\i it}\\par");
    const auto runs = docwrite::Runs(f, false);
    // Not an exact count, because the paragraph mark after the italic text is plain again and can
    // form a run of its own.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ("", Hex(runs[0].props));          // equal to the style: offset 0
    EXPECT_EQ("35 08 01", Hex(runs[1].props));  // exactly sprmCFBold 1
    EXPECT_EQ("36 08 01", Hex(runs[2].props));
}

// LibreOffice loses the formatting of a run that ends at the text's first mark (a bold heading read plain, and the
// fonts of the paragraphs formatted like it): the formatted text must end its run before that mark.
TEST(DocWriterSprmsTest, FirstMarkEndsTheRunBeforeIt) {
    // In the first case the mark has the same bold 18-point format as the text before it, so equal
    // formatting alone would put both in one run. "Tables" takes CPs 0 to 5, its mark is CP 6, and
    // the run must end at 0x606.
    struct TCase {
        const char* body;
        uint32_t markCp;  // the first mark's CP; the text is 8-bit, so its FC is 0x600 + CP
    } cases[] = {
        {"\\pard\\b\\fs36 Tables\\par\\pard\\b\\fs36 More\\par", 6},
        {"\\pard\\b\\fs36 Tables\\par\\pard next\\par", 6},
        {"\\trowd\\cellx2000\\pard\\intbl\\b Cell\\cell\\row\\pard after\\par", 4},
    };
    for (const TCase& c : cases) {
        const docwrite::TDocFile f = Saved(c.body);
        const uint32_t mark = 0x600 + c.markCp;
        const auto runs = docwrite::Runs(f, false);
        // Looks for the run that holds the byte just before the mark: it starts below the mark and
        // ends beyond mark - 1. For "Tables" that is byte 0x605.
        const auto before = std::find_if(runs.begin(), runs.end(), [&](const docwrite::TRun& r) {
            return r.first < mark && r.end > mark - 1;
        });
        ASSERT_NE(runs.end(), before) << c.body;
        EXPECT_EQ(mark, before->end) << c.body;
        EXPECT_NE("", Hex(before->props)) << c.body;  // the text keeps its formatting
    }
}

// One property is set at a time and the output is compared whole, so a stray modifier for any
// other property fails the case too. Values are stored low byte first: language 1031 is 0x0407 and
// becomes 07 04, written under two modifiers. An offset of -3 points is -6 half-points, FA FF. The
// shading operand has 10 bytes: automatic foreground, the colour as background, and a pattern of
// 0.
TEST(DocWriterSprmsTest, CharacterTableEncodings) {
    struct TCase {
        int prop;
        int32_t value;
        const char* hex;
    } cases[] = {
        {cpSize, 24, "43 4A 18 00"},
        {cpUnderline, 1, "3E 2A 01"},
        {cpVertPos, 2, "48 2A 02"},
        {cpOffset, -3, "45 48 FA FF"},                        // points to half-points
        {cpColor, 0x0000FF, "42 2A 06 70 68 FF 00 00 00"},    // red: basic index 6 and the colour
        {cpHighlight, 0x00FFFF, "0C 2A 07"},                  // yellow is a basic colour
        {cpHighlight, 0x123456, "71 CA 0A 00 00 00 FF 56 34 12 00 00 00"},  // any other colour is shading
        {cpLanguage, 1031, "6D 48 07 04 73 48 07 04"},
    };
    for (const TCase& c : cases) {
        TCharFormatRec f;
        // Every property starts as undefined, which writes nothing. Zero would not do, since it is
        // a real value for most of these, such as bold switched off.
        for (int i = 0; i < kCharPropCount; ++i) f[i] = kUndefined;
        f[c.prop] = c.value;
        TBytes out;
        EncodeCharProps(f, out, nullptr);
        EXPECT_EQ(c.hex, Hex(std::string(out.begin(), out.end()))) << c.prop << " " << c.value;
    }
}

// Alignment and left indent are expected twice, in the modifier of Word 97 and in the later one,
// so that old and new readers both find them. Numbers are twips, low byte first: 720 is 0x02D0 and
// gives D0 02. The border's first byte is its width in eighths of a point: \brdrw20 is 20 twips, 1
// point, thus 08.
TEST(DocWriterSprmsTest, ParagraphEncodings) {
    struct TCase {
        const char* body;
        const char* expectedHex;  // found in the paragraph's properties
    } cases[] = {
        {"\\pard\\sb280\\sbauto1 x\\par", "13 A4 18 01 5B 24 01"},  // automatic space before
        {"\\pard\\sb120 x\\par", "13 A4 78 00 5B 24 00"},
        {"\\pard\\qc x\\par", "03 24 01 61 24 01"},
        {"\\pard\\li720 x\\par", "0F 84 D0 02 5E 84 D0 02"},
        {"\\pard\\brdrt\\brdroutset\\brdrw20 x\\par", "24 64 08 0E 00 01"},  // outset as BRC80 type 14, 1 pt from the text
    };
    for (const TCase& c : cases) {
        const docwrite::TDocFile f = Saved(c.body);
        const auto runs = docwrite::Runs(f, true);
        ASSERT_FALSE(runs.empty()) << c.body;
        // Searched for rather than compared whole, because the properties of a paragraph start
        // with the 2-byte style index and can hold further modifiers.
        EXPECT_NE(std::string::npos, Hex(runs[0].props).find(c.expectedHex))
            << c.body << ": " << Hex(runs[0].props) << " wanted " << c.expectedHex;
    }
}

TEST(DocWriterSprmsTest, TableRowModifiers) {
    auto doc = FromRtf("\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw20\\clcbpat1\\cellx2000\\cellx4000"
                       "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par");
    TTableRow* row = doc->GetTableRow(2);
    ASSERT_TRUE(row);
    // The later border form can store type 26 itself, while the 4-byte form inside the table
    // definition cannot and gets type 14 in its place. The checks below want both, each after the
    // width byte 08 for 1 point.
    row->Cells[0].Borders[1].Style = 26;  // outset
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    std::string rowProps;
    // The bytes 08 D6 are modifier 0xD608, the table definition, which tells the row's end
    // paragraph from the cell paragraphs. If several matched, the last would be kept.
    for (const auto& run : docwrite::Runs(f, true))
        if (Hex(run.props).find("08 D6") != std::string::npos) rowProps = Hex(run.props);
    ASSERT_FALSE(rowProps.empty());
    EXPECT_NE(std::string::npos, rowProps.find("17 24 01")) << rowProps;               // sprmPFTtp
    EXPECT_NE(std::string::npos, rowProps.find("02 96 6C 00")) << rowProps;            // gap half 108
    // The definition holds a count byte, three 2-byte cell edges and two 20-byte cell descriptors,
    // 47 bytes in all. The format stores this length plus one, which makes 48 or 0x30.
    EXPECT_NE(std::string::npos, rowProps.find("08 D6 30 00 02")) << rowProps;         // 22 * 2 + 4, two cells
    EXPECT_NE(std::string::npos, rowProps.find("62 D6 08 1A")) << rowProps;            // outset kept as 26
    EXPECT_NE(std::string::npos, rowProps.find("08 0E")) << rowProps;                  // and as BRC80 type 14
    // The length 0x0A covers a single 10-byte shading although the row has two cells: the second
    // cell has no shading and the list stops after the first. The background FF 00 00 00 is red.
    EXPECT_NE(std::string::npos, rowProps.find("12 D6 0A 00 00 00 FF FF 00 00 00 00 00")) << rowProps;  // red cell
}

TEST(DocWriterSprmsTest, DropCapParagraph) {
    auto doc = FromRtf("\\pard\\sl-720\\slmult0\\keepn\\pvpara\\dropcapli3\\dropcapt1 H\\par\\pard ello world\\par");
    // Stops here if the reader has not made a drop cap, since the checks below would then fail for
    // a reason that has nothing to do with the writer.
    ASSERT_TRUE(doc->GetPar(0)->Flags & pfStartsWithDropCap) << rtftest::Dump(*doc->GetPar(0));
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    EXPECT_EQ(u"H\rello world\r", docwrite::StoredText(f));
    const auto runs = docwrite::Runs(f, true);
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(0x602u, runs[0].end);
    const std::string first = Hex(runs[0].props);
    EXPECT_NE(std::string::npos, first.find("1B 26 20")) << first;     // sprmPPc, dropped
    // The value 0x0019 packs two numbers: the low three bits give the kind, 1, and the rest the
    // number of lines, 0x19 >> 3 = 3.
    EXPECT_NE(std::string::npos, first.find("2C 44 19 00")) << first;  // kind 1, three lines
    EXPECT_NE(std::string::npos, first.find("06 24 01")) << first;     // keep with next
    // The frame must stay with the paragraph that holds the letter. If it reached the next one,
    // the body text would be set into a frame as well.
    EXPECT_EQ(std::string::npos, Hex(runs[1].props).find("1B 26")) << Hex(runs[1].props);
}

// The operand's length is one byte, so it cannot exceed 255. Sixty deleted tabs take 2 + 2 * 60 =
// 122 bytes with the two counts, and sixty added ones would bring 180 more, 302 in all. At most 44
// additions fit, for a length of 254. Dropped entries must be missing from the count of additions
// too, or a reader would run into the next modifier.
TEST(DocWriterSprmsTest, TabChangeCountByteNeverLies) {
    std::vector<int16_t> deleted;
    std::vector<int32_t> added;
    for (int i = 0; i < 60; ++i) deleted.push_back(static_cast<int16_t>(100 + i));
    for (int i = 0; i < 60; ++i) added.push_back(PackTabStop(200 + i, 1, 0));
    TBytes out;
    EncodeTabChanges(out, deleted, added);
    ASSERT_LE(out.size(), 256u);
    EXPECT_EQ(out.size() - 1, out[0]);  // whole entries only
    // The layout is the length, the number of deleted tabs, their 2-byte positions, the number of
    // added tabs, then their 2-byte positions followed by a type byte each. That puts the second
    // count at 2 + 2 * del.
    const size_t del = out[1];
    const size_t add = out[2 + 2 * del];
    EXPECT_EQ(2 + 2 * del + 3 * add, out[0]);
    EXPECT_EQ(60u, del);
}

TEST(DocWriterSprmsTest, SectionColumnsAndBreaks) {
    const docwrite::TDocFile f = Saved("\\sectd\\cols2\\colsx720 \\pard one\\par\\sect\\sectd\\sbknone\\pard two\\par");
    const std::string sed = f.Pair(kFibPlcfSed);
    // Two sections give three CPs and two 12-byte descriptors. The position of a section's
    // properties lies 2 bytes into its descriptor, so the one for section 1 is read at 12 + 12 + 2
    // = 26.
    ASSERT_EQ(4 * 3 + 12 * 2u, sed.size());
    auto sepx = [&](int k) {
        const uint32_t fc = f.U32(sed, 12 + 12 * k + 2);
        // In the main stream the properties start with their own 2-byte length, which is not
        // counted in it.
        const uint16_t cb = f.U16(f.Word, fc);
        return Hex(f.Word.substr(fc + 2, cb));
    };
    const std::string first = sepx(0);
    // The stored number is one less than the number of columns, so two columns give 1. Widths and
    // spacing come with the column's index as the first byte of the operand, which is the 00 or 01
    // after the modifier code.
    EXPECT_NE(std::string::npos, first.find("0B 50 01 00")) << first;     // sprmSCcolumns 1
    EXPECT_EQ(std::string::npos, first.find("05 30")) << first;           // no sprmSFEvenlySpaced
    EXPECT_NE(std::string::npos, first.find("03 F2 00")) << first;        // width of column 0
    EXPECT_NE(std::string::npos, first.find("03 F2 01")) << first;        // width of column 1
    EXPECT_NE(std::string::npos, first.find("04 F2 01")) << first;        // spacing of column 1
    EXPECT_NE(std::string::npos, sepx(1).find("09 30 00")) << sepx(1);    // continuous
    // New-page breaks write no sprmSBkc.
    const docwrite::TDocFile g = Saved("\\pard one\\par\\sect\\sectd\\pard two\\par");
    const std::string sed2 = g.Pair(kFibPlcfSed);
    for (int k = 0; k < 2; ++k) {
        const uint32_t fc = g.U32(sed2, 12 + 12 * k + 2);
        EXPECT_EQ(std::string::npos, Hex(g.Word.substr(fc + 2, g.U16(g.Word, fc))).find("09 30")) << k;
    }
}

// Properties of up to 480 bytes stay with the paragraph, and anything longer moves to the Data
// stream, leaving a short reference in its place. The size 481 comes twice, each time with a new
// writer over the same save context: the second must again put its block at offset 0, so nothing
// may carry over from the writer before.
TEST(DocWriterSprmsTest, HugeParagraphPropertiesGoToData) {
    auto doc = FromRtf("\\pard x\\par");
    TDocSavingOptions options;
    options.FormatId = ffWord;
    TDocSaveContext ctx(*doc, options);
    for (int size : {480, 481, 481}) {
        TWordWriter w(ctx);
        TBytes props(static_cast<size_t>(size), 0);
        props[0] = 0;
        for (int i = 2; i < size; ++i) props[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        // Stands in for a header of 0x600 bytes and ten characters of text, so that the ranges
        // given to AddPapx lie within the stream.
        w.WordDoc.assign(0x600 + 10, 0);
        w.AddPapx(0x600, 0x600 + 10, props);
        if (size == 480) {
            EXPECT_FALSE(w.DataUsed);
            EXPECT_EQ(480u, props.size());
        } else {
            EXPECT_TRUE(w.DataUsed);
            // AddPapx changes the caller's buffer. What is left is the style index 0, modifier
            // 0x6646, which points to properties kept elsewhere, and the 4-byte offset 0 of the
            // block in Data.
            EXPECT_EQ("00 00 46 66 00 00 00 00", Hex(std::string(props.begin(), props.end())));
            // The block starts with its length: 481 bytes less the 2 bytes of the style index,
            // which stay with the paragraph.
            EXPECT_EQ(479, w.Data[0] | (w.Data[1] << 8));
            // The same block again is shared.
            TBytes again(static_cast<size_t>(size), 0);
            for (int i = 2; i < size; ++i) again[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
            const size_t dataSize = w.Data.size();
            // The range is empty and starts where the first ended, so that the runs stay in order.
            // Just the size of Data matters here: equal properties must refer to the block that is
            // already there.
            w.AddPapx(0x600 + 10, 0x600 + 10, again);
            EXPECT_EQ(dataSize, w.Data.size());
        }
    }
}

// ---- table-stream tables

TEST(DocWriterTablesTest, OnlyNormalGivesFifteenStds) {
    const docwrite::TDocFile f = Saved("\\pard x\\par");
    const std::string stsh = f.Pair(kFibStshf);
    ASSERT_GE(stsh.size(), 22u);
    EXPECT_EQ(20, f.U16(stsh, 0));
    EXPECT_EQ(15, f.U16(stsh, 2));
    // Walk the STDs: 0 Normal, 1-9 empty, 10-12 the temporary character styles, 13-14 empty.
    size_t at = 22;
    std::vector<int> sizes;
    std::vector<int> stis;
    // The bounds check ends the walk early if the table is too short, and the count of 15 below
    // then fails instead of the walk reading past the end.
    for (int i = 0; i < 15 && at + 2 <= stsh.size(); ++i) {
        const int cb = f.U16(stsh, at);
        sizes.push_back(cb);
        // The built-in style's number is in the low 12 bits of the first word, so the flags above
        // it are masked off. An empty slot is entered as -1, because 0 would read as Normal.
        stis.push_back(cb ? (f.U16(stsh, at + 2) & 0x0FFF) : -1);
        at += 2 + static_cast<size_t>(cb);
    }
    ASSERT_EQ(15u, sizes.size());
    EXPECT_EQ(0, stis[0]);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(0, sizes[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(65, stis[10]);
    EXPECT_EQ(38, stis[11]);
    EXPECT_EQ(42, stis[12]);
    EXPECT_EQ(0, sizes[13]);
    EXPECT_EQ(0, sizes[14]);
    // The walk has to end exactly at the table's end; bytes left over would mean that a length is
    // wrong.
    EXPECT_EQ(stsh.size(), at);
}

// A document made without styles (as code builds one) still gets Normal at istd 0, the style its paragraphs refer
// to: without it LibreOffice numbered every paragraph after a list paragraph.
TEST(DocWriterTablesTest, ADocumentWithoutStylesGetsNormal) {
    TDoc doc(true);
    // Guards the test's premise: the style found in the file must come from the writer and not
    // from the document.
    ASSERT_EQ(0, doc.GetStyles().Count());
    doc.GetPar(0)->AppendText("plain");
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(doc));
    const std::string stsh = f.Pair(kFibStshf);
    ASSERT_GE(stsh.size(), 24u);
    const size_t at = 22;
    const int cb = f.U16(stsh, at);
    // The 10 fixed bytes of the style and the 2-byte length of its name have to be there before
    // they are read.
    ASSERT_GT(cb, 12);
    EXPECT_EQ(0, f.U16(stsh, at + 2) & 0x0FFF);  // sti: Normal
    EXPECT_EQ(1, f.U16(stsh, at + 4) & 0x000F);  // a paragraph style
    // The name follows the style's length word and its 10 fixed bytes, so its character count is
    // at 22 + 2 + 10 = 34 and the UTF-16 text at 36.
    const size_t nameAt = at + 2 + 10;
    const int length = f.U16(stsh, nameAt);
    std::u16string name;
    for (int k = 0; k < length; ++k) name += static_cast<char16_t>(f.U16(stsh, nameAt + 2 + 2 * static_cast<size_t>(k)));
    EXPECT_EQ(u"Normal", name);
    // The paragraph refers to it, and the file reads back with it.
    const auto runs = docwrite::Runs(f, true);
    ASSERT_FALSE(runs.empty());
    // The first two bytes of a paragraph's properties are its style index, which must point at the
    // slot where Normal was just found.
    EXPECT_EQ(0, f.U16(runs[0].props, 0));
    const auto back = docwrite::ReadDocBytes(docwrite::SaveDocBytes(doc));
    ASSERT_TRUE(back);
    const TStyle* normal = back->GetStyles().StyleAt(back->GetPar(0)->Format.StyleIndex);
    ASSERT_NE(nullptr, normal);
    EXPECT_EQ("Normal", normal->Name);
}

// Times New Roman and Symbol take the first two places even if the text uses neither, so fonts
// from the text have indexes from 2 on.
TEST(DocWriterTablesTest, FontTableStartsWithTimesAndSymbol) {
    const docwrite::TDocFile f = Saved("\\pard\\f1 only arial\\par");
    const std::string ffn = f.Pair(kFibSttbfFfn);
    std::vector<std::string> names;
    size_t at = 4;
    for (int i = 0; i < f.U16(ffn, 0); ++i) {
        // An entry's length byte does not count itself, hence the added 1. The cast keeps lengths
        // above 127 from turning negative.
        const size_t cb = static_cast<uint8_t>(ffn[at]) + 1u;
        std::string name;
        // The name starts 40 bytes into the entry as UTF-16 ended by a zero. Taking each low byte
        // is enough for the plain ASCII names expected here.
        for (size_t k = at + 40; k + 1 < at + cb && ffn[k]; k += 2) name.push_back(ffn[k]);
        names.push_back(name);
        at += cb;
    }
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ("Times New Roman", names[0]);
    EXPECT_EQ("Symbol", names[1]);
    EXPECT_EQ("Arial", names[2]);
    EXPECT_EQ(ffn.size(), at);
}

// The limit is 255 characters. The table is a 0xFFFF marker for 16-bit strings, the number of
// names, a word for extra data, then a length word and the characters: 8 + 2 * 255 = 518 bytes for
// the single name. The length has to match the cut name and not the 300 characters given.
TEST(DocWriterTablesTest, LongBookmarkNameIsCut) {
    const std::string name(300, 'b');
    const docwrite::TDocFile f = Saved("\\pard x{\\*\\bkmkstart " + name + "}y{\\*\\bkmkend " + name + "}z\\par");
    const std::string sttb = f.Pair(kFibSttbfBkmk);
    ASSERT_GE(sttb.size(), 8u);
    EXPECT_EQ(0xFFFF, f.U16(sttb, 0));
    EXPECT_EQ(1, f.U16(sttb, 2));
    EXPECT_EQ(255, f.U16(sttb, 6));
    EXPECT_EQ(8u + 2 * 255, sttb.size());
}

TEST(DocWriterTablesTest, EmptyPropertiesGiveEmptyAssociatedStrings) {
    const std::string bytes = docwrite::SaveDocBytes(*FromRtf("\\pard x\\par"));
    const docwrite::TDocFile f = docwrite::OpenDocFile(bytes);
    const std::string assoc = f.Pair(kFibSttbfAssoc);
    // All 18 strings have a place even when empty, and each then takes up just its 2-byte length:
    // 6 + 36 = 42 bytes.
    EXPECT_EQ(6u + 18 * 2, assoc.size());
    EXPECT_EQ(18, f.U16(assoc, 2));
    // The summary still carries the code page and the application's name.
    formatstest::TTempFile file(bytes, doccraft::DocExt());
    const std::wstring path(file.Path().begin(), file.Path().end());
    IStorage* stg = nullptr;
    ASSERT_TRUE(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &stg)));
    IPropertySetStorage* sets = nullptr;
    IPropertyStorage* summary = nullptr;
    ASSERT_TRUE(SUCCEEDED(stg->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets))));
    ASSERT_TRUE(SUCCEEDED(sets->Open(FMTID_SummaryInformation, STGM_READ | STGM_SHARE_EXCLUSIVE, &summary)));
    PROPSPEC specs[2] = {};
    specs[0].ulKind = specs[1].ulKind = PRSPEC_PROPID;
    // In the summary set, property 1 is the code page and property 18 the name of the application.
    specs[0].propid = 1;
    specs[1].propid = 18;
    PROPVARIANT values[2];
    PropVariantInit(&values[0]);
    PropVariantInit(&values[1]);
    ASSERT_TRUE(SUCCEEDED(summary->ReadMultiple(2, specs, values)));
    // The code page is stored as a signed 16-bit number, in which 65001 reads as -535; the cast
    // brings it back.
    EXPECT_EQ(65001, static_cast<uint16_t>(values[0].iVal));
    ASSERT_EQ(VT_LPSTR, values[1].vt);
    EXPECT_STREQ("Velmoran Word Processor 4.1.2.0", values[1].pszVal);
    // Frees the string that the check above has just read, so it has to come after it.
    FreePropVariantArray(2, values);
    summary->Release();
    sets->Release();
    stg->Release();
}

// ---- property pages

TEST(DocWriterPagesTest, SharingCostsAndFullPages) {
    const uint8_t bold[] = {0x35, 0x08, 0x01};
    TFkpBuilder chpx(false);
    chpx.AddRun(0x600, 0x601, bold, 3);
    chpx.AddRun(0x601, 0x602, nullptr, 0);
    chpx.AddRun(0x602, 0x603, bold, 3);
    chpx.Finish();
    ASSERT_EQ(1, chpx.PageCount());
    const uint8_t* page = chpx.Pages().data();
    EXPECT_EQ(3, page[511]);
    // Three runs have four boundaries of 4 bytes, so the offset bytes start at 16. They count in
    // 2-byte words, which lets one byte reach the whole page; doubling one gives the block's
    // position.
    const uint8_t* offsets = page + 16;
    EXPECT_EQ(offsets[0], offsets[2]);  // identical grpprls share one block
    EXPECT_NE(0, offsets[0]);
    EXPECT_EQ(0, offsets[1]);            // a run without properties
    EXPECT_EQ(3, page[offsets[0] * 2]);  // count byte, then the grpprl
    // A page fills: every run distinct, each needing 5 bytes and a 4-byte block.
    TFkpBuilder many(false);
    uint32_t fc = 0x600;
    for (int i = 0; i < 200; ++i) {
        // The last byte differs from run to run, so no two blocks can be shared. A run then takes
        // 4 + 1 + 4 = 9 bytes, and with the first boundary and the count byte 56 of them fit on a
        // page, far fewer than 200.
        const uint8_t props[] = {0x43, 0x4A, static_cast<uint8_t>(i)};
        many.AddRun(fc, fc + 1, props, 3);
        ++fc;
    }
    many.Finish();
    ASSERT_GE(many.PageCount(), 2);
    const std::vector<uint32_t>& bounds = many.Boundaries();
    // There is one boundary more than there are pages: where each page starts, and where the last
    // one ends.
    ASSERT_EQ(static_cast<size_t>(many.PageCount() + 1), bounds.size());
    // Each page starts where the previous ended, and every run fit whole.
    int total = 0;
    for (int p = 0; p < many.PageCount(); ++p) {
        const uint8_t* pg = many.Pages().data() + 512 * p;
        const int crun = pg[511];
        total += crun;
        uint32_t first;
        std::memcpy(&first, pg, 4);
        EXPECT_EQ(bounds[static_cast<size_t>(p)], first);
        // The left side is where the offset bytes end. The right side is where the last run's
        // block starts, which is the lowest one if blocks are placed from the end of the page
        // towards the front.
        EXPECT_LE(4 * (crun + 1) + crun, 2 * pg[4 * (crun + 1) + crun - 1]);  // entries below the blocks
    }
    EXPECT_EQ(200, total);
}

TEST(DocWriterPagesTest, ShortTextGivesOnePageOfEachKind) {
    const docwrite::TDocFile f = Saved("\\pard short\\par");
    // The three counts are the numbers of pages for characters, paragraphs and line heights. With
    // one page, a table that lists pages holds two boundaries and one page number, 12 bytes.
    EXPECT_EQ(1u, f.Fib32(0x74));
    EXPECT_EQ(1u, f.Fib32(0x80));
    EXPECT_EQ(1u, f.Fib32(0x8C));
    for (size_t pair : {kFibBteChpx, kFibBtePapx, kFibBteLvc}) EXPECT_EQ(12u, f.Fib32(pair + 4)) << pair;
    const std::string bin = f.Pair(kFibBteChpx);
    EXPECT_EQ(0x600u, f.U32(bin, 0));
    EXPECT_EQ(0u, (f.U32(bin, 8) * 512) % 512);
    // The text "short" and its mark end at 0x606. Pages start at multiples of 512, so the first
    // one possible is page 4, at 0x800; page 3 would start at 0x600, on top of the text.
    EXPECT_GE(f.U32(bin, 8) * 512, 0x600u + 6);  // the pages come after the text
}

// ---- round trips through the Word binary reader

TEST(DocWriterRoundTripTest, TextAndFormatsComeBack) {
    const char* bodies[] = {
        "\\pard Hello {\\b bold} {\\i italic} {\\ul under}{\\cf1 red} {\\f1\\fs32 big arial}\\par Second\\par",
        "\\pard\\qc centred\\par\\pard\\qr\\li720\\ri360\\sb240\\sa120 right\\par\\pard\\fi-360\\li720 hang\\par",
        "\\pard a\\tab b\\line c\\emdash d\\endash e\\~f\\par",
        "\\pard one\\par\\sect\\sectd\\sbknone\\pard two\\par",
        "\\pard x{\\*\\bkmkstart here}y{\\*\\bkmkend here}z {\\field{\\*\\fldinst PAGE }{\\fldrslt 1}} w\\par",
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par",
        "\\pard one{\\chftn{\\footnote\\pard\\chftn  note {\\b text}\\par}} two\\par",
        "{\\header\\pard head line\\par}{\\footer\\pard foot line\\par}\\pard body\\par",
    };
    for (const char* body : bodies) {
        auto doc = FromRtf(body);
        const std::string bytes = docwrite::SaveDocBytes(*doc);
        ASSERT_FALSE(bytes.empty()) << body;
        auto back = docwrite::ReadDocBytes(bytes);
        ASSERT_TRUE(back) << body;
        EXPECT_EQ(rtftest::MainText(*doc), rtftest::MainText(*back)) << body;
        // Goes beyond the line before it by taking in the notes, headers and footers.
        EXPECT_EQ(AllText(*doc), AllText(*back)) << body;
        const int32_t n = doc->GetStoryLastPar(stMain) + 1;
        // An ASSERT, because the loop below uses the same index in both documents and the shorter
        // one would have no paragraph for it.
        ASSERT_EQ(n, back->GetStoryLastPar(stMain) + 1) << body;
        for (int32_t i = 0; i < n; ++i) {
            const TPar& a = *doc->GetPar(i);
            const TPar& b = *back->GetPar(i);
            for (int p : {0, 1, 4, 5, 11, 12, 20})
                EXPECT_EQ(GetParProp(a.Format, p), GetParProp(b.Format, p)) << body << " par " << i << " prop " << p;
            for (int32_t c = 0; c < a.GetCharCount(); ++c) {
                TCharFormatRec fa, fb;
                // Compares the format a character ends up with, whether it comes from the style or
                // from the run, so the writer is free to store it either way.
                a.GetFormatOfChar(c, fa);
                b.GetFormatOfChar(c, fb);
                for (int p : {cpFont, cpSize, cpBold, cpItalic, cpUnderline, cpColor})
                    EXPECT_EQ(fa[p], fb[p]) << body << " par " << i << " char " << c << " prop " << p;
            }
        }
    }
}

}  // namespace

namespace {

std::string Resource(const char* name, const char* type) {
    return formatstest::ResourceBytes(name, type);
}

// A fixture read by our reader of its format: "DOCFIX" ones as Word documents, the others as RTF.
std::unique_ptr<TDoc> ReadFixture(const char* name, const char* type) {
    // A document that could not be read is not reported here; both callers assert the result.
    const std::string bytes = Resource(name, type);
    if (std::string(type) == "DOCFIX") return docwrite::ReadDocBytes(bytes);
    return rtftest::ReadRtfText(bytes).Doc;
}

// Turns a font number into a name, so that documents are compared by what the font is called. A
// number that is not registered gives "?" instead of a lookup that has no entry.
std::string FontName(int32_t font) {
    return FontManager().IsRegFont(font) ? FontManager().RegFontOf(font).name : "?";
}

// Paragraph and character formats of the main story as text, for whole-document comparisons. Known
// differences: properties no modifier is written for (line-spacing rule without spacing, collapsed headings).
std::string Formats(const TDoc& doc) {
    std::string out;
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i <= last; ++i) {
        const TPar& par = *doc.GetPar(i);
        for (int p : {0, 1, 4, 5, 11, 12, 20}) out += std::to_string(GetParProp(par.Format, p)) + ",";
        // Shows just whether the paragraph is in a list, and its level. Which list object it is
        // tells nothing when two separate documents are compared.
        out += par.Format.AutoList != 0 ? "L" + std::to_string(par.Format.ListLevel) : "-";
        // The style is written by name, as its index can differ once the file has its own style
        // order. An index without a style gives "?".
        const TStyle* style = const_cast<TDoc&>(doc).GetStyles().StyleAt(par.Format.StyleIndex);
        out += " [" + (style ? style->Name : std::string("?")) + "] ";
        for (int32_t c = 0; c < par.GetCharCount(); ++c) {
            TCharFormatRec f;
            par.GetFormatOfChar(c, f);
            out += FontName(f[cpFont]) + "/" + std::to_string(f[cpSize]) + "/" + std::to_string(f[cpBold]) +
                   std::to_string(f[cpItalic]) + std::to_string(f[cpUnderline]) + "/" + std::to_string(f[cpColor]) + " ";
        }
        out += "\n";
    }
    return out;
}

// The text of the stories but the headers and footers, and the distinct header and footer paragraphs (a later
// section's header equal to the one before is read back as that one).
std::string TextWithoutHeaders(const TDoc& doc) {
    // Headers and footers lie behind the endnotes, so everything from this paragraph on belongs to
    // them.
    const int32_t first = doc.GetStoryLastPar(stEndnotes) + 1;
    std::vector<std::string> seen;
    for (int32_t i = first; i < doc.GetParCount(); ++i) {
        std::string t;
        const TPar& par = *doc.GetPar(i);
        // Control classes are raised to 32 and so become spaces. A paragraph with nothing but its
        // mark is then a single space, which is how the output loop below recognises and leaves
        // out empty headers.
        for (int32_t c = 0; c < par.GetCharCount(); ++c) t += static_cast<char>(std::max<uint8_t>(par.GetCharClass(c), 32));
        if (std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
    }
    std::string out;
    const int32_t mainLast = doc.GetStoryLastPar(stMain);
    for (int32_t i = 0; i < first; ++i) {
        const TPar& par = *doc.GetPar(i);
        if (i > mainLast && par.GetCharCount() == 1 && par.GetCharClass(0) == 2) continue;
        for (int32_t c = 0; c < par.GetCharCount(); ++c) out += static_cast<char>(std::max<uint8_t>(par.GetCharClass(c), 32));
    }
    out += "\nheaders:";
    // Sorted because the order in which headers come back does not matter here, just which ones
    // there are.
    std::sort(seen.begin(), seen.end());
    for (const std::string& t : seen)
        if (t != " ") out += "[" + t + "]";
    return out;
}

// Keeps runs of letters and drops digits, punctuation and spacing, so that readers can differ in
// numbering and layout and still give the same list: "item 2b" gives "item" and "b".
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    // The added space ends the last word, which would otherwise be lost when the text stops in a
    // letter. The cast below is needed because isalpha is undefined for negative values.
    for (char ch : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            w.push_back(ch);
        } else {
            if (!w.empty()) out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// Inline pictures of the main story: kind, size and scales.
std::string Pictures(const TDoc& doc) {
    std::string out;
    for (int32_t i = 0; i <= doc.GetStoryLastPar(stMain); ++i) {
        const TPar& par = *doc.GetPar(i);
        const uint8_t* p = par.Content.Data();
        // Content mixes plain characters with records that start with a 0 byte and have their kind
        // in the next. A record is passed over whole, because the bytes of its value could look
        // like characters or like the start of another record.
        for (int32_t at = 0; at < par.Content.Length();) {
            if (p[at] != 0) {
                ++at;
                continue;
            }
            if (p[at + 1] == ckAnchoredObject)
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(RecordValue(p + at))))
                    out += std::to_string(shape->Picture->GetKind()) + ":" + std::to_string(shape->Props->NaturalWidth) +
                           "x" + std::to_string(shape->Props->NaturalHeight) + "@" + std::to_string(shape->Props->ScaleX) +
                           "," + std::to_string(shape->Props->ScaleY) + " ";
            at += kRecordSize;
        }
    }
    return out;
}

TEST(DocWriterPicturesTest, InlinePictureRecords) {
    struct TCase {
        int32_t width, height, scale;
        uint16_t goalX, goalY, mx, my;
    } cases[] = {
        {800, 400, 100, 800, 400, 1000, 1000},
        {40000, 20000, 100, 31680, 15840, 1263, 1263},  // held to 31680 twips, the scale grows by 10 / 0.792
        {1000, 500, 50, 1000, 500, 500, 500},
    };
    const std::string png = Resource("PANDOC_PICTURE", "RTFFIX");
    for (const TCase& c : cases) {
        // The fixture is read afresh for every case, so sizes set in the one before do not carry
        // over.
        auto r = rtftest::ReadRtfText(png);
        ASSERT_TRUE(r.Ok);
        TShape* shape = nullptr;
        for (int32_t i = 0; i < r.Doc->GetParCount() && !shape; ++i) {
            const TPar& par = *r.Doc->GetPar(i);
            // Moves on byte by byte and takes the first place that looks like an object record.
            // The loop's bound makes sure that a whole record is left there before its value is
            // read.
            for (int32_t at = 0; at + kRecordSize <= par.Content.Length(); ++at)
                if (par.Content.Data()[at] == 0 && par.Content.Data()[at + 1] == ckAnchoredObject) {
                    shape = ObjectOf<TShape>(static_cast<THandle>(RecordValue(par.Content.Data() + at)));
                    break;
                }
        }
        ASSERT_TRUE(shape);
        // The second case shows the limit: 40000 twips are cut to 31680, a factor of 0.792, so the
        // height of 20000 becomes 15840. To keep the displayed size, the scale of 1000, in tenths
        // of a percent, becomes 1000 / 0.792 = 1263, rounded.
        shape->Props->NaturalWidth = c.width;
        shape->Props->NaturalHeight = c.height;
        shape->Props->ScaleX = shape->Props->ScaleY = c.scale;
        const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*r.Doc));
        EXPECT_EQ(0x1208, f.Fib16(0x0A));  // fHasPic
        ASSERT_GE(f.Data.size(), 0x44u);
        // lcb: everything written for one picture; the fixture's two pictures follow one another.
        const uint32_t lcb = f.U32(f.Data, 0);
        ASSERT_LT(lcb, f.Data.size());
        EXPECT_EQ(f.Data.size(), lcb + f.U32(f.Data, lcb));
        // The header's own length is 0x44, which is where the drawing data starts. The value after
        // it says that the picture is stored as a shape.
        EXPECT_EQ(0x44, f.U16(f.Data, 4));
        EXPECT_EQ(0x64, f.U16(f.Data, 6));
        EXPECT_EQ(c.goalX, f.U16(f.Data, 28)) << c.width;
        EXPECT_EQ(c.goalY, f.U16(f.Data, 30)) << c.width;
        EXPECT_EQ(c.mx, f.U16(f.Data, 32)) << c.width;
        EXPECT_EQ(c.my, f.U16(f.Data, 34)) << c.width;
        // The PNG source is kept as a PNG blip, bytes unchanged.
        const size_t sig = f.Data.find("\x89PNG");
        ASSERT_NE(std::string::npos, sig);
        EXPECT_EQ(0xF01E, f.U16(f.Data, sig - 17 - 8 + 2));
        EXPECT_EQ(0xF007, f.U16(f.Data, sig - 17 - 8 - 36 - 8 + 2));
        EXPECT_EQ(6, f.Data[sig - 17 - 8 - 36]);  // btWin32 PNG
        const std::u16string text = docwrite::StoredText(f);
        // The picture's place in the text is character 1; without it nothing would refer to the
        // data.
        EXPECT_NE(std::u16string::npos, text.find(u'\x01'));
    }
}

TEST(DocWriterPicturesTest, FloatingPictureDrawing) {
    const std::string fixture = Resource("PANDOC_PICTURE", "RTFFIX");
    const size_t hexAt = fixture.find("89504e47");
    ASSERT_NE(std::string::npos, hexAt);
    // Cuts the PNG's hex digits out of the fixture, from the signature to the brace that closes
    // the group, to use them in a shape of its own.
    const std::string hex = fixture.substr(hexAt, fixture.find('}', hexAt) - hexAt);
    auto doc = FromRtf("\\pard before {\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540\\shpbottom920\\shpwr2"
                       "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw40\\pich20 " + hex + "}}}}}after\\par");
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    // One anchor makes two CPs and one 26-byte entry, which starts at byte 8: the shape's number,
    // then left, top, right and bottom at 12, 16, 20 and 24, then a word of flags at 28 with the
    // wrapping in bits 5 to 8.
    const std::vector<uint32_t> anchors = f.PlcCps(0x1DA, 26);
    ASSERT_EQ(2u, anchors.size());
    EXPECT_EQ(u'\x08', docwrite::StoredText(f)[anchors[0]]);
    const std::string plc = f.Pair(0x1DA);
    EXPECT_EQ(1026u, f.U32(plc, 8));                   // lid
    EXPECT_EQ(100u, f.U32(plc, 12));                   // xaLeft
    EXPECT_EQ(920u, f.U32(plc, 24));                   // yaBottom
    EXPECT_EQ(2u, (f.U16(plc, 28) >> 5) & 15);         // square wrapping
    const std::string dgg = f.Pair(0x22A);
    ASSERT_GE(dgg.size(), 40u);
    // Drawing records nest: an 8-byte header with the type at its third byte, then the content.
    // The outer container's first child thus has its type at 8 + 2 = 10 and its content from 16
    // on.
    EXPECT_EQ(0xF000, f.U16(dgg, 2));
    EXPECT_EQ(0xF006, f.U16(dgg, 10));
    EXPECT_EQ(4096u, f.U32(dgg, 16));  // spidMax
    EXPECT_EQ(2u, f.U32(dgg, 20));     // cidcl
    EXPECT_EQ(1u, f.U32(dgg, 28));     // cdgSaved
    // The blip lies in the main stream where the store says.
    const size_t bse = dgg.find(std::string("\x07\xF0", 2));
    ASSERT_NE(std::string::npos, bse);
    // The search finds the type, 2 bytes into the header. Another 2 skip the type and 4 the
    // length, and 28 bytes into the entry comes the blip's position in the main stream.
    const uint32_t delay = f.U32(dgg, bse + 2 + 4 + 28);
    EXPECT_EQ(0xF01E, f.U16(f.Word, delay + 2));
    EXPECT_EQ("\x89PNG", f.Word.substr(delay + 8 + 17, 4));
    // The drawing: id 1, group 1024, background 1025, the picture 1026.
    const size_t dg = dgg.find(std::string("\x08\xF0", 2));
    ASSERT_NE(std::string::npos, dg);
    // The word before the type holds the record's instance in its upper 12 bits, which for this
    // record is the number of the drawing.
    EXPECT_EQ(1, f.U16(dgg, dg - 2) >> 4);
    // Each pattern is a shape number and its flags: 1024 = 0x0400 is the group, 1025 the
    // background, 1026 the picture, the number the anchor uses. The background differs from the
    // picture in bit 0x0400 of the flags. The length is given because the strings contain zero
    // bytes.
    EXPECT_NE(std::string::npos, dgg.find(std::string("\x00\x04\x00\x00\x05\x00\x00\x00", 8)));
    EXPECT_NE(std::string::npos, dgg.find(std::string("\x01\x04\x00\x00\x00\x0E\x00\x00", 8)));
    EXPECT_NE(std::string::npos, dgg.find(std::string("\x02\x04\x00\x00\x00\x0A\x00\x00", 8)));
}

// The format has no place of its own for bullet pictures: they go into the text as hidden
// pictures, covered by the bookmark _PictureBullets, and a list level names one by its index
// within it.
TEST(DocWriterPicturesTest, PictureBulletsGoInsideTheirBookmark) {
    const std::string fixture = Resource("PANDOC_PICTURE", "RTFFIX");
    const size_t hexAt = fixture.find("89504e47");
    const std::string hex = fixture.substr(hexAt, fixture.find('}', hexAt) - hexAt);
    auto doc = FromRtf("{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}"
                       "{\\levelnumbers;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                       "\\pard\\ls1 item\\par\\pard {\\pict\\pngblip\\picw40\\pich20 " + hex + "}\\par");
    ASSERT_GE(doc->AutoLists.Count(), 1);
    auto* list = static_cast<TAutoList*>(doc->AutoLists[0]);
    ASSERT_GE(doc->Shapes.Count(), 1);
    // The level gets the shape that the second paragraph already shows, so the same picture is
    // both in the text and a bullet.
    list->Levels[0].PictureBullet = static_cast<TShape*>(doc->Shapes[0]);
    const docwrite::TDocFile f = docwrite::OpenDocFile(docwrite::SaveDocBytes(*doc));
    // Taken back once the file is written, so the document's own list is again the one place that
    // refers to the shape when the document is destroyed.
    list->Levels[0].PictureBullet = nullptr;
    const std::vector<std::wstring> names = docwrite::BookmarkNames(f);
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(L"_PictureBullets", names[0]);
    // The starts carry 4 bytes of data each, the ends none. Both lists have one CP more than there
    // are bookmarks.
    const std::vector<uint32_t> starts = f.PlcCps(0x14A, 4), ends = f.PlcCps(0x152, 0);
    const std::u16string text = docwrite::StoredText(f);
    ASSERT_EQ(2u, starts.size());
    EXPECT_EQ(starts[0] + 1, ends[0]);  // one hidden picture inside
    EXPECT_EQ(u'\x01', text[starts[0]]);
    bool hidden = false;
    // Run positions are file offsets. The text is 8-bit here, so a character's offset is 0x600
    // plus its CP. The bytes 3C 08 01 switch on hidden text.
    for (const auto& run : docwrite::Runs(f, false))
        if (run.first == 0x600 + starts[0]) hidden = Hex(run.props).find("3C 08 01") != std::string::npos;
    EXPECT_TRUE(hidden);
    // The level says it shows picture 0.
    const std::string lst = f.Pair(0x2E2);
    // Two modifiers in a row: the first has a 4-byte operand with the picture's index, 0, and the
    // second a 2-byte operand whose value 1 says that the bullet is a picture.
    EXPECT_NE(std::string::npos, Hex(lst).find("87 68 00 00 00 00 88 48 01 00"));
}

TEST(DocWriterRoundTripTest, FixturesComeBackTheSame) {
    // Not strict: cells holding more than one paragraph (the reader gives each paragraph a cell); there the
    // words and their order are compared.
    struct TCase {
        const char* name;
        const char* type;
        bool strict;
    } cases[] = {
        {"LO_TEXT", "DOCFIX", true},           {"LO_TABLE", "DOCFIX", true},
        {"LO_NOTES", "DOCFIX", true},          {"LO_LISTS", "DOCFIX", true},
        {"LO_SCRIPTS", "DOCFIX", true},        {"PANDOC_TABLES", "RTFFIX", false},
        {"PANDOC_LISTS", "RTFFIX", true},      {"PANDOC_NOTES", "RTFFIX", true},
        {"PANDOC_PICTURE", "RTFFIX", true},
        {"ABIWORD_SECTIONS", "RTFFIX", false}, {"ABIWORD_TABLES", "RTFFIX", false},
        {"ABIWORD_NOTES", "RTFFIX", true},     {"ABIWORD_LISTTEXT", "RTFFIX", true},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TDoc> doc = ReadFixture(c.name, c.type);
        ASSERT_TRUE(doc) << c.name;
        auto back = docwrite::ReadDocBytes(docwrite::SaveDocBytes(*doc));
        ASSERT_TRUE(back) << c.name;
        // Words and the number of sections are compared for every fixture, before the cases that
        // are not strict are left.
        EXPECT_EQ(WordsOf(TextWithoutHeaders(*doc)), WordsOf(TextWithoutHeaders(*back))) << c.name;
        EXPECT_EQ(doc->Sections.Count(), back->Sections.Count()) << c.name;
        if (!c.strict) continue;
        EXPECT_EQ(rtftest::MainText(*doc), rtftest::MainText(*back)) << c.name;
        EXPECT_EQ(TextWithoutHeaders(*doc), TextWithoutHeaders(*back)) << c.name;
        EXPECT_EQ(Formats(*doc), Formats(*back)) << c.name;
        EXPECT_EQ(Pictures(*doc), Pictures(*back)) << c.name;
    }
}

}  // namespace

namespace {

// The words our reader gives back from our file appear in the same order in what antiword and LibreOffice read
// from it (their texts are committed beside the fixtures), and cover nearly all of theirs.
TEST(DocWriterBlackBoxTest, IndependentReadersSawTheSameWords) {
    struct TCase {
        const char* fixture;
        const char* type;
        const char* texts;
    } cases[] = {
        {"LO_TEXT", "DOCFIX", "DW_LO_TEXT"},          {"LO_LISTS", "DOCFIX", "DW_LO_LISTS"},
        {"LO_NOTES", "DOCFIX", "DW_LO_NOTES"},        {"LO_TABLE", "DOCFIX", "DW_LO_TABLE"},
        {"PANDOC_TABLES", "RTFFIX", "DW_PANDOC_TABLES"}, {"ABIWORD_SECTIONS", "RTFFIX", "DW_ABIWORD_SECTIONS"},
    };
    // Counts how many of our words occur in theirs in the same order. A word is looked for from
    // behind the last match; if it is missing, the position stays, so one lost word does not spoil
    // the rest: a, x, b against a, b finds 2.
    auto inOrder = [](const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
        size_t j = 0, found = 0;
        for (const std::string& w : ours) {
            size_t k = j;
            while (k < theirs.size() && theirs[k] != w) ++k;
            if (k < theirs.size()) {
                ++found;
                j = k + 1;
            }
        }
        return found;
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TDoc> doc = ReadFixture(c.fixture, c.type);
        ASSERT_TRUE(doc) << c.fixture;
        auto back = docwrite::ReadDocBytes(docwrite::SaveDocBytes(*doc));
        ASSERT_TRUE(back) << c.fixture;
        std::string main;
        // Just the main story is collected, since other readers place notes and headers at
        // positions of their own.
        for (int32_t i = 0; i <= back->GetStoryLastPar(stMain); ++i) {
            const TPar& par = *back->GetPar(i);
            for (int32_t k = 0; k < par.GetCharCount(); ++k) main += static_cast<char>(std::max<uint8_t>(par.GetCharClass(k), 32));
        }
        const std::vector<std::string> ours = WordsOf(main);
        for (const char* tool : {"_AW", "_LO"}) {
            const std::vector<std::string> theirs = WordsOf(Resource((std::string(c.texts) + tool).c_str(), "DWFIX"));
            // A note number glued to its word ("endnotei") is the one way a word can differ.
            EXPECT_GE(inOrder(ours, theirs) * 20, ours.size() * 19) << c.fixture << tool;
            size_t mainWords = 0;
            // The other direction, without regard to order: how many of their words occur anywhere
            // in ours. At least 80 of 100 have to.
            for (const std::string& w : theirs) mainWords += std::find(ours.begin(), ours.end(), w) != ours.end();
            EXPECT_GE(mainWords * 10, theirs.size() * 8) << c.fixture << tool;  // theirs adds note texts and labels
        }
    }
}

}  // namespace
