// A real document as the current one, the view, paragraph, font and object executors installed, messages
// caught and the mouse tool chosen by the test.
#pragma once
#include <string>
#include <vector>
#include <optional>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/ViewCommands.h"
#include "document/formatting/FormatQueries.h"
#include "editing/FormatTestSupport.h"
#include "editing/format/FormatBrush.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "tests/document/ActiveDocScope.h"

namespace fmtcmdtest {
inline TDoc* gActive = nullptr;
inline std::vector<std::string> gMessages;
inline uint8_t gMouseTool = mtNormal;
inline int gRefreshRequests = 0;
// SetUp does not reset this one, unlike the other globals here, so a test that sets it to false
// has to set it back to true.
inline bool gFormatsCopied = true;

class FormatCommandFixture : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        gActive = doc.get();
        gMouseTool = mtNormal;
        gRefreshRequests = 0;
        gMessages.clear();
        TCommandServices services;
        activeDoc_.emplace([] { return gActive; });
        // Reads the globals when the context is filled and not when it is installed. A changed
        // value therefore takes effect with the next fill, after the context has been invalidated.
        services.fillContext = [](TCommandContext& c) {
            c.mouseTool = gMouseTool;
            c.fontFormatCopied = c.parFormatCopied = gFormatsCopied;
            c.controlBoard = Options().view.controlBoard;
        };
        services.requestUIUpdate = [] { ++gRefreshRequests; };
        savedServices_ = Install<TCommandServices>(services);
        for (auto [first, last] : kRanges) {
            TCommandExecutor none;
            none.first = first;
            none.last = last;
            // Registering an empty record clears the range and returns its former executor. It
            // happens before the two install calls, so those fill cleared ranges, and saved_[i]
            // stays paired with kRanges[i] for TearDown.
            saved_.push_back(RegisterCommandExecutor(none));
        }
        InstallDataCommands();
        InstallFormatViewCommands();
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gMessages.push_back(text);
            // Questions are answered with No, so a command that asks first takes its declining
            // path, and the text can be checked in gMessages.
            return static_cast<int>(mrNo);
        };
        savedAsk_ = Install<TAskUserServices>(ask);
        // The brush format, the brush state and the copied paragraph format live outside the
        // document. They are saved because a format command can change them and the next test
        // would inherit the result.
        savedBrush_ = TypingModeState().brushCharFormat;
        savedBrushState_ = FormatBrushState();
        savedParClip_ = ParFormatClipboard().parFormat;
        savedOptions_ = Options().view;
        savedViewFlags_ = Options().viewFlags;
        InvalidateCommandContext();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            TCommandExecutor previous = saved_[i];
            // The range comes from the table, since the saved record of a range that had no
            // executor need not name it.
            previous.first = kRanges[i].first;
            previous.last = kRanges[i].second;
            RegisterCommandExecutor(previous);
        }
        saved_.clear();
        TypingModeState().brushCharFormat = savedBrush_;
        FormatBrushState() = savedBrushState_;
        ParFormatClipboard().parFormat = savedParClip_;
        Install<TAskUserServices>(savedAsk_);
        Install<TCommandServices>(savedServices_);
        activeDoc_.reset();
        // Done after the services are back in place and before the base fixture ends, so the next
        // query fills its context anew instead of using one made for this document.
        InvalidateCommandContext();
        gActive = nullptr;
        FormatFixture::TearDown();
    }
    // Changing the tool alone would go unnoticed while a filled context is kept, so the two steps
    // belong together.
    void UseBrush(bool on) {
        gMouseTool = on ? mtFormatBrush : mtNormal;
        InvalidateCommandContext();
    }
    void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
    }
    // Compared before and after a command, the count shows how many undo steps it added; a command
    // that changed nothing should leave it the same.
    int32_t Steps() const { return doc->UndoHistory().Count(); }

    // Both ends are included, so the entry with the same identifier twice covers a single command.
    // The order matters to SetUp and TearDown, which match the saved executors by position.
    static constexpr std::pair<int32_t, int32_t> kRanges[] = {
        {6000, 6591},     {9000, 11999},    {12000, 14999},   {15000, 15835},
        {kCmdConvertBetweenGivenLayouts, kCmdConvertBetweenGivenLayouts},
        {206000, 208999}, {209000, 211999}, {212000, 214999}};
    TCommandServices savedServices_;
    std::optional<TActiveDocScope> activeDoc_;
    TAskUserServices savedAsk_;
    std::vector<TCommandExecutor> saved_;
    TCharFormatRec savedBrush_{};
    TFormatBrushState savedBrushState_;
    TParFormatRec savedParClip_{};
    // The view options as the test found them; the whole record goes back after it.
    TViewOptions savedOptions_;
    uint32_t savedViewFlags_ = 0;
    TOptionsScope options_;
};
}  // namespace fmtcmdtest
