// Documents for the pagination, view and caret tests: small pages, paragraphs of numbered words, sections,
// notes and headers built in code, with pagination's services installed for the length of a test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayoutInvariantSupport.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace pagetest {

// Installs pagination's answers and puts back whatever was installed before.
class TPaginationScope {
public:
    TPaginationScope()
        : view_(Answers<TDocViewServices>()),
          window_(Answers<TLayoutWindowServices>()),
          layout_(Answers<TModelLayoutServices>()),
          flow_(Answers<TFlowServices>()),
          queries_(Answers<TViewServices>()) {
        InstallPaginationServices();
    }
    ~TPaginationScope() {
        Install<TDocViewServices>(view_);
        Install<TLayoutWindowServices>(window_);
        Install<TModelLayoutServices>(layout_);
        Install<TFlowServices>(flow_);
        Install<TViewServices>(queries_);
    }
    TPaginationScope(const TPaginationScope&) = delete;
    TPaginationScope& operator=(const TPaginationScope&) = delete;

private:
    TDocViewServices view_;
    TLayoutWindowServices window_;
    TModelLayoutServices layout_;
    TFlowServices flow_;
    TViewServices queries_;
};

// "w1 w2 ... wn" ending with the paragraph mark.
inline std::string Words(int n, const char* stem = "w") {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? " " : "") + std::string(stem) + std::to_string(i);
    return text + "{2}";
}

class PageFixture : public testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<TDoc>(true);
        doc->ViewMode = vmPageLayout;
        firstUsed_ = false;
        SetPage(Section(0));
    }
    void TearDown() override {
        doc.reset();
    }

    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }

    // A small page: 4320 x 4320 twips with 720 margins all round, so the text area is 2880 twips square.
    static void SetPage(TSection* section, int32_t width = 4320, int32_t height = 4320, int32_t margin = 720) {
        TPageParamsRec& pp = section->PageParams;
        pp.PageWidth = width;
        pp.PageHeight = height;
        pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = margin;
        pp.HeaderDistance = pp.FooterDistance = margin / 2;
        pp.TextWidth = width - 2 * margin;
    }

    // The first paragraph of the story is filled first; later ones are appended.
    TPar* Add(const std::string& notation, TStory story = stMain, const TParFormatRec& format = DefaultParFormat) {
        return doctest::AddParagraph(*doc, firstUsed_, notation, story, format);
    }

    // n main-story paragraphs of three words, one line each.
    void AddLines(int n) {
        for (int i = 0; i < n; ++i) Add(Words(3));
    }

    // A footnote reference at the end of a main-story paragraph and its note of one paragraph.
    TPar* AddFootnote(const std::string& text, const std::string& note) {
        auto* ref = new TField;
        auto* mark = new TField;
        doc->Fields.Add(ref);
        doc->Fields.Add(mark);
        ref->Kind = fkNoteReference;
        mark->Kind = fkNoteBody;
        ref->Partner = mark;
        mark->Partner = ref;
        ref->NoteNumber = 1;
        const std::string r = std::to_string(ref->Handle()), m = std::to_string(mark->Handle());
        TPar* par = Add(text + "[" + r + "{16}]" + r + "{2}");
        Add("[" + m + "{16}" + note + "]" + m + "{2}", stFootnotes);
        return par;
    }

    // A new section ending with a break after the given text (kind: TSectionBreakKind); the document's own
    // (last) section stays the last. The new section copies the page of section 0.
    TSection* AddSectionBreak(const std::string& text, uint8_t kind, int columns = 1) {
        auto* section = new TSection(doc.get());
        section->SetDefaults();
        section->PageParams = Section(0)->PageParams;
        section->Format.BreakKind = kind;
        section->Format.ColumnCount = columns;
        doc->Sections.Insert(doc->Sections.Count() - 1, section);
        Add(text + "{sect:" + std::to_string(section->Handle()) + "}");
        doc->SetStateFlag(sfSectionIndexStale, true);
        return section;
    }

    // A header or footer story of one paragraph for the section's slot.
    TField* AddHeaderFooter(TSection* section, int slot, const std::string& text) {
        auto* field = new TField;
        field->Kind = fkHeaderFooter;
        doc->Fields.Add(field);
        const std::string h = std::to_string(field->Handle());
        Add("[" + h + text + "]" + h + "{2}", stHeadersFooters);
        section->HeadersFooters[slot] = field;
        return field;
    }

    // Every stated invariant holds afterwards.
    void Paginate() {
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->PaginateToEnd();
        EXPECT_EQ(layouttest::BrokenLayoutInvariants(*doc), "");
    }

    // The page's index-th column set.
    const TBox* ColumnSet(int page, int index = 0) const {
        const TPage* p = doc->GetPage(page);
        int seen = 0;
        for (int i = 0; i < p->ChildCount(); ++i)
            if ((p->Child(i)->Flags & bfColumnSet) && seen++ == index) return p->Child(i);
        return nullptr;
    }

    // Per page "first-last" paragraph indexes of its main-story lines ("-" for a page without any).
    std::string PageMap() {
        std::string out;
        for (int p = 0; p < doc->GetPageCount(); ++p) {
            TList* lines = doc->GetPage(p)->CollectLines(StorySetOf(stMain));
            int32_t first = -1, last = -1;
            for (int i = 0; i < lines->Count(); ++i) {
                const auto* line = static_cast<const TLine*>((*lines)[i]);
                if (!line->Par || line->Par->Index >= doc->StoryParCounts[stMain]) continue;
                if (first < 0) first = line->Par->Index;
                last = line->Par->Index;
            }
            delete lines;
            out += (p ? " " : "") + (first < 0 ? std::string("-") : std::to_string(first) + "-" + std::to_string(last));
        }
        return out;
    }

    // The page index of each of the paragraph's lines (-1 for a line in no box).
    static std::vector<int> LinePages(const TPar& par) {
        std::vector<int> pages;
        for (int i = 0; i < par.GetLineCount(); ++i) {
            const TLine* line = par.GetLine(i);
            pages.push_back(line->Box && line->Box->Page ? line->Box->Page->PageIndex : -1);
        }
        return pages;
    }

    // Every main-story paragraph has all its lines on pages, each line once, and the pages follow the text.
    // rowEndsAnywhere: row-end paragraphs are left out of the order (the mark of a row that goes on over pages
    // stays with the row's first part).
    void ExpectEveryLinePlacedOnceInOrder(bool rowEndsAnywhere = false) {
        int lastPage = 0, lines = 0, placed = 0;
        for (int32_t p = 0; p < doc->StoryParCounts[stMain]; ++p) {
            const TPar* par = doc->GetPar(p);
            EXPECT_GT(par->GetLineCount(), 0) << "paragraph " << p;
            lines += par->GetLineCount();
            const bool ordered = !(rowEndsAnywhere && doc->IsRowEndPar(p));
            for (int page : LinePages(*par)) {
                EXPECT_GE(page, ordered ? lastPage : 0) << "paragraph " << p;
                if (ordered) lastPage = page;
            }
        }
        for (int i = 0; i < doc->GetPageCount(); ++i) {
            TList* list = doc->GetPage(i)->CollectLines(StorySetOf(stMain));
            placed += list->Count();
            delete list;
        }
        EXPECT_EQ(placed, lines);
    }

    // A floating shape of the given wrap anchored at the start of the paragraph's text (the notation's prefix
    // stands before the anchor); the new paragraph is returned through par.
    TShape* AddFloatingShape(const std::string& before, const std::string& after, const TRect& floatRect,
                             int32_t layout, TPar*& par) {
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        shape->Props->LayoutKind = layout;
        shape->Props->FloatRect = floatRect;
        auto* anchor = new TField;
        doc->Fields.Add(anchor);
        anchor->Kind = fkObjectAnchor;
        LinkAnchorField(anchor, shape);
        const std::string h = std::to_string(anchor->Handle());
        par = Add(before + "[" + h + "]" + h + after);
        return shape;
    }

    std::unique_ptr<TDoc> doc;
    TPaginationScope services;

private:
    bool firstUsed_ = false;
};

}  // namespace pagetest
