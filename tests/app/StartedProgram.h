// The program as its start-up leaves it before the message loop, for the suites that test through the program's
// own wiring: the start-up's steps in their order, the options of a first run, a temporary folder with the
// templates folder in it, and the user's answers to the program's questions played by the suite.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/ProgramServices.h"
#include "app/Startup.h"
#include "commands/state/CommandContext.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"
#include "framework/msgbox/MessageBox.h"

namespace apptest {

class TStartedProgram : public testing::Test {
protected:
    using TAnswer = int (*)(const std::string& text, TMsgKind kind, uint16_t buttons);
    // Suites that only need every question answered OK.
    static int AnswerOk(const std::string&, TMsgKind, uint16_t) { return mrOK; }

    // What a suite starts without unless it asks: the clipboard's manager, which listens to the system clipboard
    // that other programs change, and the writing tools' managers, whose AutoCorrect would change what it types.
    static constexpr TProgramServicesChoice kCoreServices{false, false};

    explicit TStartedProgram(TAnswer answer = AnswerOk, TProgramServicesChoice made = kCoreServices)
        : answer_(answer), made_(made) {}

    // Delivers what is queued, bounded: a window that keeps posting to itself cannot hold a test.
    static void Pump() {
        MSG msg;
        for (int i = 0; i < 50 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    void SetUp() override {
        // The program moves the current folder on its own (a default template is written from the templates
        // folder): it comes back before that folder goes, or the folder could not be deleted and the suites after
        // would take it for their working folder.
        PushCurrentDir();
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        SetTemplatesFolderForTest(folder_ + "Templates\\");
        // The start-up's own steps up to the message loop.
        form_ = StartProgramServices(made_);
        // The options of a first run: every value at the settings table's default.
        TOptionsHolder holder;
        TFrameworkSettings framework;
        TSettingsStorage none;
        holder.ReadOptions(Options(), framework, none);
        InvalidateCommandContext();
        asking_ = Install<TAskUserServices>({answer_});
    }

    void TearDown() override {
        Install<TAskUserServices>(asking_);
        RemoveAllDocuments();
        StopProgramServices();
        form_ = nullptr;
        FreeSharedServices();
        SetTemplatesFolderForTest({});
        PopCurrentDir();
        DeleteFolderTree(folder_);
        InvalidateCommandContext();  // the states are read anew from the options put back
        DropQueuedBoxes();
    }

    // Boxes the program queued for its next idle moment (a language the hyphenation does not know) end with
    // it: left queued, the next suite's modal loop would show them over its own dialog and wait for an answer.
    static void DropQueuedBoxes() {
        const bool suppressed = SuppressMsgBoxes;
        SuppressMsgBoxes = true;
        ShowQueuedMsgBox();
        SuppressMsgBoxes = suppressed;
    }

    TDoc* OpenRtf(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        return ActiveDocument();
    }

    TOptionsScope options_;  // first, so the options come back after everything else has gone
    std::string folder_;
    TMainForm* form_ = nullptr;

private:
    TAnswer answer_;
    TProgramServicesChoice made_;
    TAskUserServices asking_;
};

}  // namespace apptest
