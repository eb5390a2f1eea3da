// The content record inserting its fragment: into one paragraph, or splitting a paragraph around new ones.
#include <algorithm>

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

bool HasListBreak(const TPar& par) {
    return par.Format.AutoList != 0 && ContainsBreakChars(par.Classes.Data(), par.GetCharCount());
}

void NoteParFlags(TDoc& doc, const TPar& par) {
    if (HasListBreak(par)) doc.SetStateFlag(ufRenumberLists, true);
    if (par.Format.OutlineLevel != 9) doc.SetStateFlag(ufParLayoutChanged, true);
}

// True when the bytes hold character-property records alone; the format they set is applied to format.
bool OnlyFormatRecords(const uint8_t* p, int32_t n, TCharFormatRec& format) {
    for (int32_t off = 0; off < n; off += kRecordSize) {
        if (p[off] != 0 || off + kRecordSize > n || !IsCharPropKind(p[off + 1])) return false;
        format[p[off + 1]] = RecordValue(p + off);
    }
    return true;
}

TPar* NewPar(TDoc& doc, const uint8_t* p, int32_t n, const TParFormatRec& format) {
    auto* par = new TPar(&doc);
    par->Format = format;
    par->SetContent(p, n);
    return par;
}

// A section break among the first n paragraphs from start, before the main text's last: the start paragraph's
// section now ends there.
bool EndsSectionBefore(const TDoc& doc, int32_t start, int32_t n) {
    const int32_t last = std::min(start + n - 1, doc.GetStoryLastPar(stMain) - 1);
    for (int32_t p = start; p <= last; ++p) {
        const TPar& par = *doc.GetPar(p);
        if (par.GetCharCount() > 0 && par.GetCharClass(par.GetCharCount() - 1) == kClassSectionBreak) return true;
    }
    return false;
}

}  // namespace

// The new content goes after the marks at the insertion point, so they stay before it; they are remembered so
// that taking the content out again leaves them. It goes before the format records there: a removal leaves the
// format of the text after the span in records at that place, and text put back after them would take it (at
// character 0 the fragment carries the start edge's format itself, so both places serve).
void TInsDelOperation::InsertInPar() {
    MoveObjects(true);
    TPar* par = Doc->GetPar(StartPar);
    par->NormalizeContent();
    const int32_t point = InsertionPoint(*par, StartChar);
    const int32_t offset = SkipMarks(*par, point);
    if (KeptMarks) KeptMarks->Clear();
    CollectKeptMarks(*par, point);
    par->Content.Insert(Content.Data(), offset, Content.Length());
    TMemory classes;
    const int32_t added = AppendStreamClasses(Content.Data(), Content.Length(), classes);
    par->Classes.Insert(classes.Data(), StartChar, added);
    EndPar = StartPar;
    EndChar = StartChar + added;
    Content.Clear();
    ClearParCachesKeepLines(*par);
    Doc->RelayoutPar(StartPar, StartChar);
    NoteParFlags(*Doc, *par);
}

// The sections are counted before the fragment's own come in: counted after, a section break that brought its
// section went unnoticed, and the pages before the dirty one kept the page settings and headers of the section
// the new one split.
void TInsDelOperation::InsertAcrossPars() {
    const int sectionCount = Doc->Sections.Count();
    MoveObjects(true);
    TFragmentLayout layout;
    SplitFragment(Content.Data(), Content.Length(), layout);
    const int32_t n = static_cast<int32_t>(layout.pars.size());
    const uint8_t* frag = Content.Data();
    const TStory story = static_cast<TStory>(Story);

    const bool appended = StartPar >= Doc->GetParCount();
    if (appended) {
        // Appending after the last paragraph: the first new paragraph without a format of its own takes the
        // default format, as the removal that made the fragment compared it with.
        Doc->MarkParDirty(StartPar - 1);
        Doc->Pars.InsertGap(StartPar, n);
        const TParFormatRec* format = &DefaultParFormat;
        for (int32_t i = 0; i < n; ++i) {
            const TFragmentPar& fp = layout.pars[static_cast<size_t>(i)];
            if (fp.hasFormat) format = &fp.format;
            TPar* par = NewPar(*Doc, frag + fp.offset, fp.length, *format);
            Doc->Pars.At(StartPar + i) = par;
            format = &par->Format;
        }
        Doc->StoryParCounts[story] += n;
        Doc->RenumberPars(StartPar);
        Doc->NoteContentChange();
        EndPar = Doc->GetParCount();
        EndChar = 0;
    } else {
        Doc->MarkParDirty(StartPar);
        TPar* split = Doc->GetPar(StartPar);
        split->NormalizeContent();
        ClearParCaches(*split);
        if (KeptMarks) KeptMarks->Clear();
        // At character 0 the split paragraph keeps everything before its first item, the tail starts after the
        // marks there: leading format records end up in both parts.
        const int32_t point = InsertionPoint(*split, StartChar);
        CollectKeptMarks(*split, point);
        const int32_t splitOffset = SkipMarks(*split, point);
        const int32_t keep = StartChar == 0 ? ItemOffset(*split, 0) : splitOffset;

        TPar* tail = new TPar(Doc);
        tail->Format = split->Format;
        split->Format.Collapsed = 0;
        TMemory tailContent;
        const TFragmentLayout& fl = layout;
        // The tail is the fragment's remainder, then the split paragraph's text from the split on. That text keeps
        // the format it had: the records before the split stay with the split paragraph, so the format in effect
        // there is put before it (normalisation drops what repeats).
        tailContent.AppendBuffer(frag + fl.remainderOffset, fl.remainderLength);
        if (StartChar > 0) {
            TCharFormatRec context;
            split->GetFormatAtPos(StartChar, context);
            for (int i = 0; i < kCharPropCount; ++i)
                if (context[i] != DefaultCharFormat[i])
                    AppendFormatRecord(tailContent, static_cast<uint8_t>(i), context[i]);
        }
        tailContent.AppendBuffer(split->Content.Data() + splitOffset, split->Content.Length() - splitOffset);
        tail->SetContent(tailContent.Data(), tailContent.Length());

        split->Content.SetSize(std::max(keep, 0));
        const TFragmentPar& first = fl.pars[0];
        split->Content.AppendBuffer(frag + first.offset, first.length);
        if (first.hasFormat) split->Format = first.format;
        split->RebuildClasses();
        split->ContentChanged();

        Doc->Pars.InsertGap(StartPar + 1, n);
        const TParFormatRec* format = &split->Format;
        for (int32_t i = 1; i < n; ++i) {
            const TFragmentPar& fp = fl.pars[static_cast<size_t>(i)];
            if (fp.hasFormat) format = &fp.format;
            TPar* par = NewPar(*Doc, frag + fp.offset, fp.length, *format);
            Doc->Pars.At(StartPar + i) = par;
            format = &par->Format;
        }
        Doc->Pars.At(StartPar + n) = tail;
        Doc->StoryParCounts[story] += n;
        Doc->RenumberPars(StartPar);
        Doc->NoteContentChange();

        TCharFormatRec typing = Doc->CurCharFormat;
        if (!Doc->GetStateFlag(ufUndoOrRedo) && CountStreamChars(frag + fl.remainderOffset, fl.remainderLength) == 0 &&
            OnlyFormatRecords(frag + fl.remainderOffset, fl.remainderLength, typing)) {
            Doc->CurCharFormat = typing;
            Doc->SetStateFlag(ufTypingFormatChanged, true);
            Doc->SetStateFlag(ufCharFormatPinned, true);
        }
        EndPar = StartPar + n;
        EndChar = CountStreamChars(frag + fl.remainderOffset, fl.remainderLength);
    }
    Content.Clear();
    // A paragraph arriving with a collapsed mark may hide others: the spans cannot trust the count alone. The
    // split paragraph counts too, it may have taken the fragment's first format.
    for (int32_t i = StartPar; i < StartPar + n + (appended ? 0 : 1) && i < Doc->GetParCount(); ++i)
        if (Doc->GetPar(i)->Format.Collapsed > 0) Doc->CollapsedRangesDirty = 1;
    Doc->SetStateFlag(ufSectionIndexStale, true);
    if (story == stMain && (Doc->Sections.Count() != sectionCount || EndsSectionBefore(*Doc, StartPar, n))) {
        Doc->RebuildSectionIndex();
        if (TSection* section = Doc->GetSectionOfPar(StartPar)) Doc->MarkParDirty(section->FirstPar);
        RebuildPageArrangement(*Doc);
    }
    bool lists = false;
    for (int32_t i = StartPar; i <= std::min(StartPar + n, Doc->GetParCount() - 1) && !lists; ++i)
        lists = Doc->GetPar(i)->Format.AutoList != 0;
    if (lists && Doc->AutoLists.Count() > 0) Doc->SetStateFlag(ufRenumberLists, true);
    Doc->SetStateFlag(ufParLayoutChanged, true);
    Doc->SetStateFlag(ufCollapsedChanged, true);
}
