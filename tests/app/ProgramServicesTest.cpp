// The program's services started as the start-up starts them and stopped as the shut-down stops them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "app/ProgramServices.h"
#include "app/SoundManager.h"
#include "app/Startup.h"
#include "document/words/WritingToolsQueries.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "framework/application/App.h"
#include "tools/clipboard/ClipboardManager.h"

namespace programservicestest {

namespace {

// An answer a suite installed for itself before the program started.
bool SuitesAbbreviation(int32_t, std::string_view) {
    return true;
}

struct TServicesRow {
    const char* name;
    TProgramServicesChoice choice;
};

const TServicesRow kServicesRows[] = {
    {"the program's own start", {}},
    {"without the clipboard's manager", {.clipboardManager = false, .writingTools = true}},
    {"without the writing tools", {.clipboardManager = true, .writingTools = false}},
    {"a suite's core only", {.clipboardManager = false, .writingTools = false}},
};

}  // namespace

// The stop leaves nothing of the main window's part for the next start, keeps the shared services for the steps
// after the protected part, and clears no answer of a manager it never made.
TEST(ProgramServices, TheStopEndsWhatTheStartMadeAndNothingElse) {
    const TOptionsScope options;
    PushCurrentDir();  // the program may move it into the folder, which could then not be deleted
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    SetTemplatesFolderForTest(folder + "Templates\\");
    for (const TServicesRow& row : kServicesRows) {
        SCOPED_TRACE(row.name);
        const TSeamScope<TWritingToolsServices> suites({SuitesAbbreviation});
        TMainForm* form = StartProgramServices(row.choice);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(MainForm(), form);
        EXPECT_EQ(Application()->MainForm(), form);
        EXPECT_NE(DocDispatcher(), nullptr);
        EXPECT_NE(SoundManager(), nullptr);
        EXPECT_EQ(ClipboardManager() != nullptr, row.choice.clipboardManager);
        if (ClipboardManager()) EXPECT_EQ(ClipboardManager()->OwnerWindow, form->GetHandle());
        EXPECT_EQ(AutocorrectManager() != nullptr, row.choice.writingTools);

        StopProgramServices();
        EXPECT_EQ(MainForm(), nullptr);
        EXPECT_EQ(Application()->MainForm(), nullptr);
        EXPECT_EQ(DocDispatcher(), nullptr);
        EXPECT_EQ(ClipboardManager(), nullptr);
        EXPECT_EQ(AutocorrectManager(), nullptr);
        EXPECT_NE(SoundManager(), nullptr) << "the shared services outlive the main window";
        const auto abbreviation = Answers<TWritingToolsServices>().isListedAbbreviation;
        if (row.choice.writingTools)
            EXPECT_EQ(abbreviation, nullptr);
        else
            EXPECT_EQ(abbreviation, &SuitesAbbreviation) << "a manager never made clears no answer";
        FreeSharedServices();
        EXPECT_EQ(SoundManager(), nullptr);
    }
    SetTemplatesFolderForTest({});
    PopCurrentDir();
    DeleteFolderTree(folder);
}

}  // namespace programservicestest
