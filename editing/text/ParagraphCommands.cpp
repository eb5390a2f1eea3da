// Commands that reshape whole paragraphs: joining, splitting, sorting and moving.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/SortRecord.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"

namespace {

bool EndsWithClass(const TPar& par, uint8_t cls) {
    return par.GetCharCount() > 0 && par.GetCharClass(par.GetCharCount() - 1) == cls;
}

// A note or a header owns whole paragraphs: its start mark opens its first paragraph, its end mark follows its
// last paragraph's mark. The field of that kind whose start opens paragraph p (atEnd false) or whose end closes
// it (atEnd true), or nil.
TField* WholeParFieldAt(const TDoc& doc, int32_t p, bool atEnd) {
    const TPar& par = *doc.GetPar(p);
    TField* found = nullptr;
    par_internal::ForEachFieldMark(par.Content.Data(), par.Content.Length(), [&](const par_internal::TFieldMark& m) {
        if (m.start == atEnd || m.charPos != (atEnd ? par.GetCharCount() : 0)) return true;
        auto* field = ObjectOf<TField>(static_cast<THandle>(m.handle));
        if (field && (field->Kind == fkNoteBody || field->Kind == fkHeaderFooter)) found = field;
        return !found;
    });
    return found;
}

// The last paragraph of the run that starts at p: a table paragraph's run ends with its cell, another's before
// the next table paragraph or the next section break, which stays where it is: its section ends there. A run
// keeps within one note or header: sorted across, the paragraphs of two notes would mix.
int32_t RunEnd(const TDoc& doc, int32_t p, int32_t last) {
    int32_t end = p;
    if (doc.GetPar(p)->Format.InTable) {
        while (end < last && !EndsWithClass(*doc.GetPar(end), kClassCellEnd)) ++end;
    } else {
        while (end < last && !doc.GetPar(end + 1)->Format.InTable &&
               !EndsWithClass(*doc.GetPar(end + 1), kClassSectionBreak) && !WholeParFieldAt(doc, end, true) &&
               !WholeParFieldAt(doc, end + 1, false))
            ++end;
    }
    return end;
}

const char* const kJoinOneParagraph =
    "The \"%s\" operation can only be applied to a multiple selection of paragraphs.\r"
    "Make a selection of paragraphs and try again.";

// Only spaces of any width before the mark; an empty paragraph is blank.
bool IsBlankPar(const TPar& par) {
    for (int32_t i = 0; i + 1 < par.GetCharCount(); ++i) {
        const uint8_t c = par.GetCharClass(i);
        if (c != 32 && c != 11 && c != 18 && c != 19 && c != 20) return false;
    }
    return true;
}

// A cell or row end is never deleted to join paragraphs: the table would lose its shape.
bool MayJoin(const TPar& par, const TPar& next) {
    return !IsBlankPar(par) && !IsBlankPar(next) && !EndsWithClass(par, kClassCellEnd) &&
           !EndsWithClass(par, kClassRowEnd);
}

intptr_t JoinParagraphsRoutine(TDoc& doc, const TJoinParagraphsArgs& args) {
    doc.JoinParagraphs(args.firstPar, args.lastPar);
    return 0;
}

const char* const kNotInNotes = "This operation is not possible on footnotes/endnotes.";
const char* const kNotInHeaders = "This operation is not possible on headers/footers.";
const char* const kNotOnTables = "This operation is not possible on tables.";
const char* const kNotOnSeveralBlocks =
    "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
    "applied to such a multiple selection.\r\rPlease, select a single fragment and try again.";

// Past the hidden paragraphs of a collapsed heading that ends just before index.
int32_t PastCollapsed(TDoc& doc, int32_t index) {
    int32_t first = 0, last = 0;
    const auto spanOfPar = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    if (index < doc.GetParCount() && spanOfPar && spanOfPar(doc, index, first, last) && first == index)
        return last + 1;
    return index;
}

// Up: the visible paragraph before the block.
int32_t VisibleBefore(TDoc& doc, int32_t first) {
    int32_t hiddenFirst = 0, hiddenLast = 0;
    const auto spanOfPar = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    int32_t target = first - 1;
    if (target >= 0 && spanOfPar && spanOfPar(doc, target, hiddenFirst, hiddenLast)) target = hiddenFirst - 1;
    return std::max(target, 0);
}

void RepairTableAt(TDoc& doc, int32_t par) {
    const auto repair = Answers<TEditPrimitiveServices>().normalizeTable;
    if (!repair || par < 0 || par >= doc.GetParCount() || !doc.GetPar(par)->Format.InTable) return;
    TDocRangeRec table;
    doc.GetTableRange(par, table);
    repair(doc, table);
}

intptr_t MoveParagraphsRoutine(TDoc& doc, const TMoveParagraphsArgs& args) {
    doc.MoveParagraphs(args.direction);
    doc.FixNoteOrder();
    return 0;
}

intptr_t SplitParagraphsRoutine(TDoc& doc, const TSplitParagraphsArgs& args) {
    doc.SplitParagraphs(args.firstPar, args.lastPar);
    return 0;
}

intptr_t SortParagraphsRoutine(TDoc& doc, const TSortParagraphsArgs& args) {
    return doc.SortParagraphs(args.firstPar, args.lastPar, args.descending) ? 1 : 0;
}

// Where a field's marks stand: paragraph and the characters before the mark; paragraph -1 for none.
struct TMarkPlaces {
    int32_t startPar = -1, startChar = 0, endPar = -1, endChar = 0;
};

// Calls found(handle, isEnd, paragraph, characters before) for each field mark of the paragraphs.
template <class F>
void ForEachMark(const TDoc& doc, int32_t first, int32_t last, F found) {
    for (int32_t i = first; i <= last; ++i) {
        const TPar& par = *doc.GetPar(i);
        par_internal::ForEachFieldMark(par.Content.Data(), par.Content.Length(), [&](const par_internal::TFieldMark& m) {
            found(static_cast<THandle>(m.handle), !m.start, i, m.charPos);
            return true;
        });
    }
}

// Paragraphs moved or sorted past the paragraph that holds the other mark of one of their fields would leave that
// field closing before it opens. The mark that travelled goes, recorded, to the near edge of the other mark's
// paragraph: an end to the end of the start's paragraph, a start to the start of the end's. Undo takes these
// steps back before the move, so the marks return exactly.
void KeepFieldMarksInOrder(TDoc& doc, int32_t first, int32_t last) {
    std::map<THandle, TMarkPlaces> places;
    ForEachMark(doc, first, last, [&](THandle h, bool, int32_t, int32_t) { places[h]; });
    if (places.empty()) return;
    ForEachMark(doc, 0, doc.GetParCount() - 1, [&](THandle h, bool isEnd, int32_t par, int32_t chr) {
        const auto it = places.find(h);
        if (it == places.end()) return;
        (isEnd ? it->second.endPar : it->second.startPar) = par;
        (isEnd ? it->second.endChar : it->second.startChar) = chr;
    });
    for (const auto& [h, at] : places) {
        auto* field = ObjectOf<TField>(h);
        if (!field || !doc.Fields.Contains(field) || at.startPar < 0 || at.endPar < 0) continue;
        if (at.startPar < at.endPar || (at.startPar == at.endPar && at.startChar <= at.endChar)) continue;
        if (at.endPar >= first && at.endPar <= last) {
            InsDelFieldMark(doc, field, at.endPar, at.endChar, kMarkOrderLast, true, true);
            const int32_t end = std::max(doc.GetPar(at.startPar)->GetCharCount() - 1, at.startChar);
            InsDelFieldMark(doc, field, at.startPar, end, kMarkOrderLast, false, true);
        } else {
            InsDelFieldMark(doc, field, at.startPar, at.startChar, kMarkOrderLast, true, false);
            InsDelFieldMark(doc, field, at.endPar, 0, kMarkOrderFirst, false, false);
        }
    }
}

// The marks of a note or header that opened the run's first paragraph and closed its last travel with those
// paragraphs in a sort; they go back, recorded, to the run's edges, so the note still owns all of its paragraphs.
void KeepWholeParFieldAtEdges(TDoc& doc, TField* field, int32_t first, int32_t last) {
    if (!field) return;
    struct TPlace {
        bool isEnd;
        int32_t par, chr;
    };
    std::vector<TPlace> places;
    ForEachMark(doc, first, last, [&](THandle h, bool isEnd, int32_t par, int32_t chr) {
        if (h == field->Handle()) places.push_back({isEnd, par, chr});
    });
    for (const TPlace& at : places) {
        const int32_t edgePar = at.isEnd ? last : first;
        const int32_t edgeChar = at.isEnd ? doc.GetPar(last)->GetCharCount() : 0;
        if (at.par == edgePar && at.chr == edgeChar) continue;
        InsDelFieldMark(doc, field, at.par, at.chr, kMarkOrderLast, true, at.isEnd);
        InsDelFieldMark(doc, field, edgePar, edgeChar, at.isEnd ? kMarkOrderLast : kMarkOrderFirst, false,
                        at.isEnd);
    }
}

}  // namespace

bool TDoc::SortParagraphs(int32_t first, int32_t last, uint8_t descending) {
    last = std::min(last, GetParCount() - 1);
    bool sorted = false;
    for (int32_t p = std::max(first, 0); p < last;) {
        const TPar& par = *GetPar(p);
        if (EndsWithClass(par, kClassCellEnd) || EndsWithClass(par, kClassRowEnd) ||
            EndsWithClass(par, kClassSectionBreak)) {
            ++p;  // stands alone
            continue;
        }
        const int32_t end = RunEnd(*this, p, last);
        if (end > p) {
            auto* record = new TSortParsOperation(this);
            record->First = p;
            record->Last = end;
            record->Descending = descending;
            TField* opening = WholeParFieldAt(*this, p, false);
            TField* closing = WholeParFieldAt(*this, end, true);
            record->Execute();
            KeepWholeParFieldAtEdges(*this, opening, p, end);
            KeepWholeParFieldAtEdges(*this, closing, p, end);
            KeepFieldMarksInOrder(*this, p, end);
            TPostActions& post = GetPostActions();
            SetDocPos(CaretPos.ParIndex, 0, post.CaretPos);
            post.Selection->SetSingleRange(first, 0, last, GetPar(last)->GetCharCount());
            sorted = true;
        }
        p = end + 1;
    }
    FixNoteOrder();
    return sorted;
}

void TDoc::JoinParagraphs(int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, GetParCount() - 1);
    if (last <= first) {
        MsgBoxInfoFmt(kJoinOneParagraph, "join paragraphs");
        return;
    }
    int32_t separators = 0;
    for (int32_t p = last - 1; p >= first; --p)
        if (IsBlankPar(*GetPar(p)) || IsBlankPar(*GetPar(p + 1))) ++separators;
    if (separators >= last - first) return;
    {
        TStateFlagScope quiet(*this, sfNoSelectionRepaint, true);
        ClearSelection();
    }
    for (int32_t p = first; p < last;) {
        TDocPosRec from{}, to{};
        SetDocPos(p, GetPar(p)->GetCharCount() - 1, from);
        SetDocPos(p + 1, 0, to);
        // A note's or a header's last paragraph mark ends it: joined, the next one would begin inside its
        // paragraph.
        if (!MayJoin(*GetPar(p), *GetPar(p + 1)) || IsAtNoteEnd(from) || WholeParFieldAt(*this, p, true)) {
            ++p;
            continue;
        }
        DeleteText(nullptr, from, to, dfSmartSpacing);
        --last;
    }
    GetPostActions().Selection->SetSingleRange(first, 0, last, GetPar(last)->GetCharCount());
}

void TDoc::MoveParagraphs(int32_t direction) {
    const bool inTable = SelectionInOneTable();
    const bool hadSelection = HasSelection();
    const std::unique_ptr<TCompoundFragment, TFragmentReleaser> owned(GetSelectionOrCaretPar());
    TCompoundFragment& block = *owned;
    if (inTable) {
        // A range within one row moves that row.
        for (int i = 0; i < block.GetCount(); ++i) {
            TDocRangeRec row;
            GetRowRange(block.GetRange(i)->StartPos.ParIndex, row);
            if (CompareDocPos(block.GetRange(i)->EndPos, row.EndPos) <= 0) *block.GetRange(i) = row;
        }
    }
    NormalizeRanges(block);
    ExtendOverCollapsed(block);
    if (block.GetCount() == 0) return;
    const TStory story = GetStoryOfPar(block.GetRange(0)->StartPos.ParIndex);
    if (story == stFootnotes || story == stEndnotes) {
        MsgBoxInfo(kNotInNotes);
        return;
    }
    if (story == stHeadersFooters) {
        MsgBoxInfo(kNotInHeaders);
        return;
    }
    if (block.GetCount() > 1) {
        MsgBoxInfo(inTable ? kNotOnTables : kNotOnSeveralBlocks);
        return;
    }
    if (direction == 0) return;
    const TDocRangeRec range = *block.GetRange(0);
    const int32_t first = range.StartPos.ParIndex;
    int32_t lastPar = range.EndPos.ParIndex;
    if (range.EndPos.CharIndex == 0 && lastPar > first) --lastPar;
    const int32_t count = lastPar - first + 1;
    const int32_t storyFirst = GetStoryFirstPar(story), storyLast = GetStoryLastPar(story);
    int32_t target;
    // The story's end stays an ordinary paragraph: no move leaves a table row or a section break last.
    const auto keepsEnd = [&](int32_t par) {
        return GetPar(par)->Format.InTable || EndsWithClass(*GetPar(par), kClassSectionBreak);
    };
    if (direction < 0) {
        if (first <= storyFirst) return;
        if (lastPar >= storyLast && keepsEnd(first - 1)) return;
        target = VisibleBefore(*this, first);
        if (GetPar(target)->Format.InTable) {
            TDocRangeRec row;
            GetRowRange(target, row);
            target = row.StartPos.ParIndex;
        }
        target = std::max(target, storyFirst);
    } else {
        int32_t after = first + count;
        if (GetPar(lastPar)->Format.InTable) ++after;
        if (after > storyLast) return;
        if (after == storyLast && EndsWithClass(*GetPar(lastPar), kClassSectionBreak)) return;
        target = PastCollapsed(*this, first + count + 1);
        if (GetPar(target - 1)->Format.InTable) {
            TDocRangeRec row;
            GetRowRange(target - 1, row);
            target = row.EndPos.ParIndex + 1;
        }
        if (target > storyLast + 1) return;
    }
    auto* record = new TMoveParsOperation(this);
    record->From = first;
    record->Count = count;
    record->To = target;
    record->MoveMarks = 1;
    record->Execute();

    const int32_t newFirst = direction < 0 ? target : target - count;
    const int32_t newLast = newFirst + count - 1;
    KeepFieldMarksInOrder(*this, newFirst, newLast);
    TPostActions& post = GetPostActions();
    if (inTable || hadSelection) {
        post.Selection->SetSingleRange(newFirst, 0, newLast, GetPar(newLast)->GetCharCount());
        SetStateFlag(dsfKeepCaretOnSelection, true);
        if (direction < 0)
            SetDocPos(newFirst, 0, post.CaretPos);
        else
            SetDocPos(newLast, std::max(0, GetPar(newLast)->GetCharCount() - 1), post.CaretPos);
    } else {
        const int32_t shift = newFirst - first;
        SetDocPos(CaretPos.ParIndex + shift, CaretPos.CharIndex, post.CaretPos);
    }
    SetStateFlag(dsfScrollWithContext, true);
    // The tables next to the block's new place and at the gap it left.
    for (int32_t par : {newFirst - 1, newFirst, newLast + 1, direction < 0 ? lastPar + 1 : first - 1})
        RepairTableAt(*this, par);
}

void TDoc::SplitParagraphs(int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, GetParCount() - 1);
    if (last < first) return;
    if (first == last) {
        const TPar* par = GetPar(first);
        if (!(par->Flags & pfLaidOut) || par->GetLineCount() == 0) return;
    }
    TDocRangeRec remembered{};
    if (HasSelection())
        remembered = *Selection->GetRange(0);
    else
        SetCollapsedDocRange(CaretPos.ParIndex, CaretPos.CharIndex, remembered);
    {
        TStateFlagScope quiet(*this, sfNoSelectionRepaint, true);
        ClearSelection();
    }
    PaginateThroughPar(last);
    const int32_t flags = (Options().optionFlags & ofSmartCutPaste) ? ifSmartSpacing : 0;
    TMemory parEnd;
    parEnd.AppendByte(13);
    int32_t added = 0;
    for (int32_t p = last; p >= first; --p) {
        const TPar* par = GetPar(p);
        if (!(par->Flags & pfLaidOut) || par->GetLineCount() < 2) continue;
        std::vector<int32_t> lineStarts;
        for (int i = 1; i < par->GetLineCount(); ++i) lineStarts.push_back(par->GetLine(i)->FirstChar);
        // From the last line back, so the earlier lines keep their offsets.
        for (auto it = lineStarts.rbegin(); it != lineStarts.rend(); ++it) {
            TDocPosRec at{};
            SetDocPos(p, *it, at);
            UpdateTypingFormat(at, true);
            InsertText(parEnd, at, flags);
            ++added;
        }
    }
    TPostActions& post = GetPostActions();
    if (added == 0) {
        Select(remembered.StartPos.ParIndex, remembered.StartPos.CharIndex, remembered.EndPos.ParIndex,
               remembered.EndPos.CharIndex, slKeepFormats);
        return;
    }
    const int32_t lastResult = last + added;
    SetDocPos(lastResult, std::max(0, GetPar(lastResult)->GetCharCount() - 1), post.CaretPos);
    post.Selection->SetSingleRange(first, 0, lastResult, GetPar(lastResult)->GetCharCount());
}

// The table commands move whole rows this way; a target inside the block, or a block outside the document,
// moves nothing.
void TDoc::MoveParagraphBlock(int32_t first, int32_t last, int32_t target) {
    if (first < 0 || last < first || last >= GetParCount() || target < 0 || target > GetParCount()) return;
    if (target >= first && target <= last + 1) return;
    auto* record = new TMoveParsOperation(this);
    record->From = first;
    record->Count = last - first + 1;
    record->To = target;
    record->MoveMarks = 1;
    record->Execute();
    FixNoteOrder();
}

void InstallParagraphCommands() {
    RegisterEditRoutine<TSplitParagraphsArgs, SplitParagraphsRoutine>();
    RegisterEditRoutine<TMoveParagraphsArgs, MoveParagraphsRoutine>();
    RegisterEditRoutine<TJoinParagraphsArgs, JoinParagraphsRoutine>();
    RegisterEditRoutine<TSortParagraphsArgs, SortParagraphsRoutine>();
}
