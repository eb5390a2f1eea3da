// Browsing by page and by graphic through the program's own start-up wiring: the next and previous buttons of
// the document window's scroll bar run the commands the command manager answers, with the browse object the
// options hold.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "layout/view/DocView.h"

namespace {

constexpr uint8_t kBrowseGraphic = 1, kBrowsePage = 4;

// A black 32-pixel square.
const char kPng[] =
    "{\\pict\\pngblip\\picw32\\pich32\\picwgoal480\\pichgoal480 "
    "89504e470d0a1a0a0000000d4948445200000020000000200802000000fc18eda3000000194944415478daedc131010000"
    "00c2a0f54fed610da00000006e0c2000012132cdec0000000049454e44ae426082}";

class BrowsePagesGraphicsWiring : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        form_->SetBounds(50, 50, 700, 500);
        form_->SetVisible(true);
    }
    TDoc* Open(const std::string& rtf) {
        TDoc* doc = OpenRtf("browse.rtf", rtf);
        EXPECT_NE(doc, nullptr);
        if (doc) EXPECT_NE(doc->Form, nullptr);
        Pump();
        return doc;
    }
    static void Run(int32_t id) {
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
    }
    static int32_t CaretPage(TDoc& doc) {
        TDocPosRec pos = doc.CaretPos;
        doc.LocatePosition(pos, pos.LineIndex);
        return pos.PageIndex;
    }
    static int32_t PageTop(TDoc& doc, int32_t page) {
        RECT r{};
        doc.GetPageRect(page, r);
        return r.top;
    }
};

// One table of steps over four pages, the second of them empty (the odd-page section start leaves it blank):
// each step puts the caret at the start of the page's first line and the page's top 10 pixels below the
// window's top; the empty page is passed in either direction, and at either end the caret goes to the start of
// the first or last page.
TEST_F(BrowsePagesGraphicsWiring, NextAndPreviousPageMoveTheCaretToAPagesStartAndItsTopToTheWindowsTop) {
    TDoc* doc = Open("{\\rtf1\\ansi One\\par First end\\sect\\sectd\\sbkodd Two\\par\\pard\\pagebb Four\\par"
                     "\\pard Tail\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->ViewMode, vmPageLayout);
    ASSERT_EQ(Options().internal.navObjType, kBrowsePage) << "Page is the first run's browse object";
    doc->PaginateToEnd();
    ASSERT_EQ(doc->GetPageCount(), 4);
    doc->MoveCaretTo(1, 3, 0, 0);
    struct Step {
        int32_t id;
        int32_t page, par;
    } steps[] = {
        {kCmdNextBrowseObject, 2, 2},      // the empty page is passed: "Two"
        {kCmdNextBrowseObject, 3, 3},      // "Four"
        {kCmdNextBrowseObject, 3, 3},      // the last page: its start again
        {kCmdPreviousBrowseObject, 2, 2},
        {kCmdPreviousBrowseObject, 0, 0},  // back over the empty page
        {kCmdPreviousBrowseObject, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.id == kCmdNextBrowseObject ? "next" : "previous") << " to " << s.page);
        Run(s.id);
        EXPECT_EQ(doc->CaretPos.ParIndex, s.par);
        EXPECT_EQ(doc->CaretPos.CharIndex, 0);
        EXPECT_FALSE(doc->HasSelection());
        EXPECT_EQ(CaretPage(*doc), s.page);
        int32_t x = doc->View().ScrollX, y = PageTop(*doc, s.page) - 10;
        doc->ClampScrollPos(x, y);
        EXPECT_EQ(doc->View().ScrollY, y);
    }
    // Shift held extends the selection from where it stood to the next page's start.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Run(kCmdNextBrowseObject);
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
    EXPECT_TRUE(doc->HasSelection());
    EXPECT_EQ(doc->SelAnchor.ParIndex, 0);
    EXPECT_EQ(doc->CaretPos.ParIndex, 2);
}

// Outside print layout there are no pages to browse: the buttons are off while Page is the object.
TEST_F(BrowsePagesGraphicsWiring, PagesAreBrowsedInPrintLayoutOnly) {
    TDoc* doc = Open("{\\rtf1\\ansi One\\page Two\\par}");
    ASSERT_NE(doc, nullptr);
    doc->ViewMode = vmNormal;
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdNextBrowseObject));
    Options().internal.navObjType = kBrowseGraphic;
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdNextBrowseObject)) << "other objects browse in any view";
}

// Inline pictures and floating shapes, in the order of their anchors, with a horizontal line that is no graphic:
// an inline picture gets its character selected, a floating one becomes the selected shape; at either end the
// last one found stays selected.
TEST_F(BrowsePagesGraphicsWiring, NextAndPreviousGraphicSelectEachPictureInTurn) {
    const std::string rtf =
        std::string("{\\rtf1\\ansi Start here\\par A ") + kPng + " inline\\par "
        "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom720{\\sp{\\sn fHorizRule}{\\sv 1}}}}rule\\par "
        "B {\\shp{\\*\\shpinst\\shpleft0\\shptop200\\shpright1440\\shpbottom920\\shpwr2\\shpwrk0"
        "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv " + kPng + "}}}} floating\\par "
        "C " + kPng + " last\\par End\\par}";
    TDoc* doc = Open(rtf);
    ASSERT_NE(doc, nullptr);
    Options().internal.navObjType = kBrowseGraphic;
    TShape* floating = nullptr;
    for (int i = 0; i < doc->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(doc->Shapes[i]);
        if (shape->AnchorField) floating = shape;
    }
    ASSERT_NE(floating, nullptr);
    doc->MoveCaretTo(0, 2, 0, 0);
    struct Step {
        int32_t id;
        int32_t par, chr;  // the selected inline picture's character; -1 for the floating shape
    } steps[] = {
        {kCmdNextBrowseObject, 1, 2},      {kCmdNextBrowseObject, 3, -1}, {kCmdNextBrowseObject, 4, 2},
        {kCmdNextBrowseObject, 4, 2},      // the end: nothing further
        {kCmdPreviousBrowseObject, 3, -1}, {kCmdPreviousBrowseObject, 1, 2},
        {kCmdPreviousBrowseObject, 1, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.id == kCmdNextBrowseObject ? "next" : "previous") << " to " << s.par);
        Run(s.id);
        if (s.chr < 0) {
            ASSERT_EQ(doc->SelectedShapes.Count(), 1);
            EXPECT_EQ(doc->SelectedShapes[0], floating);
            EXPECT_FALSE(doc->HasSelection());
            EXPECT_EQ(doc->CaretPos.ParIndex, s.par) << "the caret at the shape's anchor";
            continue;
        }
        EXPECT_EQ(doc->SelectedShapes.Count(), 0);
        ASSERT_TRUE(doc->HasSelection());
        TDocRangeRec span{};
        doc->Selection->GetSpan(span);
        EXPECT_EQ(span.StartPos.ParIndex, s.par);
        EXPECT_EQ(span.StartPos.CharIndex, s.chr);
        EXPECT_EQ(span.EndPos.ParIndex, s.par);
        EXPECT_EQ(span.EndPos.CharIndex, s.chr + 1);
    }
}

// A document without pictures: the caret stays where it is.
TEST_F(BrowsePagesGraphicsWiring, WithoutGraphicsTheCaretStays) {
    TDoc* doc = Open("{\\rtf1\\ansi Only words\\par here\\par}");
    ASSERT_NE(doc, nullptr);
    Options().internal.navObjType = kBrowseGraphic;
    doc->MoveCaretTo(1, 2, 0, 0);
    for (int32_t id : {kCmdNextBrowseObject, kCmdPreviousBrowseObject}) {
        Run(id);
        EXPECT_EQ(doc->CaretPos.ParIndex, 1);
        EXPECT_EQ(doc->CaretPos.CharIndex, 2);
        EXPECT_FALSE(doc->HasSelection());
    }
}

}  // namespace
