// The export's temporary edits. Paragraphs are walked from the last to the first and each from its last position,
// so a split never moves a place still to be looked at.
#include "formats/ebook/EbookPreparation.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchFlags.h"
#include "editing/OperationNames.h"
#include "editing/fields/Bookmarks.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/text/InputLanguage.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Constants.h"
#include "foundation/files/TempFiles.h"
#include "foundation/strings/CodePages.h"

namespace {

// A horizontal line anywhere, or a picture meant to fill its page in the main text outside tables.
bool StandsAlone(TDoc& doc, int32_t par, int32_t chr, bool mainOutsideTables) {
    if (doc.GetPar(par)->GetCharClass(chr) != scAnchoredObject) return false;
    const auto* shape = dynamic_cast<const TShape*>(doc.GetShapeAt(TDocPosRec{par, chr, 0, kLineToLookUp}));
    if (!shape) return false;
    return shape->IsHorizontalLine() || (mainOutsideTables && shape->Props && shape->Props->FitToPage);
}

TField* BookmarkNamed(TDoc& doc, const std::wstring& name) {
    for (int i = 0; i < doc.FieldIndex.Count(); ++i) {
        auto* f = static_cast<TField*>(doc.FieldIndex[i]);
        if (f->Kind == fkBookmark && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, f->Instruction.c_str(), -1,
                                                    name.c_str(), -1) == CSTR_EQUAL)
            return f;
    }
    return nullptr;
}

}  // namespace

TEbookPreparation::TEbookPreparation(TDoc& doc) : doc_(doc), wasModified_(doc.Modified != 0) {
    try {
        SplitDocument();
        doc_.ReindexFields();
        FindGuideTargets();
    } catch (...) {
        Restore();
        throw;
    }
    if (!open_) return;
    // The pass reads the laid-out document: lay the changed paragraphs out, without painting.
    doc_.EndOperation();
    open_ = false;
    TPostActions& post = doc_.GetPostActions();
    post.CaretPos = TDocPosRec{0, 0, 0, 0};
    post.Selection->Clear();
    {
        TStateFlagScope noScroll(doc_, ufNoCaretScroll, true);
        TStateFlagScope quiet(doc_, dsfNoRepaint, true);
        doc_.ProcessPostActions();
    }
    doc_.EndChange();
}

TEbookPreparation::~TEbookPreparation() {
    try {
        Restore();
    } catch (...) {
    }
}

void TEbookPreparation::Open() {
    if (op_) return;
    // The edits reach every story: a header or footer edited in place is left first.
    if (doc_.EditedHeaderFooter) {
        TDocPosRec none{};
        none.ParIndex = kNoHeaderFooterPosition;
        SwitchHeaderFooterMode(doc_, nullptr, 0, none);
    }
    doc_.BeginChange();
    op_ = new TOperation(&doc_, onOperation);
    doc_.BeginOperation(op_);
    open_ = true;
}

void TEbookPreparation::Restore() {
    if (!op_) return;
    TOperation* op = op_;
    op_ = nullptr;
    if (open_) {
        doc_.EndOperation();
        doc_.EndChange();
        open_ = false;
    }
    {
        TDocChangeScope change(doc_);
        doc_.SetStateFlag(ufUndoing, true);
        doc_.SetStateFlag(ufUndoOrRedo, true);
        try {
            op->Undo();  // puts the caret and selection of before into the post actions
        } catch (...) {
            doc_.SetStateFlag(ufUndoing, false);
            doc_.SetStateFlag(ufUndoOrRedo, false);
            delete op;
            doc_.UndoHistory().DropAfterFailure();
            throw;
        }
        doc_.SetStateFlag(ufUndoing, false);
        doc_.SetStateFlag(ufUndoOrRedo, false);
        TStateFlagScope noScroll(doc_, ufNoCaretScroll, true);
        doc_.ProcessPostActions();
    }
    delete op;
    doc_.SetModified(wasModified_);
}

void TEbookPreparation::Split(int32_t par, int32_t chr) {
    Open();
    TDocPosRec at{};
    SetDocPos(par, chr, at);
    doc_.UpdateTypingFormat(at, true);
    TMemory parEnd;
    parEnd.AppendByte(13);
    {
        TStateFlagScope keepLanguage(doc_, sfKeepInputLanguage, true);
        doc_.InsertText(parEnd, at, 0);
    }
    ++splits_;
    // The paragraph after the split took the first one's format: no page of its own because of it.
    if (doc_.GetPar(par + 1)->Format.PageBreakBefore > 0) {
        TParFormatRec noBreak = UndefinedParFormat;
        noBreak.PageBreakBefore = 0;
        TDocRangeRec range{};
        SetDocRange(par + 1, 0, par + 1, doc_.GetParLength(par + 1), range);
        doc_.ApplyParFormat(nullptr, &range, noBreak);
    }
}

void TEbookPreparation::SplitDocument() {
    for (int32_t p = doc_.GetParCount() - 1; p >= 0; --p) {
        const TStory story = doc_.GetStoryOfPar(p);
        const bool firstOfStory = p == doc_.GetStoryFirstPar(story);
        const bool mainOutsideTables = story == stMain && !doc_.GetPar(p)->Format.InTable;
        for (int32_t c = doc_.GetPar(p)->GetCharCount() - 2; c >= 0; --c) {
            const TPar& par = *doc_.GetPar(p);
            if (par.GetCharClass(c) == scPageBreak) {
                if (c > 0 || firstOfStory) Split(p, c);
                continue;
            }
            if (par.GetCharCount() <= 2) continue;  // one character and its end: alone already
            if (StandsAlone(doc_, p, c, mainOutsideTables)) {
                if (c < par.GetCharCount() - 2) Split(p, c + 1);
                if (c > 0) Split(p, c);
            }
        }
    }
}

// The guide's table of contents is the bookmark at the start of the first table of contents (one is made over
// it when it has none); its first link to a bookmark is the beginning. "toc", "start" and "text" override.
void TEbookPreparation::FindGuideTargets() {
    TField* toc = nullptr;
    for (int i = 0; i < doc_.FieldIndex.Count() && !toc; ++i) {
        auto* f = static_cast<TField*>(doc_.FieldIndex[i]);
        if (f->Kind == fkField && f->Type == ftToc) toc = f;
    }
    if (toc) {
        const TDocRangeRec tocRange = toc->Range;
        for (int i = 0; i < doc_.FieldIndex.Count() && TocTarget.empty(); ++i) {
            const auto* f = static_cast<const TField*>(doc_.FieldIndex[i]);
            if (f->Kind == fkBookmark && DocPosInRangeInclusive(tocRange.StartPos, f->Range)) TocTarget = f->Instruction;
        }
        if (TocTarget.empty()) {
            Open();
            const std::string name = NewGuidString();
            doc_.Selection->SetSingleRange(tocRange.StartPos.ParIndex, tocRange.StartPos.CharIndex,
                                           tocRange.EndPos.ParIndex, tocRange.EndPos.CharIndex);
            doc_.CaretPos = tocRange.EndPos;
            InsertBookmark(doc_, name);
            doc_.ReindexFields();
            TocTarget = CodePageToWide(name, 1252);
        }
        for (int i = 0; i < doc_.FieldIndex.Count() && TextTarget.empty(); ++i) {
            const auto* f = static_cast<const TField*>(doc_.FieldIndex[i]);
            if (f->Kind != fkField || f->Type != ftHyperlink || !DocPosInRangeInclusive(f->Range.StartPos, tocRange))
                continue;
            const std::wstring bookmark = ParseHyperlinkInstr(f->Instruction).Bookmark;
            if (!bookmark.empty() && BookmarkNamed(doc_, bookmark)) TextTarget = bookmark;
            break;
        }
    }
    if (BookmarkNamed(doc_, L"toc")) TocTarget = L"toc";
    if (BookmarkNamed(doc_, L"start"))
        TextTarget = L"start";
    else if (BookmarkNamed(doc_, L"text"))
        TextTarget = L"text";
}
