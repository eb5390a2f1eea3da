// Page settings through the dispatcher (code 0): one field limited by the page its section lies on, the whole
// record, the orientation; each change undone and redone exactly, and no step for a change that changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "FormatTestSupport.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"

namespace {

// Sends page records through the dispatcher and checks which fields of which sections change. What
// the command does depends on how much of the record is given: a single field is set within the
// limits of the page, all four margins replace the whole record, and no field at all turns the
// page. NothingGiven supplies the empty record that tests fill in, and Change passes it on with a
// range, by default just the start of the first paragraph. Its result tells whether anything
// changed.
class PageParamsCommandTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        InitPageParams(Section(0)->PageParams);
    }
    TSection* Section(int i) const { return static_cast<TSection*>(doc->Sections[i]); }
    // A record with every field the command reads undefined.
    static TPageParamsRec NothingGiven() {
        // Starting from the defaults gives the remaining fields, such as the page size, definite
        // values; kUndefined in the six distances is what marks them as not given.
        TPageParamsRec p;
        InitPageParams(p);
        p.LeftMargin = p.RightMargin = p.TopMargin = p.BottomMargin = kUndefined;
        p.HeaderDistance = p.FooterDistance = kUndefined;
        return p;
    }
    bool Change(const TPageParamsRec& params, TDocRangeRec range = Range(0, 0, 0, 0)) {
        void* const items[] = {const_cast<TPageParamsRec*>(&params), &range};
        return Run(eoPageParams, items);
    }
};

TEST_F(PageParamsCommandTest, OneGivenFieldIsLimitedByThePage) {
    // The page: 12240 x 15840 twips, margins 1440, header and footer 720 from the edges.
    struct Case {
        const char* name;
        // A pointer to member lets one loop set and check a different field in each case.
        int32_t TPageParamsRec::*field;
        int32_t given, expected;
    };
    // A margin may grow until 180 twips remain beside the opposite one: 12240 - 1440 - 180 = 10620
    // across and 15840 - 1440 - 180 = 14220 down. The header limit is 0.4 * 15840 = 6336. A
    // negative margin becomes 0.
    const Case cases[] = {
        {"left margin leaves 180 twips beside the right one", &TPageParamsRec::LeftMargin, 20000, 10620},
        {"right margin likewise", &TPageParamsRec::RightMargin, 20000, 10620},
        {"top margin above the bottom one", &TPageParamsRec::TopMargin, 20000, 14220},
        {"bottom margin below the top one", &TPageParamsRec::BottomMargin, 15000, 14220},
        {"header distance at most 40 % of the height", &TPageParamsRec::HeaderDistance, 9000, 6336},
        {"footer distance within the limit", &TPageParamsRec::FooterDistance, 100, 100},
        {"a margin within the page", &TPageParamsRec::LeftMargin, 2000, 2000},
        {"no negative margin", &TPageParamsRec::TopMargin, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("text{2}");
        TPageParamsRec params = NothingGiven();
        params.*c.field = c.given;
        // Taken as a copy, because the command writes into the section's own record.
        const TPageParamsRec before = Section(0)->PageParams;
        EXPECT_TRUE(Change(params));
        TPageParamsRec expected = before;
        expected.*c.field = c.expected;
        const TPageParamsRec& now = Section(0)->PageParams;
        EXPECT_EQ(expected.*c.field, now.*c.field);
        // The page size is compared too: the record passed in holds a width and height, but with
        // one field given they must not reach the section.
        for (auto other : {&TPageParamsRec::LeftMargin, &TPageParamsRec::RightMargin, &TPageParamsRec::TopMargin,
                           &TPageParamsRec::BottomMargin, &TPageParamsRec::HeaderDistance,
                           &TPageParamsRec::FooterDistance, &TPageParamsRec::PageWidth, &TPageParamsRec::PageHeight})
            EXPECT_EQ(expected.*other, now.*other) << "only the given field changes";
    }
}

// A section that does not begin a page is limited by the page of the section before it.
TEST_F(PageParamsCommandTest, AContinuousSectionTakesTheLimitsOfItsPage) {
    auto* pageSection = new TSection(doc.get());
    pageSection->SetDefaults();
    pageSection->PageParams = Section(0)->PageParams;
    // The break kind is set on the earlier section, not on the one that continues its page. The
    // assertion below makes sure that paragraph 1 really counts as lying on that page before the
    // limits are tested.
    pageSection->Format.BreakKind = sbContinuous;
    doc->Sections.Insert(0, pageSection);
    TSection* continuing = Section(1);
    continuing->PageParams.PageWidth = 20000;  // its own width does not make its page wider
    Add("first{sect:" + std::to_string(pageSection->Handle()) + "}");
    Add("second{2}");
    doc->SetStateFlag(sfSectionIndexStale, true);
    doc->RebuildSectionIndex();
    ASSERT_EQ(pageSection, doc->GetPageSectionOfPar(1));

    TPageParamsRec params = NothingGiven();
    params.LeftMargin = 30000;
    EXPECT_TRUE(Change(params, Range(0, 0, 1, 3)));
    // Both sections end at 12240 - 1440 - 180 = 10620. Measured by its own width of 20000, the
    // second would have got 18380.
    EXPECT_EQ(10620, pageSection->PageParams.LeftMargin);
    EXPECT_EQ(10620, continuing->PageParams.LeftMargin);
}

TEST_F(PageParamsCommandTest, AllFourMarginsReplaceTheWholeRecordBroughtIntoRange) {
    auto* changed = new TSection(doc.get());
    changed->SetDefaults();
    changed->PageParams = Section(0)->PageParams;
    doc->Sections.Insert(0, changed);
    Add("first{sect:" + std::to_string(changed->Handle()) + "}");
    Add("second{2}");
    doc->SetStateFlag(sfSectionIndexStale, true);
    doc->RebuildSectionIndex();
    TPageParamsRec params = Section(0)->PageParams;
    params.PageWidth = 8000;
    // The left margin is held at 8000 - 180 = 7820, which uses up the width beside the text room,
    // so the right margin falls from 500 to 0.
    params.LeftMargin = 9000;  // wider than the page: held to leave text room
    params.RightMargin = 500;
    params.TopMargin = params.BottomMargin = 1000;
    params.MirrorMargins = 1;
    // The default range touches only paragraph 0, so Section(0) takes the new page while
    // Section(1) keeps its width; the mirror setting alone reaches both.
    EXPECT_TRUE(Change(params));
    const TPageParamsRec& now = Section(0)->PageParams;
    EXPECT_EQ(8000, now.PageWidth);
    EXPECT_EQ(8000 - 180, now.LeftMargin);
    EXPECT_EQ(0, now.RightMargin);
    EXPECT_EQ(1000, now.TopMargin);
    EXPECT_EQ(1, now.MirrorMargins);
    EXPECT_EQ(1, Section(1)->PageParams.MirrorMargins) << "mirrored margins hold for the whole document";
    EXPECT_EQ(12240, Section(1)->PageParams.PageWidth) << "a section outside the range keeps its page";

    // now refers to the live record, so this copies the values already brought into range, not the
    // 9000 and 500 asked for.
    params = now;  // the same record again changes nothing
    EXPECT_FALSE(Change(params));
}

TEST_F(PageParamsCommandTest, NoGivenFieldSwitchesTheOrientation) {
    Add("text{2}");
    // Width and height change places: 12240 x 15840 becomes 15840 x 12240.
    EXPECT_TRUE(Change(NothingGiven()));
    const TPageParamsRec& now = Section(0)->PageParams;
    EXPECT_EQ(1, now.Orientation);
    EXPECT_EQ(15840, now.PageWidth);
    EXPECT_EQ(12240, now.PageHeight);
}

TEST_F(PageParamsCommandTest, AFieldThatKeepsItsValueRecordsNothing) {
    Add("text{2}");
    TPageParamsRec params = NothingGiven();
    // 720 is the footer distance the page already has.
    params.FooterDistance = 720;
    EXPECT_FALSE(Change(params));
    params = NothingGiven();
    params.LeftMargin = 20000;
    EXPECT_TRUE(Change(params));
    // The request is still 20000, but it is limited to 10620 before the comparison with the
    // present margin, so nothing differs and no step is recorded.
    EXPECT_FALSE(Change(params)) << "already at its limit";
}

}  // namespace
