// Envelopes on paper: the size list, the feed methods' placement, the order of copies, and the envelope job on
// a document of three envelopes with the printer replaced by a recorder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "layout/view/DocView.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "print/EnvelopePrinting.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/SheetOutput.h"

namespace envelopeprintingtest {

namespace {

TEST(EnvelopeSizes, ListItemsFollowTheEnvelopeEntriesEitherWayRound) {
    const struct {
        int32_t width, height;
        int item;
    } cases[] = {
        {9360, 5220, 5},      // the defaults: the 6 3/4 envelope
        {13680, 5940, 1},     // #10, long side first
        {5940, 13680, 1},     // #10 as the table stores it
        {13695, 5925, 1},     // within 20 twips
        {13710, 5940, 22},    // 30 twips off: custom
        {10000, 5220, 22},    // no listed size
        {13039, 6236, 21},    // the last entry, Italian
    };
    for (const auto& c : cases) EXPECT_EQ(c.item, EnvelopeSizeItem(c.width, c.height)) << c.width << "x" << c.height;
}

TEST(EnvelopeSizes, AnItemGivesItsLongSideAsWidthAndNamesItLongSideFirst) {
    int32_t w = 0, h = 0;
    ASSERT_TRUE(EnvelopeSizeOfItem(1, w, h));
    EXPECT_EQ(13680, w);
    EXPECT_EQ(5940, h);
    EXPECT_EQ("#10 Envelope, 9 1/2 x 4 1/8 in", EnvelopeSizeName(1));
    EXPECT_EQ("custom", EnvelopeSizeName(kEnvelopeSizeItems));
    EXPECT_FALSE(EnvelopeSizeOfItem(kEnvelopeSizeItems, w, h));
    EXPECT_FALSE(EnvelopeSizeOfItem(-1, w, h));
}

TEST(EnvelopeFeed, EachMethodPlacesTheEnvelopeOnThePrinterPage) {
    // A Letter page at 600 dpi and a 6 3/4 envelope (landscape sizes for the short-edge methods).
    const int32_t PW = 5100, PH = 6600, w = 3900, h = 2175;
    const struct {
        int method;
        bool faceUp;
        bool landscape;
        int32_t x, y;
    } cases[] = {
        {0, false, false, 0, 0},
        {1, false, false, (PW - w) / 2, 0},
        {2, true, false, PW - w, 0},
        {3, true, true, 0, PH - h},
        {3, false, true, 0, 0},
        {4, false, true, 0, (PH - h) / 2},
        {5, false, true, 0, PH - h},  // face down: against the bottom edge
        {5, true, true, 0, 0},        // face up: against the top
    };
    for (const auto& c : cases) {
        const TEnvelopePlacement p = PlaceEnvelope(c.method, c.faceUp, PW, PH, w, h);
        EXPECT_EQ(c.landscape, p.landscape) << c.method << c.faceUp;
        EXPECT_EQ(c.x, p.x) << c.method << c.faceUp;
        EXPECT_EQ(c.y, p.y) << c.method << c.faceUp;
    }
    // Halves truncate toward zero also when the envelope is the larger.
    EXPECT_EQ(-1, PlaceEnvelope(1, false, 100, 100, 103, 50).x);
}

// The long-edge methods print on a portrait sheet only when the envelope fits across it; an envelope of its own
// paper size is wider than that paper's short side and gets the sheet turned instead of cut.
TEST(EnvelopeFeed, ASheetTooNarrowForTheEnvelopeIsTurned) {
    struct TCase {
        const char* name;
        int method;
        int32_t width, paperShort;  // tenths of a millimetre
        bool landscape;
    } cases[] = {
        {"6 3/4 on its own paper, long edge first", 0, 1651, 921, true},
        {"6 3/4 on Letter, centred", 1, 1651, 2159, false},
        {"as wide as the paper, within 1 mm", 2, 2169, 2159, false},
        {"short edge first, any paper", 4, 1651, 2159, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.landscape, EnvelopeSheetLandscape(c.method, c.width, c.paperShort)) << c.name;
}

TEST(EnvelopeFeed, CopiesComeCollatedOrPageByPage) {
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 0, 1, 2}), EnvelopeCopyOrder(0, 2, 2, true));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1, 2, 2}), EnvelopeCopyOrder(0, 2, 2, false));
    EXPECT_EQ((std::vector<int32_t>{4}), EnvelopeCopyOrder(4, 4, 1, true));
    EXPECT_TRUE(EnvelopeCopyOrder(3, 2, 2, true).empty());
    EXPECT_TRUE(EnvelopeCopyOrder(0, 2, 0, true).empty());
}

// Pages as 1-based numbers, "(" ")" a printer page, "[" "]" the job.
class TEnvelopeRecorder : public TPrintSink {
public:
    bool StartJob() override {
        log += "[";
        printingDuringJob = PrintingInProgress();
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
    std::string log;
    bool refuse = false, printingDuringJob = false;
};

TEnvelopeRecorder gRecorder;
TPrintRequest gRequest;
bool gAnswer = true;
bool gWithSink = true;
std::vector<std::string> gMessages;

bool AnswerDialog(TDoc&, TPrintRequest& request) {
    request = gRequest;
    return gAnswer;
}
TPrintSink* Recorder(TDoc&, const TPrintRequest&) {
    return &gRecorder;
}
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

class EnvelopeJob : public testing::Test {
protected:
    void SetUp() override {
        gRecorder = TEnvelopeRecorder{};
        gRequest = TPrintRequest{};
        gAnswer = true;
        gMessages.clear();
        doc_.SetUpNewDocument();
        for (const char* address : {"Ann Smith\r\nOslo", "Bo Berg\r\nBergen", "Cy Dahl\r\nTromso"}) {
            RunOperation(doc_, TEnvelopeArgs{.address = address, .returnAddress = "Velmoran Ltd", .takeOnlySection = 1});
        }
        doc_.PaginateToEnd();
    }
    TDoc doc_{true};
    TOptionsScope options_;
    TSeamScope<TPrintTestHooks> hooks_{TPrintTestHooks{AnswerDialog, Recorder}};
    TSeamScope<TAskUserServices> asking_{TAskUserServices{RecordMessage}};
};

TEST_F(EnvelopeJob, ThreeEnvelopesMakeThreePagesPrintedInTheCopiesOrder) {
    ASSERT_EQ(3, doc_.GetPageCount());
    const struct {
        int32_t copies;
        bool collate;
        const char* log;
    } cases[] = {
        {2, true, "[(1)(2)(3)(1)(2)(3)]"},
        {2, false, "[(1)(1)(2)(2)(3)(3)]"},
        {1, true, "[(1)(2)(3)]"},
    };
    for (const auto& c : cases) {
        gRecorder = TEnvelopeRecorder{};
        gRequest.copies = c.copies;
        gRequest.collate = c.collate;
        EXPECT_TRUE(PrintEnvelopes(doc_, 0, 2, TEnvelopeFeed{}));
        EXPECT_EQ(c.log, gRecorder.log);
        EXPECT_TRUE(gRecorder.printingDuringJob);
        EXPECT_FALSE(PrintingInProgress());
    }
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(EnvelopeJob, CancelAndARefusedJobPrintNothingAndClearTheFlag) {
    gAnswer = false;
    EXPECT_FALSE(PrintEnvelopes(doc_, 0, 2, TEnvelopeFeed{}));
    EXPECT_EQ("", gRecorder.log);
    EXPECT_TRUE(gMessages.empty());

    gAnswer = true;
    gRecorder.refuse = true;
    SetLastError(0);
    EXPECT_FALSE(PrintEnvelopes(doc_, 0, 2, TEnvelopeFeed{}));
    EXPECT_EQ("[", gRecorder.log);
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kPrintingFailed, gMessages[0]);
    EXPECT_FALSE(PrintingInProgress());
}

TEST_F(EnvelopeJob, NoPrinterContextSaysSoAndPrintsNothing) {
    TSeamScope<TPrintTestHooks> dialogOnly{TPrintTestHooks{AnswerDialog, nullptr}};
    EXPECT_FALSE(PrintEnvelopes(doc_, 0, 2, TEnvelopeFeed{}));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kCannotInitPrinter, gMessages[0]);
    EXPECT_FALSE(PrintingInProgress());
}

TEST_F(EnvelopeJob, TheCaretOnAnEnvelopePageFindsIt) {
    TDocRangeRec main;
    doc_.GetMainTextRange(main);
    doc_.MoveCaretTo(main.EndPos.ParIndex, 0, 0, 4);
    EXPECT_EQ(2, EnvelopePageAtCaret(doc_));
    TDoc plain(true);
    plain.SetUpNewDocument();
    plain.PaginateToEnd();
    EXPECT_EQ(-1, EnvelopePageAtCaret(plain));
}

// With a selection over envelopes 1 to 3 all three print; without one, the caret's page alone.
TEST_F(EnvelopeJob, TheSelectedEnvelopesAreThePagesOfTheSelection) {
    TDocRangeRec main;
    doc_.GetMainTextRange(main);
    doc_.Select(0, 0, main.EndPos.ParIndex, 0);
    int32_t first = -1, last = -1;
    ASSERT_TRUE(SelectedEnvelopePages(doc_, first, last));
    EXPECT_EQ(0, first);
    EXPECT_EQ(2, last);
    doc_.MoveCaretTo(main.EndPos.ParIndex, 0, 0, 4);
    ASSERT_TRUE(SelectedEnvelopePages(doc_, first, last));
    EXPECT_EQ(2, first);
    EXPECT_EQ(2, last);
}

// A document of text with envelopes attached: the job prints the text's pages, then asks whether to print the
// envelopes too; Yes runs the envelope command on the envelope pages selected. A job that failed asks nothing.
int gEnvelopeAnswer = mrNo;
int AnswerEnvelopeQuestion(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return text.rfind("The active document has envelope(s) attached.", 0) == 0 ? gEnvelopeAnswer : mrOK;
}
std::string gEnvelopeCommand;
void RecordEnvelopeCommand(TDoc& doc) {
    int32_t first = -1, last = -1;
    gEnvelopeCommand = SelectedEnvelopePages(doc, first, last)
                           ? std::to_string(first + 1) + "-" + std::to_string(last + 1)
                           : std::string("no envelopes selected");
}

TEST(PrintJobEnvelopes, AfterThePagesTheAttachedEnvelopesAreOffered) {
    struct TCase {
        const char* name;
        int answer;
        bool refuse;
        const char* log;
        size_t questions;        // the envelope question asked
        const char* command;     // the envelope command's selection; "" not run
    } cases[] = {
        {"Yes", mrYes, false, "[(1)]", 1, "2-3"},
        {"No", mrNo, false, "[(1)]", 1, ""},
        {"StartDoc refused", mrYes, true, "[", 0, ""},
    };
    for (const TCase& c : cases) {
        TOptionsScope options;
        TDoc doc(true);
        doc.SetUpNewDocument();
        for (const char* address : {"Ann Smith\r\nOslo", "Bo Berg\r\nBergen"})
            RunOperation(doc, TEnvelopeArgs{.address = address, .returnAddress = "", .takeOnlySection = 0});
        doc.PaginateToEnd();
        ASSERT_EQ(3, doc.GetPageCount()) << c.name;
        gRecorder = TEnvelopeRecorder{};
        gRecorder.refuse = c.refuse;
        gRequest = TPrintRequest{};
        gAnswer = true;
        gMessages.clear();
        gEnvelopeAnswer = c.answer;
        gEnvelopeCommand.clear();
        TSeamScope<TPrintTestHooks> hooks(TPrintTestHooks{AnswerDialog, Recorder});
        TSeamScope<TAskUserServices> asking(TAskUserServices{AnswerEnvelopeQuestion});
        TSeamScope<TPrintJobServices> job(TPrintJobServices{RecordEnvelopeCommand});
        SetLastError(0);
        PrintDocument(doc);
        EXPECT_EQ(c.log, gRecorder.log) << c.name;
        size_t asked = 0;
        for (const std::string& m : gMessages) asked += m.rfind("The active document has envelope(s)", 0) == 0 ? 1 : 0;
        EXPECT_EQ(c.questions, asked) << c.name;
        EXPECT_EQ(c.command, gEnvelopeCommand) << c.name;
        EXPECT_FALSE(PrintingInProgress()) << c.name;
    }
}

}  // namespace

}  // namespace envelopeprintingtest
