// The status bar control without a window: sections hidden as it narrows, clicks, the zoom slider's buttons,
// thumb and repeat, the progress position. The commands a click runs are seen where the program's own command
// system runs them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/StatusBar.h"
#include "commands/CommandExecution.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "CommandWiringStartup.h"
#include "dialogs/browse/BrowseStrListForm.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/statistics/WritingTarget.h"
#include "tests/formats/RtfReaderSupport.h"
#include "formats/FormatsEngine.h"
#include "foundation/CommandIds.h"
#include "layout/view/DocView.h"
#include "foundation/numbers/Units.h"
#include "foundation/strings/StringList.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/program/TickClock.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"

namespace {

std::vector<int32_t> gRan;
std::vector<int32_t> gZooms;
uint32_t gClock = 1000;
TCommandExecute gProgramZoom = nullptr;

// Served before the program's executors: notes what ran; the zoom goes on to the program's own.
void RecordCommand(int32_t id, void* data) {
    gRan.push_back(id);
    if (id != kCmdZoom) return;
    gZooms.push_back(*static_cast<const int32_t*>(data));
    if (gProgramZoom) gProgramZoom(id, data);
}

class StatusBarTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        gRan.clear();
        gZooms.clear();
        gClock = 1000;
        Options().view.sbarPanels = (1 << kStatusSectionCount) - 1;
        executors_ = RegisteredCommandExecutors();
        const TCommandExecutor* zoom = FindCommandExecutor(kCmdZoom);
        gProgramZoom = zoom ? zoom->execute : nullptr;
        std::vector<TCommandExecutor> recorders;
        for (int32_t id : {kCmdSaveDocument, kCmdShowZoomDialog, kCmdZoom}) {
            TCommandExecutor recorder;
            recorder.first = recorder.last = id;
            recorder.execute = RecordCommand;
            recorders.push_back(recorder);
        }
        recorders.insert(recorders.end(), executors_.begin(), executors_.end());
        RestoreCommandExecutors(recorders);
        doc_ = std::make_unique<TDoc>(true);
        SetActiveDoc(doc_.get());
        InvalidateCommandContext();
        bar_ = std::make_unique<TStatusBar>(nullptr);
        bar_->SetBounds(0, 0, 873, 22);
        bar_->UpdateLayout();
    }
    void TearDown() override {
        bar_.reset();
        SetActiveDoc(nullptr);
        doc_.reset();
        RestoreCommandExecutors(executors_);
        InvalidateCommandContext();
    }
    // Save is enabled while the document needs saving.
    void Modify() {
        doc_->SetModified(true);
        InvalidateCommandContext();
    }
    void Click(int32_t x, int32_t y) {
        bar_->HandleButtonDown(x, y);
        bar_->HandleButtonUp(x, y);
    }
    TPoint32 Middle(const TRect& r) const { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    TOptionsScope options_;
    std::vector<TCommandExecutor> executors_;
    TSeamScope<TTickClockTestHooks> clock_{{[] { return gClock; }}};
    std::unique_ptr<TDoc> doc_;
    std::unique_ptr<TStatusBar> bar_;
};

}  // namespace

TEST_F(StatusBarTest, NarrowingHidesThirteenThenTwelveAndKeepsTheRightGroupAtTheEdge) {
    const struct {
        int32_t width;
        uint32_t hidden;
    } cases[] = {{873, 0}, {872, 1u << 13}, {771, (1u << 13) | (1u << 12)}, {873, 0}};
    bar_->SetBounds(0, 0, cases[0].width, 22);
    bar_->UpdateLayout();
    const TRect group = bar_->SectionRect(14);  // the right group starts with 14 and keeps its place at the edge
    ASSERT_LT(group.left, group.right);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        bar_->SetBounds(0, 0, c.width, 22);
        bar_->UpdateLayout();
        EXPECT_EQ(bar_->AutoHidden, c.hidden);
        EXPECT_EQ(bar_->SectionRect(18).right, c.width);
        EXPECT_EQ(bar_->SectionRect(14).Width(), group.Width());
        EXPECT_EQ(c.width - bar_->SectionRect(14).left, cases[0].width - group.left);
    }
}

TEST_F(StatusBarTest, TheThumbClickedTwiceWithinTheDoubleClickTimeOpensTheZoomDialog) {
    const uint32_t doubleClick = GetDoubleClickTime();
    for (uint32_t gap : {uint32_t{1}, doubleClick, doubleClick + 1}) {
        SCOPED_TRACE(gap);
        gRan.clear();
        bar_->LastThumbClickTick = 0;
        const TPoint32 thumb = Middle(bar_->Slider().thumb);
        Click(thumb.x, thumb.y);
        gClock += gap;
        Click(thumb.x, thumb.y);
        EXPECT_EQ(gRan, gap <= doubleClick ? std::vector<int32_t>{6200} : std::vector<int32_t>{});
    }
}

TEST_F(StatusBarTest, DraggingTheThumbNearTheMiddleGivesExactlyOneHundred) {
    doc_->zoom = 150;
    bar_->Zoom = 150;
    const TZoomSlider slider = bar_->Slider();
    const TPoint32 thumb = Middle(slider.thumb);
    const int32_t middle = slider.track.left + slider.half;
    bar_->HandleButtonDown(thumb.x, thumb.y);
    bar_->HandleMouseMove(middle + 2, thumb.y);
    EXPECT_EQ(doc_->zoom, 100);
    bar_->HandleMouseMove(slider.track.right - 1, thumb.y);
    EXPECT_EQ(doc_->zoom, 500);
    bar_->HandleButtonUp(slider.track.right - 1, thumb.y);
    EXPECT_EQ(gZooms, (std::vector<int32_t>{100, 500}));
    EXPECT_EQ(gRan, (std::vector<int32_t>{206100, 206100}));
    bar_->HandleMouseMove(middle, thumb.y);  // released: the zoom no longer follows
    EXPECT_EQ(doc_->zoom, 500);
}

TEST_F(StatusBarTest, AHeldZoomButtonRepeatsAfter350msThenEvery50ms) {
    const TPoint32 plus = Middle(bar_->Slider().plus);
    bar_->HandleButtonDown(plus.x, plus.y);
    const struct {
        uint32_t at;
        int32_t zoom;
    } steps[] = {{350, 100}, {351, 110}, {401, 110}, {402, 120}, {453, 130}};
    for (const auto& s : steps) {
        gClock = 1000 + s.at;
        bar_->RepeatZoomStep();
        EXPECT_EQ(doc_->zoom, s.zoom) << s.at;
    }
    bar_->HandleButtonUp(plus.x, plus.y);  // the steps were the click: no extra one
    EXPECT_EQ(doc_->zoom, 130);
    const TPoint32 minus = Middle(bar_->Slider().minus);
    Click(minus.x, minus.y);
    EXPECT_EQ(doc_->zoom, 120);
}

TEST_F(StatusBarTest, TheModifiedSectionRunsSaveOnlyWhileSaveIsEnabled) {
    const TPoint32 modified = Middle(bar_->SectionRect(ssModified));
    Click(modified.x, modified.y);
    EXPECT_TRUE(gRan.empty());
    Modify();
    Click(modified.x, modified.y);
    const TPoint32 zoom = Middle(bar_->SectionRect(ssZoom));
    Click(zoom.x, zoom.y);
    const TPoint32 icons = Middle(bar_->SectionRect(ssIcons));  // not clickable
    Click(icons.x, icons.y);
    EXPECT_EQ(gRan, (std::vector<int32_t>{180, 6200}));
    SetActiveDoc(nullptr);  // without a document nothing is hot or clickable
    Click(zoom.x, zoom.y);
    EXPECT_EQ(gRan.size(), 2u);
}

// While the bookmark list is open over the bar no section lights up or takes a click; once it has closed they do.
TEST_F(StatusBarTest, WhileTheBookmarkListIsOpenNoSectionReactsToTheMouse) {
    Modify();
    const TPoint32 modified = Middle(bar_->SectionRect(ssModified));
    TStringList marks;
    marks.Add("first");
    TBrowseStrListForm* list = ShowBrowseList(marks, TPoint32{100, 100}, [](int32_t) {});
    ASSERT_NE(list, nullptr);
    bar_->HandleMouseMove(modified.x, modified.y);
    EXPECT_EQ(bar_->HotSection, kNoSection);
    Click(modified.x, modified.y);
    EXPECT_TRUE(gRan.empty());
    delete list;
    ASSERT_EQ(OpenBrowseList(), nullptr);
    bar_->HandleMouseMove(modified.x, modified.y);
    EXPECT_EQ(bar_->HotSection, ssModified);
    Click(modified.x, modified.y);
    EXPECT_EQ(gRan, std::vector<int32_t>{kCmdSaveDocument});
}

TEST_F(StatusBarTest, ProgressPositionIsClampedAndAnEmptyRangeIsHarmless) {
    bar_->ProgressMin = 0;
    bar_->ProgressMax = 40;
    bar_->SetProgressPosition(55);
    EXPECT_EQ(bar_->ProgressPos, 40);
    bar_->SetProgressPosition(-3);
    EXPECT_EQ(bar_->ProgressPos, 0);
    bar_->ProgressMax = 0;
    bar_->SetProgressPosition(7);
    EXPECT_EQ(bar_->ProgressPos, 0);
    EXPECT_EQ(ProgressCells(bar_->ProgressPos, bar_->ProgressMin, bar_->ProgressMax), 0);
}

TEST_F(StatusBarTest, SectionTexts) {
    doc_->zoom = 85;
    doc_->Modified = 1;
    doc_->BackgroundWords = 1234;
    EXPECT_EQ(StatusSectionText(*doc_, ssZoom), "85%");
    EXPECT_EQ(StatusSectionText(*doc_, ssModified), "Modified");
    EXPECT_EQ(StatusSectionText(*doc_, ssWords), "Words: 1 234");
    EXPECT_EQ(StatusSectionText(*doc_, ssCharsNoSpaces), "");  // not counted yet
    doc_->ViewMode = vmNormal;
    EXPECT_EQ(StatusSectionText(*doc_, ssPagePosition), "Sec 1/1");
}

// A paginated document of two sections on three pages with the caret in the second line of page 2, which
// starts section 2: the page and section, then the line on the page and the column (in the draft views the
// line counts the story's lines before the page too).
TEST_F(StatusBarTest, TheCaretsPageSectionLineAndColumn) {
    InitFormatsEngine();
    const std::string rtf = "{\\rtf1\\ansi One\\par\\sect Two first\\par Two second\\par\\page Three\\par}";
    rtftest::TReadResult read = rtftest::OpenThroughFrame(rtf, ffRtf, nullptr);
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    doc.ViewMode = vmPageLayout;
    doc.PaginateToEnd();
    ASSERT_EQ(3, doc.GetPageCount());
    ASSERT_EQ(2, doc.Sections.Count());
    int32_t second = -1;  // the index of the paragraph "Two second", the second line of page 2
    for (int32_t p = 0; p < doc.GetParCount() && second < 0; ++p) {
        std::wstring text;
        doc.GetParTextW(p, text);
        if (text.rfind(L"Two second", 0) == 0) second = p;
    }
    ASSERT_NE(second, -1) << "the document read holds the paragraph \"Two second\"";
    doc.MoveCaretTo(second, 4, kLineToLookUp, 0);
    ASSERT_EQ(1, doc.CaretPos.PageIndex);
    EXPECT_EQ("Page 2/3   Sec 2/2", StatusSectionText(doc, ssPagePosition));
    const std::string position = StatusSectionText(doc, ssLinePosition);
    EXPECT_EQ(0u, position.rfind("At ", 0)) << position;
    EXPECT_NE(std::string::npos, position.find("  Line 2  Col 5")) << position;
    // The first line of section 1's page is a line too, and "One" sits at the first page's top margin.
    doc.MoveCaretTo(0, 0, kLineToLookUp, 0);
    EXPECT_EQ("Page 1/3   Sec 1/2", StatusSectionText(doc, ssPagePosition));
    EXPECT_EQ("At " + FormatLengthInUnit(1440) + "  Line 1  Col 1", StatusSectionText(doc, ssLinePosition));
    doc.MoveCaretTo(second, 4, kLineToLookUp, 0);
    doc.ViewMode = vmNormal;
    EXPECT_EQ("Sec 2/2", StatusSectionText(doc, ssPagePosition));
    const std::string draft = StatusSectionText(doc, ssLinePosition);
    EXPECT_NE(std::string::npos, draft.find("   Col 5")) << draft;
    EXPECT_NE("Line 2   Col 5", draft) << "the lines of page 1 count too";
}

TEST_F(StatusBarTest, HintsBySectionAndSliderPart) {
    const TZoomSlider s = bar_->Slider();
    const int32_t y = (s.thumb.top + s.thumb.bottom) / 2;
    const int32_t trackX = s.track.left + s.half / 2;
    const struct {
        int32_t x;
        std::string hint;
    } cases[] = {
        {(s.minus.left + s.minus.right) / 2, "Zoom out"},
        {(s.plus.left + s.plus.right) / 2, "Zoom in"},
        {(s.thumb.left + s.thumb.right) / 2, "Zoom"},
        {trackX, "Zoom " + std::to_string(ZoomFromPoint(s, trackX)) + "%"},
        {(bar_->SectionRect(ssZoom).left + bar_->SectionRect(ssZoom).right) / 2,
         "Zoom level.\r\rClick to open the Zoom dialog."},
        {(bar_->SectionRect(ssIcons).left + bar_->SectionRect(ssIcons).right) / 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bar_->HintAt(c.x, y), c.hint) << c.x;
    THintInfo info;
    info.CursorPos = {trackX, y};
    EXPECT_EQ(bar_->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 0);
    EXPECT_TRUE(info.PlaceAbove);
    EXPECT_EQ(info.ReshowTimeout, 10);
    EXPECT_FALSE(info.HintStr.empty());
    info = THintInfo{};
    info.CursorPos = {(bar_->SectionRect(ssIcons).left + bar_->SectionRect(ssIcons).right) / 2, y};
    EXPECT_EQ(bar_->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 1);  // no text, no hint
}

// The writing target's section: its text follows the document's target; the hint adds a note while more text was
// removed than added; a click clears a reached target before the dialog opens; a reached target blinks at most
// every 500 ms and only while the section shows.
TEST_F(StatusBarTest, TheWritingTargetSection) {
    // The click opens the dialog; its box tells whether the document had a target then.
    bool targetWhenOpened = false;
    const auto clickOpens = [&](TPoint32 at) {
        TModalDriver driver("Writing Target",
                            {[&](HWND d) {
                                 targetWhenOpened = SendMessageA(TModalDriver::Control(d, "ChkBx"), BM_GETCHECK, 0,
                                                                 0) == BST_CHECKED;
                             },
                             TModalDriver::ClickOn("Cancel")});
        Click(at.x, at.y);
        return driver.Finished();
    };
    EXPECT_EQ("", StatusSectionText(*doc_, ssWritingTarget));
    doc_->WritingTargetValue = 500;
    doc_->WritingTargetKind = tuWords;
    SetWritingTargetProgress(*doc_, -20);
    EXPECT_EQ("   0 of 500 words   ", StatusSectionText(*doc_, ssWritingTarget));
    const TRect r = bar_->SectionRect(ssWritingTarget);
    ASSERT_LT(r.left, r.right);
    const TPoint32 at = Middle(r);
    const std::string hint =
        "Writing target.\r\rClick to specify the amount of words or characters that you want to add to this document.";
    EXPECT_EQ(hint + "\r\rNote: after setting the writing target, you removed more text than added.",
              bar_->HintAt(at.x, at.y));
    SetWritingTargetProgress(*doc_, 20);
    EXPECT_EQ(hint, bar_->HintAt(at.x, at.y));

    // Not reached: the click opens the dialog on the target as it is.
    EXPECT_TRUE(clickOpens(at));
    EXPECT_TRUE(targetWhenOpened);

    // Reached: blinking while shown, at most every 500 ms.
    SetWritingTargetProgress(*doc_, kTargetReached);
    EXPECT_EQ("   500 of 500 words   ", StatusSectionText(*doc_, ssWritingTarget));
    bar_->LastBlinkTick = gClock;
    const uint8_t phase = bar_->BlinkPhase;
    gClock += 499;
    EXPECT_FALSE(bar_->BlinkWritingTarget());
    gClock += 1;
    EXPECT_TRUE(bar_->BlinkWritingTarget());
    EXPECT_NE(phase, bar_->BlinkPhase);
    Options().view.sbarPanels &= ~(1 << ssWritingTarget);
    gClock += 1000;
    EXPECT_FALSE(bar_->BlinkWritingTarget()) << "the section is not shown";
    Options().view.sbarPanels |= 1 << ssWritingTarget;
    bar_->UpdateLayout();

    // The click clears the reached target, then opens the dialog.
    EXPECT_TRUE(clickOpens(at));
    EXPECT_FALSE(targetWhenOpened);
    EXPECT_FALSE(bar_->BlinkWritingTarget()) << "nothing reached any more";
}
