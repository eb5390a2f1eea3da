// The save seams the shell installs: the selection and clip commands get their hooks, the scratch copy of a
// selection comes from the clip bank, and the clip library has its folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/formats/SaveCommandsSupport.h"
#include "app/SaveSeams.h"
#include "app/Seams.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "formats/DocFileServices.h"
#include "foundation/files/Files.h"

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
    TCommandServices commands = Answers<TCommandServices>();
    commands.activeDoc = ActiveDoc;
    TSeamScope<TCommandServices> active(commands);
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
