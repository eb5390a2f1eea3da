// The content record taking a span out of the document into its fragment: within one paragraph, or across
// paragraphs, joining the first and the last.
#include <algorithm>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/UndoFlags.h"

using undo_internal::ClearParCaches;
using undo_internal::ClearParCachesKeepLines;
using undo_internal::RebuildPageArrangement;

namespace {

bool HasBreakOrPage(const uint8_t* classes, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (classes[i] == 6 || classes[i] == 8) return true;
    return false;
}

// An empty record set leaves the content untouched.
void InsertFormatRecords(TMemory& content, int32_t offset, const TMemory& records) {
    if (records.Length() > 0) content.Insert(records.Data(), offset, records.Length());
}

}  // namespace

// The fragment starts, at character 0, with the properties that differ between the span's first character and
// the text after it, so that re-inserting it restores the first characters' format; the text after the span
// gets the end-edge values, so that it keeps its own.
void TInsDelOperation::RemoveInPar() {
    // Content is addressed by byte offsets and Classes by character index, so each is cut with its
    // own bounds. The stream is normalized first because every offset below is computed from it.
    TPar* par = Doc->GetPar(StartPar);
    par->NormalizeContent();
    // Both flags are read while the span is still in the paragraph; after the deletion its own
    // characters would no longer count.
    const bool noteRef = par->HasNoteReference();
    const bool listBreak = par->Format.AutoList != 0 && ContainsBreakChars(par->Classes.Data(), par->GetCharCount());
    // The zero-width records before the first character lie between point and from. They are
    // recorded with the span, but only the marks among them that are not kept leave the paragraph.
    const int32_t point = InsertionPoint(*par, StartChar);
    const int32_t from = ItemOffset(*par, StartChar);
    const int32_t recordEnd = ItemOffset(*par, EndChar);
    // Only the marks at the end position go with the span; format records behind them stay for the
    // text that follows. The lower bound from keeps the deleted length from going negative when
    // those marks end before it.
    const int32_t removeEnd = std::max(SkipMarks(*par, InsertionPoint(*par, EndChar)), from);

    Content.Clear();
    if (StartChar == 0) AppendEdgeFormats(Content, true);
    RecordStreamPart(*par, point, recordEnd);

    // The later bytes go first, so point still holds for the marks deleted next.
    par->Content.Delete(from, removeEnd - from);
    const int32_t removedMarks = DeleteUnkeptMarks(*par, point);
    TMemory endEdge;
    AppendEdgeFormats(endEdge, false);
    // The marks deleted before from have shifted it: with from at 40 and 12 bytes of marks gone,
    // the values go in at 28.
    InsertFormatRecords(par->Content, from - removedMarks, endEdge);

    // Must run before the classes of the span are deleted on the next line.
    const bool breaks = HasBreakOrPage(par->Classes.Data() + StartChar, EndChar - StartChar);
    par->Classes.Delete(StartChar, EndChar - StartChar);
    ClearParCachesKeepLines(*par);
    // A removed break, or a note reference anywhere in the paragraph, discards the paragraph's
    // whole layout; otherwise it is laid out again from StartChar.
    if (breaks || noteRef) {
        Doc->MarkParDirty(StartPar);
        par->ResetLayout(false, 0);
    } else {
        Doc->RelayoutPar(StartPar, StartChar);
    }
    if (listBreak) Doc->SetStateFlag(ufRenumberLists, true);
    if (par->Format.OutlineLevel != 9) Doc->SetStateFlag(ufParLayoutChanged, true);
    MoveObjects(false);
}

// A paragraph recorded whole: its content, its end and, when it differs from the last one recorded, its format.
void TInsDelOperation::RecordWholePar(const TPar& par, const TParFormatRec*& lastFormat) {
    Content.AppendMemory(par.Content);
    // The formats are compared byte by byte. After a paragraph of format A, paragraphs of formats
    // A, A and B store two end bytes and then one format block.
    if (!lastFormat || std::memcmp(lastFormat, &par.Format, sizeof(TParFormatRec)) != 0) {
        AppendParFormatBlock(Content, par.Format);
    } else {
        Content.AppendByte(kFragmentParEnd);
    }
    // This points into par itself and holds only while par lives; RemoveAcrossPars redirects it to
    // its own copy after each call.
    lastFormat = &par.Format;
}

void TInsDelOperation::RemoveAcrossPars() {
    const int sectionCount = Doc->Sections.Count();
    const TStory story = static_cast<TStory>(Story);
    // When the section's end lies inside the span, layout restarts at the section's first
    // paragraph: with a section over 0 to 9 and a span from 5 to 12, that is 0, unless 9 ends the
    // story.
    int32_t dirty = StartPar;
    if (story == stMain)
        if (TSection* section = Doc->GetSectionOfPar(StartPar); section && section->LastPar < EndPar &&
                                                                 section->LastPar < Doc->GetStoryLastPar(stMain))
            dirty = section->FirstPar;
    // EndPar may equal the paragraph count, one past the last index.
    const int32_t last = std::min(EndPar, Doc->GetParCount() - 1);
    bool lists = false;
    for (int32_t i = StartPar; i <= last && !lists; ++i) lists = Doc->GetPar(i)->Format.AutoList != 0;
    Doc->MarkParDirty(dirty);
    Content.Clear();

    // Either way n paragraphs disappear. From 3 to 5, the whole removal deletes 3 and 4, while the
    // join keeps 3 and deletes 4 and 5.
    const int32_t n = EndPar - StartPar;
    if (EndPar >= Doc->GetParCount()) {
        // The span runs to the end of the document: the paragraphs go whole. The first is compared with the
        // default format, as the insertion that puts them back reads it.
        const TParFormatRec* lastFormat = &DefaultParFormat;
        TParFormatRec previous{};
        for (int32_t i = StartPar; i < EndPar; ++i) {
            TPar* par = Doc->GetPar(i);
            par->NormalizeContent();
            RecordWholePar(*par, lastFormat);
            previous = par->Format;
            lastFormat = &previous;
        }
        for (int32_t i = EndPar - 1; i >= StartPar; --i) delete static_cast<TPar*>(Doc->Pars[i]);
        Doc->Pars.DeleteRange(StartPar, n);
    } else {
        TPar* first = Doc->GetPar(StartPar);
        TPar* lastPar = Doc->GetPar(EndPar);
        first->NormalizeContent();
        lastPar->NormalizeContent();
        ClearParCaches(*first);

        const int32_t point = InsertionPoint(*first, StartChar);
        const int32_t cut = ItemOffset(*first, StartChar);
        if (StartChar == 0) AppendEdgeFormats(Content, true);
        RecordStreamPart(*first, point, first->Content.Length());
        // The count DeleteUnkeptMarks returns is not needed here, since what follows is appended
        // at the end of the stream.
        first->Content.SetSize(cut);
        DeleteUnkeptMarks(*first, point);
        // Has to be recorded before the joined paragraph takes over the last one's format below.
        AppendParFormatBlock(Content, first->Format);

        TParFormatRec previous = first->Format;
        const TParFormatRec* lastFormat = &previous;
        for (int32_t i = StartPar + 1; i < EndPar; ++i) {
            TPar* middle = Doc->GetPar(i);
            middle->NormalizeContent();
            RecordWholePar(*middle, lastFormat);
            previous = middle->Format;
            lastFormat = &previous;
        }

        AppendEdgeFormats(first->Content, false);
        // Records between rest and head are both recorded and kept: the fragment needs them up to
        // the character, and the remaining text still depends on them.
        const int32_t head = ItemOffset(*lastPar, EndChar);
        Content.AppendBuffer(lastPar->Content.Data(), head);
        const int32_t rest = SkipMarks(*lastPar, InsertionPoint(*lastPar, EndChar));
        first->Content.AppendBuffer(lastPar->Content.Data() + rest, lastPar->Content.Length() - rest);
        first->Classes.SetSize(StartChar);
        first->Classes.AppendBuffer(lastPar->Classes.Data() + EndChar, lastPar->GetCharCount() - EndChar);
        first->Format = lastPar->Format;
        // The last paragraph is freed too, so its content, classes and format must have been
        // copied by now.
        for (int32_t i = EndPar; i > StartPar; --i) delete static_cast<TPar*>(Doc->Pars[i]);
        Doc->Pars.DeleteRange(StartPar + 1, n);
        ClearParCaches(*first);
    }
    Doc->StoryParCounts[story] -= n;
    Doc->RenumberPars(StartPar);
    Doc->NoteContentChange();
    Doc->SetStateFlag(ufSectionIndexStale, true);
    if (lists) Doc->SetStateFlag(ufRenumberLists, true);
    MoveObjects(false);
    // A changed count after MoveObjects means sections left with the span, so the index and page
    // arrangement are rebuilt.
    if (Doc->Sections.Count() != sectionCount) {
        Doc->RebuildSectionIndex();
        RebuildPageArrangement(*Doc);
    }
    Doc->SetStateFlag(ufParLayoutChanged, true);
    Doc->SetStateFlag(ufCollapsedChanged, true);
}
