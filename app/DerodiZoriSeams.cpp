#include "app/DerodiZoriSeams.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "document/statistics/DocStatistics.h"
#include "docwindow/DocForm.h"
#include "layout/pagination/Pagination.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/SoundEvents.h"
#include "framework/msgbox/MessageBox.h"
#include "app/IdleWork.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/DerodiZori.h"
#include "tools/clipboard/VavireBank.h"

namespace {

constexpr int32_t kZoriSoundCapture = 2380, kZoriSoundEmptied = 2400, kZoriSoundPastedFromBank = 2420;
constexpr uint8_t kZoriAppendQuestion = 33;
constexpr uint32_t kZoriCollectPlainText = 0x200;  // "Collect &Plain Text" (command 3486), of the Edit flags
constexpr const char* kZoriAppendQuestionText =
    "Velmoran is about to paste clipboard data into the Derodi Zori.\r\rPress \"Yes\" if you want the clipboard data "
    "to be appended to the current Derodi Zori contents.\r\rPress \"No\" if you want the clipboard data to be "
    "inserted into the Derodi Zori at its current insertion point.";

// The capture's own paste makes no sound of its own; the capture plays one when it is done.
class TZoriSoundsSuspended {
public:
    TZoriSoundsSuspended() : saved_(Answers<TSoundServices>()) {
        TSoundServices quiet = saved_;
        quiet.playEvent = nullptr;
        Install<TSoundServices>(quiet);
    }
    ~TZoriSoundsSuspended() { Install<TSoundServices>(saved_); }
    TZoriSoundsSuspended(const TZoriSoundsSuspended&) = delete;
    TZoriSoundsSuspended& operator=(const TZoriSoundsSuspended&) = delete;

private:
    TSoundServices saved_;
};

void ZoriRequestRefresh() {
    if (Answers<TCommandServices>().updateUI) Answers<TCommandServices>().updateUI();
}

// Shows the Derodi Zori, or hides it when its window is the active one (saved first, so nothing is asked).
void ZoriShowWindowCommand(int32_t) {
    TDoc* bank = DerodiZoriDoc();
    TDocForm* window = bank ? FormOf(*bank) : nullptr;
    if (window && bank == ActiveDoc()) {
        GetVavireBank().SaveIfModified();
        window->Close();
        ZoriRequestRefresh();
        return;
    }
    ShowDerodiZoriWindow();
}

void ZoriShowAtStartup() {
    ShowDerodiZoriWindow();
}

// What is appended starts a paragraph of its own at the bank's end.
void ZoriNewParagraphAtEnd(TVavireBank& bank) {
    if (bank.IsEmpty()) return;
    TDoc& doc = *bank.Doc;
    const int32_t last = doc.StoryParCounts[stMain] - 1;
    doc.MoveCaretTo(last, std::max(0, doc.GetParLength(last) - 1), 0, cpfClearSelection);
    TMemory end;
    end.SetString("\r");
    RunOperation(doc, TTypeTextArgs{.text = &end});
}

void ZoriAppendCommand(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc || doc->GetStateFlag(sfDerodiZori) || !doc->HasSelection()) return;
    TVavireBank& bank = GetVavireBank();
    ZoriNewParagraphAtEnd(bank);
    bank.AppendSelection(*doc);
    bank.SaveIfModified();
    PlayEventSound(kZoriSoundCapture);
    ZoriRequestRefresh();
}

// The selection goes into the bank and out of the document (its deletion one undoable step of the document).
void ZoriCutCommand(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc || doc->GetStateFlag(sfDerodiZori) || !doc->HasSelection() || !doc->Selection) return;
    TVavireBank& bank = GetVavireBank();
    ZoriNewParagraphAtEnd(bank);
    bank.AppendSelection(*doc);
    bank.SaveIfModified();
    const TDocRangeRec first = *doc->Selection->GetRange(0);
    RunOperation(*doc, TDeleteTextArgs{.ranges = doc->Selection, .start = &first.StartPos, .end = &first.EndPos});
    PlayEventSound(kZoriSoundCapture);
    ZoriRequestRefresh();
}

// A template document from the dispatcher; nil without a name or a dispatcher. A template missing from the
// folder is the standard one it was made from, asked for without the missing file's message.
TDoc* ZoriTemplateNamed(const std::string& name) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (name.empty() || !dispatcher) return nullptr;
    const std::string path = dispatcher->GetTemplatesFolder() + name;
    const bool there = FileExists(path) || dispatcher->IsStandardTemplate(path);
    return dispatcher->GetTemplateDoc(there ? name : std::string("Normal.rtf"));
}

// The bank's own template, lent to the bank while it is made.
TDoc* ZoriTemplateDoc() {
    return ZoriTemplateNamed(kDerodiZoriFileName);
}

void ZoriReleaseTemplate(TDoc* doc) {
    if (doc && DocDispatcher()) DocDispatcher()->ReleaseTemplateDoc(doc);
}

// A template lent for one command, given back when done (unless it is an open document).
class TZoriTemplate {
public:
    explicit TZoriTemplate(const std::string& name) : doc_(ZoriTemplateNamed(name)) {}
    ~TZoriTemplate() { ZoriReleaseTemplate(doc_); }
    TZoriTemplate(const TZoriTemplate&) = delete;
    TZoriTemplate& operator=(const TZoriTemplate&) = delete;
    TDoc* Get() const { return doc_; }

private:
    TDoc* doc_ = nullptr;
};

// The emptied bank starts again from the formats of its own template.
void ZoriEmptyCommand(int32_t) {
    if (!HasVavireBank()) return;
    TVavireBank& bank = GetVavireBank();
    if (!bank.HasContent()) return;
    TZoriTemplate formats(kDerodiZoriFileName);
    bank.Clear(formats.Get());
    PlayEventSound(kZoriSoundEmptied);
    ZoriRequestRefresh();
}

void ZoriPasteCommand(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc || doc->GetStateFlag(sfDerodiZori) || !HasVavireBank()) return;
    GetVavireBank().PasteInto(*doc);
    PlayEventSound(kZoriSoundPastedFromBank);
    ZoriRequestRefresh();
}

void ZoriCollectsCommand(int32_t) {
    SetDerodiZoriCollects(!DerodiZoriCollects());
    // What is on the clipboard now is no news: only later copies are collected.
    if (DerodiZoriCollects())
        if (TClipboardManager* clipboard = ClipboardManager()) {
            TClipboardOpenScope open(*clipboard, 0);
            if (open.Opened() && clipboard->CanPaste()) ClipboardContentChanged(*clipboard);
        }
    ZoriRequestRefresh();
}

}  // namespace

void FillDerodiZoriContext(TCommandContext& c) {
    c.derodiZoriCollects = DerodiZoriCollects();
    c.derodiZoriExists = HasVavireBank();
    c.derodiZoriHasContent = c.derodiZoriExists && GetVavireBank().HasContent();
    TDoc* bank = DerodiZoriDoc();
    c.derodiZoriShown = bank && DocDispatcher() && DocDispatcher()->IndexOf(bank) >= 0;
}

namespace {

bool ZoriAskWhere(bool& append) {
    const int answer = MsgBoxOptional(kZoriAppendQuestionText, mkConfirmation, kZoriAppendQuestion);
    if (answer == mrCancel || answer == mrNone) return false;
    append = answer == mrYes;
    return true;
}

TDoc* ZoriSavedBankDoc() {
    return HasVavireBank() ? DerodiZoriDoc() : nullptr;
}

std::string ZoriBankFileName() {
    return GetVavireBankFileName();
}

}  // namespace

void ShowDerodiZoriWindow() {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return;
    TVavireBank& bank = GetVavireBank();
    if (!bank.Doc->Form) {
        if (!dispatcher->CanOpenMoreDocuments()) return;
        auto shown = std::make_unique<TDoc>(false);
        shown->SetUpNewDocument();
        ReplaceDerodiZoriDoc(std::move(shown));
        // It opens at its end, where the next capture goes.
        TDoc& doc = *bank.Doc;
        const int32_t last = doc.StoryParCounts[stMain] - 1;
        doc.MoveCaretTo(last, std::max(0, doc.GetParLength(last) - 1), 0, cpfClearSelection);
    }
    dispatcher->ShowDerodiZori(bank.Doc.get());
    ZoriRequestRefresh();
}

bool DerodiZoriCaptureStep() {
    if (!DerodiZoriCollects()) return false;
    const auto enabled = Answers<TIdleServices>().mainWindowEnabled;
    if (enabled && !enabled()) return false;
    TClipboardManager* clipboard = ClipboardManager();
    // A copy made inside the bank itself is not pasted into it again.
    TDoc* active = ActiveDoc();
    if (active && active->GetStateFlag(sfDerodiZori) && clipboard && clipboard->OwnerWindow &&
        GetClipboardOwner() == static_cast<HWND>(clipboard->OwnerWindow))
        return false;
    const bool plainText = (Options().optionFlags & kZoriCollectPlainText) != 0;
    // Text alone takes the Normal style of the plain-text template, anything else that of the RTF template.
    const bool textOnly = clipboard && clipboard->HasTextOnly();
    TZoriTemplate formats(plainText ? std::string() : GetDefaultTemplateName(textOnly ? ffPlainText : ffRtf));
    TCurrentDocScope current(GetVavireBank().Doc.get());
    bool pasted = false;
    {
        TZoriSoundsSuspended quiet;
        pasted = CaptureIntoDerodiZori(plainText, ZoriAskWhere, plainText ? nullptr : formats.Get());
    }
    if (pasted) {
        GetVavireBank().SaveIfModified();
        PlayEventSound(kZoriSoundCapture);
    }
    ZoriRequestRefresh();
    return pasted;
}

void InstallDerodiZoriSeams() {
    InstallVavireBankPaste();
    SetCommandHook(kCmdDerodiZori, ZoriShowWindowCommand);
    SetCommandHook(kCmdAppendToDerodiZori, ZoriAppendCommand);
    SetCommandHook(kCmdCutToDerodiZori, ZoriCutCommand);
    SetCommandHook(kCmdEmptyDerodiZori, ZoriEmptyCommand);
    SetCommandHook(kCmdPasteFromDerodiZori, ZoriPasteCommand);
    SetCommandHook(kCmdDerodiZoriCollectsClipboardData, ZoriCollectsCommand);
    TClipboardCommandServices clipboard = Answers<TClipboardCommandServices>();
    clipboard.derodiZoriCollects = DerodiZoriCollects;
    Install<TClipboardCommandServices>(clipboard);
    TFileCommandServices files = Answers<TFileCommandServices>();
    files.derodiZoriDoc = ZoriSavedBankDoc;
    Install<TFileCommandServices>(files);
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    dispatcher.showDerodiZori = ZoriShowAtStartup;
    Install<TDispatcherServices>(dispatcher);
    TStatisticsServices statistics = Answers<TStatisticsServices>();
    statistics.vavireBankFileName = ZoriBankFileName;
    Install<TStatisticsServices>(statistics);
    Install<TDerodiZoriServices>({ZoriTemplateDoc, ZoriReleaseTemplate});
}

void RemoveDerodiZoriSeams() {
    for (const int32_t id : {kCmdDerodiZori, kCmdAppendToDerodiZori, kCmdCutToDerodiZori, kCmdEmptyDerodiZori, kCmdPasteFromDerodiZori,
                             kCmdDerodiZoriCollectsClipboardData})
        SetCommandHook(id, nullptr);
    TClipboardCommandServices clipboard = Answers<TClipboardCommandServices>();
    if (clipboard.derodiZoriCollects == DerodiZoriCollects) clipboard.derodiZoriCollects = nullptr;
    Install<TClipboardCommandServices>(clipboard);
    TFileCommandServices files = Answers<TFileCommandServices>();
    if (files.derodiZoriDoc == ZoriSavedBankDoc) files.derodiZoriDoc = nullptr;
    Install<TFileCommandServices>(files);
    TDispatcherServices dispatcher = Answers<TDispatcherServices>();
    if (dispatcher.showDerodiZori == ZoriShowAtStartup) dispatcher.showDerodiZori = nullptr;
    Install<TDispatcherServices>(dispatcher);
    TStatisticsServices statistics = Answers<TStatisticsServices>();
    if (statistics.vavireBankFileName == ZoriBankFileName) statistics.vavireBankFileName = nullptr;
    Install<TStatisticsServices>(statistics);
    Install<TDerodiZoriServices>({});
    SetDerodiZoriCollects(false);
}
