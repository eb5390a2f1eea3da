// A jump to a bookmark from a header edited in place, or from one pane of a split view: the header is left for
// the body and, with its option on, the view moves into the other pane before the caret goes to the bookmark.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editing/UndoTestSupport.h"
#include "document/sections/Section.h"
#include "editing/fields/Bookmarks.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/Seam.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"
#include "layout/view/ViewFeatures.h"

namespace {

uint32_t gDisplayFlags = 0;

uint32_t DisplayFlagsNow() {
    return gDisplayFlags;
}

bool ClientOf300By200(TDoc&, bool, int32_t& w, int32_t& h) {
    w = 300;
    h = 200;
    return true;
}

class BookmarkJumpTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gDisplayFlags = 0;
        TLayoutWindowServices window = Answers<TLayoutWindowServices>();
        window.clientSize = ClientOf300By200;
        windowScope_.emplace(window);
        TViewServices view = Answers<TViewServices>();
        view.displayFlags = DisplayFlagsNow;
        viewScope_.emplace(view);
        // "Target" spans "body" of the third paragraph.
        target = NewField(fkBookmark);
        target->Instruction = L"Target";
        Add("First paragraph of the body{2}");
        Add("Second paragraph of the body{2}");
        Add("The [" + H(target) + "body]" + H(target) + " goes on{2}");
        doc->SetStateFlag(sfHeadless, false);
        doc->GetStyles();
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->MarkFieldsDirty();
        doc->PaginateToEnd();
        ASSERT_GT(doc->GetPageCount(), 0);
    }
    void TearDown() override {
        doc.reset();
        viewScope_.reset();
        windowScope_.reset();
    }
    TDocRangeRec Target() {
        TDocRangeRec range{};
        EXPECT_TRUE(doc->GetFieldRange(target, range));
        return range;
    }
    // Where the caret must land: a selected bookmark ends the selection, otherwise the caret is at its start.
    TDocPosRec TargetEnd() { return Target().EndPos; }
    TDocPosRec TargetStart() { return Target().StartPos; }
    TField* target = nullptr;
    std::optional<TSeamScope<TLayoutWindowServices>> windowScope_;
    std::optional<TSeamScope<TViewServices>> viewScope_;
};

TEST_F(BookmarkJumpTest, FromAnEditedHeaderTheJumpLeavesItForTheBookmarkInTheBody) {
    TDocPosRec enter{};
    enter.ParIndex = kNoHeaderFooterPosition;
    SwitchHeaderFooterMode(*doc, nullptr, 0, enter);
    ASSERT_NE(doc->EditedHeaderFooter, nullptr);

    ASSERT_TRUE(GoToBookmark(*doc, "Target", true, nullptr));
    EXPECT_EQ(doc->EditedHeaderFooter, nullptr);
    EXPECT_EQ(stMain, doc->GetStoryOfPar(doc->CaretPos.ParIndex));
    EXPECT_EQ(TargetEnd().ParIndex, doc->CaretPos.ParIndex);
    EXPECT_EQ(TargetEnd().CharIndex, doc->CaretPos.CharIndex);
}

TEST_F(BookmarkJumpTest, InASplitViewTheJumpMovesIntoTheOtherPaneOnlyWithItsOption) {
    ToggleSplitView(*doc);
    ASSERT_TRUE(doc->View().SplitOn);
    const int32_t live = doc->View().ActivePane;

    ASSERT_TRUE(GoToBookmark(*doc, "Target", false, nullptr));
    EXPECT_EQ(live, doc->View().ActivePane);  // option off: the same pane
    EXPECT_EQ(TargetStart().ParIndex, doc->CaretPos.ParIndex);
    EXPECT_EQ(TargetStart().CharIndex, doc->CaretPos.CharIndex);

    gDisplayFlags = dfFollowIntoNextPane;
    ASSERT_TRUE(GoToBookmark(*doc, "Target", false, nullptr));
    EXPECT_NE(live, doc->View().ActivePane);
    EXPECT_EQ(TargetStart().ParIndex, doc->CaretPos.ParIndex);
    EXPECT_EQ(TargetStart().CharIndex, doc->CaretPos.CharIndex);
}

}  // namespace
