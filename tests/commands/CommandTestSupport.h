// Test helpers of the command system: a context to fill by hand, recording executors and the shell's services.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/state/CommandState.h"
#include "document/Doc.h"
#include "foundation/program/TickClock.h"
#include "foundation/interaction/UserActivity.h"
#include "tests/document/ActiveDocScope.h"

namespace cmdtest {

// What the shell stand-in records.
struct TShellLog {
    TDoc* active = nullptr;
    int popupsClosed = 0;
    std::vector<int32_t> executed;
    // The clock hook installed in SetUp returns this value, so time stands still at 1000 until a
    // test changes log.tick.
    uint32_t tick = 1000;
};
inline TShellLog* gLog = nullptr;

inline void RecordExecution(int32_t id, void*) { gLog->executed.push_back(id); }

// Installs the shell stand-in and an executor for every family range that records what runs; restores all.
class CommandFixture : public testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        doc = std::make_unique<TDoc>(true);
        log.active = doc.get();
        TCommandServices services;
        activeDoc_.emplace([] { return gLog->active; });
        services.closeTypingPopups = [] { ++gLog->popupsClosed; };
        savedServices = Install<TCommandServices>(services);
        clock.emplace(TTickClockTestHooks{[] { return gLog->tick; }});
        SetAsideNarrowerExecutors();
        // The returned former executors are pushed in the order of kFamilies, so saved[i] belongs
        // to kFamilies[i]. TearDown depends on that pairing.
        for (auto [first, last] : kFamilies) saved.push_back(RegisterCommandExecutor({first, last, RecordExecution}));
        context.doc = doc.get();
        SetCommandContextOverride(&context);
        savedFlags = CommandManager().Flags;
    }
    void TearDown() override {
        // The override points into this fixture object, so it has to go before the fixture is
        // destroyed.
        SetCommandContextOverride(nullptr);
        clock.reset();
        for (size_t i = 0; i < saved.size(); ++i) {
            TCommandExecutor previous = saved[i];
            // The range is written back from the table, so the recorder of family i is replaced
            // whatever range the returned record carries.
            previous.first = kFamilies[i].first;
            previous.last = kFamilies[i].second;
            RegisterCommandExecutor(previous);
        }
        for (const TCommandExecutor& executor : setAside) RegisterCommandExecutor(executor);
        setAside.clear();
        Install<TCommandServices>(savedServices);
        activeDoc_.reset();
        ToolbarCustomizing = 0;
        CommandManager().Flags = savedFlags;
        gLog = nullptr;
    }
    // Executors of sub-ranges that an earlier test installed would answer before the recording ones.
    void SetAsideNarrowerExecutors() {
        for (auto [first, last] : kFamilies) {
            for (int32_t id = first; id <= last; ++id) {
                const TCommandExecutor* executor = FindCommandExecutor(id);
                if (!executor || (executor->first == first && executor->last == last)) continue;
                // Copied before the range is registered again, because the pointer refers to the
                // registry's own entry, which that call may change.
                const TCommandExecutor found = *executor;
                TCommandExecutor none;
                none.first = found.first;
                none.last = found.last;
                RegisterCommandExecutor(none);
                setAside.push_back(found);
                // Continues behind the executor just removed. In the family 3000 to 5999, one
                // covering 3100 to 3199 is found at 3100, id becomes 3199 and the loop goes on at
                // 3200.
                id = found.last;
            }
        }
    }
    // The reason the outermost query recorded.
    uint8_t Reason() const { return CommandManager().DisabledReason[0]; }

    static constexpr std::pair<int32_t, int32_t> kFamilies[] = {
        {100, 2999},     {3000, 5999},     {6000, 8999},     {9000, 11999},    {12000, 14999},
        {15000, 17999},  {90000, 92999},   {100000, 102999}, {200000, 202999}, {203000, 205999},
        {206000, 208999}, {209000, 211999}, {212000, 214999}, {215000, 217999}};

    TShellLog log;
    std::unique_ptr<TDoc> doc;
    TCommandContext context;
    TCommandServices savedServices;
    std::optional<TActiveDocScope> activeDoc_;
    std::vector<TCommandExecutor> saved;
    std::vector<TCommandExecutor> setAside;
    uint32_t savedFlags = 0;
    // Held as an optional so that TearDown can end the clock hook while gLog, which the hook
    // reads, is still set.
    std::optional<TSeamScope<TTickClockTestHooks>> clock;
};

}  // namespace cmdtest
