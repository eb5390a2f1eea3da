// Running a command: the two entry points and the table of executors by identifier range.
#include "commands/CommandExecution.h"

#include <array>

#include "commands/state/CommandContext.h"
#include "commands/state/CommandState.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "foundation/interaction/UserActivity.h"
#include "layout/view/HighlightMode.h"

namespace {
struct TRange {
    int32_t first, last;
};
// Each range is tested as an unsigned difference from its lower bound, so negative identifiers match none.
constexpr std::array<TRange, 8> kPlainRanges = {{{kCmdFirstFile, kCmdLastFile},
                                                 {kCmdFirstEdit, kCmdLastEdit},
                                                 {kCmdFirstView, kCmdLastView},
                                                 {kCmdFirstParagraph, kCmdLastParagraph},
                                                 {kCmdFirstFont, kCmdLastFont},
                                                 {kCmdFirstObject, kCmdLastObject},
                                                 {kCmdFirstWindow, kCmdLastWindow},
                                                 {kCmdFirstHelp, kCmdLastHelp}}};
constexpr std::array<TRange, 6> kDataRanges = {{{kCmdFirstFileData, kCmdLastFileData},
                                                {kCmdFirstEditData, kCmdLastEditData},
                                                {kCmdFirstViewData, kCmdLastViewData},
                                                {kCmdFirstParagraphData, kCmdLastParagraphData},
                                                {kCmdFirstFontData, kCmdLastFontData},
                                                {kCmdFirstObjectData, kCmdLastObjectData}}};

bool InRange(int32_t id, const TRange& range) {
    return static_cast<uint32_t>(id) - static_cast<uint32_t>(range.first) <=
           static_cast<uint32_t>(range.last - range.first);
}

// Executors in registration order; a family may hold several sub-ranges.
constexpr int kMaxExecutors = 64;
TCommandExecutor gExecutors[kMaxExecutors];
int gExecutorCount = 0;

bool InFamily(int32_t id) { return IsPlainCommandId(id) || IsDataCommandId(id); }
}  // namespace

bool IsPlainCommandId(int32_t id) {
    for (const TRange& range : kPlainRanges)
        if (InRange(id, range)) return true;
    return false;
}

bool IsDataCommandId(int32_t id) {
    for (const TRange& range : kDataRanges)
        if (InRange(id, range)) return true;
    return false;
}

TCommandExecutor RegisterCommandExecutor(const TCommandExecutor& executor) {
    for (int i = 0; i < gExecutorCount; ++i) {
        if (gExecutors[i].first == executor.first && gExecutors[i].last == executor.last) {
            TCommandExecutor previous = gExecutors[i];
            if (executor.execute) {
                gExecutors[i] = executor;
            } else {
                for (int j = i + 1; j < gExecutorCount; ++j) gExecutors[j - 1] = gExecutors[j];
                --gExecutorCount;
            }
            return previous;
        }
    }
    if (executor.execute && gExecutorCount < kMaxExecutors && InFamily(executor.first) &&
        InFamily(executor.last) && executor.first <= executor.last)
        gExecutors[gExecutorCount++] = executor;
    TCommandExecutor none;
    none.first = executor.first;
    none.last = executor.last;
    return none;
}

const TCommandExecutor* FindCommandExecutor(int32_t id) {
    for (int i = 0; i < gExecutorCount; ++i) {
        const TCommandExecutor& executor = gExecutors[i];
        if (InRange(id, {executor.first, executor.last})) return &executor;
    }
    return nullptr;
}

bool IsCommandImplemented(int32_t id) {
    const TCommandExecutor* executor = FindCommandExecutor(id);
    return executor && (!executor->handles || executor->handles(id));
}

std::vector<TCommandExecutor> RegisteredCommandExecutors() {
    return std::vector<TCommandExecutor>(gExecutors, gExecutors + gExecutorCount);
}

void RestoreCommandExecutors(const std::vector<TCommandExecutor>& executors) {
    gExecutorCount = 0;
    for (const TCommandExecutor& executor : executors)
        if (gExecutorCount < kMaxExecutors) gExecutors[gExecutorCount++] = executor;
}

namespace {
// Steps 1 and 2 of both entries: the typing pop-ups close and a side panel's temporary preview ends. A paste's
// state is then read from a changed clipboard, waiting as long as the paste itself would while another program
// holds it: the refreshes try only once, and a paste asked for right after a copy must not meet the answer from
// before the copy.
void PrepareCommand(int32_t id) {
    constexpr uint32_t kClipboardStateWaitMs = 10000;
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.closeTypingPopups) services.closeTypingPopups();
    if (TDoc* doc = CurrentDoc()) CancelHighlightMode(*doc);
    if (StateReadsClipboard(id)) SettleClipboardState(kClipboardStateWaitMs);
}

// An executor may switch an option, which moves no stamp of the snapshot: the states are read anew after it,
// also when it throws.
class TStaleSnapshotAfter {
public:
    TStaleSnapshotAfter() = default;
    ~TStaleSnapshotAfter() { InvalidateCommandContext(); }
    TStaleSnapshotAfter(const TStaleSnapshotAfter&) = delete;
    TStaleSnapshotAfter& operator=(const TStaleSnapshotAfter&) = delete;
};

void RunExecutor(int32_t id, void* data) {
    const TCommandExecutor* executor = FindCommandExecutor(id);
    if (!executor || (executor->handles && !executor->handles(id))) return;
    TStaleSnapshotAfter stale;
    executor->execute(id, data);
}
}  // namespace

// A disabled or unknown command does nothing beyond the preparation and the activity mark. An exception from
// an executor passes to the caller and skips the activity mark.
void TCommandManager::ExecuteCommand(int32_t id) {
    PrepareCommand(id);
    if (IsCommandEnabled(id) && IsPlainCommandId(id)) RunExecutor(id, nullptr);
    MarkUserActivity();
}

void TCommandManager::ExecuteCommandWithData(int32_t id, void* data) {
    PrepareCommand(id);
    if (IsCommandEnabled(id) && IsDataCommandId(id)) RunExecutor(id, data);
    MarkUserActivity();
}

bool TCommandManager::HandleEditMessage(uint32_t message, intptr_t& result) {
    int32_t id = 0;
    switch (message) {
        case 0x300: id = kCmdCut; break;     // WM_CUT
        case 0x301: id = kCmdCopy; break;    // WM_COPY
        case 0x302: id = kCmdPaste; break;   // WM_PASTE
        case 0x303: id = kCmdDelete; break;  // WM_CLEAR
        default: return false;
    }
    ExecuteCommand(id);
    result = 1;
    return true;
}
