// Sections of a document: the index built from the breaks, the section of any paragraph, page sections, the
// common section format, the apply-to choices and applying section formatting with the breaks it needs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/InvariantTestSupport.h"
#include "document/TextDocSupport.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "document/sections/SectionApply.h"
#include "document/ViewDocSupport.h"
#include "foundation/strings/StringList.h"

namespace docsectionstest {

using doctest::BrokenDocumentInvariants;
using doctest::Dump;
using viewtest::AddPar;
using viewtest::Range;
using viewtest::SetRanges;

namespace {

// A headless document whose main paragraphs are given in the notation, where "{S}" stands for a section break
// ending a new section; the document's own section is the last one.
class TSectionDoc {
public:
    // Builds sections and paragraphs side by side. Each new section goes in at index made.size(),
    // ahead of the document's own, so the list order matches the text: {"a{S}", "b{S}", "c{2}"}
    // gives the section ended by "a", the one ended by "b", then the document's own, which holds
    // "c".
    explicit TSectionDoc(std::initializer_list<std::string> pars) : doc(std::make_unique<TDoc>(true)) {
        bool first = true;
        for (std::string notation : pars) {
            const size_t at = notation.find("{S}");
            if (at != std::string::npos) {
                // The section has to exist before the text is parsed, since the break mark names
                // it by its handle.
                auto* section = new TSection(doc.get());
                section->SetDefaults();
                doc->Sections.Insert(static_cast<int>(made.size()), section);
                made.push_back(section);
                notation.replace(at, 3, "{sect:" + std::to_string(section->Handle()) + "}");
            }
            // A new document already has paragraph 0, so the first notation fills that one.
            // Appending it as well would leave an empty paragraph in front and shift every index
            // the tests use.
            TPar* par = first ? doc->GetPar(0) : new TPar(doc.get());
            doctest::Append(*par, notation);
            if (!first) doc->AppendPar(par);
            first = false;
        }
        // The sections went straight into the list, past whatever keeps the index up to date, so
        // the index is marked stale by hand and rebuilt by the next lookup.
        doc->SetStateFlag(sfSectionIndexStale, true);
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // Gives paragraph i new content; "{S}" names the i-th section made.
    void Refill(int32_t i, std::string notation, int section) {
        // The notation may need handles of fields made after the constructor ran, which is why
        // tests write the paragraph a second time. The break must be named again too, because the
        // old mark goes with the old content.
        const size_t at = notation.find("{S}");
        if (at != std::string::npos)
            notation.replace(at, 3, "{sect:" + std::to_string(made[static_cast<size_t>(section)]->Handle()) + "}");
        TPar* par = doc->GetPar(i);
        // The byte only lends SetContent an address; the length of 0 is what empties the paragraph
        // before the new text is appended.
        const uint8_t none = 0;
        par->SetContent(&none, 0);
        doctest::Append(*par, notation);
    }

    std::unique_ptr<TDoc> doc;
    std::vector<TSection*> made;
};

// Returns the offered choices as numbers joined by commas, in list order. The list keeps each
// choice's number in the object slot beside its text, so the cast reads a number back and no
// pointer is followed. The choice parameter goes in as the preset and comes back as the one to
// select.
std::string Choices(TDoc& doc, uint8_t kind, uint8_t& choice) {
    TStringList list;
    doc.ListApplyToChoices(kind, list, choice);
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += (i ? "," : "") + std::to_string(reinterpret_cast<intptr_t>(list.GetObject(i)));
    return out;
}

// Differs from the defaults in the side margins, so a section that received it shows 2000 where an
// untouched one shows 1440.
TPageParamsRec WideMargins() {
    TPageParamsRec params;
    InitPageParams(params);
    params.LeftMargin = params.RightMargin = 2000;
    return params;
}

}  // namespace

TEST(DocSections, OneSectionHoldsTheWholeMainText) {
    auto doc = doctest::DocOf({"one{2}", "two{2}", "three{2}"});
    // The header becomes paragraph 3. It resolves to the one section, yet it lies outside that
    // section's range: LastPar stays 2, the last main paragraph.
    AddPar(*doc, "header{2}", false, stHeadersFooters);
    TSection* only = static_cast<TSection*>(doc->Sections[0]);
    for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(doc->GetSectionOfPar(p), only) << p;
    EXPECT_EQ(only->FirstPar, 0);
    EXPECT_EQ(only->LastPar, 2);
    EXPECT_EQ(only->Ordinal, 0);
    // The lookups above rebuilt the index, and that cleared the flag.
    EXPECT_FALSE(doc->GetStateFlag(sfSectionIndexStale));
}

TEST(DocSections, TheIndexFollowsTheBreaks) {
    TSectionDoc s({"a{2}", "b{S}", "c{2}", "d{S}", "e{2}"});
    AddPar(*s.doc, "header{2}", false, stHeadersFooters);  // 5
    const int expected[] = {0, 0, 1, 1, 2, 2};  // the header, not being edited, goes with the last section
    for (int32_t p = 0; p < 6; ++p) EXPECT_EQ(s.doc->GetSectionOfPar(p), s.Section(expected[p])) << p;
    // Each row holds the first paragraph, the last paragraph and the ordinal. A break paragraph
    // belongs to the section it ends, so "b" at 1 closes section 0 and section 1 starts at 2. The
    // header at 5 does not stretch the last range beyond 4.
    const int32_t ranges[3][3] = {{0, 1, 0}, {2, 3, 1}, {4, 4, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Section(i)->FirstPar, ranges[i][0]);
        EXPECT_EQ(s.Section(i)->LastPar, ranges[i][1]);
        EXPECT_EQ(s.Section(i)->Ordinal, ranges[i][2]);
    }
    // The index has one entry for each section, not one for each paragraph.
    ASSERT_EQ(s.doc->SectionIndex.Count(), 3);
    EXPECT_EQ(s.doc->SectionIndex[2], s.Section(2));
    EXPECT_EQ(s.doc->GetSectionOfPar(-4), s.Section(0));  // outside the document: brought in
}

TEST(DocSections, NotesBelongToTheSectionOfTheirReference) {
    TSectionDoc s({"x{S}", "y{2}"});
    auto* ref = new TField;
    auto* mark = new TField;
    ref->Kind = fkNoteReference;
    mark->Kind = fkNoteBody;
    // The link runs both ways, so from the note's mark the lookup can reach the reference, and
    // from there the paragraph and section the note belongs to.
    ref->Partner = mark;
    mark->Partner = ref;
    s.doc->Fields.Add(ref);
    s.doc->Fields.Add(mark);
    const std::string r = std::to_string(ref->Handle()), m = std::to_string(mark->Handle());
    // Puts the reference into paragraph 0, which ends section 0. The note itself is paragraph 2,
    // so the two possible answers, section 0 by reference and section 1 by the last main
    // paragraph, can be told apart.
    s.Refill(0, "x[" + r + "n]" + r + "{S}", 0);
    AddPar(*s.doc, "[" + m + "{16}note]" + m + "{2}", false, stFootnotes);  // 2
    AddPar(*s.doc, "orphan{2}", false, stEndnotes);                         // 3: no note mark
    struct Case {
        uint8_t viewMode;
        int32_t par;
        int section;
    };
    const Case cases[] = {
        {vmNormal, 2, 1},      // normal view: the last main paragraph's section
        {vmWeb, 2, 1},
        {vmPageLayout, 2, 0},  // page layout: the section of the reference mark
        {vmPageLayout, 3, 1},  // no reference: the last main paragraph's
    };
    for (const Case& c : cases) {
        // The view mode alone changes between cases; no rebuild is asked for, so the answer for a
        // note must be worked out from the mode at each call.
        s.doc->ViewMode = c.viewMode;
        EXPECT_EQ(s.doc->GetSectionOfPar(c.par), s.Section(c.section)) << int(c.viewMode) << " " << c.par;
    }
}

TEST(DocSections, EndnotesAtTheEndOfTheDocumentGoWithTheLastSection) {
    TSectionDoc s({"x{S}", "y{2}"});
    auto* ref = new TField;
    auto* mark = new TField;
    ref->Partner = mark;
    mark->Partner = ref;
    mark->Kind = fkNoteBody;
    s.doc->Fields.Add(ref);
    s.doc->Fields.Add(mark);
    const std::string r = std::to_string(ref->Handle()), m = std::to_string(mark->Handle());
    s.Refill(0, "x[" + r + "n]" + r + "{S}", 0);
    AddPar(*s.doc, "[" + m + "{16}end]" + m + "{2}", false, stEndnotes);
    s.doc->ViewMode = vmPageLayout;
    // The position is read from the section of the reference. SetDefaults gives endnotes position
    // 3, so 0 has to be set by hand to see the endnote stay with its reference; 3 then sends the
    // same paragraph to the last section.
    s.Section(0)->EndnoteOptions.Position = 0;
    EXPECT_EQ(s.doc->GetSectionOfPar(2), s.Section(0));
    s.Section(0)->EndnoteOptions.Position = 3;
    EXPECT_EQ(s.doc->GetSectionOfPar(2), s.Section(1));
}

TEST(DocSections, PageSectionsFollowContinuousBreaksBack) {
    TSectionDoc s({"a{S}", "b{S}", "c{2}"});
    // BreakKind describes the break that ends a section, not the one before it. Whether B starts a
    // page is therefore decided by A's kind, and whether C does by B's.
    s.Section(0)->Format.BreakKind = sbContinuous;
    s.Section(1)->Format.BreakKind = sbNewPage;
    EXPECT_EQ(s.doc->GetPageSectionOfPar(1), s.Section(0));  // B after A's continuous break
    EXPECT_EQ(s.doc->GetPageSectionOfPar(2), s.Section(2));
    TDocRangeRec result;
    // An empty range inside B grows both ways. The start goes back to A, which shares B's page,
    // and the end stops after B's break, at 1:2, since "b" and its mark are two characters.
    s.doc->ExtendToPageSections(Range(1, 1, 1, 1), result);
    EXPECT_EQ(viewtest::Str(result), "0:0-1:2");  // from A's start; B ends with a new page
    // Now A, B and C form one chain, so a range in A reaches the end of "c{2}", which is 2:2.
    s.Section(1)->Format.BreakKind = sbContinuous;
    s.doc->ExtendToPageSections(Range(0, 1, 0, 1), result);
    EXPECT_EQ(viewtest::Str(result), "0:0-2:2");  // on over the continuous breaks to the end
}

TEST(DocSections, SectionsOfRangesAndPages) {
    TSectionDoc s({"a{S}", "b{S}", "c{2}", "d{2}"});
    // Paragraphs 1 to 3 touch two sections: "b" ends the second, while "c" and "d" share the
    // third, which is listed once.
    TList* sections = s.doc->GetSectionsOfRange(Range(1, 0, 3, 1));
    ASSERT_EQ(sections->Count(), 2);
    EXPECT_EQ((*sections)[0], s.Section(1));
    EXPECT_EQ((*sections)[1], s.Section(2));
    // The list belongs to the caller, who releases it after each query.
    ReleaseList(sections);
    TPooledFragment list;
    // The ranges lie in sections 2, 0 and 2 again. The result keeps that order instead of sorting
    // by place, and the third range adds nothing.
    SetRanges(*list, {Range(2, 0, 2, 1), Range(0, 0, 0, 1), Range(3, 0, 3, 1)});
    sections = s.doc->GetSectionsOfFragment(*list);
    ASSERT_EQ(sections->Count(), 2);  // in the order met, without repeats
    EXPECT_EQ((*sections)[0], s.Section(2));
    EXPECT_EQ((*sections)[1], s.Section(0));
    ReleaseList(sections);
    EXPECT_EQ(s.doc->GetPageSection(7), s.Section(0));  // no pages: the first section
}

namespace {

// The layout functions receive just the document and a page number, so the test hands them its
// sections through this array. It must be filled before a page is asked for.
TSection* gPageSections[3];
int32_t ThreePages(TDoc&) {
    return 3;
}
// Indexes the array directly, so the page must be between 0 and 2.
TSection* SectionOfPage(TDoc&, int32_t page) {
    return gPageSections[page];
}
// The boxes of page 0 begin with paragraph 0, of page 1 with 1 and 2, of page 2 with 2 and 3.
void BoxesOfPage(TDoc&, int32_t page, void (*visit)(void*, int32_t), void* context) {
    // The -1 fills the slot of a page with a single box and is skipped below. Paragraph 2 appears
    // on pages 1 and 2, as a paragraph running over a page end does.
    const int32_t first[3][2] = {{0, -1}, {1, 2}, {2, 3}};
    for (int32_t par : first[page])
        if (par >= 0) visit(context, par);
}

}  // namespace

TEST(DocSections, PagesOfSections) {
    TSectionDoc s({"a{S}", "b{2}", "c{S}", "d{2}"});
    viewtest::TViewFakes services;
    services.layout.pageCount = ThreePages;
    services.layout.sectionOfPage = SectionOfPage;
    services.layout.forEachBoxFirstPar = BoxesOfPage;
    // The fake services hold while this scope lives, so the document must be queried inside it.
    viewtest::TViewServicesScope scope(services);
    gPageSections[0] = s.Section(0);
    gPageSections[1] = s.Section(1);
    gPageSections[2] = s.Section(1);
    EXPECT_EQ(s.doc->GetPageSection(9), s.Section(1));  // past the pages: the last page's
    EXPECT_EQ(s.doc->GetPageSection(0), s.Section(0));
    // The layout reports paragraphs, not sections. The constructor left the paragraph ranges
    // stale, so they are built before the recount uses them to tell which section a box belongs
    // to.
    s.doc->RebuildSectionIndex();
    s.doc->RecountSectionPages(nullptr);
    int32_t first = 0, last = 0;
    // Section 1 holds paragraphs 1 and 2. Paragraph 1 begins a box on page 1 and paragraph 2 does
    // so on pages 1 and 2, which gives 1 to 2. Section 2 has paragraph 3 alone, met on page 2.
    const int32_t spans[3][2] = {{0, 0}, {1, 2}, {2, 2}};  // sections 0..0, 1..2 and 3..3
    for (int i = 0; i < 3; ++i) {
        s.doc->GetSectionPageSpan(s.Section(i), first, last);
        EXPECT_EQ(first, spans[i][0]) << i;
        EXPECT_EQ(last, spans[i][1]) << i;
    }
    // A section that is not in the document has no pages. Its span comes back inverted, with the
    // largest integer first and the smallest last, so callers must check for first > last before
    // using it as a page range.
    TSection outside(s.doc.get());
    s.doc->GetSectionPageSpan(&outside, first, last);
    EXPECT_EQ(first, 0x7FFFFFFF);
    EXPECT_EQ(last, static_cast<int32_t>(0x80000000u));
}

TEST(DocSections, PageExtentsAreTheLargestOfThePageSections) {
    TSectionDoc s({"a{S}", "b{S}", "c{2}"});
    s.Section(0)->PageParams.PageWidth = 15000;
    s.Section(1)->PageParams.PageWidth = 20000;  // follows a continuous break: shares A's page
    s.Section(0)->Format.BreakKind = sbContinuous;
    s.Section(2)->PageParams.PageHeight = 20160;
    // The sizes were written straight into the records, so the pixel values have to be brought up
    // to date before the extents can report them.
    s.doc->UpdateSectionPixelMetrics();
    TPageExtents extents;
    s.doc->GetPageExtents(extents);
    // B's 20000 is left out because its text lies on A's page, so the widest page is A's. Width
    // and height are maximized separately: 15000 comes from A and 20160 from C, and no single page
    // has both.
    EXPECT_EQ(extents.PageWidth, 15000);
    EXPECT_EQ(extents.PageHeight, 20160);
    // The text width is A's page less the two default margins of 1440. The screen width expected
    // below is 15000 / 15 = 1000.
    EXPECT_EQ(extents.TextWidth, 15000 - 2880);
    EXPECT_EQ(extents.ScreenPageWidth, 1000);
}

TEST(DocSections, CommonSectionFormat) {
    TSectionDoc s({"a{S}", "b{2}"});
    s.Section(0)->Format.ColumnCount = 2;
    s.Section(0)->Format.EqualWidths = 0;
    TSectionFormatRec format{};
    // Without a selection the caret's section is used, here the two-column one.
    s.doc->CaretPos.ParIndex = 0;
    s.doc->GetCommonSectionFormat(format);
    EXPECT_EQ(format.ColumnCount, 2);
    SetRanges(*s.doc->Selection, {Range(0, 0, 1, 1)});
    s.doc->GetCommonSectionFormat(format);
    // The selection reaches both sections. Their column counts are 2 and 1, so the field is set to
    // kUndefined; fields that agree keep their value.
    EXPECT_EQ(format.ColumnCount, kUndefined);
    EXPECT_EQ(format.EqualWidths, kUndefined);
    EXPECT_EQ(format.LineBetween, 0);  // the same in both
    // The caret is still in paragraph 0, yet the answer is section 1's single column: a selection
    // takes precedence over the caret.
    SetRanges(*s.doc->Selection, {Range(1, 0, 1, 1)});
    s.doc->GetCommonSectionFormat(format);
    EXPECT_EQ(format.ColumnCount, 1);
}

TEST(DocSections, SameColumnLayout) {
    TSectionFormatRec a = kDefaultSectionFormat, b = kDefaultSectionFormat;
    EXPECT_TRUE(SameColumnLayout(a, b));
    b.Columns[0].Width = 999;  // ignored while widths are equal
    EXPECT_TRUE(SameColumnLayout(a, b));
    // With unequal widths the individual columns count, so the 999 left in b now makes a
    // difference until it is set back to 0, the value in a.
    a.EqualWidths = b.EqualWidths = 0;
    a.ColumnCount = b.ColumnCount = 2;
    EXPECT_FALSE(SameColumnLayout(a, b));
    b.Columns[0].Width = 0;
    EXPECT_TRUE(SameColumnLayout(a, b));
    b.Columns[1].Spacing = 5;
    EXPECT_FALSE(SameColumnLayout(a, b));
    // Starts again from equal records to show that the general Spacing matters too, even while the
    // columns have widths of their own.
    b = a;
    b.Spacing = 100;
    EXPECT_FALSE(SameColumnLayout(a, b));
    a.ColumnCount = b.ColumnCount = 1000;  // a count from a file: compared over the columns there are
    b.Spacing = a.Spacing;
    EXPECT_TRUE(SameColumnLayout(a, b));
}

// The numbers in "offered" are 0 for the whole document, 1 for this point forward, 2 for the
// selected text, 3 for this section and 4 for the selected sections.
TEST(DocSections, ApplyToChoices) {
    struct Case {
        int sections;                // 1 or 2 (the second begins at paragraph 1)
        TDocRangeRec selection;      // empty: the caret at its start
        uint8_t kind, choice;
        const char* offered;
        uint8_t chosen;
    };
    // A preset of atWholeDocument does not survive when something narrower is offered: the first
    // entry is chosen, such as 3 from "3,0,1". The preset of this point forward is kept when
    // listed. At the very start of a single section that choice is absent, as it would mean the
    // whole document.
    const Case cases[] = {
        {1, Range(0, 0, 0, 0), sfkPageParams, atFirstOffered, "0", atWholeDocument},
        {1, Range(1, 2, 1, 2), sfkPageParams, atThisPointForward, "0,1", atThisPointForward},
        {2, Range(1, 2, 1, 2), sfkPageParams, atWholeDocument, "3,0,1", atThisSection},
        {2, Range(1, 1, 1, 2), sfkSectionFormat, atWholeDocument, "2,3,0", atSelectedText},
        {2, Range(0, 1, 1, 2), sfkSectionFormat, atFirstOffered, "4,2,0", atSelectedSections},
        {1, Range(0, 0, 2, 4), sfkPageParams, atFirstOffered, "0", atWholeDocument},  // the whole main text
        {1, Range(0, 1, 1, 2), sfkNoteOptions, atWholeDocument, "2,0", atSelectedText},
    };
    for (const Case& c : cases) {
        TSectionDoc s(c.sections == 2 ? std::initializer_list<std::string>{"one{S}", "two{2}", "six{2}"}
                                      : std::initializer_list<std::string>{"one{2}", "two{2}", "six{2}"});
        // An empty range is placed as the caret, since a caret and a selection lead to different
        // choices.
        if (IsDocRangeEmpty(c.selection)) {
            s.doc->CaretPos = c.selection.StartPos;
        } else {
            SetRanges(*s.doc->Selection, {c.selection});
        }
        uint8_t choice = c.choice;
        EXPECT_EQ(Choices(*s.doc, c.kind, choice), c.offered) << viewtest::Str(c.selection);
        EXPECT_EQ(choice, c.chosen) << viewtest::Str(c.selection);
    }
}

TEST(DocSections, ApplyToChoicesOfSeveralRangesAndOfNotesAndHeaders) {
    TSectionDoc s({"one{S}", "two{2}"});
    AddPar(*s.doc, "note{2}", false, stFootnotes);  // 2
    // One range in each section counts as a selection over several sections for the section
    // format. For page parameters, several ranges leave just the whole document.
    SetRanges(*s.doc->Selection, {Range(0, 0, 0, 1), Range(1, 0, 1, 1)});
    uint8_t choice = atFirstOffered;
    EXPECT_EQ(Choices(*s.doc, sfkSectionFormat, choice), "4,2,0");
    EXPECT_EQ(Choices(*s.doc, sfkPageParams, choice), "0");
    s.doc->Selection->Clear();
    SetDocPos(2, 1, s.doc->CaretPos);  // in a footnote: no point forward
    EXPECT_EQ(Choices(*s.doc, sfkPageParams, choice), "3,0");
    // While a header is being edited, selected text is not offered, even with a range selected;
    // what remains is this section and the whole document.
    TField header;
    s.doc->EditedHeaderFooter = &header;
    SetRanges(*s.doc->Selection, {Range(1, 0, 1, 1)});
    EXPECT_EQ(Choices(*s.doc, sfkSectionFormat, choice), "3,0");
    // The field is a local that dies before the document does, so the pointer is cleared while
    // both still exist.
    s.doc->EditedHeaderFooter = nullptr;
}

TEST(DocSections, ThisPointForwardAtASectionStartInsertsNoBreak) {
    TSectionDoc s({"one{S}", "two{2}", "six{2}"});
    // The caret stands right after the break that ends paragraph 0. A section already begins here,
    // so the new margins can go to it as it is.
    SetDocPos(1, 0, s.doc->CaretPos);
    const TPageParamsRec params = WideMargins();
    EXPECT_TRUE(s.doc->ApplySectionFormat(atThisPointForward, nullptr, sfkPageParams, &params, 0, nullptr));
    EXPECT_EQ(BrokenDocumentInvariants(*s.doc), "");
    EXPECT_EQ(s.doc->Sections.Count(), 2);
    EXPECT_EQ(s.doc->GetParCount(), 3);
    EXPECT_EQ(s.Section(0)->PageParams.LeftMargin, 1440);
    EXPECT_EQ(s.Section(1)->PageParams.LeftMargin, 2000);
    // The break before Section(1) is kept by Section(0), so this is where the page start between
    // the two different page layouts shows.
    EXPECT_EQ(s.Section(0)->Format.BreakKind, sbNewPage);
}

TEST(DocSections, ThisPointForwardInsideASectionInsertsABreak) {
    struct Case {
        int32_t par, chr;
        const char *first, *second;
        int32_t parCount;
    };
    // H stands for the handle of the section the call creates, which is known only afterwards.
    // Splitting "two" after "tw" adds a paragraph; the other two cases turn an existing paragraph
    // mark into the break, so the count stays 3.
    const Case cases[] = {
        {1, 2, "tw{sect:H}", "o{2}", 4},        // split inside a paragraph
        {1, 3, "two{sect:H}", "six{2}", 3},     // just before a mark: the break takes its place
        {1, 0, "one{sect:H}", "two{2}", 3},     // at a paragraph start: replaces the mark before
    };
    for (const Case& c : cases) {
        auto doc = doctest::DocOf({"one{2}", "two{2}", "six{2}"});
        SetDocPos(c.par, c.chr, doc->CaretPos);
        const TPageParamsRec params = WideMargins();
        EXPECT_TRUE(doc->ApplySectionFormat(atThisPointForward, nullptr, sfkPageParams, &params, 0, nullptr));
        EXPECT_EQ(BrokenDocumentInvariants(*doc), "") << c.chr;
        ASSERT_EQ(doc->Sections.Count(), 2);
        // The new section is put in front and takes the text before the break with the old
        // margins. The existing one keeps the text after it and receives the new margins, because
        // a section's settings belong to the break that ends it, or to the document's end.
        auto* added = static_cast<TSection*>(doc->Sections[0]);
        auto* kept = static_cast<TSection*>(doc->Sections[1]);
        std::string first = c.first;
        first.replace(first.find('H'), 1, std::to_string(added->Handle()));
        // At character 0 the break goes into the paragraph before, so the caret at 1:0 looks for
        // it in paragraph 0.
        const int32_t breakPar = c.chr == 0 ? c.par - 1 : c.par;
        EXPECT_EQ(doctest::Dump(*doc->GetPar(breakPar)), first) << c.chr;
        EXPECT_EQ(doctest::Dump(*doc->GetPar(breakPar + 1)), c.second) << c.chr;
        EXPECT_EQ(doc->GetParCount(), c.parCount);
        EXPECT_EQ(added->PageParams.LeftMargin, 1440);
        EXPECT_EQ(kept->PageParams.LeftMargin, 2000);
        EXPECT_EQ(added->Format.BreakKind, sbNewPage);  // the pages now differ
        EXPECT_EQ(doc->GetSectionOfPar(breakPar + 1), kept);
        EXPECT_EQ(doc->PostActions[0]->FirstDirtyPage, 0);
    }
}

TEST(DocSections, ThisPointForwardFromATableRowOrANote) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    // A section break cannot stand inside a row, so the point moves up to the top of the row
    // holding the caret.
    SetDocPos(8, 1, doc.CaretPos);  // in "f", row 1
    TSectionFormatRec columns = kDefaultSectionFormat;
    columns.ColumnCount = 2;
    EXPECT_TRUE(doc.ApplySectionFormat(atThisPointForward, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    EXPECT_EQ(BrokenDocumentInvariants(doc), "");
    // The table is split above the row; the splitting paragraph ends the first section.
    ASSERT_EQ(doc.GetParCount(), 19);
    EXPECT_FALSE(doc.GetPar(7)->Format.InTable > 0);
    // Class 3 as the first character shows that the paragraph begins with the section break and
    // has no text before it.
    EXPECT_EQ(doc.GetPar(7)->GetCharClass(0), 3);
    // Row 0 still ends at 6. The inserted paragraph 7 moves everything after it by one, so the end
    // of row 1 goes from 11 to 12.
    EXPECT_TRUE(doc.IsRowEndPar(6));
    EXPECT_TRUE(doc.IsRowEndPar(12));
    ASSERT_EQ(doc.Sections.Count(), 2);
    EXPECT_EQ(doc.GetSectionOfPar(8), doc.Sections[1]);
    EXPECT_EQ(static_cast<TSection*>(doc.Sections[0])->Format.ColumnCount, 1);
    EXPECT_EQ(static_cast<TSection*>(doc.Sections[1])->Format.ColumnCount, 2);

    AddPar(doc, "note{2}", false, stFootnotes);
    SetDocPos(doc.GetParCount() - 1, 2, doc.CaretPos);  // no point forward from a note
    // The refusal changes nothing: the call returns false and there are still two sections. It
    // matches the choices, which leave out this point forward in a footnote.
    EXPECT_FALSE(doc.ApplySectionFormat(atThisPointForward, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    EXPECT_EQ(doc.Sections.Count(), 2);
}

TEST(DocSections, ApplyingToSelectedTextBreaksAroundIt) {
    auto doc = doctest::DocOf({"ab<2=1>cdef{2}", "g{2}"});
    // Selects "cd". A break before and one after it cut the paragraph into "ab", "cd" and "ef";
    // with "g" that makes four paragraphs and three sections.
    doc->Select(0, 2, 0, 4);
    TSectionFormatRec columns = kDefaultSectionFormat;
    columns.ColumnCount = 2;
    EXPECT_TRUE(doc->ApplySectionFormat(atSelectedText, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    EXPECT_EQ(BrokenDocumentInvariants(*doc), "");
    ASSERT_EQ(doc->GetParCount(), 4);
    ASSERT_EQ(doc->Sections.Count(), 3);
    const std::string h0 = std::to_string(static_cast<TSection*>(doc->Sections[0])->Handle());
    const std::string h1 = std::to_string(static_cast<TSection*>(doc->Sections[1])->Handle());
    EXPECT_EQ(Dump(*doc->GetPar(0)), "ab{sect:" + h0 + "}");
    EXPECT_EQ(Dump(*doc->GetPar(1)), "<2=1>cd{sect:" + h1 + "}");  // the bold text keeps its format
    EXPECT_EQ(Dump(*doc->GetPar(2)), "<2=1>ef{2}");
    // The middle section alone gets the two columns; the text on either side keeps its single
    // column.
    const int counts[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<TSection*>(doc->Sections[i])->Format.ColumnCount, counts[i]);
    EXPECT_EQ(doc->GetSectionOfPar(1), doc->Sections[1]);
    EXPECT_FALSE(doc->HasSelection());
}

TEST(DocSections, ApplyingToSelectedRowsSplitsTheTable) {
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
    // One selected character is enough to set the whole row apart, because a row cannot be divided
    // between sections.
    doc.Select(8, 0, 8, 1);  // text in row 1
    TSectionFormatRec columns = kDefaultSectionFormat;
    columns.ColumnCount = 3;
    EXPECT_TRUE(doc.ApplySectionFormat(atSelectedText, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    EXPECT_EQ(BrokenDocumentInvariants(doc), "");
    // Row 1 now stands alone between two new paragraphs; every row keeps its row end.
    ASSERT_EQ(doc.GetParCount(), 21);
    EXPECT_FALSE(doc.GetPar(7)->Format.InTable > 0);    // splits the table above row 1 (and ends a section)
    EXPECT_EQ(doc.GetPar(7)->GetCharClass(0), 3);
    EXPECT_TRUE(doc.IsRowEndPar(12));
    EXPECT_EQ(doc.GetPar(13)->GetCharClass(0), 3);      // a break paragraph of its own after the row end
    EXPECT_FALSE(doc.GetPar(14)->Format.InTable > 0);   // the paragraph that split the table below
    EXPECT_TRUE(doc.IsRowEndPar(19));
    ASSERT_EQ(doc.Sections.Count(), 3);
    // Paragraph 9 is the selected text, which was paragraph 8 before the one above the row was
    // inserted.
    EXPECT_EQ(doc.GetSectionOfPar(9), doc.Sections[1]);
    EXPECT_EQ(static_cast<TSection*>(doc.Sections[1])->Format.ColumnCount, 3);
    EXPECT_EQ(static_cast<TSection*>(doc.Sections[0])->Format.ColumnCount, 1);
    EXPECT_EQ(static_cast<TSection*>(doc.Sections[2])->Format.ColumnCount, 1);
}

namespace {

int gNotesFormatted = 0;
std::string gNotesTarget;
// Takes the place of the note formatter and records how often it was called, for which ranges and
// with which flags, leaving the document alone.
void RecordNotes(TDoc&, const TCompoundFragment& ranges, const void*, int32_t noteFlags, const TCharFormatRec*) {
    ++gNotesFormatted;
    gNotesTarget = viewtest::Str(ranges) + " flags " + std::to_string(noteFlags);
}

}  // namespace

TEST(DocSections, WholeDocumentSectionAndNotes) {
    TSectionDoc s({"one{S}", "two{S}", "six{2}"});
    TSectionFormatRec columns = kDefaultSectionFormat;
    columns.ColumnCount = 2;
    // The record is written to every section, so its own break kind would overwrite theirs; this
    // value tells the call to leave each one as it is.
    columns.BreakKind = kKeepBreakKind;
    s.Section(1)->Format.BreakKind = sbOddPage;
    EXPECT_TRUE(s.doc->ApplySectionFormat(atWholeDocument, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Section(i)->Format.ColumnCount, 2);
    EXPECT_EQ(s.Section(1)->Format.BreakKind, sbOddPage);  // each keeps its own break
    // The same format a second time alters nothing, and the result reports that.
    EXPECT_FALSE(s.doc->ApplySectionFormat(atWholeDocument, nullptr, sfkSectionFormat, &columns, 0, nullptr));

    columns.ColumnCount = 3;
    SetDocPos(1, 1, s.doc->CaretPos);
    EXPECT_TRUE(s.doc->ApplySectionFormat(atThisSection, nullptr, sfkSectionFormat, &columns, 0, nullptr));
    const int counts[] = {2, 3, 2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Section(i)->Format.ColumnCount, counts[i]);

    viewtest::TViewFakes services;
    services.view.formatNotes = RecordNotes;
    viewtest::TViewServicesScope scope(services);
    gNotesFormatted = 0;
    // Note options are passed on to the view service instead of being stored here. The target is
    // an empty range at the start of the caret's section, 1:0, and the 7 arrives unchanged as the
    // note flags.
    EXPECT_TRUE(s.doc->ApplySectionFormat(atThisSection, nullptr, sfkNoteOptions, &columns, 7, nullptr));
    EXPECT_EQ(gNotesFormatted, 1);
    EXPECT_EQ(gNotesTarget, "1:0-1:0 flags 7");
    // A missing record and an unknown kind are both turned down with false.
    EXPECT_FALSE(s.doc->ApplySectionFormat(atThisSection, nullptr, sfkSectionFormat, nullptr, 0, nullptr));
    EXPECT_FALSE(s.doc->ApplySectionFormat(atThisSection, nullptr, 9, &columns, 0, nullptr));
}

}  // namespace docsectionstest
