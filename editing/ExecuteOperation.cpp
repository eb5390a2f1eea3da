// The one entry every editing command goes through: the command's routine runs inside a new operation, which is
// named, followed by end-of-command processing, committed to the undo list and followed by the follow-up
// operations and messages of particular codes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/TableRecords.h"
#include "editing/undo/UndoHistory.h"
#include "editing/undo/UndoServices.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/UserActivity.h"
#include "layout/LayoutWindowServices.h"

namespace {

// The index is built again while it moves its own entries to other pages; a document whose pages never settle
// must not keep the command running.
constexpr int kIndexRebuildLimit = 4;
int gIndexRebuilds = 0;  // re-runs of the current index build (main thread only)

const char* const kNoHeadingsMessage =
    "Velmoran found no paragraph associated with \"Heading\" styles in this document.\r"
    "The Table Of Contents for this document could not be created.\r\r"
    "Note: Velmoran scans for \"Heading\" styles starting from current cursor position\r"
    "down to end of documents, or till another Table Of Contents is encountered.\r"
    "You might need to re-position the cursor to a proper location,\r"
    "or create \"Heading\" style associations for this document.";

// What one call of the entry keeps between its steps.
struct TEntryLocals {
    bool bringCaret = true;
    intptr_t result = 0;
    bool ranRoutine = false;
    bool tempView = false;
    std::vector<TIndexEntryPlace> indexBefore;
    std::vector<std::string> tocBookmarks;  // names, taken before the table of contents goes
    TCharFormatRec typingFormat;
};

const char* const kDuplicatesQuestion =
    "The current selection includes several paragraphs with identical text. Would you like Velmoran to select all "
    "the duplicate items?";
const char* const kTocBookmarksQuestion =
    "Velmoran is removing a Table of Contents.\r\rWould you like the corresponding bookmarks to be removed too?";
constexpr int32_t kDuplicatesQuestionId = 43;
constexpr int32_t kTocBookmarksQuestionId = 16;
constexpr uint8_t kTocFieldType = 13;
constexpr uint8_t kPageRefFieldType = 37;
constexpr uint8_t kPageFieldType = 33;

// A follow-up code of the same user action: named by the caller's index and undone together with the
// operation before it.
void RunLinked(TDoc& doc, uint8_t code, const TOperationArgs& args, uint8_t nameIndex) {
    // The step this call commits, not the last one: a follow-up may run follow-ups of its own.
    TUndoHistory& history = doc.UndoHistory();
    const int32_t at = history.Index() + 1;
    history.SetNameOverride(nameIndex);
    doc.ExecuteOperation(code, args);
    if (doc.GetStateFlag(dsfCommitted)) {
        if (TOperation* step = history.At(at)) step->Flags |= ofLinked;
    } else {
        doc.SetStateFlag(dsfCommitted, true);
    }
}

template <class Args>
void RunLinked(TDoc& doc, const Args& args, uint8_t nameIndex) {
    RunLinked(doc, Args::kCode, args.Wire(), nameIndex);
}

// The index entries with the pages they stand on, sorted by identity so two collections compare entry by entry.
std::vector<TIndexEntryPlace> CollectIndexEntries(TDoc& doc) {
    std::vector<TIndexEntryPlace> entries;
    doc.PaginateToEnd();
    if (const auto collect = Answers<TDispatchServices>().collectIndexEntries) collect(doc, entries);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    for (TIndexEntryPlace& entry : entries) doc.LocatePosition(entry.Pos, kLineToLookUp);
    return entries;
}

bool SameIndexPages(const std::vector<TIndexEntryPlace>& before, const std::vector<TIndexEntryPlace>& after) {
    if (before.size() != after.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].Id != after[i].Id || before[i].Pos.PageIndex != after[i].Pos.PageIndex) return false;
    return true;
}

std::string BookmarkName8(const std::wstring& name) {
    return WideToCodePage(name, DefaultCodePage());
}

TField* FindBookmark(TDoc& doc, const std::wstring& name) {
    const TStringList& bookmarks = doc.GetBookmarkList();
    const int i = bookmarks.IndexOf(BookmarkName8(name));
    return i >= 0 ? static_cast<TField*>(bookmarks.GetObject(i)) : nullptr;
}

// Before code 38: the bookmarks the first table of contents links to, and one standing at its start. Names are
// kept, since removing the table may take a bookmark with it.
std::vector<std::string> CollectTocBookmarks(TDoc& doc) {
    std::vector<std::string> names;
    doc.ReindexFields();
    TField* toc = nullptr;
    for (int i = 0; i < doc.FieldIndex.Count() && !toc; ++i) {
        auto* field = static_cast<TField*>(doc.FieldIndex[i]);
        if (field->Kind == fkField && field->Type == kTocFieldType) toc = field;
    }
    TDocRangeRec tocRange;
    if (!toc || !doc.GetFieldRange(toc, tocRange)) return names;
    std::vector<TField*> collected;
    auto collect = [&](TField* bookmark) {
        if (!bookmark || std::find(collected.begin(), collected.end(), bookmark) != collected.end()) return;
        collected.push_back(bookmark);
        names.push_back(BookmarkName8(bookmark->Instruction));
    };
    for (int i = doc.Fields.Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        TDocRangeRec range;
        if (!doc.GetFieldRange(field, range)) continue;
        if (field->Kind == fkField && field->Type == ftHyperlink && DocPosInRangeInclusive(range.StartPos, tocRange)) {
            const THyperlinkInstr link = ParseHyperlinkInstr(field->Instruction);
            if (link.Address.empty() && !link.Bookmark.empty()) collect(FindBookmark(doc, link.Bookmark));
        } else if (field->Kind == fkBookmark && CompareDocPos(range.StartPos, tocRange.StartPos) == 0) {
            collect(field);
        }
    }
    return names;
}

void OfferBookmarkRemoval(TDoc& doc, std::vector<std::string>& names) {
    if (names.empty() || !MsgBoxOptional(kTocBookmarksQuestion, kTocBookmarksQuestionId)) return;
    for (std::string& name : names) {
        RunLinked(doc, TDeleteBookmarkArgs{.name = &name}, 48);
    }
}

// After a table of contents is built: its page references are brought up to date once the last one's bookmark
// has been paginated.
void UpdateTocPageRefs(TDoc& doc) {
    TDocPosRec pos = doc.CaretPos;
    pos.CharIndex = std::max(0, pos.CharIndex - 1);
    TDocRangeRec tocRange;
    if (!doc.GetFieldAt(pos, &tocRange, nullptr, kTocFieldType, fkField)) return;
    TList fields;
    doc.CollectFieldsInRange(tocRange, fields);
    for (int i = fields.Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>(fields[i]);
        if (field->Kind != fkField || field->Type != kPageRefFieldType) continue;
        TDocRangeRec bookmarkRange;
        TField* bookmark = FindBookmark(doc, ParseRefFieldInstr(field->Instruction).Bookmark);
        if (bookmark && doc.GetFieldRange(bookmark, bookmarkRange))
            doc.PaginateThroughPar(bookmarkRange.StartPos.ParIndex);
        TFieldTypeSet types{kPageRefFieldType};
        RunLinked(doc, TUpdateFieldsArgs{.range = &tocRange, .types = &types}, 46);
        return;
    }
}

// After page numbers are inserted: the page fields of the sections concerned are updated.
void UpdatePageNumberFields(TDoc& doc) {
    TSection* first = nullptr;
    TSection* last = nullptr;
    const auto sectionOfPage = Answers<TModelLayoutServices>().sectionOfPage;
    if (doc.EditedHeaderFooter && sectionOfPage) first = last = sectionOfPage(doc, doc.EditedHeaderFooterPage);
    if (!first && !IsFragmentEmpty(doc.Selection)) {
        TDocRangeRec span;
        doc.Selection->GetSpan(span);
        first = doc.GetSectionOfPar(span.StartPos.ParIndex);
        last = doc.GetSectionOfPar(span.EndPos.ParIndex);
    }
    if (!first || !last) first = last = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    if (!first || !last) return;
    TDocRangeRec range;
    SetDocRange(first->FirstPar, 0, last->LastPar, std::max(0, doc.GetPar(last->LastPar)->GetCharCount() - 1), range);
    TFieldTypeSet types{kPageFieldType, kPageRefFieldType};
    RunLinked(doc, TUpdateFieldsArgs{.range = &range, .types = &types}, 53);
}

bool SameClasses(const TPar& a, const TPar& b) {
    return a.GetCharCount() == b.GetCharCount() &&
           std::memcmp(a.Classes.Data(), b.Classes.Data(), static_cast<size_t>(a.GetCharCount())) == 0;
}

// After a sort that changed something: paragraphs equal to the one before them may be selected, one range each.
void OfferDuplicateSelection(TDoc& doc, int32_t firstPar, int32_t lastPar) {
    std::vector<int32_t> duplicates;
    lastPar = std::min(lastPar, doc.GetParCount() - 1);
    for (int32_t i = std::max(firstPar, 0) + 1; i <= lastPar; ++i)
        if (SameClasses(*doc.GetPar(i), *doc.GetPar(i - 1))) duplicates.push_back(i);
    if (duplicates.empty() || !MsgBoxOptional(kDuplicatesQuestion, kDuplicatesQuestionId)) return;
    SetDocPos(duplicates.front(), 0, doc.CaretPos);
    doc.Selection->SetCount(0);
    for (int32_t par : duplicates) {
        TDocRangeRec range;
        SetDocRange(par, 0, par, doc.GetPar(par)->GetCharCount(), range);
        doc.Selection->Add(range);
    }
    doc.Selection->SortAndMerge();
    doc.SelectionChanged();
    RequestUIRefresh();
    if (const auto paint = Answers<TModelLayoutServices>().paint) paint(doc, nullptr);
}

// Only the hyperlinks of the selection go, each as a recorded removal, from the last.
void RemoveSelectedHyperlinks(TDoc& doc) {
    TList found;
    doc.GetFieldsInRange(doc.Selection, nullptr, found, ftHyperlink, fkField);
    for (int i = found.Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>(found[i]);
        TDocRangeRec range;
        if (!doc.GetFieldRange(field, range)) continue;
        auto* record = new TInsDelFieldOperation(&doc, field, 1);
        record->StartPar = range.StartPos.ParIndex;
        record->StartChar = range.StartPos.CharIndex;
        record->EndPar = range.EndPos.ParIndex;
        record->EndChar = range.EndPos.CharIndex;
        record->Execute();
    }
}

// The command manager knows the document a paste goes into while the paste runs, and none after it.
class TPasteTargetScope {
public:
    explicit TPasteTargetScope(TDoc& doc) { Tell(&doc); }
    ~TPasteTargetScope() { Tell(nullptr); }
    TPasteTargetScope(const TPasteTargetScope&) = delete;
    TPasteTargetScope& operator=(const TPasteTargetScope&) = delete;

private:
    static void Tell(TDoc* doc) {
        if (const auto target = Answers<TDispatchServices>().setPasteTarget) target(doc);
    }
};

// Step 5's block: the code's preparations around its routine.
void RunRoutine(TDoc& doc, uint8_t code, const TOperationArgs& args, TEntryLocals& locals) {
    const TEditRoutine routine = EditRoutine(code);
    if (!routine) return;
    locals.ranRoutine = true;
    switch (code) {
    case eoInsertText:
    case eoTypeText:
        doc.UpdateTypingFormat(doc.CaretPos, false);
        break;
    case eoPaste: {
        TPasteTargetScope target(doc);
        doc.SetStateFlag(dsfPasting, true);
        locals.result = routine(doc, args);
        return;
    }
    case eoPasteClipBank: {
        TStateFlagScope bank(doc, dsfPastingClipBank, true);
        locals.result = routine(doc, args);
        return;
    }
    case eoDeleteText: {
        if (doc.SelectedShapes.Count() > 0) doc.PaginateToEnd();
        TStateFlagScope deleting(doc, dsfDeletingText, true);
        locals.result = routine(doc, args);
        return;
    }
    case eoChangeCase:
        doc.SetStateFlag(dsfHoldRepaint, false);
        break;
    case eoSetHyperlink:
        RemoveSelectedHyperlinks(doc);
        break;
    case eoInsertSymbol:
        locals.typingFormat = doc.CurCharFormat;
        break;
    case eoRemoveTOC:
        locals.tocBookmarks = CollectTocBookmarks(doc);
        break;
    case eoBuildIndex: {
        if (doc.ViewMode != vmPageLayout) {
            doc.BeginTempViewMode(vmPageLayout);
            locals.tempView = true;
        }
        locals.indexBefore = CollectIndexEntries(doc);
        TBuildIndexArgs index = TBuildIndexArgs::Read(args);
        index.places = &locals.indexBefore;
        locals.result = routine(doc, index.Wire());
        return;
    }
    default:
        break;
    }
    const TUndoHistory& history = doc.UndoHistory();
    const int recorded = history.CurrentOperation() ? history.CurrentOperation()->Count() : 0;
    locals.result = routine(doc, args);
    // The layout fits tables of relative width to the page after a table command, outside its records; the
    // rows' geometry recorded last lets undo and redo give back exactly what was there.
    if (code >= eoInsertEmptyTable && code <= eoTextToTable && history.CurrentOperation() &&
        history.CurrentOperation()->Count() > recorded)
        RecordTableGeometry(doc);
}

// Code 80 after its commit: while the index moved its own entries to other pages, it is built again, from the
// paragraph before the caret's, as a linked operation; at most kIndexRebuildLimit times.
void FinishIndexBuild(TDoc& doc, const TOperationArgs& args, TEntryLocals& locals, bool committed) {
    const std::vector<TIndexEntryPlace> after = CollectIndexEntries(doc);
    const bool stable = SameIndexPages(locals.indexBefore, after);
    locals.indexBefore.clear();
    if (locals.tempView) {
        doc.EndTempViewMode(true);
        locals.tempView = false;
    }
    doc.ArrangePages();
    if (const auto paint = Answers<TModelLayoutServices>().paint) paint(doc, nullptr);
    if (stable || !committed || gIndexRebuilds >= kIndexRebuildLimit) return;
    const int32_t par = std::max(0, doc.CaretPos.ParIndex - 1);
    doc.MoveCaretTo(par, std::max(0, doc.GetPar(par)->GetCharCount() - 1), 0, 4);
    ++gIndexRebuilds;
    try {
        RunLinked(doc, eoBuildIndex, args, 64);
    } catch (...) {
        --gIndexRebuilds;
        throw;
    }
    --gIndexRebuilds;
}

// Step 8.5: the follow-up operations of a committed command.
void AfterSteps(TDoc& doc, uint8_t code, TEntryLocals& locals) {
    switch (code) {
    case eoFontFormat:
    case eoChangeDefaultLanguage:
        RestartSpellCheck(doc);
        break;
    case eoTableOfContents:
        if (locals.result > 0) UpdateTocPageRefs(doc);
        break;
    case eoPageNumbers:
        UpdatePageNumberFields(doc);
        break;
    case eoInsertFieldCode: {
        auto* field = reinterpret_cast<TField*>(locals.result);
        TDocRangeRec range;
        if (!field || !doc.GetFieldRange(field, range)) break;
        TFieldTypeSet types{field->Type};
        RunLinked(doc, TUpdateFieldsArgs{.range = &range, .types = &types}, 47);
        doc.GetFieldRange(field, range);  // the result the update gave it, longer or shorter than the placeholder
        doc.MoveCaretTo(range.EndPos.ParIndex, range.EndPos.CharIndex, 0, 0);
        if (TOperation* last = doc.UndoHistory().Last()) last->CaretAfter = doc.CaretPos;
        break;
    }
    case eoInsertSymbol: {
        const uint32_t saved = Options().optionFlags;
        Options().optionFlags &= ~ofFormatWithoutSelection;
        try {
            RunLinked(doc, TFontFormatArgs{.ranges = doc.Selection, .format = &locals.typingFormat}, 16);
        } catch (...) {
            Options().optionFlags = saved;
            throw;
        }
        Options().optionFlags = saved;
        break;
    }
    default:
        break;
    }
}

// Step 10: messages and follow-ups, whether or not the command recorded anything.
void Messages(TDoc& doc, uint8_t code, const TOperationArgs& args, TEntryLocals& locals) {
    switch (code) {
    case eoFontFormat:
    case eoGrowShrinkFont:
    case eoResetToStyle:
        if (doc.GetStateFlag(dsfTypingFormatChanged)) {
            if (const auto rebuild = Answers<TLayoutWindowServices>().rebuildCaret) rebuild(doc);
            RequestUIRefresh();
        }
        break;
    case eoShrinkPageCount:
        if (!locals.ranRoutine || locals.result) break;
        if (const auto paint = Answers<TModelLayoutServices>().paint) paint(doc, nullptr);
        MsgBoxInfo("Cannot shrink page count.");
        break;
    case eoPaste:
    case eoDragDrop:
        if (!doc.GetStateFlag(dsfStatusMessageKept))
            if (const auto clear = Answers<TDispatchServices>().clearStatusMessage) clear();
        break;
    case eoSortParagraphs:
        if (locals.ranRoutine && locals.result) {
            const TSortParagraphsArgs sort = TSortParagraphsArgs::Read(args);
            OfferDuplicateSelection(doc, sort.firstPar, sort.lastPar);
        }
        break;
    case eoTableOfContents:
        if (locals.ranRoutine && locals.result == 0) MsgBoxInfo(kNoHeadingsMessage);
        break;
    case eoRemoveTOC:
        OfferBookmarkRemoval(doc, locals.tocBookmarks);
        break;
    case eoSplitCells: {
        // A split that was refused (or found nothing to split) leaves the rows' heights alone too.
        if (!locals.ranRoutine || !doc.GetStateFlag(dsfCommitted)) break;
        RunLinked(doc, TDistributeRowsArgs{}, 62);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void TDoc::ExecuteOperation(uint8_t code, const TOperationArgs& args) {
    BeginChange();
    TEntryLocals locals;
    SetStateFlag(dsfInsideEntry, true);
    SetStateFlag(dsfHoldRepaint, true);
    SetStateFlag(dsfCommitted, false);
    SetStateFlag(dsfRebuildCaret, false);
    if (!GetStateFlag(dsfKeepMarginSelection)) SetStateFlag(dsfMarginParSelection, false);
    Tell(&TDocWatcher::CommandStarts, *this);
    MarkUserActivity();  // until the command manager marks every command it runs, the edits mark themselves

    TUndoHistory& history = UndoHistory();
    auto* op = new TOperation(this, 0);
    const size_t openBrackets = FieldMarkBrackets.size();
    try {
        TOperationScope open(*this, op);
        if (code < kEditOperationCount) op->NameIndex = EditOperationNameIndex(code, args);
        if (code == eoPageParams || code == eoShrinkPageCount || code == eoUpdateStyle) locals.bringCaret = false;
        RunRoutine(*this, code, args, locals);
    } catch (...) {
        // The command's own records are taken back, so what it did either stays undoable or is gone; when the
        // take-back fails too, nothing recorded matches the document any more.
        try {
            op->Undo();
        } catch (...) {
            history.DropAfterFailure();
        }
        delete op;
        // A deletion interrupted between lifting its marks and putting them back leaves its bracket open; its
        // records are gone, and an open bracket would hold off the note order for good.
        FieldMarkBrackets.resize(std::min(FieldMarkBrackets.size(), openBrackets));
        history.SetNameOverride(kNoNameOverride);
        if (locals.tempView) EndTempViewMode(true);
        SetStateFlag(dsfInsideEntry, false);
        SetStateFlag(dsfRulersChanged, false);
        SetStateFlag(dsfHoldRepaint, false);
        throw;  // the change count stays raised for the exception handler's emergency save
    }
    if (GetStateFlag(dsfRulersChanged)) Tell(&TDocWatcher::RulersStale, *this, rcMarkersChanged);

    const bool committed = op->Count() > 0 && !GetStateFlag(dsfKeepsNoUndo);
    if (!committed) {
        delete op;
        history.SetNameOverride(kNoNameOverride);  // an override left over would name some later, unrelated command
        if (locals.tempView) {
            EndTempViewMode(true);
            locals.tempView = false;
        }
    } else {
        op->SaveFieldTextsAfter();
        if (!locals.bringCaret) PushStateFlagOn(dsfNoCaretScroll);
        try {
            ProcessPostActions();
        } catch (...) {
            // The change itself is complete: it stays undoable even though the view could not follow it.
            if (!locals.bringCaret) PopStateFlag();
            history.SetNameOverride(kNoNameOverride);
            history.Commit(op);
            SetStateFlag(dsfInsideEntry, false);
            SetStateFlag(dsfRulersChanged, false);
            SetStateFlag(dsfHoldRepaint, false);
            throw;
        }
        if (!locals.bringCaret) PopStateFlag();
        if (history.NameOverride() != kNoNameOverride) {
            op->NameIndex = history.NameOverride();
            history.SetNameOverride(kNoNameOverride);
        }
        history.Commit(op);
        SetStateFlag(dsfCommitted, true);
        SetStateFlag(dsfUndoListChanged, false);
        if (code == eoBuildIndex) {
            FinishIndexBuild(*this, args, locals, true);
        } else {
            AfterSteps(*this, code, locals);
        }
    }
    EndChange();
    SetStateFlag(dsfInsideEntry, false);
    SetStateFlag(dsfRulersChanged, false);
    SetStateFlag(dsfHoldRepaint, false);
    Messages(*this, code, args, locals);
    if (GetStateFlag(dsfRebuildCaret)) {
        const auto mayShow = Answers<TLayoutWindowServices>().caretMayShow;
        if (mayShow && mayShow(*this))
            if (const auto rebuild = Answers<TLayoutWindowServices>().rebuildCaret) rebuild(*this);
    }
}
