// The paste entry: opens the clipboard for the whole paste, loads the source into a scratch document, chooses the
// mode from the command, the source's shape and the selection, runs it and cleans up on every path.
#include "editing/paste/Paste.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/commands/PictureShapes.h"
#include "editing/paste/PasteInternal.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "editing/notes/NoteEndMessage.h"
#include "foundation/interaction/AskUser.h"

using namespace paste_internal;

namespace {


// Brings several ways of asking for a paste together in TPasteRun::Run. The file and character
// entries fill a TPasteData and go through RunPaste, which reaches TDoc::Paste directly or by way
// of the registered PasteRoutine; dropped RTF builds its own run. Run moves from checks that
// change nothing, through opening the source, to a single mode handler, so an early return leaves
// the text as it was unless dropped files were handed over first. InstallPaste has to run before
// the recorded path and the bridge can work.
uint32_t Registered(const char* name) {
    return RegisterClipboardFormatA(name);
}

intptr_t PasteRoutine(TDoc& doc, const TPasteArgs& args) {
    if (args.data) doc.Paste(*args.data);
    return 0;
}

}  // namespace

namespace {
TDoc* gPasteDestination = nullptr;
}

TDoc* PasteDestination() {
    return gPasteDestination;
}

// The previous destination is saved and put back by the destructor, so a paste started while
// another reads its source gives the outer one its document back. Scopes must therefore end in
// reverse order of their creation.
TPasteDestinationScope::TPasteDestinationScope(TDoc& doc) : saved_(gPasteDestination) {
    gPasteDestination = &doc;
}

TPasteDestinationScope::~TPasteDestinationScope() {
    gPasteDestination = saved_;
}

namespace {

// Inside a caller's open operation the paste is part of it; otherwise it is its own step.
void RunPaste(TDoc& doc, const TPasteData& data) {
    if (doc.UndoHistory().CurrentOperation()) {
        doc.Paste(data);
        return;
    }
    RunOperation(doc, TPasteArgs{.data = &data});
}

void PasteFile(TDoc& doc, const std::string& path, int32_t formatId) {
    TPasteData data;
    data.SourceKind = psFile;
    data.Options = poAtCaret;
    data.Path = path;
    data.FileFormat = formatId;
    RunPaste(doc, data);
}

// Options stays 0 here, unlike in PasteFile, so a selection takes part in the paste and the
// note-end check in Run applies.
void PasteChar(TDoc& doc, int32_t character, const std::string& fontName, uint8_t keyboard) {
    TPasteData data;
    data.SourceKind = psCharacter;
    data.Character = character;
    data.FontName = fontName;
    data.KeyboardText = keyboard;
    RunPaste(doc, data);
}

}  // namespace

void InstallPaste() {
    RegisterEditRoutine<TPasteArgs, PasteRoutine>();
    // Install takes the whole record, so it starts from the current answers to keep entries that
    // others have filled in.
    TPasteBridgeServices bridge = Answers<TPasteBridgeServices>();
    bridge.pasteFile = PasteFile;
    bridge.pasteChar = PasteChar;
    Install<TPasteBridgeServices>(bridge);
}

namespace paste_internal {

// The id is registered on the first call and kept. Windows gives the same id for the same name to
// every program in the session, which is what lets the format be recognised across programs.
uint32_t RichTextFormat() {
    static const uint32_t id = Registered("Rich Text Format");
    return id;
}
uint32_t HtmlFormat() {
    static const uint32_t id = Registered("HTML Format");
    return id;
}
uint32_t FileGroupFormat() {
    static const uint32_t id = Registered("FileGroupDescriptor");
    return id;
}
uint32_t ColumnBlockFormat() {
    static const uint32_t id = Registered("Column Block");
    return id;
}
uint32_t TableSelectionFormat() {
    static const uint32_t id = Registered("Table Selection Type");
    return id;
}
uint32_t NonWholeWordsFormat() {
    static const uint32_t id = Registered("Non-whole Words");
    return id;
}

TClipboardGuard::~TClipboardGuard() {
    if (open_)
        if (const auto close = Answers<TPasteServices>().clipClose) close();
}

// A repeated call succeeds without opening again, so the single close in the destructor stays
// balanced. A missing service counts as a failed opening.
bool TClipboardGuard::Open(uint32_t timeoutMs) {
    if (open_) return true;
    const auto open = Answers<TPasteServices>().clipOpen;
    open_ = open && open(timeoutMs);
    return open_;
}

TPasteRun::TPasteRun(TDoc& doc, const TPasteData& data) : Doc(doc), Data(data) {}

// The clone is released here because Run can return after taking it, for instance when the source
// fails to open.
TPasteRun::~TPasteRun() {
    ReleaseFragment(SelectionClone);
}

// Answers false until the guard holds the clipboard, whatever the service would say.
bool TPasteRun::ClipHas(uint32_t format) const {
    const auto has = Answers<TPasteServices>().clipHasFormat;
    return Clipboard.IsOpen() && has && has(format);
}

// The mode from the command, the source and where the caret and the selection stand; the first rule that
// applies wins.
void TPasteRun::Run() {
    const bool atCaret = (Data.Options & poAtCaret) != 0;
    if (!atCaret && Doc.SelectionHasNoteEnd()) {
        MsgBoxInfo(kNoteEndMessage);
        return;
    }
    const bool clipboard = Data.SourceKind == psClipboard;
    if (clipboard && !Clipboard.Open(10000)) return;
    const bool extras = !Doc.GetStateFlag(sfNoPasteExtras);
    // Files go to the document dispatcher; a bitmap that came with them is pasted when no file went in.
    const TPasteServices& services = Answers<TPasteServices>();
    if (clipboard && extras &&
        (Data.ClipFormat == CF_HDROP ||
         (Data.ClipFormat == 0 && services.clipContentKind && services.clipContentKind() == 5))) {
        const bool bitmapToo = Data.ClipFormat == 0 && ClipHas(CF_BITMAP);
        // The dispatcher reports no result, so success is read from the undo state: a new
        // operation number, or more sub-steps in the operation already open. With 3 sub-steps
        // before and 4 after, the files count as pasted and the bitmap is skipped.
        const uint32_t lastStep = Doc.GetLastOperationSeq();
        const TOperation* open = Doc.UndoHistory().CurrentOperation();
        const int openSubSteps = open ? open->Count() : 0;
        void* files = services.clipData ? services.clipData(CF_HDROP) : nullptr;
        if (files && services.openDroppedFiles) services.openDroppedFiles(files);
        const bool pasted = Doc.GetLastOperationSeq() != lastStep || (open && open->Count() != openSubSteps);
        if (!bitmapToo || pasted) return;
        Data.ClipFormat = CF_BITMAP;
    }
    if (clipboard) {
        const int32_t f = Data.ClipFormat;
        const int kind = Answers<TPasteServices>().clipContentKind ? Answers<TPasteServices>().clipContentKind() : 0;
        PlainText = (Data.Command == pmPasteAsEnvironment && (ClipHas(CF_TEXT) || ClipHas(CF_UNICODETEXT))) ||
                    f == CF_TEXT || f == CF_UNICODETEXT || (f == 0 && kind == 1);
        // Kind 0, which also stands for a missing service, ends the paste even when the caller
        // named a format.
        if (kind == 0) return;
    }
    // The copy has to be taken before ClearSelection below, so that the mode handlers can still
    // find the ranges that were selected.
    SelectionClone = Doc.Selection ? CloneFragment(*Doc.Selection) : AcquireFragment();
    OpenSource(Doc.CaretPos.ParIndex, true);
    if (Info.Failed) return;

    const bool hasSelection = Doc.HasSelection();
    const bool caretInTable = Doc.GetPar(Doc.CaretPos.ParIndex)->Format.InTable != 0;
    const int sourceSel = Source->TableSelKind;
    Mode = Data.Command;
    TablePaste = false;
    if (Source->SelectedShapesOnly) {
        Mode = pmPaste;
    } else if (clipboard && !Doc.EditedHeaderFooter && extras && ClipHas(ColumnBlockFormat())) {
        Mode = pmColumnBlock;
    } else if (Data.Command == pmPaste && !PlainText &&
               ((!hasSelection && Doc.SelectionInOneTable() && caretInTable) ||
                (hasSelection && atCaret && caretInTable))) {
        TablePaste = true;
        switch (sourceSel) {
        case 0:
            Mode = pmCells;
            break;
        case 1:
            Mode = Doc.GetRowNumber(Doc.CaretPos.ParIndex) == 0 ? pmNewColumns : pmCells;
            break;
        case 2:
        case 3:
            Mode = Doc.IsRowEndPar(Doc.CaretPos.ParIndex) ? pmCells : pmNewRows;
            break;
        default:
            // Without a whole table the content goes inside the cell, so TablePaste is taken back
            // and TableRange is not looked up.
            Mode = Info.WholeTable ? pmNewRows : pmCellContents;
            TablePaste = Info.WholeTable;
            break;
        }
    } else if (hasSelection && !atCaret) {
        if (Doc.SelectionInOneTable()) {
            if (Info.WholeTable) {
                const int destSel = Doc.GetTableSelType();
                TDocRangeRec row{};
                const TDocRangeRec& first = *Doc.Selection->GetRange(0);
                Doc.GetRowRange(first.EndPos.ParIndex, row);
                // Rows replace rows as an ordinary paste when both sides have kind 2 or 3 and the
                // one selected range ends exactly at its row's end. A second range, or an end
                // short of that, overwrites cells instead.
                const bool keep = (sourceSel == 2 || sourceSel == 3) && (destSel == 2 || destSel == 3) &&
                                  Doc.Selection->GetCount() == 1 && CompareDocPos(first.EndPos, row.EndPos) == 0;
                Mode = keep ? pmPaste : pmOverwriteCells;
                TablePaste = keep;
            } else {
                const TDocRangeRec& first = *Doc.Selection->GetRange(0);
                const TDocRangeRec& last = *Doc.Selection->ActiveRange();
                TDocRangeRec a{}, b{};
                Doc.GetCellRange(first.StartPos.ParIndex, a);
                Doc.GetCellRange(last.StartPos.ParIndex, b);
                // The first and last ranges must start in different cells for the text to be
                // spread over cells; a selection within one cell falls to pmEachRange.
                const bool cells = Doc.IsTableCellSelection(*Doc.Selection) &&
                                   CompareDocPos(a.StartPos, b.StartPos) != 0;
                Mode = cells ? pmFillCells : pmEachRange;
            }
        } else if (Doc.Selection->GetCount() > 1) {
            Mode = pmEachRange;
        }
    }
    if (TablePaste) Doc.GetTableRange(Doc.CaretPos.ParIndex, TableRange);
    // The excluded modes keep the selection unless the paste is at the caret; PasteAtSelection,
    // for one, starts from its first range. With sfNoPasteExtras set nothing is cleared here, even
    // for a paste at the caret.
    if (extras && (atCaret || (Mode != pmPaste && Mode != pmPasteAsEnvironment && Mode != pmColumnBlock))) {
        Doc.ClearSelection();
        Doc.SelectionChanged();
    }
    {
        // The inner block ends the flag's scope before the lists are merged.
        TStateFlagScope running(Doc, sfPasteModeRunning, true);
        switch (Mode) {
        case pmNewRows: PasteNewRows(); break;
        case pmNewColumns: PasteNewColumns(); break;
        case pmCells: PasteCells(); break;
        case pmCellContents: PasteAsCellContents(); break;
        case pmOverwriteCells: OverwriteCells(); break;
        case pmFillCells: FillCells(); break;
        case pmEachRange: PasteIntoEachRange(); break;
        case pmColumnBlock: PasteColumnBlock(); break;
        default: PasteAtSelection(); break;
        }
    }
    Doc.MergePastedLists();
}

}  // namespace paste_internal

void PasteDroppedRtf(TDoc& doc, const TMemory& rtf, const TDocPosRec& at, bool wholeWords, bool selectInserted) {
    TPasteData data;
    data.SourceKind = psMemory;
    // A drop that cuts words gives 0x1 | 0x2 = 0x3, which turns smart spacing off in
    // PasteAtSelection.
    data.Options = static_cast<uint8_t>(poAtCaret | (wholeWords ? 0 : poNotWholeWords));
    data.Content = &rtf;
    // The paste goes in at the caret, so the drop position has to become the caret before Run
    // reads it.
    SetDocPos(at.ParIndex, at.CharIndex, doc.CaretPos);
    TPasteRun run(doc, data);
    run.SelectInserted = selectInserted;
    run.Run();
}

void TDoc::Paste(const TPasteData& data) {
    TPasteRun run(*this, data);
    run.Run();
}
