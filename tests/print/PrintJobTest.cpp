// The print job on a document: the page list it sends, what it shows when the printer refuses, and what it
// puts back; and the pages as the printer end draws them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "FormSteps.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/dialogs/DlgButtons.h"
#include "foundation/interaction/Progress.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "graphics/GraphicsTestSupport.h"
#include "layout/PaginationTestSupport.h"
#include "layout/paint/DisplayFreeze.h"
#include "layout/pagination/Pagination.h"
#include "formats/FormatsEngine.h"
#include "print/PagePrinter.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/TwoSidedPrompt.h"

namespace printjobtest {

namespace {

// Pages as 1-based numbers, "(" ")" a printer page, "[" "]" a job.
class TJobRecorder : public TPrintSink {
public:
    bool StartJob() override {
        log += "[";
        printingDuringJob = PrintingInProgress();
        frozenDuringJob = DisplayFrozen();
        if (HBITMAP copy = DisplaySnapshot()) {
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, copy);
            snapshotPixel = GetPixel(dc, 20, 20);
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        whiteSpaceHiddenDuringJob = (DisplayFlags() & dfHideWhiteSpace) != 0;
        return !refuse;
    }
    void EndJob() override { log += "]"; }
    void AbortJob() override { log += "abort"; }
    bool StartPage() override {
        log += "(";
        return true;
    }
    bool EndPage() override {
        log += ")";
        return true;
    }
    void PaintPage(int32_t page, int32_t) override { log += std::to_string(page + 1); }
    void PrepareSheet(int32_t page) override { prepared.push_back(page); }
    std::string log;
    std::vector<int32_t> prepared;
    bool refuse = false, printingDuringJob = false, whiteSpaceHiddenDuringJob = false, frozenDuringJob = false;
    COLORREF snapshotPixel = CLR_INVALID;
};

TJobRecorder gRecorder;
TPrintRequest gRequest;
bool gAnswerDialog = true;
std::vector<std::string> gMessages;

bool AnswerDialog(TDoc&, TPrintRequest& request) {
    request = gRequest;
    return gAnswerDialog;
}
TPrintSink* Recorder(TDoc&, const TPrintRequest&) {
    return &gRecorder;
}
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

class PrintJob : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        gRecorder = TJobRecorder{};
        gRequest = TPrintRequest{};
        gAnswerDialog = true;
        gMessages.clear();
        Add("First{8}");
        Add("Second{8}");
        Add("Third{2}");
    }
    pagetest::TPaginationScope pagination_;
    TOptionsScope options_;
    TSeamScope<TPrintTestHooks> hooks_{TPrintTestHooks{AnswerDialog, Recorder}};
    TSeamScope<TAskUserServices> asking_{TAskUserServices{RecordMessage}};
};

TEST_F(PrintJob, TheDialogsAnswersChooseThePagesAndTheirOrder) {
    struct TCase {
        const char* pages;
        int32_t copies;
        bool collate;
        TPageFilter filter;
        bool reverse;
        const char* log;
    } cases[] = {
        {"", 2, true, TPageFilter::all, false, "[(1)(2)(3)(1)(2)(3)]"},
        {"", 2, false, TPageFilter::all, false, "[(1)(1)(2)(2)(3)(3)]"},
        {"3, 1-2", 1, true, TPageFilter::all, false, "[(3)(1)(2)]"},
        {"1-3", 1, true, TPageFilter::odd, true, "[(3)(1)]"},
    };
    for (const TCase& c : cases) {
        gRecorder = TJobRecorder{};
        gRequest.pages = c.pages;
        gRequest.copies = c.copies;
        gRequest.collate = c.collate;
        gRequest.filter = c.filter;
        gRequest.reverse = c.reverse;
        PrintDocument(*doc);
        EXPECT_EQ(c.log, gRecorder.log) << c.pages;
        EXPECT_TRUE(gRecorder.printingDuringJob);
        EXPECT_FALSE(PrintingInProgress());
    }
    EXPECT_TRUE(gMessages.empty());
}

// The document is laid out for the printer while the job runs: the windows show the main window as it was, and
// paint for themselves again once the job is over.
TEST_F(PrintJob, WhileTheJobRunsTheDisplayShowsTheMainWindowAsItWas) {
    InitApplication();
    auto* main = new TForm(nullptr);
    main->SetBounds(40, 40, 320, 200);
    main->GetHandle();
    main->SetVisible(true);
    UpdateWindow(main->Handle());
    Application()->SetMainForm(main);
    const COLORREF mark = RGB(190, 20, 30);
    HDC window = GetDC(main->Handle());
    HBRUSH brush = CreateSolidBrush(mark);
    const RECT all{0, 0, 320, 200};
    FillRect(window, &all, brush);
    DeleteObject(brush);
    ReleaseDC(main->Handle(), window);

    PrintDocument(*doc);
    EXPECT_EQ("[(1)(2)(3)]", gRecorder.log);
    EXPECT_TRUE(gRecorder.frozenDuringJob);
    EXPECT_EQ(mark, gRecorder.snapshotPixel);
    EXPECT_FALSE(DisplayFrozen());
    EXPECT_EQ(nullptr, PrintSnapshot());
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(main->Handle(), &dirty, FALSE)) << "the windows paint afresh after the job";

    // A cancelled dialog leaves no copy behind.
    gAnswerDialog = false;
    PrintDocument(*doc);
    EXPECT_EQ(nullptr, PrintSnapshot());
    Application()->SetMainForm(nullptr);
    delete main;
}

TEST_F(PrintJob, EveryEndPutsTheViewBackAndClearsThePrintingFlag) {
    struct TCase {
        const char* name;
        bool answer;
        bool refuse;
        const char* pages;
        const char* message;  // nullptr: none
    } cases[] = {
        {"cancelled dialog", false, false, "", nullptr},
        {"invalid range", true, false, "5-3", kPageRangeInvalid},
        {"StartDoc refused", true, true, "", kPrintingFailed},
    };
    for (const TCase& c : cases) {
        doc->SetViewMode(vmNormal);
        gMessages.clear();
        gRecorder = TJobRecorder{};
        gRecorder.refuse = c.refuse;
        gAnswerDialog = c.answer;
        gRequest.pages = c.pages;
        SetLastError(0);
        PrintDocument(*doc);
        EXPECT_EQ(vmNormal, doc->ViewMode) << c.name;
        EXPECT_FALSE(PrintingInProgress()) << c.name;
        if (c.message) {
            ASSERT_EQ(1u, gMessages.size()) << c.name;
            EXPECT_EQ(c.message, gMessages[0]) << c.name;
        } else {
            EXPECT_TRUE(gMessages.empty()) << c.name;
        }
    }
    EXPECT_EQ("[", gRecorder.log);  // refused: no page, no EndDoc
}

std::string gProgress;
TEST_F(PrintJob, TheStatusBarCountsThePagesSent) {
    TSeamScope<TProgressServices> progress(TProgressServices{
        nullptr, [](int64_t maximum, const std::string& message) { gProgress = message + std::to_string(maximum); },
        [](int64_t position) { gProgress += " " + std::to_string(position); }, [] { gProgress += " end"; }});
    gProgress.clear();
    gRequest.copies = 2;
    PrintDocument(*doc);
    EXPECT_EQ("Printing...6 1 2 3 4 5 6 end", gProgress);
}

// The printer is set to each side's sheet before that side starts: the job's status-bar wrapper passes it on.
TEST_F(PrintJob, EachSideIsSetUpForTheSheetOfItsFirstPage) {
    gRequest.layoutIndex = 1;  // 2 pages a side
    PrintDocument(*doc);
    EXPECT_EQ("[(12)(3)]", gRecorder.log);
    EXPECT_EQ((std::vector<int32_t>{0, 2}), gRecorder.prepared);
}

uint32_t gDisplayFlags = 0;
std::string gWhiteSpaceLog;
uint32_t DisplayFlagsOfTest() {
    return gDisplayFlags;
}
void HideShowWhiteSpace() {
    gDisplayFlags ^= dfHideWhiteSpace;
    gWhiteSpaceLog += (gDisplayFlags & dfHideWhiteSpace) ? "hidden;" : "shown;";
}

// Hidden white space is shown for the job and hidden again however the job ends; shown white space is left alone.
TEST_F(PrintJob, HiddenWhiteSpaceIsShownForTheJobAndHiddenAgainAfterwards) {
    TViewServices view = Answers<TViewServices>();
    view.displayFlags = DisplayFlagsOfTest;
    TSeamScope<TViewServices> flags(view);
    TSeamScope<TPrintJobServices> job(TPrintJobServices{nullptr, HideShowWhiteSpace});
    struct TCase {
        const char* name;
        bool hidden, dialogOk;
        const char* toggles;
        const char* log;
    } cases[] = {
        {"hidden, printed", true, true, "shown;hidden;", "[(1)(2)(3)]"},
        {"hidden, dialog cancelled", true, false, "shown;hidden;", ""},
        {"shown, printed", false, true, "", "[(1)(2)(3)]"},
    };
    for (const TCase& c : cases) {
        gDisplayFlags = c.hidden ? dfHideWhiteSpace : 0;
        gWhiteSpaceLog.clear();
        gRecorder = TJobRecorder{};
        gRecorder.whiteSpaceHiddenDuringJob = true;
        gAnswerDialog = c.dialogOk;
        doc->SetViewMode(vmNormal);
        PrintDocument(*doc);
        EXPECT_EQ(c.toggles, gWhiteSpaceLog) << c.name;
        EXPECT_EQ(c.log, gRecorder.log) << c.name;
        if (c.dialogOk) EXPECT_FALSE(gRecorder.whiteSpaceHiddenDuringJob) << c.name;
        EXPECT_EQ(c.hidden, (gDisplayFlags & dfHideWhiteSpace) != 0) << c.name;
        EXPECT_EQ(vmNormal, doc->ViewMode) << c.name;
    }
}

TDoc* gSinkDoc = nullptr;
TPrintSink* RecorderOfDocument(TDoc& printed, const TPrintRequest&) {
    gSinkDoc = &printed;
    return &gRecorder;
}

// Printing the selection prints a copy of it on pages of its own; the document keeps its pages and its text.
// Asked without a selection, the document prints.
TEST_F(PrintJob, TheSelectionPrintsFromACopyOfItAndLeavesTheDocumentAlone) {
    InitFormatsEngine();
    TSeamScope<TPrintTestHooks> hooks(TPrintTestHooks{AnswerDialog, RecorderOfDocument});
    struct TCase {
        const char* name;
        bool select;
        const char* log;
        bool copy;
    } cases[] = {
        {"a word of page 2 selected", true, "[(1)]", true},
        {"nothing selected", false, "[(1)(2)(3)]", false},
    };
    for (const TCase& c : cases) {
        doc->PaginateToEnd();
        if (c.select) doc->Select(1, 0, 1, 6);  // "Second"
        else doc->Select(0, 0, 0, 0);
        ASSERT_EQ(c.select, doc->HasSelection()) << c.name;
        gRecorder = TJobRecorder{};
        gSinkDoc = nullptr;
        gRequest.selection = true;
        PrintDocument(*doc);
        EXPECT_EQ(c.log, gRecorder.log) << c.name;
        ASSERT_NE(nullptr, gSinkDoc) << c.name;
        EXPECT_EQ(c.copy, gSinkDoc != doc.get()) << c.name;
        EXPECT_EQ(3, doc->GetPageCount()) << c.name;
        EXPECT_EQ(0u, doctest::Dump(*doc->GetPar(1)).find("Second")) << c.name;
        EXPECT_FALSE(PrintingInProgress()) << c.name;
    }
}

TEST_F(PrintJob, ALandscapeBookletSaysWhyAndPrintsNothing) {
    SetPage(Section(0), 8640, 4320);
    gRequest.printer = L"Laser";
    Options().print.prnDuplexInfoEx = "Laser||000";  // its two-sided options are known
    gRequest.twoSided = gRequest.booklet = true;
    gRequest.layoutIndex = 1;  // two landscape pages go one above the other: one column
    PrintDocument(*doc);
    EXPECT_EQ("", gRecorder.log);
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kLandscapeBooklet, gMessages[0]);
}

// Manual two-sided printing follows the printer's stored answers: the prompts before each pass, the order of the
// passes; a duplex printer prints without them. The three pages make 2 sheets.
TEST_F(PrintJob, TwoSidedPrintingFollowsThePrintersAnswers) {
    using P = TTwoSidePrintFrm;
    struct TCase {
        const char* stored;
        bool okSecond;
        const char* log;
        int prompts;
    } cases[] = {
        {"Laser||000", true, "[()(3)(1)][(2)]", 2},
        {"Laser||001", true, "[(1)(3)()][(2)]", 2},
        {"Laser||003", true, "[()(2)][(3)(1)]", 2},
        {"Laser||001", false, "[(1)(3)()]", 2},  // the second prompt cancelled: the first pass is out
        {"Laser||100", true, "[(1)(2)(3)]", 0},  // a duplex printer turns the sheets itself
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stored);
        gRecorder = TJobRecorder{};
        gRequest.printer = L"Laser";
        gRequest.twoSided = true;
        Options().print.prnDuplexInfoEx = c.stored;
        std::vector<std::string> labels;
        auto answer = [&labels](bool ok) {
            return [&labels, ok](P& p) {
                labels.push_back(p.PageCtrl->ActivePage() == p.StepASheet ? "A" : "B");
                printtest::Click(p.DlgButtons()->Button(ok ? dbOK : dbCancel));
            };
        };
        {
            printtest::TFormSteps<P> driver({answer(true), answer(c.okSecond)});
            PrintDocument(*doc);
        }
        EXPECT_EQ(c.log, gRecorder.log);
        EXPECT_EQ(c.prompts, static_cast<int>(labels.size()));
        if (c.prompts == 2) {
            EXPECT_EQ((std::vector<std::string>{"A", "B"}), labels);
        }
        EXPECT_FALSE(PrintingInProgress());
    }
    EXPECT_TRUE(gMessages.empty());
}

// Three pages make two sheets; two copies, four: the first prompt asks for them all.
TEST_F(PrintJob, TheFirstPromptCountsTheSheetsOfEveryCopy) {
    gRequest.printer = L"Laser";
    gRequest.twoSided = true;
    gRequest.copies = 2;
    Options().print.prnDuplexInfoEx = "Laser||000";
    std::string asked;
    printtest::TFormSteps<TTwoSidePrintFrm> driver({[&asked](TTwoSidePrintFrm& p) {
        asked = p.Step1Lbl->GetCaption();
        printtest::Click(p.DlgButtons()->Button(dbCancel));
    }});
    PrintDocument(*doc);
    EXPECT_EQ("Please place 4 blank paper sheet(s) in the input tray of your printer, then click OK.", asked);
    EXPECT_EQ("", gRecorder.log);
}

TEST_F(PrintJob, TwoSidedPrintingCancelledAtTheFirstPromptPrintsNothing) {
    gRequest.printer = L"Laser";
    gRequest.twoSided = true;
    Options().print.prnDuplexInfoEx = "Laser||001";
    printtest::TFormSteps<TTwoSidePrintFrm> driver(
        {[](TTwoSidePrintFrm& p) { printtest::Click(p.DlgButtons()->Button(dbCancel)); }});
    PrintDocument(*doc);
    EXPECT_EQ("", gRecorder.log);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(PrintingInProgress());
}

TEST_F(PrintJob, WithoutAPrinterContextTheJobCannotStart) {
    TSeamScope<TPrintTestHooks> noSink(TPrintTestHooks{AnswerDialog, nullptr});
    PrintDocument(*doc);
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kCannotInitPrinter, gMessages[0]);
    EXPECT_FALSE(PrintingInProgress());
}

// The printer in these tests cannot print within 1000 twips of the paper's edge; the pages' margins are 720.
TTwipsMargins WideBand(const TSheetSize&) {
    return {1000, 1000, 1000, 1000};
}
int gMarginAnswer = mrCancel;
int AnswerMarginQuestion(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return gMarginAnswer;
}

TEST_F(PrintJob, MarginsThePrinterCannotReachAskFirstAndCancelPrintsNothing) {
    TSeamScope<TPrintTestHooks> hooks(TPrintTestHooks{AnswerDialog, Recorder, WideBand});
    TSeamScope<TAskUserServices> asking(TAskUserServices{AnswerMarginQuestion});
    struct TCase {
        int answer;
        int32_t layout;
        const char* log;
        const char* opening;  // the question's first words
    } cases[] = {
        {mrCancel, 0, "", "The margins of section 1 are set outside"},
        {mrNo, 0, "[(1)(2)(3)]", "The margins of section 1 are set outside"},
        {mrYes, 0, "[(1)(2)(3)]", "The margins of section 1 are set outside"},
        {mrCancel, 1, "", "One or more of your document page margins are too small"},
    };
    for (const TCase& c : cases) {
        gRecorder = TJobRecorder{};
        gMessages.clear();
        gMarginAnswer = c.answer;
        gRequest.layoutIndex = c.layout;
        doc->SetViewMode(vmNormal);
        PrintDocument(*doc);
        EXPECT_EQ(c.log, gRecorder.log) << c.answer;
        ASSERT_EQ(1u, gMessages.size()) << c.answer;
        EXPECT_EQ(0u, gMessages[0].find(c.opening)) << gMessages[0];
        EXPECT_EQ(vmNormal, doc->ViewMode);
        EXPECT_FALSE(PrintingInProgress());
    }
}

TEST_F(PrintJob, MarginsInsideThePrintableAreaAskNothing) {
    TSeamScope<TPrintTestHooks> hooks(TPrintTestHooks{AnswerDialog, Recorder, [](const TSheetSize&) {
                                                          return TTwipsMargins{720, 720, 720, 720};
                                                      }});
    PrintDocument(*doc);
    EXPECT_EQ("[(1)(2)(3)]", gRecorder.log);
    EXPECT_TRUE(gMessages.empty());
}

// Ink (not white) pixels of the surface in x0..x1.
int InkBetween(const TDibSurface& s, int x0, int x1, int height) {
    int ink = 0;
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x) ink += s.At(x, y) != 0xFFFFFF ? 1 : 0;
    return ink;
}

TEST_F(PrintJob, ThePrinterEndDrawsEachPageInItsSlot) {
    doc->PaginateToEnd();
    ASSERT_GE(doc->GetPageCount(), 3);
    // A bitmap stands in for the sheet: two slots side by side.
    TDibSurface sheet(600, 300);
    TPrinterSink sink(sheet.dc(), *doc, L"test", 2, 1);
    sink.PaintPage(0, 1);
    GdiFlush();
    EXPECT_EQ(0, InkBetween(sheet, 0, 300, 300));
    EXPECT_GT(InkBetween(sheet, 300, 600, 300), 0);
    sheet.Fill(0xFFFFFF);
    sink.PaintPage(1, 0);
    GdiFlush();
    EXPECT_GT(InkBetween(sheet, 0, 300, 300), 0);
    EXPECT_EQ(0, InkBetween(sheet, 300, 600, 300));
    EXPECT_EQ(0, doc->Printing);
}

// Ink pixels in a box of the surface.
int InkIn(const TDibSurface& s, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink += s.At(x, y) != 0xFFFFFF ? 1 : 0;
    return ink;
}

// A landscape page sharing a side with portrait ones is turned: the top of its text (the page's first line)
// comes to lie along the slot's left edge, its first words at the bottom.
TEST_F(PrintJob, ALandscapePageAmongPortraitOnesPrintsTurned) {
    SetPage(Section(0), 8640, 4320);
    Section(0)->PageParams.Orientation = 1;
    doc->PaginateToEnd();
    TDibSurface sheet(600, 300);
    TPrinterSink sink(sheet.dc(), *doc, L"test", 2, 1);
    sink.allLandscape = true;  // all pages landscape: drawn as they are, wider than high
    sink.PaintPage(0, 0);
    GdiFlush();
    const int upright = InkIn(sheet, 0, 0, 300, 300);
    ASSERT_GT(upright, 0);
    // Upright, its text starts near the slot's top left.
    EXPECT_GT(InkIn(sheet, 0, 0, 150, 150), 0);
    sheet.Fill(0xFFFFFF);
    sink.allLandscape = false;
    sink.PaintPage(0, 0);
    GdiFlush();
    // Turned, the page stands 300 high and 150 wide in its slot; its text's first words sit at the bottom left.
    EXPECT_GT(InkIn(sheet, 75, 150, 150, 300), 0);
    EXPECT_EQ(0, InkIn(sheet, 150, 0, 300, 300));
    EXPECT_EQ(0, InkIn(sheet, 75, 0, 225, 40));  // nothing along the top, where the page's right edge lies
}

}  // namespace

}  // namespace printjobtest
