// The save seams the shell installs: the selection and clip commands get their hooks, the scratch copy of a
// selection comes from the clip bank, and the clip library has its folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/formats/SaveCommandsSupport.h"
#include "app/SaveSeams.h"
#include "app/Seams.h"
#include "tests/document/ActiveDocScope.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "formats/DocFileServices.h"
#include "foundation/files/Files.h"
#include "foundation/CommandIds.h"
#include "framework/FrameworkSettings.h"

namespace saveseamstest {

using namespace formatstest;
using namespace savetest;

namespace {

class TSaveSeamsScope {
public:
    TSaveSeamsScope() { InstallSaveSeams(); }
    ~TSaveSeamsScope() { RemoveSaveSeams(); }
};

class TAllSeamsScope {
public:
    TAllSeamsScope() { InstallSeams(); }
    ~TAllSeamsScope() { RemoveSeams(); }
};

TDoc* gActive = nullptr;
TDoc* ActiveDoc() {
    return gActive;
}

}  // namespace

TEST(SaveSeams, TheSelectionCommandsHaveHooksOnlyWhileInstalled) {
    const int32_t ids[] = {3680, 3700, 5250};
    for (int32_t id : ids) EXPECT_EQ(CommandHook(id), nullptr) << id;
    {
        TSaveSeamsScope seams;
        for (int32_t id : ids) EXPECT_NE(CommandHook(id), nullptr) << id;
        EXPECT_NE(Answers<TDocDialogServices>().chooseSaveEncoding, nullptr);
        EXPECT_NE(Answers<TDocDialogServices>().chooseTextEncoding, nullptr);
        ASSERT_NE(Answers<TDocFileServices>().clipLibraryFolder, nullptr);
        const std::string clips = Answers<TDocFileServices>().clipLibraryFolder();
        EXPECT_EQ(clips.substr(clips.size() - 13), "\\Clip Library");
    }
    for (int32_t id : ids) EXPECT_EQ(CommandHook(id), nullptr) << id;
    EXPECT_EQ(Answers<TDocDialogServices>().chooseSaveEncoding, nullptr);
    EXPECT_EQ(Answers<TDocFileServices>().clipLibraryFolder, nullptr);
}

TEST(SaveSeams, SaveSelectionAsWritesTwoRangesThroughTheClipBank) {
    InitEditingEngine();  // the bank pastes through the editing operations
    InitFormatsEngine();
    TSaveEnvironment env;
    TAllSeamsScope seams;  // the bank copies through the clipboard service's RTF
    TDocFile own("", ".rtf"), target("-", ".rtf");
    auto doc = DocAtFile("{\\rtf1\\ansi Alpha beta.\\par Gamma delta.\\par Omega\\par}", own.Path());
    doc->Selection->SetSingleRange(0, 0, 0, 5);
    TDocRangeRec second{};
    second.StartPos.ParIndex = second.EndPos.ParIndex = 2;
    second.EndPos.CharIndex = 5;
    doc->Selection->Add(second);
    TActiveDocScope active(ActiveDoc);
    gActive = doc.get();
    {
        TSaveDialogScript dialogs({{target.Path(), ffRtf}});
        CommandHook(3680)(3680);
        EXPECT_EQ(dialogs.Requests().size(), 1u);
    }
    gActive = nullptr;
    const std::string written = FileBytes(target.Path());
    EXPECT_NE(written.find("Alpha"), std::string::npos);
    EXPECT_NE(written.find("Omega"), std::string::npos);
    EXPECT_EQ(written.find("Gamma"), std::string::npos) << "what lies between the ranges stays out";
    EXPECT_EQ(doc->FileName, own.Path());
}

// Save As eBook through the program's own wiring: the hook the shell installs asks for an ".epub" file in the
// e-book dialog and writes the book there; Cancel writes nothing and leaves the document as it was.
TEST(SaveSeams, SaveAsEbookWritesTheBookTheDialogNames) {
    InitEditingEngine();
    InitFormatsEngine();
    TSaveEnvironment env;
    TAllSeamsScope seams;
    ASSERT_NE(CommandHook(kCmdSaveAsEBook), nullptr);
    TDocFile own("", ".rtf"), target("-", ".epub");
    DeleteFileA(target.Path().c_str());
    auto doc = DocAtFile("{\\rtf1\\ansi Chapter text.\\par}", own.Path());
    TActiveDocScope active(ActiveDoc);
    gActive = doc.get();
    {
        TSaveDialogScript cancel({});
        CommandHook(kCmdSaveAsEBook)(kCmdSaveAsEBook);
        ASSERT_EQ(cancel.Requests().size(), 1u);
        EXPECT_EQ(cancel.Requests()[0].Kind, sdkEbook);
        EXPECT_EQ(cancel.Requests()[0].Title, "Save Document As eBook...");
        const std::string proposed = cancel.Requests()[0].FileName;
        EXPECT_EQ(proposed.substr(proposed.size() - 5), ".epub");
        EXPECT_FALSE(doc->Modified);
    }
    EXPECT_EQ(GetFileAttributesA(target.Path().c_str()), INVALID_FILE_ATTRIBUTES);
    {
        // No converter is installed here: its offer is answered No, as by a user who declined it for good.
        struct TDeclinedOffer {
            uint8_t saved = FrameworkSettings().optMsgs[53];
            TDeclinedOffer() { FrameworkSettings().optMsgs[53] = 0x81; }
            ~TDeclinedOffer() { FrameworkSettings().optMsgs[53] = saved; }
        } declined;
        TSaveDialogScript dialogs({{target.Path(), 0}});
        TModalDriver form("Save As eBook", {TModalDriver::ClickOn("Save")});
        CommandHook(kCmdSaveAsEBook)(kCmdSaveAsEBook);
        EXPECT_TRUE(form.Finished());
    }
    gActive = nullptr;
    const std::string book = FileBytes(target.Path());
    ASSERT_GT(book.size(), 100u);
    EXPECT_EQ(book.substr(30, 28), "mimetypeapplication/epub+zip");
    EXPECT_NE(book.find("Ops/001.html"), std::string::npos);
}

}  // namespace saveseamstest
