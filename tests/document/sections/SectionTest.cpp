// Sections: defaults, copying, handles, the page section, column queries and the end of a section's range.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/DocEngine.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"

TEST(Section, NewSectionIsEmptyUntilFilled) {
    // The constructor leaves the format and page sizes at zero, so a section needs SetDefaults or
    // Assign before it can be laid out. Its handle works from the start.
    TSection section(nullptr);
    EXPECT_EQ(section.Spare, 1);
    EXPECT_EQ(section.Doc, nullptr);
    EXPECT_EQ(section.Format.ColumnCount, 0);
    EXPECT_EQ(section.PageParams.PageWidth, 0);
    for (TField* anchor : section.HeadersFooters) EXPECT_EQ(anchor, nullptr);
    EXPECT_EQ(ObjectOf<TSection>(section.Handle()), &section);
}

TEST(Section, Defaults) {
    TSection section(nullptr);
    section.SetDefaults();
    EXPECT_EQ(std::memcmp(&section.Format, &kDefaultSectionFormat, sizeof section.Format), 0);
    TPageParamsRec letter;
    InitPageParams(letter);
    EXPECT_EQ(std::memcmp(&section.PageParams, &letter, sizeof letter), 0);
    EXPECT_EQ(section.PageNumbering.Format, pnDecimal);
    EXPECT_EQ(section.PageNumbering.Start, -1);
    // Field by field: the records' padding bytes are not data, and a local's are indeterminate.
    auto sameOptions = [](const TNoteOptionsRec& a, const TNoteOptionsRec& b) {
        return a.Position == b.Position && a.NumberFormat == b.NumberFormat && a.StartNumber == b.StartNumber &&
               a.Restart == b.Restart;
    };
    // Footnotes and endnotes start out different in position and number format alone; the other
    // two settings agree.
    const TNoteOptionsRec footnotes{1, nfDecimal, 1, 0};
    const TNoteOptionsRec endnotes{3, nfLowerRoman, 1, 0};
    EXPECT_TRUE(sameOptions(section.FootnoteOptions, footnotes));
    EXPECT_TRUE(sameOptions(section.EndnoteOptions, endnotes));
}

TEST(Section, AssignCopiesSettingsButNotPlaceOrAnchors) {
    TSection source(nullptr), target(nullptr);
    // Every group of settings gets a value that differs from the target's, so a group left out of
    // the copy would show. The ordinal and range are set on both sides, so copying them by mistake
    // would show as well.
    source.SetDefaults();
    source.Format.ColumnCount = 3;
    source.PageParams.LeftMargin = 2000;
    source.PageNumbering = {pnUpperRoman, {7, 8, 9}, 5};
    source.FootnoteOptions.NumberFormat = nfSymbols;
    source.EndnoteOptions.Restart = 1;
    source.Ordinal = 4;
    source.FirstPar = 10;
    source.LastPar = 20;
    TField* anchor = reinterpret_cast<TField*>(&source);  // only compared
    source.HeadersFooters[hfOddHeader] = anchor;
    target.Ordinal = 1;
    target.FirstPar = 2;
    target.LastPar = 3;
    target.Assign(source);
    EXPECT_EQ(target.Format.ColumnCount, 3);
    EXPECT_EQ(target.PageParams.LeftMargin, 2000);
    EXPECT_EQ(target.PageNumbering.Format, pnUpperRoman);
    EXPECT_EQ(target.PageNumbering.Spare[2], 9);  // carried through
    EXPECT_EQ(target.PageNumbering.Start, 5);
    EXPECT_EQ(target.FootnoteOptions.NumberFormat, nfSymbols);
    EXPECT_EQ(target.EndnoteOptions.Restart, 1);
    EXPECT_EQ(target.Ordinal, 1);
    EXPECT_EQ(target.FirstPar, 2);
    EXPECT_EQ(target.LastPar, 3);
    // The anchor stays with the source. Had it been copied, two sections would claim the same
    // header.
    EXPECT_EQ(target.HeadersFooters[hfOddHeader], nullptr);
}

TEST(Section, AFreedSectionsHandleLeadsNowhere) {
    auto section = std::make_unique<TSection>(nullptr);
    // The handle is taken while the section lives; afterwards it is the one thing left to look up,
    // and it must give null instead of the freed address.
    const THandle h = section->Handle();
    EXPECT_NE(h, kNoHandle);
    section.reset();
    EXPECT_EQ(ObjectOf<TSection>(h), nullptr);
}

namespace {

// A headless document whose section list holds `count` sections with the given break kinds, each section
// two paragraphs long (by its FirstPar and LastPar only).
class SectionsFixture : public testing::Test {
protected:
    void MakeSections(std::initializer_list<uint8_t> breakKinds) {
        InitDocumentEngine();
        doc_ = std::make_unique<TDoc>(true);
        // The list holds plain pointers, and clearing it frees nothing, so the document's own
        // section is deleted by hand. Both the list and the index are then emptied, or they would
        // keep the freed address.
        for (int i = doc_->Sections.Count() - 1; i >= 0; --i) delete static_cast<TSection*>(doc_->Sections[i]);
        doc_->Sections.Clear();
        doc_->SectionIndex.Clear();
        int i = 0;
        for (uint8_t kind : breakKinds) {
            auto* s = new TSection(doc_.get());
            s->SetDefaults();
            s->Format.BreakKind = kind;
            // The ordinal matches the place in the list, as a rebuilt index would have it. Section
            // 2, for example, gets paragraphs 4 to 5.
            s->Ordinal = i;
            s->FirstPar = 2 * i;
            s->LastPar = 2 * i + 1;
            s->PageParams.TextWidth = 1000 * (i + 1);  // tells the sections apart
            doc_->Sections.Add(s);
            ++i;
        }
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc_->Sections[i]); }

    std::unique_ptr<TDoc> doc_;
};

}  // namespace

TEST_F(SectionsFixture, PageSectionFollowsContinuousBreaksBack) {
    MakeSections({sbNewPage, sbContinuous, sbContinuous, sbNewPage, sbOddPage});
    EXPECT_EQ(Section(0)->GetPageSection(), Section(0));
    EXPECT_EQ(Section(1)->GetPageSection(), Section(1));  // the break before it starts a page
    EXPECT_EQ(Section(2)->GetPageSection(), Section(1));
    // From 3 the search passes the continuous breaks that end 2 and 1 and stops at 1, because
    // section 0 ends with a new page.
    EXPECT_EQ(Section(3)->GetPageSection(), Section(1));
    EXPECT_EQ(Section(4)->GetPageSection(), Section(4));
    Section(3)->Ordinal = 0;  // a stale ordinal: the list is searched
    EXPECT_EQ(Section(3)->GetPageSection(), Section(1));
    // A section that is not in the list has no neighbours to follow, so it is its own page
    // section.
    TSection outside(doc_.get());
    EXPECT_EQ(outside.GetPageSection(), &outside);
}

TEST_F(SectionsFixture, ColumnsUseThePageSectionsTextWidth) {
    MakeSections({sbContinuous, sbNewPage});
    TSection* second = Section(1);
    second->Format.ColumnCount = 2;
    second->Format.Spacing = 0;
    // Section 0 ends with a continuous break, so the second section lies on its page and uses its
    // width of 1000. With two columns and no spacing, column 1 starts at 1000 / 2 = 500; the
    // section's own 2000 would have given 1000.
    EXPECT_EQ(second->GetColumnBounds(1).X, 500);  // half of the first section's 1000
    EXPECT_EQ(Section(0)->GetColumnBounds(0).Width, 1000);
    // An undefined count is treated as one column over the full width, and the index 5 is brought
    // into range.
    second->Format.ColumnCount = kUndefined;
    EXPECT_EQ(second->GetColumnBounds(5).Width, 1000);
}

// Paragraphs 0 to 3; the section's break paragraph is 2.
TEST(Section, EndsBeforePos) {
    InitDocumentEngine();
    TDoc doc(true);
    // The document starts with one paragraph, so these become 1 to 3.
    for (const char* text : {"first", "second", "third"}) {
        auto* par = new TPar(&doc);
        par->AppendText(text);
        doc.AppendPar(par, stMain);
    }
    ASSERT_EQ(doc.GetParCount(), 4);
    TSection& section = *static_cast<TSection*>(doc.Sections[0]);
    // The range is set by hand so that paragraph 3 lies after the section although no break is in
    // the text.
    section.FirstPar = 0;
    section.LastPar = 2;
    const int32_t len1 = doc.GetPar(1)->GetCharCount(), len2 = doc.GetPar(2)->GetCharCount();
    ASSERT_GT(len2, 1);
    // Only the end of the range matters to the query; its start stays at zero.
    auto endsAt = [&](int32_t par, int32_t chr) {
        TDocRangeRec range{};
        range.EndPos.ParIndex = par;
        range.EndPos.CharIndex = chr;
        return section.EndsBeforePos(range);
    };
    EXPECT_TRUE(endsAt(3, 0));         // in a later paragraph
    EXPECT_TRUE(endsAt(2, len2));      // exactly at the end of the break paragraph
    EXPECT_FALSE(endsAt(2, len2 - 1));
    EXPECT_FALSE(endsAt(1, len1));
    EXPECT_FALSE(endsAt(0, 0));
    {
        // While this flag is set, the section's end moves from the end of paragraph 2 to the end
        // of paragraph 1, so 1:len1 and 2:0 both count as past it. The scope restores the flag at
        // the brace, and the check after it shows the old answer again.
        TStateFlagScope flag(doc, 62, true);
        EXPECT_TRUE(endsAt(1, len1));  // the section now ends with paragraph 1
        EXPECT_TRUE(endsAt(2, 0));
        EXPECT_FALSE(endsAt(1, len1 - 1));
    }
    EXPECT_FALSE(endsAt(1, len1));
    section.LastPar = 9;  // a stale index beyond the paragraphs: nothing is read
    EXPECT_FALSE(endsAt(9, 0));
}
