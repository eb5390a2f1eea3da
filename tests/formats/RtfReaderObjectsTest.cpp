// The RTF reader's objects: fields and their empty results, bookmarks, index entries, notes, headers and
// footers, pictures and shapes.
#include <gtest/gtest.h>

#include <string>

#include "RtfReaderSupport.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/DropCapRecord.h"
#include "document/formatting/FormatOps.h"
#include "document/lists/AutoList.h"
#include "document/sections/Section.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"

using namespace rtftest;

namespace {

// A 100 x 50 pixel PNG.
const char kPng100x50[] =
    "89504e470d0a1a0a0000000d49484452000000640000003208020000002557e9e9000000554944415478daedd0410d00000800a1eb"
    "5f5a2be89f8d0434c5910259b264c992850259b264c992850259b264c992850259b264c992850259b264c992850259b264c99285"
    "0259b264c992850259b264c99285828705bfb77596203110030000000049454e44ae426082";

// The words go before the single space that ends the last control word. Without that space the
// picture's hex digits would be read as that word's number: "\picwgoal300" directly followed by
// the data would no longer mean 300.
std::string Pict(const std::string& words = "") {
    return "{\\pict\\pngblip" + words + " " + kPng100x50 + "}";
}

// Walks the document's field list in index order and passes over null entries, so a caller can
// compare positions in the result with the order of that list. The pointers still belong to the
// document, so the TReadResult they came from must outlive them.
std::vector<const TField*> FieldsOfKind(const TDoc& doc, uint8_t kind) {
    std::vector<const TField*> out;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        if (f && f->Kind == kind) out.push_back(f);
    }
    return out;
}

// Runs one SYMBOL instruction with two font names and checks the name in both places it ends up:
// the format of the character put in for the empty result, and the instruction kept in the field.
TEST(RtfReaderObjects, AnEmptySymbolResultIsTheCharacterInItsFont) {
    struct TCase {
        const char* what;
        std::string written;  // the name as the instruction spells it
        std::wstring font;
    };
    const TCase cases[] = {
        {"a symbol font", "Symbol", L"Symbol"},
        // No ANSI code page holds both scripts: the name stays whole in the field and in the character's font.
        {"a name in other scripts",
         "\\u1040?\\u1082?\\u1072?\\u1076?\\u1077?\\u1084?\\u1080?\\u1103? \\u26126?\\u26397?",
         L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F \x660E\x671D"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The space in "{\fldrslt }" only ends the control word, so the result holds no text at
        // all and the reader has to make the character from the instruction.
        const TReadResult r = ReadRtfText("{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"" + c.written +
                                          "\" \\\\s 10}{\\fldrslt }}b\\par}");
        ASSERT_TRUE(r.Ok);
        const TPar& par = *r.Doc->GetPar(0);
        // Code 183 is B7 in hexadecimal. The literal is split because a hex escape takes in every
        // hex digit after it, so "\xb7b" would be read as one escape and swallow the letter b.
        ASSERT_EQ(
            "a\xb7"
            "b|",
            MainText(*r.Doc));
        TCharFormatRec symbol, after;
        // The text check above fixes the positions: 0 is the "a", 1 the symbol and 2 the "b". The
        // field's own records do not count as characters, so these indexes hold although the field
        // lies around character 1.
        par.GetFormatOfChar(1, symbol);
        par.GetFormatOfChar(2, after);
        EXPECT_EQ(c.font, FontManager().GetFontEntryNameW(symbol[cpFont]));
        // The symbol's font must end with the field; the "b" after it goes back to the font of the
        // surrounding text.
        EXPECT_NE(symbol[cpFont], after[cpFont]);
        const std::vector<const TField*> fields = FieldsOfKind(*r.Doc, fkField);
        ASSERT_EQ(1u, fields.size());
        EXPECT_EQ(c.font, ParseSymbolInstr(fields[0]->Instruction).Font);
    }
}

// What replaces an empty result depends on the field: PAGE gets a "?" placeholder, so the field
// still has something to show, while HYPERLINK gets no placeholder and lives only if a picture
// stands directly before it.
TEST(RtfReaderObjects, EmptyResults) {
    const TReadResult q = ReadRtfText("{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt }}\\par}");
    EXPECT_EQ("?|", MainText(*q.Doc));
    // A hyperlink with an empty result takes the picture before it, else it is dropped.
    const TReadResult linked = ReadRtfText("{\\rtf1 a" + Pict() + "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt }}\\par}");
    ASSERT_TRUE(linked.Ok);
    std::vector<const TField*> fields = FieldsOfKind(*linked.Doc, fkField);
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(ftHyperlink, fields[0]->Type);
    const std::string dump = Dump(*linked.Doc->GetPar(0));
    // Record 29 opens a range and has to come before record 28, the picture's, so that the link
    // encloses a picture that was read before the field began. If 29 is missing, find returns
    // npos, the largest value, and the check fails.
    EXPECT_LT(dump.find("<29=h>"), dump.find("<28=h>")) << dump;
    const TReadResult dropped = ReadRtfText("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt }}\\par}");
    EXPECT_TRUE(FieldsOfKind(*dropped.Doc, fkField).empty());
    // Only the field goes; the text before it and the paragraph end stay as they were.
    EXPECT_EQ("a|", MainText(*dropped.Doc));
}

TEST(RtfReaderObjects, IndexEntriesBecomeXeFields) {
    // In RTF "\:" is an escaped colon, which here divides the main entry from its subentry. \bxe
    // asks for a bold page number.
    const TReadResult r = ReadRtfText("{\\rtf1 a{\\xe {\\v Main\\:Sub\\bxe}}b\\par}");
    ASSERT_TRUE(r.Ok);
    std::vector<const TField*> fields = FieldsOfKind(*r.Doc, fkField);
    ASSERT_EQ(1u, fields.size());
    // The entry is rebuilt as a field instruction: its text goes in quotes with a plain colon, and
    // \bxe becomes the switch \b. The hidden text itself must not reach the main story, which the
    // next check shows by finding "ab" unbroken.
    EXPECT_EQ(L"XE \"Main:Sub\" \\b", fields[0]->Instruction);
    EXPECT_EQ("ab|", MainText(*r.Doc));
}

TEST(RtfReaderObjects, PicturesWithoutGoalTakeTheirPixelSize) {
    // The first picture has no size words and falls back on its pixels; the second gives a goal
    // size, which wins over the pixels, and a scale far beyond the range.
    const TReadResult r = ReadRtfText("{\\rtf1 a" + Pict() + "b" + Pict("\\picwgoal300\\pichgoal200\\picscalex5000") + "\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(2, r.Doc->Shapes.Count());
    const auto* first = static_cast<TShape*>(r.Doc->Shapes[0]);
    const auto* second = static_cast<TShape*>(r.Doc->Shapes[1]);
    // A pixel counts as 15 twips (1440 twips an inch at 96 pixels an inch), so 100 x 50 pixels
    // become 1500 x 750 twips.
    EXPECT_EQ(1500, first->Props->NaturalWidth);
    EXPECT_EQ(750, first->Props->NaturalHeight);
    EXPECT_EQ(100, first->Props->ScaleX);
    EXPECT_EQ(pkPng, first->Picture->GetKind());
    EXPECT_EQ(300, second->Props->NaturalWidth);
    // The scale of 5000 percent is limited to 1000, while the goal width of 300 above is stored
    // unscaled: size and scale are kept apart.
    EXPECT_EQ(1000, second->Props->ScaleX);
    // Each picture is one character of class 10 in the text, standing where its group stood.
    EXPECT_EQ("a#10b#10|", MainText(*r.Doc));
    // Unsupported or empty pictures are dropped.
    const TReadResult none = ReadRtfText("{\\rtf1 a{\\pict\\dibitmap0 0011}{\\pict\\pngblip}b\\par}");
    EXPECT_EQ("ab|", MainText(*none.Doc));
    EXPECT_EQ(0, none.Doc->Shapes.Count());
}

// Without goal sizes the size comes from the picture's own header; data cut short of it gives no picture.
TEST(RtfReaderObjects, PictureDataCutShortOfItsSizeIsDropped) {
    const std::string png = kPng100x50;
    const std::string jpeg = "ffd8ffc00011080032006403012200021101031101";
    // Two hex digits make one byte, so the cuts keep whole bytes: 46 digits of the PNG leave 23
    // bytes, one short of the end of the height, which a PNG stores in bytes 17 to 24 as width and
    // then height. The cut to 10 digits leaves 5 bytes, less than the 8-byte signature.
    struct Case {
        const char* name;
        std::string pict;
        int shapes;
    } cases[] = {
        {"a whole PNG", "{\\pict\\pngblip " + png + "}", 1},
        {"a PNG cut in its height", "{\\pict\\pngblip " + png.substr(0, 46) + "}", 0},
        {"a PNG cut in its signature", "{\\pict\\pngblip " + png.substr(0, 10) + "}", 0},
        {"a whole JPEG frame header", "{\\pict\\jpegblip " + jpeg + "}", 1},
        {"a JPEG cut in its frame header", "{\\pict\\jpegblip " + jpeg.substr(0, 18) + "}", 0},
        {"a JPEG cut in its start mark", "{\\pict\\jpegblip " + jpeg.substr(0, 2) + "}", 0},
    };
    for (const Case& c : cases) {
        const TReadResult r = ReadRtfText("{\\rtf1 a" + c.pict + "b\\par}");
        // A damaged picture costs only itself: the read still succeeds, and the shape count tells
        // whether the picture was kept.
        ASSERT_TRUE(r.Ok) << c.name;
        ASSERT_EQ(c.shapes, r.Doc->Shapes.Count()) << c.name;
        // A dropped picture leaves the shape list empty, so there is no element 0 to look at.
        if (c.shapes == 0) continue;
        const auto* shape = static_cast<TShape*>(r.Doc->Shapes[0]);
        // The whole PNG and the whole JPEG frame header both give 100 x 50 pixels, so one pair of
        // expected sizes, at 15 twips a pixel, serves both cases.
        EXPECT_EQ(1500, shape->Props->NaturalWidth) << c.name;
        EXPECT_EQ(750, shape->Props->NaturalHeight) << c.name;
    }
}

// Reads two shapes in one paragraph. The first carries a picture in its pib property and becomes a
// shape; the second is a text box, of which only the text survives.
TEST(RtfReaderObjects, ShapesKeepOnlyPicturesAndTextBoxesKeepTheirText) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1000\\shpbottom1000\\shpwr4{\\sp{\\sn shapeType}{\\sv 75}}"
        "{\\sp{\\sn pWrapPolygonVertices}{\\sv 8;3;(0,0);(21600,-5);(x,1);(21600,21600)}}"
        "{\\sp{\\sn pib}{\\sv " + Pict() + "}}}}b{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}"
        "{\\shptxt boxed\\par}}}c\\par}");
    ASSERT_TRUE(r.Ok);
    // One shape for two \shp groups: the text box adds none.
    ASSERT_EQ(1, r.Doc->Shapes.Count());
    const TShape& shape = *static_cast<TShape*>(r.Doc->Shapes[0]);
    // Nothing in the first shape is scaled: \shpright1000 arrives as the right edge in the same
    // unit.
    EXPECT_EQ(1000, shape.Props->FloatRect.right);
    std::vector<TPoint32> polygon;
    shape.Props->GetWrapPolygon(polygon);
    // Four pairs are written after the "8;3;" at the head of the value; "(x,1)" falls out and
    // three points remain. The negative y of the second point must keep its sign.
    ASSERT_EQ(3u, polygon.size());  // tight wrap keeps it; the pair that is no number is left out
    EXPECT_EQ(-5, polygon[1].y);
    // The floating picture is tied to the text by an anchor field, and the text box leaves no
    // second anchor behind.
    EXPECT_EQ(1u, FieldsOfKind(*r.Doc, fkObjectAnchor).size());
    const std::string text = MainText(*r.Doc);
    // The text box's words become a paragraph of the main story. The check asks only that the
    // paragraph is there, not where it stands among the others.
    EXPECT_NE(std::string::npos, text.find("boxed|")) << text;
}

TEST(RtfReaderObjects, BookmarksCompareTheirNamesWide) {
    const TReadResult r = ReadRtfText(
        "{\\rtf1 {\\*\\bkmkstart B\\u233?}x{\\*\\bkmkstart B\\u233?}y{\\*\\bkmkend B\\'e9}z\\par}");
    ASSERT_TRUE(r.Ok);
    std::vector<const TField*> marks = FieldsOfKind(*r.Doc, fkBookmark);
    // A second start with a name already open makes no second bookmark.
    ASSERT_EQ(1u, marks.size());
    EXPECT_EQ(L"B\u00e9", marks[0]->Instruction);
    const std::string dump = Dump(*r.Doc->GetPar(0));
    // The range opens before "x", so the first start counts and the repeated one before "y" is
    // ignored; it closes at the end mark, before "z".
    EXPECT_NE(std::string::npos, dump.find("<29=h>xy<30=h>z")) << dump;
}

TEST(RtfReaderObjects, NotesAndHeadersBecomeStories) {
    // Notes are put where they cannot stand as notes: one inside another footnote and one inside a
    // header. Neither may add a note or a reference, so the counts below stay at one for the only
    // footnote in the body text.
    const TReadResult r = ReadRtfText(
        "{\\rtf1 {\\header head\\par}a{\\super\\chftn{\\footnote\\chftn note{\\footnote inner}}}b"
        "{\\header {\\footnote no}x\\par}\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(1, r.Doc->StoryParCounts[stFootnotes]);
    EXPECT_GE(r.Doc->StoryParCounts[stHeadersFooters], 1);
    const auto* section = static_cast<TSection*>(r.Doc->Sections[0]);
    // Plain \header fills the odd page slot of the section's headers and footers.
    EXPECT_NE(nullptr, section->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(1u, FieldsOfKind(*r.Doc, fkNoteReference).size());
}

}  // namespace

namespace {

// Pagination numbers the references; a document with endnotes and no footnotes is numbered too.
TEST(RtfReaderObjects, PaginationNumbersEndnotesWithOrWithoutFootnotes) {
    // The two cases differ in \ftnalt, which turns a \footnote group into an endnote. Endnotes
    // count i, ii and footnotes 1, 2, each with its own counter: in the mixed case the endnote is
    // "i" although it is the second reference.
    struct Case {
        const char* rtf;
        std::vector<std::string> numbers;  // of the references in document order
    } cases[] = {
        {"{\\rtf1 a{\\super\\chftn}{\\footnote\\ftnalt\\chftn end}b{\\super\\chftn}{\\footnote\\ftnalt\\chftn two}\\par}",
         {"i", "ii"}},
        {"{\\rtf1 a{\\super\\chftn}{\\footnote\\chftn foot}b{\\super\\chftn}{\\footnote\\ftnalt\\chftn end}\\par}",
         {"1", "i"}},
    };
    for (const Case& c : cases) {
        const TReadResult r = ReadRtfText(c.rtf);
        ASSERT_TRUE(r.Ok) << c.rtf;
        // The number text is filled in by pagination, so this call has to come before
        // NoteNumberText is read.
        r.Doc->PaginateToEnd();
        const std::vector<const TField*> references = FieldsOfKind(*r.Doc, fkNoteReference);
        // Equal sizes are required before the loop, which uses one index for both vectors.
        ASSERT_EQ(c.numbers.size(), references.size()) << c.rtf;
        for (size_t i = 0; i < references.size(); ++i)
            EXPECT_EQ(c.numbers[i], references[i]->NoteNumberText) << c.rtf << " reference " << i;
    }
}

TEST(RtfReaderObjects, EndnotesSeparatorsDropCapsAndFieldEnds) {
    const TReadResult r = ReadRtfText("{\\rtf1 a{\\super\\chftn}{\\footnote\\ftnalt\\chftn end}b\\par}");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(1, r.Doc->StoryParCounts[stEndnotes]);
    // The endnote must not also be counted in the footnote story.
    EXPECT_EQ(0, r.Doc->StoryParCounts[stFootnotes]);

    const TReadResult sep = ReadRtfText("{\\rtf1 {\\*\\ftnsep x}{\\*\\aftnsep \\chftnsep}a\\par}");
    // The footnote group holds only an "x" and the endnote group holds \chftnsep, the character
    // that draws the line; that is what decides which of them keeps its line.
    EXPECT_EQ(2, sep.Doc->NoteSeparators);  // the footnote line goes, the endnote line stays

    const TReadResult drop = ReadRtfText("{\\rtf1 \\dropcapli3\\dropcapt1 D\\par\\pard rest\\par}");
    ASSERT_TRUE(drop.Ok);
    std::vector<const TField*> caps = FieldsOfKind(*drop.Doc, fkDropCap);
    ASSERT_EQ(1u, caps.size());
    EXPECT_EQ("Drest|", MainText(*drop.Doc));  // the drop cap and its paragraph are one

    // Values out of their ranges are taken into them; a type other than 1 or 2 makes no drop cap.
    struct Case {
        // These words are put before the "D" of a two-paragraph text. Twenty-five lines become 10
        // and zero lines become 1; a distance of -50 becomes 0 and 99999 becomes
        // kMaxDropCapDistance. The exact line height \sl-600 is recorded as a positive height of
        // 600, and without it the height is 0.
        const char* words;
        int caps;
        TDropCapRecord rec;
    } cases[] = {
        {"\\dropcapli3\\dropcapt1\\dxfrtext144", 1, {dpDropped, 3, 144, 0}},
        {"\\dropcapli25\\dropcapt2\\dxfrtext-50", 1, {dpInMargin, 10, 0, 0}},
        {"\\dropcapli0\\dropcapt1\\dxfrtext99999", 1, {dpDropped, 1, kMaxDropCapDistance, 0}},
        {"\\sl-600\\slmult0\\dropcapli2\\dropcapt1", 1, {dpDropped, 2, 0, 600}},
        {"\\dropcapli3\\dropcapt3", 0, {}},
    };
    for (const Case& c : cases) {
        const TReadResult read = ReadRtfText(std::string("{\\rtf1 ") + c.words + " D\\par\\pard rest\\par}");
        ASSERT_TRUE(read.Ok) << c.words;
        const std::vector<const TField*> found = FieldsOfKind(*read.Doc, fkDropCap);
        ASSERT_EQ(c.caps, static_cast<int>(found.size())) << c.words;
        // The case with type 3 has no field from which a record could be read.
        if (found.empty()) continue;
        const TDropCapRecord rec = DropCapRecordOf(found[0]);
        EXPECT_EQ(c.rec.Position, rec.Position) << c.words;
        EXPECT_EQ(c.rec.Lines, rec.Lines) << c.words;
        EXPECT_EQ(c.rec.Distance, rec.Distance) << c.words;
        EXPECT_EQ(c.rec.Height, rec.Height) << c.words;
    }

    // A result that ends with \par closes the field on the paragraph before the new one.
    const TReadResult end = ReadRtfText("{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 1\\par}}x\\par}");
    ASSERT_TRUE(end.Ok);
    const std::string first = Dump(*end.Doc->GetPar(0));
    EXPECT_NE(std::string::npos, first.find("<30=h>")) << first;
}

}  // namespace

namespace {

// Pictures of \listpicture become the list levels' picture bullets, not inline pictures.
TEST(RtfReaderObjects, ListPicturesBecomePictureBullets) {
    // \levelpicture0 names the first picture of \listpicture by its index from zero. The level
    // also has an ordinary bullet character in its text, and the picture must be attached all the
    // same.
    const TReadResult r = ReadRtfText("{\\rtf1{\\*\\listtable{\\*\\listpicture" + Pict() +
                                      "}{\\list\\listsimple1{\\listlevel\\levelnfc23\\levelpicture0{\\leveltext\\'01\\u8226 ?;}}"
                                      "\\listid4}}{\\*\\listoverridetable{\\listoverride\\listid4\\ls1}}\\ls1 a\\par}");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(1, r.Doc->AutoLists.Count());
    const auto* list = static_cast<TAutoList*>(r.Doc->AutoLists[0]);
    ASSERT_NE(nullptr, list->Levels[0].PictureBullet);
    EXPECT_EQ(1500, list->Levels[0].PictureBullet->Props->NaturalWidth);
    // An inline picture would show here as "#10".
    EXPECT_EQ("a|", MainText(*r.Doc));
}

}  // namespace

// A picture's own "\*\picprop" properties belong to it: a horizontal line written with them, with or without
// its colour picture, comes back a horizontal line of the same width, thickness and colour; a picture keeps its
// aspect lock.
TEST(RtfReaderObjects, APicturesOwnPropertiesComeBackWithIt) {
    // Besides the fHorizRule switch, each property has a different value, so a mix-up of fill
    // colour, width and height would show in the checks below.
    const std::string line = "{\\*\\picprop{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn pctHR}{\\sv 500}}"
                             "{\\sp{\\sn dxHeightHR}{\\sv 60}}{\\sp{\\sn fHorizRule}{\\sv 1}}}";
    struct Case {
        const char* name;
        std::string pict;
        bool horizontalLine;
    } const cases[] = {
        {"a line without a picture", "{\\pict" + line + "}", true},
        {"a line with its colour picture", "{\\pict" + line + "\\pngblip " + kPng100x50 + "}", true},
        {"a picture", std::string("{\\pict{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}\\pngblip ") + kPng100x50 + "}",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TReadResult r = ReadRtfText("{\\rtf1 a\\par " + c.pict + "\\par b\\par}");
        ASSERT_TRUE(r.Ok);
        // The first case has no picture data, yet a shape must come out of it: the horizontal line
        // property keeps a group that would otherwise be dropped as an empty picture.
        ASSERT_EQ(1, r.Doc->Shapes.Count());
        const auto* shape = static_cast<TShape*>(r.Doc->Shapes[0]);
        EXPECT_EQ(c.horizontalLine, shape->IsHorizontalLine());
        if (c.horizontalLine) {
            EXPECT_EQ(500, shape->Props->GetProp(spPctHR));
            EXPECT_EQ(60, shape->Props->GetProp(spHeightHR));
            EXPECT_EQ(255, shape->Props->GetProp(spFillColor));
        } else {
            // A written 0 has to come back as 0, and a property group without fHorizRule must not
            // turn the picture into a line.
            EXPECT_EQ(0, shape->Props->GetProp(spLockAspectRatio));
        }
    }
}
