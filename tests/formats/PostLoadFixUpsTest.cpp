// The post-load repairs: merged imported lists, symbol bullets, styles carried to paragraphs, table borders.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FormatsTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/fields/Field.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/PostLoadFixUps.h"

using namespace formatstest;

namespace {

// Builds small documents in memory in the state a reader might leave them, runs one repair on each
// and checks what became of the lists, styles, borders, fields or table flags. TLoadedDoc holds
// the document and the open context that most of the repairs take. List and Par add what they
// create to the document and return plain pointers for the checks. A list has to exist before a
// paragraph can name it, because paragraphs refer to lists by handle. The border width test needs
// no document and calls its routine on single borders.
struct TLoadedDoc {
    TDoc doc{true};
    TDocOpeningOptions options;
    std::unique_ptr<TDocOpenContext> ctx;
    TLoadedDoc() {
        options.FormatId = ffRtf;
        ctx = std::make_unique<TDocOpenContext>(doc, options);
    }
    // Every level gets the same format and trailing text, so after a merge the value found at a
    // level tells which source list it came from. LevelText is left alone; tests that need it set
    // it themselves.
    TAutoList* List(int32_t format, const std::string& after = ".") {
        auto* list = new TAutoList;
        for (TListLevel& level : list->Levels) {
            level.NumberFormat = format;
            level.TextAfter = after;
        }
        doc.AutoLists.Add(list);
        return list;
    }
    // The item's text must go in before the paragraph end, and the finished paragraph is then
    // added to the document. A null list is stored as handle 0, which means the paragraph is in no
    // list.
    TPar* Par(TAutoList* list, int level) {
        TPar* par = new TPar(&doc);
        par->Format = DefaultParFormat;
        par->Format.AutoList = list ? static_cast<int32_t>(list->Handle()) : 0;
        par->Format.ListLevel = static_cast<int8_t>(level);
        par->AppendText("item");
        par->AppendParEnd();
        doc.AppendPar(par);
        return par;
    }
    // Looks up the handle the paragraph holds now, not the one it was made with, so equal pointers
    // after a repair mean that two paragraphs share one list.
    TAutoList* ListOf(const TPar* p) { return ObjectOf<TAutoList>(static_cast<THandle>(p->Format.AutoList)); }
};

}  // namespace

// Each paragraph uses its own list at its own depth: a at 0, b at 1, c at 2. The merged list must
// take each level from the list used there, so level 1 has b's format 4 and level 2 has c's format
// 2.
TEST(PostLoadLists, ThreeListsOfOneOutlineMakeOneThreeLevelList) {
    TLoadedDoc d;
    TAutoList* a = d.List(0);
    TAutoList* b = d.List(4, ")");
    TAutoList* c = d.List(2);
    TPar* p0 = d.Par(a, 0);
    TPar* p1 = d.Par(b, 1);
    TPar* p2 = d.Par(c, 2);
    MergeImportedLists(*d.ctx);
    ASSERT_EQ(d.doc.AutoLists.Count(), 1);
    TAutoList* list = d.ListOf(p0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, d.ListOf(p1));
    EXPECT_EQ(list, d.ListOf(p2));
    EXPECT_EQ(list->Simple, 0);
    EXPECT_EQ(list->Levels[1].NumberFormat, 4);
    EXPECT_EQ(list->Levels[2].NumberFormat, 2);
    // The number of a level is held as a character with the level's index as its value, so level 0
    // begins with a zero character and the length must be given. Level 0 is 0 and "."; level 1
    // repeats that and adds 1 and b's ")", four characters in all.
    EXPECT_EQ(list->Levels[0].LevelText, std::wstring(L"\x00.", 2));
    EXPECT_EQ(list->Levels[1].LevelText, std::wstring(L"\x00.\x01)", 4));
}

// Three lists go in and two remain: the numbered paragraphs on both sides end up in one list,
// while the bullet at the same level neither joins them nor keeps them apart.
TEST(PostLoadLists, ABulletBetweenNumbersKeepsItsListAndTheNumbersJoin) {
    TLoadedDoc d;
    TAutoList* first = d.List(0);
    TAutoList* bullet = d.List(23, "");
    TAutoList* second = d.List(0);
    TPar* p0 = d.Par(first, 0);
    TPar* p1 = d.Par(bullet, 0);
    TPar* p2 = d.Par(second, 0);
    MergeImportedLists(*d.ctx);
    EXPECT_EQ(d.ListOf(p0), d.ListOf(p2));
    EXPECT_NE(d.ListOf(p1), d.ListOf(p0));
    EXPECT_EQ(d.doc.AutoLists.Count(), 2);
}

TEST(PostLoadLists, EqualBulletListsBecomeOne) {
    TLoadedDoc d;
    TAutoList* a = d.List(23, "");
    TAutoList* b = d.List(23, "");
    TPar* p0 = d.Par(a, 0);
    // A paragraph without a list stands between the two bullets, so the lists are joined because
    // they are equal and not because their paragraphs touch.
    d.Par(nullptr, 0);
    TPar* p2 = d.Par(b, 0);
    MergeImportedLists(*d.ctx);
    EXPECT_EQ(d.doc.AutoLists.Count(), 1);
    EXPECT_EQ(d.ListOf(p0), d.ListOf(p2));
}

TEST(PostLoadLists, SymbolBulletsMoveToThePrivateUseRange) {
    TLoadedDoc d;
    TAutoList* symbol = d.List(23, "");
    symbol->Levels[0].LevelText = L"\xB7";
    // The font decides: 0xB7 in Symbol becomes 0xF0B7, that is 0xF000 added, while the same
    // character in Arial stays. No paragraph uses either list, so the repair must not depend on a
    // list being in use.
    symbol->Levels[0].CharFormat[cpFont] = FontManager().GetFontIndex("Symbol", 2, false);
    TAutoList* plain = d.List(23, "");
    plain->Levels[0].LevelText = L"\xB7";
    plain->Levels[0].CharFormat[cpFont] = FontManager().ArialFont();
    FixUpSymbolBullets(*d.ctx);
    EXPECT_EQ(symbol->Levels[0].LevelText, L"\xF0B7");
    EXPECT_EQ(plain->Levels[0].LevelText, L"\xB7");
}

TEST(PostLoadStyles, HeadingsAndListsReachTheirParagraphs) {
    TLoadedDoc d;
    TStyleList& styles = d.doc.GetStyles();
    auto* normal = new TStyle(&styles);
    normal->Name = "Normal";
    normal->BuiltInId = bsNormal;
    styles.AddStyle(normal);
    auto* heading = new TStyle(&styles);
    heading->Name = "heading 2";
    // A heading's outline level counts from zero, so built-in heading 2 must give outline level 1,
    // both in the style and in the paragraph that uses it.
    heading->BuiltInId = 2;
    const int headingIndex = styles.AddStyle(heading);
    TAutoList* list = d.List(0);
    auto* listed = new TStyle(&styles);
    listed->Name = "Listed";
    listed->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    // A level this high is not kept: the style's level goes back to 0, and the paragraph that
    // takes its list from the style gets 0 as well.
    listed->ParFormat.ListLevel = 12;
    const int listedIndex = styles.AddStyle(listed);
    TPar* h = d.Par(nullptr, 0);
    h->Format.StyleIndex = static_cast<int16_t>(headingIndex);
    TPar* l = d.Par(nullptr, 0);
    l->Format.StyleIndex = static_cast<int16_t>(listedIndex);
    FixUpStyles(*d.ctx);
    EXPECT_EQ(styles.GetStyle(headingIndex)->ParFormat.OutlineLevel, 1);
    EXPECT_EQ(h->Format.OutlineLevel, 1);
    EXPECT_EQ(styles.GetStyle(listedIndex)->ParFormat.ListLevel, 0);
    EXPECT_EQ(l->Format.AutoList, static_cast<int32_t>(list->Handle()));
    EXPECT_EQ(l->Format.ListLevel, 0);
}

TEST(PostLoadTables, BorderWidthsAreHeldBetweenFiveAndOneHundredTwenty) {
    struct Case {
        int32_t width, style;
        // Width 2 comes out as 10 and not as 5, while 5 itself stays; 200 is cut to 120. Styles 3
        // and 7 become 1. Style 255 keeps its width of 4, below the lower limit, and style 0 with
        // no fallback becomes 255 with width 0.
        int32_t outWidth, outStyle;
    } cases[] = {{2, 1, 10, 1}, {200, 1, 120, 1}, {60, 3, 60, 1}, {4, 255, 4, 255}, {30, 0, 0, 255}, {5, 1, 5, 1},
                 {120, 7, 120, 1}};
    for (const Case& c : cases) {
        TCellBorder border;
        border.Width = c.width;
        border.Style = c.style;
        NormalizeTableBorder(border, nullptr);
        EXPECT_EQ(border.Width, c.outWidth) << c.width << "/" << c.style;
        EXPECT_EQ(border.Style, c.outStyle) << c.width << "/" << c.style;
    }
    // With a fallback, an unset border takes the fallback's style and width, and the limits apply
    // after that: 200 arrives as 120.
    TCellBorder unset;
    unset.Style = 0;
    unset.Width = 0;
    TCellBorder fallback;
    fallback.Style = 1;
    fallback.Width = 200;
    NormalizeTableBorder(unset, &fallback);
    EXPECT_EQ(unset.Style, 1);
    EXPECT_EQ(unset.Width, 120);
}

TEST(PostLoadNotes, ASuperscriptNumberTypedInANoteBecomesANoteNumberObject) {
    TLoadedDoc d;
    d.ctx->ImportedStyles = new TStyleList(&d.doc);
    auto* reference = new TStyle(d.ctx->ImportedStyles);
    reference->Name = "footnote reference";
    // This index, and not the style's position in the imported list, is what the repaired number
    // must carry as its character style.
    reference->SpareIndex = 7;
    reference->CharFormat[cpVertPos] = 1;
    d.ctx->ImportedStyles->AddStyle(reference);
    TField* body = d.doc.CreateField(fkNoteBody, 0, L"");
    auto* note = new TPar(&d.doc);
    note->AppendFieldMark(ckFieldStart, body->Handle());
    // Only the "1" is raised; the position is set back before " note", so the repair can tell the
    // number from the text after it.
    note->AppendCharProp(cpVertPos, 1);
    note->AppendText("1");
    note->AppendCharProp(cpVertPos, 0);
    note->AppendText(" note");
    note->AppendFieldMark(ckFieldEnd, body->Handle());
    note->AppendParEnd();
    d.doc.AppendPar(note, stFootnotes);
    FixUpNoteStyles(*d.ctx);
    EXPECT_EQ(d.doc.FootnoteRefFormat[cpVertPos], 1);
    TField* number = nullptr;
    for (int i = 0; i < d.doc.Fields.Count(); ++i) {
        // Entries are tested for null before their kind is read.
        auto* f = static_cast<TField*>(d.doc.Fields[i]);
        if (f && f->Kind == fkNoteNumber) number = f;
    }
    ASSERT_NE(number, nullptr);
    d.doc.ReindexFields();
    TDocRangeRec range{};
    ASSERT_TRUE(d.doc.GetFieldRange(number, range));
    // Positions count text and not field marks: the "1" is character 0 although the body's start
    // mark comes before it, and character 2, checked below, is the "n" of "note".
    EXPECT_EQ(range.StartPos.ParIndex, note->Index);
    EXPECT_EQ(range.StartPos.CharIndex, 0);
    EXPECT_EQ(range.EndPos.CharIndex, 1);  // around the "1" alone
    TCharFormatRec f;
    note->GetFormatOfChar(0, f);
    EXPECT_EQ(f[cpCharStyle], 7);
    note->GetFormatOfChar(2, f);
    EXPECT_NE(f[cpCharStyle], 7);
}

TEST(PostLoadTables, TableParagraphsWithoutARowEndLeaveTheTable) {
    TLoadedDoc d;
    d.doc.SetStateFlag(67, true);
    TPar* a = d.Par(nullptr, 0);
    TPar* b = d.Par(nullptr, 0);
    // Both paragraphs claim to be in a table, but no row end follows them, so there is no row they
    // could belong to and the flag must be cleared.
    a->Format.InTable = 1;
    b->Format.InTable = 1;
    TPar* after = d.Par(nullptr, 0);
    FixUpTables(*d.ctx);
    EXPECT_EQ(a->Format.InTable, 0);
    EXPECT_EQ(b->Format.InTable, 0);
    EXPECT_EQ(after->Format.InTable, 0);
}

// A cell side the file left unset takes the row's border on that side: the outer borders at the table's edges,
// the inside ones between cells and rows; sides the file set keep theirs.
TEST(PostLoadTables, UnsetCellBordersTakeTheRowsBorders) {
    TLoadedDoc d;
    std::vector<TTableRow*> rows;
    for (int r = 0; r < 2; ++r) {
        auto* row = new TTableRow;
        // All six widths differ, so a wrong result shows which border was taken. Of the inside
        // ones, 50 lies between rows and 60 between cells.
        const int32_t widths[kRowBorderCount] = {10, 20, 30, 40, 50, 60};  // left, top, right, bottom, inside
        for (int side = 0; side < kRowBorderCount; ++side) {
            row->Borders[side].Style = 1;
            row->Borders[side].Width = widths[side];
        }
        for (int c = 0; c < 2; ++c) {
            TTableCell cell;
            cell.RightX = 2000 * (c + 1);
            // Style 0 marks a side as unset, which lets the row's border replace it.
            for (TCellBorder& b : cell.Borders) b.Style = 0;
            row->Cells.push_back(cell);
            TPar* par = new TPar(&d.doc);
            par->Format = DefaultParFormat;
            par->Format.InTable = 1;
            par->AppendText("x");
            par->AppendCellEnd();
            d.doc.AppendPar(par);
        }
        // Only this cell's left side is set. The right side of the cell before it, on the same
        // edge, is still unset and takes the inside border of 60.
        row->Cells[1].Borders[0] = {90, 1};  // set by the file
        TPar* end = new TPar(&d.doc);
        end->Format = DefaultParFormat;
        end->Format.InTable = 1;
        // The row is tied to its cells by this paragraph, which follows them and carries the row's
        // handle.
        end->AppendObjectChar(ckRowEnd, row->Handle());
        d.doc.AppendPar(end);
        d.doc.TableRows.Add(row);
        rows.push_back(row);
    }
    d.Par(nullptr, 0);
    FixUpTables(*d.ctx);
    // Per row and cell: left, top, right, bottom.
    const int32_t expected[2][2][4] = {{{10, 20, 60, 50}, {90, 20, 30, 50}}, {{10, 50, 60, 40}, {90, 50, 30, 40}}};
    // In row 1, cell 0 has 10 on the left at the table's edge, 50 on top from the border between
    // rows, 60 on the right towards cell 1 and 40 at the bottom edge.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            for (int side = 0; side < 4; ++side) {
                const TCellBorder& b = rows[static_cast<size_t>(r)]->Cells[static_cast<size_t>(c)].Borders[side];
                EXPECT_EQ(expected[r][c][side], b.Width) << r << "/" << c << "/" << side;
                EXPECT_EQ(1, b.Style) << r << "/" << c << "/" << side;
            }
}
