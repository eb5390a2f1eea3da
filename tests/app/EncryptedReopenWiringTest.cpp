// An encrypted document reopened through the program's own wiring while its password question runs as a modal
// dialog does: the messages, timers and idle work of the program go on meanwhile. The document must come up
// as it was saved: its text, one page, the caret on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/IdleWork.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/streams/EncryptionManager.h"
#include "layout/view/DocView.h"

namespace encryptedreopenwiringtest {

namespace {

constexpr char kPassword[] = "Secret99";
constexpr char kText[] = "The sealed letter.";

std::string ParText(TDoc& doc, int32_t par) {
    std::wstring w;
    doc.GetParTextW(par, w);
    std::string s(w.begin(), w.end());
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

int gAsked = 0;

// The program's loop for a while: its queue served, its idle work and its timers run.
void RunTheLoop() {
    for (int round = 0; round < 5; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        AppIdle();
        for (const TMainTimerRow& timer : kMainTimers) MainWindowTimer(timer.id);
        Sleep(20);
    }
}

// The password typed while the modal dialog lets the program run meanwhile.
bool AskWhilePumping(const std::string&, std::string& password) {
    ++gAsked;
    RunTheLoop();
    password = kPassword;
    return true;
}

class EncryptedReopenWiringTest : public apptest::TStartedProgram {
protected:
    EncryptedReopenWiringTest() : TStartedProgram(AnswerOk) {}

    // A document saved encrypted by the program, then closed.
    std::string SavedEncrypted() {
        TDoc* doc = OpenRtf("letter.rtf", std::string("{\\rtf1\\ansi ") + kText + "\\par}");
        EXPECT_NE(doc, nullptr);
        if (!doc) return {};
        const std::string path = folder_ + "letter.cod";
        doc->FileName = path;
        doc->Password = GetEncryptionManager().ProtectString(kPassword);
        doc->SetModified(true);
        TDocSavingOptions options;
        options.FormatId = ffEncrypted;
        doc->GetWholeRange(options.Range);
        EXPECT_EQ(0, doc->Save(options)) << "written";
        RemoveAllDocuments();
        return path;
    }
};

TEST_F(EncryptedReopenWiringTest, ReopensAsSavedWhileTheProgramRunsDuringThePasswordQuestion) {
    const std::string path = SavedEncrypted();
    ASSERT_FALSE(path.empty());
    form_->Show();  // the new document's window can be painted while the question is up
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.askOpenPassword = AskWhilePumping;
    dialogs.rememberedPassword = nullptr;
    TSeamScope<TDocDialogServices> scope(dialogs);
    gAsked = 0;
    ASSERT_TRUE(DocDispatcher()->OpenDocument(path, kFormatDetect, odOrdinary));
    EXPECT_EQ(1, gAsked) << "the password is asked once";
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->GetParCount(), 1);
    EXPECT_EQ(kText, ParText(*doc, 0));
    EXPECT_EQ(ffEncrypted, doc->FormatId);
    RunTheLoop();
    EXPECT_EQ(1, doc->GetPageCount()) << "one short paragraph fills one page";
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(0, doc->CaretPos.PageIndex) << "the caret on the page that holds the text";
    EXPECT_EQ(0, doc->View().ScrollY);
}

}  // namespace

}  // namespace encryptedreopenwiringtest
