// Paste from the real clipboard, from memory and from files: the mode chosen, the text and formats that arrive,
// one undo taking a paste back, and bad clipboard data failing cleanly with the clipboard closed.
#include <gtest/gtest.h>

#include "ClipboardTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/PastePicture.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/runtime/Memory.h"

#include <stdexcept>

namespace pastetest {

using namespace cliptest;

namespace {

// Twelve characters and the paragraph mark give a length of 13, the base for the length checks
// below.
constexpr char kArialDoc[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs20 Hello world.\\par}";

class PasteTest : public ClipboardFixture {
protected:
    void SetUp() override {
        ClipboardFixture::SetUp();
        doc = FromRtf(kArialDoc);
        // Offset 6 lies between "Hello " and "world.", so a paste shows up between the two words.
        Place(*doc, 0, 6);
    }
    // Takes a character index from 0 and passes the position after it: for the first pasted
    // character, index 6, the lookup is made at 7.
    int32_t CharProp(int32_t par, int32_t chr, int prop) {
        TCharFormatRec format;
        doc->GetCharFormatInPar(par, chr + 1, format);
        return format[prop];
    }
    // Compares faces by their group instead of the font number, because one face can be registered
    // under several numbers for different character sets.
    static int32_t Face(int32_t font) { return FontManager().RegFontOf(font).faceGroup; }
    std::unique_ptr<TDoc> doc;
};

TEST_F(PasteTest, ClipboardContentArrivesByItsFormatAndOneUndoTakesItBack) {
    struct Case {
        const char* name;
        std::vector<TClipItem> items;
        int32_t command;
        std::vector<std::wstring> expected;
    };
    // There is no \par after the text, so it joins the paragraph at the caret instead of splitting
    // it.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f1\\b big }";
    // Where two formats are offered, their words differ ("big" and "plain"), so the resulting text
    // tells which one was taken. A final line break in clipboard text does split the paragraph:
    // "a", "b" and then "world." on its own.
    const std::vector<Case> cases = {
        {"rich text", {{cfRichText, Zero(rtf)}, {CF_UNICODETEXT, Wide(L"plain ")}}, pmPaste, {L"Hello big world."}},
        {"rich text with a paragraph",
         {{cfRichText, Zero("{\\rtf1\\ansi one\\par two }")}},
         pmPaste,
         {L"Hello one", L"two world."}},
        {"rich text without its zero", {{cfRichText, rtf}}, pmPaste, {L"Hello big world."}},
        {"Unicode text", {{CF_UNICODETEXT, Wide(L"\x0416uk ")}}, pmPaste, {L"Hello \x0416uk world."}},
        {"8-bit text", {{CF_TEXT, Zero("ansi ")}}, pmPaste, {L"Hello ansi world."}},
        {"text lines", {{CF_UNICODETEXT, Wide(L"a\r\nb\r\n")}}, pmPaste, {L"Hello a", L"b", L"world."}},
        {"as environment", {{cfRichText, Zero(rtf)}, {CF_UNICODETEXT, Wide(L"plain ")}}, pmPasteAsEnvironment,
         {L"Hello plain world."}},
        // The HTML wins over the text that came with it; with lying offsets it holds nothing, and nothing is pasted.
        {"HTML with lying offsets",
         {{cfHtml, Zero("Version:0.9\r\nStartHTML:0000099999\r\nEndHTML:-000000001\r\n<b>x</b>")},
          {CF_UNICODETEXT, Wide(L"html ")}},
         pmPaste,
         {L"Hello world."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps one case's text and undo steps out of the next.
        doc = FromRtf(kArialDoc);
        Place(*doc, 0, 6);
        ASSERT_TRUE(Put(c.items));
        PasteClipboard(*doc, c.command);
        EXPECT_EQ(c.expected, Texts(*doc));
        // The manager must report the clipboard closed before the undo, whether or not anything
        // was pasted.
        EXPECT_EQ(0, manager->IsOpen);
        doc->Undo(false);
        EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
    }
}

// Every paragraph's stream and format, the styles by name and the fields by type: what an undo must give back.
std::string PasteSnapshot(TDoc& doc) {
    std::string out;
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        TPar* par = doc.GetPar(p);
        // Brings the stored content into its normal form before its bytes are read, so that the
        // comparison is made between normalized streams.
        par->NormalizeContent();
        out.append(reinterpret_cast<const char*>(par->Content.Data()), static_cast<size_t>(par->Content.Length()));
        // The format is taken as raw bytes, so a difference in any of its members shows up without
        // naming them here.
        out.append(reinterpret_cast<const char*>(&par->Format), sizeof par->Format);
        // The separator makes a paragraph boundary part of the result, beside the content itself.
        out += '|';
    }
    // Names go in by list order, so a style left behind and a changed order both alter the
    // snapshot.
    for (int i = 0; i < doc.GetStyles().Count(); ++i) out += doc.GetStyles().GetStyle(i)->Name + ';';
    for (int i = 0; i < doc.Fields.Count(); ++i) out += std::to_string(static_cast<TField*>(doc.Fields[i])->Type) + ',';
    return out;
}

// Rich text of several paragraphs in a style the document lacks, with bold words and a hyperlink, pasted as one
// step: all of it arrives although the scratch document it was read into is gone before the insertion, one undo
// gives back exactly the text, formats, styles and fields before it, and redo the paste again.
TEST_F(PasteTest, AMultiParagraphPasteWithItsStyleAndFieldsIsUndoneExactly) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\i Quote;}}"
        "\\pard\\s1 one {\\b bold} words\\par "
        "\\pard\\s1 see {\\field{\\*\\fldinst HYPERLINK \"http://example.com/\"}{\\fldrslt site}} here\\par "
        "\\pard last}";
    // The style has to be missing at first, or finding it after the paste would prove nothing. A
    // negative index means not found.
    ASSERT_LT(doc->GetStyles().IndexOfName("Quote"), 0);
    const std::string before = PasteSnapshot(*doc);
    TMemory content;
    content.SetString(rtf);
    TPasteData paste;
    // Reads the source from memory, without the clipboard. The arguments hold only the addresses
    // of paste and content, so both must live until the operation has run.
    paste.SourceKind = psMemory;
    paste.Options = poAtCaret;
    paste.Content = &content;
    RunOperation(*doc, TPasteArgs{.data = &paste});
    EXPECT_EQ(std::vector<std::wstring>({L"Hello one bold words", L"see site here", L"lastworld."}), Texts(*doc));
    // Looked up after the paste, since the style's number in this document is known only once it
    // has been added.
    const int quote = doc->GetStyles().IndexOfName("Quote");
    ASSERT_GE(quote, 0);
    EXPECT_EQ(quote, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(quote, doc->GetPar(1)->Format.StyleIndex);
    // In "Hello one bold words" the word "bold" covers offsets 10 to 13 and "words" starts at 15,
    // so these two lines test the bold run and the text just after it.
    EXPECT_EQ(1, CharProp(0, 10, cpBold));
    EXPECT_NE(1, CharProp(0, 15, cpBold));
    int links = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i)
        if (static_cast<TField*>(doc->Fields[i])->Type == ftHyperlink) ++links;
    EXPECT_EQ(1, links);
    // Taken before the undo, as the redo must bring back this same state.
    const std::string after = PasteSnapshot(*doc);
    doc->Undo(true);
    EXPECT_EQ(before, PasteSnapshot(*doc)) << "undo";
    doc->Redo();
    EXPECT_EQ(after, PasteSnapshot(*doc)) << "redo";
}

TEST_F(PasteTest, AsEnvironmentTakesTheDestinationsFormatWhileRichTextKeepsItsOwn) {
    // Both formats carry the same words, so the text alone cannot tell them apart; the font, size
    // and bold checks do that.
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\b big }")},
                     {CF_UNICODETEXT, Wide(L"big ")}}));
    PasteClipboard(*doc, pmPasteAsEnvironment);
    EXPECT_EQ(std::vector<std::wstring>({L"Hello big world."}), Texts(*doc));
    // The face of the text around, in whatever character set the text's language asks for.
    const int32_t arial = Face(CharProp(0, 0, cpFont));
    EXPECT_EQ(arial, Face(CharProp(0, 6, cpFont)));
    EXPECT_EQ(CharProp(0, 0, cpSize), CharProp(0, 6, cpSize));
    EXPECT_NE(1, CharProp(0, 6, cpBold));
    // The clipboard still holds both formats after the undo. Only the caret has to be set again
    // for the second paste to land at the same offset.
    doc->Undo(false);
    Place(*doc, 0, 6);
    PasteClipboard(*doc, pmPaste);
    EXPECT_NE(arial, Face(CharProp(0, 6, cpFont)));
    EXPECT_EQ(1, CharProp(0, 6, cpBold));
}

TEST_F(PasteTest, BadPicturesFailWithoutChangeAndTheClipboardClosed) {
    std::string lying = DibBlock(4, 4);
    // The cast relies on the block starting with its BITMAPINFOHEADER; only the stated height
    // changes, and the block keeps its size.
    reinterpret_cast<BITMAPINFOHEADER*>(lying.data())->biHeight = 100000;  // far more rows than the block holds
    std::string colours = DibBlock(4, 4);
    // 0x40000000 colours of 4 bytes each make 2^32 bytes, which is 0 in 32-bit arithmetic: a size
    // computed that way would seem to fit.
    reinterpret_cast<BITMAPINFOHEADER*>(colours.data())->biClrUsed = 0x40000000;
    // The first cut falls inside the 40-byte header, the second after it but far short of the 64
    // rows. The other two blocks are whole and contradict themselves only in a header field.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated header", DibBlock(4, 4).substr(0, 20)},
        {"truncated bits", DibBlock(64, 64).substr(0, 200)},
        {"lying height", lying},
        {"lying colours", colours},
    };
    for (const auto& [name, block] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Put({{CF_DIB, block}}));
        // Names the format outright, so the paste has to deal with the bad picture.
        PasteClipboard(*doc, pmPaste, CF_DIB);
        EXPECT_EQ(std::vector<std::wstring>({L"Hello world."}), Texts(*doc));
        EXPECT_EQ(0, doc->Shapes.Count());
        EXPECT_EQ(0, manager->IsOpen);
        // Asks Windows itself, beside the manager's own count. The successful open needs its
        // CloseClipboard before the next case fills the clipboard.
        EXPECT_TRUE(OpenClipboard(window_));
        CloseClipboard();
    }
}

TEST_F(PasteTest, APictureFromTheClipboardBecomesOneInlineShape) {
    ASSERT_TRUE(Put({{CF_DIB, DibBlock(40, 20)}}));
    PasteClipboard(*doc);
    ASSERT_EQ(1, doc->Shapes.Count());
    const auto* shape = static_cast<TShape*>(doc->Shapes[0]);
    // The natural size is in twips, 15 to a pixel at 96 pixels an inch (1440 / 96), so 40 by 20
    // pixels give 600 by 300.
    EXPECT_EQ(40 * 15, shape->Props->NaturalWidth);
    EXPECT_EQ(20 * 15, shape->Props->NaturalHeight);
    EXPECT_EQ(14, doc->GetParLength(0));  // one more item: the picture
    doc->Undo(false);
    EXPECT_EQ(13, doc->GetParLength(0));
}

TEST_F(PasteTest, APrivateUseCharacterGetsASymbolFieldAndOthersNone) {
    struct Case {
        int32_t character;
        bool symbolField;
    };
    // 0xF04A lies in Unicode's private use area, U+E000 to U+F8FF; the letter x and 0x0416 do not.
    // All three name the same symbol font, so it is the character's code that decides, not the
    // font.
    for (const Case& c : {Case{0xF04A, true}, Case{'x', false}, Case{0x0416, false}}) {
        SCOPED_TRACE(c.character);
        doc = FromRtf(kArialDoc);
        Place(*doc, 0, 6);
        TPasteData data;
        data.SourceKind = psCharacter;
        data.Character = c.character;
        data.FontName = "Wingdings";
        Paste(*doc, data);
        // The length grows from 13 to 14 in each case: a symbol field also counts as one item, and
        // its instruction is not spelled out in the paragraph.
        EXPECT_EQ(14, doc->GetParLength(0));
        int symbols = 0;
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            const auto* field = static_cast<TField*>(doc->Fields[i]);
            if (field->Type == ftSymbol) {
                ++symbols;
                EXPECT_NE(std::wstring::npos, field->Instruction.find(L"SYMBOL"));
            }
        }
        EXPECT_EQ(c.symbolField ? 1 : 0, symbols);
    }
}

TEST_F(PasteTest, AFootnoteEndInTheSelectionStopsThePasteWithItsMessage) {
    doc = FromRtf("{\\rtf1\\ansi Text{\\footnote \\pard note end}.\\par}");
    // Stops here if reading the text made no footnote story, since the last paragraph taken next
    // would then mean nothing.
    ASSERT_GT(doc->StoryParCounts[stFootnotes], 0);
    const int32_t note = doc->GetStoryLastPar(stFootnotes);
    // The length includes the paragraph mark, so the selection takes in the note's last mark,
    // which is what the paste must refuse.
    doc->Select(note, 0, note, doc->GetParLength(note));
    ASSERT_TRUE(Put({{CF_UNICODETEXT, Wide(L"x")}}));
    formatstest::TMessageCapture messages(mrOK);
    PasteClipboard(*doc);
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_EQ("This operation is not possible when the selection includes the last paragraph mark of a "
              "footnote/endnote.",
              messages.Texts()[0]);
}

// Has the signature of the openMemory service, so it can take that service's place and fail in the
// middle of a paste.
bool ThrowingOpen(TDoc&, const uint8_t*, int32_t, int32_t, int32_t&) {
    throw std::runtime_error("reader fault");
}

TEST_F(PasteTest, AFaultInsideThePasteStillClosesTheClipboard) {
    ASSERT_TRUE(Put({{cfRichText, Zero("{\\rtf1 x}")}}));
    // A copy of the services in force with one entry replaced; the others go on working as before.
    TPasteServices services = Answers<TPasteServices>();
    services.openMemory = ThrowingOpen;
    const TPasteServices previous = Install<TPasteServices>(services);
    // An expectation and not an assertion: the test must go on even if nothing is thrown, because
    // the services have to be put back for the tests that follow.
    EXPECT_THROW(PasteClipboard(*doc), std::runtime_error);
    Install<TPasteServices>(previous);
    // The fault leaves its change open for the exception handler, which would close the document; the test ends it
    // as the handler does, or every later test would run inside it.
    EXPECT_GT(ChangeCount(), 0);
    while (ChangeCount() > 0) doc->EndChange();
    EXPECT_EQ(0, manager->IsOpen);
    EXPECT_TRUE(OpenClipboard(window_));
    CloseClipboard();
    // The clipboard still holds the same rich text, so with the real reader back its x arrives
    // before "world.".
    PasteClipboard(*doc);  // a later paste still succeeds
    EXPECT_EQ(std::vector<std::wstring>({L"Hello xworld."}), Texts(*doc));
}

TEST(PasteDib, BlockFieldsMustLieInsideTheBlock) {
    // The string is the 40 bytes of the structure whatever size says. A case can thus state a
    // header size that its block does not bear out.
    auto header = [](int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t used, uint32_t size) {
        BITMAPINFOHEADER b{};
        b.biSize = size;
        b.biWidth = w;
        b.biHeight = h;
        b.biPlanes = 1;
        b.biBitCount = bits;
        b.biCompression = compression;
        b.biClrUsed = used;
        return std::string(reinterpret_cast<const char*>(&b), sizeof b);
    };
    struct Case {
        const char* name;
        std::string block;
        bool ok;
        uint32_t bitsOffset;
    };
    // Rows are padded to 4 bytes: three 24-bit pixels take 9, so 12, and two rows 24. An 8-bit
    // picture with 0 used colours has the full 256 of 4 bytes, so its bits start at 40 + 1024;
    // with 2 used colours at 40 + 8 = 48. Bit fields after a 40-byte header add three masks of 4
    // bytes: 52. A 4-bit picture can have 16 colours at most, so 200 is refused although the block
    // is long enough.
    const std::vector<Case> cases = {
        {"24-bit", header(3, 2, 24, BI_RGB, 0, 40) + std::string(12 * 2, 'x'), true, 40},
        {"24-bit top-down", header(3, -2, 24, BI_RGB, 0, 40) + std::string(12 * 2, 'x'), true, 40},
        {"8-bit with its colours", header(4, 1, 8, BI_RGB, 0, 40) + std::string(1024 + 4, 'x'), true, 40 + 1024},
        {"8-bit with 2 used colours", header(4, 1, 8, BI_RGB, 2, 40) + std::string(8 + 4, 'x'), true, 48},
        {"bit fields after a 40-byte header", header(1, 1, 32, BI_BITFIELDS, 0, 40) + std::string(12 + 4, 'x'),
         true, 52},
        {"one byte of bits short", header(3, 2, 24, BI_RGB, 0, 40) + std::string(12 * 2 - 1, 'x'), false, 0},
        {"colour table beyond the block", header(4, 1, 8, BI_RGB, 0, 40) + std::string(100, 'x'), false, 0},
        {"more colours than bits allow", header(4, 1, 4, BI_RGB, 200, 40) + std::string(4000, 'x'), false, 0},
        {"header larger than the block", header(1, 1, 24, BI_RGB, 0, 4000) + std::string(4, 'x'), false, 0},
        {"header too small", header(1, 1, 24, BI_RGB, 0, 8) + std::string(4, 'x'), false, 0},
        {"masks missing", header(1, 1, 32, BI_BITFIELDS, 0, 40) + std::string(4, 'x'), false, 0},
        {"compressed", header(4, 1, 8, BI_RLE8, 0, 40) + std::string(2000, 'x'), false, 0},
        {"absurd height", header(1, 0x7FFFFFFF, 24, BI_RGB, 0, 40) + std::string(64, 'x'), false, 0},
        {"zero width", header(0, 1, 24, BI_RGB, 0, 40) + std::string(64, 'x'), false, 0},
        {"odd bit count", header(1, 1, 7, BI_RGB, 0, 40) + std::string(64, 'x'), false, 0},
        {"truncated", header(1, 1, 24, BI_RGB, 0, 40).substr(0, 11), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibLayout layout;
        EXPECT_EQ(c.ok, CheckDibBlock(reinterpret_cast<const uint8_t*>(c.block.data()), c.block.size(), layout));
        // The offset is compared for accepted blocks only; the 0 in the refused cases is a filler.
        if (c.ok) EXPECT_EQ(c.bitsOffset, layout.BitsOffset);
    }
    // Cut at any byte, in the header or in the bits, a sound block is refused.
    for (const std::string& whole : {header(3, 2, 24, BI_RGB, 0, 40) + std::string(12 * 2, 'x'),
                                     header(4, 1, 8, BI_RGB, 2, 40) + std::string(8 + 4, 'x')}) {
        // Runs from an empty block to one byte short. Just the size passed in shrinks, so the
        // answer must come from that size.
        for (size_t n = 0; n < whole.size(); ++n) {
            TDibLayout layout;
            EXPECT_FALSE(CheckDibBlock(reinterpret_cast<const uint8_t*>(whole.data()), n, layout)) << n;
        }
    }
}

TEST(PasteDib, AMetafileFramesBitmapIsBoundedOnItsLongerSide) {
    struct Case {
        int32_t w, h, ew, eh;
    };
    // The longer side is brought to 4000 and the other follows in proportion: 8000 by 2000 is
    // halved to 4000 by 1000. For 1000 by 100000000 the factor is 1/25000, which would leave a
    // width of 0.04, so it is raised to 1. Zero and negative sides become 1 as well. 100000000
    // times 4000 does not fit in 32 bits, which matters to the way the proportion is computed.
    for (const Case& c : {Case{100, 50, 100, 50}, Case{4000, 4000, 4000, 4000}, Case{8000, 2000, 4000, 1000},
                          Case{1000, 100000000, 1, 4000}, Case{0, -5, 1, 1}}) {
        // Copies, because BoundPixelSize changes its arguments in place and the failure text needs
        // the first values.
        int32_t w = c.w, h = c.h;
        BoundPixelSize(w, h, 4000);
        EXPECT_EQ(c.ew, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.eh, h) << c.w << "x" << c.h;
    }
}

TEST(PasteShapeMoves, APastedShapeMovesUntilNoEdgeIsWithin35Twips) {
    struct Case {
        const char* name;
        TShapeRect pasted;
        std::vector<TShapeRect> page;
        TShapeRect expected;
    };
    // One move is 180 twips: right for a near left edge (30 to 210), down for a near top edge (10
    // to 190), with width and height kept. The limit is inclusive, so a distance of 35 moves the
    // shape and 36 does not. In the last case the first move takes the left edge from 0 to 180,
    // exactly onto the second shape's edge, so another move takes it to 360.
    const std::vector<Case> cases = {
        {"clear stays", {0, 0, 100, 100}, {{1000, 1000, 1200, 1200}}, {0, 0, 100, 100}},
        {"left edge near: right", {30, 500, 130, 600}, {{0, 0, 400, 100}}, {210, 500, 310, 600}},
        {"top edge near: down", {500, 10, 600, 110}, {{0, 0, 100, 400}}, {500, 190, 600, 290}},
        {"35 twips still near", {35, 500, 2000, 600}, {{0, 0, 100, 100}}, {215, 500, 2180, 600}},
        {"36 twips clear", {36, 500, 2000, 600}, {{0, 0, 100, 100}}, {36, 500, 2000, 600}},
        {"moves again past a second shape",
         {0, 500, 100, 600},
         {{0, 0, 50, 50}, {180, 1000, 260, 1100}},
         {360, 500, 460, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TShapeRect r = MoveShapeClear(c.pasted, c.page.data(), static_cast<int>(c.page.size()));
        EXPECT_EQ(c.expected.Left, r.Left);
        EXPECT_EQ(c.expected.Top, r.Top);
        EXPECT_EQ(c.expected.Right, r.Right);
        EXPECT_EQ(c.expected.Bottom, r.Bottom);
    }
}

}  // namespace

// A text file pasted whole: its last character arrives also when the file does not end with a line break.
TEST_F(PasteTest, ATextFileArrivesWholeWithOrWithoutAFinalLineBreak) {
    struct Case {
        const char* bytes;
        std::vector<std::wstring> expected;
    };
    // Unlike clipboard text, where a final break leaves "world." in a paragraph of its own, a
    // file's final break adds no paragraph.
    const Case cases[] = {
        {"Zed", {L"Hello Zedworld."}},
        {"Zed\r\n", {L"Hello Zedworld."}},  // the break ends the file's only line
        {"a\r\nbc", {L"Hello a", L"bcworld."}},
    };
    const std::string folder = CreateTempSubfolder();
    // With an empty folder name the file would be written to the current folder, and the removal
    // at the end would be given an empty path.
    ASSERT_FALSE(folder.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The cases share one file name, so each overwrites the file of the one before.
        SaveStringToFile(folder + "clip.txt", c.bytes);
        doc = FromRtf(kArialDoc);
        Place(*doc, 0, 6);
        TPasteData paste;
        paste.SourceKind = psFile;
        paste.Path = folder + "clip.txt";
        RunOperation(*doc, TPasteArgs{.data = &paste});
        EXPECT_EQ(c.expected, Texts(*doc));
    }
    // Reached after a failed case too, as the loop has no fatal assertion that would leave the
    // test early.
    DeleteFolderTree(folder);
}

}  // namespace pastetest
