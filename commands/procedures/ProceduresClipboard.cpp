// Copy and Cut. The manager's copying bit and the copied table kind are set around the copy so that the
// clipboard service and the paste state know what left the document; the clipboard is closed on every path.
#include "commands/procedures/ProceduresClipboard.h"

#include <exception>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Errors.h"
#include "foundation/interaction/SoundEvents.h"
#include "commands/state/CommandContext.h"
#include "commands/Play.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardService.h"

namespace {

constexpr uint32_t kClipboardTimeoutMs = 10000;

// Copies with the clipboard open; reports a failure when asked to. True when the copy was made.
bool CopyToClipboard(TDoc& doc, bool report) {
    TCommandManager& manager = CommandManager();
    manager.Flags |= cfCopyingSelection;
    const int tableKind = doc.GetTableSelType();
    manager.CopiedTableKind = tableKind != tsNone ? static_cast<uint8_t>(tableKind) : 255;
    struct TRestore {
        TCommandManager& manager;
        bool opened = false;
        ~TRestore() {
            if (opened && Answers<TClipboardCommandServices>().close) Answers<TClipboardCommandServices>().close();
            manager.Flags &= ~static_cast<uint32_t>(cfCopyingSelection);
        }
    } restore{manager};
    restore.opened = Answers<TClipboardCommandServices>().open(kClipboardTimeoutMs);
    if (!restore.opened) {
        if (report) MsgBoxError("Error copying data to the clipboard. This error might be caused by lack of system resources.");
        return false;
    }
    try {
        Answers<TClipboardCommandServices>().copySelection(doc);
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception&) {
        if (report) MsgBoxError("Error copying data to the clipboard. This error might be caused by lack of system resources.");
        return false;
    }
    return true;
}

}  // namespace

bool ClipboardCommandsAvailable() {
    return Answers<TClipboardCommandServices>().open && Answers<TClipboardCommandServices>().close &&
           Answers<TClipboardCommandServices>().copySelection;
}

bool PasteCommandAvailable(int32_t id) {
    return Answers<TClipboardCommandServices>().paste && (id == kCmdPaste || (id >= kCmdPasteAsEnvironment && id <= kCmdPasteAsCellContents));
}

void PasteCommand(TDoc& doc, int32_t id) {
    if (!PasteCommandAvailable(id)) return;
    Answers<TClipboardCommandServices>().paste(doc, id);
    Play(psPasted);
}

bool CopyCommand(TDoc& doc) {
    if (!ClipboardCommandsAvailable()) return false;
    const bool copied = CopyToClipboard(doc, true);
    if (copied && !(Answers<TClipboardCommandServices>().derodiZoriCollects &&
                    Answers<TClipboardCommandServices>().derodiZoriCollects()))
        Play(psCopied);
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(true);
    return copied;
}

void CutCommand(TDoc& doc, TEditRun& run) {
    if (!ClipboardCommandsAvailable()) return;
    // A cut that could not copy deletes nothing: the text is never lost.
    if (!CopyToClipboard(doc, true)) return;
    const int kind = doc.GetTableSelType();
    if (kind >= tsCells && kind <= tsTable) {
        if (Answers<TProcedureServices>().executeCommand) Answers<TProcedureServices>().executeCommand(kCmdDeleteCells);
    } else {
        DeleteSelection(doc, true, run);
    }
    if (!doc.HasSelection()) Play(psCut);
}

namespace {

// The paste state is read anew on both sides: the item makes Paste available whatever the clipboard holds.
class TPastingItemScope {
public:
    explicit TPastingItemScope(TClipHistoryItem& item) : paste_(item) { InvalidateCommandContext(); }
    ~TPastingItemScope() { InvalidateCommandContext(); }
    TPastingItemScope(const TPastingItemScope&) = delete;
    TPastingItemScope& operator=(const TPastingItemScope&) = delete;

private:
    TPasteFromHistoryScope paste_;
};

}  // namespace

void PasteHistoryItem(size_t index) {
    TClipHistory& history = ClipHistory();
    if (index >= history.items.size()) return;
    TClipHistoryItem* item = history.items[index].get();
    {
        TPastingItemScope pasting(*item);
        CommandManager().ExecuteCommand(kCmdPaste);
    }
    for (size_t i = 0; i < history.items.size(); ++i)
        if (history.items[i].get() == item) history.MoveToTop(i);
}
