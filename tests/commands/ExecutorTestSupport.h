// The fixture of the window, help, view-mode and table executors: a real document as the active one, only these
// executors registered, and message boxes answered without a window.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <optional>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/help/HelpCommands.h"
#include "commands/executors/TableCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/executors/WindowCommands.h"
#include "document/tables/TableRow.h"
#include "editing/UndoTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "tests/document/ActiveDocScope.h"

namespace exectest {

// The service lambdas have no captures, so the fixture and its tests share their state with them
// through these globals. SetUp resets each of them.
inline TDoc* gActive = nullptr;
inline std::vector<std::string> gMessages;
// A test sets this before running a command to decide how the message box is answered; the shown
// text is collected in gMessages.
inline int gAnswer = mrOK;
// Counts immediate updates and requested ones alike, so a test can tell that the interface was to
// be refreshed but not by which route.
inline int gUpdates = 0;

class ExecutorFixture : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        gActive = doc.get();
        gMessages.clear();
        gAnswer = mrOK;
        gUpdates = 0;
        TCommandServices services;
        activeDoc_.emplace([] { return gActive; });
        services.updateUI = [] { ++gUpdates; };
        services.requestUIUpdate = [] { ++gUpdates; };
        // The shell's part: enough windows and documents that the state rules let the commands run.
        services.fillContext = [](TCommandContext& c) {
            c.openDocs = 3;
            c.minimizableWindows = c.minimizedByCommand = 3;
            c.docWindowState = -1;
            c.sideBySide = true;
            c.split = true;
            c.headerRowReason = 0;  // the context fill leaves it at its default reason
        };
        savedServices_ = Install<TCommandServices>(services);
        // The complete list is saved and then emptied, so a command outside the four groups
        // installed next finds no executor, whatever earlier tests registered.
        savedExecutors_ = RegisteredCommandExecutors();
        RestoreCommandExecutors({});
        InstallWindowCommands();
        InstallHelpCommands();
        InstallViewModeCommands();
        InstallTableCommandExecutor();
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gMessages.push_back(text);
            return gAnswer;
        };
        savedAsk_ = Install<TAskUserServices>(ask);
        InvalidateCommandContext();
    }
    void TearDown() override {
        Install<TAskUserServices>(savedAsk_);
        RestoreCommandExecutors(savedExecutors_);
        Install<TCommandServices>(savedServices_);
        activeDoc_.reset();
        gActive = nullptr;
        UndoFixture::TearDown();
    }
    // The context is kept between commands. Invalidating it first makes the command see the caret,
    // selection and table state the test has just set up.
    void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
    }
    // The query also records why a command is disabled, so Reason() has to be read right after it,
    // before another query overwrites the entry.
    bool Enabled(int32_t id) {
        InvalidateCommandContext();
        return CommandManager().IsCommandEnabled(id);
    }
    uint8_t Reason() const { return CommandManager().DisabledReason[0]; }

    // A row of cells 1440 twips wide holding the texts; every paragraph in the table.
    TTableRow* AddRow(const std::vector<std::string>& texts) {
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(static_cast<int32_t>(texts.size()));
        // RightX is measured from the start of the row and not from the cell before, so three
        // cells end at 1440, 2880 and 4320.
        for (size_t c = 0; c < texts.size(); ++c) row->Cells[c].RightX = static_cast<int32_t>(1440 * (c + 1));
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        for (const std::string& text : texts) Add(text + "{cell}", stMain, inTable);
        // The closing paragraph carries the row's handle, which ties the cell paragraphs added
        // before it to this row object.
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
        return row;
    }
    // Sets the caret, the selection and the current paragraph format together. The format is taken
    // from the end paragraph, where the caret stands, so that commands which look at it see
    // whether the caret is in a table. The end paragraph has to exist.
    void Select(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
        SetDocPos(ep, ec, doc->CaretPos);
        doc->Selection->SetSingleRange(sp, sc, ep, ec);
        doc->CurParFormat = doc->GetPar(ep)->Format;
    }

private:
    TCommandServices savedServices_;
    std::optional<TActiveDocScope> activeDoc_;
    TAskUserServices savedAsk_;
    std::vector<TCommandExecutor> savedExecutors_;
};

}  // namespace exectest
