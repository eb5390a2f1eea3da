// Shrinking the page count (code 5): the text one half-point smaller at a time until a page goes; when the text
// reaches the smallest size first, nothing stays changed and the user is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "layout/view/DocView.h"

namespace {

// At namespace scope because NoteMessage is a plain function and cannot reach the fixture; SetUp
// empties it for each case.
std::vector<std::string> gMessages;

// Takes the place of the message box: it keeps the text and answers OK at once, so no test waits
// for a user.
int NoteMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

class ShrinkPageCountTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        gMessages.clear();
        doc->ViewMode = vmPageLayout;
        // A small page: 4320 x 4320 twips with margins of 720, so about ten lines of 12 pt fit on it.
        TPageParamsRec& pp = static_cast<TSection*>(doc->Sections[0])->PageParams;
        // The defaults go in first; after the assignments below they would overwrite the small
        // page.
        InitPageParams(pp);
        // 4320 - 2 * 720 leaves 2880 twips, or 144 points, for the text each way.
        pp.PageWidth = pp.PageHeight = 4320;
        pp.LeftMargin = pp.RightMargin = pp.TopMargin = pp.BottomMargin = 720;
        pp.HeaderDistance = pp.FooterDistance = 360;
    }
    // Page counts are read only after this has run: sections and their metrics are brought up to
    // date before the pages are made from them.
    void Paginate() {
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->PaginateToEnd();
    }
    // The message function is installed just for this call. The result is true when a page went
    // and false when the command gave up.
    bool Shrink() {
        void* const items[] = {nullptr};
        TSeamScope<TAskUserServices> asking({NoteMessage});
        return Run(eoShrinkPageCount, items);
    }
};

TEST_F(ShrinkPageCountTest, TheTextShrinksUntilAPageGoes) {
    // Size 24 is in half-points, so 12 pt. Eleven one-line paragraphs are just too many for a page
    // of about ten lines.
    for (int i = 0; i < 11; ++i) Add("<1=24>w1 w2 w3{2}");
    // Two characters are selected, yet paragraphs 5 and 10 must shrink as well: the command works
    // on the whole text.
    Select(0, 0, 0, 2);
    Paginate();
    ASSERT_EQ(2, doc->GetPageCount());
    EXPECT_TRUE(Shrink());
    EXPECT_TRUE(gMessages.empty());
    Paginate();
    EXPECT_EQ(1, doc->GetPageCount());
    const int32_t size = ValueAt(5, 1, cpSize);
    EXPECT_LT(size, 24);
    EXPECT_GT(size, 12) << "one half-point at a time, not further than needed";
    EXPECT_EQ(size, ValueAt(10, 1, cpSize));
    EXPECT_EQ(0, doc->Selection->GetRange(0)->StartPos.ParIndex) << "the selection is put back";
    EXPECT_EQ(2, doc->Selection->GetRange(0)->EndPos.CharIndex);
}

TEST_F(ShrinkPageCountTest, AtTheSmallestSizeNothingChangesAndTheUserIsTold) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first text has no smaller size to go to. The second mixes sizes 6 and 8, which must both
    // come back after the attempts have failed.
    const Case cases[] = {
        {"already 1 pt", "<1=2>w1 w2{8}w3 w4{2}"},
        {"the page break keeps two pages at any size", "<1=6>w1 <1=8>w2{8}w3 w4{2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(c.text);
        Caret(0, 1);
        Paginate();
        ASSERT_EQ(2, doc->GetPageCount());
        const std::string before = State();
        EXPECT_FALSE(Shrink());
        EXPECT_EQ(before, State());
        // Compared as a whole list, so a second message would fail too.
        EXPECT_EQ(std::vector<std::string>{"Cannot shrink page count."}, gMessages);
        EXPECT_EQ(1, doc->CaretPos.CharIndex);
    }
}

}  // namespace
