// File > Print through the program's own start-up wiring: the command prints the active document with the print
// dialog's choices, margins the printer cannot reach ask the layout's question before anything is sent, and the
// fields print what they stand for now.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommandWiringStartup.h"
#include "ProgramDriver.h"
#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "document/services/DocServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/AskUser.h"
#include "layout/view/DocView.h"
#include "print/PrintJob.h"
#include "print/PrintState.h"
#include "print/SheetOutput.h"

namespace printwiringtest {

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
    ASSERT_EQ(doc.get(), ShellActiveDoc());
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

bool gDialogOk = true;
bool AnswerDialog(TDoc&, TPrintRequest&) {
    return gDialogOk;
}

std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// "Update fields on print" brings the main text's fields up to date before the pages go out, whether or not the
// dialog is then confirmed; a job that goes ahead stamps the document with its print time, which PRINTDATE
// shows. The stored results are those of before the document grew to three pages.
TEST_F(PrintWiringTest, PrintingUpdatesTheFieldsAndStampsThePrintTime) {
    TSeamScope<TPrintTestHooks> hooks{TPrintTestHooks{AnswerDialog, Recorder, nullptr}};
    TSeamScope<TAskUserServices> asking{TAskUserServices{Answer}};
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "fields.rtf";
    SaveStringToFile(path, "{\\rtf1\\ansi Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par Printed: "
                           "{\\field{\\*\\fldinst PRINTDATE}{\\fldrslt never}}\\par\\page Two\\par\\page Three\\par}");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    const std::string year = std::to_string(today.wYear);
    struct TCase {
        const char* name;
        bool updateOnPrint, dialogOk;
        const char* pages;      // the first paragraph afterwards
        bool stamped;           // the print time is set
        int printDate;          // the second paragraph: 1 this year's date, 0 still "never", -1 not checked
        const char* log;
    } cases[] = {
        {"printed, fields updated", true, true, "Pages: 3", true, 1, "[(1@0)(2@0)(3@0)]"},
        {"printed, fields left alone", false, true, "Pages: 1", true, 0, "[(1@0)(2@0)(3@0)]"},
        {"dialog cancelled", true, false, "Pages: 3", false, -1, ""},
    };
    const TCommandHook print = CommandHook(kCmdPrintDocument);
    ASSERT_NE(nullptr, print);
    for (const TCase& c : cases) {
        SetActiveDoc(nullptr);
        doc = apptest::ReadBack(path);
        ASSERT_NE(nullptr, doc) << c.name;
        doc->SetStateFlag(sfHeadless, false);
        SetActiveDoc(doc.get());
        ASSERT_EQ(0.0, doc->DocProps.Auto.Printed) << c.name;
        Options().general.flags = c.updateOnPrint ? kUpdateFieldsOnPrint : 0;
        gDialogOk = c.dialogOk;
        gRecorder = TRecorder{};
        gAsked.clear();
        print(kCmdPrintDocument);
        EXPECT_EQ(c.log, gRecorder.log) << c.name;
        EXPECT_TRUE(gAsked.empty()) << c.name << ": " << (gAsked.empty() ? "" : gAsked[0]);
        EXPECT_EQ(3, doc->GetPageCount()) << c.name;
        EXPECT_EQ(c.pages, Narrow(apptest::ParText(*doc, 0)).substr(0, 8)) << c.name;
        EXPECT_EQ(c.stamped, doc->DocProps.Auto.Printed > 0) << c.name;
        const std::string printed = Narrow(apptest::ParText(*doc, 1));
        if (c.printDate >= 0) {
            EXPECT_EQ(c.printDate == 1, printed.find(year) != std::string::npos) << c.name << ": " << printed;
            EXPECT_EQ(c.printDate == 0, printed.find("never") != std::string::npos) << c.name << ": " << printed;
        }
        EXPECT_FALSE(PrintingInProgress()) << c.name;
    }
    gDialogOk = true;
    SetActiveDoc(nullptr);
    doc.reset();
    DeleteFolderTree(folder);
}

}  // namespace

}  // namespace printwiringtest
