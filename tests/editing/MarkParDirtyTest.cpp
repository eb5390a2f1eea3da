// Dirty-paragraph marking over a paginated document: the page before the paragraph's page, after stepping back
// over keep-with-next paragraphs, never raising an earlier dirty page.
#include <gtest/gtest.h>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/FormatRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/ParRecords.h"
#include "layout/view/DocView.h"
#include "layout/LayoutDump.h"
#include "layout/PaginationTestSupport.h"

namespace {

using pagetest::PageFixture;

class MarkParDirtyTest : public PageFixture {};

struct TDirtyCase {
    const char* name;
    int32_t par;
    int32_t keepWithNextFrom;  // paragraphs from here up to par - 1 keep with the next; -1 none
    int32_t earlier;           // FirstDirtyPage before the call
    int32_t expected;
};

// 25 lines, ten to a page: paragraphs 0-9 on page 0, 10-19 on page 1, 20-24 on page 2.
const TDirtyCase kCases[] = {
    {"first page", 5, -1, kNoDirtyPage, 0},
    {"second page", 15, -1, kNoDirtyPage, 0},
    {"third page", 24, -1, kNoDirtyPage, 1},
    {"kept with paragraphs on the page before", 21, 18, kNoDirtyPage, 0},
    {"an earlier dirty page stays", 24, -1, 0, 0},
    {"a later dirty page is lowered", 24, -1, 2, 1},
};

TEST_F(MarkParDirtyTest, PaginationRestartsOnePageBeforeTheParagraph) {
    for (const TDirtyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddLines(25);
        Paginate();
        ASSERT_EQ(3, doc->GetPageCount());
        if (c.keepWithNextFrom >= 0)
            for (int32_t p = c.keepWithNextFrom; p < c.par; ++p) doc->GetPar(p)->Format.KeepWithNext = 1;
        TPostActions& post = doc->GetPostActions();
        post.FirstDirtyPage = c.earlier;
        post.RepaintRange.EndPos.CharIndex = 3;
        doc->MarkParDirty(c.par);
        EXPECT_EQ(c.expected, post.FirstDirtyPage);
        EXPECT_EQ(0, post.RepaintRange.EndPos.CharIndex);
    }
}

TEST_F(MarkParDirtyTest, SuspendedMarkingAndUnplacedParagraphsChangeNothing) {
    AddLines(25);
    doc->MarkParDirty(24);  // nothing laid out yet
    EXPECT_EQ(kNoDirtyPage, doc->GetPostActions().FirstDirtyPage);
    Paginate();
    doc->SetStateFlag(33, true);
    doc->MarkParDirty(24);
    EXPECT_EQ(kNoDirtyPage, doc->GetPostActions().FirstDirtyPage);
}

// An edit takes the paragraph's laid-out mark before it asks for pagination; the old lines still stand in their
// boxes and tell the page.
TEST_F(MarkParDirtyTest, AnEditedParagraphStillTellsItsPage) {
    AddLines(25);
    Paginate();
    doc->GetPar(24)->ContentChanged();
    doc->MarkParDirty(24);
    EXPECT_EQ(1, doc->GetPostActions().FirstDirtyPage);
}

struct TEditCase {
    const char* name;
    int32_t removeTo;    // characters 0..removeTo removed first; 0 none
    std::string insert;  // then inserted at 0
};

const TEditCase kEdits[] = {
    {"a character removed", 1, ""},
    {"a word inserted", 0, "xy "},
    {"a line's worth inserted: the paragraph wraps", 0, "many more words than one line of the page holds "},
    {"removed, then inserted in the same operation", 2, "xyz"},
};

// An edit within one paragraph lays it out again in place, or leaves a page to paginate from: after pagination
// from there the paragraph stands on its page again.
TEST_F(MarkParDirtyTest, AnEditWithinAParagraphIsLaidOutInPlaceOrPaginated) {
    for (const TEditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddLines(25);
        Paginate();
        TOperation op(doc.get(), 0);
        doc->BeginOperation(&op);
        if (c.removeTo > 0) {
            auto* removal = new TInsDelOperation(doc.get());
            removal->Direction = idRemove;
            removal->StartPar = removal->EndPar = 15;
            removal->EndChar = c.removeTo;
            removal->Execute();
        }
        if (!c.insert.empty()) {
            auto* insertion = new TInsDelOperation(doc.get());
            insertion->StartPar = 15;
            insertion->Content.AppendString(c.insert);
            insertion->Execute();
        }
        doc->EndOperation();
        const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
        if (dirty == kNoDirtyPage) {
            EXPECT_TRUE(doc->GetPar(15)->IsPlaced());
        } else {
            EXPECT_EQ(0, dirty);
            doc->Paginate(dirty, 0x7FFFFFFF);
        }
        EXPECT_TRUE(doc->GetPar(15)->IsPlaced());
        EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
    }
}

// A header's lines are laid out for its pages and stand in no box of the text: an edit of a header paragraph
// still leaves the first page that shows it to paginate, so the header is laid out anew.
TEST_F(MarkParDirtyTest, AnEditedHeaderParagraphIsPaginatedAgain) {
    AddLines(25);
    AddHeaderFooter(Section(0), hfOddHeader, "Head");
    Paginate();
    const int32_t header = doc->GetStoryFirstPar(stHeadersFooters);
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    auto* insertion = new TInsDelOperation(doc.get());
    insertion->Story = stHeadersFooters;
    insertion->StartPar = header;
    insertion->StartChar = 2;
    insertion->Content.AppendString("more words");
    insertion->Execute();
    doc->EndOperation();
    EXPECT_EQ(0, doc->GetPostActions().FirstDirtyPage);
}

// After an edit of a header (a list item with tabs, centred, over two paragraphs) and the pagination it asks
// for, every page shows the header as a layout from scratch does.
TEST_F(MarkParDirtyTest, AnEditedHeaderIsLaidOutAnewOnEveryPageShowingIt) {
    AddLines(25);
    auto* list = new TAutoList;
    doc->AutoLists.Add(list);
    TParFormatRec format = DefaultParFormat;
    format.AutoList = static_cast<int32_t>(list->Handle());
    format.FirstIndent = -360;
    format.LeftIndent = 360;
    format.Alignment = 1;
    format.SpaceAfter = 60;
    auto* anchor = new TField;
    anchor->Kind = fkHeaderFooter;
    doc->Fields.Add(anchor);
    const std::string h = std::to_string(anchor->Handle());
    Add("[" + h + "<3=1><15=255>t. e Y{9}p {9}rrrrr of {2}", stHeadersFooters, format);
    Add("<3=1><15=255>part one{2}]" + h, stHeadersFooters, format);
    Section(0)->HeadersFooters[hfOddHeader] = anchor;
    const int32_t header = doc->GetStoryFirstPar(stHeadersFooters);
    doc->RenumberLists();
    Paginate();
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    auto* insertion = new TInsDelOperation(doc.get());
    insertion->Story = stHeadersFooters;
    insertion->StartPar = header;
    insertion->StartChar = 11;
    insertion->Content.AppendString("r x\ti");
    insertion->Execute();
    doc->EndOperation();
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    if (dirty != kNoDirtyPage) doc->Paginate(dirty, 0x7FFFFFFF);
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    const std::string incremental = DumpLayout(*doc);
    doc->InvalidateAllPars();
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(DumpLayout(*doc), incremental);
}

// Sorting finds the page of its range before it exchanges the paragraphs: in the new order a keep-with-next
// paragraph from a later page stands before the range's first one, and stepping back over it named that later
// page, which left the range's first page in the old order.
TEST_F(MarkParDirtyTest, SortedParagraphsArePaginatedFromTheRangesFirstPage) {
    for (int32_t p = 0; p < 25; ++p) Add(p == 12 ? "b words{2}" : p == 22 ? "a words{2}" : pagetest::Words(3));
    doc->GetPar(22)->Format.KeepWithNext = 1;
    Paginate();
    ASSERT_EQ(1, doc->GetPar(12)->GetLine(0)->Box->Page->PageIndex);
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    ASSERT_TRUE(doc->SortParagraphs(12, 22, 0));
    doc->EndOperation();
    ASSERT_EQ("a words{2}", doctest::Classes(*doc->GetPar(12)));
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    EXPECT_EQ(0, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    const std::string incremental = DumpLayout(*doc);
    doc->InvalidateAllPars();
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(DumpLayout(*doc), incremental);
}

// A section break that brings its own section splits the section it goes into: pagination starts again before
// the split section's first page, whose pages now show the new section's headers (none here) and not the old.
TEST_F(MarkParDirtyTest, AnInsertedSectionBreakRepaginatesTheSectionItSplitsFromItsStart) {
    AddLines(25);
    TField* header = AddHeaderFooter(Section(0), hfOddHeader, "Head");
    Paginate();
    ASSERT_EQ(3, doc->GetPageCount());
    ASSERT_EQ(header, doc->GetPage(0)->HeaderField);
    auto* added = new TSection(doc.get());
    added->SetDefaults();
    added->PageParams = Section(0)->PageParams;
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    auto* insertion = new TInsDelOperation(doc.get());
    insertion->OwnsObjects = 1;
    insertion->StartPar = 22;
    insertion->ParBreaks = 1;
    insertion->Content.AppendString("new");
    AppendFormatRecord(insertion->Content, ckSectionBreak, static_cast<int32_t>(added->Handle()));
    insertion->Content.AppendByte(kFragmentParEnd);
    insertion->Execute();
    doc->EndOperation();
    ASSERT_EQ(0, doc->Sections.IndexOf(added));
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    EXPECT_EQ(0, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    EXPECT_EQ(nullptr, doc->GetPage(0)->HeaderField);
    const std::string incremental = DumpLayout(*doc);
    doc->InvalidateAllPars();
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(DumpLayout(*doc), incremental);
}

// A paragraph that keeps with a table row goes to the next page with it, or stands alone on a page before the row
// when the two fit on no page. An edit of any cell of the row may let them stand together again: the row's
// paragraphs step back over what keeps with the row, not only over what keeps with the cell's paragraph.
TEST_F(MarkParDirtyTest, ACellParagraphStepsBackOverWhatKeepsWithItsRow) {
    AddLines(8);
    Add(pagetest::Words(3))->Format.KeepWithNext = 1;
    auto* row = new TTableRow;
    row->SetCellCount(2);
    row->Cells[0].RightX = 1440;
    row->Cells[1].RightX = 2880;
    row->CannotSplit = 1;
    doc->TableRows.Add(row);
    Add("a{cell}", stMain, DefaultTableParFormat);
    const int32_t cellStart = doc->GetParCount();
    for (int i = 0; i < 9; ++i) Add(pagetest::Words(3), stMain, DefaultTableParFormat);
    const int32_t cellEnd = doc->GetParCount();
    Add("b{cell}", stMain, DefaultTableParFormat);
    Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
    AddLines(3);
    Paginate();
    // The second cell's ten lines fit on no page after the kept paragraph, which stands alone on the second page.
    ASSERT_EQ(1, doc->GetPar(8)->GetLine(0)->Box->Page->PageIndex);
    ASSERT_EQ(2, doc->GetPar(cellEnd)->GetLine(0)->Box->Page->PageIndex);
    // The cell loses all but its last line: the kept paragraph and the row fit below the first page's lines.
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    auto* removal = new TInsDelOperation(doc.get());
    removal->Direction = idRemove;
    removal->StartPar = cellStart;
    removal->EndPar = cellEnd;
    removal->ParBreaks = cellEnd - cellStart;
    removal->Execute();
    doc->EndOperation();
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    EXPECT_EQ(0, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    EXPECT_EQ(0, doc->GetPar(8)->GetLine(0)->Box->Page->PageIndex);
    const std::string incremental = DumpLayout(*doc);
    doc->InvalidateAllPars();
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(DumpLayout(*doc), incremental);
}

// A collapsed heading hides the paragraphs after it up to the next heading of its level. Moving or sorting
// paragraphs keeps their number but changes which ones follow the heading: the hidden spans are found again, and
// pagination shows what a layout from scratch shows.
TEST_F(MarkParDirtyTest, ReorderedParagraphsHideWhatNowFollowsACollapsedHeading) {
    struct Case {
        const char* name;
        bool sort;  // else the body after the second heading moves up to follow the collapsed one
        const char* hidden;
    } cases[] = {
        {"moved", false, ". x x x . ."},
        {"sorted", true, ". . x x . ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TParFormatRec heading = DefaultParFormat;
        heading.OutlineLevel = 0;
        TParFormatRec collapsed = heading;
        collapsed.Collapsed = 1;
        Add("b head{2}", stMain, collapsed);
        Add("d one{2}");
        Add("c two{2}");
        Add("e next{2}", stMain, heading);
        Add("f three{2}");
        Add("a last{2}");
        Paginate();
        auto hidden = [this] {
            std::string out;
            for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
                int32_t first = -1, last = -1;
                out += std::string(p ? " " : "") +
                       (Answers<TModelLayoutServices>().collapsedSpanOfPar(*doc, p, first, last) ? "x" : ".");
            }
            return out;
        };
        ASSERT_EQ(". x x . . .", hidden());
        TOperation op(doc.get(), 0);
        doc->BeginOperation(&op);
        if (c.sort) {
            doc->SortParagraphs(0, 5, 0);
        } else {
            auto* move = new TMoveParsOperation(doc.get());
            move->From = 4;
            move->Count = 1;
            move->To = 1;
            move->Execute();
        }
        doc->EndOperation();
        EXPECT_EQ(c.hidden, hidden());
        const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
        doc->Paginate(dirty == kNoDirtyPage ? doc->GetPageCount() : dirty, 0x7FFFFFFF);
        const std::string incremental = DumpLayout(*doc);
        doc->InvalidateAllPars();
        doc->Paginate(0, 0x7FFFFFFF);
        EXPECT_EQ(DumpLayout(*doc), incremental);
    }
}

// The paragraph formats that make the hidden spans: a body paragraph under a collapsed heading that becomes a
// heading of its level ends the span before it, a deeper heading stays in it, and the heading expanded or made
// body text by a format change shows its body again.
TEST_F(MarkParDirtyTest, FormatChangesOfOutlineLevelsAndCollapsingRedrawTheHiddenSpans) {
    struct Case {
        const char* name;
        int32_t par;
        int prop;  // 16 outline level, 21 collapsed
        int32_t value;
        const char* hidden;
    } cases[] = {
        {"a body paragraph becomes a heading", 2, 16, 0, ". x . ."},
        {"a body paragraph becomes a deeper heading", 2, 16, 1, ". x x x"},
        {"the heading is expanded", 0, 21, 0, ". . . ."},
        {"the heading becomes body text", 0, 16, 9, ". . . ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TParFormatRec collapsed = DefaultParFormat;
        collapsed.OutlineLevel = 0;
        collapsed.Collapsed = 1;
        Add("head{2}", stMain, collapsed);
        Add("one{2}");
        Add("two{2}");
        Add("three{2}");
        Paginate();
        auto hidden = [this] {
            std::string out;
            for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
                int32_t first = -1, last = -1;
                out += std::string(p ? " " : "") +
                       (Answers<TModelLayoutServices>().collapsedSpanOfPar(*doc, p, first, last) ? "x" : ".");
            }
            return out;
        };
        ASSERT_EQ(". x x x", hidden());
        TOperation op(doc.get(), 0);
        doc->BeginOperation(&op);
        auto* format = new TFormatParsOperation(doc.get());
        format->AddChange(c.par, c.prop, c.value);
        format->Execute();
        doc->EndOperation();
        EXPECT_EQ(c.hidden, hidden());
    }
}

// A fragment whose first paragraph carries a collapsed heading's format, inserted inside a paragraph of a
// document with no collapsed mark anywhere: the paragraph split there becomes the heading and hides its body
// at once.
TEST_F(MarkParDirtyTest, AFragmentMakingTheSplitParagraphACollapsedHeadingHidesWhatFollows) {
    Add("one{2}");
    Add("two{2}");
    Add("three{2}");
    Paginate();
    auto hidden = [this] {
        std::string out;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
            int32_t first = -1, last = -1;
            out += std::string(p ? " " : "") +
                   (Answers<TModelLayoutServices>().collapsedSpanOfPar(*doc, p, first, last) ? "x" : ".");
        }
        return out;
    };
    ASSERT_EQ(". . .", hidden());
    TParFormatRec collapsed = DefaultParFormat;
    collapsed.OutlineLevel = 0;
    collapsed.Collapsed = 1;
    TMemory fragment;
    fragment.AppendBuffer("ab", 2);
    fragment.AppendByte(kFragmentParEnd);
    fragment.AppendByte(kFragmentParFormat);
    fragment.AppendBuffer(&collapsed, sizeof collapsed);
    TDocPosRec pos{};
    SetDocPos(0, 1, pos);
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    doc->InsertContent(fragment, pos, 1, stMain, ifFormatted);
    doc->EndOperation();
    ASSERT_EQ(4, doc->StoryParCounts[stMain]);
    EXPECT_EQ(1, doc->GetPar(0)->Format.Collapsed);
    EXPECT_EQ(". x x x", hidden());
}

// Paragraphs that take a section break past another reorder the sections: every paragraph from the start of
// the section that held the block on may belong to another section, and the pages that show them take its page
// settings and headers, here the first page that showed the moved section's header.
TEST_F(MarkParDirtyTest, AMovedSectionBreakRepaginatesFromItsSectionsStart) {
    AddLines(24);
    TSection* headed = AddSectionBreak("a", sbNewPage);
    TSection* plain = AddSectionBreak("b", sbNewPage);
    AddLines(3);
    TField* header = AddHeaderFooter(headed, hfOddHeader, "Head");
    Paginate();
    ASSERT_EQ(header, doc->GetPage(0)->HeaderField);
    ASSERT_EQ(2, doc->GetPar(21)->GetLine(0)->Box->Page->PageIndex);
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    auto* move = new TMoveParsOperation(doc.get());
    move->From = 21;
    move->Count = 4;
    move->To = 26;
    move->Execute();
    doc->EndOperation();
    ASSERT_EQ(plain, doc->Sections[0]);
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    EXPECT_EQ(0, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    EXPECT_EQ(nullptr, doc->GetPage(0)->HeaderField);
    const std::string incremental = DumpLayout(*doc);
    doc->InvalidateAllPars();
    doc->Paginate(0, 0x7FFFFFFF);
    EXPECT_EQ(DumpLayout(*doc), incremental);
}

// A paragraph that no page shows is left to the pagination still to come, but after a stall none comes: an edit
// there (that may let the text be placed) asks for pagination again from the last page.
TEST_F(MarkParDirtyTest, AParagraphAfterAStallAsksForPaginationFromTheLastPage) {
    AddLines(12);
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    TPar* stuck = Add(pagetest::Words(2), stMain, inTable);
    AddLines(2);
    TFlowServices flow = Answers<TFlowServices>();
    flow.layoutTable = [](TRangeLayout& layout) {
        if (!(layout.result & frPart)) layout.result |= frNothing;
        return false;
    };
    Install<TFlowServices>(flow);
    Paginate();
    ASSERT_TRUE(doc->View().PaginationStalled);
    ASSERT_EQ(2, doc->GetPageCount());
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    stuck->Format.InTable = 0;
    doc->MarkParDirty(stuck->Index);
    const int32_t dirty = doc->GetPostActions().FirstDirtyPage;
    EXPECT_EQ(1, dirty);
    doc->Paginate(dirty, 0x7FFFFFFF);
    EXPECT_FALSE(doc->View().PaginationStalled);
    EXPECT_TRUE(doc->View().FullyPaginated);
    EXPECT_EQ(PageMap(), "0-9 10-14");
}

TEST_F(MarkParDirtyTest, InsideAnOperationTheDocumentCountsAsChanged) {
    AddLines(25);
    Paginate();
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    doc->MarkParDirty(12);
    doc->EndOperation();
    EXPECT_TRUE(doc->GetStateFlag(117));
}

}  // namespace

namespace {

// A header paragraph: pagination restarts one page before the first page that shows that header.
TEST_F(MarkParDirtyTest, AHeaderParagraphRestartsBeforeTheFirstPageShowingIt) {
    AddLines(25);
    TField* header = AddHeaderFooter(Section(0), hfOddHeader, "Head");
    Paginate();
    ASSERT_EQ(header, doc->GetPage(0)->HeaderField);
    doc->GetPostActions().FirstDirtyPage = kNoDirtyPage;
    doc->MarkParDirty(doc->GetStoryFirstPar(stHeadersFooters));
    EXPECT_EQ(0, doc->GetPostActions().FirstDirtyPage);
    TOperation op(doc.get(), 0);
    doc->BeginOperation(&op);
    doc->MarkParDirty(doc->GetStoryFirstPar(stHeadersFooters));
    doc->EndOperation();
    EXPECT_TRUE(doc->GetStateFlag(28));
}

}  // namespace
