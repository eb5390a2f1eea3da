// Where new document windows open in the frame: each a step down and right of the last while others are open,
// back at the corner once all were closed.
#include <gtest/gtest.h>

#include <windows.h>

#include "docwindow/DocWindowFixture.h"

namespace {

class DocFormCascadeTest : public docwindowtest::DocWindowFixture {
protected:
    static RECT Placed(TDoc& doc) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(FormOf(doc)->Handle(), &placement);
        return placement.rcNormalPosition;
    }
    // A second document and its window, beside the fixture's.
    TDoc* OpenSecond() {
        auto* doc = new TDoc(false);
        bool first = false;
        doctest::AddParagraph(*doc, first, "second{2}", stMain, DefaultParFormat);
        Pump();
        return doc;
    }
    static void CloseSecond(TDoc* doc) {
        TDocForm* form = FormOf(*doc);
        delete doc;
        delete form;
    }
};

TEST_F(DocFormCascadeTest, WindowsStepWhileOthersAreOpenAndRestartAtTheCornerWhenAlone) {
    Open({"first"});
    const RECT alone = Placed(*doc_);
    TDoc* second = OpenSecond();
    const RECT stepped = Placed(*second);
    const int32_t step = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);  // a frame and a caption
    EXPECT_EQ(stepped.left - alone.left, step) << "a step right of the open window";
    EXPECT_EQ(stepped.top - alone.top, step) << "and down";
    EXPECT_EQ(stepped.left - alone.left, stepped.top - alone.top);
    CloseSecond(second);
    Close();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Open({"again"});
        const RECT again = Placed(*doc_);
        EXPECT_EQ(again.left, alone.left) << "all others closed: the corner again";
        EXPECT_EQ(again.top, alone.top);
        EXPECT_EQ(again.right, alone.right) << "and the full size";
        EXPECT_EQ(again.bottom, alone.bottom);
    }
}

}  // namespace
