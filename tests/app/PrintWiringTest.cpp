// File > Print through the program's own start-up wiring: the command prints the active document with the print
// dialog's choices, and margins the printer cannot reach ask the layout's question before anything is sent.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandWiringStartup.h"
#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "layout/view/DocView.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/SheetOutput.h"

namespace {

class TRecorder : public TPrintSink {
public:
    bool StartJob() override {
        log += "[";
        return true;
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
    void PaintPage(int32_t page, int32_t slot) override { log += std::to_string(page + 1) + "@" + std::to_string(slot); }
    std::string log;
};

TRecorder gRecorder;
int32_t gLayout = 0;
std::vector<std::string> gAsked;
int gAnswer = mrCancel;

bool TwoASide(TDoc&, TPrintRequest& request) {
    request.layoutIndex = gLayout;
    return true;
}
TPrintSink* Recorder(TDoc&, const TPrintRequest&) {
    return &gRecorder;
}
// A printer that cannot print within 1500 twips of the paper's edge, a little more than the page's inch margins.
TTwipsMargins InchBand(const TSheetSize&) {
    return {1500, 1500, 1500, 1500};
}
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

class PrintWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }
    void SetUp() override {
        InstallSeams();
        doc = std::make_unique<TDoc>(true);
        doc->SetUpNewDocument();
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
    }
    void TearDown() override {
        SetActiveDoc(nullptr);
        doc.reset();
        RemoveSeams();
    }
    TOptionsScope options_;
    std::unique_ptr<TDoc> doc;
};

TEST_F(PrintWiringTest, PrintAsksAboutMarginsOutsideThePrintableAreaAndCancelSendsNothing) {
    // After the wiring, which installs the program's own message box.
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{TwoASide, Recorder, InchBand}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{Answer}};
    const TCommandHook print = CommandHook(kCmdPrintDocument);
    ASSERT_NE(nullptr, print);
    ASSERT_EQ(doc.get(), Answers<TCommandServices>().activeDoc());
    doc->PaginateToEnd();
    ASSERT_GT(doc->GetPageCount(), 0);
    struct TCase {
        int32_t layout;
        int answer;
        const char* log;
        const char* opening;
    } cases[] = {
        {1, mrCancel, "", "One or more of your document page margins are too small"},
        {1, mrYes, "[(1@0)]", "One or more of your document page margins are too small"},
        {0, mrNo, "[(1@0)]", "The margins of section 1 are set outside"},
    };
    for (const TCase& c : cases) {
        gRecorder = TRecorder{};
        gAsked.clear();
        gLayout = c.layout;
        gAnswer = c.answer;
        print(kCmdPrintDocument);
        EXPECT_EQ(c.log, gRecorder.log) << c.layout << " " << c.answer;
        ASSERT_EQ(1u, gAsked.size());
        EXPECT_EQ(0u, gAsked[0].find(c.opening)) << gAsked[0];
        EXPECT_FALSE(PrintingInProgress());
    }
}

}  // namespace
