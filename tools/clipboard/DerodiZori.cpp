/*
 * Finds or builds the clipboard bank's document and pastes captured clipboard content into it.
 * Lookups go through one slot, held by the clipboard manager when there is one and by this process
 * otherwise. The first request that needs a bank builds it in layers: a plain document, then the
 * template's text, then the saved file, each replacing the one before only if it could be read. A
 * capture runs its paragraph break, formats and paste as separate operations on that document,
 * then links them into one undo step or undoes them if the paste added nothing.
 */
#include "tools/clipboard/DerodiZori.h"

#include <algorithm>
#include <utility>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/formatting/FormatOps.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"
#include "foundation/runtime/Memory.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/VavireBank.h"

namespace {

TVavireBank* gZoriOwnBank = nullptr;  // while there is no clipboard manager (tests, start-up)
bool gZoriCollects = false;

// Returns the slot itself, so a caller can store a new bank through it. A bank made before the
// manager existed moves into the manager's empty slot on the next lookup; the swap leaves the
// process pointer null, so the bank has one owner.
TVavireBank*& ZoriBankSlot() {
    TClipboardManager* manager = ClipboardManager();
    if (!manager) return gZoriOwnBank;
    if (!manager->VavireBank && gZoriOwnBank) std::swap(manager->VavireBank, gZoriOwnBank);
    return manager->VavireBank;
}

// What the dispatcher, the statistics and the save frame recognise the bank by.
void ZoriMarkBank(TDoc& doc) {
    doc.SetStateFlag(sfDerodiZori, true);
    doc.SetStateFlag(sfHeadless, false);  // its edits are undoable
    doc.SetStateFlag(sfNeverSaved, false);
    doc.FormatId = ffRtf;
    doc.FileName = GetVavireBankFileName();
    // Callers that carry unsaved changes over must set the modified mark again after this.
    doc.SetModified(false);
}

// The bank's text read into another document; false when it cannot be written or read back.
bool ZoriCopyText(TDoc& from, TDoc& to) {
    TDocRangeRec all{};
    from.GetMainTextRange(all);
    TMemory rtf;
    if (!SaveRangeToMemory(from, all, ffRtf, rtf, kDerodiZoriTitle) || rtf.Length() == 0) return false;
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = ffRtf;
    options.FileName = kDerodiZoriTitle;
    // The options point into this function's own buffer, which therefore has to live until Open
    // returns.
    options.Memory = rtf.Data();
    options.MemoryLength = rtf.Length();
    return to.Open(options);
}

// The paragraph and character formats of the template's Normal style at the bank's caret; the paragraph keeps
// its own style.
void ZoriApplyNormalFormats(TDoc& doc, TDoc& formatTemplate) {
    TStyleList& styles = formatTemplate.GetStyles();
    const int index = styles.IndexOfName("Normal");
    // Without a style named Normal, the template's first style is used.
    const TStyle* normal = styles.StyleAt(index < 0 ? 0 : index);
    if (!normal) return;
    TCharFormatRec charFormat = UndefinedCharFormat;
    TParFormatRec parFormat = UndefinedParFormat;
    normal->GetEffectiveFormats(&charFormat, &parFormat, efKeepLanguage);
    parFormat.StyleIndex = UndefinedParFormat.StyleIndex;
    TPooledFragment caret;
    caret->SetSingleRange(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
    RunOperation(doc, TFormatParagraphArgs{.ranges = caret.get(), .format = &parFormat});
    RunOperation(doc, TFontFormatArgs{.ranges = caret.get(), .format = &charFormat});
}

}  // namespace

std::string GetVavireBankFileName() {
    std::string folder = GetAppFolder(kAppFolderDocuments);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + kDerodiZoriFileName;
}

TVavireBank& GetVavireBank() {
    TVavireBank*& slot = ZoriBankSlot();
    if (slot) return *slot;
    auto* bank = new TVavireBank(nullptr);
    const TDerodiZoriServices& services = Answers<TDerodiZoriServices>();
    if (TDoc* formats = services.templateDoc ? services.templateDoc() : nullptr) {
        // A template that cannot be copied leaves the plain new document.
        auto fromTemplate = std::make_unique<TDoc>(true);
        if (ZoriCopyText(*formats, *fromTemplate)) bank->Doc = std::move(fromTemplate);
        if (services.releaseTemplate) services.releaseTemplate(formats);
    }
    const std::string path = GetVavireBankFileName();
    if (FileExists(path)) {
        auto loaded = std::make_unique<TDoc>(true);
        TDocOpeningOptions options;
        options.Source = 0;
        options.FormatId = kFormatDetect;
        options.FileName = path;
        bool read = false;
        try {
            read = loaded->Open(options);
        } catch (const std::exception&) {
            read = false;
        }
        // Closed whether or not the read succeeded, before the document is adopted or dropped.
        loaded->CloseFile();
        // A file that cannot be read leaves the bank empty; it is written anew at the next save.
        if (read) bank->Doc = std::move(loaded);
    }
    // Marked only now, because the steps above may have replaced the document.
    ZoriMarkBank(*bank->Doc);
    slot = bank;
    return *bank;
}

bool HasVavireBank() {
    return ZoriBankSlot() != nullptr;
}

// The pointer is borrowed: it dangles once ReplaceDerodiZoriDoc installs another document.
TDoc* DerodiZoriDoc() {
    TVavireBank* bank = ZoriBankSlot();
    return bank ? bank->Doc.get() : nullptr;
}

void ReplaceDerodiZoriDoc(std::unique_ptr<TDoc> doc) {
    if (!doc) return;
    TVavireBank& bank = GetVavireBank();
    // Read before ZoriMarkBank clears the mark on the new document, so unsaved text still counts
    // as unsaved.
    const bool modified = bank.Doc && bank.Doc->Modified;
    if (bank.Doc && !bank.IsEmpty()) ZoriCopyText(*bank.Doc, *doc);
    ZoriMarkBank(*doc);
    if (modified) doc->SetModified(true);
    bank.Doc = std::move(doc);
}

void FreeDerodiZori() {
    delete gZoriOwnBank;
    gZoriOwnBank = nullptr;
}

bool DerodiZoriCollects() {
    return gZoriCollects;
}

void SetDerodiZoriCollects(bool on) {
    gZoriCollects = on;
}

// The step at `first` stays unlinked as the head of the group; linking starts at the one after it.
void LinkStepsAfter(TDoc& doc, int32_t first) {
    TUndoHistory& history = doc.UndoHistory();
    for (int32_t i = first + 1; i <= history.Index(); ++i)
        if (TOperation* step = history.At(i)) step->Flags |= ofLinked;
}

bool CaptureIntoDerodiZori(bool plainText, bool (*askWhere)(bool& append), TDoc* formatTemplate) {
    TVavireBank& bank = GetVavireBank();
    TDoc& doc = *bank.Doc;
    const bool wasEmpty = bank.IsEmpty();
    const int32_t lastPar = doc.StoryParCounts[stMain] - 1;
    // The place before the final paragraph mark: a last paragraph of length 6 gives 5, one of
    // length 1 gives 0.
    const int32_t endChar = std::max(0, doc.GetParLength(lastPar) - 1);
    const bool atEnd = doc.CaretPos.ParIndex == lastPar && doc.CaretPos.CharIndex == endChar;
    if (!atEnd && !wasEmpty) {
        // Without a question to ask, the capture is appended. Cancel returns before anything in
        // the bank has changed.
        bool append = true;
        if (askWhere && !askWhere(append)) return false;
        if (append) doc.MoveCaretTo(lastPar, endChar, 0, 0);
    }
    TUndoHistory& history = doc.UndoHistory();
    const int32_t before = history.Index();
    if (!wasEmpty && !doc.HasSelection()) {
        TMemory end;
        end.SetString("\r");
        RunOperation(doc, TTypeTextArgs{.text = &end});
    }
    // After the break, so that the formats land on the new paragraph, and before the paste.
    if (!plainText && formatTemplate) ZoriApplyNormalFormats(doc, *formatTemplate);
    TPasteData data;
    data.SourceKind = psClipboard;
    data.Command = plainText ? pmPasteAsEnvironment : pmPaste;
    const int32_t beforePaste = history.Index();
    RunOperation(doc, TPasteArgs{.data = &data});
    // Success is judged by whether the paste moved the undo history on.
    const bool pasted = history.Index() != beforePaste;
    if (pasted) {
        // With `before` at 4 and steps 5, 6 and 7 added, 5 is the head and 6 and 7 are linked to
        // it. A lone paste at 5 links nothing.
        LinkStepsAfter(doc, before + 1);
        return true;
    }
    // Nothing came: the paragraph and the formats made for it go again.
    for (int32_t steps = history.Index() - before; steps > 0 && history.Index() > before; --steps) doc.Undo(true);
    return false;
}
