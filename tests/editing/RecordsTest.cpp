// Every record kind applied, undone and redone: the document returns exactly to its state before and after.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "UndoTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/DocRecords.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/FontRecord.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/PageRecords.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/SectionRecords.h"
#include "editing/undo/ShapeRecords.h"
#include "editing/undo/SortRecord.h"
#include "editing/undo/StyleRecords.h"
#include "editing/undo/TableRecords.h"
#include "editing/undo/TabsRecord.h"

using undotest::Snapshot;

namespace {

// Puts a document with fields, a note, a list, sections and shapes through undo records and
// compares snapshots of it before and after. The table-driven test hands freshly made records to
// Perform, then drives doc->Undo and doc->Redo, so a record is tested as the history uses it.
// Other tests build a record on the stack and call its Redo or Undo directly, which lets them look
// at its stored bytes or at the post actions. Build must run before a record that refers to the
// fixture's objects, because those pointers are null until then.
class RecordsTest : public undotest::UndoFixture {
protected:
    // Lays out what the indices in kCases refer to: main-text paragraphs 0 to 2, then the footnote
    // as paragraph 3, since paragraph indices run on from one story to the next. In the text
    // notation, [ and ] with a handle are field marks, {n} is a special character and
    // <property=value> a format record. Marks and records take no character index, so "beta"
    // starts at 6 in paragraph 0 and the closing {2} of paragraph 2 is character 11.
    void Build() {
        field = NewField(fkField, 33);
        note = NewField(fkNoteBody);
        list = new TAutoList;
        doc->AutoLists.Add(list);
        // Paragraph 1 names its list by handle, not by pointer, which gives the two list cases a
        // paragraph that uses the list they change.
        TParFormatRec listed = DefaultParFormat;
        listed.AutoList = static_cast<int32_t>(list->Handle());
        Add("Alpha [" + H(field) + "beta]" + H(field) + " gamma{2}");
        Add("Second{9}tab{2}", stMain, listed);
        Add("Third<2=1>bo<1=30>ld<0=3>er{2}");
        Add("[" + H(note) + "{16} note text]" + H(note) + "{2}", stFootnotes);
        second = new TSection(doc.get());
        second->SetDefaults();
        // This margin sets the section apart from a default one, so that exchanging or assigning
        // section formats changes the snapshot.
        second->PageParams.LeftMargin = 2000;
        doc->Sections.Add(second);
        for (int i = 0; i < 4; ++i) {
            auto* shape = new TShape(doc.get());
            doc->AddShape(shape);
            // Shapes 0 to 2 float with z-orders 0 to 2, while shape 3 is inline and holds the
            // value 3, which renumbering must leave alone.
            shape->Props->LayoutKind = i == 3 ? lkInline : 2;
            shape->Props->ZOrder = i;
            shapes[i] = shape;
        }
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }

    TField* field = nullptr;
    TField* note = nullptr;
    TAutoList* list = nullptr;
    TSection* second = nullptr;
    TShape* shapes[4] = {};
};

// One row of the table: a name for the trace and a factory. The record comes from a function
// because it needs the document and the objects that Build creates anew for each case.
struct TRecordCase {
    const char* name;
    std::function<TSubOperation*(RecordsTest&, TDoc&)> make;
};

// Friend-free access to the fixture's objects from the table.
struct TAccess : RecordsTest {
    static TField* Field(RecordsTest& t) { return static_cast<TAccess&>(t).field; }
    static TField* Note(RecordsTest& t) { return static_cast<TAccess&>(t).note; }
    static TAutoList* List(RecordsTest& t) { return static_cast<TAccess&>(t).list; }
    static TSection* Second(RecordsTest& t) { return static_cast<TAccess&>(t).second; }
    static TShape* Shape(RecordsTest& t, int i) { return static_cast<TAccess&>(t).shapes[i]; }
};

// A factory fills in the target and any new values but no old ones, so undo depends on what the
// record saves when it is performed. A case must really change what Build laid out, or the
// EXPECT_NE in the loop fails. To cover another record kind, add a row here.
const TRecordCase kCases[] = {
    {"paragraph deltas",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // The arguments are paragraph, property and new value. Two paragraphs with two properties
         // each make two blocks in the deltas, with paragraph 1 skipped.
         auto* r = new TFormatParsOperation(&d);
         r->AddChange(0, 5, 1);      // alignment
         r->AddChange(0, 1, 720);    // left indent
         r->AddChange(2, 16, 1);     // outline level
         r->AddChange(2, 22, 3);     // border set
         return r;
     }},
    {"text replaced in place",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // Characters 6 to 9 are "beta" between the field's marks. The new text is just as long,
         // so no later character index moves.
         auto* r = new TFastReplaceTextOperation(&d);
         r->ParIndex = 0;
         r->CharIndex = 6;
         r->Text = "BETA";
         return r;
     }},
    {"special character rewritten",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // Character 6 of paragraph 1 is the {9} after the six letters of "Second".
         auto* r = new TFastReplaceTextOperation2(&d);
         r->ParIndex = 1;
         r->CharIndex = 6;
         r->Kind = 6;
         return r;
     }},
    {"paragraphs moved down",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TMoveParsOperation(&d);
         r->From = 0;
         r->Count = 1;
         r->To = 2;
         return r;
     }},
    {"paragraphs moved up",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TMoveParsOperation(&d);
         r->From = 2;
         r->Count = 1;
         r->To = 0;
         return r;
     }},
    {"field marks removed",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         // The marks enclose "beta": StartChar 6 is its first character and EndChar 10 the
         // position after its last.
         auto* r = new TInsDelFieldOperation(&d, TAccess::Field(t), 1);
         r->StartPar = r->EndPar = 0;
         r->StartChar = 6;
         r->EndChar = 10;
         r->Options = foNeverFree;
         return r;
     }},
    {"field instruction edited",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TEditFieldOperation(&d);
         r->Field = TAccess::Field(t);
         r->Instruction = L"PAGE \\* roman";
         return r;
     }},
    {"field type and instruction changed",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TChangeFieldPropsOperation(&d);
         r->Field = TAccess::Field(t);
         r->Type = 37;
         r->Instruction = L"PAGEREF x";
         return r;
     }},
    {"list level format",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatListLevelOperation(&d);
         r->List = TAccess::List(t);
         r->Level = 2;
         // The whole default format is copied first, so bold is the one property the case sets
         // itself.
         r->CharFormat = DefaultCharFormat;
         r->CharFormat[cpBold] = 1;
         return r;
     }},
    {"list definition",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatAutoListOperation(&d);
         r->List = TAccess::List(t);
         r->Copy = new TAutoList;
         r->Copy->Simple = 1;
         r->Copy->Levels[0].StartNumber = 5;
         return r;
     }},
    {"default language",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TChangeDefLangOperation(&d);
         r->Language = 1031;
         return r;
     }},
    {"hyphenation options",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TChangeHyphOptionsOperation(&d);
         r->Options.AutoHyphenate = 0;
         r->Options.Zone = 180;
         return r;
     }},
    {"note separator",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TNoteSeparatorOperation(&d);
         r->Separator = 1;
         return r;
     }},
    {"notes converted",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TConvertNotesOperation(&d);
         r->Notes.Add(TAccess::Note(t));
         return r;
     }},
    {"section formatting exchanged",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TExchangeSectFormattingOperation(&d);
         r->A = static_cast<TSection*>(d.Sections[0]);
         r->B = TAccess::Second(t);
         return r;
     }},
    {"section assigned",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TAssignSectOperation(&d);
         r->Target = static_cast<TSection*>(d.Sections[0]);
         r->Source = TAccess::Second(t);
         return r;
     }},
    {"section headers",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TChangeSectHeadersOperation(&d);
         r->Section = static_cast<TSection*>(d.Sections[0]);
         // The anchor is the fixture's ordinary field, not a header: the case is about the slot's
         // pointer changing and coming back, not about header text.
         r->Anchors[hfOddHeader] = TAccess::Field(t);
         return r;
     }},
    {"section page numbering",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatSectOperation(&d);
         // Images is a byte buffer with no type of its own, so this flag and the structure
         // appended below have to agree. The empty range at the start of the document goes with a
         // single image.
         r->PageNumbering = 1;
         TPageNumberingRec numbering{};
         numbering.Format = 2;
         numbering.Start = 7;
         r->Images.AppendBuffer(&numbering, sizeof numbering);
         SetDocRange(0, 0, 0, 0, r->Range);
         return r;
     }},
    {"character formatting inside a paragraph",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // Characters 2 to 6 are "ird" and the bold "bo". Bold runs on in "lder" from the same
         // record before "b", so switching it off up to 7 means it has to be switched on again
         // there.
         auto* r = new TFormatFontOperation(&d);
         r->StartPar = r->EndPar = 2;
         r->StartChar = 2;
         r->EndChar = 7;
         r->NewValues[cpItalic] = 1;
         r->NewValues[cpBold] = 0;
         return r;
     }},
    {"character formatting across paragraphs",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // The range starts inside paragraph 0, among its field marks, takes all of paragraph 1
         // and ends in paragraph 2 between "b" and "o". One record thus has to save the old
         // formats of three paragraphs, two of them only in part.
         auto* r = new TFormatFontOperation(&d);
         r->StartPar = 0;
         r->StartChar = 3;
         r->EndPar = 2;
         r->EndChar = 6;
         r->NewValues[cpBold] = 1;
         r->NewValues[cpSize] = 28;
         r->NewValues[cpFont] = 2;
         return r;
     }},
    {"shape taken out of the z-order",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         // Shape 1 leaves a gap between its neighbours, so undo has to restore the z-order of
         // shape 2 as well as that of the removed shape.
         auto* r = new TRemoveShapeFromZOrderOperation(&d);
         r->Shape = TAccess::Shape(t, 1);
         return r;
     }},
    {"shape z-order changed",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TChangeShapeZOrderOperation(&d);
         r->Shape = TAccess::Shape(t, 0);
         r->ZOrder = 2;
         return r;
     }},
    {"shape properties",
     [](RecordsTest& t, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatShapeOperation(&d);
         r->Shape = TAccess::Shape(t, 3);
         r->Props = std::make_unique<TShapeProps>();
         r->Props->LayoutKind = 4;
         return r;
     }},
    {"paragraphs sorted",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // Build's paragraphs already stand in ascending order (Alpha, Second, Third), so only a
         // descending sort changes the document.
         auto* r = new TSortParsOperation(&d);
         r->First = 0;
         r->Last = 2;
         r->Descending = 1;
         return r;
     }},
    {"left margins of the range",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TChangePageParamsOperation(&d);
         // The image is a complete copy of the section's parameters, but Kind says which part of
         // it counts: here just the left margin, in the next case the whole structure.
         r->Kind = ppLeftMargin;
         TPageParamsRec params = static_cast<TSection*>(d.Sections[0])->PageParams;
         params.LeftMargin = 999;
         r->Images.AppendBuffer(&params, sizeof params);
         SetDocRange(0, 0, 0, 0, r->Range);
         return r;
     }},
    {"whole page parameters",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TChangePageParamsOperation(&d);
         r->Kind = ppWhole;
         TPageParamsRec params = static_cast<TSection*>(d.Sections[0])->PageParams;
         params.PageWidth = 8000;
         params.RightMargin = 500;
         r->Images.AppendBuffer(&params, sizeof params);
         SetDocRange(0, 0, 0, 0, r->Range);
         return r;
     }},
    {"orientation switched",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TChangePageParamsOperation(&d);
         r->Kind = ppOrientation;
         // Only room for one image is reserved here. Unlike in the two cases above, no new values
         // are written into it.
         r->Images.SetSize(sizeof(TPageParamsRec));
         SetDocRange(0, 0, 0, 0, r->Range);
         return r;
     }},
    {"note options",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatNotesOperation(&d);
         auto* section = static_cast<TSection*>(d.Sections[0]);
         // The record carries the options and reference formats of both note kinds, so the endnote
         // values go in unchanged beside the new footnote start number and bold.
         TNoteOptionsRec foot = section->FootnoteOptions, end = section->EndnoteOptions;
         foot.StartNumber = 4;
         r->Footnotes.AppendBuffer(&foot, sizeof foot);
         r->Endnotes.AppendBuffer(&end, sizeof end);
         r->FootnoteRefFormat = d.FootnoteRefFormat;
         r->FootnoteRefFormat[cpBold] = 1;
         r->EndnoteRefFormat = d.EndnoteRefFormat;
         SetDocRange(0, 0, 0, 0, r->Range);
         return r;
     }},
    {"default tab and tab set",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         auto* r = new TFormatTabsOperation(&d);
         r->DefaultTab = 360;
         r->TabSet = 4;
         r->Ranges = AcquireFragment();
         r->Ranges->SetSingleRange(1, 0, 2, 3);
         return r;
     }},
    {"paragraph moved into the next story",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // Paragraph 2 is the last of the main text and paragraph 3 the footnote, so this move
         // crosses the border between stories. StoriesChange and the two story fields tell the
         // record so, which the moves within the main text above leave out.
         auto* r = new TMoveParsOperation(&d);
         r->From = 2;
         r->Count = 1;
         r->To = 3;
         r->StoriesChange = 1;
         r->SourceStory = stMain;
         r->TargetStory = stFootnotes;
         return r;
     }},
    {"content inserted",
     [](RecordsTest&, TDoc& d) -> TSubOperation* {
         // The text goes in before character 2, between "Th" and "ird".
         auto* r = new TInsDelOperation(&d);
         r->StartPar = 2;
         r->StartChar = 2;
         r->Content.AppendString("xyz");
         return r;
     }},
};

// Undo runs a second time after the redo, because a redo that failed to save the old values again
// would show up only there.
TEST_F(RecordsTest, EachRecordUndoesAndRedoesExactly) {
    for (const TRecordCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once for this test. Running it again for each case
        // gives a document without the previous case's paragraphs, on which the fixed indices in
        // the table depend.
        SetUp();
        Build();
        const std::string before = Snapshot(*doc);
        Perform({c.make(*this, *doc)});
        const std::string after = Snapshot(*doc);
        // Without this check a record that does nothing would pass the comparisons below.
        EXPECT_NE(before, after);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc));
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// Redo exchanges each stored value with the paragraph's, so after one call the deltas hold the old
// values and a second call puts them back. Alignment 2 goes into the paragraph while the old
// alignment takes its place in the deltas, then the reverse.
TEST_F(RecordsTest, ParagraphDeltasAppliedTwiceLeaveEveryPropertyAsItWas) {
    Build();
    const std::string before = Snapshot(*doc);
    TFormatParsOperation r(doc.get());
    r.AddChange(1, 5, 2);
    r.AddChange(1, 18, 0);
    r.Redo();
    EXPECT_EQ(2, doc->GetPar(1)->Format.Alignment);
    r.Redo();
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(RecordsTest, ParagraphDeltasHaveTheirByteLayout) {
    Build();
    TFormatParsOperation r(doc.get());
    r.AddChange(3, 5, 1);
    r.AddChange(3, 1, 720);
    r.AddChange(4, 5, 0);
    // Each paragraph takes a head of 5 bytes and 5 bytes for each property: 5 + 10 for paragraph 3
    // and 5 + 5 for paragraph 4, 25 in all.
    EXPECT_EQ(5 + 10 + 5 + 5, r.Deltas.Length());
    // Byte 4 of a head, after the four bytes of the paragraph index, counts the pairs: 2 for
    // paragraph 3.
    EXPECT_EQ(2, r.Deltas.Data()[4]);
}

// A property changed twice while the deltas are built, as when two ranges of one paragraph are formatted in one
// step, keeps one pair with the last value: the second pair would give back on undo the value the first set.
TEST_F(RecordsTest, AParagraphPropertyChangedTwiceIsUndoneToItsFirstValue) {
    Build();
    const std::string before = Snapshot(*doc);
    TFormatParsOperation r(doc.get());
    r.AddChange(1, 19, 1);  // list level
    r.AddChange(2, 5, 1);
    // A block for paragraph 2 has been started by now, so AddChange has to find the earlier block
    // of paragraph 1 instead of extending the last one.
    r.AddChange(1, 19, 2);
    EXPECT_TRUE(r.HasChange(1, 19));
    EXPECT_FALSE(r.HasChange(1, 5));
    // Two heads and two pairs make 20 bytes. A second pair for property 19 would make it 25.
    EXPECT_EQ(5 + 5 + 5 + 5, r.Deltas.Length());
    r.Redo();
    EXPECT_EQ(2, doc->GetPar(1)->Format.ListLevel);
    r.Undo();
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(RecordsTest, OutlineLevelBackToBodyTextClearsTheCollapsedMark) {
    Build();
    // Set directly and not through a record, so that the paragraph starts out collapsed. The
    // deltas name only property 16; clearing Collapsed is something Redo does by itself when the
    // level becomes 9.
    doc->GetPar(2)->Format.OutlineLevel = 1;
    doc->GetPar(2)->Format.Collapsed = 1;
    TFormatParsOperation r(doc.get());
    r.AddChange(2, 16, 9);
    r.Redo();
    EXPECT_EQ(0, doc->GetPar(2)->Format.Collapsed);
    EXPECT_TRUE(doc->GetStateFlag(169));
}

TEST_F(RecordsTest, RemovedFieldMarksGoBackAmongTheOtherMarksInTheirOrder) {
    Build();
    TField* other = NewField(fkBookmark);
    TPar* par = doc->GetPar(2);
    // Append adds to what is there, so the text from Build has to go first, from Content and
    // Classes alike.
    par->Content.Clear();
    par->Classes.Clear();
    // Both opening marks stand before "c" at character 2, so the position alone does not tell
    // their order. Undo has to put the field's mark back behind the bookmark's.
    doctest::Append(*par, "ab[" + H(other) + "[" + H(field) + "cd]" + H(field) + "{2}");
    const std::string before = Snapshot(*doc);
    auto* r = new TInsDelFieldOperation(doc.get(), field, 1);
    r->StartPar = r->EndPar = 2;
    r->StartChar = 2;
    r->EndChar = 4;
    Perform({r});
    EXPECT_EQ("ab[" + H(other) + "cd{2}", Text(2));
    EXPECT_FALSE(doc->Fields.Contains(field));
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(RecordsTest, NullRecordWritesTheFirstDirtyPage) {
    Build();
    TNullOperation r(doc.get());
    r.FirstDirtyPage = 3;
    // A value other than 0 is planted here so that the reset shows: besides passing on
    // FirstDirtyPage, Redo sets the end of the repaint range back to 0.
    doc->GetPostActions().RepaintRange.EndPos.CharIndex = 5;
    r.Redo();
    EXPECT_EQ(3, doc->GetPostActions().FirstDirtyPage);
    EXPECT_EQ(0, doc->GetPostActions().RepaintRange.EndPos.CharIndex);
}

}  // namespace

namespace {

// New formatting must not leak past the end of its range. Where the text behind it relied on a
// record inside the range, the value in effect is written again at the end. The first range needs
// no such record, since <1=30> already stands at character 7.
TEST_F(RecordsTest, CharacterFormattingPutsTheOldValuesBackAfterTheRange) {
    Build();
    auto* r = new TFormatFontOperation(doc.get());
    r->StartPar = r->EndPar = 2;
    r->StartChar = 1;
    r->EndChar = 7;  // "hird" and the bold "bo"; the "l" keeps its own size
    r->NewValues[cpSize] = 40;
    Perform({r});
    // The expected strings describe normalised content, so redundant records have to be dropped
    // before the text is compared.
    doc->GetPar(2)->NormalizeContent();
    EXPECT_EQ("T<1=40>hird<2=1>bo<1=30>ld<0=3>er{2}", Text(2));
    // Characters 6 to 9 are "olde". The records <1=30> before "l" and <0=3> before "e" lie inside
    // the range and go, so font 3 and size 30 have to be written before "r" at 10.
    TFormatFontOperation second(doc.get());
    second.StartPar = second.EndPar = 2;
    second.StartChar = 6;
    second.EndChar = 10;  // over the size and font changes: the values in effect come back at the end
    second.NewValues[cpSize] = 20;
    second.NewValues[cpFont] = 1;
    second.Redo();
    doc->GetPar(2)->NormalizeContent();
    EXPECT_EQ("T<1=40>hird<2=1>b<0=1><1=20>olde<0=3><1=30>r{2}", Text(2));
}

}  // namespace

namespace {

// Moving shape 0 from 0 to 2 shifts the shapes it passes down by one: shape 1 goes from 1 to 0 and
// shape 2 from 2 to 1.
TEST_F(RecordsTest, ZOrderChangeRenumbersTheFloatingShapesBetween) {
    Build();
    TChangeShapeZOrderOperation r(doc.get());
    r.Shape = shapes[0];
    r.ZOrder = 2;
    r.Redo();
    EXPECT_EQ(2, shapes[0]->Props->ZOrder);
    EXPECT_EQ(0, shapes[1]->Props->ZOrder);
    EXPECT_EQ(1, shapes[2]->Props->ZOrder);
    EXPECT_EQ(3, shapes[3]->Props->ZOrder);  // inline: not in the z-order
}

TEST_F(RecordsTest, RemovalFromTheZOrderClosesTheGap) {
    Build();
    TRemoveShapeFromZOrderOperation r(doc.get());
    r.Shape = shapes[0];
    r.Redo();
    EXPECT_EQ(0, shapes[1]->Props->ZOrder);
    EXPECT_EQ(1, shapes[2]->Props->ZOrder);
}

}  // namespace

namespace {

// The texts to add as paragraphs 0 to 2, the direction, and the texts expected from top to bottom.
// The {2} that ends a paragraph is part of what Text returns, so it stands in both lists.
struct TSortCase {
    const char* texts[3];
    uint8_t descending;
    const char* expected[3];
};

// Equal texts of different length: the shorter first, the longer first when descending.
const TSortCase kSortCases[] = {
    {{"pear{2}", "apple{2}", "fig{2}"}, 0, {"apple{2}", "fig{2}", "pear{2}"}},
    {{"pear{2}", "apple{2}", "fig{2}"}, 1, {"pear{2}", "fig{2}", "apple{2}"}},
    {{"ab{2}", "a{2}", "abc{2}"}, 0, {"a{2}", "ab{2}", "abc{2}"}},
    {{"ab{2}", "a{2}", "abc{2}"}, 1, {"abc{2}", "ab{2}", "a{2}"}},
    {{"co-op{2}", "coop{2}", "b{2}"}, 0, {"b{2}", "coop{2}", "co-op{2}"}},  // the hyphen does not count
    {{"coop{2}", "co-op{2}", "b{2}"}, 1, {"co-op{2}", "coop{2}", "b{2}"}},
};

// The hyphen cases rest on the length rule: "co-op" and "coop" compare as equal, so the four
// characters come before the five in ascending order and after them in descending order.
TEST_F(RecordsTest, SortOrdersParagraphsAndUndoRestoresThem) {
    for (const TSortCase& c : kSortCases) {
        SetUp();
        // Build is not used here, so the three texts are the whole document and sit at indices 0
        // to 2.
        for (const char* text : c.texts) Add(text);
        const std::string before = Snapshot(*doc);
        auto* r = new TSortParsOperation(doc.get());
        r->First = 0;
        r->Last = 2;
        r->Descending = c.descending;
        Perform({r});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.expected[i], Text(i)) << c.texts[0] << int(c.descending);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.expected[i], Text(i));
    }
}

}  // namespace

namespace {

TEST_F(RecordsTest, RowFormattingKeepsOnlyTheDifferencesAndSwapsThem) {
    TTableRow* row = AddRow({"a", "b"}, {2000, 4000});
    Add("after{2}");
    const std::string before = Snapshot(*doc);
    TRowSnapshot snapshot;
    snapshot.Rows.push_back(row);
    // The image is a copy, so the row keeps its values until the record is performed. The snapshot
    // pairs the live row with the values it is to get.
    TTableRowImage image = row->GetImage();
    image.Height = -500;
    image.Cells[1].RightX = 5000;
    image.Cells[1].VertAlign = 2;
    snapshot.Images.push_back(image);
    snapshot.ScrollBeforeX = 11;
    snapshot.ScrollAfterX = 22;
    auto* r = new TFormatRowsOperation(doc.get(), snapshot);
    // Cell 0 and the unchanged values of cell 1 add nothing to the differences.
    EXPECT_EQ(8 * 3 + 8, r->Differences.Length());  // three values differ
    Perform({r});
    EXPECT_EQ(-500, row->Height);
    EXPECT_EQ(5000, row->Cells[1].RightX);
    // The record reports ScrollAfterX when performed and ScrollBeforeX when undone.
    EXPECT_EQ(22, doc->GetPostActions().ScrollPointX);
    const std::string after = Snapshot(*doc);
    doc->Undo(false);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(11, doc->GetPostActions().ScrollPointX);
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
}

}  // namespace

namespace {

// Adds the style at the end of the list, so the order of calls fixes the indices that Base,
// StyleIndex and DeletedStyles use. A base of -1 stands for no base.
TStyle* NewStyle(TStyleList& list, const char* name, int32_t base = -1) {
    auto* style = new TStyle(&list);
    style->DisplayName = name;
    style->Base = base;
    list.AddStyle(style);
    return style;
}

// "B" goes: its paragraphs take its base "A"; "C" moves down one index.
TEST_F(RecordsTest, StyleListChangeRestylesAndUndoes) {
    TStyleList& styles = doc->GetStyles();
    NewStyle(styles, "A");
    NewStyle(styles, "B", 0);
    NewStyle(styles, "C");
    // Paragraph 0 uses B (1), paragraphs 1 and 2 use C (2) and paragraph 3 uses A (0). Afterwards
    // B's paragraph has its base's index 0, C's index 2 has become 1, and A's 0 stays.
    const int16_t oldStyles[] = {1, 2, 2, 0};
    for (int16_t style : oldStyles) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = style;
        Add("text{2}", stMain, format);
    }
    const std::string before = Snapshot(*doc);
    // The record takes the complete new list together with the indices of the deleted styles.
    // Those count in the old list, where B is 1.
    auto* info = new TFormatStyleListInfo;
    info->NewStyles = new TStyleList(doc.get());
    NewStyle(*info->NewStyles, "A");
    NewStyle(*info->NewStyles, "C");
    info->DeletedStyles.AddInt(1);
    Perform({new TFormatStyleListOperation(doc.get(), info)});
    const int16_t newStyles[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(newStyles[i], doc->GetPar(i)->Format.StyleIndex) << i;
    EXPECT_EQ(2, doc->GetStyles().Count());
    const std::string after = Snapshot(*doc);
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
}

}  // namespace

namespace {

// Per paragraph its index and block length, per character its index and a count, then (property, old value).
TEST_F(RecordsTest, CharacterFormattingKeepsTheRemovedRecordsInTheirByteLayout) {
    Build();
    TFormatFontOperation r(doc.get());
    r.StartPar = r.EndPar = 2;
    r.StartChar = 0;
    r.EndChar = 11;
    r.NewValues[cpBold] = 0;
    r.Redo();
    // Paragraph 2 is followed by a block length of 10: character index 5 in four bytes, the count
    // 1 in one, the property in one and the old value 1 in four. With the two leading numbers that
    // makes 18 bytes.
    const uint8_t expected[] = {2, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0, 1, cpBold, 1, 0, 0, 0};
    // The length is asserted first because memcmp reads as many bytes as expected has.
    ASSERT_EQ(static_cast<int32_t>(sizeof expected), r.Removed.Length());
    EXPECT_EQ(0, std::memcmp(expected, r.Removed.Data(), sizeof expected));
}

// An undo run of many steps may reach a paragraph that a later step left unnormalised, with a record among the
// characters an in-place replacement recorded: the record still finds its characters.
TEST_F(RecordsTest, InPlaceReplacementsFindTheirCharactersInAnUnnormalisedParagraph) {
    // The plain exchange puts "345" in place of "12" and so changes the length; the fast
    // replacement puts in "34" and keeps it.
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain text exchange" : "fast replacement");
        SetUp();
        Add("x 12 y{2}");
        const std::string before = Snapshot(*doc);
        TSubOperation* record;
        if (plain) {
            auto* r = new TReplacePlainTextOperation(doc.get());
            r->CharIndex = 2;
            r->Length = 2;
            r->Text = "345";
            record = r;
        } else {
            auto* r = new TFastReplaceTextOperation(doc.get());
            r->CharIndex = 2;
            r->Text = "34";
            record = r;
        }
        Perform({record});
        const std::string after = Snapshot(*doc);
        TPar* par = doc->GetPar(0);
        TMemory redundant;
        AppendFormatRecord(redundant, cpBold, 0);  // the value the text has: normalisation drops it
        // Character 3 is the "4" in both variants, so the record lands between two replaced
        // characters and they no longer lie side by side in the content.
        par->Content.Insert(redundant.Data(), ItemOffset(*par, 3), redundant.Length());
        // The content was changed directly, so the flag must stop saying that the paragraph is
        // normalised.
        par->Flags &= static_cast<uint16_t>(~pfNormalized);
        doc->Undo(false);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc));
    }
}

}  // namespace
